/*
 * Defines the two companion globals, starting with no companion or cell.
 */
#include "world/companionflag.h"

int PlayerHasCompanion = 0;
int CompanionMarkedCell[2] = { 0, 0 };
