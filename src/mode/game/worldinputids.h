#pragma once

#include "state/companionselection.h"

// The numbers the world input and the targeting share: the cursor pictures of the game mode
// and the places of a companion's six selection fields in the client state.
namespace worldinput {

constexpr int kCursorPlain = 0;
constexpr int kCursorTalk = 1;
constexpr int kCursorTurn = 4;
constexpr int kCursorAttack = 5;
constexpr int kCursorPortal = 7;
constexpr int kCursorPickUp = 9;
constexpr int kCursorAim = 10;
constexpr int kCursorAimOn = 11;
constexpr int kCursorBlocked = 13;

// The display job of a warp portal: never targeted, named or under the ground cursor.
constexpr int kWarpPortalJob = 45;

using companionselection::kCellCommanded;
using companionselection::kClickConsumed;
using companionselection::kSelected;
using companionselection::kSelectedTarget;
using companionselection::kSelectedX;
using companionselection::kSelectedY;

} // namespace worldinput
