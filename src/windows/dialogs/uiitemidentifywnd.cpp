/*
 * Runs the windows in which the player picks one entry from a scrolling list: items to identify,
 * items for a card, things to make, pet eggs and spells. UIItemIdentifyWnd holds the shared work;
 * append messages fill m_entries, a click sets m_selection, and PressButton leads to OnOk or
 * OnCancel, which report to the game mode by a window-specific message. The derived windows change
 * the titles, the meaning of some messages and the answer sent. For replays, button presses are
 * recorded with the selection, and the list can be written as tagged blocks and rebuilt through
 * the same append messages.
 */
#include "windows/dialogs/uiitemidentifywnd.h"

#include "gamedata/formatmsg.h"
#include "gamedata/msgstringtable.h"
#include "gamedata/skillinfo.h"
#include "net/packetfields.h"
#include "nlib/replayblock.h"
#include "platform/fs.h"
#include "state/clientstate.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uicontrolhooks.h"
#include "ui/controls/uiimage.h"
#include "ui/lists/uiscrollbar.h"
#include "ui/manager/windowmessages.h"
#include "ui/uicolours.h"
#include "ui/uihost.h"
#include "ui/uimetrics.h"
#include "ui/window/skinmgr.h"
#include "windows/windowsupport.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kPageUpMsg = 9;
constexpr int kPageDownMsg = 10;
constexpr int kScrollBarWidth = 15;
constexpr int kRightMargin = 14;
constexpr int kButtonBarRows = 2;

// Game-mode messages of the choices.
constexpr int kIdentifyChoiceMsg = 121;
constexpr int kCardChoiceMsg = 124;
constexpr int kPetEggChoiceMsg = 146;
constexpr int kArrowChoiceMsg = 153;
constexpr int kMakingChoiceMsg = 207;
constexpr int kSpellChoiceMsg = 163;
constexpr int kSpellModeChoiceMsg = 256;

constexpr std::uint16_t kListPacketTag = 3; // open tag + 3
constexpr std::uint16_t kItemIdTag = 3;
constexpr std::uint16_t kKindTag = 2;
// A list packet starts with a 2-byte id and a 2-byte total length; each inventory index after that
// takes 2 bytes.
constexpr std::size_t kListPacketHead = 4;
constexpr std::size_t kIndexBytes = 2;

std::intptr_t ModeMsg(int message, std::intptr_t value1, std::intptr_t value2 = 0)
{
    return GetUIHost().SendModeMsg(message, value1, value2, 0, 0);
}

// Writes the low byte first, so 0x0102 becomes 02 01.
void AppendU16(std::vector<std::uint8_t>& out, std::uint16_t value)
{
    out.push_back(std::uint8_t(value));
    out.push_back(std::uint8_t(value >> 8));
}

} // namespace

// The scroll bar must exist before UpdateScrollState, which uses it without a null test. Derived
// windows that want another title set it after this or in OnDraw.
void UIItemIdentifyWnd::OnCreate(int width, int height)
{
    m_title = GetMsgString(521);
    m_firstRow = 0;
    m_selection = -1;
    m_columns = 1;
    m_visibleRows = 4;
    m_scrollable = false;
    m_scrollBar = new UIScrollBar();
    m_scrollBar->Setup(width - kScrollBarWidth, kListTop, UIScrollBar::kVertical, height - 55);
    AddChild(m_scrollBar);
    UpdateScrollState();
    AddStateButton<UIBitmapButton>(*this, kOkButton, width - 92, height - 24, PlainABNames("유저인터페이스\\btn_ok"));
    AddStateButton<UIBitmapButton>(
        *this, kCancelButton, width - 46, height - 24, PlainABNames("유저인터페이스\\btn_cancel"));
    SetDefaultButtonId(kOkButton);
}

void UIItemIdentifyWnd::StoreInfo()
{
    StoreLayoutRecord(*this, m_layoutRecord);
}

void UIItemIdentifyWnd::AttachRecord(std::intptr_t value, int recordKey)
{
    m_layoutRecord = AttachLayoutRecord(*this, value, recordKey);
}

