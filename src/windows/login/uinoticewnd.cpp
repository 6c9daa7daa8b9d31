/*
 * Shows a text notice page by page and remembers between openings how far it was read. OnCreate
 * loads the notice, fills the 19 slots, then compares it with the copy saved last time to decide
 * whether to close, start at the top or resume at the saved line. After that, buttons, wheel and
 * scroll bar meet in SendMsg, which moves m_page and m_firstLine and has ShowPage refill the
 * slots. m_firstLine counts from the start of the whole notice, not of the page.
 */
#include "windows/login/uinoticewnd.h"

#include "platform/fs.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uiimage.h"
#include "ui/controls/uistatictext.h"
#include "ui/lists/uiscrollbar.h"
#include "ui/manager/windowmessages.h"
#include "ui/uihost.h"
#include "ui/window/skinmgr.h"
#include "windows/windowsupport.h"

#include "resource/bitmapres.h"

#include <algorithm>
#include <fstream>
#include <string_view>

namespace {

constexpr int kLineUpMsg = 9;
constexpr int kLineDownMsg = 10;
// Far more lines than a notice of the largest size holds.
constexpr std::intptr_t kMaxScrollLines = std::intptr_t(UINoticeWnd::kMaxNoticeBytes);
constexpr const char* kMissingNotice = "공지사항파일없음";
constexpr const char* kNewCheckFile = "없으니만들자";

std::span<const std::uint8_t> Bytes(std::string_view text)
{
    return { reinterpret_cast<const std::uint8_t*>(text.data()), text.size() };
}

// At most `limit` bytes of a file of the install root; nothing for a missing one.
std::optional<std::vector<std::uint8_t>> ReadCapped(const char* name, std::size_t limit)
{
    const std::optional<std::filesystem::path> path = plat::ResolvePath(name, plat::PathUse::Read);
    if (!path || !plat::IsRegularFile(name)) {
        return std::nullopt;
    }
    std::ifstream file(*path, std::ios::binary);
    if (!file) {
        return std::nullopt;
    }
    // The buffer starts at the full limit and is cut to what was read; a shorter file ends the
    // read early, but gcount still gives its size. An empty file yields an empty vector, not
    // nullopt.
    std::vector<std::uint8_t> bytes(limit);
    file.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(limit));
    bytes.resize(std::size_t(file.gcount()));
    return bytes;
}

void WriteReadByte(std::uint8_t value)
{
    plat::WriteWholeFile(UINoticeWnd::kReadFile, std::span(&value, 1));
}

} // namespace

void UINoticeWnd::OnCreate(int /*width*/, int height)
{
    GetUIHost().SetFocusEdit(this);
    AddStateButton<UIBitmapButton>(*this, kOkButton, 534, 376, PlainABNames("유저인터페이스\\btn_ok"));
    AddStateButton<UIBitmapButton>(*this, kBackButton, 244, 376, PlainABNames("유저인터페이스\\btn_back"));
    AddStateButton<UIBitmapButton>(*this, kNextButton, 294, 376, PlainABNames("유저인터페이스\\btn_next"));
    m_defaultButtonId = kOkButton;

    // Has to come before the slots and the bar are filled, since both read m_notice.
    ReadFiles();

    for (int k = 0; k < kSlots; ++k) {
        auto* slot = new UIStaticText;
        slot->Create(540, 16);
        slot->Move(30, 22 + 18 * k);
        slot->SetFont(0, 16, false, false);
        AddChild(slot);
        m_slots[std::size_t(k)] = slot;
    }
    ShowFirstLines();

    m_scrollBar = new UIScrollBar;
    m_scrollBar->Setup(583, 18, UIScrollBar::kVertical, height - 48);
    AddChild(m_scrollBar);
    SetupScrollBar();

    // Read before the new notice overwrites this file below, or the notice would be compared with
    // itself.
    const std::optional<std::vector<std::uint8_t>> oldCopy = ReadCapped(kCheckFile, kMaxNoticeBytes);
    const int changes = m_notice->CountChanges(oldCopy ? std::span(*oldCopy) : std::span<const std::uint8_t>());
    const std::optional<std::vector<std::uint8_t>> read = ReadCapped(kReadFile, 1);
    const std::uint8_t readByte = read && !read->empty() ? (*read)[0] : 0;
    if (changes == 0 && readByte == kReadToEnd) {
        // The rest of the function still uses the window and its children, so the delete has to be
        // a posted one.
        GetUIHost().PostDelete(this);
    } else if (changes != 0) {
        WriteReadByte(0);
    }
    plat::WriteWholeFile(kCheckFile, m_noticeBytes);
    if (changes == 0) {
        if (readByte != kReadToEnd) {
            m_firstLine = readByte;
        }
        // Page 0 is showing, so 0 is the lowest line. With a last line of 50 the view starts at 31
        // at most, and a saved 40 becomes 31.
        m_firstLine = std::max(std::min(m_firstLine, m_notice->GetPageLastLine(m_page) - kSlots), 0);
        ShowPage();
    }
}

void UINoticeWnd::ReadFiles()
{
    if (!plat::IsRegularFile(kNoticeFile)) {
        plat::WriteWholeFile(kNoticeFile, Bytes(kMissingNotice));
        // No return here: OnCreate goes on to use m_notice, which is set at the end of this
        // function.
        GetUIHost().PostDelete(this);
    }
    if (!plat::IsRegularFile(kCheckFile)) {
        plat::WriteWholeFile(kCheckFile, Bytes(kNewCheckFile));
    }
    if (!plat::IsRegularFile(kReadFile)) {
        WriteReadByte(0);
    }
    // An unreadable file becomes an empty notice. The bytes must stay unchanged while m_notice
    // reads them.
    m_noticeBytes = ReadCapped(kNoticeFile, kMaxNoticeBytes).value_or(std::vector<std::uint8_t>());
    m_notice.emplace(m_noticeBytes);
}

