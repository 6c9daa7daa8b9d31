/*
 * Sets up a timed item sale in exchange with the server: a name is searched, the answer unlocks
 * the sale details, and count, start and duration go out as an add request, or the found item as a
 * delete request. Button presses and server answers both enter through SendMsg; the answers go on
 * to OnAnswer, which locks, unlocks and clears the lines and buttons. The found item id is kept as
 * the text on show, while price and start time stay in members for the result line. OnCreate must
 * run before any request or answer, because those paths use its controls directly.
 */
#include "windows/tools/uibargainsaletoolwnd.h"

#include "gamedata/formatmsg.h"
#include "gamedata/msgstringtable.h"
#include "gamedata/texttablereader.h"
#include "net/packetwriter.h"
#include "platform/clock.h"
#include "state/clientstate.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uistatictext.h"
#include "ui/manager/windowmessages.h"
#include "ui/text/uieditctrl.h"
#include "ui/text/uitextviewer.h"
#include "ui/uihost.h"
#include "windows/windowsupport.h"

#include <charconv>

namespace {

constexpr int kWrapBytes = 60;
constexpr int kLineBytes = 24;
// The largest value of the packet's 16-bit duration field; 65537 hours would go out as 1.
constexpr int kMaxDurationHours = 65535;
constexpr std::uint16_t kSearchPacket = 0x09AC;
constexpr std::uint16_t kAddPacket = 0x0A3D;
constexpr std::uint16_t kDeletePacket = 0x09B0;
constexpr std::uint16_t kClosePacket = 0x09BC;

// Both ends are allowed values.
struct SRange {
    int low, high;
};
// Month, day, hour and minute.
constexpr SRange kDateRanges[] = { { 1, 12 }, { 1, 31 }, { 0, 23 }, { 0, 59 } };

// Extends the bitmaps named by PlainABNames with one for the disabled state, so btn_search also
// needs btn_search_c.bmp. The disabled mark given here is only the starting state;
// EnableItemButtons changes it later.
UIBitmapButton* AddFourStateButton(UIWindow& parent, int id, int x, int y, std::string_view name, bool disabled)
{
    const std::string base = "유저인터페이스\\" + std::string(name);
    auto* button = AddStateButton<UIBitmapButton>(parent, id, x, y, PlainABNames(base));
    button->SetBitmapName(base + "_c.bmp", UIBitmapButton::kDisabled);
    // Shown from the start; a disabled one is drawn with its "_c" bitmap and ignores clicks.
    button->SetEnable(true);
    button->SetDisabledMark(disabled);
    return button;
}

} // namespace

void UIBargainSaleToolWnd::OnCreate(int width, int height)
{
    MakeCloseButton("", 0);
    struct SLine {
        int x, y, width;
    };
    // The order is that of the line indexes, since entry i is stored as m_lines[i]: name, count,
    // month, day, hour, minute, duration.
    static constexpr SLine kLines[] = { { 90, 25, 200 }, { 90, 77, 60 }, { 90, 99, 35 }, { 135, 99, 35 },
        { 240, 99, 35 }, { 285, 99, 35 }, { 90, 121, 60 } };
    for (int i = 0; i < kLineCount; ++i) {
        auto* line = new UIEditCtrl;
        line->Create(kLines[i].width, 17);
        line->Move(kLines[i].x, kLines[i].y);
        line->SetMaxLength(kLineBytes);
        line->SetFillColor(242, 242, 242);
        // Only the name can be edited at first; the details open when a search has found an item.
        line->SetDisabled(i != kName);
        AddChild(line);
        m_lines[i] = line;
    }
    m_itemIdText = new UIStaticText;
    m_itemIdText->Create(200, 17);
    m_itemIdText->Move(90, 47);
    m_itemIdText->SetColor(0x96, 0x96, 0x96);
    AddChild(m_itemIdText);

    AddFourStateButton(*this, kSearch, width - 70, 22, "btn_search", false);
    m_addButton = AddFourStateButton(*this, kAdd, 15, 151, "btn_AddItem", true);
    m_deleteButton = AddFourStateButton(*this, kDelete, 260, 151, "btn_deleteItem", true);
    m_defaultButtonId = kAdd;

    // The viewer starts 5 pixels below the add button, so that button must exist first. Its height
    // takes off the same button height, which leaves a margin of 10 at the bottom, equal to the
    // one at the sides.
    const int addHeight = m_addButton->GetHeight();
    m_viewer = new UITextViewer;
    m_viewer->Create(10, 156 + addHeight, width - 20, height - 166 - addHeight, 0);
    m_viewer->SetTextColor(0xFF969696);
    AddChild(m_viewer);
}

