#pragma once

#include "state/bookingregion.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class UIComboBoxDefWnd;
class UIEditCtrl;
class UIStaticText;
class UIWindow;

// What the party booking windows (the list 169, the form 168, the own advertisement 164 and
// its job list 170) share: the job groups, the level check, their controls' style and the
// fold of their title bar.

// A group of the job choice: its name and its jobs, the p-th job having the code first + p.
// Group 0 stands for any job (code -1).
struct SBookingJobGroup {
    int nameMsg;
    int firstCode;
    int count;
};
inline constexpr std::array<SBookingJobGroup, 9> kBookingJobGroups { { { 1766, -1, 1 }, { 1755, 1, 4 }, { 1756, 5, 6 },
    { 1757, 11, 13 }, { 1758, 24, 6 }, { 1759, 30, 7 }, { 1760, 37, 6 }, { 1761, 43, 13 }, { 1762, 56, 8 } } };

// The job names of a group, in code order (group 0: the "any job" text alone).
std::vector<std::string> BookingJobNames(int group);

// The level the player typed, or nothing after telling them why not: only digits (box 1770),
// then `lowest` up to the client state's maximum base level (box 2601). Empty reads 0.
std::optional<std::int16_t> TakeBookingLevel(std::string_view text, int lowest);

// The booking windows' level edit (40 x 16, five characters, framed), label and combo (with an
// 80-pixel list), added to the parent.
UIEditCtrl* MakeBookingLevelEdit(UIWindow& parent);
UIStaticText* MakeBookingLabel(UIWindow& parent, int x, int y, int width, int height, std::string_view text, bool bold);
UIComboBoxDefWnd* MakeBookingCombo(UIWindow& parent, int x, int y, int width);

// The booking places from the scripts' region `firstRegion` on, their names added to the
// region combo (the first chosen); empty without scripts.
std::vector<SBookingRegion> FillBookingRegionCombo(UIComboBoxDefWnd& regions, int firstRegion);
// The map combo emptied and filled with the maps of the region at a position (none for a
// position outside the table), the first chosen.
void FillBookingMapCombo(UIComboBoxDefWnd& maps, const std::vector<SBookingRegion>& regions, int position);

// The fold of a booking window to its title bar (or a given height) and back.
struct SBookingFold {
    bool folded = false;
    int restoreHeight = 0;
    void Toggle(UIWindow& window, int foldedHeight);
};
