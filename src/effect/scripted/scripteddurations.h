#pragma once

// The life in steps of a scripted effect id; 0 for an id outside 0..1657.
int GetScriptedEffectDuration(int effectId);
