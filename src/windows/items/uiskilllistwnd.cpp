/*
 * Lists the skills of the homunculus or the mercenary, as m_mode tells, and lets the player raise
 * them, set their use level, use them or drag them. Refresh copies entries from the client state
 * into m_skills, and rows, hit tests and drawing work on that copy, shifted by m_firstRow. Button
 * presses, scrolling, resizing and menu choices arrive at SendMsg, which passes them to the
 * smaller methods. UpdateScrollBar has to run before PlaceControls, since it brings m_firstRow
 * into range. The raise highlight lives outside the window and is shared through
 * CompanionRaiseHighlight.
 */
#include "windows/items/uiskilllistwnd.h"

#include "appmode/gamemodeview.h"
#include "gamedata/formatmsg.h"
#include "gamedata/msgstringtable.h"
#include "platform/clock.h"
#include "resource/bitmapres.h"
#include "state/clientstate.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uiimage.h"
#include "ui/controls/uiresizer.h"
#include "ui/lists/uiscrollbar.h"
#include "ui/manager/uilayoutstore.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/manager/windowmessages.h"
#include "ui/uihost.h"
#include "ui/window/skinmgr.h"
#include "windows/items/skillrowtext.h"
#include "windows/windowsupport.h"

#include <algorithm>
#include <cstdio>

namespace {

// Row buttons without a use are moved to this negative position, outside the window, instead of
// being hidden or deleted.
constexpr int kCompanionListParked = -200;
constexpr int kCompanionListRowHeight = 32;
constexpr int kCompanionListTop = 17;
constexpr int kCompanionListPageBackMsg = 9;
constexpr int kCompanionListPageForwardMsg = 10;
constexpr int kCompanionListResizeBottom = 3;
constexpr int kCompanionListDescribeWnd = 46;
constexpr int kCompanionListDescribeSkillMsg = 61;
constexpr int kCompanionListRaiseModeMsg = 67;
constexpr int kCompanionListUseModeMsg = 113;
constexpr int kCompanionListDragKind = 8;
constexpr int kCompanionListDescribeMsg = 322;
constexpr int kCompanionListPointsMsg = 284;
constexpr std::uint32_t kCompanionListUseLevelColor = 0x0000FF;
constexpr std::uint32_t kCompanionListGrey120 = 0x787878;

// The shown use level: the level when the stored one is below 1 or above it.
int ShownUseLevel(int useLevel, int level)
{
    return useLevel < 1 || useLevel > level ? level : useLevel;
}

} // namespace

// One record for the whole program, made on the first call. It outlives the window, so closing and
// reopening the list keeps the highlight and the last listed count until
// ResetCompanionRaiseHighlight.
SCompanionRaiseHighlight& CompanionRaiseHighlight()
{
    static SCompanionRaiseHighlight highlight;
    return highlight;
}

void ResetCompanionRaiseHighlight()
{
    CompanionRaiseHighlight() = SCompanionRaiseHighlight {};
}

UISkillListWnd::UISkillListWnd() = default;

UISkillListWnd::~UISkillListWnd() = default;

void UISkillListWnd::SetModeValue(int mode)
{
    // Values other than 1 fall back to mode 0. The scroll bar stands for a finished OnCreate:
    // Refresh moves controls without checking them, so it must not run earlier. A mode set before
    // that is picked up by the refresh that ends OnCreate.
    m_mode = mode == 1 ? 1 : 0;
    if (m_scrollBar) {
        Refresh();
    }
}

int UISkillListWnd::WindowId() const
{
    return m_mode == 0 ? kHomunWindowId : kMercWindowId;
}

// A result of 0 also keeps the raise buttons parked and makes RaiseRow return at once, so a
// mercenary's list offers no raising.
int UISkillListWnd::SkillPoints() const
{
    // Only the homunculus has skill points of its own; the mercenary's skills are not raised
    // with points.
    return m_mode == 0 ? g_clientState.m_homun.m_skillPoints : 0;
}

