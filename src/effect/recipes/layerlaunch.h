#pragma once

#include <initializer_list>
#include <string_view>

class CEffectPrim;
class CQenEffect;
struct SPrimPart;

// Set-up steps of the layered launchers: the routines that follow their master and launch one
// band primitive on a set frame, then fill its part records.
namespace recipe {

// Follows the master and, on those frames of the effect only, launches a band primitive of the
// kind (render flags 5, the effect's duration, the one texture); null on other frames or
// without a world.
CEffectPrim* FollowAndLaunchOn(CQenEffect& effect, std::initializer_list<int> frames, int kind, std::string_view texture);
inline CEffectPrim* FollowAndLaunchAt(CQenEffect& effect, int frame, int kind, std::string_view texture)
{
    return FollowAndLaunchOn(effect, { frame }, kind, texture);
}
// A part switched on from its first frame.
SPrimPart& PartOn(SPrimPart& part);
// The effect's height raised by `rise` (its y lowered) until the next call follows the master.
void RaiseEffect(CQenEffect& effect, float rise);

} // namespace recipe
