/*
 * Runs the party booking search and its result list. The controls are read into a level, map and
 * job by ReadSearch; Find clears the list and sends them with key 0, and NextPage sends them with
 * the list's last key. SendSearch also keeps them as the filter that MatchesFilter applies to an
 * advertisement. Rows are drawn, hit-tested and scrolled straight from
 * g_clientState.m_partyBookingList, so the window holds only a selected index and a scroll
 * position, both counted in the list's current order. A second, small window shows help text
 * fetched from the Lua script.
 */
#include "windows/hud/uiseekpartylistwnd.h"

#include "appbase/language.h"
#include "gamedata/luabridge.h"
#include "gamedata/mainlua.h"
#include "gamedata/msgstringtable.h"
#include "net/packetwriter.h"
#include "state/clientstate.h"
#include "state/partybookinglist.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uicheckbox.h"
#include "ui/controls/uiimage.h"
#include "ui/controls/uistatictext.h"
#include "ui/controls/uitextbutton.h"
#include "ui/lists/uicomboboxdefwnd.h"
#include "ui/lists/uiscrollbar.h"
#include "ui/manager/windowmessages.h"
#include "ui/text/uieditctrl.h"
#include "ui/text/uitextviewer.h"
#include "ui/uihost.h"
#include "ui/window/skinmgr.h"
#include "windows/windowsupport.h"

#include <algorithm>
#include <span>

namespace {

constexpr std::uint16_t kBookingSearchRequest = 0x0804;
// Sent in each search request as its last field; it is separate from the five rows shown at a
// time.
constexpr int kBookingPageSize = 10;
constexpr int kBookingListTitleMsg = 1689;
constexpr int kBookingSearchingMsg = 1765;
constexpr int kBookingAlarmMsg = 1694;
constexpr int kBookingTalkMsg = 1834;
constexpr int kBookingRecruitMsg = 1763;
constexpr int kBookingRecruitTipMsg = 1764;
constexpr int kBookingHelpTitleMsg = 1716;
constexpr int kBookingWhisperMsg = 14;
constexpr int kBookingComboChoiceMsg = 39;
constexpr int kBookingPageUpMsg = 9;
constexpr int kBookingPageDownMsg = 10;
// Limits the drawing loop and also initialises m_visibleRows, which scrolling and hit testing use,
// so the two have to agree.
constexpr int kBookingShownRows = 5;
constexpr int kBookingFoldedHeight = 17;
constexpr std::uint32_t kBookingRowFrame = 0xCECECE;
constexpr std::uint32_t kBookingRowFill = 0xFFFFFF;
constexpr std::uint32_t kBookingRowSelected = 0xEF9C73; // (115,156,239)
constexpr std::uint32_t kBookingRecruitHover = 0xEFB700; // (0,183,239)

// The p-th shown entry of the booking list, or null.
const SPartyBookingInfo* ShownEntryAt(int index)
{
    // The index is a position in container order, the same count OnDraw and HitTestEntry use. It
    // is reached by stepping from the first entry, and the pointer holds only while that entry
    // stays in the list.
    const auto& entries = g_clientState.m_partyBookingList.Entries();
    if (index < 0 || std::size_t(index) >= entries.size()) {
        return nullptr;
    }
    return &std::next(entries.begin(), index)->second;
}

} // namespace

