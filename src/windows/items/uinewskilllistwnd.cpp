/*
 * Shows the player's skills in tabs, either as a tree of cells or as a plain list, and lets raises
 * be planned before they are sent. Planned levels live in working copies of the client state's
 * skill lists, while the last tab reads and writes the shared extra skill list directly. Mouse and
 * button handlers change the working copy, the scroll row or the hovered index, then lay the
 * window out again or redraw it. Applying sends one raise message per planned level, and a refresh
 * then copies the client state's lists back over the working ones. The controls must all exist
 * before the first refresh, because the layout code moves them without null checks.
 */
#include "windows/items/uinewskilllistwnd.h"

#include "appmode/gamemodeview.h"
#include "gamedata/formatmsg.h"
#include "gamedata/luabridge.h"
#include "gamedata/mainlua.h"
#include "gamedata/msgstringtable.h"
#include "platform/clock.h"
#include "state/clientstate.h"
#include "state/displaysettings.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uicheckbox.h"
#include "ui/controls/uicontrolhooks.h"
#include "ui/controls/uiresizer.h"
#include "ui/lists/uiscrollbar.h"
#include "ui/lists/uitabcontrol.h"
#include "ui/manager/uilayoutstore.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/manager/windowmessages.h"
#include "ui/uihost.h"
#include "windows/windowsupport.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <utility>

namespace {

// Off-window coordinate where raise buttons and arrows wait until PlaceControls gives them a
// place.
constexpr int kSkillWndParked = -200;
constexpr int kSkillWndPageBackMsg = 9;
constexpr int kSkillWndPageForwardMsg = 10;
constexpr int kSkillWndIgnoredWindowMsg = 161;
constexpr int kSkillWndResizeBottom = 3;
constexpr int kSkillWndDescribeWnd = 46;
constexpr int kSkillWndDescribeSkillMsg = 61;
constexpr int kSkillWndWheelStep = 3;
constexpr int kSkillWndTreeTop = 44;
constexpr int kSkillWndListTop = 34;
constexpr int kSkillWndCellWidth = 68;
constexpr int kSkillWndCellHeight = 56;
constexpr int kSkillWndTreeLeft = 76;
constexpr int kSkillWndTreeRight = 504;
constexpr int kSkillWndListLeft = 40;
constexpr int kSkillWndListHoverRight = 96;
constexpr int kSkillWndNoColor = -1;
// A cap on the rows a tree may have, so that cell indexes of any script's tree positions
// stay within an int.
constexpr std::int64_t kSkillWndMaxTreeRows = INT_MAX / UINewSkillListWnd::kColumns - UINewSkillListWnd::kTreeRows;

// One row per table job: the jobs that take its skill tabs.
struct STabJobRow {
    int tableJob;
    // Rows with fewer than seven jobs are padded with -1.
    std::array<int, 7> jobs;
};
constexpr STabJobRow kTabJobRows[] = {
    { 0, { 0, 4001, 4023, -1, -1, -1, -1 } },
    { 1, { 1, 4002, 4024, -1, -1, -1, -1 } },
    { 2, { 2, 4003, 4025, -1, -1, -1, -1 } },
    { 3, { 3, 4004, 4026, -1, -1, -1, -1 } },
    { 4, { 4, 4005, 4027, -1, -1, -1, -1 } },
    { 5, { 5, 4006, 4028, -1, -1, -1, -1 } },
    { 6, { 6, 4007, 4029, -1, -1, -1, -1 } },
    { 7, { 7, 4008, 4030, 4054, 4060, 4096, 4252 } },
    { 8, { 8, 4009, 4031, 4057, 4063, 4099, 4256 } },
    { 9, { 9, 4010, 4032, 4055, 4061, 4097, 4255 } },
    { 10, { 10, 4011, 4033, 4058, 4064, 4100, 4253 } },
    { 11, { 11, 4012, 4034, 4056, 4062, 4098, 4257 } },
    { 12, { 12, 4013, 4035, 4059, 4065, 4101, 4254 } },
    { 14, { 14, 4015, 4037, 4066, 4073, 4102, 4258 } },
    { 15, { 15, 4016, 4038, 4070, 4077, 4106, 4262 } },
    { 16, { 16, 4017, 4039, 4067, 4074, 4103, 4261 } },
    { 17, { 17, 4018, 4040, 4072, 4079, 4108, 4260 } },
    { 18, { 18, 4019, 4041, 4071, 4078, 4107, 4259 } },
    { 19, { 19, 4020, 4042, 4068, 4075, 4104, 4263 } },
    { 20, { 20, 4021, 4043, 4069, 4076, 4105, 4264 } },
    { 23, { 23, 4045, 4190, 4191, -1, -1, -1 } },
    { 24, { 24, 4215, 4228, 4229, -1, -1, -1 } },
    { 25, { 25, 4211, 4212, 4222, 4223, 4224, -1 } },
    { 4046, { 4046, 4225, -1, -1, -1, -1, -1 } },
    { 4047, { 4047, 4226, 4239, 4241, -1, -1, -1 } },
    { 4049, { 4049, 4227, 4240, 4242, -1, -1, -1 } },
};

// The tab whose list holds a skill, by the skill id ranges of the three job tabs.
int TabOfSkill(int skillId)
{
    // Both ends of a range are inclusive. Skill 157 gives tab 0, skill 2000 gives tab 2, and skill
    // 158 falls through to tab 1.
    const auto in = [skillId](int low, int high) { return skillId >= low && skillId <= high; };
    if (in(1, 54) || in(142, 157) || in(411, 444) || in(500, 544)) {
        return 0;
    }
    return in(2000, 2532) ? 2 : 1;
}

// One shared record that stands for "no skill", so lookups can return a reference without a null
// case. BuildNeededList recognises it by its address, so lookups must return this very object and
// not a copy.
const SSkillInfo& EmptySkillRecord()
{
    static const SSkillInfo empty;
    return empty;
}

// Lets GetTabList return a reference for a tab index that has no list.
const std::list<SSkillInfo>& EmptySkillTabList()
{
    static const std::list<SSkillInfo> empty;
    return empty;
}

// Three captions from the tab-name script; false when it cannot answer.
bool CallSkillTabNames(int job, std::array<std::string, 3>& captions)
{
    // The format passes one integer in and takes three strings back. With no script bridge the
    // call is skipped and the captions keep the values they came in with.
    CLuaBridge* lua = MainLuaBridge();
    return lua && lua->Call("JobSkillTab_GetTabName", "d>sss", job, &captions[0], &captions[1], &captions[2]);
}

} // namespace

