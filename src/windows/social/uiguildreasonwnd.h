#pragma once

#include "ui/window/uiframewnd.h"
#include "windows/social/uiguildwnd.h"

#include <cstdint>

class UIEditCtrl;
class UIStaticText;

// The leave-reason window (75): the member types why they leave the guild; OK hands the reason
// to the game mode (message 110), which sends the leave request.
//
// Made and owned by the window manager; main thread only.
class UIGuildLeaveReasonDescWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 75;
    static constexpr int kMaxReasonBytes = 39;
    static constexpr int kOkButtonId = 167;
    static constexpr int kCancelButtonId = 168;

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    // 6 (167 sends and closes, 168 closes). Others go to UIFrameWnd::SendMsg.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    UIEditCtrl* ReasonEdit() const { return m_reasonEdit; }
    UIStaticText* Caption() const { return m_caption; }

protected:
    UIEditCtrl* m_reasonEdit = nullptr; // children
    UIStaticText* m_caption = nullptr;
};

// The ban-reason window (76): the master types why a member is expelled. Message 34 hands it a
// copy of the member (SGuildMemberRef); OK closes the window and hands target and reason to the
// game mode (message 111).
class UIGuildBanReasonDescWnd : public UIGuildLeaveReasonDescWnd {
public:
    static constexpr int kWindowId = 76;

    void OnCreate(int width, int height) override;
    // 6 (167 closes and sends, 168 closes), 34 the target. Others go to UIFrameWnd::SendMsg.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    const SGuildMemberRef& GetTarget() const { return m_target; }

private:
    SGuildMemberRef m_target;
};
