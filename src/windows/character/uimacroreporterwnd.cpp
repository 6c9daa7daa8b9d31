/*
 * Gathers player characters in a list, shows a scrolling part of it and, after a confirmation,
 * sends one report packet per account. m_entries holds the data and m_rows the buttons; the two
 * are matched by account id, not by index, so a removal has to touch both and then call
 * UpdateScroll. TakeRecord needs the controls OnCreate makes, and it supplies the layout record
 * and saved list that StoreInfo writes back to. Buttons of a removed row wait in m_dropped until
 * OnProcess takes them out, because the removal can be running inside a click message from one of
 * them.
 */
#include "windows/character/uimacroreporterwnd.h"

#include "appmode/gamemodeview.h"
#include "gamedata/formatmsg.h"
#include "gamedata/msgstringtable.h"
#include "net/packetwriter.h"
#include "state/clientstate.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uicheckbox.h"
#include "ui/controls/uiradiobtn.h"
#include "ui/controls/uitextbutton.h"
#include "ui/lists/uiscrollbar.h"
#include "ui/manager/uilayoutstore.h"
#include "ui/manager/windowmessages.h"
#include "ui/text/uieditctrl.h"
#include "ui/uihost.h"
#include "windows/character/uimacrouserinfownd.h"
#include "windows/windowsupport.h"

#include <algorithm>
#include <optional>
#include <string>

namespace {

constexpr int kReporterConfirmMsg = 2876;
constexpr int kReporterRadioCaptionMsgs[] = { 2887, 2888 };
constexpr int kReporterRadioHoverMsgs[] = { 2889, 2890 };
constexpr int kReporterRadiusHoverMsg = 2891;
constexpr int kReporterRadioMsg = 13;
constexpr int kReporterPageUpMsg = 9;
constexpr int kReporterPageDownMsg = 10;
// While reporting the window is see-through, and only its title bar drags it.
constexpr std::uint32_t kReportingAlpha = 128;
constexpr std::uint32_t kOpaqueAlpha = 255;
constexpr int kReporterTitleHeight = 17;
constexpr int kReporterRowTop = 56;
constexpr int kReporterRowStep = 22;
constexpr int kReporterNameWidth = 142;
constexpr int kReporterNameFontSize = 13;
constexpr std::uint32_t kReporterNameColor = 0x2D2D2D;
constexpr std::uint32_t kReporterRowColor = 0xE6E6E6;

} // namespace

void UIMacroReporterWnd::OnCreate(int /*width*/, int /*height*/)
{
    MakeBaseButton();
    MakeCloseButton("", 0);
    m_scrollBar = new UIScrollBar;
    m_scrollBar->Setup(186, kReporterRowTop, UIScrollBar::kVertical, 216);
    AddChild(m_scrollBar);
    m_activeBox = new UICheckBox;
    m_activeBox->Create(42, 20);
    m_activeBox->SetBitmap("유저인터페이스\\btn_q_active_a.bmp", "유저인터페이스\\btn_q_active.bmp");
    m_activeBox->Move(157, 27);
    m_activeBox->SetId(kActiveBoxId);
    m_activeBox->SetCheckQuiet(0);
    AddChild(m_activeBox);
    m_reportButton
        = AddStateButton<UIBitmapButton>(*this, kReportButtonId, 157, 285, PlainABNames("유저인터페이스\\btn_ok"));
    m_reportButton->SetBitmapName("유저인터페이스\\btn_ok_c.bmp", UIBitmapButton::kDisabled);
    for (int index = 0; index < 2; ++index) {
        auto* radio = new UIRadioBtn;
        radio->Create(50, 12);
        radio->Move(index == 0 ? 14 : 69, 31);
        radio->SetId(kRadioId);
        radio->SetText(GetMsgString(kReporterRadioCaptionMsgs[index]));
        radio->SetToolTip(GetMsgString(kReporterRadioHoverMsgs[index]));
        radio->SetValue(index);
        AddChild(radio);
        // The start state is sent to each radio directly: ChooseRadio would use the whole m_radios
        // array and the radius edit, which are not set up yet.
        radio->SendMsg(this, kReporterRadioMsg, m_radio == index ? 1 : 0, 0, 0, 0);
        m_radios[std::size_t(index)] = radio;
    }
    m_radiusEdit = new UIEditCtrl;
    m_radiusEdit->Create(15, 14);
    // Follows the width of the second radio's caption, so a longer text pushes the edit right: 83
    // is that radio's x of 69 plus 14, and a 40 pixel caption puts the edit at 123.
    m_radiusEdit->Move(GetTextWidth(GetMsgString(kReporterRadioCaptionMsgs[1]), 0, 0, 12) + 83, 30);
    m_radiusEdit->SetMaxLength(1);
    m_radiusEdit->SetBorderColor(125, 125, 125);
    m_radiusEdit->SetText(std::to_string(m_radius));
    m_radiusEdit->SetHoverText(GetMsgString(kReporterRadiusHoverMsg));
    m_radiusEdit->SetDisabled(m_radio != 1);
    AddChild(m_radiusEdit);
    m_entries.clear();
}

