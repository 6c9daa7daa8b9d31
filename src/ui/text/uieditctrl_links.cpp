/*
 * Keeps navigation links in the text as bracketed placeholders, while the full link stays as the
 * payload of a child button in m_linkButtons. InsertNaviLink creates the pair, and
 * LayoutLinkButtons checks it through CheckLinkPlaceholder, moves the button over its placeholder
 * and builds m_compText with the payload put back. These searches depend on LinkDisplayText giving
 * the same shortened name that was inserted, half the control's width at most. ConvertItemLinks is
 * separate: it turns item link markup into bracketed names and creates no buttons.
 */
#include "appbase/language.h"
#include "ui/controls/uinavilinkbutton.h"
#include "ui/text/tagmgr.h"
#include "ui/text/uieditctrl.h"
#include "ui/text/uiitemtagctrl.h"
#include "ui/uimetrics.h"
#include "ui/uisupport.h"
#include "ui/window/uitags.h"

#include <algorithm>

namespace {

// The x given to a button whose placeholder starts at or before the first visible byte of a
// scrolled line.
constexpr int kOutOfSightX = 1000;

} // namespace

bool UIEditCtrl::HasItemLinkTag(std::string_view text)
{
    return Contains(text, kTagItemLinkOpen) || Contains(text, kTagItemLinkClose);
}

bool UIEditCtrl::HasNaviLinkTag(std::string_view text)
{
    return Contains(text, kTagNaviLinkOpen) || Contains(text, kTagNaviLinkClose);
}

std::string UIEditCtrl::LinkDisplayText(const UINaviLinkButton& button)
{
    return ShortenText(CTagMgr::FormatNaviLink(button.GetPayload(), false), m_width / 2);
}

// Takes the pointer out of the list before the child is removed, so m_linkButtons keeps no entry
// for a button that is gone.
void UIEditCtrl::RemoveLinkButton(UIWindow* button)
{
    m_linkButtons.erase(std::remove(m_linkButtons.begin(), m_linkButtons.end(), button), m_linkButtons.end());
    RemoveChild(button, true);
}

// Puts a new navigation link into the text and drops the buttons of earlier ones. A text without
// navigation tags replaces the whole content instead. If an old placeholder was found, the new one
// takes its place: "go <A> now" keeps "go " and " now". Otherwise the converted text is appended.
void UIEditCtrl::InsertNaviLink(std::string_view text)
{
    const std::string current = GetText();
    std::string before;
    std::string after;
    bool replacing = false;
    // A copy, since RemoveLinkButton erases from m_linkButtons during the loop.
    const std::vector<UIWindow*> buttons = m_linkButtons;
    for (UIWindow* window : buttons) {
        auto* old = dynamic_cast<UINaviLinkButton*>(window);
        if (!old) {
            continue;
        }
        const std::string placeholder = "<" + LinkDisplayText(*old) + ">";
        const std::size_t at = current.find(placeholder);
        if (at != std::string::npos) {
            before = current.substr(0, at);
            after = current.substr(at + placeholder.size());
            replacing = true;
        }
        RemoveLinkButton(old);
    }
    if (!HasNaviLinkTag(text)) {
        SetText(text);
        return;
    }
    // Only a whole link is taken: "<NAVIL>" and, after it, "</NAVIL>".
    const std::string payload = CTagMgr::GetNaviLinkPayload(text);
    const std::size_t open = text.find(kTagNaviLinkOpen);
    if (open == std::string_view::npos || payload.size() < kTagNaviLinkClose.size()
        || !payload.ends_with(kTagNaviLinkClose)) {
        return;
    }
    // The placeholder in the text is the shortened one the button and the searches use, so a
    // long map name does not lose its link at the next draw.
    const std::string placeholder = "<" + ShortenText(CTagMgr::FormatNaviLink(payload, false), m_width / 2) + ">";
    // The payload includes both tags, so open + payload.size() is the first byte behind the link,
    // and text around the link is kept.
    const std::string converted
        = std::string(text.substr(0, open)) + placeholder + std::string(text.substr(open + payload.size()));
    if (current.size() + converted.size() > std::size_t(std::max(m_maxLength, 0))) {
        return;
    }
    SetText(replacing ? before + placeholder + after : current + converted);
    MoveCaretToEnd();
    auto* button = new UINaviLinkButton;
    button->SetText(placeholder, kNaviLinkColor, 0, kLinkFontSize, false, false);
    button->SetId(UINaviLinkButton::kControlId);
    button->SetPayload(payload);
    AddChild(button);
    m_linkButtons.push_back(button);
}

