#pragma once

#include "ui/text/uitextviewer.h"

#include <string_view>
#include <vector>

class UIString;

// A text viewer for rich text (richtextmarkup.h): message 29 replaces its text, which is parsed
// into pieces, one UIString child per word, line break or tag block, laid out in rows of its
// own 21 pixels apart: words stand 5 pixels apart, a glued piece touches the one before it and
// a line-break piece opens a new row. The list box's own rows stay empty; the rows of pieces
// are what scrolls. Owned by its parent; the pieces are its children. Main thread only.
class UITextViewEX : public UITextViewer {
public:
    static constexpr int kRowHeight = 21;
    static constexpr int kPieceGap = 5;
    static constexpr int kFirstRowY = 7;

    ~UITextViewEX() override;

    void Create(int x, int y, int width, int height, int transparent) override;
    // 29 (value: the rich text, only read) replaces the text; the first row stays. 7, 9 and 10
    // scroll the rows of pieces, 18 and 19 by one row while scrollable. Others go to
    // UIListBox::SendMsg.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;
    // Deletes the pieces and rows, then empties the list box.
    void ResetContent() override;
    void OnDraw() override;
    // The rows of pieces count as the box's rows for its scroll bar and scrolling.
    int GetItemCount() const override { return int(m_rows.size()); }

    // Appends the pieces of a rich text, hidden, then lays out the rows.
    void ParseMarkup(std::string_view text);
    // Makes one hidden piece per word and line break of the text in the colour; answers the glue
    // left for the next call (0 once a piece was made, else `glue`).
    int AddWords(std::string_view text, int glue, int red, int green, int blue);
    // Splits the pieces into rows that fit the viewer's width.
    void LayoutRows();
    // Appends the pieces [first, last) as a row.
    void AddRow(std::size_t first, std::size_t last);

    const std::vector<UIString*>& GetPieces() const { return m_pieces; }
    const std::vector<std::vector<UIString*>>& GetRows() const { return m_rows; }

private:
    // Makes a hidden piece of that text, adds it as a child and to the piece list.
    UIString* AddPiece(std::string_view text, int glue);
    void DeletePieces();

    std::vector<UIString*> m_pieces; // children of the viewer
    std::vector<std::vector<UIString*>> m_rows; // refer to m_pieces
};