void UISeekPartyListWnd::OnCreate(int width, int height)
{
    m_title = MakeBookingLabel(*this, 16, 2, width - 32, 15, "", false);
    m_title->SetTextEllipsis(GetMsgString(kBookingListTitleMsg));
    MakeCloseButton("", 0);
    MakeMiniButton("", 0);
    MakeBookingLabel(*this, 10, 23, width - 10, 30, "LEVEL", true);
    m_levelEdit = MakeBookingLevelEdit(*this);
    MakeBookingLabel(*this, 10, 45, width - 10, 30, "MAP", true);
    MakeBookingLabel(*this, 10, 70, width - 10, 30, "JOB", true);
    MakeBookingLabel(*this, 100, height - 20, width - 10, 30, GetMsgString(kBookingTalkMsg), false)->SetShadow(false);
    const struct {
        int x, textId;
    } headers[] = { { 33, 1697 }, { 106, 407 }, { 220, 408 }, { 365, 1698 } };
    for (const auto& header : headers) {
        MakeBookingLabel(*this, header.x, 104, 50, 20, GetMsgString(header.textId), false)->SetShadow(false);
    }
    m_scrollBar = new UIScrollBar;
    m_scrollBar->Setup(515, kRowsTop, UIScrollBar::kVertical, 200);
    AddChild(m_scrollBar);
    // The lower row first, so that the upper row's lists open above it.
    m_jobGroupCombo = MakeBookingCombo(*this, 50, 68, 150);
    m_jobCombo = MakeBookingCombo(*this, 220, 68, 200);
    m_regionCombo = MakeBookingCombo(*this, 50, 43, 150);
    m_mapCombo = MakeBookingCombo(*this, 220, 43, 200);
    m_alarmBox = MakeCheckBox(UICheckBox::kDefaultId, 100, 12, GetMsgString(kBookingAlarmMsg), 430, 43,
        g_clientState.m_partyBookingList.m_alarm, nullptr);
    AddStateButton<UIBitmapButton>(*this, kOkButton, width - 45, height - 24, PlainABNames("유저인터페이스\\btn_ok"));
    AddStateButton<UIBitmapButton>(*this, kFindButton, 480, 37, PlainABNames("유저인터페이스\\btn_find"));
    const std::string whisper = "유저인터페이스\\basic_interface\\direct_chat.bmp";
    AddStateButton<UIBitmapButton>(*this, kWhisperButton, 70, height - 24, { whisper, whisper, whisper });
    auto* recruit = new UITextButton;
    recruit->SetText(GetMsgString(kBookingRecruitMsg), 0, 0, 12, false, false);
    recruit->SetHoverColor(kBookingRecruitHover);
    recruit->SetToolTip(GetMsgString(kBookingRecruitTipMsg));
    recruit->SetId(kRecruitButton);
    recruit->Move(10, height - 22);
    AddChild(recruit);
    AddStateButton<UIBitmapButton>(
        *this, kHelpButton, width - 110, height - 24, PlainABNames("유저인터페이스\\battle_field\\btn_help"));

    // The view state is set before the fill calls below, and those need the combos and the scroll
    // bar made above: UpdateScrollBar divides by m_perRow and writes to m_scrollBar.
    m_scrollPos = 0;
    m_selected = -1;
    m_perRow = 1;
    m_visibleRows = kBookingShownRows;
    m_scrollable = false;
    FillRegionMapCombos();
    FillJobCombos();
    UpdateScrollBar();
}

// Gives the whole title, including any part the label cuts off with an ellipsis.
const std::string& UISeekPartyListWnd::GetTitleText() const
{
    return m_title->GetFullText();
}

void UISeekPartyListWnd::FillRegionMapCombos()
{
    m_regions = FillBookingRegionCombo(*m_regionCombo, 1);
    m_regionPos = 0;
    FillMapCombo(1);
}

// Takes a region index counted from 1, while the combo and m_regions count from 0: choosing
// position 2 arrives as 3 and is turned back into 2. The map position restarts at 0 because the
// old one belonged to the previous region's maps. The caller sets m_regionPos.
void UISeekPartyListWnd::FillMapCombo(int regionIndex)
{
    FillBookingMapCombo(*m_mapCombo, m_regions, regionIndex - 1);
    m_mapPos = 0;
    Invalidate();
}

void UISeekPartyListWnd::FillJobCombos()
{
    // The names of each group are fetched once here, so a later change of group only copies
    // strings into the job combo. Groups are added in table order, which makes a combo position
    // the index into kBookingJobGroups and m_jobNames.
    for (std::size_t group = 0; group < kBookingJobGroups.size(); ++group) {
        m_jobNames[group] = BookingJobNames(int(group));
        m_jobGroupCombo->AddItem(GetMsgString(kBookingJobGroups[group].nameMsg), 0);
    }
    m_jobGroupCombo->SetCurSel(0);
    m_group = -1;
    FillJobCombo(0);
}

