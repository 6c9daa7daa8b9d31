#pragma once

#include "ui/window/uiwindow.h"

#include <cstdint>

class UIScrollBar;

// What both list-box families share: a column of one-line rows drawn from a first row down,
// a selected row, a horizontal text offset, a vertical and a horizontal scroll bar as
// children, and the scrolling and selection messages (7 to 12, 18, 19, 40). The families
// differ only in how they keep and draw their rows (UIListBox, UIListBoxKeyed). Owned by its
// parent; main thread only.
class UIListBoxBase : public UIWindow {
public:
    static constexpr int kBarInset = 13;
    static constexpr int kTextFontIndex = 0;
    static constexpr int kTextFontSize = 12;
    static constexpr int kTextX = 3; // texts start here, less the horizontal offset

    UIListBoxBase();
    ~UIListBoxBase() override;

    using UIWindow::Create;
    // Sizes and places the box and makes its bars; a transparent box draws no background and
    // lets its parent show through.
    virtual void Create(int x, int y, int width, int height, int transparent);
    // Gives the vertical bar the range of the rows that do not fit (plus the extra rows); the
    // box is scrollable while there are more rows than fit.
    virtual void UpdateScrollBar();
    virtual int GetItemCount() const = 0;
    // The row under a box-local point, -1 for none.
    virtual int ItemFromPoint(int x, int y);

    void Resize(int width, int height) override;
    void OnCreate(int width, int height) override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnLBtnDblClk(int x, int y) override;
    void OnWheel(int delta) override;
    // 7 (rows), 9 and 10 (pages) scroll the rows and answer the rows moved; 8 (pixels), 11
    // and 12 shift the texts and answer the pixels moved; 18, 19 and 40 (row in the value)
    // move the selection and bring it into view by at most one row each way. Others go to
    // UIWindow::SendMsg.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    int VisibleRows() const;
    int GetSelected() const { return m_selected; }
    int GetFirstRow() const { return m_firstRow; }
    int GetHorizontalOffset() const { return m_horizontalOffset; }
    int GetWidestText() const { return m_widestText; }
    bool IsScrollable() const { return m_scrollable != 0; }
    int GetExtraRows() const { return m_extraRows; }
    void SetExtraRows(int rows) { m_extraRows = rows; }
    int GetRowHeight() const { return m_rowHeight; }
    void SetRowHeight(int height) { m_rowHeight = height; }
    bool IsTransparent() const { return m_transparent != 0; }
    void SetBackgroundColor(int red, int green, int blue);
    void SetSelectionColor(std::uint32_t color) { m_selectionColor = color; }
    UIScrollBar* GetVerticalBar() const { return m_verticalBar; }
    UIScrollBar* GetHorizontalBar() const { return m_horizontalBar; }

protected:
    // Sets up the two bars along the right and bottom edges, `inset` pixels in, and adopts
    // them as children.
    void AdoptBars(UIScrollBar* vertical, UIScrollBar* horizontal, int inset, int width, int height);
    // The row under the point inside the box, -1 outside it or below the last row.
    int RowAt(int x, int y) const;
    // Selection, scroll state and widest text back to an empty box.
    void ResetScrollState();
    // Grows the widest text by this text's width.
    void MeasureText(std::string_view text);
    // What a double click reports for the selected row.
    virtual std::intptr_t ReportedValue(int row) const { return row; }
    // The text of a row and its drawing; `color` is carried from row to row.
    virtual void DrawRow(int row, int y, std::uint32_t& color) = 0;
    virtual std::uint32_t FirstRowColor() const { return 0; }
    // Called after the rows scrolled.
    virtual void OnRowsScrolled() { }
    void ReportSelection();

    int m_backRed = 255;
    int m_backGreen = 255;
    int m_backBlue = 255;
    int m_selected = 0;
    int m_firstRow = 0;
    int m_horizontalOffset = 0;
    int m_widestText = 0;
    int m_scrollable = 0;
    int m_extraRows = 0;
    UIScrollBar* m_verticalBar = nullptr; // children, deleted with the box
    UIScrollBar* m_horizontalBar = nullptr;
    int m_transparent = 0;
    int m_rowHeight = 16;
    std::uint32_t m_selectionColor = 0xFBDFCA;

private:
    std::intptr_t ScrollRowsTo(std::int64_t wanted);
    std::intptr_t ScrollPixelsTo(std::int64_t wanted);
    // Stores the scroll value, puts the bar there and redraws; the answer is how far it moved.
    std::intptr_t MoveScrollValue(int& value, std::int64_t wanted, UIScrollBar* bar);
    // Moves the selection to `row`; `upward` raises it to 0 and scrolls up by a row when it lies
    // above the view, `downward` lowers it to the last row and scrolls down by a row when it
    // lies below.
    void SelectRow(std::int64_t row, bool upward, bool downward);
};