void UIBargainSaleToolWnd::OnDraw()
{
    DrawTitleBar(false, GetMsgString(2502), 0);
    DrawBackground(17, 0, "");
    // Each label sits 3 pixels below the top of its line or of the item id, for example 28 for the
    // name line at 25; a row moved in OnCreate has to be moved here too.
    for (const auto& [msg, y] : { std::pair { 2503, 28 }, std::pair { 2504, 50 }, std::pair { 2505, 80 },
             std::pair { 2506, 102 }, std::pair { 2507, 124 } }) {
        TextOut(5, y, GetMsgString(msg), 0, 0, 12, 0);
    }
    // These marks stand in the gaps of the date row: the slash at 127 lies between the month line,
    // which ends at 125, and the day line at 135.
    for (const auto& [text, x] : { std::pair { "/", 127 }, std::pair { "(MM/DD)", 172 }, std::pair { ":", 278 },
             std::pair { "(HH:MM)", 322 } }) {
        TextOut(x, 102, text, 0, 0, 12, 0);
    }
    DrawBox(3, 70, GetWidth() - 6, 2, 0x99938A);
    DrawBox(3, 144, GetWidth() - 6, 2, 0x99938A);
}

// A missing button counts as disabled.
bool UIBargainSaleToolWnd::IsAddEnabled() const
{
    return m_addButton && !m_addButton->IsDisabled();
}

bool UIBargainSaleToolWnd::IsDeleteEnabled() const
{
    return m_deleteButton && !m_deleteButton->IsDisabled();
}

std::intptr_t UIBargainSaleToolWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    // An answer carries its kind in the first value and the kind's two arguments in the next two.
    if (message == kAnswerMsg) {
        OnAnswer(int(value1), value2, value3);
        return 0;
    }
    if (message != kButtonMsg) {
        return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
    }
    switch (value1) {
    case kSearch:
        Search();
        break;
    case kAdd:
        Add();
        break;
    case kDelete:
        Delete();
        break;
    // This branch only sends the close request and leaves the window as it is.
    case kCloseButtonId: {
        CPacketWriter packet(kClosePacket, 6);
        packet.U32(2, std::uint32_t(g_clientState.m_accountId));
        SendWindowPacket(packet.Take());
        break;
    }
    default:
        break;
    }
    return 0;
}

void UIBargainSaleToolWnd::AddResultLine(std::string_view text)
{
    if (!m_viewer) {
        return;
    }
    // A string_view need not end in a zero byte, but the viewer gets a bare pointer, so the text
    // is copied first. The pointer is good only for the duration of the call.
    const std::string line(text);
    m_viewer->SendMsg(this, kAddTextMsg, reinterpret_cast<std::intptr_t>(line.c_str()), kWrapBytes, 0, 0);
    // Once the text is long enough to scroll, the viewer is moved on so that the newest line is in
    // view.
    if (m_viewer->IsScrollable()) {
        m_viewer->SendMsg(this, kScrollMsg, m_viewer->GetItemCount(), 0, 0, 0);
    }
}

// Selecting the text lets the next typing replace the refused value. The line must be a valid
// index into m_lines.
void UIBargainSaleToolWnd::Fail(int msg, int line)
{
    AddResultLine(GetMsgString(msg));
    m_lines[line]->SelectAll();
}

int UIBargainSaleToolWnd::LineValue(int line)
{
    return ReadLeadingInt(m_lines[line]->GetText());
}

// The text holds an unsigned 32-bit id that the window wrote itself, or nothing (id 0).
std::uint32_t UIBargainSaleToolWnd::ItemId() const
{
    const std::string& text = m_itemIdText->GetFullText();
    std::uint32_t id = 0;
    // On an empty text from_chars fails and leaves the id untouched, so the 0 set above remains.
    std::from_chars(text.data(), text.data() + text.size(), id);
    return id;
}

void UIBargainSaleToolWnd::Search()
{
    const std::string name = m_lines[kName]->GetText();
    if (name.empty()) {
        Fail(2512, kName);
        return;
    }
    CPacketWriter packet(kSearchPacket, name.size() + 8);
    // The length field covers the whole packet: 2 bytes of id, 2 of length, 4 of account id and
    // the name without a terminator, so a name of 5 bytes gives 13.
    packet.U16(2, std::uint16_t(name.size() + 8));
    packet.U32(4, std::uint32_t(g_clientState.m_accountId));
    packet.Text(8, name, name.size());
    SendWindowPacket(packet.Take());
}

