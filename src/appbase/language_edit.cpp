/*
 * Edits the typed text in m_input, where the cursor and the anchor are byte offsets and the bytes
 * between them are the selection. Typing, pasting and deleting all end in InsertText or
 * DeleteSelection, which leave both offsets at the same place. Single cursor steps follow the
 * character boundaries of the current code page. The composition is kept apart from m_input and
 * only joined to it in the copy GetInputText returns. The attached window supplies the Shift and
 * Control state and the clipboard.
 */
#include "appbase/language.h"

#include "platform/codepage.h"
#include "platform/display.h"
#include "platform/virtualkey.h"

#include <algorithm>
#include <optional>
#include <string>

int CLanguage::InsertText(std::string_view text)
{
    DeleteSelection();
    // DeleteSelection returns without clamping when nothing is selected, so the cursor may still
    // lie outside the text, where insert would throw.
    m_cursor = std::clamp(m_cursor, 0, TextLength());
    m_input.insert(static_cast<std::size_t>(m_cursor), text);
    m_cursor += static_cast<int>(text.size());
    m_anchor = m_cursor;
    return m_cursor;
}

void CLanguage::DeleteSelection()
{
    if (m_cursor == m_anchor) {
        return;
    }
    const int start = std::clamp(std::min(m_cursor, m_anchor), 0, TextLength());
    // The lower bound is start, so the erased length can't become negative even when both offsets
    // lie outside the text.
    const int end = std::clamp(std::max(m_cursor, m_anchor), start, TextLength());
    m_input.erase(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
    m_cursor = start;
    m_anchor = start;
}

int CLanguage::PrevBoundary(int pos) const
{
    std::size_t at = 0;
    for (;;) {
        const std::size_t next = plat::CharNext(m_codePage, m_input, at);
        // Keeps the last boundary whose next character reaches pos. In a text of two double-byte
        // characters with pos 4, the walk goes from 0 to 2 and answers 2. A step that doesn't
        // advance, as in an empty text, ends the loop.
        if (next >= static_cast<std::size_t>(pos) || next == at) {
            return static_cast<int>(at);
        }
        at = next;
    }
}

void CLanguage::CursorLeft()
{
    if (m_cursor == 0) {
        return;
    }
    if (m_cursor < 0) {
        m_cursor = 0;
        return;
    }
    m_cursor = PrevBoundary(std::min(m_cursor, TextLength()));
}

void CLanguage::CursorRight()
{
    const int length = TextLength();
    if (m_cursor == length) {
        return;
    }
    if (m_cursor > length) {
        m_cursor = length;
        return;
    }
    m_cursor = static_cast<int>(plat::CharNext(m_codePage, m_input, static_cast<std::size_t>(std::max(m_cursor, 0))));
}

void CLanguage::MoveCursorLeftBy(int bytes)
{
    if (m_cursor == 0) {
        return;
    }
    if (m_cursor < 0) {
        m_cursor = 0;
    } else if (m_cursor - bytes >= 0 && m_cursor - bytes <= TextLength()) {
        // A move that would leave the text is dropped whole, not shortened: from offset 3, moving
        // by 5 stays at 3. Boundaries aren't checked here, so the caller must pass the size of
        // whole characters.
        m_cursor -= bytes;
    }
    // While Shift is held the anchor stays behind, so the move extends or shrinks the selection.
    if (!IsKeyHeld(plat::VK_SHIFT)) {
        m_anchor = m_cursor;
    }
}

void CLanguage::MoveCursorRightBy(int bytes)
{
    const int length = TextLength();
    if (m_cursor == length) {
        return;
    }
    if (m_cursor > length) {
        m_cursor = length;
    } else if (m_cursor + bytes <= length && m_cursor + bytes >= 0) {
        m_cursor += bytes;
    }
    if (!IsKeyHeld(plat::VK_SHIFT)) {
        m_anchor = m_cursor;
    }
}

void CLanguage::SetSelection(int anchor, int cursor)
{
    m_anchor = std::clamp(anchor, 0, TextLength());
    m_cursor = std::clamp(cursor, 0, TextLength());
}

void CLanguage::GetSelection(int& anchor, int& cursor) const
{
    anchor = m_anchor;
    cursor = m_cursor;
}

void CLanguage::GetSelectionRange(int& start, int& end) const
{
    start = std::min(m_anchor, m_cursor);
    end = std::max(m_anchor, m_cursor);
}

void CLanguage::SetPasswordMode(bool password)
{
    m_password = password;
    if (m_window) {
        m_window->SetCompositionEnabled(!password);
    }
}

void CLanguage::ClearInput()
{
    CancelImeComposition();
    m_input.clear();
    m_cursor = 0;
    m_anchor = 0;
    m_readingText.clear();
    m_readingLength = 0;
    m_composition.clear();
    m_compositionCursor = 0;
    m_candidatesUtf8.clear();
    m_candidateCount = 0;
}

std::string CLanguage::GetInputText() const
{
    std::string text = m_input;
    if (!m_composition.empty()) {
        // Only the copy receives the composition; m_input stays as it was, so a cancelled
        // composition leaves nothing to remove.
        text.insert(static_cast<std::size_t>(std::clamp(m_cursor, 0, TextLength())), m_composition);
    }
    return text;
}

void CLanguage::OnChar(std::uintptr_t code, std::intptr_t)
{
    // Control characters other than backspace are dropped, such as the code 3 that Ctrl+C
    // produces; the shortcut itself is handled in OnKeyDown.
    if (code < 0x20 && code != '\b') {
        return;
    }
    if (code == '\b') {
        // CursorLeft moves the cursor but not the anchor, so the character before the cursor
        // becomes the selection that DeleteSelection then removes.
        if (m_cursor == m_anchor) {
            CursorLeft();
        }
        DeleteSelection();
        return;
    }
    std::string bytes;
    // Unpacks the code from its low byte up and stops at the first zero byte: 0x4241 inserts "AB".
    for (; code != 0 && (code & 0xFF) != 0; code >>= 8) {
        bytes.push_back(static_cast<char>(code & 0xFF));
    }
    InsertText(bytes);
}

void CLanguage::OnKeyDown(std::uintptr_t virtualKey, std::intptr_t)
{
    // With Shift held the movement keys leave the anchor alone and so select text. This branch
    // returns first, so Shift wins over Control when both are down.
    if (IsKeyHeld(plat::VK_SHIFT)) {
        switch (virtualKey) {
        case plat::VK_END:
            m_cursor = TextLength();
            break;
        case plat::VK_HOME:
            m_cursor = 0;
            break;
        case plat::VK_LEFT:
            CursorLeft();
            break;
        case plat::VK_RIGHT:
            CursorRight();
            break;
        case plat::VK_INSERT:
            Paste();
            break;
        case plat::VK_DELETE:
            Cut();
            break;
        default:
            break;
        }
        return;
    }
    if (IsKeyHeld(plat::VK_CONTROL)) {
        switch (virtualKey) {
        case 'C':
            Copy();
            break;
        case 'V':
            Paste();
            break;
        case 'X':
            Cut();
            break;
        default:
            break;
        }
        return;
    }
    switch (virtualKey) {
    case plat::VK_END:
        m_cursor = TextLength();
        m_anchor = m_cursor;
        break;
    case plat::VK_HOME:
        m_cursor = 0;
        m_anchor = 0;
        break;
    case plat::VK_LEFT:
        CursorLeft();
        m_anchor = m_cursor;
        break;
    case plat::VK_RIGHT:
        CursorRight();
        m_anchor = m_cursor;
        break;
    case plat::VK_DELETE:
        // As with backspace, the step to the right selects one character for deletion. At the end
        // of the text the cursor can't move, so nothing is deleted.
        if (m_cursor == m_anchor) {
            CursorRight();
        }
        DeleteSelection();
        break;
    default:
        break;
    }
}

void CLanguage::Copy()
{
    if (m_cursor == m_anchor || !m_window) {
        return;
    }
    int start = 0;
    int end = 0;
    GetSelectionRange(start, end);
    start = std::clamp(start, 0, TextLength());
    end = std::clamp(end, start, TextLength());
    const auto length = static_cast<std::size_t>(end - start);
    // A password selection is copied as one asterisk per byte, so its text never reaches the
    // clipboard from here.
    m_window->SetClipboardText(
        m_password ? std::string(length, '*') : m_input.substr(static_cast<std::size_t>(start), length));
}

void CLanguage::Cut()
{
    // Copy has to run first, because DeleteSelection removes the text it reads.
    Copy();
    DeleteSelection();
}

void CLanguage::Paste()
{
    const UIWindow* focus = m_hooks.focusWindow ? m_hooks.focusWindow() : nullptr;
    const UIWindow* macroAnswer = m_hooks.macroAnswerField ? m_hooks.macroAnswerField() : nullptr;
    // Refuses to paste into the macro answer field. Two null pointers also compare equal, so with
    // neither window present nothing is pasted either.
    if (focus == macroAnswer || !m_window) {
        return;
    }
    if (const std::optional<std::string> pasted = m_window->ClipboardText()) {
        InsertText(*pasted);
    }
}
