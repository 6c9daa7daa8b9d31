#pragma once

// Non-zero while the own character has a companion; the companion packets set it. The world
// keeps marked actors and the camera draws the companion's marked cell only then. Main
// thread only.
extern int PlayerHasCompanion;
// The companion's marked cell (x, y); (0, 0) is none.
extern int CompanionMarkedCell[2];
