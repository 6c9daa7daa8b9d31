#pragma once

#include "mode/game/handlerwindows.h"
#include "ui/window/uiframewnd.h"
#include "windows/companions/companionfeedquestion.h"

#include <cstdint>

class UIEditCtrl2;
class UIPetInfoBarGraph;
struct SPlacementRecord;

// The pet information window (88): name (editable), level, hunger and intimacy texts, the
// intimacy bar, the pet's picture and accessory, and a command list (window 260: feed, the
// three other commands, evolution through window 261, automatic feeding). It shows the client
// state's pet record; the pet packets call UpdateIntimacy. Commands go to the game mode (145
// rename, 150 the pet commands).
//
// Made and owned by the window manager; main thread only.
class UIPetInfoWnd : public UIFrameWnd, public IPetNameDisplay, public IPetTextsDisplay {
public:
    static constexpr int kWindowId = 88;
    static constexpr int kCommandListId = 260;
    static constexpr int kEvolutionWindowId = 261;
    static constexpr int kRenameButton = 167;
    static constexpr int kCommandButton = 251;
    static constexpr int kFeedAnswer = 471;
    // Entry ids of the command list.
    enum : int { kFeed = 450, kPerform = 451, kUnequip = 452, kToEgg = 453, kEvolve = 454, kAutoFeed = 455 };

    // The text and bar of an intimacy: the message text and the bar's percentage (0 where no
    // range is defined).
    struct SIntimacy {
        int msg = 0;
        int percent = 0;
        bool operator==(const SIntimacy&) const = default;
    };
    static SIntimacy IntimacyOf(std::int32_t intimacy, int displayJob);
    static int HungerMsg(std::int32_t hunger);

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    void StoreInfo() override;
    // While the feeding question waits, only its box is heard. 0 is ignored, 34 attaches the
    // layout record, 6 runs a button (167 rename and 184 close are recorded into a replay
    // being recorded first; 251 opens the command list; 471 with the answer of the feed box),
    // 39 a command-list choice (id, value). Others go to UIFrameWnd::SendMsg.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    // The intimacy text and bar from the record; redraws when the text changed.
    void UpdateIntimacy();
    // The name control shows the name as it stands.
    void SetPetName(std::string_view name) override;
    // The texts kept apart from the record: the intimacy text and bar.
    void UpdatePetTexts() override;

    int GetIntimacyMsg() const { return m_intimacyMsg; }
    int GetBarPercent() const { return m_barPercent; }
    UIEditCtrl2* NameEdit() const { return m_nameEdit; }

private:
    void OpenCommandList();
    void RunCommand(int id, std::intptr_t value);

    UIEditCtrl2* m_nameEdit = nullptr; // a child
    UIPetInfoBarGraph* m_bar = nullptr; // a child
    int m_intimacyMsg = 676;
    int m_barPercent = 0;
    SPlacementRecord* m_layoutRecord = nullptr; // the window manager's
    CCompanionFeedQuestion m_feedQuestion;
};
