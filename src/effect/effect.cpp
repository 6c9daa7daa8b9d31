/*
 * Supplies the shared life cycle of effects, plus lookup, random and angle helpers. ProcessFrame
 * moves the effect to its owner, tests the distance to the player, fires the timed events of the
 * current frame and then calls Update. RenderIfVisible draws separately, using the cull flag left
 * by that pass. CheckAlive asks IsAlive and passes a finished effect to the manager for removal.
 * Frames spent culled do not advance m_frameCount, so timed events are delayed, not lost.
 */
#include "effect/effect.h"

#include "actor/actorhost.h"
#include "actor/pc.h"
#include "appbase/soundmgr.h"
#include "appmode/modemsg.h"
#include "effect/effectmgr.h"
#include "effect/effectrandom.h"
#include "effect/effectsound.h"
#include "resource/floattoint.h"
#include "state/clientstate.h"
#include "state/optionbits.h"
#include "world/world.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr float kCullDistance = 130.0f;
// The pi of the angle formula, kept short as the angles have always been computed with it.
constexpr float kAnglePi = 3.141592f;

} // namespace

CEffect::CEffect(int effectId)
    : m_effectId(effectId)
{
}

CEffect::~CEffect() = default;

// The setters and hooks from here on do nothing by default, so callers can use them on any effect
// and a subclass overrides just those it supports.
void CEffect::SetDrawCallback(DrawCallback)
{
}
void CEffect::Init()
{
}
void CEffect::Update()
{
}
void CEffect::Render()
{
}
void CEffect::Release()
{
}
void CEffect::Reset()
{
}
void CEffect::SetColor(int, int, int)
{
}
void CEffect::SetParam9(std::int32_t)
{
}
void CEffect::SetBlendMode(int)
{
}
void CEffect::SetTexture(std::string)
{
}
void CEffect::InitSound()
{
}
void CEffect::SetStartPosition(float)
{
}
void CEffect::SetLifeTime(float)
{
}
void CEffect::SetRepeatCount(int)
{
}
void CEffect::SetStartDelay(int)
{
}
void CEffect::SetRotation(float)
{
}
void CEffect::SetFileName(std::string_view)
{
}
void CEffect::SetRenderFlags(int)
{
}
void CEffect::SetScale(float)
{
}
void CEffect::SetAlpha(float)
{
}
void CEffect::SetParam22(float, float, float, bool, int)
{
}
void CEffect::ApplyToolParam(std::string_view, int, std::span<const double>, std::string_view)
{
}
void CEffect::SkipHiddenFrame()
{
}

bool CEffect::UpdateCulling()
{
    const auto player = GetPlayerPosition();
    const float dx = m_pos[0] - player[0];
    const float dy = m_pos[1] - player[1];
    const float dz = m_pos[2] - player[2];
    // Written as "not nearer" so that a NaN distance culls too.
    m_isCulled = !(std::sqrt(dx * dx + dy * dy + dz * dz) < kCullDistance);
    return m_isCulled;
}

bool CEffect::IsAlive()
{
    return IsOwnerAlive();
}

bool CEffect::IsOwnerAlive() const
{
    // Owner id 0 means the effect has no owner and does not end on that account.
    return m_ownerId == 0 || GetActorById(m_ownerId) != nullptr;
}

void CEffect::SetTarget(std::int32_t targetId)
{
    // An unknown id leaves the earlier target and its position in place. The position is taken
    // once, at this call.
    if (const CGameObject* target = GetActorById(targetId)) {
        m_targetId = targetId;
        m_targetPos = target->Position();
    }
}

void CEffect::AddTimedEvent(int kind, std::string_view fileName, int frame, float height)
{
    m_timedEvents.push_back({ kind, frame, height, std::string(fileName) });
}

bool CEffect::CheckAlive()
{
    if (IsAlive()) {
        return false;
    }
    if (g_EffectMgr) {
        // After a true result the caller should treat the effect as gone.
        g_EffectMgr->RemoveEffect(this, false);
    }
    return true;
}

void CEffect::ProcessFrame(std::int32_t ownerId)
{
    // When the owner cannot be found the effect stays at its last position.
    if (const CGameObject* owner = GetActorById(ownerId)) {
        m_pos = owner->Position();
    }
    UpdateCulling();
    if (m_isCulled) {
        return;
    }
    // Events come before Update and the count is raised last, so both see the same frame number,
    // starting with 0.
    FireTimedEvents();
    Update();
    ++m_frameCount;
}

