#pragma once

#include <functional>

// The mouse clip ("MouseExclusive" keeps the cursor inside the game window) can be suspended
// while something outside the game needs the cursor, such as a browser. Suspensions count, so
// the player's saved option is never changed for them. Main thread only.

void SuspendMouseClip();
// Ends one suspension; the clip applies again when the last one ends.
void ResumeMouseClip();
bool IsMouseClipSuspended();
// Called with the new state each time the suspension starts or ends, so the owner of the
// window can release or apply the clip at once. Empty: nobody listens.
void SetMouseClipListener(std::function<void(bool suspended)> listener);
