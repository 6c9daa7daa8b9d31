/*
 * Shows a book's text page by page, or reads it out line by line into the chat and a balloon.
 * kOpenBookMsg leads to OpenBook, which loads the file and passes on to ShowPage or
 * ToggleReadingAloud; m_readingAloud tells the two modes apart. OnProcess drives the reading by
 * calling ReadNextLine after each time step, until the lines run out and the window deletes
 * itself. Both modes share m_lines, and a page is just a range of its indices.
 */
#include "windows/dialogs/uibookwnd.h"

#include "appbase/clientinfo.h"
#include "appbase/language.h"
#include "appbase/setupsettings.h"
#include "gamedata/itemtable.h"
#include "gamedata/msgstringtable.h"
#include "platform/clock.h"
#include "platform/registry.h"
#include "resource/file.h"
#include "state/clientstate.h"
#include "state/displaysettings.h"
#include "ui/controls/uispritebutton.h"
#include "ui/controls/uitransballoontext.h"
#include "ui/manager/windowmessages.h"
#include "ui/text/uitextviewer.h"
#include "ui/uicolours.h"
#include "ui/uihost.h"
#include "ui/window/skinmgr.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <optional>

namespace {

constexpr int kBookCloseButton = 184;
// Service 10 keeps its books in the language folder.
constexpr int kBookLanguageFolderService = 10;
constexpr int kBookShowChatMsg = 3;
constexpr std::uint32_t kBookReadingColor = ColorRefFromRgb(0xFFE4E1);
constexpr int kBookLineBytes = 100;
constexpr int kBookBalloonY = 81;
constexpr int kBookDragHeight = 16;

struct SBookButtonPlace {
    const char* name;
    int id;
    int x;
    int y; // from the right and bottom edges when negative
    // With this set, OnCreate subtracts x from the window's width, so x itself stays positive: 57
    // in a window 300 wide gives 243.
    bool fromRight;
    bool fromBottom;
    int toolTipMsg;
};
constexpr SBookButtonPlace kBookButtons[] = {
    { "책갈피", UIBookWnd::kBookmarkButton, 10, 25, false, false, 1296 },
    { "책왼쪽", UIBookWnd::kPrevButton, 57, 25, true, false, 1297 },
    { "책오른쪽", UIBookWnd::kNextButton, 35, 25, true, false, 1298 },
    { "책닫기", kBookCloseButton, 25, 25, true, true, 1299 },
};

// "\" would make more key levels of a name that is meant to be one.
std::string BookKeyLevel(std::string_view name)
{
    std::string level(name);
    std::replace(level.begin(), level.end(), '\\', '_');
    return level;
}

// The page colour of a "%RRGGBB" header; nothing unless all six are hexadecimal digits.
std::optional<std::uint32_t> BookHeaderColor(std::string_view text)
{
    // Seven characters are needed because the loop below reads up to text[6] without a further
    // check.
    if (text.size() < 7 || text[0] != '%') {
        return std::nullopt;
    }
    int parts[3] = {};
    for (int i = 0; i < 3; ++i) {
        const char* first = text.data() + 1 + 2 * i;
        // from_chars alone would take "4G" as 4 and accept a minus sign, so both characters are
        // tested first. "%FF8000" gives 255, 128 and 0.
        if (!std::isxdigit(static_cast<unsigned char>(first[0])) || !std::isxdigit(static_cast<unsigned char>(first[1]))) {
            return std::nullopt;
        }
        std::from_chars(first, first + 2, parts[i], 16);
    }
    return RgbColour(parts[0], parts[1], parts[2]);
}

std::uint32_t BookChipColor()
{
    int red = 0;
    int green = 0;
    int blue = 0;
    GetColorChipRGB(2, 2, red, green, blue);
    return RgbColour(red, green, blue);
}

bool IsBlankBookLine(std::string_view line)
{
    // Just these two forms count as blank; a line of two spaces is treated as text.
    return line.empty() || line == " ";
}

} // namespace

