#pragma once

// 1 while the server runs its event: actors that allow it are drawn as one of three event
// monsters, chosen by the day of the month. Written by the game packet handlers, read by the
// body drawing; main thread only.
extern int g_eventSpriteFlag;
