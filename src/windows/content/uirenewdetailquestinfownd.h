#pragma once

#include "ui/window/uiframewnd.h"
#include "windows/windowlinks.h"

#include <cstdint>
#include <string>

class UIOngoingQuestScrollWnd;
class UIRecommededQuestScrollWnd;

// The quest detail window (322): one quest, ongoing or recommended, in one of two scroll
// contents of which only one is shown, with the title, a picture or the deadline above. The
// quest window and the quest display open it through ShowQuest. Owned by the window manager;
// main thread only.
class UIRenewDetailQuestInfoWnd : public UIFrameWnd, public IQuestDetailWindow {
public:
    static constexpr int kWindowId = 322;
    static constexpr int kWidth = 342;
    static constexpr int kHeight = 412;

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    // Only the title bar (y up to 16) reaches the frame.
    void OnLBtnDown(int x, int y) override;
    // 6 with 184 closes the window, other clicks are swallowed; 23 goes to the shown content.
    // Others go to UIFrameWnd::SendMsg.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    // Shows an ongoing quest (flag 0) or a recommended one (flag 1); a key of 0 does nothing.
    // An ongoing quest without a record (empty title) is reported in a system box and the
    // content stays as it was, the key, flag and emptied deadline already changed.
    void ShowQuest(std::uint32_t key, int flag) override;

    std::uint32_t GetKey() const { return m_key; }
    bool IsRecommended() const { return m_recommended; }
    const std::string& GetDeadlineText() const { return m_deadline; }
    const std::string& GetPicturePath() const { return m_picturePath; }
    UIOngoingQuestScrollWnd* GetOngoing() const { return m_ongoing; }
    UIRecommededQuestScrollWnd* GetRecommended() const { return m_recommendedContent; }

private:
    UIOngoingQuestScrollWnd* m_ongoing = nullptr; // child
    UIRecommededQuestScrollWnd* m_recommendedContent = nullptr; // child
    UIWindow* m_closeButton = nullptr; // child
    std::uint32_t m_key = 0;
    std::string m_deadline;
    std::string m_picturePath;
    bool m_recommended = false;
};