void UIMacroReporterWnd::StoreInfo()
{
    // Until TakeRecord has accepted a record there is nowhere to store to.
    if (!m_layout) {
        return;
    }
    StoreLayoutRecord(*this, m_layout);
    // TakeRecord reads this slot back to set the active box.
    m_layout->more[1] = m_active ? 1 : 0;
    if (m_savedEntries) {
        *m_savedEntries = m_entries;
    }
}

void UIMacroReporterWnd::OnProcess()
{
    // DropRow has already disabled these buttons. One that does not report itself disabled yet is
    // kept for a later frame; the others leave the child list and m_dropped in the same step, so
    // no pointer to a removed button stays behind.
    std::erase_if(m_dropped, [this](UIButton* button) {
        if (!button->IsDisabled()) {
            return false;
        }
        RemoveChild(button, true);
        return true;
    });
    Invalidate();
}

void UIMacroReporterWnd::OnDraw()
{
    // Worked out on each draw, so the code that adds or removes entries need not touch the button.
    m_reportButton->SetGreyed(m_entries.empty());
    DrawRoundBox(0, 0, m_width, m_height, 0xFFFFFFFF);
    DrawTitleBar(true, "", 0);
    DrawButtonBar(0, 0, 1);
    for (int row = 0; row < kVisibleRows; ++row) {
        DrawBox(14, kReporterRowTop + kReporterRowStep * row, 169, 18, kReporterRowColor);
    }
    // Every row is disabled first and only the visible ones are enabled again below. Rows scrolled
    // out of sight keep their last position, so left enabled they would overlap the visible ones.
    for (const SRow& row : m_rows) {
        row.remove->SetEnable(false);
        row.name->SetEnable(false);
    }
    const int last = std::min(m_firstRow + kVisibleRows, int(m_rows.size()));
    for (int row = m_firstRow; row < last; ++row) {
        // With m_firstRow 3, row 5 lands in the third slot: 56 + 1 + 22 * 2 = 101.
        const int y = kReporterRowTop + 1 + kReporterRowStep * (row - m_firstRow);
        const SRow& shown = m_rows[std::size_t(row)];
        shown.remove->Move(15, y + 2);
        shown.name->Move(36, y);
        shown.remove->SetEnable(true);
        shown.name->SetEnable(true);
    }
}

void UIMacroReporterWnd::OnLBtnDown(int x, int y)
{
    if (m_active && y >= kReporterTitleHeight) {
        return;
    }
    // Read before the base handler and started again after it, so that the window still ends at
    // the alpha it was heading for, whatever fade the base handler may start. OnLBtnUp does the
    // same.
    const std::uint32_t target = TargetAlpha();
    UIFrameWnd::OnLBtnDown(x, y);
    StartFade(target);
}

void UIMacroReporterWnd::OnLBtnUp(int x, int y)
{
    const std::uint32_t target = TargetAlpha();
    UIFrameWnd::OnLBtnUp(x, y);
    StartFade(target);
}

void UIMacroReporterWnd::OnWheel(int delta)
{
    if (m_scrolling && delta != 0) {
        // Goes through SendMsg as if the bar had sent it, so wheel and bar share one path. A
        // positive delta moves towards the top of the list.
        SendMsg(m_scrollBar, kScrollMsg, delta > 0 ? -kWheelRows : kWheelRows, 0, 0, 0);
    }
}

