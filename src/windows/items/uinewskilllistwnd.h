#pragma once

#include "gamedata/skillinfo.h"
#include "ui/window/uiframewnd.h"

#include <array>
#include <cstdint>
#include <list>
#include <string>
#include <vector>

class UIBitmapButton;
class UICheckBox;
class UIResizer;
class UIScrollBar;
class UITabControl;
struct SPlacementRecord;

// The job table a job's skill tabs come from: promoted, baby and third jobs share the tabs of
// the job they grew from. Any job the table does not name is its own table job.
int MapSkillTabJob(int job);

// The own character's skill window (37): the skills of the job tabs as a tree of seven
// columns or as a list, with the extra skills on the last tab. Raises are collected in the
// window's own copy of the tab lists and sent only when the player applies them; until then
// the level arrows are hidden and skills cannot be dragged. The window also sets use levels,
// uses a skill on a double click, starts skill drags, shows which skills a skill needs and
// the description window on hover.
//
// Made and owned by the window manager; main thread only.
class UINewSkillListWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 37;
    static constexpr int kTreeWidth = 560;
    static constexpr int kTreeHeight = 400;
    static constexpr int kListWidth = 280;
    static constexpr int kColumns = 7;
    static constexpr int kTreeRows = 6;
    static constexpr int kCells = kColumns * kTreeRows;
    static constexpr int kListRows = 10;
    static constexpr int kListRowHeight = 32;
    static constexpr int kFirstRightArrowId = kCells;
    static constexpr int kFirstRaiseButtonId = 222;
    static constexpr int kCheckBoxId = 196;
    static constexpr int kNextTabId = 199;
    static constexpr int kApplyButtonId = 254;
    static constexpr int kResetButtonId = 346;
    static constexpr int kTopMargin = 20;
    static constexpr int kBottomMargin = 32;
    static constexpr int kResizeMsg = 14;
    static constexpr int kTabMsg = 22;
    static constexpr int kRefreshMsg = 23;
    static constexpr int kUseSkillMsg = 58;
    static constexpr int kJobChangedMsg = 60;
    static constexpr int kRaiseSkillModeMsg = 67;
    static constexpr int kUseSkillModeMsg = 113;
    static constexpr int kSkillDragKind = 8;
    static constexpr int kApplyQuestionMsg = 1377;
    static constexpr int kNeededSkillMsg = 3531;
    static constexpr int kExtraTabMsg = 1093;
    // The highlight of the tab that holds a needed skill, and the differing use level (both
    // COLORREF values).
    static constexpr std::uint32_t kNeededTabColor = 0xE1E7FC;
    static constexpr std::uint32_t kUseLevelColor = 0x7F3CFF;

    // A skill and a level: an entry of the needed list or of the pending list.
    struct SSkillLevel {
        int skillId = 0;
        int level = 0;
        bool operator==(const SSkillLevel&) const = default;
    };

    UINewSkillListWnd();
    ~UINewSkillListWnd() override;

    void StoreInfo() override;
    void OnCreate(int width, int height) override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnLBtnDblClk(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    void OnLBtnUp(int x, int y) override;
    void OnRBtnUp(int x, int y) override;
    void OnWheel(int delta) override;
    // 6 buttons (0-83 level arrows, 184 close, 185 tree/list, 196 hover info, 199 next tab,
    // 222-231 raise, 254 apply, 346 reset), 7/9/10 scrolling (answer: rows moved), 14 resize,
    // 22 tab change, 23 refresh, 34 placement record, 58 use a skill (value 1: SSkillInfo*),
    // 60 tabs again after a job change, 161 ignored. Others go to UIFrameWnd::SendMsg.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    // Adds a job tab for each non-empty skill tree list from the tab count on, and the extra
    // list's tab on the first call. Tabs that exist keep their captions.
    void BuildTabs();
    // Working lists from the client state's tab lists, points from the own skill points,
    // nothing pending, and every kept level's fresh flag set again.
    void ResetWorkingCopy();
    // Sends the pending raises to the game mode as one message 67 per level.
    void ApplyPendingRaises();
    // Raises a skill in the working lists (with the skills it needs, in the tree view); true
    // when the raise went through.
    bool RaiseSkill(int skillId);
    // The hovered tree skill and what it needs, with the tabs that hold needed skills
    // highlighted.
    void BuildNeededList();
    void UpdateLayout();
    void PlaceControls();
    // The cell (tree) or row (list) index under a point in window coordinates; -1 for none.
    int HitTestSkill(int x, int y) const;
    bool IsInSkillArea(int x, int y) const;
    // The record at a cell or row index of the current tab, from the working lists or the
    // client state's; an empty record (m_valid 0) when none.
    const SSkillInfo& GetSkillAt(int index, bool working) const;
    // A skill of any tab; an empty record when none.
    const SSkillInfo& FindSkillById(int skillId, bool working) const;
    // The record shown in list row `row` (counted from the first visible row).
    const SSkillInfo& GetListRow(int row) const;
    const std::list<SSkillInfo>& GetTabList(int tab, bool working) const;
    bool IsLastTab(int tab) const;
    // The needed level of a skill in the needed list, empty below 1.
    std::string GetNeededLevelText(int skillId) const;

    bool IsTreeView() const;
    int GetCurrentTab() const { return m_currentTab; }
    int GetFirstRow() const { return m_firstRow; }
    int GetVisibleRows() const { return m_visibleRows; }
    int GetPendingPoints() const { return m_pendingPoints; }
    bool HasPendingChanges() const { return m_pendingChanges; }
    bool NeedsFullRedraw() const { return m_fullRedraw; }
    bool IsScrollable() const { return m_scrollable; }
    bool IsPinned() const { return m_pinned; }
    int GetHoverIndex() const { return m_hoverIndex; }
    const std::vector<SSkillLevel>& GetNeededList() const { return m_neededList; }
    const std::vector<SSkillLevel>& GetPendingList() const { return m_pendingList; }
    UITabControl* GetTabControl() const { return m_tabs; }
    UIBitmapButton* GetRaiseButton(int row) const { return m_raiseButtons[std::size_t(row)]; }
    UIBitmapButton* GetArrow(int id) const { return m_arrows[std::size_t(id)]; }
    UIBitmapButton* GetApplyButton() const { return m_applyButton; }
    // The character's animation frame at `nowMs`: (elapsed / 300) / the motion count, back
    // to 0 (and the start time to now) above 2.
    int CharacterFrame(std::uint32_t nowMs, int motionCount);

private:
    std::intptr_t ScrollTo(int firstRow);
    void Relayout();
    void ResizeTo(int width, int height);
    void ChangeTab(int tab);
    void ChangeUseLevel(int buttonId);
    void RaiseFromButton(int buttonId);
    void AskApply();
    void ShowDescription(int x, int y);
    void HideDescription();
    void ClearNeededList();
    void WriteWorkingLevel(int skillId, int level);
    SSkillInfo* FindWorkingRecord(int skillId);
    std::list<SSkillInfo>* MutableTabList(int tab);
    void DrawFrame();
    void DrawListView();
    void DrawTreeView();
    void DrawCharacter();
    void DrawSkillIcon(int x, int y, const SSkillInfo& skill, int tintKind);
    void DrawPoints();

    UITabControl* m_tabs = nullptr; // children from here on
    UIScrollBar* m_scrollBar = nullptr;
    UIBitmapButton* m_baseButton = nullptr;
    UIBitmapButton* m_miniButton = nullptr;
    UIBitmapButton* m_closeButton = nullptr;
    std::array<UIBitmapButton*, kListRows> m_raiseButtons {};
    std::array<UIBitmapButton*, 2 * kCells> m_arrows {};
    UIBitmapButton* m_applyButton = nullptr;
    UIBitmapButton* m_resetButton = nullptr;
    UICheckBox* m_checkBox = nullptr;
    UIResizer* m_resizer = nullptr;
    SPlacementRecord* m_record = nullptr; // the window manager's; not owned
    int m_hoverIndex = -1;
    int m_currentTab = 0;
    int m_firstRow = 0;
    int m_columns = 1;
    int m_visibleRows = 1;
    int m_pendingPoints = 0;
    bool m_scrollable = false;
    bool m_fullRedraw = true;
    bool m_pendingChanges = false;
    std::uint32_t m_animationStartMs = 0;
    std::array<std::list<SSkillInfo>, 3> m_workingLists;
    std::vector<SSkillLevel> m_neededList;
    std::vector<SSkillLevel> m_pendingList;
    bool m_pinned = false;
    int m_pinnedIndex = -1;
};
