#pragma once

// 1 while status 260 runs on the own character (the disguise view): actors that allow it are
// drawn as one of three event monsters, chosen by the day of the month. Written by the status
// handlers of the game mode, read by the body drawing; main thread only.
extern int g_eventSpriteFlag;