// Folds related jobs onto the one job the tab-name script is asked about. Job 4054, for example,
// is in the row of table job 7 and gives 7, while a job found in no row, such as 13, is returned
// unchanged.
int MapSkillTabJob(int job)
{
    for (const STabJobRow& row : kTabJobRows) {
        if (std::find(row.jobs.begin(), row.jobs.end(), job) != row.jobs.end()) {
            return row.tableJob;
        }
    }
    return job;
}

UINewSkillListWnd::UINewSkillListWnd()
    : m_animationStartMs(plat::Ms32())
{
}

UINewSkillListWnd::~UINewSkillListWnd() = default;

// The view choice is held in the client state and not in the window, so a new window opens in the
// view last chosen. Zero means the tree.
bool UINewSkillListWnd::IsTreeView() const
{
    return g_clientState.m_isSimpleSkillWnd == 0;
}

void UINewSkillListWnd::StoreInfo()
{
    StoreLayoutRecord(*this, m_record);
}

// Builds the controls once, then the tabs, and only then sends the refresh that fills the working
// copy and places everything.
void UINewSkillListWnd::OnCreate(int width, int height)
{
    m_tabs = new UITabControl;
    m_tabs->Setup(UITabControl::kLeft, 17, 15, false, false, false, 0, 0, 0, 0, 0, 0);
    AddChild(m_tabs);
    m_tabs->Move(0, 6);
    m_baseButton = MakeBaseButton();
    m_baseButton->Move(22, 5);
    m_miniButton = MakeMiniButton(nullptr, width);
    m_miniButton->Move(width - 30, 5);
    m_closeButton = MakeCloseButton("Alt+S", width);
    m_closeButton->Move(width - 16, 5);
    m_scrollBar = new UIScrollBar;
    m_scrollBar->Setup(width - 15, kTopMargin, UIScrollBar::kVertical, height - kTopMargin - kBottomMargin);
    AddChild(m_scrollBar);
    const std::string basic = "유저인터페이스\\basic_interface\\";
    for (int i = 0; i < kListRows; ++i) {
        // Raise button ids run upwards from kFirstRaiseButtonId, so RaiseFromButton can subtract
        // that base to get the visible row.
        m_raiseButtons[std::size_t(i)] = AddStateButton<UIBitmapButton>(*this, kFirstRaiseButtonId + i, kSkillWndParked,
            kSkillWndParked, { basic + "skill_up_a.bmp", basic + "skill_up_b.bmp", basic + "skill_up_c.bmp" });
    }
    const std::string left = basic + "arw_left.bmp";
    const std::string right = basic + "arw_right.bmp";
    // An arrow's id is also its index in m_arrows. The first kCells arrows get the left image and
    // the rest the right one, and ChangeUseLevel turns the id back into a cell or row.
    for (int i = 0; i < 2 * kCells; ++i) {
        const std::string& name = i < kCells ? left : right;
        m_arrows[std::size_t(i)]
            = AddStateButton<UIBitmapButton>(*this, i, kSkillWndParked, kSkillWndParked, { name, name, name });
    }
    const std::string folder = "유저인터페이스\\";
    m_applyButton = AddStateButton<UIBitmapButton>(
        *this, kApplyButtonId, kSkillWndParked, kSkillWndParked, PlainABNames(folder + "btn_apply"));
    m_resetButton = AddStateButton<UIBitmapButton>(
        *this, kResetButtonId, kSkillWndParked, kSkillWndParked, PlainABNames(folder + "btn_reset"));
    // Nothing is planned yet, so there is nothing to apply or reset; PlaceControls updates this
    // state later.
    m_applyButton->SetGreyed(true);
    m_resetButton->SetGreyed(true);
    m_checkBox = new UICheckBox;
    m_checkBox->SetBitmapEx(folder + "checkbox_1.bmp", folder + "checkbox_0.bmp", GetMsgString(1376));
    m_checkBox->Create(95, 12);
    m_checkBox->SetId(kCheckBoxId);
    m_checkBox->SetCheckQuiet(g_clientState.m_bShowSkillDescript != 0 ? 1 : 0);
    AddChild(m_checkBox);
    m_resizer = new UIResizer;
    m_resizer->Create(16, 16);
    m_resizer->SetType(kSkillWndResizeBottom);
    m_resizer->SetBitmap(folder + "btn_resize.bmp");
    m_resizer->SetColor(0xFFFF00FF, 0xFFFF00FF);
    AddChild(m_resizer);
    // The tabs must exist before the refresh, since the layout asks for the current tab's list and
    // the tab count decides which tab is the extra one.
    BuildTabs();
    SendMsg(this, kRefreshMsg, 0, 0, 0, 0);
}

// Adds tabs for the job lists that hold skills and, on the first build only, the extra tab after
// them. It runs again when the job changes, so the loop starts at the existing tab count and does
// not add those tabs twice.
void UINewSkillListWnd::BuildTabs()
{
    // Captions of job 0 serve as a fallback. The results of both calls are ignored because a
    // caption that was not filled in stays empty and is tested below.
    std::array<std::string, 3> defaults;
    CallSkillTabNames(0, defaults);
    std::array<std::string, 3> captions;
    CallSkillTabNames(MapSkillTabJob(CClientState::GetBaseJob(g_clientState.GetDisplayJob())), captions);
    const int before = m_tabs->GetTabCount();
    for (int t = before; t < CClientState::kSkillTreeTabs; ++t) {
        if (!g_clientState.m_skillTreeLists[std::size_t(t)].empty()) {
            const std::string& caption = captions[std::size_t(t)];
            m_tabs->AddTab(caption.empty() ? defaults[std::size_t(t)] : caption);
            // The selection ends on the last job tab added here; if none is added, the current tab
            // stays selected.
            m_currentTab = t;
        }
    }
    if (before == 0) {
        m_tabs->AddTab(GetMsgString(kExtraTabMsg));
    }
    m_tabs->SelectTab(m_currentTab);
}