int UISkillListWnd::UseLevel(int skillId) const
{
    return m_mode == 0 ? g_clientState.GetSkillUseLevel8000(skillId) : g_clientState.GetSkillUseLevel8200(skillId);
}

void UISkillListWnd::SetUseLevel(int skillId, int level)
{
    if (m_mode == 0) {
        g_clientState.SetSkillUseLevel8000(skillId, level);
        g_clientState.SetKeyedValue(8, 1);
    } else {
        g_clientState.SetSkillUseLevel8200(skillId, level);
    }
}

void UISkillListWnd::StoreInfo()
{
    StoreLayoutRecord(*this, m_record);
}

void UISkillListWnd::OnCreate(int width, int height)
{
    m_resizer = new UIResizer;
    m_resizer->Create(16, 16);
    m_resizer->SetType(kCompanionListResizeBottom);
    m_resizer->SetBitmap("유저인터페이스\\btn_resize.bmp");
    m_resizer->SetColor(0xFFFF00FF, 0xFFFF00FF);
    AddChild(m_resizer);
    m_scrollBar = new UIScrollBar;
    m_scrollBar->Setup(width - 15, 14, UIScrollBar::kVertical, height - 38);
    AddChild(m_scrollBar);
    const std::string folder = "유저인터페이스\\";
    m_useButton = AddStateButton<UIBitmapButton>(*this, kUseButtonId, 0, 0, PlainABNames(folder + "btn_use"));
    m_closeButton = AddStateButton<UIBitmapButton>(*this, kCloseButtonId, 0, 0, PlainABNames(folder + "btn_close"));
    m_columns = 1;
    // The 38 pixels are what the title bar and the button bar take. A height of 120 leaves 82,
    // which is room for 2 whole rows of 32.
    m_visibleRows = std::max(0, (height - 38) / kCompanionListRowHeight);
    MakeBaseButton();
    MakeCloseButton("Alt+S", width);
    const std::string basic = folder + "basic_interface\\";
    // One set of buttons per visible row, not per skill. They start parked, and PlaceControls
    // decides which of them show.
    for (int i = 0; i < kRows; ++i) {
        const std::size_t n = std::size_t(i);
        m_raiseButtons[n] = AddStateButton<UIBitmapButton>(*this, kFirstRaiseButtonId + i, kCompanionListParked,
            kCompanionListParked, { basic + "skill_up_a.bmp", basic + "skill_up_b.bmp", basic + "skill_up_c.bmp" });
        const std::string left = basic + "arw_left.bmp";
        const std::string right = basic + "arw_right.bmp";
        m_leftArrows[n] = AddStateButton<UIBitmapButton>(
            *this, kFirstLeftArrowId + i, kCompanionListParked, kCompanionListParked, { left, left, left });
        m_rightArrows[n] = AddStateButton<UIBitmapButton>(
            *this, kFirstRightArrowId + i, kCompanionListParked, kCompanionListParked, { right, right, right });
    }
    PlaceFrameControls();
    // Last, because a refresh reaches PlaceControls, which moves each of the buttons made above.
    SendMsg(this, kRefreshMsg, 0, 0, 0, 0);
}

// Reads the window's current width and height, so it has to follow Resize. The scroll bar's length
// uses the same 38 pixels as the row count.
void UISkillListWnd::PlaceFrameControls()
{
    m_resizer->Move(m_width - 15, m_height - 15);
    m_scrollBar->Move(m_width - 15, 14);
    m_scrollBar->Resize(m_scrollBar->GetWidth(), m_height - 38);
    m_useButton->Move(m_width - 107, m_height - 24);
    m_closeButton->Move(m_width - 61, m_height - 24);
}