// Must run after each change to the entries or the first row. Rows are rounded up, so a partly
// filled last row counts. Six entries in one column with four visible rows leave two hidden, and
// m_firstRow is held within 0 to 2; a list that fits goes back to row 0.
void UIItemIdentifyWnd::UpdateScrollState()
{
    const int rows = (int(m_entries.size()) + m_columns - 1) / m_columns;
    const int hidden = std::max(rows - m_visibleRows, 0);
    m_scrollable = hidden > 0;
    if (m_scrollable) {
        m_firstRow = std::clamp(m_firstRow, 0, rows - m_visibleRows);
        m_scrollBar->SetRange(hidden, m_visibleRows, rows);
        m_scrollBar->SetPos(m_firstRow);
    } else {
        m_firstRow = 0;
        m_scrollBar->SetRange(0, m_visibleRows, rows);
    }
    m_scrollBar->Invalidate();
}

// Returns the rows really moved, not those asked for: from row 1 of a list with two hidden rows, a
// step of 3 stops at row 2 and returns 1.
int UIItemIdentifyWnd::Scroll(int rows)
{
    const int before = m_firstRow;
    m_firstRow += rows;
    UpdateScrollState();
    if (m_firstRow != before) {
        Invalidate();
    }
    return m_firstRow - before;
}

void UIItemIdentifyWnd::OnDraw()
{
    const int top = DrawTitleBar(m_titleIcon, m_title, 0);
    DrawBackground(top, 0, {});
    DrawButtonBar(0, 0, kButtonBarRows);
    // m_firstRow counts rows, not entries, so it is multiplied by the columns to get the first
    // entry on screen.
    const std::size_t first = std::size_t(m_firstRow) * std::size_t(m_columns);
    const std::size_t shown = std::size_t(m_visibleRows) * std::size_t(m_columns);
    for (std::size_t j = 0; j < shown && first + j < m_entries.size(); ++j) {
        const int y = int(j / std::size_t(m_columns)) * kRowHeight;
        if (int(first + j) == m_selection) {
            DrawBox(5, y + 31, m_width - 24, 30, 0xFF000000u | GetColorChipColor(6, 2));
        }
        DrawEntry(first + j, y);
    }
}

void UIItemIdentifyWnd::DrawEntry(std::size_t index, int y)
{
    const SItemInfo& item = m_entries[index];
    DrawItemIcon(8, y + 34, &item, false);
    DrawItemName(40, y + 34, item, kBlack, true);
}

// Returns -1 outside the list area and on a visible row that holds no entry. The x position is
// only checked against the edges; the result is the first entry of the row, which is exact with
// the single column OnCreate sets.
int UIItemIdentifyWnd::EntryAt(int x, int y) const
{
    if (x < 4 || x > m_width - kRightMargin || y < kListTop || y >= m_visibleRows * kRowHeight + kListTop) {
        return -1;
    }
    const int index = m_firstRow * m_columns + (y - kListTop) / kRowHeight * m_columns;
    return HasEntry(index) ? index : -1;
}

void UIItemIdentifyWnd::OnLBtnDown(int x, int y)
{
    if (y < 17) {
        UIFrameWnd::OnLBtnDown(x, y);
    }
    // During playback the selection comes from the recorded button press in PressButton, so live
    // clicks must not change it.
    if (IsReplayPlaying()) {
        return;
    }
    const int selection = EntryAt(x, y);
    if (selection != m_selection) {
        m_selection = selection;
        Invalidate();
    }
}

// The first call selects what lies under the pointer. On an empty place the selection becomes -1,
// and PressButton then ignores the OK.
void UIItemIdentifyWnd::OnLBtnDblClk(int x, int y)
{
    OnLBtnDown(x, y);
    SendMsg(this, kButtonMsg, kOkButton, 0, 0, 0);
}