// The writable counterpart of GetTabList. For the extra tab it hands out the client state's own
// list, so a change made through it takes effect there at once and is not undone by copying the
// job lists again. An index outside the job tabs gives null.
std::list<SSkillInfo>* UINewSkillListWnd::MutableTabList(int tab)
{
    if (IsLastTab(tab)) {
        return &g_clientState.m_extraSkillList;
    }
    return tab >= 0 && tab < CClientState::kSkillTreeTabs ? &m_workingLists[std::size_t(tab)] : nullptr;
}

// The last-tab test comes first because the extra tab's index can lie inside the job tab range:
// with two tabs, index 1 means the extra list, not job list 1. For that tab the working flag makes
// no difference, since there is only one list.
const std::list<SSkillInfo>& UINewSkillListWnd::GetTabList(int tab, bool working) const
{
    if (IsLastTab(tab)) {
        return g_clientState.m_extraSkillList;
    }
    if (tab < 0 || tab >= CClientState::kSkillTreeTabs) {
        return EmptySkillTabList();
    }
    return working ? m_workingLists[std::size_t(tab)] : g_clientState.m_skillTreeLists[std::size_t(tab)];
}

// BuildTabs places the extra tab last on its first run, so its index depends on how many job tabs
// precede it. Before the tab control exists no index qualifies.
bool UINewSkillListWnd::IsLastTab(int tab) const
{
    return m_tabs && tab == m_tabs->GetTabCount() - 1;
}

// Drops the planned raises and starts again from the client state's levels and points. Assigning
// the lists can reuse or free their nodes, so a skill reference or pointer taken from a working
// list must not be kept across this call.
void UINewSkillListWnd::ResetWorkingCopy()
{
    m_pendingChanges = false;
    m_pendingPoints = g_clientState.m_own.m_param12;
    for (int t = 0; t < CClientState::kSkillTreeTabs; ++t) {
        m_workingLists[std::size_t(t)] = g_clientState.m_skillTreeLists[std::size_t(t)];
    }
    m_pendingList.clear();
    g_clientState.SetAllSkillRangeFlags();
}

// UpdateLayout has to run first: PlaceControls positions buttons by the visible row count and the
// clamped first row that it sets.
void UINewSkillListWnd::Relayout()
{
    UpdateLayout();
    PlaceControls();
    Invalidate();
}

// Works out how many rows fit and how many exist, and brings m_firstRow back into range. Callers
// may therefore set m_firstRow to an out-of-range value, as ScrollTo does, and rely on this to
// correct it.
void UINewSkillListWnd::UpdateLayout()
{
    if (IsTreeView()) {
        m_columns = kColumns;
        m_visibleRows = kTreeRows;
    } else {
        m_columns = 1;
        m_visibleRows = std::max(0, (m_height - kBottomMargin - 30) / kListRowHeight);
    }
    if (m_scrollBar) {
        m_scrollBar->Move(m_width - 15, kTopMargin);
    }
    const std::list<SSkillInfo>& list = GetTabList(m_currentTab, true);
    // Counted in 64 bits so that adding to a very large cell number cannot overflow before the
    // clamp.
    std::int64_t total = 0;
    if (IsTreeView()) {
        std::int64_t highest = -1;
        for (const SSkillInfo& skill : list) {
            highest = std::max<std::int64_t>(highest, skill.m_cell);
        }
        // Rounds up to whole rows. A highest cell of kColumns - 1 needs one row and a highest cell
        // of kColumns needs two; an empty list leaves highest at -1, which divides to 0 and is
        // clamped to 1.
        total = std::clamp<std::int64_t>((highest + 1 + kColumns - 1) / kColumns, 1, kSkillWndMaxTreeRows);
    } else {
        total = std::int64_t(list.size());
    }
    const int totalRows = int(total);
    // With 10 rows in total and 6 visible, the first row can go from 0 to 4. When everything fits
    // the limit is 0 and the window does not scroll.
    const int maxFirst = std::max(0, totalRows - m_visibleRows);
    m_scrollable = maxFirst > 0;
    if (m_scrollable) {
        m_firstRow = std::clamp(m_firstRow, 0, maxFirst);
        if (m_scrollBar) {
            m_scrollBar->SetRange(maxFirst, m_visibleRows, totalRows);
            m_scrollBar->SetPos(m_firstRow);
        }
    } else {
        m_firstRow = 0;
        if (m_scrollBar) {
            m_scrollBar->SetRange(0, m_visibleRows, totalRows);
        }
    }
    if (m_scrollBar) {
        m_scrollBar->Invalidate();
    }
    m_fullRedraw = true;
}

