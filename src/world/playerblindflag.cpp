/*
 * Defines the one process-wide flag, which starts as not blind.
 */
#include "world/playerblindflag.h"

int PlayerBlindFlag = 0;
