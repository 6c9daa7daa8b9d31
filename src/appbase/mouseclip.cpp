/*
 * Counts suspensions of the mouse clip and tells one listener when the first begins and the last
 * ends.
 */
#include "appbase/mouseclip.h"

#include <utility>

namespace {

int s_suspensions = 0;
std::function<void(bool)> s_listener;

} // namespace

void SuspendMouseClip()
{
    if (++s_suspensions == 1 && s_listener) {
        s_listener(true);
    }
}

void ResumeMouseClip()
{
    // A resume without a suspension is ignored, so the count cannot go negative.
    if (s_suspensions == 0) {
        return;
    }
    if (--s_suspensions == 0 && s_listener) {
        s_listener(false);
    }
}

bool IsMouseClipSuspended()
{
    return s_suspensions > 0;
}

void SetMouseClipListener(std::function<void(bool suspended)> listener)
{
    // A new listener is not told the current state, only later changes.
    s_listener = std::move(listener);
}
