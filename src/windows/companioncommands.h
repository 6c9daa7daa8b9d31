#pragma once

#include <string_view>

class UIEditCtrl;
struct SCompanionName;

// What the homunculus and pet information windows share: renaming the companion from the
// window's name edit, and the answer of the feed confirmation. Main thread only.

// The message texts and the game-mode message of one companion's rename.
struct SCompanionRename {
    int tooLongMsg = 0; // the name has 24 bytes or more
    int confirmMsg = 0; // "%s" is the new name
    int modeMsg = 0; // carries the new name, zero-terminated
};

// Renames the companion to the edit's text after the player confirmed it: refused with a box
// when the name is too long, holds item links or a forbidden word (the last restores the edit),
// and kept as it is unless the answer is yes: "no" restores the edit, and a box that was not
// shown (another box is open, the program quits) changes nothing. True when renamed.
bool RenameCompanion(UIEditCtrl& edit, SCompanionName& name, const SCompanionRename& texts);

// The answer of the feed confirmation: on yes, the refusal text while a trade window is open,
// else the game-mode message with value 1.
void AnswerFeedBox(int answer, int tradeRefusalMsg, int modeMsg);
