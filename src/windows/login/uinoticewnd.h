#pragma once

#include "ui/window/uiframewnd.h"
#include "windows/login/noticetext.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

class UIScrollBar;
class UIStaticText;

// The patch notice window (id 93): the notice file the updater leaves in the install root,
// in pages of 19 lines. "notice_check.txt" keeps the copy last shown, to see whether the
// notice changed; "notice_read.txt" keeps one byte, 0xFF for "read to the end" or else the
// line to continue from. An unchanged notice read to its end, or a missing one, closes the
// window at creation.
//
// Made by the window manager's factory; main thread only.
class UINoticeWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 93;
    static constexpr int kOkButton = 167;
    static constexpr int kBackButton = 229;
    static constexpr int kNextButton = 201;
    static constexpr int kSlots = 19;
    static constexpr int kWheelLines = 6;
    static constexpr std::uint8_t kReadToEnd = 0xFF;
    // The largest line the read byte can keep (0xFF means "read to the end").
    static constexpr int kMaxStoredLine = 254;
    // The notice is outside input; what lies beyond this is ignored.
    static constexpr std::size_t kMaxNoticeBytes = 1 << 20;
    static constexpr const char* kNoticeFile = "notice_patch.txt";
    static constexpr const char* kCheckFile = "notice_check.txt";
    static constexpr const char* kReadFile = "notice_read.txt";

    void OnCreate(int width, int height) override;
    void OnDestroy() override { }
    void OnDraw() override;
    void OnMouseHover(int /*x*/, int /*y*/) override { }
    // Six lines per wheel step, down for a negative delta.
    void OnWheel(int delta) override;
    // 0 presses OK; 6 buttons (167 OK, 201 next, 229 back); 7, 9 and 10 scroll (answering the
    // lines moved). Others go to UIFrameWnd::SendMsg.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    int GetCurrentPage() const { return m_page; }
    int GetFirstVisibleLine() const { return m_firstLine; }
    UIStaticText* Slot(int index) const { return m_slots[std::size_t(index)]; }
    UIScrollBar* ScrollBar() const { return m_scrollBar; }
    const CNoticeText* Notice() const { return m_notice ? &*m_notice : nullptr; }

private:
    void ReadFiles();
    // The scroll bar's range and position for the current page.
    void SetupScrollBar();
    // The current page from the first visible line.
    void ShowPage();
    // The first lines of the notice, skipping page-break lines (at creation).
    void ShowFirstLines();
    void Ok();
    void TurnPage(int step);
    std::intptr_t Scroll(int lines);

    std::array<UIStaticText*, kSlots> m_slots {}; // children
    UIScrollBar* m_scrollBar = nullptr; // a child
    std::vector<std::uint8_t> m_noticeBytes;
    std::optional<CNoticeText> m_notice; // reads m_noticeBytes
    int m_page = 0;
    int m_firstLine = 0;
};
