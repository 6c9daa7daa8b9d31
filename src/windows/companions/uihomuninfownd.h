#pragma once

#include "ui/window/uiframewnd.h"
#include "windows/companions/companionfeedquestion.h"

#include <cstdint>

class UIEditCtrl2;
struct SPlacementRecord;

// The homunculus information window (113): name (editable), level, status values, gauges,
// intimacy, and the commands rename, feed, delete, self-feeding and the skill window (114).
// It shows the client state's homunculus record and is refreshed by invalidation; commands
// go to the game mode (185 rename, 184 feed with 1 and delete with 2).
//
// Made and owned by the window manager; main thread only.
class UIHomunInfoWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 113;
    static constexpr int kSkillWindowId = 114;
    static constexpr int kRenameButton = 167;
    static constexpr int kSelfFeedBox = 196;
    static constexpr int kSkillButton = 272;
    static constexpr int kFeedButton = 273;
    static constexpr int kDeleteButton = 274;
    // The answer of the feed confirmation box (value 2: the answer).
    static constexpr int kFeedAnswer = 471;

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    void StoreInfo() override;
    // While the feeding question waits, only its box is heard. 0 is ignored, 34 attaches the
    // layout record, 6 runs a button (recorded into a replay being recorded first; 273 asks
    // whether to feed, 471 is the answer). Others go to UIFrameWnd::SendMsg.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    // The message text of an intimacy.
    static int IntimacyMsg(std::int32_t intimacy);

    UIEditCtrl2* NameEdit() const { return m_nameEdit; }

private:
    void Delete();

    UIEditCtrl2* m_nameEdit = nullptr; // a child
    SPlacementRecord* m_layoutRecord = nullptr; // the window manager's
    CCompanionFeedQuestion m_feedQuestion;
};
