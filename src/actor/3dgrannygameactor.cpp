/*
 * Runs a monster whose body is an animated model. SetBasicLook takes the model resource and makes
 * the instance that later calls animate; SetMotionDelay turns an action into a playing control.
 * From then on OnProcess steps motion, state and facing, while Render samples the pose at
 * m_animTime, draws it and registers the pick box. ProcessMotion and Render move the same model
 * clock, so each adds just the time since it last moved. Drawing calls back into OnMesh, which may
 * launch an effect or supply the emblem texture.
 */
#include "actor/3dgrannygameactor.h"

#include "3dlib/3dgrannymodelres.h"
#include "3dlib/matrix.h"
#include "3dlib/projectionmatrix.h"
#include "3dlib/renderer.h"
#include "3dlib/texmgr.h"
#include "3dlib/texture.h"
#include "actor/actorhost.h"
#include "actor/pickspan.h"
#include "gamedata/guildmgr.h"
#include "platform/clock.h"
#include "resource/emblemres.h"
#include "resource/floattoint.h"
#include "resource/resmgr.h"
#include "world/lighting.h"
#include "world/mapenvironment.h"
#include "world/view.h"

#include <cmath>
#include <utility>

namespace {

// The pick box of a monster without its model: +-2 x screen scale, widened like a skill unit's.
constexpr float kFallbackHalfBox = 2.0f;

// The loop count of an animation for a play mode: 1 once, 0 endless.
int LoopCountOf(int playMode)
{
    return playMode == 1 ? 1 : 0;
}

// A 4x3 transform as the 4x4 matrix of row vectors it stands for.
void ToMatrix44(const CMatrix& matrix, SMatrix44& out)
{
    // Rows 0 to 2 hold the axes and row 3 the translation, so the fourth column is 0, 0, 0, 1. The
    // source is packed three to a row: out[3][1] comes from m[10].
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 3; ++c) {
            out[r][c] = matrix.m[std::size_t(r * 3 + c)];
        }
        out[r][3] = r == 3 ? 1.0f : 0.0f;
    }
}

// An angle brought into [0, 360) in whole degrees; 0 for one that is not finite.
int WholeDegrees(float angle)
{
    // The fraction is cut toward zero before the sign is folded: -30.5 gives -30, then 330. fmod
    // comes first so that a huge angle still fits an int.
    const int whole = TruncToInt32(std::isfinite(angle) ? std::fmod(angle, 360.0f) : 0.0f).value_or(0);
    return ((whole % 360) + 360) % 360;
}

} // namespace

C3dGrannyGameActor::C3dGrannyGameActor(std::string modelName)
    : m_modelName(std::move(modelName))
{
    m_clockMs = plat::Ms32();
}

C3dGrannyGameActor::~C3dGrannyGameActor()
{
    ReleaseModel();
}

void C3dGrannyGameActor::ReleaseModel()
{
    // The controls go first because stopping them needs the resource and the instance; the
    // instance in turn is freed through its resource before the reference is dropped.
    StopAnimations();
    if (m_modelRes) {
        m_modelRes->FreeInstance(m_modelInstance);
        m_modelInstance = nullptr;
        m_modelRes->Release();
        m_modelRes = nullptr;
    }
}

void C3dGrannyGameActor::StopAnimations()
{
    for (plat::GrannyControl*& control : m_controls) {
        // A played-once control that completed was freed with the next sampling.
        if (m_modelRes && m_modelRes->HasControl(m_modelInstance, control)) {
            m_modelRes->StopMotion(control);
        }
        control = nullptr;
    }
}

bool C3dGrannyGameActor::ReturnToStandAfterAttack()
{
    // A reference to the array slot, so that clearing it below makes later calls return false
    // until a new attack starts.
    plat::GrannyControl*& attack = m_controls[kAttackAnimation];
    if (!attack || !m_modelRes || m_modelRes->ControlDurationLeft(m_modelInstance, attack) > 0) {
        return false;
    }
    if (m_modelRes->HasControl(m_modelInstance, attack)) {
        m_modelRes->StopMotion(attack);
    }
    attack = nullptr;
    m_controls[0] = m_modelRes->PlayMotion(0, m_modelInstance, m_controls[0], 0);
    return true;
}

void C3dGrannyGameActor::SetBasicLook(int job, int sex, int)
{
    SetJob(job);
    SetSex(sex);
    ReleaseModel();
    m_modelRes = InstanceCResMgr().GetAs<C3dGrannyModelRes>(m_modelName);
    if (m_modelRes) {
        m_modelRes->AddRef();
        m_modelInstance = m_modelRes->NewInstance();
    }
    // Restarting the clock here keeps the time spent before and during loading out of the first
    // animation step.
    m_clockMs = plat::Ms32();
    m_animTime = 0;
    if (job == 1181 || job == 1284) {
        m_modelMode = 1;
        if (m_modelRes) {
            // The size is set on the resource, which other actors with the same model name may
            // share, not on this actor's instance.
            m_modelRes->SetScreenBoxSize(kWideScreenBox, kWideScreenBox);
        }
    } else if (job == 722) {
        m_modelMode = 2;
    } else {
        m_modelMode = 0;
    }
}