void UINoticeWnd::ShowFirstLines()
{
    // Unlike ShowPage, this runs on across page breaks. With fewer lines than slots, the index
    // passes the line count, so GetLine has to accept that.
    int line = 0;
    for (UIStaticText* slot : m_slots) {
        while (line < m_notice->GetLineCount() && m_notice->IsBreakLine(line)) {
            ++line;
        }
        slot->SetText(m_notice->GetLine(line), 0);
        ++line;
    }
    Invalidate();
}

void UINoticeWnd::SetupScrollBar()
{
    // The bar counts lines within the page: for a page from 60 to 110, n is 50 and the range 31,
    // and a first line of 70 puts the bar at 10.
    const int first = m_notice->GetPageFirstLine(m_page);
    const int n = m_notice->GetPageLastLine(m_page) - first;
    if (n < kSlots) {
        m_scrollBar->SetRange(0, kSlots, kSlots);
    } else {
        m_scrollBar->SetRange(n - kSlots, kSlots, n);
    }
    m_scrollBar->SetPos(m_firstLine - first);
}

void UINoticeWnd::ShowPage()
{
    const int first = m_notice->GetPageFirstLine(m_page);
    SetupScrollBar();
    const int stop = m_notice->FindBreakFrom(first);
    int shown = stop > 0 ? stop - first - 1 : m_notice->GetLineEnds() - first;
    shown = std::min(shown, kSlots);
    for (int k = 0; k < kSlots; ++k) {
        m_slots[std::size_t(k)]->SetText(k < shown ? m_notice->GetLine(m_firstLine + k) : std::string(), 0);
    }
    Invalidate();
}

void UINoticeWnd::OnDraw()
{
    const int width = GetWidth();
    const int height = GetHeight();
    DrawTitleBar(false, "", 0);
    CBitmapRes* left = GetUIBitmap("유저인터페이스\\basic_interface\\itemwin_left.bmp");
    CBitmapRes* right = GetUIBitmap("유저인터페이스\\basic_interface\\itemwin_right.bmp");
    const int rightX = width - (right ? right->Width() : 0);
    for (int i = 0; i < (height - 38 + 7) / 8; ++i) {
        DrawBitmap(0, 17 + 8 * i, left, false);
        DrawBitmap(rightX, 17 + 8 * i, right, false);
    }
    const std::uint32_t fill = GetColorChipColor(2, 2);
    DrawBox(20, 17, width - 40, height - 38, fill);
    DrawBox(20, 17 + 32 * ((height - 38) / 32), width - 24, (height - 38) % 32, fill);
    DrawButtonBar(0, 0, 2);
}

void UINoticeWnd::OnWheel(int delta)
{
    SendMsg(m_scrollBar, kScrollMsg, delta < 0 ? kWheelLines : -kWheelLines, 0, 0, 0);
}

std::intptr_t UINoticeWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    switch (message) {
    case 0:
        return SendMsg(nullptr, kButtonMsg, kOkButton, 0, 0, 0);
    case kButtonMsg:
        if (value1 == kOkButton) {
            Ok();
        } else if (value1 == kNextButton) {
            TurnPage(1);
        } else if (value1 == kBackButton) {
            TurnPage(-1);
        }
        return 0;
    case kScrollMsg:
        // Clamped while still wide, so that narrowing to int loses no bits and the addition in
        // Scroll cannot overflow.
        return Scroll(int(std::clamp<std::intptr_t>(value1, -kMaxScrollLines, kMaxScrollLines)));
    case kLineUpMsg:
        return Scroll(-1);
    case kLineDownMsg:
        return Scroll(1);
    default:
        return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
    }
}

void UINoticeWnd::TurnPage(int step)
{
    const int page = m_page + step;
    // Two breaks make pages 0 to 2; a step past either end keeps the page and its scroll position.
    if (page > m_notice->GetBreakCount() || page < 0) {
        m_page = std::clamp(page, 0, m_notice->GetBreakCount());
        return;
    }
    m_page = page;
    m_firstLine = m_notice->GetPageFirstLine(m_page);
    ShowPage();
}

std::intptr_t UINoticeWnd::Scroll(int lines)
{
    const int old = m_firstLine;
    // The order of the limits matters: on a page under 19 lines the upper limit falls before the
    // page's first line, and the next step brings it back. Asked for 6 lines with 2 left, the
    // method answers 2.
    int line = std::min(m_firstLine + lines, m_notice->GetPageLastLine(m_page) - kSlots);
    m_firstLine = std::max(line, m_notice->GetPageFirstLine(m_page));
    ShowPage();
    return m_firstLine - old;
}

void UINoticeWnd::Ok()
{
    PlayButtonSound();
    const int firstPageEnd = m_notice->GetPageLastLine(0) - kSlots;
    int value = kReadToEnd;
    if (m_page == 0 && m_firstLine <= 255 && m_firstLine != firstPageEnd && m_firstLine != 255) {
        value = m_firstLine + kSlots;
        if (value > firstPageEnd) {
            value = std::max(firstPageEnd, 0);
        }
        // One byte keeps the place; 0xFF would wrongly mark the notice as read.
        value = std::min(value, kMaxStoredLine);
    }
    WriteReadByte(std::uint8_t(value));
    GetUIHost().DeleteWindow(kWindowId);
}