void UISkillListWnd::Refresh()
{
    // Clearing the list ends the life of the pointers that RowSkill, SelectedSkill and
    // GetSkillAtIcon gave out, so none may be kept across a refresh.
    m_skills.clear();
    const std::list<SSkillInfo>& source = m_mode == 0 ? g_clientState.m_homunSkillList : g_clientState.m_mercSkillList;
    for (const SSkillInfo& skill : source) {
        // An unlearnt skill stays listed only while it can be raised; an invalid one is dropped in
        // any case.
        if (skill.m_valid == 0 || (skill.m_upgradable == 0 && skill.m_level <= 0)) {
            continue;
        }
        m_skills.push_back(skill);
        if (skill.m_level > 0 && IsLevelUseSkill(skill.m_skillId)) {
            const int useLevel = UseLevel(skill.m_skillId);
            // A use level outside 1 to the skill's level is written back as the full level. With
            // level 5, a stored 0 becomes 5, so later reads find a usable value.
            if (useLevel < 1 || useLevel > skill.m_level) {
                SetUseLevel(skill.m_skillId, skill.m_level);
            }
        }
    }
    SCompanionRaiseHighlight& highlight = CompanionRaiseHighlight();
    if (int(m_skills.size()) != highlight.listedCount) {
        highlight.listedCount = int(m_skills.size());
        // The first recorded change only notes the time. From the second on, a different number of
        // listed skills turns the highlight on, and each change restarts its time.
        if (highlight.hasChangedMs) {
            highlight.active = true;
        }
        highlight.changedMs = plat::Ms32();
        highlight.hasChangedMs = true;
    }
    Invalidate();
    UpdateScrollBar();
    PlaceControls();
}

// SendMsg and OnMouseHover call this, so the highlight goes out with the first message or hover
// after its time, not at an exact moment.
void UISkillListWnd::EndHighlightWhenDue()
{
    SCompanionRaiseHighlight& highlight = CompanionRaiseHighlight();
    // The unsigned difference also ends it when the clock went back: that reads as a long time.
    if (highlight.active && plat::Ms32() - highlight.changedMs > std::uint32_t(kHighlightMs)) {
        highlight.active = false;
        Invalidate();
    }
}

void UISkillListWnd::UpdateScrollBar()
{
    const int total = int(m_skills.size());
    const int maxFirst = std::max(0, total - m_visibleRows);
    m_scrollable = maxFirst > 0;
    if (m_scrollable) {
        // With 10 skills and 7 visible rows the last allowed first row is 3, so a first row of 5
        // left from a longer list becomes 3. When all skills fit, the list returns to row 0.
        m_firstRow = std::clamp(m_firstRow, 0, maxFirst);
        m_scrollBar->SetRange(maxFirst, m_visibleRows, total);
        m_scrollBar->SetPos(m_firstRow);
    } else {
        m_firstRow = 0;
        m_scrollBar->SetRange(0, m_visibleRows, total);
    }
}

const SSkillInfo* UISkillListWnd::RowSkill(int row) const
{
    const int index = m_firstRow + row;
    return index >= 0 && index < int(m_skills.size()) ? &m_skills[std::size_t(index)] : nullptr;
}

// m_hoverIndex is a position in the list, not a row on screen, so scrolling leaves the same skill
// selected. The range check covers -1 and an index left over from a longer list.
const SSkillInfo* UISkillListWnd::SelectedSkill() const
{
    return m_hoverIndex >= 0 && m_hoverIndex < int(m_skills.size()) ? &m_skills[std::size_t(m_hoverIndex)] : nullptr;
}

void UISkillListWnd::PlaceControls()
{
    const bool points = SkillPoints() != 0;
    for (int i = 0; i < kRows; ++i) {
        const std::size_t n = std::size_t(i);
        // Row 2 gives y 98, which puts its arrows at 98 and its raise button at 85. Rows beyond
        // the visible ones get no skill here, so their buttons are parked.
        const int y = 34 + kCompanionListRowHeight * i;
        const SSkillInfo* skill = i < m_visibleRows ? RowSkill(i) : nullptr;
        const bool raise = skill && points && skill->m_valid != 0 && skill->m_upgradable != 0;
        m_raiseButtons[n]->Move(raise ? 78 : kCompanionListParked, raise ? y - 13 : y - 17);
        const bool arrows = skill && skill->m_valid != 0 && skill->m_level > 0 && IsLevelUseSkill(skill->m_skillId);
        m_leftArrows[n]->Move(arrows ? 112 : kCompanionListParked, y);
        m_rightArrows[n]->Move(arrows ? 192 : kCompanionListParked, y);
    }
}