void UIBookWnd::OnCreate(int width, int height)
{
    m_pageColor = BookChipColor();
    m_viewer = new UITextViewer;
    m_viewer->Create(width - 60, height - 60);
    m_viewer->Move(30, 45);
    AddChild(m_viewer);
    for (const SBookButtonPlace& place : kBookButtons) {
        auto* button = new UISpriteButton;
        button->SetSprName(std::string("book\\") + place.name + ".spr");
        button->SetActName(std::string("book\\") + place.name + ".act");
        // The size is read from the images, so the sprite and action names must be set first. It
        // is raised to 1 x 1 if an image reports 0.
        button->Create(std::max(button->GetImageWidth(0, 0), 1), std::max(button->GetImageHeight(0, 0), 1));
        button->Move(place.fromRight ? width - place.x : place.x, place.fromBottom ? height - place.y : place.y);
        button->SetId(place.id);
        button->SetToolTip(GetMsgString(place.toolTipMsg));
        AddChild(button);
    }
}

void UIBookWnd::OnDraw()
{
    const int top = DrawTitleBar(false, "", 0);
    DrawBackground(top, 0, "");
    const std::string caption = m_bookName + " ( " + std::to_string(m_currentPage) + " / "
        + std::to_string(m_pageCount) + " )";
    TextOut(GetWidth() / 2 - 72, 2, caption, int(caption.size()), 0, 12, 0);
    DrawBox(1, top, GetWidth() - 2, GetHeight() - 18, m_pageColor);
    // The viewer lies over the box just drawn, so it takes the same page colour, with the top byte
    // set to FF.
    m_viewer->SetViewerColor(0xFF000000u | m_pageColor);
    m_viewer->Invalidate();
}

void UIBookWnd::OnLBtnDown(int x, int y)
{
    if (y <= kBookDragHeight) {
        UIFrameWnd::OnLBtnDown(x, y);
    }
}

void UIBookWnd::OnProcess()
{
    if (m_readingAloud && m_readingTimed && plat::MsSince(plat::Ms32(), m_readingTimeMs) > kReadingStepMs) {
        ReadNextLine();
    }
}

std::intptr_t UIBookWnd::SendMsg(UIWindow* /*sender*/, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t /*value4*/)
{
    switch (message) {
    case kButtonMsg:
        switch (value1) {
        case kBookCloseButton:
            // Saves the bookmark while the window and its page still exist. kCloseMsg and the end
            // of a reading close the window without saving one.
            SendMsg(this, kButtonMsg, kBookmarkButton, 0, 0, 0);
            GetUIHost().DeleteWindow(kWindowId);
            break;
        case kPrevButton:
            // Paging is ignored during a reading, because ShowPage would end it.
            if (!m_readingAloud) {
                SendMsg(this, kShowPageMsg, m_currentPage == 1 ? 1 : m_currentPage - 1, 0, 0, 0);
            }
            break;
        case kNextButton:
            if (!m_readingAloud) {
                SendMsg(this, kShowPageMsg, m_currentPage >= m_pageCount ? m_currentPage : m_currentPage + 1, 0, 0, 0);
            }
            break;
        case kBookmarkButton:
            WriteBookmark(m_bookName, m_currentPage);
            break;
        default:
            break;
        }
        return 0;
    case kPrevPageMsg:
        return SendMsg(this, kButtonMsg, kPrevButton, 0, 0, 0);
    case kNextPageMsg:
        return SendMsg(this, kButtonMsg, kNextButton, 0, 0, 0);
    case kShowPageMsg:
        ShowPage(int(value1));
        return 0;
    case kReadAloudMsg:
        ToggleReadingAloud(int(value1));
        return 0;
    case kOpenBookMsg:
        if (value1 != 0) {
            // value1 carries a pointer to zero-terminated id text, which has to stay valid only
            // during this call.
            OpenBook(reinterpret_cast<const char*>(value1), int(value2), int(value3));
        }
        return 0;
    case kCloseMsg:
        RemoveBalloon();
        GetUIHost().DeleteWindow(kWindowId);
        return 0;
    default:
        return 0;
    }
}

