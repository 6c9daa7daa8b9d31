/*
 * Holds one plain flag, false until set, without any locking.
 */
#include "ui/controls/uicontrolhooks.h"

namespace {
bool g_replayPlaying = false;
} // namespace

void SetReplayPlaying(bool playing)
{
    g_replayPlaying = playing;
}

bool IsReplayPlaying()
{
    return g_replayPlaying;
}
