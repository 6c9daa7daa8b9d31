#include "3dlib/charlayerrules.h"

#include "3dlib/actres.h"
#include "platform/clock.h"
#include "resource/floattoint.h"

#include <cmath>

bool IsBattleAction(int action)
{
    return (action >= 32 && action <= 39) || (action >= 80 && action <= 95);
}

bool IsHeadHiddenByHeadgear(int bottomGear)
{
    return bottomGear == 331 || bottomGear == 1931;
}

const CMotion* StartItemAnimation(
    const CActRes* head, const CActRes* item, int action, int motion, std::uint32_t clockMs, int& shown)
{
    if (!head || !item || action < 0 || action >= item->GetActionCount()) {
        return nullptr;
    }
    const int h = int(head->GetAction(action).size());
    const int k = int(item->GetAction(action).size());
    if (h <= 0 || k <= h || k % h != 0) {
        return nullptr;
    }
    const int perFrame = k / h;
    int delay = TruncToInt32(item->GetDelay(action)).value_or(0);
    if (delay <= 0) {
        delay = 4;
    }
    const std::uint32_t ticks = plat::MsSince(plat::Ms32(), clockMs) / 24u / std::uint32_t(delay);
    const long long index = (long long)(ticks % std::uint32_t(perFrame)) + (long long)motion * perFrame;
    if (index < 0 || index >= k) {
        return nullptr;
    }
    shown = int(index);
    return &item->GetMotion(action, shown);
}

bool AttachOffset(const CMotion& from, const CMotion& to, int& dx, int& dy)
{
    if (from.attachPoints.empty() || to.attachPoints.empty()
        || from.attachPoints.front().attribute != to.attachPoints.front().attribute) {
        return false;
    }
    dx = from.attachPoints.front().x - to.attachPoints.front().x;
    dy = from.attachPoints.front().y - to.attachPoints.front().y;
    return true;
}

int DivideByClipScale(int value, float scale)
{
    if (scale == 1.0f || scale == 0.0f || !std::isfinite(scale)) {
        return value;
    }
    return TruncToInt32(float(value) / scale).value_or(value);
}