int UISkillListWnd::HitTestRow(int x, int y) const
{
    // The first 40 pixels and the title bar belong to no row. With first row 3, y 85 gives 3 + 68
    // / 32 = 5, the sixth skill of the list; a row past the last skill gives -1.
    if (x < 40 || y <= 16 || y >= kCompanionListRowHeight * m_visibleRows + 17) {
        return -1;
    }
    const int index = m_firstRow + (y - 17) / kCompanionListRowHeight;
    return index < int(m_skills.size()) ? index : -1;
}

const SSkillInfo* UISkillListWnd::GetSkillAtIcon(int x, int y) const
{
    const int index = HitTestRow(x, y);
    return index >= 0 && x <= 71 ? &m_skills[std::size_t(index)] : nullptr;
}

// The wanted row may lie out of range, as UpdateScrollBar clamps it. The answer is the distance
// really moved: from row 2, a wish for 9 with a limit of 3 returns 1.
std::intptr_t UISkillListWnd::ScrollTo(int firstRow)
{
    const int before = m_firstRow;
    m_firstRow = firstRow;
    UpdateScrollBar();
    if (m_firstRow != before) {
        PlaceControls();
        Invalidate();
    }
    return m_firstRow - before;
}

void UISkillListWnd::RaiseRow(int row)
{
    if (SkillPoints() == 0) {
        return;
    }
    const SSkillInfo* skill = RowSkill(row);
    if (!skill) {
        return;
    }
    SCompanionRaiseHighlight& highlight = CompanionRaiseHighlight();
    // Without the highlight the pressed skill is remembered. While it is on, only that same skill
    // can be raised again, because a changed list may have put another skill under the same
    // button.
    if (!highlight.active) {
        highlight.lastRaisedSkillId = skill->m_skillId;
    } else if (skill->m_skillId != highlight.lastRaisedSkillId) {
        return;
    }
    if (skill->m_valid != 0) {
        GetUIHost().SendModeMsg(kCompanionListRaiseModeMsg, skill->m_skillId, 0, 0, 0);
    }
}

void UISkillListWnd::ChangeUseLevel(int row, bool right)
{
    const SSkillInfo* skill = RowSkill(row);
    if (!skill || skill->m_valid == 0) {
        return;
    }
    const int useLevel = UseLevel(skill->m_skillId);
    // Steps the stored level by one and keeps it within 1 and the skill's level. At level 5, a
    // stored 3 goes to 4 or 2, a stored 5 stays 5 to the right, and a stored 1 stays 1 to the
    // left.
    int wanted = 1;
    if (right) {
        wanted = useLevel < 0 ? 1 : useLevel + 1;
    } else if (useLevel >= 2) {
        wanted = useLevel - 1;
    }
    SetUseLevel(skill->m_skillId, std::min(skill->m_level, wanted));
    Invalidate();
}

void UISkillListWnd::OpenMenu()
{
    // The entries are kept in the member because the menu answers later with an index, which
    // SendMsg looks up in this same list.
    m_menuItems.clear();
    GetUIHost().DeleteWindow(kPopupMenuWindowId);
    if (const SSkillInfo* skill = SelectedSkill(); skill && skill->m_valid != 0) {
        m_menuItems.emplace_back(GetMsgString(kCompanionListDescribeMsg), kDescribeEntry);
    }
    OpenPopupMenu(m_menuItems, WindowId(), 0);
}

void UISkillListWnd::Select(int x, int y)
{
    const int row = HitTestRow(x, y);
    if (row != m_hoverIndex) {
        m_hoverIndex = row;
        Invalidate();
    }
}

