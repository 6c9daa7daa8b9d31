#pragma once

#include "ui/lists/uilistbox.h"

#include <cstdint>
#include <list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class UIItemTagButton;
class UINaviLinkButton;

// The scrolling pane of a chat window. It stores the lines of a conversation (text, colour
// and a data text each, at most 240), shows them wrapped to its width as list rows with a
// colour and a data text per row, lays clickable buttons over the item links and navigation
// links in them, drops the oldest half of its lines or rows when full, and keeps the view at
// the newest row unless the player scrolled away. Rows are rebuilt from the stored lines
// whenever the width changes; a line whose links wait for a crafter's name is laid out again
// alone once the name arrives. The link buttons are children of the box; the link groups
// only refer to them. Owned by its chat window; main thread only.
class UIChatHisBox : public UIListBox, public UIChatHisBoxAliases<UIChatHisBox> {
public:
    static constexpr std::size_t kMaxLines = 240;
    static constexpr int kLineRowHeight = 14;
    static constexpr std::uint32_t kLinkColor = 0x0082F2E1;
    static constexpr int kDoubleClickValue = 330;
    // The width, per prefix byte, that AddPrefixedLines keeps free on both sides.
    static constexpr int kPrefixCharWidth = 6;
    // Line kinds of WrapRows: 3 the plain lines of UIChatHisBox3, the rest chat lines.
    static constexpr int kPlainLineKind = 3;

    using ItemLinkGroup = std::vector<UIItemTagButton*>;
    using NaviLinkGroup = std::vector<UINaviLinkButton*>;

    UIChatHisBox();
    ~UIChatHisBox() override;

    // Stores a line (nothing is shown); a full store first drops its oldest half.
    void AddLine(std::string_view text, std::uint32_t color, std::string_view data);
    // Shows a line: a line with link tags whole, any other split into rows that fit.
    void AddLineEx(std::string_view text, std::uint32_t color, std::string_view data);
    // Adds one row, or the rows of a link line with their buttons.
    virtual void AddDisplayLine(std::string_view text, std::uint32_t color, std::string_view data);
    // Adds a line without a data text; only the plain-line box shows such lines.
    virtual void AddPlainDisplayLine(std::string_view text, std::uint32_t color);
    // Wraps the text to the width less twice the prefix and adds each row behind the prefix
    // as a plain line.
    void AddPrefixedLines(std::string_view text, std::uint32_t color, std::string_view prefix);
    // Rebuilds every row and button from the stored lines.
    void Relayout();
    // Resizes; with `relayout` a changed width rebuilds the rows.
    void Resize(int width, int height, bool relayout);
    // Takes over the other box's stored lines and rebuilds (nothing for this box itself).
    void CopyFrom(const UIChatHisBox& other);
    // The data text of a row; null for a row without one.
    const char* GetLineData(int row) const;
    // A character name arrived: before the box is drawn next, the lines whose links wait for a
    // crafter whose name the name dictionary now holds are laid out again in place, and the
    // other rows and their buttons stay as they are. The names of one frame (a server may send
    // a thousand) are looked at once, at that draw. The view stays at the bottom or where the
    // player scrolled it, unless a half drop had cut such a line: then every row is rebuilt.
    void RefreshLinkNames(std::string_view name);
    void ClearItemLinkGroups();

    // The row builders of link lines. `source` is the tagged text of the line not consumed
    // by earlier rows; each builder makes the buttons of its row, consumes the row's part of
    // the source and returns the row text to add.
    std::string BuildItemLinkRow(std::string_view row, std::string& source);
    std::string BuildNaviLinkRow(std::string_view row, std::string& rest);
    void WrapRows(int lineKind, std::vector<std::string>& rows, std::string_view text);