void CEffect::FireTimedEvents()
{
    const CWorld* world = HostWorld();
    const CGameObject* player = world ? world->Player() : nullptr;
    const auto listener = player ? player->Position() : GetPlayerPosition();
    for (const STimedEvent& event : m_timedEvents) {
        // The match is exact, so an event added for a frame already passed never fires.
        if (event.frame != m_frameCount) {
            continue;
        }
        if (event.kind == 0 && !event.fileName.empty()) {
            SWaveRequest request;
            request.waveName = event.fileName;
            request.x = m_pos[0] - listener[0];
            // x and z are relative to the listener, but y is the event's own height, passed on
            // unchanged.
            request.y = event.height;
            request.z = m_pos[2] - listener[2];
            EffectPlayWave(request);
        } else if (event.kind == 1) {
            if (IActorHost* host = ActorHost()) {
                host->SendMsg(GMSG_VIEW_SHAKE, 0, 0, 0);
            }
        }
    }
}

bool CEffect::IsHiddenByOwner() const
{
    const auto* owner = dynamic_cast<const CPc*>(GetActorById(m_ownerId));
    // Effects owned by the player's own character are never hidden here, nor are those whose owner
    // is not a CPc.
    if (!owner || m_ownerId == g_clientState.m_accountId) {
        return false;
    }
    return !owner->m_visible || !owner->m_bodyVisible || IsOptionBit2(std::uint32_t(owner->m_option));
}

void CEffect::RenderIfVisible()
{
    // Forced rendering overrides the effect option only; a hidden owner still hides the effect.
    const bool optionHides = g_clientState.m_isEffectOn == 0 && !m_isForceRender;
    if (optionHides || IsHiddenByOwner()) {
        SkipHiddenFrame();
        return;
    }
    if (!m_isCulled) {
        Render();
    }
}

bool CEffect::ToolParamIndex(int number, int& index, bool& isFloat)
{
    if (number == 0 || number == 1) {
        index = number;
        isFloat = true;
        return true;
    }
    if (number < 17 || number > 41) {
        return false;
    }
    // Numbers 17 to 41 map to 2 to 26, following the 0 and 1 handled above. Of these 17, 19 and 20
    // are integers and the rest floats. On false both outputs are left untouched.
    index = number - 15;
    isFloat = number == 18 || number >= 21;
    return true;
}

CGameObject* GetActorById(std::int32_t id)
{
    const CWorld* world = HostWorld();
    if (!world) {
        return nullptr;
    }
    const auto aid = std::uint32_t(id);
    // Actors are searched before skills, so an actor wins if both carry the id.
    if (CGameObject* actor = world->GetAnyActorByAID(aid)) {
        return actor;
    }
    return world->GetSkillByAID(aid);
}

std::array<float, 3> GetPlayerPosition()
{
    const CWorld* world = HostWorld();
    if (const CGameObject* player = world ? world->Player() : nullptr) {
        return player->Position();
    }
    const IActorHost* host = ActorHost();
    if (!host) {
        return {};
    }
    float x = 0;
    float z = 0;
    // With no player object yet, the position comes from the cell in the client state, and its
    // height from the ground there.
    host->CellToWorld(g_clientState.m_posX, g_clientState.m_posY, x, z);
    return { x, ActorGroundHeight(x, z, 0), z };
}

float RandomRange(float low, float high)
{
    if (low == high) {
        return low;
    }
    // Works in whole tenths with both ends included: 1 to 1.5 becomes 10 and 15, a span of 6,
    // giving 1.0, 1.1 and so on to 1.5. The 64-bit type keeps the difference from overflowing.
    const std::int64_t a = TruncToInt32(low * 10.0f).value_or(0);
    const std::int64_t b = TruncToInt32(high * 10.0f).value_or(0);
    const std::int64_t span = std::llabs(b - a) + 1;
    return float(double(a + std::int64_t(EffectRand()) % span) * 0.1);
}

float GetVectorAngle(float x, float y)
{
    const float length = std::sqrt(x * x + y * y);
    // Written as "not greater" so that a NaN length gives 0 too, like a zero or infinite one.
    if (!(length > 0) || !std::isfinite(length)) {
        return 0;
    }
    // Rounding can push the ratio just past 1, where acos would return NaN, hence the clamp.
    const float a = std::acos(std::clamp(x / length, -1.0f, 1.0f)) / kAnglePi * 180.0f;
    // acos covers only 0 to 180, so a negative y takes the other half: (0, -1) gives 360 - 90 =
    // 270.
    return y < 0 ? 360.0f - a : a;
}
