#pragma once

#include "ui/window/uiwindow.h"

#include <cstdint>
#include <span>
#include <string_view>

class UIEditCtrl;
class UIEditCtrl2;
struct SCompanionName;

// What the homunculus, mercenary and pet information windows share: the name edit, the
// value gauges, renaming the companion and the texts of value bands. Main thread only.

// The name edit of the window at (x, y): the companion's name, or its job's name while it has
// none (which the edit then keeps as the name). The window owns the edit.
UIEditCtrl2* MakeCompanionNameEdit(UIWindow& window, SCompanionName& name, int job, int x, int y);

// An HP or SP gauge of the window at (117, y), 85 x 9, reading the companion's two values.
template <class TGauge>
void AddCompanionGauge(UIWindow& window, int y, const std::int32_t* current, const std::int32_t* maximum)
{
    auto* gauge = new TGauge;
    gauge->Create(85, 9);
    gauge->Move(117, y);
    gauge->SetValuePointers(current, maximum);
    window.AddChild(gauge);
}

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

// A band of a companion's value (intimacy, hunger) up to `high`, and the message of its text.
struct SCompanionBand {
    std::int32_t high = 0;
    int msg = 0;
};
// The message of the first band holding the value; below 0 or beyond the last band, the
// unknown-state text (676).
int CompanionBandMsg(std::span<const SCompanionBand> bands, std::int32_t value);
