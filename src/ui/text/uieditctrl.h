#pragma once

#include "ui/text/itemtagedit.h"
#include "ui/window/uiwindow.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The single-line text input control. While it is the window manager's focus edit, the one
// language object (g_Language) owns the live text, caret, selection and composition and
// applies every key; the control loads its text into that object when it gains the focus,
// copies it back at every draw and when it loses the focus, and draws the result scrolled so
// that the caret stays visible. Unfocused, the control's own text is the truth. Caret, anchor
// and scroll offset are byte offsets that step by whole characters of the service's code
// page. Owned by its parent window; main thread only.
class UINaviLinkButton;

class UIEditCtrl : public UIWindow, public IItemTagEdit {
public:
    static constexpr int kDefaultMaxLength = 255;
    static constexpr std::uint32_t kNaviLinkColor = 0x9E68F0;

    UIEditCtrl();
    ~UIEditCtrl() override;

    bool IsEditable() const override { return !m_disabled; }
    void OnDraw() override;
    void OnSetFocus() override;
    void OnKillFocus() override;
    void OnLBtnDown(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    // 0 (Enter): tells the parent, then empties the language object unless the text is kept.
    // 98 (an item link clicked; value 3 an SItemInfo*): shows the item. 153 (value 1 a text):
    // InsertNaviLink. 256 (a key before the language object sees it): 0, the language object
    // handles it.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;
    int GetWndKind() const override { return 2; }
    // Replaces the whole text (cut to the maximum length); the focus edit selects all of it,
    // another control puts its caret at the end.
    virtual void SetText(std::string_view text);
    virtual void DrawEditText();
    // A text longer than the maximum length is cut before the character that crosses it and
    // padded with " " to exactly the limit when a double-byte character straddled it.
    virtual void ClampToMaxLength();

    // The text; the focus edit first takes the language object's, composition included.
    const std::string& GetText();
    // Bytes of the language object's text (no composition) for the focus edit, else of the text.
    int GetTextLength() const;
    // The text with every navigation placeholder replaced by its markup, as of the last draw;
    // empty while the text holds no navigation link.
    std::string GetCompText() const { return m_compText; }
    void SelectAll();
    // Caret and anchor at the position, clamped to the text. The language object follows only
    // while this control is the focus edit: it holds another control's text otherwise.
    void SetCaret(int position);
    void MoveCaretToEnd();
    // The colour of the whole field, or of its inside when it has a border.
    void SetFillColor(int red, int green, int blue);
    // The colour of the one-pixel border, drawn only once SetNoBorder(false) gives the field
    // one. Stores the colour only; the owner clears the no-border flag itself.
    void SetBorderColor(int red, int green, int blue);
    // `secondColor` -1 draws the text once, another value doubled in that colour.
    void SetTextColor(int red, int green, int blue, std::int32_t secondColor);
    // The text cut by characters from the end until it and "..." fit the width in pixels
    // (font kind 0, size 12); the text itself when it fits.
    std::string ShortenText(std::string_view text, int width);
    // Copies text, caret and selection from the language object and keeps the caret visible.
    void SyncFromInput();
    bool IsFocusEdit() const;

    // Links in the text (uieditctrl_links.cpp). A link stands in the text as a placeholder,
    // "<" + its display text cut to half the control's width + ">", under a child button that
    // keeps the link's markup; the composed text puts the markup back.
    // Puts the navigation link of the text into the line (a control holds at most one; a new
    // one replaces the old in place). A text without navigation markup replaces the whole text.
    // Nothing is inserted when the result would pass the maximum length or the markup is not
    // closed.
    void InsertNaviLink(std::string_view text);
    static bool HasItemLinkTag(std::string_view text);
    static bool HasNaviLinkTag(std::string_view text);
    // The text with every item link of a known item as its placeholder; other links are
    // dropped, and an unclosed link is cut off.
    std::string ConvertItemLinks(std::string_view text);
    const std::vector<UIWindow*>& GetLinkButtons() const { return m_linkButtons; }

    // The edit as the item-tag objects see it.
    std::string GetTagEditText() const override;
    int GetMaxTextLength() const override { return m_maxLength; }
    void SetTagEditText(std::string_view text) override;
    int GetFirstVisibleChar() const override { return m_scrollOffset; }
    int GetTextRow() const override { return m_textY; }

    // Plain settings the owning window sets after creating the control.
    void SetHoverText(std::string_view text) { m_hoverText = text; }
    // A text drawn in its own colour (red in the low byte) while the field is empty and
    // nothing is being composed, telling the player what to type.
    void SetGuideText(std::string_view text, std::uint32_t color)
    {
        m_guideText = text;
        m_guideColor = color;
    }
    void SetPasswordChar(int fill) { m_passwordChar = fill; }
    int GetPasswordChar() const { return m_passwordChar; }
    std::uint32_t GetTextColor() const { return m_textColor; }
    // Overwrites the text and the composition with zeros before emptying them, and empties the
    // language object's copy while this is the focus edit (password fields).
    void WipeText();
    int GetMaxLength() const { return m_maxLength; }
    void SetMaxLength(int bytes) { m_maxLength = bytes; }
    void SetNoBorder(bool noBorder) { m_noBorder = noBorder; }
    void SetFixedStart(bool fixed) { m_fixedStart = fixed; }
    void SetTextYOffset(int offset) { m_textYOffset = offset; }
    void SetKeepTextOnEnter(bool keep) { m_keepTextOnEnter = keep; }
    void SetDisabled(bool disabled) { m_disabled = disabled; }
    bool IsDisabled() const { return m_disabled; }
    // A control that ignores clicks for the keyboard focus (a recording being played back must
    // not be typed into); the focus can still be given to it directly.
    void SetFocusOnClick(bool focusOnClick) { m_focusOnClick = focusOnClick; }
    bool TakesFocusOnClick() const { return m_focusOnClick; }
    int GetCaret() const { return m_caret; }
    int GetAnchor() const { return m_anchor; }
    int GetScrollOffset() const { return m_scrollOffset; }
    int GetTextY() const { return m_textY; }

protected:
    // Pixels the text may use: the width less the margins.
    int UsableWidth() const { return m_width - 12; }
    // Width of the first `bytes` bytes of the text in font kind 0, size 12.
    int PrefixWidth(std::string_view text, int bytes);
    // The text as shown unfocused: fill characters for a password, else the text.
    std::string ShownText() const;
    // Where the text starts: scrolled left by the hidden bytes unless it has a fixed start.
    int TextStartX();
    // Draws the shown text at (x, text y) in the colour, doubled with the second colour.
    void DrawShownText(int x, std::string_view text, std::uint32_t color);
    void DrawShownText(int x, int y, std::string_view text, std::uint32_t color, bool bold);
    // The focus edit's text as drawn: the password fill, or the language's charset tag and
    // the text.
    std::string FocusedShownText() const;
    // The focus edit's drawing after its sync, the text starting at (textX, textY): the
    // selection or composition box, the text (in bold when asked) and the blinking caret, whose
    // positions are measured in the plain weight.
    void DrawFocusedText(int textX, int textY, bool bold);
    // The unfocused drawing: the text, then the parent's redraw of a fixed-start control and
    // the composed text.
    void DrawUnfocused(int x, std::string_view text, std::uint32_t color);
    // The selection highlight from x over the whole height, clipped to the text area.
    void DrawSelection(int x, int width);
    // The guide text at (x, text y) while the text and the composition are empty.
    void DrawGuideText(int x);
    // Places the navigation-link buttons over their placeholders, keeps the caret out of them
    // and rebuilds the composed text, which is empty while the text holds no navigation link.
    void LayoutLinkButtons();
    bool HasNaviLinkButton() const;
    // True when the button's link was removed or the text repaired (a bracket of the
    // placeholder deleted next to the caret takes the whole placeholder and its button).
    bool CheckLinkPlaceholder(UINaviLinkButton* button);
    // The link's display text as it stands in the placeholder, without brackets.
    std::string LinkDisplayText(const UINaviLinkButton& button);
    // Takes the button out of the list and deletes it.
    void RemoveLinkButton(UIWindow* button);

    int m_anchor = 0;
    int m_caret = 0;
    int m_passwordChar = 0;
    int m_maxLength = kDefaultMaxLength;
    bool m_noBorder = true;
    int m_backRed = 255, m_backGreen = 255, m_backBlue = 255;
    int m_borderRed = 0, m_borderGreen = 0, m_borderBlue = 0;
    std::uint32_t m_textColor = 0;
    std::int32_t m_secondTextColor = -1;
    int m_scrollOffset = 0;
    int m_textY = 0;
    bool m_fixedStart = false;
    std::string m_hoverText;
    std::string m_guideText;
    std::uint32_t m_guideColor = 0;
    bool m_disabled = false;
    bool m_focusOnClick = true;
    std::string m_text;
    int m_textYOffset = 0;
    bool m_keepTextOnEnter = false;
    std::vector<UIWindow*> m_linkButtons; // children of this control, deleted with them
    std::string m_compText;

    // Places the candidate or key-stroke window under (or above) the local x.
    void PlaceImeWindow(UIWindow* window, int localX);
    // Whether the caret may blink: not in a chat line while the player is not typing.
    bool CaretAllowed() const;

private:
    // The scroll-offset rules after a sync moved the caret from `oldCaret`.
    void UpdateScroll(int oldCaret, bool clamped);
};