// Closing, scrolling, paging and name clicks return from their case; the remaining messages also
// go on to UIFrameWnd::SendMsg after they are handled here.
std::intptr_t UIMacroReporterWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    switch (message) {
    case kEnterMsg:
        if (sender && sender == m_radiusEdit) {
            CheckRadiusText();
        }
        break;
    case kButtonMsg:
        switch (value1) {
        case kCloseButtonId:
            // The deletion may destroy this object, so the case returns at once and touches no
            // member afterwards.
            GetUIHost().DeleteWindow(kWindowId);
            return 0;
        case kRemoveButtonId: {
            // The remove button carries its account id as its value, set in AddRow.
            const auto accountId = std::uint32_t(value2);
            RemoveEntry(accountId);
            if (const std::size_t row = FindRow(accountId); row < m_rows.size()) {
                DropRow(row);
            }
            UpdateScroll();
            break;
        }
        case kActiveBoxId:
            m_active = m_activeBox->GetCheck() != 0;
            StartFade(m_active ? kReportingAlpha : kOpaqueAlpha);
            break;
        case kRadioId:
            // The value is the radio's index, 0 or 1, given to it in OnCreate.
            ChooseRadio(value2);
            break;
        case kReportButtonId:
            Report();
            break;
        default:
            break;
        }
        break;
    case kScrollMsg:
        return Scroll(int(value1));
    case kReporterPageUpMsg:
        return Scroll(-kPageRows);
    case kReporterPageDownMsg:
        return Scroll(kPageRows);
    case kLayoutMsg:
        TakeRecord(value1, value2);
        break;
    case kNameClickMsg:
        // A name button's own id is the account id, so it arrives in the first value.
        ToggleUserInfo(std::uint32_t(value1));
        return 0;
    default:
        break;
    }
    return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
}

// Sends a report for an area around a cell, with the radius the caller passes rather than
// m_radius. Negative cells and a radius outside 0 to kMaxRadius are dropped silently. The 7 bytes
// hold the cell at offsets 2 and 4 and the radius at 6.
void UIMacroReporterWnd::SendAreaReport(int cellX, int cellY, int radius)
{
    if (cellX < 0 || cellY < 0 || radius < 0 || radius > kMaxRadius) {
        return;
    }
    SendWindowTablePacket(kAreaReportId, 7, [cellX, cellY, radius](CPacketWriter& packet) {
        packet.U16(2, std::uint16_t(cellX));
        packet.U16(4, std::uint16_t(cellY));
        packet.U8(6, std::uint8_t(radius));
    });
}

void UIMacroReporterWnd::AddActor(std::uint32_t accountId)
{
    IGameModeView* view = GetGameModeView();
    // The job stays empty when there is no view, so the check below also guards the later use of
    // the view.
    const std::optional<int> job = view ? view->FindPcByAid(accountId) : std::nullopt;
    if (!job || !CClientState::IsPcJobEx(*job)) {
        return;
    }
    const std::string name = view->GetActorName(accountId);
    // Entry and row are checked for duplicates separately, here and in AddRow, so whichever of the
    // two is missing is added. Name and job are noted now, and later uses need no lookup of the
    // character.
    const bool listed = std::any_of(m_entries.begin(), m_entries.end(),
        [accountId](const SMacroReportEntry& entry) { return entry.accountId == accountId; });
    if (!listed) {
        m_entries.push_back({ name, accountId, std::uint16_t(*job) });
    }
    AddRow(accountId, name);
    UpdateScroll();
}

void UIMacroReporterWnd::AddRow(std::uint32_t accountId, std::string_view name)
{
    if (FindRow(accountId) < m_rows.size()) {
        return;
    }
    SRow row;
    row.remove = AddStateButton<UIBitmapButton>(*this, kRemoveButtonId, 0, 0,
        { "유저인터페이스\\basic_interface\\que_close_on.bmp", "유저인터페이스\\basic_interface\\que_close_off.bmp",
            "유저인터페이스\\basic_interface\\que_close_off.bmp" });
    // The account id is kept twice: as the value of the remove button and as the id of the name
    // button, which FindRow reads. The cast to int loses nothing: 3000000000 is held as
    // -1294967296 and turns back when cast to unsigned.
    row.remove->SetValue(int(accountId));
    row.remove->SetShow(0);
    row.name = new UITextButton;
    row.name->SetText(name, kReporterNameColor, 0, kReporterNameFontSize, false, false);
    row.name->FitText(kReporterNameWidth, kReporterNameFontSize + 2);
    // The caption is fitted to the row's width, while the tooltip gets the whole name.
    const std::string toolTip(name);
    row.name->SetToolTip(toolTip.c_str());
    row.name->SetId(int(accountId));
    row.name->SetShow(0);
    AddChild(row.name);
    m_rows.push_back(row);
}