    const std::vector<std::uint32_t>& GetRowColors() const { return m_rowColors; }
    const std::vector<std::string>& GetRowData() const { return m_rowData; }
    const std::vector<std::string>& GetSourceLines() const { return m_sourceLines; }
    const std::vector<std::uint32_t>& GetSourceColors() const { return m_sourceColors; }
    const std::list<ItemLinkGroup>& GetItemLinkGroups() const { return m_itemLinkGroups; }
    const std::list<NaviLinkGroup>& GetNaviLinkGroups() const { return m_naviLinkGroups; }

    using UIListBox::Create;
    void Create(int x, int y, int width, int height, int transparent) override;
    void ResetContent() override;
    void Resize(int width, int height) override;
    bool IsClickThrough() const override { return true; }
    void SetShow(int shown) override;
    void OnCreate(int width, int height) override;
    bool DoDraw(bool force) override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnLBtnDblClk(int x, int y) override;
    void OnLBtnUp(int, int) override { }
    void OnRBtnDown(int, int) override { }

protected:
    // The row data, colour and rows of one shown line; `lineKind` picks the wrap of link
    // lines and `followBottom` whether a view at the bottom stays there.
    void AddRows(std::string_view text, std::uint32_t color, std::string_view data, int lineKind, bool followBottom);
    // The rows from the first shown one on, as far as they fit: [first, end).
    int LastDrawnRow() const;
    // Each row's text at (2, y + 3), or with `mayRightAlign` right-aligned at width - w - 19
    // while the language flag of service 19 asks for it; a shadow one pixel down and right
    // first when asked.
    void DrawRowTexts(bool shadow, int fontSize, bool mayRightAlign);
    // Link buttons of the shown rows over their rows, every other at (-100, -100).
    void PlaceLinkButtons();
    void FillBackground(int red, int green, int blue);
    // Erases the oldest half (rounded down) of every row array.
    void DropOldestRowHalf();
    void ShiftItemLinkButtons();
    void ShiftNaviLinkButtons();

    std::list<ItemLinkGroup> m_itemLinkGroups;
    std::list<NaviLinkGroup> m_naviLinkGroups;
    std::vector<std::uint32_t> m_rowColors;
    std::uint32_t m_maximum = kMaxLines;
    std::vector<std::string> m_rowData;
    std::vector<std::string> m_sourceLines;
    std::vector<std::uint32_t> m_sourceColors;
    std::vector<std::string> m_sourceData;

private:
    // An item-link line whose links wait for crafters' names: what it was shown from and where
    // its rows are. A line whose first rows were dropped has a negative first row.
    struct SNamelessLine {
        std::string text;
        std::uint32_t color = 0;
        std::string data;
        int lineKind = 0;
        int firstRow = 0;
        int rowCount = 0;
        std::vector<std::uint32_t> crafters;
    };

    // A name arrived since the nameless lines were last looked at.
    bool m_namesArrived = false;
    // In row order.
    std::vector<SNamelessLine> m_namelessLines;

    // Adds the rows of an item-link line at the end, after the row data and colour of its first
    // row; answers the line when its links wait for crafters' names.
    std::optional<SNamelessLine> AddItemLinkLine(
        std::string_view text, std::uint32_t color, std::string_view data, int lineKind);
    // Lays out again, in place, each nameless line one of whose crafters now has a name; every
    // row when such a line lost its first rows to a half drop.
    void RelayoutNamedLines();

    void DropOldestSourceHalf();
    bool IsAtBottom() const;
    void ScrollToBottom();
    // Rows of an item-link or navigation-link line, each through its builder.
    void AddLinkRows(std::string_view text, std::uint32_t color, int lineKind, bool itemLinks);
    // Moves pieces that a second wrap pushes out and tags that the wrap cut in two to the
    // following rows.
    void RepairRows(std::vector<std::string>& rows, int lineKind);
    void DeleteAllLinkButtons();
    void RemoveButton(UIWindow* button);
};

// Moves markup that a row break cut in two to the front of the next row: first an item-link
// start ("<I") behind a row's last "</ITEML>", then any '<' behind its last '>', each with
// the rest of its row. The last row never changes.
void CarryOpenMarkupToNextRow(std::vector<std::string>& rows);
