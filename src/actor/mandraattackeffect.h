#pragma once

#include "actor/renderobject.h"

#include <cstdint>

// A one-shot attack sprite played on the target after a delay: it shows its frames once,
// holds the last and ends. Owned by the world's object list; main thread only.
class CMandraAttackEffect final : public CRenderObject {
public:
    CMandraAttackEffect();

    // 14: value 1 the target's server id, value 2 a float of delay frames or 0, value 3 the
    // attacker's job. Other ids are ignored.
    std::intptr_t SendMsg(CGameObject* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;
    bool OnProcess() override;

    float m_delay = 0;
};

// The sprite pair, without its extension, of the attack a job plays on its target.
const char* MandraSpriteOfJob(int job);