void UIItemIdentifyWnd::OnWheel(int delta)
{
    if (!m_scrollable) {
        return;
    }
    // A step stays below the visible row count, so one row of the old view remains in sight: four
    // visible rows move by 3, three by 2.
    const int rows = m_visibleRows < 4 ? m_visibleRows - 1 : 3;
    SendMsg(m_scrollBar, kScrollMsg, delta < 0 ? rows : -rows, 0, 0, 0);
}

// On a bad index the caller's item is cleared, so it never keeps an earlier entry.
bool UIItemIdentifyWnd::GetListItem(SItemInfo& item, int index) const
{
    if (!HasEntry(index)) {
        item.Clear();
        return false;
    }
    item = m_entries[std::size_t(index)];
    return true;
}

bool UIItemIdentifyWnd::GetSelectedItem(SItemInfo& item) const
{
    return GetListItem(item, m_selection);
}

// The caller must supply room for one 16-bit value per entry, as no size is passed. An empty list
// writes nothing and still returns true.
bool UIItemIdentifyWnd::CopyInventoryIndexes(std::int16_t* indexes) const
{
    if (!indexes) {
        return false;
    }
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        indexes[i] = std::int16_t(m_entries[i].m_index);
    }
    return true;
}

void UIItemIdentifyWnd::Close()
{
    GetUIHost().DeleteWindow(WindowId());
}

// SelectionSlot tells which message value carries the selection in a recording, 3 or 4, with 0 for
// none. The event is recorded before the handlers run, because they may close the window. OK
// without a selection does nothing and leaves the window open.
void UIItemIdentifyWnd::PressButton(int buttonId, std::intptr_t value2, std::intptr_t value3, std::intptr_t value4)
{
    const int slot = SelectionSlot();
    RecordWindowEvent(buttonId, std::int32_t(value2), slot == 3 ? m_selection : std::int32_t(value3),
        slot == 4 ? m_selection : std::int32_t(value4));
    if (slot != 0 && IsReplayPlaying()) {
        // A recorded selection comes from a file: OnOk and OnCancel check it against the list.
        m_selection = int(slot == 3 ? value3 : value4);
    }
    if (buttonId == kOkButton && m_selection >= 0) {
        OnOk();
    } else if (buttonId == kCancelButton) {
        OnCancel();
    }
}

// The choice is sent before Close, since the entry is read from this window's list. A selection
// past the end, possible from a replay, sends no choice but still closes.
void UIItemIdentifyWnd::OnOk()
{
    if (HasEntry(m_selection)) {
        ModeMsg(kIdentifyChoiceMsg, m_entries[std::size_t(m_selection)].m_index);
    }
    Close();
}

// An index of -1 tells the game mode that nothing was chosen.
void UIItemIdentifyWnd::OnCancel()
{
    ModeMsg(kIdentifyChoiceMsg, -1);
    Close();
}

// Rebuilds the list as a packet, framed by an empty opening block and an empty closing block at
// open tag + 1. Three entries give a length field of 4 + 2 * 3 = 10, the value RestoreListPacket
// checks against the real size.
std::vector<std::uint8_t> UIItemIdentifyWnd::GetReplayData()
{
    std::vector<std::uint8_t> packet;
    AppendU16(packet, ListPacketId());
    AppendU16(packet, std::uint16_t(kListPacketHead + kIndexBytes * m_entries.size()));
    for (const SItemInfo& entry : m_entries) {
        AppendU16(packet, std::uint16_t(entry.m_index));
    }
    std::vector<std::uint8_t> data;
    MakeReplayBlock(data, OpenTag(), {});
    MakeReplayBlock(data, std::uint16_t(OpenTag() + kListPacketTag), packet);
    MakeReplayBlock(data, std::uint16_t(OpenTag() + 1), {});
    return data;
}

