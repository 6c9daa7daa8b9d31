#pragma once

#include <string>
#include <string_view>

// An edit control in which item links can be entered: the chat input lines, the mail text
// and the NPC text-input dialog's input implement it, so the item-tag objects can read and
// place against them without knowing their classes. The implementing class is a UIWindow;
// position and size are the window's. Main thread only.
class IItemTagEdit {
public:
    virtual ~IItemTagEdit() = default;

    // The text as the player sees it now, and the most bytes it may hold.
    virtual std::string GetTagEditText() const = 0;
    virtual int GetMaxTextLength() const = 0;
    // Replaces the text and puts the caret at its end (the mail text and the dialog input; the
    // chat input lines take their text through the language object instead).
    virtual void SetTagEditText(std::string_view text) = 0;
    // The index of the first character shown (a single-line edit scrolled to the right).
    virtual int GetFirstVisibleChar() const { return 0; }
    // The y at which the edit draws its text.
    virtual int GetTextRow() const { return 0; }
    // Multi-line edits: the height of a line and the first line shown.
    virtual int GetLineHeight() const { return 0; }
    virtual int GetFirstVisibleLine() const { return 0; }
};
