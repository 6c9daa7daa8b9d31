/*
 * Shows the guild's skills as a scrolling list and turns clicks on it into requests to the game
 * mode. Rebuild copies the usable entries of the client state's list into m_skills; drawing, hit
 * testing, the menu and the raise buttons all index that copy, offset by the first visible row in
 * m_rows. Whatever changes the list or the scroll position must therefore also refit the bar and
 * place the raise buttons again, as Rebuild and ScrollTo do. Using a skill goes through the
 * window's own message, which then forwards it to the game mode.
 */
#include "windows/social/uiguildskillwnd.h"

#include "appbase/clientinfo.h"
#include "appmode/gamemodeview.h"
#include "gamedata/guildinfo.h"
#include "gamedata/msgstringtable.h"
#include "state/clientstate.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uicontrolhooks.h"
#include "ui/controls/uiimage.h"
#include "ui/lists/uiscrollbar.h"
#include "ui/uihost.h"
#include "ui/window/skinmgr.h"
#include "windows/windowsupport.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kSkillsKind = 3;
constexpr int kRaiseSkillModeMsg = 67;
constexpr int kUseSkillModeMsg = 113;
constexpr int kDescribeWnd = 46;
constexpr int kDescribeSkillMsg = 61;
constexpr int kSkillRowStep = 34;
constexpr int kSkillHitHeight = 32;
constexpr int kSkillListTop = 41;
constexpr int kPassiveCostMsg = 286;
constexpr int kDescribeMsg = 322;
constexpr std::uint32_t kUnlearnedColor = 0x787878;

} // namespace

void UIGuildSkillWnd::OnCreate(int width, int height)
{
    MakeTabTexts();
    RequestGuildData({ kSkillsKind });
    auto* scrollBar = new UIScrollBar;
    scrollBar->Setup(width - 15, 41, UIScrollBar::kVertical, height - 70);
    AddChild(scrollBar);
    m_rows.SetBar(scrollBar);
    // The page size follows the window height but can't exceed the seven raise buttons that exist.
    // A height of 200 gives (200 - 62) / 32 = 4 rows, and from 286 on it stays at 7.
    m_rows.SetRowsPerPage(std::clamp((height - 62) / kSkillHitHeight, 0, kRows));
    const std::string stem = "유저인터페이스\\basic_interface\\skill_up_";
    for (int row = 0; row < kRows; ++row) {
        // Each button starts parked and gets its id from its row, not from a skill.
        // PlaceSkillUpButtons later moves the ones that are needed into view.
        m_skillUpButtons[std::size_t(row)] = AddStateButton<UIBitmapButton>(*this, kFirstSkillUpButtonId + row,
            kParked, 17 + kSkillRowStep * row, { stem + "a.bmp", stem + "b.bmp", stem + "c.bmp" });
    }
    const std::string folder = "유저인터페이스\\";
    m_useButton = AddStateButton<UIBitmapButton>(*this, kUseButtonId, 46, height - 24, PlainABNames(folder + "btn_use"));
    m_closeButton
        = AddStateButton<UIBitmapButton>(*this, kCloseButtonId, 92, height - 24, PlainABNames(folder + "btn_close"));
    // The first fill comes last because Rebuild fits the scroll bar and places the raise buttons,
    // so both have to exist by now.
    SendMsg(this, kListRefreshMsg, 0, 0, 0, 0);
}

void UIGuildSkillWnd::Rebuild()
{
    m_skills.clear();
    for (const SSkillInfo& skill : g_clientState.m_guildSkillList) {
        // An unlearned skill is listed only if it can be raised; one at level 0 that can't be
        // raised is left out. List positions therefore differ from those in the client state's
        // list.
        if (skill.m_valid != 0 && (skill.m_level != 0 || skill.m_upgradable != 0)) {
            m_skills.push_back(skill);
        }
    }
    Invalidate();
    UpdateScrollBar();
    PlaceSkillUpButtons();
}

void UIGuildSkillWnd::UpdateScrollBar()
{
    // Rounds up, so a last row that is only partly used still counts. With one skill per row the
    // total is simply the number of skills.
    const int total = (int(m_skills.size()) + m_skillsPerRow - 1) / m_skillsPerRow;
    m_rows.Fit(total, m_rows.RowsPerPage());
}