std::intptr_t UISkillListWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    // Runs before the message is handled, so that a raise press arriving after the highlight's
    // time is no longer held to the last raised skill.
    EndHighlightWhenDue();
    switch (message) {
    case kButtonMsg:
        if (value1 == kUseButtonId) {
            if (const SSkillInfo* skill = SelectedSkill();
                skill && skill->m_valid != 0 && skill->m_level > 0 && skill->m_spCost != 0) {
                // Passes the address of an entry in m_skills, which is good only until the next
                // refresh.
                SendMsg(this, kUseSkillMsg, reinterpret_cast<std::intptr_t>(skill), 0, 0, 0);
            }
        } else if (value1 == kCloseButtonId) {
            GetUIHost().DeleteWindow(WindowId());
        } else if (value1 >= kFirstRaiseButtonId && value1 < kFirstRaiseButtonId + kRows) {
            RaiseRow(int(value1) - kFirstRaiseButtonId);
        } else if (value1 >= kFirstLeftArrowId && value1 < kFirstLeftArrowId + kRows) {
            ChangeUseLevel(int(value1) - kFirstLeftArrowId, false);
        } else if (value1 >= kFirstRightArrowId && value1 < kFirstRightArrowId + kRows) {
            ChangeUseLevel(int(value1) - kFirstRightArrowId, true);
        }
        return 0;
    case kScrollMsg:
        return ScrollTo(m_firstRow + int(value1));
    case kCompanionListPageBackMsg:
        // A page is one row less than the visible count, so one row stays in view. With 7 visible
        // rows, going back from row 10 leads to row 4, and the old first row is now the last.
        return ScrollTo(m_firstRow - m_visibleRows + 1);
    case kCompanionListPageForwardMsg:
        return ScrollTo(m_firstRow + m_visibleRows - 1);
    case kResizeMsg: {
        if (value1 != kCompanionListResizeBottom) {
            break;
        }
        // Division rounds toward zero, so sizes snap in steps of 32 around 280. A wish of 232
        // gives 280 - 32 = 248, 250 gives 280 and 320 gives 312. Heights run from 120 to 280,
        // which means 2 to 7 rows.
        const int width = 280 + (std::clamp(int(value2), 232, 320) - 280) / 32 * 32;
        const int height = 120 + (std::clamp(int(value3), 120, 288) - 120) / 32 * 32;
        if (width != m_width || height != m_height) {
            Resize(width, height);
            m_visibleRows = (height - 38) / kCompanionListRowHeight;
            PlaceFrameControls();
            UpdateScrollBar();
            PlaceControls();
        }
        if (g_WindowMgr) {
            g_WindowMgr->UpdateSnapRect(this);
        }
        return 0;
    }
    case kRefreshMsg:
        Refresh();
        return 0;
    case kLayoutMsg:
        m_record = AttachLayoutRecord(*this, value1, WindowId());
        if (m_record) {
            // The saved size takes the same path as a dragged one, so it is clamped and snapped
            // too.
            SendMsg(this, kResizeMsg, kCompanionListResizeBottom, m_record->w, m_record->h, 0);
        }
        return 0;
    case kMenuChoiceMsg:
        // The index is checked against the kept entries, and the skill is the one selected when
        // the choice arrives.
        if (const SSkillInfo* skill = SelectedSkill(); skill && skill->m_valid != 0 && value1 >= 0
            && value1 < std::intptr_t(m_menuItems.size())
            && m_menuItems[std::size_t(value1)].command == kDescribeEntry) {
            if (UIWindow* describe = GetUIHost().MakeWindow(kCompanionListDescribeWnd)) {
                describe->SendMsg(this, kCompanionListDescribeSkillMsg, skill->m_skillId, 0, 0, 0);
            }
        }
        return 0;
    case kMenuMsg:
        OpenMenu();
        return 0;
    case kUseSkillMsg:
        if (const auto* skill = reinterpret_cast<const SSkillInfo*>(value1); skill && skill->m_level > 0) {
            GetUIHost().SendModeMsg(kCompanionListUseModeMsg, value1, UseLevel(skill->m_skillId), 0, 0);
        }
        return 0;
    default:
        break;
    }
    return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
}

