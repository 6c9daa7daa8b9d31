/*
 * Draws a turning, pulsing texture over a square of ground cells to mark a skill's area. Messages
 * supply the centre cell, end time and skill id, and the skill id fixes the size and the spin.
 * Render draws the square at the current angle and then advances the angle, which drives both the
 * rotation and the transparency. OnProcess compares the end time with the clock to decide whether
 * the object goes on.
 */
#include "actor/groundscope.h"

#include "3dlib/texmgr.h"
#include "actor/actorhost.h"
#include "actor/actormsg.h"
#include "actor/timereached.h"
#include "platform/clock.h"
#include "resource/floattoint.h"
#include "world/3dground.h"
#include "world/world.h"

#include <cmath>
#include <initializer_list>

namespace {

struct SAreaRow {
    int size;
    std::initializer_list<int> skills;
};

// Sizes are listed without the 2 cells that SendMsg adds, so the row for 3 paints 5 x 5. The -2
// row cancels that addition and paints nothing.
const SAreaRow kAreaRows[] = {
    { 3, { 11, 25, 47, 69, 80, 86, 88, 110, 129, 130, 137, 140, 381, 483, 2261 } },
    { 5, { 17, 21, 70, 91, 92, 484, 770, 2005, 2032, 2044 } },
    { 7, { 79, 478, 733, 739, 2237, 2450, 2452, 2453, 2454, 5006, 5013, 5028, 5042 } },
    { 9, { 83, 89, 723, 731, 769, 2008, 2260, 2446, 5004 } },
    { 11, { 85 } },
    { 18, { 708, 2213 } },
    { -2, { 736, 2447, 2449 } },
};

constexpr const char* kScopeTexture = "effect\\magic_target.tga";
constexpr const char* kRuneTexture = "effect\\new_comet\\new_comet_cast_magicrune\\new_comet_cast_magicrune.tga";
constexpr int kRuneSkill = 2213;

} // namespace

int GroundScopeAreaSize(int skillId)
{
    for (const SAreaRow& row : kAreaRows) {
        for (const int skill : row.skills) {
            if (skill == skillId) {
                return row.size;
            }
        }
    }
    return 0;
}

std::intptr_t CGroundScope::SendMsg(CGameObject* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    switch (message) {
    case AMSG_EFFECT_START:
        m_centerCellX = std::int32_t(value1);
        m_centerCellY = std::int32_t(value2);
        return 0;
    case AMSG_EFFECT_OWNER:
        m_ownerId = std::uint32_t(value1);
        return 0;
    case AMSG_EFFECT_OBJ_115:
        m_endTime = std::uint32_t(value1);
        return 0;
    case AMSG_EFFECT_OBJ_117:
        m_skillId = std::int32_t(value1);
        // Skill 11 gives 3 + 2 = 5 cells and a spin of 0.1 radians; a skill outside the table
        // gives 2 cells and 0.25. As the spin is 0.5 / size, the middle of an edge moves a quarter
        // cell per turn at any size.
        m_size = GroundScopeAreaSize(m_skillId) + 2;
        // A size of 0 (the skills whose area is -2) paints nothing; it must not spin by 0.5 / 0.
        m_spin = m_size > 0 ? 0.5f / float(m_size) : 0.0f;
        return 0;
    default:
        return CAbleToMakeEffect::SendMsg(sender, message, value1, value2, value3, value4);
    }
}

bool CGroundScope::OnProcess()
{
    return TimeReached(m_endTime, plat::Ms32());
}

void CGroundScope::CellTexCoords(int n, int i, float uvs[8]) const
{
    // The rotation is about the centre of the square, half its size from each edge. The size must
    // not be 0, as it divides below; Render checks that first.
    const float h = float(m_size) / 2;
    const float s = std::sin(m_angle);
    const float c = std::cos(m_angle);
    const float size = float(m_size);
    const int corners[4][2] = { { n, i }, { n + 1, i }, { n, i + 1 }, { n + 1, i + 1 } };
    for (std::size_t k = 0; k < 4; ++k) {
        const float cn = float(corners[k][0]) - h;
        const float ci = float(corners[k][1]) - h;
        // At angle 0 this is simply n / size and i / size: with size 5, cell (0, 0) covers 0 to
        // 0.2 both ways.
        uvs[2 * k] = (ci * s + cn * c + h) / size;
        uvs[2 * k + 1] = (ci * c - cn * s + h) / size;
    }
}

void CGroundScope::Render(const CMatrix& viewMatrix)
{
    IActorHost* host = ActorHost();
    CWorld* world = host ? host->World() : nullptr;
    C3dGround* ground = world ? world->Ground() : nullptr;
    if (ground && m_size > 0) {
        CTexture* texture = g_TexMgr.GetTexture(m_skillId == kRuneSkill ? kRuneTexture : kScopeTexture, false, false);
        // The alpha swings between 88 and 168, one full pulse for each full rotation.
        const auto alpha = std::uint32_t(128 + TruncToInt32(40 * std::sin(m_angle)).value_or(0));
        const std::uint32_t color = alpha << 24 | 0x00FFFFFFu;
        // An odd size is centred: 5 covers the centre cell and 2 on each side. An even size leans
        // towards the lower coordinates: 2 covers the centre cell and the one before it.
        const std::int32_t left = m_centerCellX - m_size / 2;
        const std::int32_t top = m_centerCellY - m_size / 2;
        for (int i = 0; i < m_size; ++i) {
            for (int n = 0; n < m_size; ++n) {
                float uvs[8];
                CellTexCoords(n, i, uvs);
                ground->DrawTextureOnCell(viewMatrix, left + n, top + i, color, texture, uvs);
            }
        }
    }
    // The angle moves one spin per frame however many logic steps the frame ran, and stands still
    // in a frame without steps. It also advances when nothing was painted.
    if (host && host->StepsThisFrame() != 0) {
        m_angle += m_spin;
    }
}