void UISeekPartyListWnd::FillJobCombo(int group)
{
    // Choosing the group already shown leaves the chosen job alone, except for group 0, which is
    // filled again each time. A position outside the table, such as -1, changes nothing.
    if ((group == m_group && group != 0) || group < 0 || std::size_t(group) >= m_jobNames.size()) {
        return;
    }
    m_jobCombo->ResetContent();
    for (const std::string& name : m_jobNames[std::size_t(group)]) {
        m_jobCombo->AddItem(name, 0);
    }
    m_jobCombo->SetCurSel(0);
    m_group = group;
    m_jobPosPlusOne = 1;
    Invalidate();
}

int UISeekPartyListWnd::RowCount() const
{
    const int entries = int(g_clientState.m_partyBookingList.Entries().size());
    // Rounds up, so a partly filled row still counts. With one entry per row this is the number of
    // entries.
    return (entries + m_perRow - 1) / m_perRow;
}

// Fits the scroll bar and position to the list's present size. With 12 rows and 5 visible the
// maximum is 7, so a position of 9 is pulled back to 7; with 5 rows or fewer the position returns
// to 0 and the wheel is ignored.
void UISeekPartyListWnd::UpdateScrollBar()
{
    const int rows = RowCount();
    const int maximum = std::max(rows - m_visibleRows, 0);
    m_scrollable = maximum > 0;
    if (m_scrollable) {
        m_scrollBar->SetRange(maximum, m_visibleRows, rows);
        m_scrollPos = std::clamp(m_scrollPos, 0, maximum);
        m_scrollBar->SetPos(m_scrollPos);
    } else {
        m_scrollPos = 0;
        m_scrollBar->SetRange(0, m_visibleRows, rows);
    }
    m_scrollBar->Invalidate();
}

int UISeekPartyListWnd::ScrollTo(int position)
{
    const int old = m_scrollPos;
    // Out-of-range requests are clamped here, so callers may pass any sum they like. The result is
    // the distance really moved: from 6 with a maximum of 7, asking for 9 gives 1.
    m_scrollPos = std::clamp(position, 0, std::max(RowCount() - m_visibleRows, 0));
    if (m_scrollPos == old) {
        return 0;
    }
    UpdateScrollBar();
    Invalidate();
    return m_scrollPos - old;
}

int UISeekPartyListWnd::HitTestEntry(int x, int y) const
{
    const int entries = int(g_clientState.m_partyBookingList.Entries().size());
    if (x < 20 || x > GetWidth() - 20 || y < kRowsTop || y > GetHeight() - 30 || entries == 0) {
        return -1;
    }
    const int row = (y - kRowsTop) / kRowHeight;
    // The strip above the button bar reaches into a sixth row, which is never drawn.
    if (row >= m_visibleRows) {
        return -1;
    }
    // For example, y 205 is 85 below kRowsTop, which is row 2; with a scroll position of 3 the
    // index is 5. An index past the last entry is an empty row and gives -1.
    const int index = m_scrollPos * m_perRow + row * m_perRow;
    return index < entries ? index : -1;
}

bool UISeekPartyListWnd::MatchesFilter(const SPartyBookingEntry& entry)
{
    // The level range runs upward only, from the filter level to kLevelFilterSpan above it, both
    // ends included. The starting value kNoSearchYet is negative, so before the first search all
    // three tests let an entry pass.
    if (m_filterLevel > 0
        && (entry.level < m_filterLevel || entry.level > m_filterLevel + CPartyBookingList::kLevelFilterSpan)) {
        return false;
    }
    if (m_filterMap > 0 && entry.map != std::uint16_t(m_filterMap)) {
        return false;
    }
    return m_filterJob <= 0
        || std::find(entry.wantedJobs.begin(), entry.wantedJobs.end(), m_filterJob) != entry.wantedJobs.end();
}

void UISeekPartyListWnd::Refresh()
{
    UpdateScrollBar();
    Invalidate();
}

void UISeekPartyListWnd::PlayNewEntryAlarm()
{
    // The box's present state decides, even if OK has not yet copied it to the booking list's
    // m_alarm.
    if (m_alarmBox->GetCheck() != 0) {
        g_clientState.m_partyBookingList.Announce();
    }
}

