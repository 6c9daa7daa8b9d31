/*
 * Runs the life of a scripted effect: set-up from its id, clip loading, launching primitives and
 * the messages that adjust it. Init takes place, duration and clip from the master and the id
 * tables; a start message can then replace the launch vector. Primitives belong to the world, and
 * the effect keeps plain pointers to them, so each side must tell the other when it goes. The
 * master is held by id and looked up on use.
 */
#include "effect/scripted/qeneffect.h"

#include "3dlib/ezeffectres.h"
#include "3dlib/matrix.h"
#include "actor/abletomakeeffect.h"
#include "actor/actorhost.h"
#include "actor/actormsg.h"
#include "actor/actorrecords.h"
#include "appbase/launchlog.h"
#include "effect/primitives/effectprim.h"
#include "effect/scripted/scriptedclips.h"
#include "effect/scripted/scripteddurations.h"
#include "resource/resmgr.h"
#include "state/clientstate.h"
#include "world/world.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace {

constexpr std::intptr_t kPresetCode = 0xffff;
constexpr std::intptr_t kMarkerCode = 0xfffe;
constexpr int kFirstLaunchStateCode = 735;
constexpr int kLastLaunchStateCode = 738;

// Clip names that did not load this run: the resource manager would load them again on every
// request, and the loader shows a box each time.
std::set<std::string>& FailedClipNames()
{
    // Shared by all effects and keyed by the exact name; a name stays blocked until
    // ForgetFailedClips empties the set.
    static std::set<std::string> names;
    return names;
}

float Finite(float value)
{
    return std::isfinite(value) ? value : 0.0f;
}

// Copies N floats from a message and turns NaN and infinities into 0, so they can't spread into
// positions. The caller must pass at least N readable values.
template <std::size_t N> std::array<float, N> FiniteCopy(const float* values)
{
    std::array<float, N> out {};
    for (std::size_t i = 0; i < N; ++i) {
        out[i] = Finite(values[i]);
    }
    return out;
}

} // namespace

void CQenEffect::ForgetFailedClips()
{
    FailedClipNames().clear();
}

CQenEffect::CQenEffect() = default;

CQenEffect::~CQenEffect()
{
    DetachPrimitives();
    ReleaseClip();
}

void CQenEffect::DetachPrimitives()
{
    // A primitive told 24 keeps living in the world but forgets us; walk a detached copy.
    const std::vector<CEffectPrim*> primitives = std::move(m_primList);
    // List and current primitive are emptied before any message goes out, so a call back into
    // OnPrimitiveGone finds nothing to erase.
    m_primList.clear();
    m_curPrim = nullptr;
    for (CEffectPrim* primitive : primitives) {
        primitive->SendMsg(nullptr, AMSG_EFFECTS_DETACH_ALL, 0, 0, 0, 0);
    }
}

void CQenEffect::ReleaseClip()
{
    if (m_strRes) {
        m_strRes->Release();
    }
    // Both pointers go together, since the clip lives inside the resource. Nulling them lets this
    // run twice without a second release.
    m_strRes = nullptr;
    m_strClip = nullptr;
}

void CQenEffect::InitEffect(CAbleToMakeEffect* owner, int effectId, float x, float y, float z)
{
    CQenEffectBase::InitEffect(owner, effectId, x, y, z);
    Init(owner, effectId, { x, y, z });
}

void CQenEffect::Init(CAbleToMakeEffect* master, int effectId, const std::array<float, 3>& vector)
{
    m_effectId = effectId;
    // Without a master the position and angle keep the values they had; the duration, vector and
    // clip are still set from the arguments.
    if (master) {
        m_pos = master->m_pos;
        m_angle = master->m_dirAngle;
    }
    SetDuration(GetScriptedEffectDuration(effectId));
    m_launchVec = vector;
    const std::string clip = GetScriptedEffectClip(effectId, g_clientState.m_cmdMinEffect != 0);
    m_strRepeatMax = GetScriptedEffectRepeatMax(effectId);
    if (!clip.empty()) {
        LoadStrClip(clip);
    }
}

void CQenEffect::LoadStrClip(const std::string& name)
{
    if (FailedClipNames().contains(name)) {
        return;
    }
    auto* res = InstanceCResMgr().GetAs<CEZeffectRes>(name);
    if (!res) {
        FailedClipNames().insert(name);
        return;
    }
    // The new reference is taken before the old one is dropped, so reloading the same clip can't
    // bring its count to zero in between.
    res->AddRef();
    ReleaseClip();
    m_strRes = res;
    m_strClip = &res->File();
    m_strLayersToFinish = LayersToFinish(*m_strClip);
    MakeLayerSlots();
}

CAbleToMakeEffect* CQenEffect::Master() const
{
    // Null when the id finds nothing or an object of another type, so callers test it each time.
    return dynamic_cast<CAbleToMakeEffect*>(FindWorldObject(OwnerId()));
}

CGameObject* CQenEffect::Owner() const
{
    return Master();
}

std::uint32_t CQenEffect::TrackedPointId(int axis) const
{
    return axis >= 0 && axis < 3 ? m_launchAid[std::size_t(axis)] : 0;
}

IPrimMaster::SColorOverride CQenEffect::ColorOverride() const
{
    return { m_colorOverride[0], m_colorOverride[1], m_colorOverride[2], m_colorOverride[3] };
}

