#pragma once

#include "ui/lists/uilistbox.h"
#include "ui/lists/uilistboxex.h"
#include "ui/lists/uilistboxid.h"

#include <cstdint>
#include <string_view>

// What every drop-down list adds to its list box (the base named by the parameter): the row
// under the pointer is selected while it moves, and releasing the button chooses it, tells
// the target window (message 39) and closes the drop-down window (id 26). Presses and double
// clicks do nothing. The first row always keeps the selection in view. Owned by its parent;
// main thread only.
template <class List> class UIDropDownList : public List {
public:
    static constexpr int kNoTarget = 343;
    static constexpr int kPopupWindowId = 26;
    static constexpr int kChoiceMsg = 39;

    void Resize(int width, int height) override;
    void UpdateScrollBar() override;
    void OnDraw() override;
    void OnLBtnDown(int, int) override { }
    void OnLBtnDblClk(int, int) override { }
    void OnMouseMove(int x, int y) override;
    void OnLBtnUp(int x, int y) override;
    // 0 confirms the selection to the target window (none: nobody) and closes window 26;
    // 18 and 19 step the selection, 40 (row) selects a row, 31 adds a row, 83 (window id) sets
    // the target. Others go to the list box.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    void SetTargetWindowId(int windowId) { m_targetWindowId = windowId; }
    int GetTargetWindowId() const { return m_targetWindowId; }

protected:
    // Message 31's row: the text and the message's second and third values.
    virtual void AddRowFromMessage(std::string_view text, std::intptr_t value2, std::intptr_t value3) = 0;
    // Tells the window of the choice (message 39, sender null): the row, or what the list
    // reports for it.
    virtual void ReportChoice(UIWindow& target, int row);
    virtual std::string_view RowText(int row) const = 0;
    // The colour a row's text is drawn in by the framed drawing.
    virtual std::uint32_t RowColour(int row) const = 0;
    // The lists that keep their rows by key also redraw the topmost window after scrolling.
    virtual bool RedrawsTopWindow() const { return true; }
    // The framed drawing of the drop-down lists.
    void DrawFramed();
    // One past the last row the drawing shows (rows are drawn from the first row on).
    int ShownRowsEnd() const;
    int RowY(int row) const { return (row - this->m_firstRow) * this->m_rowHeight; }
    // The window that hears of a release: the target window, else the parent.
    UIWindow* ReleaseTarget();

    int m_targetWindowId = kNoTarget;
};

extern template class UIDropDownList<UIListBox>;
extern template class UIDropDownList<UIListBoxEx>;
extern template class UIDropDownList<UIListBoxID>;