// Moves the controls to match the current view, scroll row and planned state. It must run again
// whenever m_pendingChanges changes, because Apply, Reset and the arrows depend on it.
void UINewSkillListWnd::PlaceControls()
{
    const bool tree = IsTreeView();
    // In list view Apply and Reset shift 15 pixels left to leave the corner to the resizer.
    const int a = tree ? 0 : 15;
    if (tree) {
        // The tree has a fixed size, so its resizer is moved out of the window.
        m_resizer->Move(-100, -100);
    } else {
        m_hoverIndex = -1;
        m_resizer->Move(m_width - 15, m_height - 15);
    }
    m_miniButton->Move(m_width - 30, 5);
    m_closeButton->Move(m_width - 16, 5);
    m_applyButton->Move(m_width - a - 100, m_height - 27);
    m_resetButton->Move(m_width - a - 50, m_height - 27);
    for (UIBitmapButton* button : { m_applyButton, m_resetButton }) {
        button->SetGreyed(!m_pendingChanges);
        if (!m_pendingChanges) {
            button->SetState(0);
        }
    }
    m_checkBox->Move(m_width - 130, 5);
    // Park every raise button and arrow first; the code below moves back only those that belong to
    // a shown skill. Without this, buttons from the previous scroll row, tab or view would stay
    // visible and act on other skills.
    for (UIBitmapButton* button : m_raiseButtons) {
        button->Move(kSkillWndParked, kSkillWndParked);
    }
    for (UIBitmapButton* button : m_arrows) {
        button->Move(kSkillWndParked, kSkillWndParked);
    }
    if (!tree) {
        const int rows = int(GetTabList(m_currentTab, true).size());
        // Bounded by the number of buttons, by the rows that fit and by the skills left after the
        // first row, so GetListRow is not asked for a row beyond the list.
        for (int i = 0; i < kListRows && i < m_visibleRows && m_firstRow + i < rows; ++i) {
            const SSkillInfo& skill = GetListRow(i);
            const int y = 48 + kListRowHeight * i;
            if (skill.m_level < skill.m_maxLevel && m_pendingPoints > 0 && skill.m_valid != 0
                && skill.m_upgradable != 0) {
                m_raiseButtons[std::size_t(i)]->Move(78, y - 14);
            }
            // The use-level arrows stay parked while raises are planned, and appear only for a
            // learned skill that can be used at a chosen level.
            if (!m_pendingChanges && skill.m_valid != 0 && skill.m_level > 0 && IsLevelUseSkill(skill.m_skillId)) {
                m_arrows[std::size_t(i)]->Move(112, y);
                m_arrows[std::size_t(kFirstRightArrowId + i)]->Move(192, y);
            }
        }
        return;
    }
    // In the tree, too, planned raises keep the arrows parked.
    if (m_pendingChanges) {
        return;
    }
    const int firstCell = m_firstRow * kColumns;
    for (const SSkillInfo& skill : GetTabList(m_currentTab, true)) {
        // Skips skills without a cell and those scrolled above or below the visible cells.
        if (skill.m_cell == -1 || skill.m_cell < firstCell || skill.m_cell - firstCell >= kCells) {
            continue;
        }
        const int m = skill.m_cell - firstCell;
        if (skill.m_valid != 0 && skill.m_level > 0 && IsLevelUseSkill(skill.m_skillId)) {
            // Cell to pixels: visible cell kColumns + 1 is column 1 of row 1, so x is 68 and y is
            // 56 + 70 = 126. Its left arrow goes to 124 and its right arrow to 179.
            const int x = m % kColumns * kSkillWndCellWidth;
            const int y = m / kColumns * kSkillWndCellHeight + 70;
            m_arrows[std::size_t(kFirstRightArrowId + m)]->Move(x + 111, y);
            m_arrows[std::size_t(m)]->Move(x + 56, y);
        }
    }
}

// Tells whether a point lies in the part of the window that holds skills. The tree is bounded on
// both sides, its right edge included, while the list runs on to the right without limit.
bool UINewSkillListWnd::IsInSkillArea(int x, int y) const
{
    if (IsTreeView()) {
        return y >= kTopMargin && y < kSkillWndTreeTop + kSkillWndCellHeight * kTreeRows && x >= kSkillWndTreeLeft
            && x <= kSkillWndTreeRight;
    }
    return y >= kTopMargin && y < kSkillWndListTop + kListRowHeight * m_visibleRows && x >= kSkillWndListLeft;
}

// Turns a point into the index GetSkillAt expects: a cell number in the tree, a list position in
// the list. Gives -1 for a point on no skill, but a list result can still lie past the last skill,
// which GetSkillAt answers with the empty record.
int UINewSkillListWnd::HitTestSkill(int x, int y) const
{
    if (!IsInSkillArea(x, y)) {
        return -1;
    }
    if (!IsTreeView()) {
        return ((y - kSkillWndListTop) / kListRowHeight + m_firstRow) * m_columns;
    }
    const int c = (x - kSkillWndTreeLeft) / kSkillWndCellWidth;
    const int r = (y - kSkillWndTreeTop) / kSkillWndCellHeight;
    // Only the upper left part of a cell counts, up to 24 pixels across and 14 down. The point
    // (150, 110) falls in column 1, row 1 and passes, since 150 <= 168 and 110 <= 114; at x = 180
    // the column is still 1 but the result is -1.
    if (x <= 100 + kSkillWndCellWidth * c && y <= 58 + kSkillWndCellHeight * r) {
        return c + (r + m_firstRow) * kColumns;
    }
    return -1;
}

// The index has a different meaning in each view, so one taken in the tree must not be used after
// a switch to the list. The reference points into the list itself and lasts only as long as that
// entry does.
const SSkillInfo& UINewSkillListWnd::GetSkillAt(int index, bool working) const
{
    const std::list<SSkillInfo>& list = GetTabList(m_currentTab, working);
    if (IsTreeView()) {
        const auto found = std::find_if(
            list.begin(), list.end(), [index](const SSkillInfo& skill) { return skill.m_cell == index; });
        return found != list.end() ? *found : EmptySkillRecord();
    }
    if (index < 0 || index >= int(list.size())) {
        return EmptySkillRecord();
    }
    return *std::next(list.begin(), index);
}

// Searches across the tabs and returns the first match. The loop covers the larger of the tab
// count and the number of job lists, so it reaches the extra tab as well as lists that have no tab
// of their own.
const SSkillInfo& UINewSkillListWnd::FindSkillById(int skillId, bool working) const
{
    const int tabs = m_tabs ? m_tabs->GetTabCount() : 0;
    for (int t = 0; t < std::max(tabs, CClientState::kSkillTreeTabs); ++t) {
        const std::list<SSkillInfo>& list = GetTabList(t, working);
        const auto found = std::find_if(
            list.begin(), list.end(), [skillId](const SSkillInfo& skill) { return skill.m_skillId == skillId; });
        if (found != list.end()) {
            return *found;
        }
    }
    return EmptySkillRecord();
}