int C3dGrannyGameActor::AnimationOfAction(int action)
{
    switch (action) {
    case 8:
        return 1;
    case 24:
        return 5;
    case 32:
        return 11;
    case 40:
        return 12;
    case 48:
        return 4;
    case 64:
        return 3;
    case 80:
    case 88:
        return 2;
    default:
        return 0;
    }
}

void C3dGrannyGameActor::SetMotionDelay(int action, int, int playMode)
{
    const int index = AnimationOfAction(action);
    m_actionKind = index;
    m_animIndex = index;
    // Stopping the old controls first leaves one control at most after this call. The index above
    // is stored even without a model, since ProcessMotion goes by it.
    StopAnimations();
    m_animTime = 0;
    if (!m_modelRes) {
        return;
    }
    const int loops = LoopCountOf(playMode);
    m_controls[std::size_t(index)] = m_modelRes->PlayMotion(index, m_modelInstance, nullptr, loops);
}

float C3dGrannyGameActor::AdvanceClock(float factor)
{
    const std::uint32_t now = plat::Ms32();
    // Unsigned subtraction stays right when the millisecond count wraps: from 4294967290 to 4 is
    // 10 ms. A gap of 500 ms at factor 1 returns 0.5 and moves m_animTime by 1.0.
    const float seconds = float(now - m_clockMs) / 1000.0f;
    m_clockMs = now;
    m_animTime += 2 * seconds * factor;
    return seconds;
}

void C3dGrannyGameActor::ProcessMotion()
{
    m_motionDone = m_actionKind != 2 ? 1 : 0;
    // Only a real slow-down stretches the attack: 0 and negative speeds would divide by nothing.
    if (m_actionKind == 2 && m_attackSpeed > 0 && m_attackSpeed < 1) {
        AdvanceClock(1 / m_attackSpeed);
        if (m_modelRes) {
            m_modelRes->SamplePose(m_animTime, m_modelInstance);
        }
        if (ReturnToStandAfterAttack()) {
            // A speed of 1 closes the branch above, so the clock then moves at factor 1 in Render
            // alone.
            m_attackSpeed = 1;
        }
    }
}

void C3dGrannyGameActor::TurnTowardFacing()
{
    if (m_dirAngle > 360) {
        m_dirAngle = float(WholeDegrees(m_dirAngle));
    }
    const float target = 180 - m_dirAngle;
    // The first step takes the facing at once, so a new monster does not swing round from yaw 0.
    if (m_firstStep) {
        m_modelYaw = target;
        m_firstStep = 0;
        return;
    }
    m_modelYaw = std::isfinite(m_modelYaw) ? std::fmod(m_modelYaw, 360.0f) : 0.0f;
    if (m_modelYaw < 0) {
        m_modelYaw += 360;
    }
    // d is how far the yaw lies past the target, 0 to 359, so the dead zone covers the 12 degrees
    // past it and the step goes the shorter way. With target 90, yaw 120 gives d 30 and turns to
    // 114; yaw 80 gives 350 and turns to 86, then 92, where d is 2 and it rests.
    const int d = WholeDegrees(m_modelYaw - float(TruncToInt32(target).value_or(0)));
    if (d > kTurnDeadZone) {
        m_modelYaw += d > 179 ? kTurnStep : -kTurnStep;
    }
}

bool C3dGrannyGameActor::OnProcess()
{
    const std::uint32_t now = plat::Ms32();
    ProcessMotion();
    RepeatStateEffects(now);
    DeliverQueuedMessages(now);
    UpdateHpGage();
    const bool alive = ProcessState(now);
    // Turning comes last, so a facing changed by a message or state in this step already counts.
    TurnTowardFacing();
    return alive;
}

