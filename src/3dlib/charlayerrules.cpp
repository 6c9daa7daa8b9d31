/*
 * Picks the item motion to draw with a head's action, aligns two motions by their first attach
 * points and divides integers by a clip's zoom, keeping no state between calls.
 */
#include "3dlib/charlayerrules.h"

#include "3dlib/actres.h"
#include "platform/clock.h"
#include "resource/floattoint.h"
#include "state/clientstate.h"

#include <cmath>
#include <optional>

bool IsBattleAction(int action)
{
    return (action >= 32 && action <= 39) || (action >= 80 && action <= 95);
}

const CMotion* StartItemAnimation(
    const CActRes* head, const CActRes* item, int action, int motion, std::uint32_t clockMs, int& shown)
{
    if (!head || !item || action < 0 || action >= item->GetActionCount()) {
        return nullptr;
    }
    const int headFrames = int(head->GetAction(action).size());
    const int itemFrames = int(item->GetAction(action).size());
    if (!CClientState::IsItemAnimated(headFrames, itemFrames)) {
        return nullptr;
    }
    const std::optional<int> frame = CClientState::ItemAnimationFrame(
        headFrames, itemFrames, item->GetDelay(action), motion, plat::MsSince(plat::Ms32(), clockMs));
    if (!frame) {
        return nullptr;
    }
    // Written only on success, so after a null return the caller's value still stands.
    shown = *frame;
    return &item->GetMotion(action, shown);
}

bool AttachOffset(const CMotion& from, const CMotion& to, int& dx, int& dy)
{
    // Emptiness is tested first because front() on an empty list is undefined.
    if (from.attachPoints.empty() || to.attachPoints.empty()
        || from.attachPoints.front().attribute != to.attachPoints.front().attribute) {
        return false;
    }
    // Adding this to the second motion's position makes both points coincide: 10 and 4 give 6.
    dx = from.attachPoints.front().x - to.attachPoints.front().x;
    dy = from.attachPoints.front().y - to.attachPoints.front().y;
    return true;
}

int DivideByClipScale(int value, float scale)
{
    // Returning early at 1 also spares values beyond 2^24 the rounding of a float conversion.
    if (scale == 1.0f || scale == 0.0f || !std::isfinite(scale)) {
        return value;
    }
    return TruncToInt32(float(value) / scale).value_or(value);
}