// Follows the same search order as FindSkillById, so both settle on the same entry when working
// lists are searched. Gives null when no list holds the skill.
SSkillInfo* UINewSkillListWnd::FindWorkingRecord(int skillId)
{
    const int tabs = m_tabs ? m_tabs->GetTabCount() : 0;
    for (int t = 0; t < std::max(tabs, CClientState::kSkillTreeTabs); ++t) {
        std::list<SSkillInfo>* list = MutableTabList(t);
        if (!list) {
            continue;
        }
        const auto found = std::find_if(
            list->begin(), list->end(), [skillId](const SSkillInfo& skill) { return skill.m_skillId == skillId; });
        if (found != list->end()) {
            return &*found;
        }
    }
    return nullptr;
}

const SSkillInfo& UINewSkillListWnd::GetListRow(int row) const
{
    return GetSkillAt(m_firstRow + row, true);
}

// Empty both for a skill that is not in the needed list and for the selected skill itself, which
// BuildNeededList enters with level 0.
std::string UINewSkillListWnd::GetNeededLevelText(int skillId) const
{
    for (const SSkillLevel& entry : m_neededList) {
        if (entry.skillId == skillId) {
            return entry.level < 1 ? std::string() : std::to_string(entry.level);
        }
    }
    return {};
}

// Records a planned level in two places: the working record, which is what the window shows, and
// m_pendingList, which tells ApplyPendingRaises which skills to send in tree view. A skill has one
// pending entry, and repeated raises keep the highest level.
void UINewSkillListWnd::WriteWorkingLevel(int skillId, int level)
{
    if (SSkillInfo* record = FindWorkingRecord(skillId)) {
        record->m_level = level;
    }
    const auto pending = std::find_if(m_pendingList.begin(), m_pendingList.end(),
        [skillId](const SSkillLevel& entry) { return entry.skillId == skillId; });
    if (pending == m_pendingList.end()) {
        m_pendingList.push_back({ skillId, level });
    } else {
        pending->level = std::max(pending->level, level);
    }
}

// Plans a raise in the working copy without sending anything. List view raises the given skill by
// one level. Tree view works from m_neededList instead, whose first entry is the selected skill,
// so BuildNeededList must have run for that skill. While the needed list is pinned, or with no
// points left, nothing is raised.
bool UINewSkillListWnd::RaiseSkill(int skillId)
{
    if (m_pendingPoints < 1 || m_pinned) {
        return false;
    }
    if (!IsTreeView()) {
        std::list<SSkillInfo>* list = MutableTabList(m_currentTab);
        if (!list) {
            return false;
        }
        const auto found = std::find_if(
            list->begin(), list->end(), [skillId](const SSkillInfo& skill) { return skill.m_skillId == skillId; });
        if (found == list->end() || found->m_level >= found->m_maxLevel) {
            return false;
        }
        ++found->m_level;
        --m_pendingPoints;
        return true;
    }
    if (m_neededList.empty()) {
        return true;
    }
    const int selectedId = m_neededList.front().skillId;
    const std::vector<SSkillLevel> needed = m_neededList;
    for (std::size_t i = 0; i < needed.size(); ++i) {
        const auto [s, n] = needed[i];
        // Taken as a copy, so that the checks below keep the values from before WriteWorkingLevel
        // changes the entry.
        const SSkillInfo record = FindSkillById(s, true);
        int level = record.m_level;
        // A needed skill that is too low and cannot be raised stops the walk with a chat line
        // naming it. The selected skill has a needed level of 0 and so passes this test.
        if (level < n && record.m_raisable == 0) {
            GetUIHost().SendMsg(kChatLineMsg, FormatMsg(kNeededSkillMsg, record.GetSkillName()), 255, 0, 0);
            return false;
        }
        if (record.m_valid != 0) {
            g_clientState.TakeSkillRangeStart(level, selectedId, s);
            std::optional<int> newLevel;
            // The first entry is the selected skill: it gains one level for one point, unless it
            // is already at its maximum, in which case its level is written back unchanged and no
            // point is spent.
            if (i == 0) {
                newLevel = level;
                if (level < record.m_maxLevel) {
                    newLevel = level + 1;
                    --m_pendingPoints;
                }
            } else if (level < n) {
                // A needed skill takes as many points as it lacks, limited by what is left. At
                // level 2 with 5 needed and 2 points left, k is min(2, 3) = 2, so it goes to level
                // 4 and the points run out.
                const int k = std::min(m_pendingPoints, std::max(n, 1) - level);
                if (k > 0) {
                    newLevel = level + k;
                    m_pendingPoints -= k;
                }
            }
            if (newLevel) {
                WriteWorkingLevel(s, *newLevel);
            }
        }
        if (m_pendingPoints < 1) {
            return true;
        }
    }
    return true;
}

// Sends the planned raises, one message per level: going from 3 to 5 sends two. It reads the
// working lists, so it has to run before a refresh overwrites them.
void UINewSkillListWnd::ApplyPendingRaises()
{
    UIHost& host = GetUIHost();
    const auto sendRaises = [&host](int skillId, int count) {
        for (int i = 0; i < count; ++i) {
            host.SendModeMsg(kRaiseSkillModeMsg, skillId, 0, 0, 0);
        }
    };
    if (IsTreeView()) {
        for (const SSkillLevel& pending : m_pendingList) {
            const SSkillInfo& working = FindSkillById(pending.skillId, true);
            const SSkillInfo& known = FindSkillById(pending.skillId, false);
            // The kept level stands for the known one; a skill applied up to its granted level
            // leaves the kept-level table at the server's next answer.
            SSkillEntry shown { pending.skillId, known.m_level };
            g_clientState.ShowSkillRangeStart({ pending.skillId, working.m_level }, shown);
            // The id comparison rules out the empty record that FindSkillById returns when the
            // client state does not hold the skill.
            if (known.m_valid != 0 && known.m_skillId == pending.skillId && shown.m_value < working.m_level) {
                sendRaises(pending.skillId, working.m_level - shown.m_value);
            }
        }
        m_pendingList.clear();
    } else if (m_currentTab >= 0) {
        const std::list<SSkillInfo>& known = GetTabList(m_currentTab, false);
        const std::list<SSkillInfo>& working = GetTabList(m_currentTab, true);
        auto w = working.begin();
        // Walks the known and working lists side by side. This relies on the working list being a
        // copy in the same order; where the ids still differ, that pair is skipped.
        for (auto k = known.begin(); k != known.end() && w != working.end(); ++k, ++w) {
            if (k->m_valid != 0 && k->m_skillId == w->m_skillId && k->m_level < w->m_level) {
                sendRaises(k->m_skillId, w->m_level - k->m_level);
            }
        }
    }
    m_pendingChanges = false;
    PlaceControls();
}

