/*
 * Sets up a fixed plant sprite at the origin and counts its frames until its life runs out.
 * Messages other than 2 are offered to the fade first, and whatever it declines goes on to CNpc.
 */
#include "actor/halluplant.h"

#include "platform/clock.h"

namespace {

constexpr int kPlantJob = 1079;
constexpr int kPlantAction = 4;
constexpr const char* kPlantActName = "sprite\\몬스터\\blue_plant.act";

} // namespace

CHalluPlant::CHalluPlant()
{
    m_visible = 1;
    m_shadowVisible = 0;
    m_actionStartTime = plat::Ms32();
    SetSex(0);
    SetJob(kPlantJob);
    m_riding = 0;
    m_disguiseJobTop = -1;
    m_pos = {};
    m_screenScale = 1.0f;
    m_scale = 1.0f;
    m_spriteShiftX = 0;
    m_baseAction = 0;
    m_curAction = kPlantAction;
    m_curMotion = 0;
    SetActName(kPlantActName);
    m_screenDepth = 0;
    m_depthBias = 0;
    m_lyingFlat = 0;
    m_highlighted = 0;
    m_spriteRotation = 0;
    m_option = 0;
    SetGuildId(0);
    m_gid = 0;
    m_noPickBox = 1;
}

std::intptr_t CHalluPlant::SendMsg(CGameObject* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    // Message 2 bypasses the fade entirely, so CNpc handles it even though the fade might accept
    // it.
    if (message != 2 && m_fade.OnMessage(*this, message, value1, value2, value3, -1, -1, -1, true)) {
        return 0;
    }
    return CNpc::SendMsg(sender, message, value1, value2, value3, value4);
}

bool CHalluPlant::OnProcess()
{
    ++m_frameCount;
    // The count is raised before the test, so calls 1 to 60 return true and call 61 returns false.
    return m_frameCount <= kLifeFrames;
}

void CHalluPlant::Render(const CMatrix& viewMatrix)
{
    DrawBody(viewMatrix, true);
}