std::optional<UISeekPartyListWnd::SSearch> UISeekPartyListWnd::ReadSearch() const
{
    // A level that is refused ends the reading here, and callers must send nothing. The refusal
    // may show a box that runs frames, so they also check that this window still exists before
    // touching its members.
    const std::optional<std::int16_t> level = TakeBookingLevel(m_levelEdit->GetText(), 0);
    if (!level) {
        return std::nullopt;
    }
    // The region goes in the high byte and the map position in the low one: region 2 with map 3
    // gives 515. Region position 0 means no map filter, whatever the map combo shows.
    const std::int16_t map = std::int16_t(m_regionPos != 0 ? m_regionPos * 256 + m_mapPos : 0);
    // Job codes run on from the group's first code, so position 2, held as 3, gives firstCode + 2.
    // Group 0 gives -1, which MatchesFilter takes as any job.
    const std::int16_t job
        = std::int16_t(m_group > 0 ? kBookingJobGroups[std::size_t(m_group)].firstCode + m_jobPosPlusOne - 1 : -1);
    return SSearch { *level, map, job };
}

void UISeekPartyListWnd::SendSearch(const SSearch& search, std::int32_t key)
{
    // The request is 14 bytes long, with the fields written from offset 2 up to the page size at
    // 12. The key says where to go on from: 0 for a new search, the list's last key for a further
    // page.
    SendWindowTablePacket(kBookingSearchRequest, 14, [&search, key](CPacketWriter& packet) {
        packet.U16(2, std::uint16_t(search.level));
        packet.U16(4, std::uint16_t(search.map));
        packet.U16(6, std::uint16_t(search.job));
        packet.U32(8, std::uint32_t(key));
        packet.U16(12, kBookingPageSize);
    });
    // Kept so that Find can recognise a repeated search and MatchesFilter can judge entries; the
    // booking list gets the same values through SetFilter below.
    m_filterLevel = search.level;
    m_filterMap = search.map;
    m_filterJob = search.job;
    std::string title = GetMsgString(kBookingSearchingMsg);
    if (search.level > 0) {
        title += " Level: " + std::to_string(search.level);
    }
    if (m_regionPos != 0) {
        // The names come from the combos, which still match the search because both callers read
        // it from the controls just before.
        title += " Map: " + m_regionCombo->GetText() + " " + m_mapCombo->GetText();
    }
    if (m_group != 0) {
        title += " Job: " + m_jobCombo->GetText();
    }
    m_title->SetTextEllipsis(title);
    g_clientState.m_partyBookingList.SetFilter(search.level, search.map, search.job);
    Invalidate();
}

void UISeekPartyListWnd::Find()
{
    const std::uint32_t serial = GetSerial();
    const std::optional<SSearch> search = ReadSearch();
    // A refusal's box runs frames in which the window may go.
    if (!search || GetUIHost().FindWindowBySerial(serial) != this) {
        return;
    }
    // Repeating the same search keeps the list instead of emptying it and asking again. The first
    // search is not mistaken for a repeat, because the filters start at -5, while no chosen region
    // gives map 0 and no chosen group gives job -1.
    if (search->level == m_filterLevel && search->map == m_filterMap && search->job == m_filterJob) {
        return;
    }
    g_clientState.m_partyBookingList.ClearLists();
    SendSearch(*search, 0);
}

void UISeekPartyListWnd::NextPage()
{
    const std::uint32_t serial = GetSerial();
    const std::optional<SSearch> search = ReadSearch();
    if (!search || GetUIHost().FindWindowBySerial(serial) != this) {
        return;
    }
    CPartyBookingList& list = g_clientState.m_partyBookingList;
    // When the list reports nothing more to fetch, no request is sent; its pending entries are
    // moved over and the window is redrawn.
    if (!list.m_more) {
        list.MovePending();
        Refresh();
        return;
    }
    SendSearch(*search, list.m_lastKey);
}