void UIGuildSkillWnd::PlaceSkillUpButtons()
{
    // Both conditions hold for the whole page: unless the player is the master and has points
    // left, every raise button is parked.
    const bool canRaise = g_GuildInfo.m_isMaster != 0 && g_clientState.m_play.guildSkillPoints > 0;
    for (int row = 0; row < kRows; ++row) {
        UIBitmapButton* button = m_skillUpButtons[std::size_t(row)];
        if (!button) {
            continue;
        }
        const int index = m_rows.FirstRow() + row;
        // The row test comes before the list lookup, and the index test guards the element access
        // after it. A button beyond the visible rows or past the end of the list is parked, as is
        // one whose skill can't be raised.
        const bool shown = canRaise && row < m_rows.RowsPerPage() && index < int(m_skills.size())
            && m_skills[std::size_t(index)].m_valid != 0 && m_skills[std::size_t(index)].m_upgradable != 0;
        button->Move(shown ? 78 : kParked, shown ? 45 + kSkillRowStep * row : 17 + kSkillRowStep * row);
    }
}

// The result is how far the list really moved, read back from m_rows after the refit, and not the
// distance asked for. The buttons have to be placed again because the same row now stands for
// another skill.
std::intptr_t UIGuildSkillWnd::ScrollTo(int firstRow)
{
    const int before = m_rows.FirstRow();
    m_rows.SetFirstRow(firstRow);
    UpdateScrollBar();
    PlaceSkillUpButtons();
    Invalidate();
    return m_rows.FirstRow() - before;
}

int UIGuildSkillWnd::RowAt(int x, int y) const
{
    if (x < 40 || y <= kSkillListTop - 1 || y >= kSkillListTop + kSkillHitHeight * m_rows.RowsPerPage()) {
        return -1;
    }
    // With first row 2 and y = 110, (110 - 41) / 32 = 2, which makes list index 4. The bounds
    // above keep the division from seeing a y over the list: with seven rows, y runs from 41 to
    // 264.
    const int index = m_rows.FirstRow() * m_skillsPerRow + (y - kSkillListTop) / kSkillHitHeight;
    return index < int(m_skills.size()) ? index : -1;
}

void UIGuildSkillWnd::Select(int x, int y)
{
    const int row = RowAt(x, y);
    // A press beside the rows yields -1 and so clears the selection. The window is redrawn only
    // when the selection changes.
    if (row != m_selected) {
        m_selected = row;
        Invalidate();
    }
}

const SSkillInfo* UIGuildSkillWnd::SelectedSkill() const
{
    // The upper bound matters because Rebuild can shorten m_skills while m_selected keeps its
    // value. The pointer leads into m_skills and is good only until the next Rebuild.
    return m_selected >= 0 && m_selected < int(m_skills.size()) ? &m_skills[std::size_t(m_selected)] : nullptr;
}

void UIGuildSkillWnd::OnLBtnDown(int x, int y)
{
    Select(x, y);
    // During a replay the press only moves the selection: no drag, no tab or frame handling.
    if (IsReplayPlaying()) {
        return;
    }
    const SSkillInfo* skill = SelectedSkill();
    IGameModeView* view = GetGameModeView();
    // Skills of type 0 can't be dragged; OnDraw shows those with a fixed text in place of a cost.
    if (skill && view && skill->m_valid != 0 && skill->m_level > 0 && skill->m_type != 0) {
        const int useLevel = g_clientState.GetSkillUseLevel(skill->m_skillId);
        // A use level of 0 counts as none chosen, so the drag then carries the learned level.
        view->BeginSkillDrag(kSkillDragKind, skill->m_skillId, skill->m_idName, useLevel != 0 ? useLevel : skill->m_level, -1);
    }
    UIGuildWnd::OnLBtnDown(x, y);
}

void UIGuildSkillWnd::OnRBtnDown(int x, int y)
{
    Select(x, y);
}

void UIGuildSkillWnd::OnRBtnUp(int, int)
{
    SendMsg(this, kMenuMsg, 0, 0, 0, 0);
}

void UIGuildSkillWnd::OnWheel(int delta)
{
    if (const auto firstRow = m_rows.WheelTarget(delta)) {
        ScrollTo(*firstRow);
    }
}

void UIGuildSkillWnd::RaiseSkillOfRow(int row)
{
    // The skill is looked up at the time of the press: the third button (id 224, row 2) with first
    // row 3 raises entry 5. The checks are made again because points and list may have changed
    // since the buttons were placed.
    const int index = m_rows.FirstRow() + row;
    if (g_clientState.m_play.guildSkillPoints <= 0 || index < 0 || index >= int(m_skills.size())
        || m_skills[std::size_t(index)].m_valid == 0) {
        return;
    }
    GetUIHost().SendModeMsg(kRaiseSkillModeMsg, m_skills[std::size_t(index)].m_skillId, 0, 0, 0);
}