std::string UIBookWnd::BookmarkKey()
{
    // World and character each form a key level, so characters do not share bookmarks; the book's
    // name is the value under that key.
    return ProgramSubkey("\\BookMark\\" + BookKeyLevel(g_clientState.m_worldName) + "\\"
        + BookKeyLevel(g_clientState.GetCharName()));
}

int UIBookWnd::ReadBookmark(std::string_view bookName)
{
    const auto page = plat::Registry().QueryNumber32(plat::RegRoot::Machine, BookmarkKey(), bookName);
    // Page 1 when nothing is stored. The range is not checked here but in ResolvePage, as the book
    // may have fewer pages than the stored number.
    return page ? int(*page) : 1;
}

void UIBookWnd::WriteBookmark(std::string_view bookName, int page)
{
    plat::RegistryStore& store = plat::Registry();
    const std::string key = BookmarkKey();
    if (store.CreateKey(plat::RegRoot::Machine, key)) {
        store.SetNumber32(plat::RegRoot::Machine, key, bookName, std::uint32_t(page));
    }
}

UIWindow* UIBookWnd::ReadingBalloon() const
{
    // Only the serial is kept, since the host could delete the balloon and leave a stored pointer
    // dangling; 0 means there is none.
    return m_balloonSerial != 0 ? GetUIHost().FindWindowBySerial(m_balloonSerial) : nullptr;
}

void UIBookWnd::OpenBook(std::string_view idText, int mode, int page)
{
    int itemId = 0;
    // Text that does not begin with a number leaves the id at 0.
    std::from_chars(idText.data(), idText.data() + idText.size(), itemId);
    const std::string name
        = CutAtCharacter(GetItemTableEntry(itemId).m_identifiedName.value_or(std::string()), kMaxNameBytes);
    if (name == m_bookName) {
        if (!m_readingAloud && mode == kPageMode) {
            return;
        }
        // The same book goes on from the current page, whatever page was asked for. A second
        // request to read aloud gets through to ToggleReadingAloud and ends the reading.
        page = m_currentPage;
    }
    m_bookName = name;
    if (!LoadBookFile(idText)) {
        return;
    }
    SendMsg(this, mode == kPageMode ? kShowPageMsg : kReadAloudMsg, page, 0, 0, 0);
}

bool UIBookWnd::LoadBookFile(std::string_view idText)
{
    std::string path = "book\\" + std::string(idText) + ".txt";
    if (g_Language) {
        if (GetServiceType() == kBookLanguageFolderService) {
            path = g_Language->GetLanguageFolder() + path;
        }
        path = g_Language->GetLocalizedPath(path);
    }
    CFile file;
    if (!file.Open(path, CFile::kModeRead)) {
        return false;
    }
    std::string text(file.GetSize(), '\0');
    if (!text.empty() && !file.Read(text.data(), file.GetSize())) {
        return false;
    }
    // The old lines go only after the new text has been read, so a missing file leaves m_lines and
    // the page count as they were.
    m_lines.clear();
    SplitTextByWidth(text, m_lines, m_viewer->GetWidth() - 10);
    const std::optional<std::uint32_t> header = BookHeaderColor(text);
    m_pageColor = header.value_or(BookChipColor());
    if (header && !m_lines.empty()) {
        // The whole first line goes with the colour header, including any text that follows the
        // colour on it.
        m_lines.erase(m_lines.begin());
    }
    m_lineCount = int(m_lines.size());
    // Rounds up, so one line more than a full page makes 2 pages. It must follow the removal of
    // the header line, which would otherwise count.
    m_pageCount = (m_lineCount + kLinesPerPage - 1) / kLinesPerPage;
    return true;
}

int UIBookWnd::ResolvePage(int page) const
{
    if (page == 0) {
        page = ReadBookmark(m_bookName);
    }
    // Applies to bookmarks as well. A book without lines has 0 pages, and page 1 is still the
    // answer.
    return page < 1 || page > m_pageCount ? 1 : page;
}