// The lines are checked from top to bottom and the first bad one ends the attempt, so a press
// gives one message at most and nothing is sent before all the checks have passed.
void UIBargainSaleToolWnd::Add()
{
    const int count = LineValue(kCount);
    if (count <= 0) {
        Fail(2508, kCount);
        return;
    }
    std::array<int, 4> date {};
    for (int i = 0; i < 4; ++i) {
        // Needs the four date lines to have consecutive indexes from kMonth, in the order of
        // kDateRanges. An empty line gets its own message before its value is read.
        const int line = kMonth + i;
        if (m_lines[line]->GetText().empty()) {
            Fail(2509, line);
            return;
        }
        date[i] = LineValue(line);
        if (date[i] < kDateRanges[i].low || date[i] > kDateRanges[i].high) {
            Fail(2510, line);
            return;
        }
    }
    // The duration goes out in 16 bits: a longer one would wrap into another sale.
    const int duration = LineValue(kDuration);
    if (duration < 1 || duration > kMaxDurationHours) {
        Fail(2511, kDuration);
        return;
    }
    // The input has no year, so the start takes the current local one; the seconds are cleared so
    // that the sale begins on the full minute.
    plat::LocalTime start = plat::LocalNow();
    start.month = date[0];
    start.day = date[1];
    start.hour = date[2];
    start.minute = date[3];
    start.second = 0;
    const std::int64_t startTime = plat::FromLocal(start);
    // The start goes out as an unsigned 32-bit number, so a negative time or one above 4294967295
    // is refused here. The month line stands for the whole date in that case.
    if (startTime < 0 || startTime > 0xFFFFFFFFll) {
        Fail(2510, kMonth);
        return;
    }
    // Kept for the answer, when OnAnswer prints the start and end of the sale from it.
    m_startTime = startTime;
    CPacketWriter packet(kAddPacket, 20);
    packet.U32(2, std::uint32_t(g_clientState.m_accountId));
    packet.U32(6, ItemId());
    packet.U32(10, std::uint32_t(count));
    packet.U32(14, std::uint32_t(startTime));
    packet.U16(18, std::uint16_t(duration));
    SendWindowPacket(packet.Take());
}

// Sends the item id alone. The lines keep their text until the answer, because the result line
// still needs the name.
void UIBargainSaleToolWnd::Delete()
{
    CPacketWriter packet(kDeletePacket, 10);
    packet.U32(2, std::uint32_t(g_clientState.m_accountId));
    packet.U32(6, ItemId());
    SendWindowPacket(packet.Take());
}

// Starts at kCount, so the name line stays open for another search.
void UIBargainSaleToolWnd::LockDetails(bool locked)
{
    for (int line = kCount; line < kLineCount; ++line) {
        m_lines[line]->SetDisabled(locked);
    }
}

// Empties the details as well as locking them, whereas LockDetails alone leaves the entered values
// readable.
void UIBargainSaleToolWnd::ClearDetails()
{
    for (int line = kCount; line < kLineCount; ++line) {
        m_lines[line]->SetText("");
    }
    LockDetails(true);
}

void UIBargainSaleToolWnd::EnableItemButtons(bool enabled)
{
    m_addButton->SetDisabledMark(!enabled);
    m_deleteButton->SetDisabledMark(!enabled);
}

// The kind tells which request is answered: 0 a search, 1 an add, 2 a delete. For a search the
// first argument is the item id, with 0 for nothing found, and the second the price; for the other
// two the first is a result code. Unknown kinds are ignored.
void UIBargainSaleToolWnd::OnAnswer(int kind, std::intptr_t a, std::intptr_t b)
{
    switch (kind) {
    case 0:
        if (a == 0) {
            Fail(2513, kName);
            EnableItemButtons(false);
            m_itemIdText->SetText("", 0);
            ClearDetails();
        } else {
            m_itemPrice = std::int32_t(b);
            // The cast makes an id above 2147483647 appear as a positive number even if it arrived
            // sign-extended, which is the form ItemId can read back.
            m_itemIdText->SetText(std::to_string(std::uint32_t(a)), 0);
            EnableItemButtons(true);
            LockDetails(false);
        }
        break;
    case 1:
        if (a == 0) {
            const plat::LocalTime start = plat::LocalTimeAt(m_startTime);
            // The duration is in hours and the time in seconds: 48 hours add 172800. Duration,
            // count and name are read from the lines as they stand now, so this must come before
            // anything clears them.
            const plat::LocalTime end = plat::LocalTimeAt(m_startTime + std::int64_t { LineValue(kDuration) } * 3600);
            AddResultLine(FormatMsg(2514, m_lines[kName]->GetText(), m_itemPrice, LineValue(kCount), start.month,
                start.day, start.hour, start.minute, end.month, end.day, end.hour, end.minute));
            AddResultLine(GetMsgString(2515));
            m_deleteButton->SetDisabledMark(false);
            // The values of the added sale stay on show but locked; a successful search opens them
            // again.
            LockDetails(true);
        } else if (a == 1) {
            AddResultLine(GetMsgString(2516));
        } else if (a == 2) {
            AddResultLine(GetMsgString(2517));
        }
        break;
    case 2:
        // Code 1 reports its message and keeps the item and the lines; any other code takes the
        // path below, which resets the window to its state before a search.
        if (a == 1) {
            AddResultLine(GetMsgString(2518));
            break;
        }
        // The name goes into the message before the next statement empties its line.
        AddResultLine(FormatMsg(2519, m_lines[kName]->GetText()));
        m_lines[kName]->SetText("");
        m_itemIdText->SetText("", 0);
        ClearDetails();
        EnableItemButtons(false);
        m_itemPrice = 0;
        m_startTime = 0;
        InvalidateAll();
        break;
    default:
        break;
    }
}
