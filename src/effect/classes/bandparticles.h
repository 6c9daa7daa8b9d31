#pragma once

#include <vector>

class CEffect;
class CParticle;

// Bands of pooled quads standing around an effect's position, built as a strip whose
// neighbouring quads share an edge: a ring when the turn between segments closes the circle, a
// twisting ribbon when the band also climbs. Each segment keeps its look in its own fields
// (radius m_size, foot height m_speed, tilt m_iWork[1], start turn m_angle, turn per segment
// m_iWork[2], climb per segment m_fWork[0]), so an effect widens or turns a band by changing
// them and shaping it again. Used by the effect classes that nothing in the registry creates.
struct SBandLook {
    const char* texture = nullptr;
    int segments = 21;
    float radius = 10;
    float footHeight = 0;
    float height = 10;
    int tilt = 90;
    int startDegrees = 0;
    int turnDegrees = 18;
    float climb = 0;
    int red = 255;
    int green = 255;
    int blue = 255;
    int alpha = 255;
    int row = 0;
};

// Appends a band's segments (m_index 0..segments - 1) to `band`, shaped; pool failures leave
// segments out.
void AddBand(const CEffect& effect, std::vector<CParticle*>& band, const SBandLook& look);
// Places every segment at the effect's position and rebuilds its corners from its fields; the
// first segment of each row only seeds the strip.
void ShapeBands(const CEffect& effect, const std::vector<CParticle*>& band);
// Draws every segment but the seeding ones, the texture stretched along each band.
void RenderBands(const std::vector<CParticle*>& band, int segments);

// An alpha falling linearly from `start` to 0 over `life` steps (0 for a life of 0 or less).
int LinearFade(int start, int age, int life);

// A pooled quad of the effect at its position: the effect's id, an index and type 1, the
// texture and corners on the unit square; null when the pool has none.
CParticle* NewEffectQuad(const CEffect& effect, int renderFlags, const char* texture, int index);
