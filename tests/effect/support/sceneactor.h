#pragma once

#include "actor/gameactor.h"

#include <array>
#include <cstdint>

// An actor of an effect scene that stands where it is put.
class SceneActor final : public CGameActor {
public:
    SceneActor(std::uint32_t id, std::array<float, 3> position)
    {
        m_gid = id;
        m_pos = position;
    }
    bool OnProcess() override { return true; }
};
