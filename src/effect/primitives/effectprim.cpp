/*
 * Keeps a primitive's ties to the rest of the effect system: its master, its texture slots, its
 * instance records and the launches its drawing asks for. Init links the master, and the
 * destructor reports back to it unless a detach message has cut the link first. Launches pass
 * through one slot per part: RequestDrawLaunch fills it during a drawing and RunDrawLaunches
 * empties it afterwards.
 */
#include "effect/primitives/effectprim.h"

#include "actor/actormsg.h"
#include "effect/effectmath.h"
#include "effect/primitives/primenv.h"

#include <algorithm>

const SPrimTriangle& FreshPrimTriangle()
{
    static const SPrimTriangle fresh = [] {
        SPrimTriangle triangle {};
        for (auto& vertex : triangle.vertex) {
            vertex.diffuse = 0;
            vertex.specular = 0xFF000000;
        }
        triangle.srcBlend = 5;
        triangle.destBlend = 6;
        return triangle;
    }();
    return fresh;
}

const SPrimInstance& FreshPrimInstance()
{
    static const SPrimInstance fresh {};
    return fresh;
}

CEffectPrim::CEffectPrim()
{
    ++s_liveCount;
}

CEffectPrim::~CEffectPrim()
{
    --s_liveCount;
    if (m_master) {
        m_master->OnPrimitiveGone(*this);
    }
}

void CEffectPrim::Init(IPrimMaster* master, int kind, float dx, float dy, float dz)
{
    m_master = master;
    // Adds to the offset instead of setting it, so an offset given before this call is kept and a
    // second call would add again.
    m_offset[0] += dx;
    m_offset[1] += dy;
    m_offset[2] += dz;
    m_kind = kind;
    // Without a master the anchor and the position keep what they had.
    if (master) {
        m_base = master->Position();
        m_pos = m_base;
    }
    m_launchState = 0;
}

int CEffectPrim::ClampedInstanceCount() const
{
    return std::clamp(m_instanceCount, 1, kPrimInstanceCount);
}

std::uint32_t CEffectPrim::ChannelColor(float alpha) const
{
    return PackArgb(alpha, m_red, m_green, m_blue);
}

void CEffectPrim::SetupInstances()
{
    const int count = ClampedInstanceCount();
    for (int i = 0; i < count; ++i) {
        auto& instance = m_instances[std::size_t(i)];
        instance.pos = m_pos;
        instance.quad = m_quad;
        instance.radius = m_radius;
        instance.scale = m_scale;
        instance.angle = m_angle;
        instance.matrix = m_matrix;
        instance.red = m_red;
        instance.green = m_green;
        instance.blue = m_blue;
        instance.alpha = m_alpha;
        instance.color = ChannelColor(m_alpha);
    }
}

std::intptr_t CEffectPrim::SendMsg(CGameObject*, int message, std::intptr_t value1, std::intptr_t, std::intptr_t,
    std::intptr_t)
{
    // Clearing the link also keeps the destructor from calling a master that is gone.
    if (message == AMSG_EFFECTS_DETACH_ALL && value1 == 0) {
        m_master = nullptr;
    }
    return 0;
}

void CEffectPrim::SetTextures(const std::vector<CTexture*>& textures)
{
    m_textures.clear();
    m_textures.reserve(textures.size());
    for (CTexture* texture : textures) {
        m_textures.emplace_back(texture);
    }
    m_frameCount = int(m_textures.size());
}

void CEffectPrim::SetTexture(int slot, CTexture* texture)
{
    if (slot < 0 || slot >= kPrimTextureSlots) {
        return;
    }
    // Slot 3 on an empty list makes four slots: 0 to 2 hold no texture and m_frameCount becomes 4.
    if (std::size_t(slot) >= m_textures.size()) {
        m_textures.resize(std::size_t(slot) + 1);
    }
    m_textures[std::size_t(slot)] = CTextureUse(texture);
    m_frameCount = int(m_textures.size());
}

CTexture* CEffectPrim::TextureAt(int slot) const
{
    if (slot < 0 || std::size_t(slot) >= m_textures.size()) {
        return nullptr;
    }
    return m_textures[std::size_t(slot)].Get();
}

float& CEffectPrim::QuadValue(int part, int n)
{
    auto& quad = m_part.at(std::size_t(part)).quad;
    // n = 7 is point 2, axis 1; n = 12 asks for point 4 and throws.
    return quad.p.at(std::size_t(n / 3)).at(std::size_t(n % 3));
}

void CEffectPrim::SetPartTargetId(int part, std::uint32_t aid)
{
    m_part.at(std::size_t(part)).targetId = aid;
}

std::uint32_t CEffectPrim::PartTargetAid(int part, float idAsFloat) const
{
    const std::uint32_t exact = m_part.at(std::size_t(part)).targetId;
    // A float holds every whole number only up to 16,777,216, so a larger id can change when
    // carried as one; the exact id therefore wins.
    return exact != 0 ? exact : std::uint32_t(WholeDegrees(idAsFloat));
}

std::optional<SPrimActorView> CEffectPrim::PartTarget(int part, float idAsFloat) const
{
    return PrimEnv().ViewOfActor(PartTargetAid(part, idAsFloat));
}

void CEffectPrim::RequestDrawLaunch(int part, const SPrimLaunchRequest& request)
{
    if (part >= 0 && part < kPrimPartCount && !m_launchedThisStep[std::size_t(part)]) {
        m_launches[std::size_t(part)] = request;
    }
}

void CEffectPrim::RunDrawLaunches()
{
    for (std::size_t k = 0; k < m_launches.size(); ++k) {
        if (m_launches[k]) {
            // The request is copied out and its slot emptied before the launch, so the slot is
            // already free while the launch runs; param points into the copy, which lives until
            // the call returns.
            const SPrimLaunchRequest due = *m_launches[k];
            m_launches[k].reset();
            m_launchedThisStep[k] = true;
            PrimEnv().LaunchEffectOnActor(due.aid, due.effectId, due.target, due.param ? &*due.param : nullptr);
        }
    }
}
