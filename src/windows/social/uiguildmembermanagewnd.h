#pragma once

#include "gamedata/guildinfo.h"
#include "windows/social/menuitem.h"
#include "windows/social/uiguildwnd.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class UIBitmapButton;
class UICheckBox;
class UIScrollBar;
class UIStaticText;

// Page 1 of the guild window (61): the members in a sortable grid with their faces, positions,
// jobs, levels, shares and last logins; the master reassigns positions (collected here and sent
// together by OK), and a pop-up menu per member offers leaving, expelling, releasing a position,
// party invitation, whispering and the name request. The page works on its own copy of the
// guild record's member list. Actions that ask first find the member again by character id
// afterwards, because guild packets keep arriving while the box is open.
//
// Made and owned by the window manager; main thread only.
class UIGuildMemberManageWnd : public UIGuildWnd {
public:
    static constexpr int kWindowId = 61;
    static constexpr int kColumnCount = 6;
    static constexpr std::array<int, kColumnCount> kColumnWidths { 98, 65, 53, 39, 39, 76 };
    static constexpr int kRowStep = 44;
    // Buttons and messages.
    static constexpr int kPositionButtonId = 256;
    static constexpr int kOnlineFirstButtonId = 196;
    static constexpr int kPositionChosenMsg = 39;
    static constexpr int kMenuChoiceMsg = 48;
    static constexpr int kMenuMsg = 49;
    static constexpr int kMasterButtonsMsg = 106;
    // Member menu entry ids.
    static constexpr int kMenuInvite = 5;
    static constexpr int kMenuExpel = 16;
    static constexpr int kMenuLeave = 17;
    static constexpr int kMenuWhisper = 20;
    static constexpr int kMenuNameRequest = 58;
    static constexpr int kMenuReleasePosition = 59;

    void OnCreate(int width, int height) override;
    void OnProcess() override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnRBtnDown(int x, int y) override;
    void OnRBtnUp(int x, int y) override;
    void OnWheel(int delta) override;
    // 6 buttons (167 OK, 184 close, 196 online first, 256 a row's position button), 7/9/10
    // scrolling (the rows moved), 39 the chosen position, 48 a menu entry, 49 the menu, 60
    // refresh, 106 the master's position buttons. Others go to UIGuildWnd::SendMsg.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;
    int GetPageIndex() const override { return 1; }

    // Sorts by a column: the sort column again flips its direction, another one sorts ascending.
    void SortByColumn(int column);
    // The column whose header span holds x (window coordinates); -1 for none.
    static int ColumnAt(int x);
    void UpdateScrollBar();

    const std::vector<SGuildMemberInfo>& GetMembers() const { return m_members; }
    const std::vector<SMenuItem>& GetMenuItems() const { return m_menuItems; }
    const std::map<int, SGuildPositionChange>& GetPending() const { return m_pending; }
    int GetSelected() const { return m_selected; }
    int GetFirstRow() const { return m_rows.FirstRow(); }
    int GetVisibleRows() const;
    bool IsScrollActive() const { return m_rows.IsActive(); }
    int GetSortColumn() const { return m_sortColumn; }
    UIBitmapButton* OkButton() const { return m_okButton; }
    UIBitmapButton* PositionButton(int row) const { return m_positionButtons[std::size_t(row)]; }
    UIStaticText* RowText(int row, int column) const { return m_rowTexts[std::size_t(row)][std::size_t(column)]; }

protected:
    // The member's face (online rows only): the first clip of the first motion of action 0 of
    // the head files that job, sex and head style choose, with the head palette unless it is
    // 0, centred in the row's first 44 pixels from `top` + 3. Missing files or an empty clip
    // draw nothing.
    virtual void DrawHeadImage(const SGuildMemberInfo& member, int top);

private:
    static constexpr int kRows = 6;

    void CopyMembers();
    void MakePositionButtons();
    void Select(int x, int y);
    std::intptr_t ScrollTo(int firstRow);
    void ChoosePositionFor(int row);
    void SetPosition(int positionId);
    void SendPending();
    void OpenMenu();
    void RunMenuEntry(std::intptr_t index);
    void DrawGrid();
    void DrawMemberRow(SGuildMemberInfo& member, int row);
    // Kept across the box: the member of that character id in a fresh copy; null when gone.
    const SGuildMemberInfo* FindMember(int charId) const;
    bool IsOwnMaster(const SGuildMemberInfo& member) const;

    std::array<std::array<UIStaticText*, 3>, kRows> m_rowTexts {}; // children from here on
    std::array<UIBitmapButton*, kRows> m_positionButtons {};
    UICheckBox* m_onlineFirstBox = nullptr;
    std::vector<SMenuItem> m_menuItems;
    int m_selected = 10;
    int m_membersPerRow = 1;
    CGuildRowScroll m_rows { kRows };
    int m_chosenRow = 0;
    int m_extraRowHeight = 0;
    std::vector<SGuildMemberInfo> m_members;
    std::map<int, SGuildPositionChange> m_pending; // by character id
    int m_sortColumn = -1;
    std::map<int, int> m_sortDirections; // 1 ascending, 2 descending
};