// Clears the list together with the tab colours BuildNeededList set, so no tab stays marked for a
// skill that is no longer selected.
void UINewSkillListWnd::ClearNeededList()
{
    m_neededList.clear();
    for (int t = 0; t < m_tabs->GetTabCount(); ++t) {
        m_tabs->SetTabColor(t, std::uint32_t(kSkillWndNoColor));
    }
}

// Lists the hovered skill and the skills it needs, and colours the other tabs that hold some of
// them. The hovered skill goes first with level 0; RaiseSkill depends on that position.
void UINewSkillListWnd::BuildNeededList()
{
    ClearNeededList();
    const int firstCell = m_firstRow * kColumns;
    // Also covers a hover index of -1, as the first cell is never below 0.
    if (m_hoverIndex < firstCell) {
        return;
    }
    const SSkillInfo& skill = GetSkillAt(m_hoverIndex, true);
    // Comparing addresses tells a cell without a skill from a real record.
    if (&skill == &EmptySkillRecord()) {
        return;
    }
    m_neededList.push_back({ skill.m_skillId, 0 });
    for (const SNeededSkill& need : skill.m_neededSkills) {
        const int tab = TabOfSkill(need.skillId);
        if (tab != m_currentTab && tab < m_tabs->GetTabCount()) {
            m_tabs->SetTabColor(tab, kNeededTabColor);
        }
        int level = need.level;
        const auto same = std::find_if(m_neededList.begin(), m_neededList.end(),
            [&need](const SSkillLevel& entry) { return entry.skillId == need.skillId; });
        // A skill needed more than once is kept once, with its highest level and at its latest
        // position. Needs of A 3, B 1 and A 5 end up as B 1, A 5. The old level is read before the
        // entry is erased.
        if (same != m_neededList.end()) {
            level = std::max(level, same->level);
            m_neededList.erase(same);
        }
        m_neededList.push_back({ need.skillId, level });
    }
}

// Returns how many rows the view really moved. From row 2 with a last possible first row of 4, a
// request for row 5 is cut to 4 by the layout and the result is 2.
std::intptr_t UINewSkillListWnd::ScrollTo(int firstRow)
{
    const int before = m_firstRow;
    m_firstRow = firstRow;
    if (m_firstRow != before) {
        Relayout();
    }
    return m_firstRow - before;
}

// Tree view takes the size as given, while list view first limits and snaps the height. The window
// is then put back at its recorded position, if it has a record, even when the size did not
// change.
void UINewSkillListWnd::ResizeTo(int width, int height)
{
    if (!IsTreeView()) {
        height = std::max(height, m_tabs->GetHeight() + 12);
        height = std::min(height, kTreeHeight);
        // Snaps the height so that it lies a whole number of rows below kTreeHeight. The division
        // rounds the difference down, so the height grows to the next step: one pixel less than
        // kTreeHeight becomes kTreeHeight.
        height = kTreeHeight - (kTreeHeight - height) / kListRowHeight * kListRowHeight;
    }
    if (width != m_width || height != m_height) {
        Resize(width, height);
        m_scrollBar->Resize(m_scrollBar->GetWidth(), height - kBottomMargin - kTopMargin);
        Relayout();
    }
    if (m_record) {
        Move(m_record->x, m_record->y);
    }
    if (g_WindowMgr) {
        g_WindowMgr->UpdateSnapRect(this);
    }
}

// Accepts the current tab, the extra tab or a job tab that has skills. For any other tab the
// control is set back to the current one, so that its selection and m_currentTab stay in
// agreement.
void UINewSkillListWnd::ChangeTab(int tab)
{
    const bool accepted = tab == m_currentTab || IsLastTab(tab)
        || (tab >= 0 && tab < CClientState::kSkillTreeTabs && !m_workingLists[std::size_t(tab)].empty());
    if (!accepted) {
        m_tabs->SelectTab(m_currentTab);
        return;
    }
    if (tab != m_currentTab) {
        // The hovered index refers to the old tab's skills and would pick an unrelated one in the
        // new tab.
        m_hoverIndex = -1;
        m_currentTab = tab;
        m_fullRedraw = true;
    }
    Relayout();
}

// Moves the level at which a skill is used one step down or up, without touching the learned
// level.
void UINewSkillListWnd::ChangeUseLevel(int buttonId)
{
    g_clientState.SetKeyedValue(7, 1);
    const bool right = buttonId >= kFirstRightArrowId;
    // m_columns is 1 in list view, so the same formula gives a list position there and a cell
    // number in the tree.
    const int index = m_columns * m_firstRow + (right ? buttonId - kFirstRightArrowId : buttonId);
    const SSkillInfo& skill = GetSkillAt(index, true);
    if (skill.m_valid == 0) {
        return;
    }
    // Keeps the result from 1 up to the learned level. At use level 5 of 5 the right arrow
    // computes 6 and stays at 5; at 1 the left arrow computes 0 and stays at 1.
    const int useLevel = std::max(1, g_clientState.GetSkillUseLevel(skill.m_skillId) + (right ? 1 : -1));
    g_clientState.SetSkillUseLevel(skill.m_skillId, std::min(skill.m_level, useLevel));
    m_fullRedraw = true;
    Invalidate();
}

// Handles the raise buttons, which PlaceControls shows in list view only. The pending flag must be
// set before PlaceControls runs, since that call enables Apply and Reset and hides the arrows by
// it.
void UINewSkillListWnd::RaiseFromButton(int buttonId)
{
    if (m_pendingPoints <= 0) {
        return;
    }
    const SSkillInfo& skill = GetSkillAt(m_firstRow * m_columns + buttonId - kFirstRaiseButtonId, true);
    if (skill.m_valid != 0 && skill.m_upgradable != 0 && RaiseSkill(skill.m_skillId)) {
        m_fullRedraw = true;
        m_pendingChanges = true;
        PlaceControls();
        Invalidate();
    }
}