void UIBookWnd::ShowPage(int page)
{
    // Clearing both flags stops OnProcess from reading on; the window has to be shown again
    // because ToggleReadingAloud hides it.
    m_readingAloud = false;
    m_readingTimed = false;
    SetShow(1);
    RemoveBalloon();
    m_currentPage = ResolvePage(page);
    m_viewer->ResetContent();
    const std::string tag = g_Language ? g_Language->GetCharsetTag(true) : std::string();
    const int first = (m_currentPage - 1) * kLinesPerPage;
    for (int i = first; i < first + kLinesPerPage && i < m_lineCount; ++i) {
        const std::string line = tag + m_lines[std::size_t(i)];
        m_viewer->SendMsg(this, UITextViewer::kAppendMsg, reinterpret_cast<std::intptr_t>(line.c_str()), kBookLineBytes, 0, 0);
    }
    Invalidate();
    GetUIHost().BringToFront(this);
}

void UIBookWnd::ToggleReadingAloud(int page)
{
    m_readingAloud = !m_readingAloud;
    SetShow(0);
    if (!m_readingAloud) {
        StopAndClose();
        return;
    }
    // Set back by one step, so the first line comes about a millisecond later instead of after a
    // full step; the test in OnProcess asks for more than kReadingStepMs.
    m_readingTimeMs = plat::Ms32() - kReadingStepMs;
    m_readingTimed = true;
    const int first = (ResolvePage(page) - 1) * kLinesPerPage;
    m_readingLine = first < m_lineCount ? first : 0;
}

void UIBookWnd::ReadNextLine()
{
    // Tested a step after the last line went out, so that line keeps its balloon for the usual
    // time before the window closes.
    if (m_readingLine >= m_lineCount) {
        m_readingTimed = false;
        StopAndClose();
        return;
    }
    // Skips a single blank line, so the second of two in a row is read out as it is. The last line
    // is exempt, which keeps the index inside m_lines.
    if (IsBlankBookLine(m_lines[std::size_t(m_readingLine)]) && m_readingLine != m_lineCount - 1) {
        ++m_readingLine;
    }
    const std::string& line = m_lines[std::size_t(m_readingLine)];
    const std::string text = StripColorCodesKeepFont(line, int(line.size()));
    UIHost& host = GetUIHost();
    host.SendMsg(kBookShowChatMsg, "", 0, 0, 0);
    host.SendMsg(kChatLineMsg, text, kBookReadingColor, 0, 0);
    auto* balloon = static_cast<UITransBalloonText*>(ReadingBalloon());
    if (!balloon) {
        balloon = new UITransBalloonText;
        balloon->Create(8, 8);
        if (!host.AddWindowFront(balloon)) {
            // A balloon the host did not take has no owner and is destroyed here. The line has
            // already gone to the chat, and the next line tries again.
            UIWindow::Destroy(balloon);
            balloon = nullptr;
        } else {
            m_balloonSerial = balloon->GetSerial();
        }
    }
    if (balloon) {
        balloon->SetText(text, kBookLineBytes);
        // The first part is the middle of the screen: at a width of 1024 it is 192 + 320 = 512, so
        // a balloon 200 wide starts at 412.
        balloon->Move((g_screenWidth - 640) / 2 + 320 - balloon->GetWidth() / 2, kBookBalloonY);
        balloon->SetTextColor(kBookReadingColor);
    }
    ++m_readingLine;
    m_readingTimeMs = plat::Ms32();
}

void UIBookWnd::StopAndClose()
{
    m_readingAloud = false;
    // The balloon was added to the host, not as a child of this window, so it needs its own
    // removal.
    RemoveBalloon();
    GetUIHost().DeleteWindow(kWindowId);
}

void UIBookWnd::RemoveBalloon()
{
    if (UIWindow* balloon = ReadingBalloon()) {
        GetUIHost().PostDelete(balloon);
    }
    // Forgotten at once although the deletion is only posted, so ReadingBalloon returns null from
    // here on.
    m_balloonSerial = 0;
}