void C3dGrannyGameActor::Render(const CMatrix& viewMatrix)
{
    // The clock moves before the early returns, so the animation runs on while nothing is drawn.
    AdvanceClock(1);
    if (m_gid == -1) {
        return;
    }
    if (!m_modelRes || !g_Renderer) {
        RegisterFallbackPickBox(viewMatrix);
        return;
    }
    m_modelRes->SamplePose(m_animTime, m_modelInstance);
    ReturnToStandAfterAttack();
    const bool emblemMode = m_modelMode == 2;
    SGrannyPlacement placement;
    // The emblem mode stands exactly on its position, turns its lighting with the model and
    // takes its light from the camera; the others stand a little off and take the map's light.
    placement.position = emblemMode ? m_pos : std::array<float, 3> { m_pos[0] - 2, m_pos[1], m_pos[2] - 2 };
    placement.yawDegrees = m_modelYaw;
    placement.tipRadians = GrannyTipRadians(m_modelName);
    placement.alpha = m_modelAlpha;
    IActorHost* host = ActorHost();
    if (emblemMode) {
        placement.lightRollDegrees = m_modelYaw;
        if (CView* view = host ? host->View() : nullptr) {
            float look[3] {};
            view->GetLookDirection(look);
            placement.lightDir = { look[0], look[1], look[2] };
        }
    } else {
        // Model monsters are lit by the scene's fixed light from above, not by the map's sun.
        float light[3] {};
        g_MapEnvironment.GetLightDirection(light);
        placement.lightDir = lighting::Normalize({ light[0], light[1], light[2] });
    }
    placement.weight = 128;
    placement.base = 127;
    DrawGrannyModel(*m_modelRes, m_meshBuffer, viewMatrix, placement, this);
    // Picking uses the same placement as drawing, so the box matches the body on the screen;
    // without a view the eye is the origin.
    const CView* view = host ? host->View() : nullptr;
    RegisterModelPickBox(viewMatrix, GrannyModelMatrix(placement), view ? view->Eye() : std::array<float, 3> {});
}

void C3dGrannyGameActor::RegisterModelPickBox(
    const CMatrix& viewMatrix, const CMatrix& modelMatrix, const std::array<float, 3>& eye)
{
    float x = 0, y = 0, rhw = 0;
    g_Renderer->ProjectPoint(m_pos.data(), viewMatrix, x, y, rhw);
    // The gauges and balloons over the actor follow this scale, whichever box is registered.
    m_screenScale = PickScreenScale(rhw);
    SMatrix44 camera;
    SMatrix44 model;
    ToMatrix44(viewMatrix, camera);
    ToMatrix44(modelMatrix, model);
    SGrannyScreenRect rect;
    if (!m_modelRes->GetScreenRect(rect, camera, model, eye)) {
        SetOffset(x, y);
        return;
    }
    RegisterPickBox(SScreenBox { rect.left, rect.top, rect.right, rect.bottom, rect.rhw }, x, y);
}

CTexture* C3dGrannyGameActor::OnMesh(int mesh, const std::array<float, 3>& referencePoint)
{
    if (m_job == kMeshEffectJob && mesh == kMeshEffectMesh) {
        // The mesh's point tipped as the model is; the effect turns it by the negated yaw.
        CMatrix tip;
        tip.MakeXRotation(GrannyTipRadians(m_modelName));
        const std::array<float, 3> at = tip.Apply(referencePoint.data());
        LaunchEffect(kMeshEffect, at[0], at[1], at[2], -m_modelYaw);
    }
    if (m_modelMode == 2 && mesh == kEmblemMesh) {
        return RefreshEmblemTexture();
    }
    return nullptr;
}

CTexture* C3dGrannyGameActor::RefreshEmblemTexture()
{
    if (!g_GuildMgr) {
        return nullptr;
    }
    const std::string name = g_GuildMgr->GetEmblemFileName(GetGuildId());
    const CEmblemRes* emblem = name.empty() ? nullptr : InstanceCResMgr().GetAs<CEmblemRes>(name);
    const CGifRes* image = emblem ? &emblem->Picture() : nullptr;
    // The image is checked before the texture is made, so a guild without an emblem costs none.
    // The texture is made once and its pixels are written again on each call, so a new emblem
    // shows at the next draw.
    if (!image || !image->Pixels() || image->Width() <= 0 || image->Height() <= 0) {
        return nullptr;
    }
    if (!m_emblemTexture) {
        m_emblemTexture = g_TexMgr.CreateTexture(kEmblemTextureSize, kEmblemTextureSize, kTexFormat8888);
    }
    if (m_emblemTexture) {
        const auto width = std::uint32_t(image->Width());
        m_emblemTexture->Update(0, 0, width, std::uint32_t(image->Height()), image->Pixels(), false, width);
    }
    return m_emblemTexture.get();
}

void C3dGrannyGameActor::RegisterFallbackPickBox(const CMatrix& viewMatrix)
{
    if (!g_Renderer) {
        return;
    }
    float x = 0, y = 0, rhw = 0;
    g_Renderer->ProjectPoint(m_pos.data(), viewMatrix, x, y, rhw);
    m_screenScale = PickScreenScale(rhw);
    const float halfX = kFallbackHalfBox * m_screenScale * g_Renderer->GetScaleX();
    const float halfY = kFallbackHalfBox * m_screenScale * g_Renderer->GetScaleY();
    SScreenBox box;
    box.left = x - halfX;
    box.right = x + halfX;
    box.top = y - halfY;
    box.bottom = y + halfY;
    box.rhw = rhw;
    RegisterPickBox(box, x, y);
}

void C3dGrannyGameActor::MakeCorpse()
{
    if (IActorHost* host = ActorHost()) {
        // Position, yaw and model name are handed over so that the corpse can lie as the monster
        // stood; without a host none is made.
        host->MakeGrannyCorpse(m_pos, m_modelYaw, m_modelName);
    }
}
