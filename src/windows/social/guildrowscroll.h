#pragma once

#include <cstdint>
#include <optional>

class UIScrollBar;

// The scrolled rows of a guild management page: the first shown row, the rows a page shows and
// whether there is anything to scroll, mirrored on the page's scroll bar. Scroll message 7
// moves by its value, 9 and 10 by a page less one row, and the wheel by three rows (fewer on
// short pages) while there is something to scroll.
class CGuildRowScroll {
public:
    static constexpr int kScrollMsg = 7;
    static constexpr int kPageUpMsg = 9;
    static constexpr int kPageDownMsg = 10;

    explicit CGuildRowScroll(int rowsPerPage)
        : m_rowsPerPage(rowsPerPage)
    {
    }

    int FirstRow() const { return m_firstRow; }
    int RowsPerPage() const { return m_rowsPerPage; }
    bool IsActive() const { return m_active; }
    void SetBar(UIScrollBar* bar) { m_bar = bar; }
    void SetRowsPerPage(int rows) { m_rowsPerPage = rows; }
    void SetFirstRow(int row) { m_firstRow = row; }

    // Fits the first row into `total` rows of which `visible` show, and sets the bar.
    void Fit(int total, int visible);
    // The first row that scroll message `message` (7, 9 or 10) with `value` asks for; none for
    // other messages.
    std::optional<int> MessageTarget(int message, std::intptr_t value) const;
    // The first row a wheel turn asks for; none while there is nothing to scroll.
    std::optional<int> WheelTarget(int delta) const;

private:
    UIScrollBar* m_bar = nullptr; // a child of the page
    int m_firstRow = 0;
    int m_rowsPerPage;
    bool m_active = false;
};