void UISeekPartyListWnd::ActOnSelected()
{
    // A selection scrolled off above the first visible row is ignored. This also catches -1, no
    // selection, since the scroll position is never below 0.
    if (m_selected < m_scrollPos * m_perRow) {
        return;
    }
    const SPartyBookingInfo* entry = ShownEntryAt(m_selected);
    if (!entry) {
        return;
    }
    if (entry->isMoreRow != 0) {
        // The key is copied before the message, since NextPage works on the list that holds this
        // entry; the erase afterwards needs the key alone.
        const std::int32_t key = entry->key;
        SendMsg(this, kButtonMsg, kMoreButton, 0, 0, 0);
        g_clientState.m_partyBookingList.EraseEntry(key);
        Refresh();
    } else if (entry->nameCopy != g_clientState.GetCharName()) {
        GetUIHost().SendMsg(kBookingWhisperMsg, entry->nameCopy, 0, 0, 0);
    }
}

void UISeekPartyListWnd::OnDraw()
{
    const int width = GetWidth();
    const int height = GetHeight();
    DrawTitleBar(true, "", 0);
    if (m_fold.folded) {
        return;
    }
    DrawBox(0, 17, width, height - 38, GetColorChipColor(2, 2));
    const auto& entries = g_clientState.m_partyBookingList.Entries();
    const int count = int(entries.size());
    if (count > 0) {
        CBitmapRes* more = GetUIBitmap("유저인터페이스\\basic_interface\\more_info.bmp");
        int index = 0;
        int row = 0;
        // The index counts all entries from the start, while row counts only those drawn, so with
        // a scroll position of 3 the entry at index 3 lands in row 0.
        for (auto it = entries.begin(); it != entries.end() && row < kBookingShownRows; ++it, ++index) {
            if (index < m_scrollPos * m_perRow) {
                continue;
            }
            const SPartyBookingInfo& entry = it->second;
            const int y = 125 + row * kRowHeight;
            const int last = entry.isMoreRow != 0 ? 2 : 1;
            DrawBox(20, y - 1, 510, 40, kBookingRowFrame);
            // The frame box covers 40 lines starting at y - 1. A fill of 39 hides its bottom line,
            // as the next row's frame begins just below; a fill of 38 leaves that line visible to
            // close the list.
            DrawBox(21, y, 508, index + last == count ? 38 : 39, kBookingRowFill);
            if (entry.isMoreRow != 0) {
                DrawBitmap(22, y + 1, more, false);
            } else {
                if (index == m_selected) {
                    DrawBox(20, y - 1, 510, 40, kBookingRowSelected);
                }
                TextOut(22, y + 2, entry.timeText, 0, 0, 12, 0);
                TextOut(76, y + 2, GetShortenedText(130, entry.name, 0, 12, false), 0, 0, 12, 0);
                TextOut(215, y + 2, entry.levelText, 0, 0, 12, 0);
                TextOut(280, y + 2, entry.placeText, 0, 0, 12, 0);
                TextOut(22, y + 22, entry.jobText, 0, 0, 12, 0);
            }
            ++row;
        }
        // The booking list can change without this window being told to scroll, so the bar is
        // fitted again on each draw that has entries.
        UpdateScrollBar();
    }
    DrawButtonBar(2, width, 1);
}

void UISeekPartyListWnd::OnLBtnDown(int x, int y)
{
    if (y < kRowsTop) {
        UIFrameWnd::OnLBtnDown(x, y);
        return;
    }
    const int hit = HitTestEntry(x, y);
    if (hit != m_selected) {
        m_selected = hit;
        Invalidate();
    }
}

void UISeekPartyListWnd::OnLBtnDblClk(int x, int y)
{
    if (y < kRowsTop) {
        UIFrameWnd::OnLBtnDblClk(x, y);
        return;
    }
    // Selects the row under the pointer first, so the action applies to what was clicked. Below
    // the last entry the selection becomes -1 and ActOnSelected does nothing.
    OnLBtnDown(x, y);
    SendMsg(this, kButtonMsg, kWhisperButton, 0, 0, 0);
}

void UISeekPartyListWnd::OnWheel(int delta)
{
    if (!m_scrollable || delta == 0) {
        return;
    }
    // Three rows a notch, or one less than the visible rows in a shorter view, so some row stays
    // in sight. A negative delta moves towards the end of the list.
    const int step = m_visibleRows < 4 ? m_visibleRows - 1 : 3;
    ScrollTo(m_scrollPos + (delta < 0 ? step : -step));
}

