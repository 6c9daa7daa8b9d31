/*
 * Holds the one definition of the replay flag, initially false.
 */
#include "gamedata/replayflag.h"

bool g_ReplayPlaying = false;