void UIGuildSkillWnd::OpenMenu()
{
    // The entries stay in a member because the choice comes back later as a mere index into them,
    // in kMenuChoiceMsg.
    m_menuItems.clear();
    GetUIHost().DeleteWindow(kPopupMenuWindowId);
    if (const SSkillInfo* skill = SelectedSkill(); skill && skill->m_valid != 0) {
        m_menuItems.emplace_back(GetMsgString(kDescribeMsg), kDescribeEntry);
    }
    OpenPopupMenu(m_menuItems, kWindowId, 0);
}

std::intptr_t UIGuildSkillWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    switch (message) {
    case kButtonMsg:
        if (value1 == kUseButtonId) {
            if (const SSkillInfo* skill = SelectedSkill(); skill && skill->m_level > 0) {
                // The pointer leads into m_skills and is passed on as it is to the game mode, so
                // nothing on the way may rebuild the list.
                SendMsg(this, kUseSkillMsg, reinterpret_cast<std::intptr_t>(skill), 0, 0, 0);
            }
        } else if (value1 == kCloseButtonId) {
            GetUIHost().DeleteWindow(kGuildWindowId);
        } else if (value1 >= kFirstSkillUpButtonId && value1 < kFirstSkillUpButtonId + kRows) {
            RaiseSkillOfRow(int(value1) - kFirstSkillUpButtonId);
        }
        return 0;
    case kScrollMsg:
    case kPageUpMsg:
    case kPageDownMsg:
        return ScrollTo(*m_rows.MessageTarget(message, value1));
    case kListRefreshMsg:
        Rebuild();
        return 0;
    case kMenuChoiceMsg:
        // The index is checked against the entries of the last menu opened, and the skill is the
        // one selected now, not one remembered from when the menu was made.
        if (value1 >= 0 && value1 < std::intptr_t(m_menuItems.size())
            && m_menuItems[std::size_t(value1)].command == kDescribeEntry) {
            if (const SSkillInfo* skill = SelectedSkill()) {
                if (UIWindow* describe = GetUIHost().MakeWindow(kDescribeWnd)) {
                    describe->SendMsg(this, kDescribeSkillMsg, skill->m_skillId, 0, 0, 0);
                }
            }
        }
        return 0;
    case kMenuMsg:
        OpenMenu();
        return 0;
    case kUseSkillMsg:
        if (const auto* skill = reinterpret_cast<const SSkillInfo*>(value1); skill && skill->m_level > 0) {
            GetUIHost().SendModeMsg(
                kUseSkillModeMsg, value1, g_clientState.GetSkillUseLevel(skill->m_skillId), 0, 0);
        }
        return 0;
    default:
        return UIGuildWnd::SendMsg(sender, message, value1, value2, value3, value4);
    }
}

void UIGuildSkillWnd::OnDraw()
{
    UIGuildWnd::OnDraw();
    char text[64];
    for (int row = 0; row < m_rows.RowsPerPage(); ++row) {
        const int index = m_rows.FirstRow() * m_skillsPerRow + row;
        if (index >= int(m_skills.size())) {
            break;
        }
        const SSkillInfo& skill = m_skills[std::size_t(index)];
        const int top = kSkillRowStep * row;
        if (index == m_selected) {
            // The level decides first: an unlearned skill gets the first colour whatever its cost,
            // and only learned ones are split by whether they cost SP.
            const std::uint32_t chip = skill.m_level == 0 ? GetColorChipColor(10, 2)
                : skill.m_spCost == 0                     ? GetColorChipColor(14, 2)
                                                          : GetColorChipColor(6, 2);
            DrawBox(104, 43 + top, 164, 28, chip);
        }
        DrawBitmap(44, 45 + top, GetUIBitmap("유저인터페이스\\item\\" + skill.m_idName + ".bmp"), true);
        // Level and cost appear only for learned skills; an unlearned one shows just its icon and
        // a grey name.
        if (skill.m_level > 0) {
            std::snprintf(text, sizeof(text), GetServiceType() == 12 ? "Nv : %d" : "Lv : %d", skill.m_level);
            TextOut(113, 58 + top, text, 0, 0, 12, 0);
            if (skill.m_type != 0) {
                std::snprintf(text, sizeof(text), "Sp : %d", skill.m_spCost);
                TextOut(212, 58 + top, text, 0, 0, 12, 0);
            } else {
                TextOut(212, 58 + top, GetMsgString(kPassiveCostMsg), 0, 0, 12, 0);
            }
        }
        TextOut(112, 46 + top, skill.GetSkillName(), 0, 0, 12, skill.m_level == 0 ? kUnlearnedColor : 0);
    }
    std::snprintf(text, sizeof(text), "SkillPoint : %d", g_clientState.m_play.guildSkillPoints);
    TextOut(m_width - 100, m_height - 20, text, 0, 0, 12, 0);
}
