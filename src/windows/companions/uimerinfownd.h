#pragma once

#include "ui/window/uiframewnd.h"

#include <cstdint>
#include <string>

struct SPlacementRecord;

// The mercenary information window (125): name, level, status values, gauges, the contract's
// end, faith, summon and kill counts, and the commands dismiss and the skill window (126). It
// shows the client state's mercenary record and is refreshed by invalidation; dismissing is
// game-mode message 186 with 2.
//
// Made and owned by the window manager; main thread only.
class UIMerInfoWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 125;
    static constexpr int kSkillWindowId = 126;
    static constexpr int kSkillButton = 332;
    static constexpr int kDismissButton = 333;

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    void StoreInfo() override;
    // 0 is ignored, 34 attaches the layout record, 6 runs a button (recorded into a replay
    // being recorded first). Others go to UIFrameWnd::SendMsg.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    // The title text of a mercenary job.
    static int TitleMsg(std::int32_t job);

private:
    SPlacementRecord* m_layoutRecord = nullptr; // the window manager's
};
