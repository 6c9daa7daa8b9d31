#pragma once

#include "gamedata/guildinfo.h"
#include "windows/social/uiguildwnd.h"

#include <array>
#include <cstdint>
#include <map>
#include <vector>

class UICheckBox;
class UIEditCtrlVarId;
class UIScrollBar;
class UIStaticText;

// Page 2 of the guild window (62): the guild's positions in a grid of eleven rows (number,
// name, the invite, expel and storage rights, tax rate). For the master names and tax rates
// are edits and the rights check boxes; changes are kept per position id and sent together by
// OK. Other members see the grid read-only. An edit reports its value when it loses the focus,
// so the page takes the focus from its own edit before it redraws or scrolls: the value goes to
// the row it was typed in.
//
// Made and owned by the window manager; main thread only.
class UIGuildPositionManageWnd : public UIGuildWnd {
public:
    static constexpr int kWindowId = 62;
    static constexpr int kRows = 11;
    static constexpr int kRowHeight = 19;
    static constexpr int kMaxTaxRate = 50;
    // Buttons: a right box, a name edit, a tax edit.
    static constexpr int kRightBoxId = 196;
    static constexpr int kNameEditId = 258;
    static constexpr int kTaxEditId = 259;

    void OnCreate(int width, int height) override;
    void OnProcess() override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnRBtnDown(int x, int y) override;
    void OnWheel(int delta) override;
    // 6 buttons (167 OK, 184 close, 196 a right box, 258 a name edit, 259 a tax edit), 7/9/10
    // scrolling (the rows moved), 60 refresh (pending changes stay). Others go to
    // UIGuildWnd::SendMsg.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;
    // Marks the page for redrawing; when one of its own edits holds the keyboard focus it takes
    // it, so the edit reports its value. The focus of other windows (the chat input) stays.
    void Invalidate() override;
    int GetPageIndex() const override { return 2; }

    // The list index of the row under the point (window coordinates); -1 for none.
    int RowAt(int x, int y) const;
    void UpdateScrollBar();

    const std::vector<SGuildPositionInfo>& GetPositions() const { return m_positions; }
    const std::map<int, SGuildPositionInfo>& GetPending() const { return m_pending; }
    int GetSelected() const { return m_selected; }
    int GetFirstRow() const { return m_rows.FirstRow(); }
    bool IsScrollActive() const { return m_rows.IsActive(); }
    UIBitmapButton* OkButton() const { return m_okButton; }
    UIEditCtrlVarId* NameEdit(int row) const { return m_nameEdits[std::size_t(row)]; }
    UIEditCtrlVarId* TaxEdit(int row) const { return m_taxEdits[std::size_t(row)]; }
    UICheckBox* RightBox(int row, int right) const { return m_rightBoxes[std::size_t(row)][std::size_t(right)]; }
    UIStaticText* NameText(int row) const { return m_nameTexts[std::size_t(row)]; }

private:
    void CopyPositions();
    std::intptr_t ScrollTo(int firstRow);
    // Takes the focus from the page's own edit, which then reports its value to its row.
    void CommitFocusedEdit();
    bool IsOwnEdit(const UIWindow* window) const;
    // The row (0 to 10) of a control of the page; -1 for another sender.
    int RowOfControl(const UIWindow* sender) const;
    void ChangeRow(const UIWindow* sender, int button, std::intptr_t state);
    void PressOk();

    std::array<std::array<UICheckBox*, 3>, kRows> m_rightBoxes {}; // children from here on
    std::array<UIEditCtrlVarId*, kRows> m_taxEdits {};
    std::array<UIEditCtrlVarId*, kRows> m_nameEdits {};
    std::array<UIStaticText*, kRows> m_taxTexts {};
    std::array<UIStaticText*, kRows> m_nameTexts {};
    int m_selected = 0;
    int m_positionsPerRow = 1;
    CGuildRowScroll m_rows { kRows };
    bool m_releasingFocus = false;
    std::vector<SGuildPositionInfo> m_positions;
    std::map<int, SGuildPositionInfo> m_pending; // by position id
};
