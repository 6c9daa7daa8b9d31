/*
 * Shows rich text as child pieces instead of list box rows. An append deletes the old pieces,
 * parses the new text into hidden ones and lets LayoutRows group them by width; OnDraw then shows,
 * hides and moves them. m_rows holds the same pointers as m_pieces, so both are cleared together,
 * and whoever adds pieces must lay out the rows again before they appear.
 */
#include "ui/text/uitextviewex.h"

#include "ui/text/richtextmarkup.h"
#include "ui/text/uistring.h"
#include "ui/uicolours.h"

#include <algorithm>

namespace {

// A new piece is made at this size and then sized to what it shows.
constexpr int kNewPieceSize = 100;
// Room kept free at a row's right end.
constexpr int kRowEndRoom = 15;

} // namespace

UITextViewEX::~UITextViewEX() = default;

void UITextViewEX::Create(int x, int y, int width, int height, int transparent)
{
    UITextViewer::Create(x, y, width, height, transparent);
    // This is the class's own 21, which replaces the height set by the UITextViewer constructor.
    m_rowHeight = kRowHeight;
}

std::intptr_t UITextViewEX::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    switch (message) {
    case kAppendMsg:
        // The old pieces go even when value1 is 0, so a null text empties the viewer.
        DeletePieces();
        if (value1 != 0) {
            ParseMarkup(reinterpret_cast<const char*>(value1));
        }
        Invalidate();
        return 0;
    case 18:
    case 19:
        // UITextViewer turns these into message 7 and sends it through the virtual SendMsg, so it
        // comes back to the default branch here.
        return UITextViewer::SendMsg(sender, message, value1, value2, value3, value4);
    default:
        // This passes over UITextViewer, whose scroll and click branches serve link buttons; this
        // class makes none.
        return UIListBox::SendMsg(sender, message, value1, value2, value3, value4);
    }
}

void UITextViewEX::DeletePieces()
{
    for (UIString* piece : m_pieces) {
        RemoveChild(piece, true);
    }
    m_pieces.clear();
    m_rows.clear();
}

void UITextViewEX::ResetContent()
{
    DeletePieces();
    UITextViewer::ResetContent();
}

UIString* UITextViewEX::AddPiece(std::string_view text, int glue)
{
    auto* piece = new UIString;
    piece->Set(kNewPieceSize, kNewPieceSize, text);
    // The piece has no place yet, so it stays hidden until OnDraw moves it into its row.
    piece->SetShow(0);
    piece->SetGlue(glue);
    AddChild(piece);
    m_pieces.push_back(piece);
    return piece;
}

void UITextViewEX::ParseMarkup(std::string_view text)
{
    for (const SRichTextPiece& parsed : ParseRichTextMarkup(text)) {
        UIString* piece = AddPiece(parsed.text, parsed.glue);
        if (!parsed.tagBlock) {
            piece->SetColor(parsed.red, parsed.green, parsed.blue);
        }
    }
    LayoutRows();
}

int UITextViewEX::AddWords(std::string_view text, int glue, int red, int green, int blue)
{
    std::vector<SRichTextPiece> words;
    const int left = AppendRichTextWords(text, glue, red, green, blue, words);
    for (const SRichTextPiece& word : words) {
        AddPiece(word.text, word.glue)->SetColor(word.red, word.green, word.blue);
    }
    return left;
}

void UITextViewEX::AddRow(std::size_t first, std::size_t last)
{
    m_rows.emplace_back(m_pieces.begin() + std::ptrdiff_t(first), m_pieces.begin() + std::ptrdiff_t(last));
}

void UITextViewEX::LayoutRows()
{
    m_rows.clear();
    std::size_t rowStart = 0;
    std::int64_t used = 0;
    for (std::size_t i = 0; i < m_pieces.size(); ++i) {
        const UIString& piece = *m_pieces[i];
        used += piece.GetWidth() + kPieceGap;
        // At width 200, pieces of 80, 60 and 50 bring `used` to 85, 150 and 205; 205 + 15 is over
        // 200, so the third opens a new row with `used` at 55. Glued pieces count their gap too,
        // though OnDraw closes it.
        if (m_width < used + kRowEndRoom || piece.IsLineBreak()) {
            AddRow(rowStart, i);
            rowStart = i;
            // A line-break piece is the first of its new row but takes no width, as OnDraw skips
            // it.
            used = piece.IsLineBreak() ? 0 : piece.GetWidth() + kPieceGap;
        }
    }
    // The last row is closed by no later piece, so it is added here; even a text without pieces
    // leaves one empty row.
    AddRow(rowStart, m_pieces.size());
    UpdateScrollBar();
}

void UITextViewEX::OnDraw()
{
    if (m_transparent) {
        ClearDC(kKeyColor);
        if (m_parent) {
            m_parent->Invalidate();
        }
    } else {
        ClearDC(GetViewerColor());
    }
    int y = kFirstRowY;
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        // Rows above the first visible one are hidden without moving `y`, so the first visible row
        // stands at kFirstRowY. All rows after it are placed, also those below the lower edge.
        if (std::int64_t(i) < m_firstRow) {
            for (UIString* piece : m_rows[i]) {
                piece->SetShow(0);
            }
            continue;
        }
        int x = 0;
        for (UIString* piece : m_rows[i]) {
            if (piece->IsLineBreak()) {
                continue;
            }
            piece->SetShow(1);
            if (piece->GetGlue()) {
                // After a 30 pixel word at the row's start x is 35, and a glued piece steps back
                // to 30. At a row's start the result is held at 0.
                x = std::max(x - kPieceGap, 0);
            }
            piece->Move(x, piece->GetImage().empty() ? y : y - UIString::kIconTextY);
            x += piece->GetWidth() + kPieceGap;
        }
        y += kRowHeight;
    }
    UpdateScrollBar();
}
