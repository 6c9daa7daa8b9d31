#pragma once

#include "ui/manager/msgboxcountdown.h"
#include "ui/window/uiframewnd.h"

#include <cstdint>
#include <string>
#include <string_view>

class UITextViewer;

// A message box: a text with an optional title and icon, one of six button sets, an optional
// countdown that answers yes (170) by itself, and on kind 5 a link to the operator's home
// page. A modal box answers through the window manager's result cell, which the manager's
// modal loop waits for; a modeless box closes itself on OK, yes or no. While the text-locked
// flag is set (message 157), a further question to the manager leaves this box's text alone.
//
// The window manager makes, sets up and owns it; main thread only.
class UIMessageBox : public UIFrameWnd {
public:
    static constexpr int kOkButton = 167;
    static constexpr int kCancelButton = 168;
    static constexpr int kYesButton = 170;
    static constexpr int kNoButton = 171;
    static constexpr int kLinkButton = 409;
    // The message string that holds the operator's home page.
    static constexpr int kHomePageMsg = 3445;
    // Later texts (message 57 and the countdown) wrap at this many characters.
    static constexpr int kLaterWrap = 38;

    // Button sets.
    enum EKind { kKindOk = 0, kKindNone = 1, kKindYesNo = 2, kKindNone2 = 3, kKindCancel = 4, kKindOkLink = 5 };

    // Fills a freshly made box: the text (with "%d" for the seconds of a countdown), the button
    // set, whether Enter answers yes (kind 2), the countdown (0: none), the title, the size,
    // modal (1) or modeless (0), and an icon bitmap shown left of the text (null: none). The box
    // is created at the size and placed at the middle of the screen.
    void Setup(std::string_view text, int kind, bool defaultYes, std::uint32_t countdownMs, std::string_view title,
        int width, int height, int modal, const char* icon);

    void OnProcess() override;
    void OnDraw() override;
    void OnDestroy() override { }
    // 6 a button: recorded for replays, then the answer (modal) or the close (modeless, OK,
    // yes and no); 57 shows a new text; 67 a new countdown format; 98 from the link button opens
    // the home page; 156 the modal flag; 157 locks the text (value > 0); 158 answers 1 while it
    // is locked. Others go to UIFrameWnd::SendMsg.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    UITextViewer* Viewer() const { return m_viewer; }
    const std::string& GetShownText() const { return m_countdown.ShownText(); }
    const std::string& GetTitle() const { return m_title; }
    int GetModal() const { return m_modal; }
    bool IsTextLocked() const { return m_textLocked; }
    bool IsCountingDown() const { return m_countdown.IsRunning(); }

    // What both kinds of box share: the place on the screen, the text viewer in the skin's fill
    // colour (added as a child of `box`), and a text shown in it alone.
    static void PlaceOnScreen(UIFrameWnd& box);
    static UITextViewer* MakeViewer(UIWindow& box, int x, int y, int width, int height);
    static void ShowText(UITextViewer& viewer, std::string_view text, int wrap);
    // The picture at (10, 22), at its bitmap's size, added as a child; the left edge it leaves
    // for the text (10 + its width).
    static int AddPicture(UIWindow& box, const char* picture);
    // The OK (167, 170) or cancel (168, 171) button at its bitmaps' size, added as a child.
    static void AddButton(UIWindow& box, int id, int x, int y);

private:

    UITextViewer* m_viewer = nullptr; // a child
    CMsgBoxCountdown m_countdown;
    std::string m_title;
    int m_modal = 0;
    bool m_textLocked = false;
};