// Returns false when a complete placeholder exists, and true when the caller must not go on
// placing this button. The loop tries further occurrences because the same name may also stand in
// the text without brackets.
bool UIEditCtrl::CheckLinkPlaceholder(UINaviLinkButton* button)
{
    const std::string display = LinkDisplayText(*button);
    std::size_t at = m_text.find(display);
    if (at == std::string::npos) {
        RemoveLinkButton(button);
        return true;
    }
    // Only the focus edit's caret is the player's; another control's text is repaired when
    // it has the focus again.
    const bool caretCounts = IsFocusEdit() && g_Language && UIItemTagCtrl::CaretRulesApply();
    int anchor = 0;
    // No text position equals -1, so without a counting caret nothing is cut and the language
    // object is not used below.
    int caret = -1;
    if (caretCounts) {
        g_Language->GetSelection(anchor, caret);
    }
    for (; at != std::string::npos; at = m_text.find(display, at + 1)) {
        // A placeholder at the very start has no byte before it, so no opening bracket.
        const bool opened = at > 0 && m_text[at - 1] == '<';
        const bool closed = at + display.size() < m_text.size() && m_text[at + display.size()] == '>';
        if (opened && closed) {
            return false;
        }
        std::size_t cutFrom = std::string::npos;
        // The caret shows which bracket was just deleted. With display "Map", the text "go <Map"
        // and the caret at 7, the match is at 4, so 4 bytes go from 3 and "go " remains. For "go
        // Map>" with the caret at 3, the cut starts at 3.
        if (opened && !closed && caret == int(at + display.size())) {
            cutFrom = at - 1;
        } else if (closed && !opened && caret == int(at)) {
            cutFrom = at;
        }
        if (cutFrom == std::string::npos) {
            continue;
        }
        m_text.erase(cutFrom, display.size() + 1);
        g_Language->ClearInput();
        g_Language->InsertText(m_text);
        RemoveLinkButton(button);
        return true;
    }
    // Brackets are missing but the caret is not beside the gap, so both text and button are left
    // as they are.
    return true;
}

bool UIEditCtrl::HasNaviLinkButton() const
{
    return std::any_of(m_linkButtons.begin(), m_linkButtons.end(),
        [](UIWindow* button) { return dynamic_cast<UINaviLinkButton*>(button) != nullptr; });
}

void UIEditCtrl::LayoutLinkButtons()
{
    // The senders take a composed text for a navigation link in the line: without one it
    // stays empty, so the line goes as typed (item links and all).
    if (!HasNaviLinkButton()) {
        m_compText.clear();
        return;
    }
    // The walk moves along the line: rest is the part still to be searched, shown is the passed
    // part with placeholders, used for positions, and composed is the same part with payloads.
    std::string composed;
    std::string shown;
    std::string rest = m_text;
    const std::vector<UIWindow*> buttons = m_linkButtons;
    for (UIWindow* window : buttons) {
        auto* button = dynamic_cast<UINaviLinkButton*>(window);
        if (!button) {
            continue;
        }
        if (CheckLinkPlaceholder(button)) {
            // The check may have rewritten the text, so the rest is read afresh and the walk ends.
            rest = IsFocusEdit() && g_Language ? g_Language->GetInputText() : m_text;
            break;
        }
        const std::string display = LinkDisplayText(*button);
        const std::string placeholder = "<" + display + ">";
        const std::size_t at = rest.find(placeholder);
        if (at == std::string::npos) {
            continue;
        }
        const std::string before = rest.substr(0, at);
        shown += before;
        if (m_scrollOffset != 0 && std::size_t(m_scrollOffset) >= shown.size()) {
            button->Move(kOutOfSightX, m_textY - 1);
        } else {
            // Measured from the first visible byte: with no scrolling, "go <Map>" puts the button
            // at the width of "go " plus 2.
            button->Move(GetStringWidth(std::string_view(shown).substr(std::size_t(m_scrollOffset)), 0) + 2,
                m_textY - 1);
        }
        if (IsFocusEdit()) {
            // Must run before the placeholder is added to shown, whose size is still the position
            // of the opening bracket.
            UIItemTagCtrl::KeepCaretOutOfTag(int(shown.size()), int(display.size()));
        }
        composed += before + button->GetPayload();
        shown += placeholder;
        rest = rest.substr(at + placeholder.size());
    }
    m_compText = HasNaviLinkButton() ? composed + rest : std::string();
}

std::string UIEditCtrl::ConvertItemLinks(std::string_view text)
{
    if (!Contains(text, kTagItemLinkOpen)) {
        return std::string(text);
    }
    std::string converted;
    std::string_view rest = text;
    while (true) {
        const std::size_t close = rest.find(kTagItemLinkClose);
        if (close == std::string_view::npos) {
            break;
        }
        // Pairs a closing tag with the nearest opening tag before it; an earlier opening tag stays
        // in the converted text and is caught by the cut at the end.
        const std::size_t open = rest.substr(0, close).rfind(kTagItemLinkOpen);
        const std::size_t end = close + kTagItemLinkClose.size();
        if (open == std::string_view::npos) {
            // A closing tag with no link in front of it is plain text.
            converted += rest.substr(0, end);
            rest = rest.substr(end);
            continue;
        }
        converted += rest.substr(0, open);
        const std::string_view body = rest.substr(open + kTagItemLinkOpen.size(), close - open - kTagItemLinkOpen.size());
        std::string name;
        // A link whose name cannot be found vanishes from the text without a placeholder.
        if (ItemLinkToName(body, name)) {
            converted += "<" + ShortenText(name, m_width / 2) + ">";
        }
        rest = rest.substr(end);
    }
    converted += rest;
    // An opening tag left here has no partner, so the text is cut from it onwards and half a link
    // never shows as markup.
    const std::size_t unclosed = converted.find(kTagItemLinkOpen);
    if (unclosed != std::string::npos) {
        converted.resize(unclosed);
    }
    return converted;
}
