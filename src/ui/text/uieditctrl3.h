#pragma once

#include "ui/text/uieditctrl2.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class UIItemTagButton;
class UIScrollBar;

// The multi-line text input of mails, notes and posts. The whole text is one string with CR LF
// line breaks, as in any edit control; the control wraps it by pixel width into lines of 14
// pixels, keeps a vertical scroll bar on its right edge, moves the caret across lines itself,
// and breaks the line on Enter (or, when so set, sends Enter to the parent). Item links stand in
// the text as placeholders under child buttons kept per line. Lines, caret line and line copies
// are rebuilt at every draw. Owned by its parent window; main thread only.
class UIEditCtrl3 : public UIEditCtrl2 {
public:
    static constexpr int kDefaultLineHeight = 14;
    static constexpr int kScrollBarWidth = 10;
    static constexpr std::uint32_t kItemLinkColor = 0x82F2E1;

    ~UIEditCtrl3() override;
    void Resize(int width, int height) override;
    void OnCreate(int width, int height) override;
    void OnDraw() override;
    // Three lines per notch (towards the player: down), only while the scroll bar is shown.
    void OnWheel(int delta) override;
    // 0 Enter, 7/9/10 scrolling (answer: lines moved), 18/19 Up/Down, 256 keys (answer 3: the
    // language object does not see the key); others as a single-line control.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;
    // As a single-line control; item links in the text become placeholders with buttons.
    void SetText(std::string_view text) override;
    void DrawEditText() override;
    // After a cut, the focus edit's language object is given the cut text.
    void ClampToMaxLength() override;
    // Shows the bar only when more lines than fit (one extra line at the top does not count).
    virtual void UpdateScrollBar();

    // The composed lines of the last draw joined; they are cleared.
    std::string TakeComposedText();
    // The colour (red in the low byte) as every item-link button's text colours.
    void SetItemLinkColor(std::uint32_t color);

    void SetEnterSends(bool sends) { m_enterSends = sends; }
    const std::vector<std::string>& GetLines() const { return m_lines; }
    const std::vector<bool>& GetHardBreaks() const { return m_hardBreaks; }
    const std::vector<std::vector<UIItemTagButton*>>& GetItemButtonLines() const { return m_itemButtonLines; }
    UIScrollBar* GetScrollBar() const { return m_scrollBar; }
    bool IsScrollBarShown() const { return m_scrollBarShown; }
    int GetLineCount() const { return m_lineCount; }
    void SetLineCount(int count) { m_lineCount = count; }
    int GetFirstVisibleLine() const override { return m_firstVisibleLine; }
    int GetLineHeight() const override { return m_lineHeight; }
    int GetCaretLine() const { return m_textY; }

protected:
    // Takes `bar` (a child from now on) as the vertical bar, `inset` pixels left of the right
    // edge over the whole height. OnCreate installs the light dialog bar; a skinned edit
    // installs its own instead.
    void InstallScrollBar(UIScrollBar* bar, int inset, int width, int height);
    // Wraps the text at the width the scroll bar leaves and repairs the lines.
    void WrapLines(std::string_view text);
    // Rewraps each line at the full width and keeps link placeholders on one line.
    void RepairWrappedLines();

private:
    int VisibleLines() const { return m_height / m_lineHeight; }
    // The top of a shown line, its text and its link buttons: the mail bodies (window ids 487
    // and 474) draw their lines one pixel lower.
    int ShownLineY(int line) const;
    // Byte position in the text (charset tag not counted) where the line starts.
    int LineStart(int line) const;
    // Where the line's text starts: behind the LF of a preceding hard break.
    int ContentStart(int line) const;
    // Where the line's text ends: before its CR.
    int ContentEnd(int line) const;
    int LocateCaretLine(int caret) const;
    int ScrollBy(int lines);
    void HandleKey(int virtualKey);
    void MoveVertically(bool up);
    // The caret's line, column, bytes after it, line copies and pixel x.
    void UpdateCaretPlace(int caret);
    void FollowCaret(int caretLine, int caret);
    // Repairs the navigation placeholders as a single line does (a bracket deleted next to
    // the caret takes the whole placeholder and its button); true when the text changed.
    bool CheckNaviPlaceholders();
    void ApplyItemLinks(std::string_view text);
    void PlaceItemButtons();
    // Places the navigation-link buttons over their placeholders on the line (out of sight
    // when the line is) and gives the line with each placeholder as its link's markup.
    std::string LayoutLineLinks(int line, int y, bool visible);

    std::vector<std::vector<UIItemTagButton*>> m_itemButtonLines; // children, deleted with them
    std::vector<std::string> m_composedLines;
    UIScrollBar* m_scrollBar = nullptr; // a child
    int m_scrollBarInset = kScrollBarWidth;
    bool m_scrollBarShown = false;
    int m_lineHeight = kDefaultLineHeight;
    int m_lineCount = 0;
    int m_caretLineLength = 0;
    int m_caretColumn = 0;
    int m_bytesAfterCaret = 0;
    int m_caretX = 0;
    int m_targetColumn = 0;
    int m_targetCaret = 0;
    int m_firstVisibleLine = 0;
    bool m_scrolledByUser = false;
    bool m_movingUp = false;
    bool m_movingDown = false;
    std::string m_previousLine;
    std::string m_nextLine;
    std::vector<std::string> m_lines;
    std::vector<bool> m_hardBreaks;
    bool m_afterUp = false;
    bool m_enterSends = false;
    int m_tagLength = 0;
};
