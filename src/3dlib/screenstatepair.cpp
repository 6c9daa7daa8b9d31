/*
 * Defines the process-wide pair, which starts as kind 0, value 0.
 */
#include "3dlib/screenstatepair.h"

SScreenStatePair g_screenStatePair;
