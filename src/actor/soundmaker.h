#pragma once

#include "actor/renderobject.h"

#include <array>
#include <cstdint>
#include <string>

struct SWorldSound;

// An ambient sound source of the map: a rectangle of width x height world units around its
// position that plays its wave, from the point of the rectangle nearest the player's side,
// once per cycle while the player is near. Draws nothing and lives as long as the world. Made
// by the world loader for each sound source; main thread only.
class CSoundMaker : public CRenderObject {
public:
    CSoundMaker();

    // 14: value 1 points at the world file's sound source (SWorldSound). Other ids are ignored.
    std::intptr_t SendMsg(CGameObject* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;
    // Never ends by itself.
    bool OnProcess() override;
    void Render(const CMatrix&) override { }

    // Where the line from the source toward a point leaves the rectangle; the point itself when
    // it lies inside (or on the source), so that the sound then plays where the player is.
    std::array<float, 2> EmittingPoint(float x, float z) const;

    std::string m_waveName;
    float m_volume = 100.0f;
    std::int32_t m_width = 3;
    std::int32_t m_height = 3;
    float m_range = 1.0f;
    float m_reach = 4.2426405f; // the rectangle's diagonal
    std::uint32_t m_lastPlayTime = 0;
    std::uint32_t m_cycle = 0; // ms

protected:
    // Plays the wave at an offset from the player.
    virtual void PlayAt(float dx, float dz) const;
};
