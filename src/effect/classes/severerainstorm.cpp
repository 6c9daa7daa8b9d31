/*
 * Spawns clip particles at random places around a point and steps each one until its clip reports
 * its end through a negative m_life. Update spawns first and then walks the list, so a new drop
 * gets its first step at once. The effect's end goes by m_counter alone, and Release frees the
 * drops still playing.
 */
#include "effect/classes/severerainstorm.h"

#include "effect/classes/ez2strparticle.h"
#include "effect/effectmemorymgr.h"
#include "effect/effectrandom.h"
#include "world/view.h"

#include <algorithm>

namespace {

// A signed offset of 0 to 25 units in steps of 0.1: one draw for the sign, one for the amount.
float DropOffset()
{
    // The sign is drawn before the amount: a 3 and then a 120 give -12.
    const bool minus = EffectRand(10) < 5;
    const float amount = float(EffectRand(251)) * 0.1f;
    return minus ? -amount : amount;
}

} // namespace

CSevereRainStorm::~CSevereRainStorm()
{
    CSevereRainStorm::Release();
}

void CSevereRainStorm::Init()
{
    m_counter = 0;
}

void CSevereRainStorm::SpawnDrop()
{
    const float x = m_pos[0] + DropOffset();
    const float z = m_pos[2] + 10 + DropOffset();
    CEZ2STRParticle* drop = AllocClipParticle(
        { x, m_pos[1], z }, "new_severerainstorm\\new_severerainstorm\\new_severerainstorm.str", false, true);
    if (drop) {
        m_drops.push_back(drop);
        ++m_spawned;
    }
}

void CSevereRainStorm::Update()
{
    if (m_counter % 3 == 0) {
        SpawnDrop();
    }
    std::erase_if(m_drops, [](CEZ2STRParticle* drop) {
        // The life check comes before the step because a freed drop must not be touched again;
        // returning true also takes its pointer off the list.
        if (drop->m_life < 0) {
            FreeParticle(drop);
            return true;
        }
        drop->Step(0, -80, 0);
        return false;
    });
    ++m_counter;
}

void CSevereRainStorm::Render()
{
    const CView* view = EffectView();
    for (CEZ2STRParticle* drop : m_drops) {
        if (view) {
            drop->Render(view->ViewMatrix());
        }
    }
}

void CSevereRainStorm::Release()
{
    for (CEZ2STRParticle* drop : m_drops) {
        FreeParticle(drop);
    }
    m_drops.clear();
}
