#pragma once

#include <string>

// The ".str" clip a scripted effect id plays; empty when the id has none. With minEffect the
// simplified clip where the id has one. A numbered name draws its number here, once per launch.
std::string GetScriptedEffectClip(int effectId, bool minEffect);
// How often the clip of an id restarts when it has finished (0: it plays once).
int GetScriptedEffectRepeatMax(int effectId);