void UIItemIdentifyWnd::RestoreListPacket(std::span<const std::uint8_t> packet)
{
    const CPacketFields view(packet);
    // The size test comes first, so the id and length are read only from a packet that holds them.
    if (packet.size() < kListPacketHead || view.U16(0) != ListPacketId() || view.U16(2) != packet.size()) {
        return;
    }
    // Clearing first makes the packet replace the list instead of adding to it.
    SendMsg(this, kClearMsg, 0, 0, 0, 0);
    const std::size_t count = (packet.size() - kListPacketHead) / kIndexBytes;
    for (std::size_t n = 0; n < count; ++n) {
        // The unsigned field is turned back into a signed 16-bit index, the type that
        // GetReplayData narrowed from.
        const auto index = static_cast<std::int16_t>(view.U16(kListPacketHead + n * kIndexBytes));
        // Index 0 and indexes the client does not hold are skipped, as the list handlers do.
        if (index != 0 && g_clientState.HasItem(index)) {
            SendMsg(this, kAppendMsg, 0, index, 0, 0);
        }
    }
    // Appending refreshes by itself, but clearing does not, so this also covers a packet from
    // which no entry was added.
    SendMsg(this, kRefreshMsg, 0, 0, 0, 0);
}

void UIItemIdentifyWnd::RestoreBlock(std::uint16_t tag, std::span<const std::uint8_t> payload)
{
    if (tag == OpenTag() + kListPacketTag) {
        RestoreListPacket(payload);
    }
}

std::intptr_t UIItemIdentifyWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    switch (message) {
    case kButtonMsg:
        PressButton(int(value1), value2, value3, value4);
        return 0;
    case kScrollMsg:
        return Scroll(int(value1));
    case kPageUpMsg:
        // Paging moves one row less than is visible, keeping a row of the old page in view.
        return Scroll(-(m_visibleRows - 1));
    case kPageDownMsg:
        return Scroll(m_visibleRows - 1);
    // Here value2 is the inventory index and the entry comes from the client state; derived
    // windows read value1 instead. A full list drops the entry silently.
    case kAppendMsg:
        if (!IsFull()) {
            m_entries.push_back(g_clientState.GetItemByIndex(int(value2)));
            SendMsg(this, kRefreshMsg, 0, 0, 0, 0);
        }
        return 0;
    case kLayoutMsg:
        AttachRecord(value1, WindowId());
        return 0;
    case kRefreshMsg:
        UpdateScrollState();
        Invalidate();
        return 0;
    case kClearMsg:
        m_entries.clear();
        return 0;
    case kRestoreMsg: {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(value1);
        // The section comes as a pointer and a byte count; a null pointer or a count of zero or
        // less is ignored.
        if (bytes && value2 > 0) {
            ReadReplaySection(std::span(bytes, std::size_t(value2)), OpenTag(),
                [this](std::uint16_t tag, std::span<const std::uint8_t> payload) { RestoreBlock(tag, payload); });
        }
        return 0;
    }
    default:
        return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
    }
}

// The base sets its own title, so this one must follow it. The card index stays 0 until
// kCardIndexMsg arrives, which has to happen before OK for the answer to name the card.
void UIItemCompositionWnd::OnCreate(int width, int height)
{
    UIItemIdentifyWnd::OnCreate(width, height);
    m_title = GetMsgString(522);
    m_cardIndex = 0;
}

void UIItemCompositionWnd::OnOk()
{
    if (HasEntry(m_selection)) {
        ModeMsg(kCardChoiceMsg, m_entries[std::size_t(m_selection)].m_index, m_cardIndex);
    } else {
        // Reached when the selection lies past the list, since PressButton already stops a
        // negative one; the answer is then the same as for cancel.
        ModeMsg(kCardChoiceMsg, -1, -1);
    }
    Close();
}

void UIItemCompositionWnd::OnCancel()
{
    ModeMsg(kCardChoiceMsg, -1, -1);
    Close();
}