void UISkillListWnd::OnLBtnDown(int x, int y)
{
    if (y <= 16) {
        UIFrameWnd::OnLBtnDown(x, y);
        return;
    }
    Select(x, y);
    const SSkillInfo* skill = GetSkillAtIcon(x, y);
    IGameModeView* view = GetGameModeView();
    // The press selects the whole row, but a drag starts only from the icon of a learnt skill
    // whose type is not 0.
    if (view && skill && skill->m_valid != 0 && skill->m_level > 0 && skill->m_type != 0) {
        view->BeginSkillDrag(kCompanionListDragKind, skill->m_skillId, skill->m_idName,
            g_clientState.GetAnySkillUseLevel(skill->m_skillId), -1);
    }
}

void UISkillListWnd::OnLBtnDblClk(int x, int y)
{
    if (y <= 16) {
        UIFrameWnd::OnLBtnDown(x, y);
        return;
    }
    // Acts like the use button and works on the selection made by the earlier press, so the
    // button's conditions hold here too.
    SendMsg(this, kButtonMsg, kUseButtonId, 0, 0, 0);
}

void UISkillListWnd::OnMouseHover(int x, int y)
{
    EndHighlightWhenDue();
    const int index = HitTestRow(x, y);
    if (index < 0 || x <= 112) {
        return;
    }
    const std::string name = m_skills[std::size_t(index)].GetSkillName();
    // The same limit as the name in DrawRows: at a width of 280 a name wider than 148 pixels is
    // cut there, and only then does the balloon show it whole.
    if (name.empty() || GetTextWidth(name, 0, 0, 12) <= m_width - 132) {
        return;
    }
    int screenX = 104;
    int screenY = kCompanionListTop + kCompanionListRowHeight * (index - m_firstRow);
    GetGlobalCoor(screenX, screenY);
    GetUIHost().ShowBalloonText(name, screenX, screenY, 0xFFFFFFFF, false);
}

void UISkillListWnd::OnRBtnDown(int x, int y)
{
    Select(x, y);
}

void UISkillListWnd::OnRBtnUp(int, int)
{
    SendMsg(this, kMenuMsg, 0, 0, 0, 0);
}

void UISkillListWnd::OnWheel(int delta)
{
    if (!m_scrollable) {
        return;
    }
    // Below 4 visible rows the step shrinks to one less than their number, so one old row stays in
    // view: with 2 rows the wheel moves by 1.
    const int step = m_visibleRows < 4 ? m_visibleRows - 1 : 3;
    SendMsg(this, kScrollMsg, delta > 0 ? -step : step, 0, 0, 0);
}