// Does nothing unless the player answers yes. The refresh comes after sending and returns the
// window to the levels and points the client state holds at that moment; the chat input then gets
// the focus back, if there is one.
void UINewSkillListWnd::AskApply()
{
    UIHost& host = GetUIHost();
    if (AskPlayer(GetMsgString(kApplyQuestionMsg), kMsgBoxKindYesNo, false) != kMsgBoxAnswerYes) {
        return;
    }
    ApplyPendingRaises();
    SendMsg(this, kRefreshMsg, 0, 0, 0, 0);
    if (UIWindow* input = host.GetMember(EHostMember::ChatInputLine1)) {
        host.SetFocusEdit(input);
    }
}

std::intptr_t UINewSkillListWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    switch (message) {
    case kButtonMsg:
        // Named ids are tested before the arrow range at the end of this chain, because that range
        // is a plain 0 to 2 * kCells - 1.
        if (value1 == kCloseButtonId) {
            GetUIHost().DeleteWindow(kWindowId);
        } else if (value1 == kMiniButtonId) {
            // The layout is stored while the old view is still active. After the flag is flipped,
            // IsTreeView already answers for the new view, so the branch below picks the new
            // view's size.
            StoreInfo();
            m_fullRedraw = true;
            g_clientState.m_isSimpleSkillWnd = IsTreeView() ? 1 : 0;
            if (IsTreeView()) {
                SendMsg(this, kResizeMsg, kSkillWndResizeBottom, kTreeWidth, kTreeHeight, 0);
            } else {
                SendMsg(this, kResizeMsg, kSkillWndResizeBottom, kListWidth, m_record ? m_record->h : m_height, 0);
            }
        } else if (value1 == kCheckBoxId) {
            g_clientState.m_bShowSkillDescript = g_clientState.m_bShowSkillDescript != 0 ? 0 : 1;
        } else if (value1 == kNextTabId) {
            const int count = m_tabs->GetTabCount();
            if (count > 0) {
                m_tabs->SelectTab((m_tabs->GetSelectedTab() + 1) % count);
            }
        } else if (value1 >= kFirstRaiseButtonId && value1 < kFirstRaiseButtonId + kListRows) {
            RaiseFromButton(int(value1));
        } else if (value1 == kApplyButtonId) {
            AskApply();
        } else if (value1 == kResetButtonId) {
            ResetWorkingCopy();
            SendMsg(this, kRefreshMsg, 0, 0, 0, 0);
        } else if (value1 >= 0 && value1 < 2 * kCells) {
            ChangeUseLevel(int(value1));
        }
        return 0;
    case kScrollMsg:
        return ScrollTo(m_firstRow + int(value1));
    // Paging moves one row less than a full page, so a row stays in view for orientation: with 8
    // rows visible, paging forward from row 0 makes row 7 the first.
    case kSkillWndPageBackMsg:
        return ScrollTo(m_firstRow - m_visibleRows + 1);
    case kSkillWndPageForwardMsg:
        return ScrollTo(m_firstRow + m_visibleRows - 1);
    case kResizeMsg:
        // Resizing by other edges is left to the base class.
        if (value1 != kSkillWndResizeBottom) {
            break;
        }
        ResizeTo(int(value2), int(value3));
        return 0;
    case kTabMsg:
        ChangeTab(int(value1));
        return 0;
    case kRefreshMsg: {
        ResetWorkingCopy();
        int cell = 0;
        // Extra skills get consecutive cells so that the tree can place them. This must come
        // before Relayout, which derives the row count and arrow positions from the cells.
        for (SSkillInfo& skill : g_clientState.m_extraSkillList) {
            skill.m_cell = cell++;
        }
        Relayout();
        return 0;
    }
    case kLayoutMsg:
        // The record has to be taken first, since the resize below uses its height in list view
        // and its position in both views.
        m_record = TakeLayoutRecord(value1, kWindowId);
        if (IsTreeView()) {
            SendMsg(this, kResizeMsg, kSkillWndResizeBottom, kTreeWidth, kTreeHeight, 0);
        } else {
            SendMsg(this, kResizeMsg, kSkillWndResizeBottom, kListWidth, m_record ? m_record->h : m_height, 0);
        }
        return 0;
    case kUseSkillMsg:
        // The message value carries a pointer to the skill record, which must stay valid for the
        // whole call as it is passed on to the game mode. A null pointer or an unlearned skill is
        // ignored.
        if (const auto* skill = reinterpret_cast<const SSkillInfo*>(value1); skill && skill->m_level > 0) {
            GetUIHost().SendModeMsg(kUseSkillModeMsg, value1, g_clientState.GetSkillUseLevel(skill->m_skillId), 0, 0);
        }
        return 0;
    case kJobChangedMsg:
        BuildTabs();
        return 0;
    case kSkillWndIgnoredWindowMsg:
        return 0;
    default:
        break;
    }
    return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
}

// Presses above the top margin belong to the window frame. Below it, a press selects the skill
// under the mouse and may begin dragging it.
void UINewSkillListWnd::OnLBtnDown(int x, int y)
{
    if (y < kTopMargin) {
        UIFrameWnd::OnLBtnDown(x, y);
        return;
    }
    const int hover = HitTestSkill(x, y);
    if (hover != m_hoverIndex) {
        m_hoverIndex = hover;
        Invalidate();
    }
    // No drag starts while raises are planned, as the working level may then be ahead of the level
    // the client state holds, nor while a replay is playing.
    if (!IsInSkillArea(x, y) || m_pendingChanges || m_hoverIndex == -1 || IsReplayPlaying()) {
        return;
    }
    const SSkillInfo& skill = GetSkillAt(m_hoverIndex, true);
    IGameModeView* view = GetGameModeView();
    if (view && skill.m_valid != 0 && skill.m_level > 0 && skill.m_type != 0) {
        const int useLevel = g_clientState.GetSkillUseLevel(skill.m_skillId);
        // A use level of 0 means none was chosen, so the drag carries the learned level instead.
        view->BeginSkillDrag(
            kSkillDragKind, skill.m_skillId, skill.m_idName, useLevel != 0 ? useLevel : skill.m_level, -1);
    }
}

