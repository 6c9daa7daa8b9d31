#pragma once

#include "gamedata/skillinfo.h"
#include "windows/social/menuitem.h"
#include "windows/social/uiguildwnd.h"

#include <array>
#include <cstdint>
#include <vector>

class UIBitmapButton;
class UIScrollBar;

// Page 3 of the guild window (63), open to every member: the guild's skills with icon, name,
// level and cost, and the guild's free skill points. The master raises skills; any member uses
// or drags a learned active skill and opens a skill's description from its menu. The page keeps
// its own copy of the guild skills, rebuilt on message 23. Rows are drawn 34 pixels apart but
// hit-tested 32 high.
//
// Made and owned by the window manager; main thread only.
class UIGuildSkillWnd : public UIGuildWnd {
public:
    static constexpr int kWindowId = 63;
    static constexpr int kRows = 7;
    static constexpr int kUseButtonId = 167;
    static constexpr int kFirstSkillUpButtonId = 222;
    static constexpr int kListRefreshMsg = 23;
    static constexpr int kMenuChoiceMsg = 48;
    static constexpr int kMenuMsg = 49;
    static constexpr int kUseSkillMsg = 58;
    static constexpr int kDescribeEntry = 3;
    // The drag source kind of a guild skill.
    static constexpr int kSkillDragKind = 8;

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    // Selects the row, a learned active skill starts a drag, then the host's handling runs;
    // during replay playback nothing happens at all.
    void OnLBtnDown(int x, int y) override;
    void OnRBtnDown(int x, int y) override;
    void OnRBtnUp(int x, int y) override;
    void OnWheel(int delta) override;
    // 6 buttons (167 use, 184 close, 222-228 raise a row's skill), 7/9/10 scrolling, 23 rebuild,
    // 48 a menu entry, 49 the menu, 58 use a skill (value 1: an SSkillInfo*, handed on to the
    // game mode's message 113 with the chosen use level). Others go to UIGuildWnd::SendMsg.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;
    int GetPageIndex() const override { return 3; }

    // The list index of the row under the point; -1 for none.
    int RowAt(int x, int y) const;
    void UpdateScrollBar();
    void PlaceSkillUpButtons();

    const std::vector<SSkillInfo>& GetSkills() const { return m_skills; }
    const std::vector<SMenuItem>& GetMenuItems() const { return m_menuItems; }
    int GetSelected() const { return m_selected; }
    int GetFirstRow() const { return m_rows.FirstRow(); }
    bool IsScrollActive() const { return m_rows.IsActive(); }
    UIBitmapButton* SkillUpButton(int row) const { return m_skillUpButtons[std::size_t(row)]; }

private:
    void Rebuild();
    void Select(int x, int y);
    std::intptr_t ScrollTo(int firstRow);
    void RaiseSkillOfRow(int row);
    void OpenMenu();
    const SSkillInfo* SelectedSkill() const;

    UIBitmapButton* m_useButton = nullptr; // children from here on
    UIBitmapButton* m_closeButton = nullptr;
    std::array<UIBitmapButton*, kRows> m_skillUpButtons {};
    int m_selected = -1;
    int m_skillsPerRow = 1;
    CGuildRowScroll m_rows { kRows };
    std::vector<SSkillInfo> m_skills;
    std::vector<SMenuItem> m_menuItems;
};