void CQenEffect::OnPrimitiveGone(CEffectPrim& primitive)
{
    // Compares addresses without reading the primitive, and ignores one that is not listed, as
    // after DetachPrimitives.
    const auto it = std::find(m_primList.begin(), m_primList.end(), &primitive);
    if (it != m_primList.end()) {
        m_primList.erase(it);
    }
    if (m_curPrim == &primitive) {
        m_curPrim = nullptr;
    }
}

CEffectPrim* CQenEffect::LaunchEffectPrim(int kind, float dx, float dy, float dz)
{
    IActorHost* host = ActorHost();
    CWorld* world = host ? host->World() : nullptr;
    // The cap is on the live count of the class, not this effect's own list, so a busy scene can
    // make any launch return null.
    if (!world || CEffectPrim::LiveCount() >= kMaxLivePrimitives) {
        return nullptr;
    }
    auto made = std::make_unique<CEffectPrim>();
    made->Init(this, kind, dx, dy, dz);
    // The plain pointer is taken before ownership moves to the world; the list and the current
    // primitive refer to it without owning it.
    CEffectPrim* primitive = made.get();
    m_primList.push_back(primitive);
    world->AddObject(std::move(made));
    m_curPrim = primitive;
    g_effectLaunchLog.Add("primitive " + std::to_string(kind) + " of " + std::to_string(GetEffectId()));
    return primitive;
}

std::intptr_t CQenEffect::SendMsg(CGameObject* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    switch (message) {
    case AMSG_EFFECT_START:
        // A null record or vector leaves the stored values as they were, so either half of the
        // message may be absent.
        if (const auto* record = FromArg<const SEffectTargetRecord>(value1)) {
            m_launchVec = FiniteCopy<3>(record->v.data());
            m_launchAid = record->aid;
        }
        if (const auto* vector = FromArg<const float>(value2)) {
            m_vecB = FiniteCopy<3>(vector);
        }
        return 0;
    case AMSG_PRIM_DETACH:
        // Nonzero lets go of all primitives; zero lets go of the sender alone, and only if it
        // names this effect as its master.
        if (value1 != 0) {
            DetachPrimitives();
        } else if (auto* primitive = dynamic_cast<CEffectPrim*>(sender); primitive && primitive->Master() == this) {
            OnPrimitiveGone(*primitive);
            // The sender lives on: it must forget us too, or it would reach us once we are gone.
            primitive->SendMsg(this, AMSG_EFFECTS_DETACH_ALL, 0, 0, 0, 0);
        }
        return 0;
    case AMSG_EFFECT_VALUE:
        // Both codes are tested before the level. Otherwise 65535 would be clamped to kMaxLevel
        // and read as a level.
        if (std::int32_t(value1) == kPresetCode) {
            switch (std::int32_t(value2)) {
            case 128: m_pos = { 250, 150, 150 }; break;
            case 130:
            case 250: m_pos = { 200, 200, 0 }; break;
            case 169: m_pos = { 180, 180, 250 }; break;
            case 243:
                m_pos = { 250, 250, 250 };
                // For 243 the third value is a number, the duration itself, while for 1058 it is a
                // pointer to three floats and the duration is fixed at 20.
                m_duration = std::int32_t(value3);
                break;
            case 792:
            case 824:
            case 925: m_pos = { 250, 250, 250 }; break;
            case 1058:
                if (const auto* vector = FromArg<const float>(value3)) {
                    m_launchVec = FiniteCopy<3>(vector);
                    m_duration = 20;
                }
                break;
            default: break;
            }
        } else if (std::int32_t(value1) == kMarkerCode) {
            if (value2 == 128) {
                m_pos = { -1, -1, -1 };
            } else if (value2 == 130) {
                m_pos = { -2, -2, -2 };
            }
        } else {
            // A level of -3 is stored as 0 and one above kMaxLevel as kMaxLevel, which bounds the
            // loops that launch once per level.
            m_level = std::clamp(std::int32_t(value1), 0, kMaxLevel);
        }
        return 0;
    case AMSG_EFFECT_PARAMS:
        if (const auto* params = FromArg<const float>(value1)) {
            m_msgParam = FiniteCopy<4>(params);
        }
        return 0;
    case AMSG_HELD_EFFECT_VALUE:
        SetDuration(std::int32_t(value1));
        return 0;
    case AMSG_COLOR_SET:
        // Three of the four override entries are set; the fourth keeps its value.
        m_colorOverride[0] = std::int32_t(value1);
        m_colorOverride[1] = std::int32_t(value2);
        m_colorOverride[2] = std::int32_t(value3);
        return 0;
    case AMSG_EFFECT_FORWARD:
        // Codes 735 to 738 act alike and reach only the primitive launched last; with none current
        // the message is dropped.
        if (value1 >= kFirstLaunchStateCode && value1 <= kLastLaunchStateCode && m_curPrim) {
            m_curPrim->m_launchState = std::int32_t(value2);
        }
        return 0;
    default:
        return CQenEffectBase::SendMsg(sender, message, value1, value2, value3, value4);
    }
}

void TransformPoint(std::array<float, 3>& out, const std::array<float, 3>& p, const CMatrix& m)
{
    out = m.Apply(p.data());
}