// Without rows the bar empties too: a stale range would let the wheel and the bar move the
// first row below 0.
void UIMacroReporterWnd::UpdateScroll()
{
    const int rows = int(m_rows.size());
    // The number of rows that do not fit is also the highest first row. If it falls from 3 to 2
    // after a removal while the first row is 3, the clamp below moves the first row to 2.
    const int hidden = rows - kVisibleRows;
    m_scrolling = hidden > 0;
    if (hidden <= 0) {
        m_firstRow = 0;
        m_scrollBar->SetRange(0, kVisibleRows, rows);
    } else {
        m_scrollBar->SetRange(hidden, kVisibleRows, rows);
        m_firstRow = std::clamp(m_firstRow, 0, hidden);
        m_scrollBar->SetPos(m_firstRow);
    }
    m_scrollBar->Invalidate();
    Invalidate();
}

void UIMacroReporterWnd::Report()
{
    // The ids are copied before the question is asked, each once, so the number in the question
    // matches the packets sent. Characters added while the box is open are not in the copy and
    // stay listed.
    std::vector<std::uint32_t> accountIds;
    for (const SMacroReportEntry& entry : m_entries) {
        if (std::find(accountIds.begin(), accountIds.end(), entry.accountId) == accountIds.end()) {
            accountIds.push_back(entry.accountId);
        }
    }
    if (accountIds.empty()) {
        return;
    }
    // Taken before the box opens, since no member may be read afterwards until the window is known
    // to exist. An address alone would not do, as a new window could reuse it.
    const std::uint32_t serial = GetSerial();
    if (AskPlayer(FormatMsg(kReporterConfirmMsg, int(accountIds.size())), kMsgBoxKindYesNo, false)
        != kMsgBoxAnswerYes) {
        return;
    }
    // The box ran frames: the window may have gone, and its list may have grown.
    if (GetUIHost().FindWindowBySerial(serial) != this) {
        return;
    }
    for (const std::uint32_t accountId : accountIds) {
        SendWindowTablePacket(kReportId, 6, [accountId](CPacketWriter& packet) { packet.U32(2, accountId); });
    }
    for (const std::uint32_t accountId : accountIds) {
        RemoveEntry(accountId);
        if (const std::size_t row = FindRow(accountId); row < m_rows.size()) {
            DropRow(row);
        }
    }
    UpdateScroll();
}

// Takes a row out of m_rows at once, so FindRow no longer finds it, and leaves its buttons to
// OnProcess. The index must be valid. The matching entry and the scroll bar are left to the
// caller, which lets Report drop many rows and update once.
void UIMacroReporterWnd::DropRow(std::size_t row)
{
    // A copy, because the erase below would invalidate a reference to the row.
    const SRow dropped = m_rows[row];
    for (UIButton* button : { static_cast<UIButton*>(dropped.remove), static_cast<UIButton*>(dropped.name) }) {
        button->SetEnable(false);
        m_dropped.push_back(button);
    }
    m_rows.erase(m_rows.begin() + std::ptrdiff_t(row));
}

std::size_t UIMacroReporterWnd::FindRow(std::uint32_t accountId) const
{
    const auto found = std::find_if(m_rows.begin(), m_rows.end(),
        [accountId](const SRow& row) { return std::uint32_t(row.name->GetId()) == accountId; });
    // An unknown account gives m_rows.size(), which callers must check before using it as an
    // index.
    return std::size_t(found - m_rows.begin());
}

void UIMacroReporterWnd::RemoveEntry(std::uint32_t accountId)
{
    // Removes every entry of the account, since a saved list is taken over without a check for
    // duplicates.
    std::erase_if(m_entries, [accountId](const SMacroReportEntry& entry) { return entry.accountId == accountId; });
}

