#pragma once

#include "gamedata/skillinfo.h"
#include "ui/manager/modevaluewindow.h"
#include "ui/window/uiframewnd.h"
#include "windows/social/menuitem.h"

#include <array>
#include <cstdint>
#include <vector>

class UIBitmapButton;
class UIResizer;
class UIScrollBar;
struct SPlacementRecord;

// The raise highlight the two companion skill lists share: for a second after the number of
// listed skills changes (not the first change of a run), only the skill raised last can be
// raised again. One value for the whole program; a login starts a new run.
struct SCompanionRaiseHighlight {
    bool active = false;
    int listedCount = 0;
    std::uint32_t changedMs = 0;
    // Set once a change of the count has been seen, so that a time of 0 stays a real time.
    bool hasChangedMs = false;
    int lastRaisedSkillId = 0;
};
SCompanionRaiseHighlight& CompanionRaiseHighlight();
// Clears the highlight and forgets the remembered change (the login mode's start).
void ResetCompanionRaiseHighlight();

// The list-only skill window of the two companions with skills of their own: mode 0 lists
// the homunculus's skills (window 114), mode 1 the mercenary's (window 126). A raise is sent
// at once; a right click offers the skill's description.
//
// Made and owned by the window manager; main thread only.
class UISkillListWnd : public UIFrameWnd, public IModeValueWindow {
public:
    static constexpr int kHomunWindowId = 114;
    static constexpr int kMercWindowId = 126;
    static constexpr int kRows = 7;
    static constexpr int kUseButtonId = 167;
    static constexpr int kFirstRaiseButtonId = 222;
    static constexpr int kFirstLeftArrowId = 236;
    static constexpr int kFirstRightArrowId = 243;
    static constexpr int kResizeMsg = 14;
    static constexpr int kRefreshMsg = 23;
    static constexpr int kMenuChoiceMsg = 48;
    static constexpr int kMenuMsg = 49;
    static constexpr int kUseSkillMsg = 58;
    static constexpr int kDescribeEntry = 3;
    static constexpr int kHighlightMs = 1000;

    UISkillListWnd();
    ~UISkillListWnd() override;

    // 0: window 114's homunculus skills, 1: window 126's mercenary skills; refreshes a window
    // that exists already.
    void SetModeValue(int mode) override;
    int GetMode() const { return m_mode; }

    bool WantsFullRedraw() const override { return true; }
    void StoreInfo() override;
    void OnCreate(int width, int height) override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnLBtnDblClk(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    void OnRBtnDown(int x, int y) override;
    void OnRBtnUp(int x, int y) override;
    void OnWheel(int delta) override;
    // 6 buttons (167 use, 184 close, 222-228 raise, 236-249 level arrows), 7/9/10 scrolling
    // (answer: rows moved), 14 resize, 23 refresh, 34 placement record, 48 a menu entry, 49 the
    // menu, 58 use a skill (value 1: SSkillInfo*). Others go to UIFrameWnd::SendMsg.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    // The list index of the row under a point; -1 for none.
    int HitTestRow(int x, int y) const;
    // The record of the row under a point in the icon column; null elsewhere.
    const SSkillInfo* GetSkillAtIcon(int x, int y) const;
    void UpdateScrollBar();
    void PlaceControls();

    const std::vector<SSkillInfo>& GetSkills() const { return m_skills; }
    const std::vector<SMenuItem>& GetMenuItems() const { return m_menuItems; }
    int GetSelected() const { return m_hoverIndex; }
    int GetFirstRow() const { return m_firstRow; }
    int GetVisibleRows() const { return m_visibleRows; }
    UIBitmapButton* GetRaiseButton(int row) const { return m_raiseButtons[std::size_t(row)]; }
    UIBitmapButton* GetLeftArrow(int row) const { return m_leftArrows[std::size_t(row)]; }

private:
    void Refresh();
    void EndHighlightWhenDue();
    std::intptr_t ScrollTo(int firstRow);
    void PlaceFrameControls();
    void RaiseRow(int row);
    void ChangeUseLevel(int row, bool right);
    void OpenMenu();
    void Select(int x, int y);
    int WindowId() const;
    int SkillPoints() const;
    int UseLevel(int skillId) const;
    void SetUseLevel(int skillId, int level);
    const SSkillInfo* RowSkill(int row) const;
    const SSkillInfo* SelectedSkill() const;
    void DrawRows();

    UIResizer* m_resizer = nullptr; // children from here on
    UIScrollBar* m_scrollBar = nullptr;
    UIBitmapButton* m_useButton = nullptr;
    UIBitmapButton* m_closeButton = nullptr;
    std::array<UIBitmapButton*, kRows> m_raiseButtons {};
    std::array<UIBitmapButton*, kRows> m_leftArrows {};
    std::array<UIBitmapButton*, kRows> m_rightArrows {};
    int m_hoverIndex = -1;
    int m_firstRow = 0;
    int m_columns = 1;
    int m_visibleRows = 0;
    bool m_scrollable = false;
    std::vector<SSkillInfo> m_skills;
    SPlacementRecord* m_record = nullptr; // the window manager's; not owned
    std::vector<SMenuItem> m_menuItems;
    int m_mode = 0;
};