void UISkillListWnd::OnDraw()
{
    const bool lit = CompanionRaiseHighlight().active;
    const std::string basic = "유저인터페이스\\basic_interface\\";
    const std::string suffix = lit ? "2.bmp" : ".bmp";
    CBitmapRes* right = GetUIBitmap(basic + "titlebar_right" + suffix);
    DrawBitmap(0, 0, GetUIBitmap(basic + "titlebar_left" + suffix), true);
    CBitmapRes* mid = GetUIBitmap(basic + "titlebar_mid" + suffix);
    // The count is rounded up. At a width of 280 it is 267 / 12 = 22 tiles, ending at x 276, and
    // the right cap is drawn afterwards to cover the surplus.
    for (int i = 0; i < (m_width - 24 + 11) / 12; ++i) {
        DrawBitmap(12 + 12 * i, 0, mid, true);
    }
    DrawBitmap(m_width - (right ? int(right->Width()) : 0), 0, right, true);
    // At this height the window is its title bar alone, so the body is left out.
    if (m_height == 17) {
        return;
    }
    CBitmapRes* sideRight = GetUIBitmap(basic + "itemwin_right.bmp");
    for (int i = 0; i < (m_height - 38 + 7) / 8; ++i) {
        DrawBitmap(0, 17 + 8 * i, GetUIBitmap(basic + "itemwin_left.bmp"), true);
        DrawBitmap(m_width - (sideRight ? int(sideRight->Width()) : 0), 17 + 8 * i, sideRight, true);
    }
    const std::uint32_t fill = GetColorChipColor(2, 2);
    const int body = m_height - 38;
    DrawBox(20, 17, (m_width - 60) % 32, body, fill);
    // Fills what whole rows leave over at the bottom: a body of 82 pixels has 2 rows, so the box
    // starts at 17 + 64 = 81 and is 18 high.
    DrawBox(20, 17 + body / 32 * 32, m_width - 24, body % 32, fill);
    DrawButtonBar(2, 0, 1);
    for (int k = 0; k < body / 32; ++k) {
        DrawItemWinMid(40, 17 + 32 * k);
    }
    DrawBox(72, 17, 32 * ((m_width - 40) / 32) - 32, 32 * (body / 32), fill);
    const std::string& title = GetMsgString(m_mode == 0 ? 937 : 1262);
    // The white copy lies one pixel right and down, and must be drawn first to stay beneath the
    // black text.
    TextOut(17, 4, title, 0, 0, 12, 0xFFFFFF);
    TextOut(16, 3, title, 0, 0, 12, 0);
    if (m_mode == 0) {
        TextOut(16, m_height - 20, FormatMsg(kCompanionListPointsMsg, SkillPoints()), 0, 0, 12, 0);
    }
    DrawRows();
}

void UISkillListWnd::DrawRows()
{
    char text[64];
    const char* label = SkillLevelLabel();
    for (int row = 0; row < m_visibleRows; ++row) {
        const SSkillInfo* skill = RowSkill(row);
        if (!skill) {
            // List positions only grow with the row, so the first empty row ends the list.
            break;
        }
        const int y0 = kCompanionListRowHeight * row;
        const bool learnt = skill->m_level > 0;
        if (m_firstRow + row == m_hoverIndex) {
            DrawBox(104, y0 + 19, 164, 28, GetColorChipColor(SkillRowChipColumn(*skill), 2));
        }
        DrawBitmap(44, y0 + 21, GetUIBitmap("유저인터페이스\\item\\" + skill->m_idName + ".bmp"), true);
        const bool levelUse = IsLevelUseSkill(skill->m_skillId);
        const int useLevel = ShownUseLevel(UseLevel(skill->m_skillId), skill->m_level);
        if (learnt) {
            if (levelUse) {
                TextOut(124, y0 + 34, label, 0, 0, 12, 0);
                std::snprintf(text, sizeof(text), "%2d", useLevel);
                // The use level takes its own colour only when it is below the full level.
                TextOut(149, y0 + 34, text, 0, 0, 12, useLevel == skill->m_level ? 0 : kCompanionListUseLevelColor);
                std::snprintf(text, sizeof(text), "/ %2d", skill->m_level);
                TextOut(168, y0 + 34, text, 0, 0, 12, 0);
            } else {
                std::snprintf(text, sizeof(text), "%s %d", label, skill->m_level);
                TextOut(113, y0 + 34, text, 0, 0, 12, 0);
            }
            int sp = skill->m_spCost;
            if (levelUse && skill->m_type != 0) {
                // A level-use skill shows the cost at the chosen use level. An answer of 0 keeps
                // the skill's plain cost.
                const int byUseLevel = skill->GetLevelUseSpAmount(useLevel);
                if (byUseLevel != 0 && useLevel <= skill->m_level) {
                    sp = byUseLevel;
                }
            }
            TextOut(212, y0 + 34, SkillPointText(*skill, sp, false), 0, 0, 12, 0);
        }
        TextOut(112, y0 + 22, GetShortenedText(m_width - 132, skill->GetSkillName(), 0, 12, false), 0, 0, 12,
            learnt ? 0 : kCompanionListGrey120);
    }
}