std::intptr_t UIItemCompositionWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    switch (message) {
    case kCardIndexMsg:
        m_cardIndex = int(value1);
        // The title gains the card's name only if the client holds that item; otherwise the index
        // is kept and the title stays as it was.
        if (m_cardIndex != 0 && g_clientState.HasItem(m_cardIndex)) {
            const std::string card = g_clientState.GetItemByIndex(m_cardIndex).GetFullName();
            const SMsgArg values[] = { GetMsgString(522), card };
            m_title = FormatMsgText("%s (%s)", values);
        }
        return 0;
    default:
        return UIItemIdentifyWnd::SendMsg(sender, message, value1, value2, value3, value4);
    }
}

void UIMakingArrowListWnd::OnDraw()
{
    m_title = "LIST";
    UIItemIdentifyWnd::OnDraw();
}

void UIMakingArrowListWnd::OnOk()
{
    // An entry that cannot be read sends nothing and keeps the window.
    if (!HasEntry(m_selection)) {
        return;
    }
    // These entries are built from an item id alone, so the answer carries the id rather than an
    // inventory index.
    const int itemId = m_entries[std::size_t(m_selection)].ItemIdNumber();
    if (m_kind == kArrowKind) {
        ModeMsg(kArrowChoiceMsg, itemId);
    } else {
        ModeMsg(kMakingChoiceMsg, itemId, m_kind);
    }
    Close();
}

void UIMakingArrowListWnd::OnCancel()
{
    // Cancel uses the same message as OK would for this kind, with -1 in place of the item id.
    if (m_kind == kArrowKind) {
        ModeMsg(kArrowChoiceMsg, -1);
    } else {
        ModeMsg(kMakingChoiceMsg, -1, m_kind);
    }
    Close();
}

// Writes one block per item id and then the kind, unlike the base window's single packet. The kind
// is cut to 16 bits, the size RestoreBlock expects.
std::vector<std::uint8_t> UIMakingArrowListWnd::GetReplayData()
{
    std::vector<std::uint8_t> data;
    MakeReplayBlock(data, kOpenTag, {});
    for (const SItemInfo& entry : m_entries) {
        MakeReplayValueBlock(data, std::uint16_t(kOpenTag + kItemIdTag), std::int32_t(entry.ItemIdNumber()));
    }
    MakeReplayValueBlock(data, std::uint16_t(kOpenTag + kKindTag), std::int16_t(m_kind));
    MakeReplayBlock(data, std::uint16_t(kOpenTag + 1), {});
    return data;
}

// Replaces the base version because open tag + 3 holds a single item id here, not a list packet.
void UIMakingArrowListWnd::RestoreBlock(std::uint16_t tag, std::span<const std::uint8_t> payload)
{
    // Only payloads of their exact size are used; anything else in a replay is skipped.
    if (tag == kOpenTag + kItemIdTag && payload.size() == sizeof(std::int32_t)) {
        std::int32_t itemId = 0;
        // The bytes are copied out because a payload need not be aligned for a direct 32-bit read.
        std::memcpy(&itemId, payload.data(), sizeof(itemId));
        SendMsg(this, kAppendMsg, reinterpret_cast<std::intptr_t>(&itemId), 0, 0, 0);
    } else if (tag == kOpenTag + kKindTag && payload.size() == sizeof(std::int16_t)) {
        std::int16_t kind = 0;
        std::memcpy(&kind, payload.data(), sizeof(kind));
        SendMsg(this, kLayoutMsg, kind, 0, 0, 0);
    }
}

std::intptr_t UIMakingArrowListWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    switch (message) {
    case kAppendMsg:
        // value1 points to the item id, which is read before this call returns, so the sender may
        // pass a local.
        if (const auto* itemId = reinterpret_cast<const std::int32_t*>(value1); itemId && !IsFull()) {
            SItemInfo item;
            item.SetItemId(*itemId);
            item.m_isIdentified = 1;
            m_entries.push_back(item);
            // The list handlers send no refresh of their own: without it a list of more
            // than four items would never scroll to the rest.
            SendMsg(this, kRefreshMsg, 0, 0, 0, 0);
        }
        return 0;
    // This message sets the kind here instead of attaching a layout record as in the base.
    case kLayoutMsg:
        m_kind = int(value1);
        return 0;
    case kButtonMsg:
    case kScrollMsg:
    case kPageUpMsg:
    case kPageDownMsg:
    case kRefreshMsg:
    case kClearMsg:
    case kRestoreMsg:
        return UIItemIdentifyWnd::SendMsg(sender, message, value1, value2, value3, value4);
    // Unlisted messages stop here and do not reach the frame window.
    default:
        return 0;
    }
}