void UISeekPartyListWnd::StoreInfo()
{
    StoreLayoutRecord(*this, m_layoutRecord);
}

std::intptr_t UISeekPartyListWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    switch (message) {
    case kButtonMsg:
        switch (value1) {
        case kOkButton:
            // The alarm choice is stored before the window is deleted, because the check box
            // belongs to it.
            g_clientState.m_partyBookingList.m_alarm = m_alarmBox->GetCheck() != 0;
            GetUIHost().DeleteWindow(kWindowId);
            return 0;
        case kMiniButtonId:
            m_fold.Toggle(*this, kBookingFoldedHeight);
            return 0;
        case kHelpButton:
            GetUIHost().MakeWindow(kHelpWindowId);
            return 0;
        case kFindButton:
            Find();
            return 0;
        case kMoreButton:
            NextPage();
            return 0;
        case kWhisperButton:
            ActOnSelected();
            return 0;
        default:
            break;
        }
        break;
    case kScrollMsg:
        // Clamped before the cast, so a large value is neither cut down to a wrong int nor able to
        // overflow the sum.
        return ScrollTo(m_scrollPos + int(std::clamp<std::intptr_t>(value1, -1000, 1000)));
    case kBookingPageUpMsg:
        // A page moves by four of the five rows, leaving one row from the previous view.
        return ScrollTo(m_scrollPos - m_visibleRows + 1);
    case kBookingPageDownMsg:
        return ScrollTo(m_scrollPos + m_visibleRows - 1);
    case kLayoutMsg:
        m_layoutRecord = AttachLayoutRecord(*this, value1, kWindowId);
        return 0;
    case kBookingComboChoiceMsg: {
        const int position = int(value1);
        if (sender == m_regionCombo) {
            // FillMapCombo sets the map position back to 0 but does not record the region, so that
            // is stored here. FillJobCombo below records the group itself.
            FillMapCombo(position + 1);
            m_regionPos = position;
        } else if (sender == m_mapCombo) {
            m_mapPos = position;
        } else if (sender == m_jobGroupCombo) {
            FillJobCombo(position);
        } else if (sender == m_jobCombo) {
            m_jobPosPlusOne = position + 1;
        }
        return 0;
    }
    case UITextButton::kLeftClickMsg:
        // Works as a toggle: if the form window was open, deleting it succeeds and the click ends
        // there; otherwise the form is made.
        if (value1 == kRecruitButton && !GetUIHost().DeleteWindow(kFormWindowId)) {
            GetUIHost().MakeWindow(kFormWindowId);
        }
        return 0;
    default:
        break;
    }
    return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
}

void UIPartyBookingHelpWnd::OnCreate(int width, int height)
{
    MakeBaseButton();
    MakeCloseButton("", 0);
    m_viewer = new UITextViewer;
    m_viewer->Create(width - 20, height - 35);
    m_viewer->Move(10, 25);
    AddChild(m_viewer);
    std::string help;
    CLuaBridge* lua = MainLuaBridge();
    // The script function takes one number and gives back one string. If there is no Lua bridge,
    // the call fails or the text is empty, the viewer simply stays blank.
    if (lua && lua->Call("GetPartyBookingHelp", "d>s", -1, &help) && !help.empty()) {
        const std::string text = (g_Language ? g_Language->GetCharsetTag(true) : std::string()) + help;
        // The message carries a bare pointer to the characters, so the string has to outlive the
        // call; it is a named local for that reason.
        m_viewer->SendMsg(this, UITextViewer::kAppendMsg, reinterpret_cast<std::intptr_t>(text.c_str()), 0, 1, 1);
    }
}

void UIPartyBookingHelpWnd::OnDraw()
{
    DrawTitleBar(true, GetMsgString(kBookingHelpTitleMsg), 0);
    DrawBackground(17, 0, "");
}

std::intptr_t UIPartyBookingHelpWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    // The close button is handled here by deleting the help window by its id; the return must
    // follow at once, as no member may be used after that.
    if (message == kButtonMsg && value1 == kCloseButtonId) {
        GetUIHost().DeleteWindow(kWindowId);
        return 0;
    }
    return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
}
