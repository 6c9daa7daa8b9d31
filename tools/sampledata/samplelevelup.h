#pragma once

class CSampleFiles;

// The pictures of a character's growth and of strong hits: the clips of the base and job level
// effects (and of the fallen level's), each over a flat texture of its own colour, and the two
// lens flashes of a critical hit.
void AddSampleLevelUpEffects(CSampleFiles& files);