void UINewSkillListWnd::OnLBtnDblClk(int x, int y)
{
    if (g_clientState.GetKeyedValue(5) > 0) {
        return;
    }
    if (y < kTopMargin) {
        UIFrameWnd::OnLBtnDown(x, y);
        return;
    }
    if (m_hoverIndex == -1) {
        return;
    }
    const SSkillInfo& skill = GetSkillAt(m_hoverIndex, true);
    if (skill.m_valid == 0 || skill.m_level <= 0) {
        return;
    }
    if (skill.m_skillId == 2036) {
        g_clientState.SetKeyedValue(4, g_clientState.GetKeyedValue(4) + 1);
    } else {
        g_clientState.ReleaseHeldHotkey();
    }
    // The pointer leads into the list that GetSkillAt searched; it stays usable because the
    // message is handled before this call returns.
    SendMsg(this, kUseSkillMsg, reinterpret_cast<std::intptr_t>(&skill), 0, 0, 0);
}

// Releasing the button over a skill in the tree plans a raise, whereas list view uses its raise
// buttons. A release on the top strip ends a possible window move, so the layout is stored there.
void UINewSkillListWnd::OnLBtnUp(int x, int y)
{
    if (y < kTopMargin) {
        UIFrameWnd::OnLBtnUp(x, y);
        StoreInfo();
        return;
    }
    if (!IsTreeView() || !IsInSkillArea(x, y)) {
        return;
    }
    const SSkillInfo& skill = GetSkillAt(m_hoverIndex, true);
    if (skill.m_raisable != 0 && skill.m_valid != 0 && RaiseSkill(skill.m_skillId)) {
        m_fullRedraw = true;
        m_pendingChanges = true;
        PlaceControls();
        Invalidate();
    }
}

// Pins or releases the needed list, which otherwise follows the mouse. Right-clicking one skill
// twice pins and then releases it; clicking a different skill moves the pin there, and clicking
// beside the skills releases it and clears the list.
void UINewSkillListWnd::OnRBtnUp(int x, int y)
{
    m_hoverIndex = HitTestSkill(x, y);
    if (m_hoverIndex == -1) {
        m_pinned = false;
        ClearNeededList();
    } else if (m_hoverIndex == m_pinnedIndex) {
        m_pinned = !m_pinned;
    } else {
        m_pinned = true;
        BuildNeededList();
    }
    if (m_pinned) {
        m_pinnedIndex = m_hoverIndex;
    }
    m_fullRedraw = true;
    Invalidate();
}

void UINewSkillListWnd::OnWheel(int delta)
{
    if (!m_scrollable || delta == 0) {
        return;
    }
    // Scrolls three rows, or one less than the visible rows when fewer than four fit, so that part
    // of the old view remains: three visible rows give a step of 2. A positive delta scrolls up.
    const int step = m_visibleRows < 4 ? m_visibleRows - 1 : kSkillWndWheelStep;
    SendMsg(this, kScrollMsg, delta > 0 ? -step : step, 0, 0, 0);
}

void UINewSkillListWnd::HideDescription()
{
    UIHost& host = GetUIHost();
    // Uses GetWindow and not MakeWindow, so hiding does not create a description window that was
    // not there.
    if (UIWindow* describe = host.GetWindow(kSkillWndDescribeWnd); describe && describe->IsShown()) {
        host.ShowWindow(kSkillWndDescribeWnd, 0);
    }
}

void UINewSkillListWnd::ShowDescription(int x, int y)
{
    const SSkillInfo& skill = GetSkillAt(m_hoverIndex, true);
    UIHost& host = GetUIHost();
    if (skill.m_valid == 0) {
        HideDescription();
        return;
    }
    UIWindow* describe = host.MakeWindow(kSkillWndDescribeWnd);
    if (!describe) {
        return;
    }
    // The skill is handed over before the width and height are read for placing the window.
    describe->SendMsg(this, kSkillWndDescribeSkillMsg, skill.m_skillId, skill.m_upgradable, skill.m_level, 1);
    int screenX = x;
    int screenY = y;
    GetGlobalCoor(screenX, screenY);
    int left = screenX + 24;
    int top = screenY;
    // Flips to the left of the mouse when the right side lacks room. On a 1024 pixel wide screen
    // with the mouse at 900 and a 200 pixel box, 924 + 200 is too far, so left becomes 676.
    if (left + describe->GetWidth() > g_screenWidth) {
        left = screenX - 24 - describe->GetWidth();
    }
    // Near the bottom the box moves up by its own height; the move below keeps its top from going
    // above the screen.
    if (top + describe->GetHeight() > g_screenHeight) {
        top -= describe->GetHeight();
    }
    describe->Move(left, std::max(0, top));
    host.ShowWindow(kSkillWndDescribeWnd, 1);
}

// Tracks the skill under the mouse and shows or hides its description. In list view only the strip
// up to kSkillWndListHoverRight reacts.
void UINewSkillListWnd::OnMouseHover(int x, int y)
{
    if (!IsInSkillArea(x, y) || (!IsTreeView() && x > kSkillWndListHoverRight)) {
        HideDescription();
        return;
    }
    const int hover = HitTestSkill(x, y);
    if (hover != m_hoverIndex) {
        m_hoverIndex = hover;
        // A pinned needed list stays on its skill while the mouse passes over others.
        if (!m_pinned) {
            BuildNeededList();
        }
        m_fullRedraw = true;
        Invalidate();
    }
    // Runs on each hover call, not just when the skill changes, so the description follows the
    // mouse and reacts to the check box.
    if (m_hoverIndex != -1 && g_clientState.m_bShowSkillDescript != 0) {
        ShowDescription(x, y);
    } else {
        HideDescription();
    }
}