void UIPetEggListWnd::OnDraw()
{
    m_title = GetMsgString(599);
    UIItemIdentifyWnd::OnDraw();
}

// Sends the choice but leaves the window open, unlike the base version.
void UIPetEggListWnd::OnOk()
{
    if (HasEntry(m_selection)) {
        ModeMsg(kPetEggChoiceMsg, m_entries[std::size_t(m_selection)].m_index);
    }
}

// Closes without telling the game mode anything.
void UIPetEggListWnd::OnCancel()
{
    Close();
}

std::intptr_t UIPetEggListWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    switch (message) {
    case kButtonMsg:
    case kScrollMsg:
    case kPageUpMsg:
    case kPageDownMsg:
    case kAppendMsg:
    case kRefreshMsg:
    case kClearMsg:
        return UIItemIdentifyWnd::SendMsg(sender, message, value1, value2, value3, value4);
    // Layout and restore messages end here too, so this window attaches no layout record and
    // rebuilds no list from a replay.
    default:
        return 0;
    }
}

void UISpellListWnd::OnDraw()
{
    m_title = GetMsgString(697);
    m_titleIcon = true;
    UIItemIdentifyWnd::OnDraw();
}

// Draws from m_skillIds, as the matching record in m_entries is blank.
void UISpellListWnd::DrawEntry(std::size_t index, int y)
{
    if (index >= m_skillIds.size()) {
        return;
    }
    const int skillId = m_skillIds[index];
    // The skill's id name is script data: it becomes one safe name component.
    const std::string icon = "유저인터페이스\\item\\" + plat::SafeComponent(GetSkillIdName(skillId)) + ".bmp";
    DrawBitmap(8, y + 34, GetUIBitmap(icon), true);
    TextOut(40, y + 38, GetSkillName(skillId), 0, kFontIndex, kFontSize, kBlack);
}

void UISpellListWnd::OnOk()
{
    if (!HasEntry(m_selection) || std::size_t(m_selection) >= m_skillIds.size()) {
        return;
    }
    const int skillId = m_skillIds[std::size_t(m_selection)];
    // Mode 0 sends the skill alone; any other mode uses a second message that also carries the
    // mode.
    if (m_spellMode == 0) {
        ModeMsg(kSpellChoiceMsg, skillId);
    } else {
        ModeMsg(kSpellModeChoiceMsg, skillId, m_spellMode);
    }
    Close();
}

// No choice is reported as skill 0, not as the -1 the item lists use.
void UISpellListWnd::OnCancel()
{
    if (m_spellMode == 0) {
        ModeMsg(kSpellChoiceMsg, 0);
    } else {
        ModeMsg(kSpellModeChoiceMsg, 0, m_spellMode);
    }
    Close();
}

std::intptr_t UISpellListWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    switch (message) {
    case kSpellModeMsg:
        m_spellMode = std::int16_t(value1);
        return 0;
    case kAppendMsg:
        if (!IsFull()) {
            m_skillIds.push_back(int(value1));
            // The blank record keeps m_entries as long as m_skillIds, so the base's scrolling, hit
            // test and selection check work on spells unchanged.
            m_entries.emplace_back();
            SendMsg(this, kRefreshMsg, 0, 0, 0, 0);
        }
        return 0;
    case kButtonMsg:
    case kScrollMsg:
    case kPageUpMsg:
    case kPageDownMsg:
    case kRefreshMsg:
        return UIItemIdentifyWnd::SendMsg(sender, message, value1, value2, value3, value4);
    // A clear message is dropped here as well; the base would empty m_entries alone and leave the
    // two lists with different lengths.
    default:
        return 0;
    }
}