// Runs when Enter is pressed in the radius edit; until then a typed digit leaves m_radius as it
// was. A digit above kMaxRadius is lowered to it, and any other text, empty included, is replaced
// by the last accepted radius.
void UIMacroReporterWnd::CheckRadiusText()
{
    const std::string text = m_radiusEdit->GetText();
    if (text.size() == 1 && text[0] >= '0' && text[0] <= '9') {
        m_radius = text[0] - '0';
        if (m_radius > kMaxRadius) {
            m_radius = kMaxRadius;
            m_radiusEdit->SetText(std::to_string(kMaxRadius));
        }
        return;
    }
    m_radiusEdit->SetText(std::to_string(m_radius));
}

void UIMacroReporterWnd::ChooseRadio(std::intptr_t index)
{
    // The index comes from a message and is used on m_radios, so other values are refused.
    if (index != 0 && index != 1) {
        return;
    }
    m_radio = int(index);
    // Both radios are switched off before the chosen one is switched on, so exactly one ends up
    // set.
    for (UIRadioBtn* radio : m_radios) {
        radio->SendMsg(this, kReporterRadioMsg, 0, 0, 0, 0);
    }
    m_radios[std::size_t(index)]->SendMsg(this, kReporterRadioMsg, 1, 0, 0, 0);
    m_radiusEdit->SetDisabled(index != 1);
}

void UIMacroReporterWnd::TakeRecord(std::intptr_t record, std::intptr_t entries)
{
    SPlacementRecord* layout = TakeLayoutRecord(record, kWindowId);
    if (!layout) {
        return;
    }
    // Every request of the open window hands it its record again: the list is stored first, so
    // the characters listed since the last store are not lost.
    if (layout == m_layout) {
        StoreInfo();
    }
    m_layout = layout;
    // StoreInfo writes through this pointer later, so the list must outlive its use by this
    // window. It may be null, and then nothing is restored or stored.
    m_savedEntries = reinterpret_cast<std::vector<SMacroReportEntry>*>(entries);
    Resize(layout->w, layout->h);
    Move(layout->x, layout->y);
    // m_active is not written here; its assignment is in the kActiveBoxId case of SendMsg, which
    // also starts the matching fade.
    m_activeBox->SetCheck(layout->more[1] != 0 ? 1 : 0);
    // Only the entries are rebuilt. Existing rows stay, and AddRow skips accounts that already
    // have one, so taking the same record again does not double the buttons.
    m_entries.clear();
    if (m_savedEntries) {
        for (const SMacroReportEntry& entry : *m_savedEntries) {
            m_entries.push_back(entry);
            AddRow(entry.accountId, entry.name);
        }
    }
    UpdateScroll();
}

void UIMacroReporterWnd::ToggleUserInfo(std::uint32_t accountId)
{
    const std::size_t row = FindRow(accountId);
    const auto entry = std::find_if(m_entries.begin(), m_entries.end(),
        [accountId](const SMacroReportEntry& listed) { return listed.accountId == accountId; });
    // Both are needed: the row gives the position, the entry the name and job.
    if (row == m_rows.size() || entry == m_entries.end()) {
        return;
    }
    UIHost& host = GetUIHost();
    // An open info window is closed whichever name was clicked, so showing another character takes
    // a second click.
    if (host.GetWindow(kUserInfoWndId)) {
        host.DeleteWindow(kUserInfoWndId);
        return;
    }
    auto* info = dynamic_cast<UIMacroUserInfoWnd*>(host.MakeWindow(kUserInfoWndId));
    if (!info) {
        return;
    }
    // Placed relative to the clicked row as scrolled: row 4 with m_firstRow 2 gives 78 + 22 * 2 =
    // 122 below this window's top.
    info->Move(m_x + 15, m_y + 78 + kReporterRowStep * (int(row) - m_firstRow));
    info->SetUser(entry->name, g_clientState.GetJobName(entry->job, g_clientState.m_sex));
    info->Invalidate();
}

int UIMacroReporterWnd::Scroll(int delta)
{
    const int before = m_firstRow;
    m_firstRow += delta;
    UpdateScroll();
    // The rows really moved after UpdateScroll has limited the position: from row 1, a delta of -3
    // returns -1.
    return m_firstRow - before;
}
