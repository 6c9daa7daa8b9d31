/*
 * Carries an actor from its announcement to the screen, with behaviour switched by display job.
 * Messages set its place, visibility and guild; a processing step first checks whether it must
 * vanish, then runs as much of the state machine as the job has, and last refreshes gauges and
 * marks so that they use the state just reached. Drawing then yields a sprite, a bare pick box or
 * nothing. Clearing m_areaAdjusted on an announcement lets SetAction apply its one-time size
 * change again.
 */
#include "actor/npc.h"

#include "actor/actorhost.h"
#include "actor/actormsg.h"
#include "actor/actorrecords.h"
#include "actor/overheadwindow.h"
#include "actor/pickspan.h"
#include "actor/questmark.h"

#include "3dlib/renderer.h"
#include "platform/clock.h"
#include "resource/floattoint.h"
#include "state/clientstate.h"
#include "world/world.h"

#include <algorithm>

namespace {

bool IsSpecialJob(int job)
{
    return job == CNpc::kAreaJob || job == CNpc::kPeriodicEffectJob || job == CNpc::kPickOnlyJob
        || job == CNpc::kHiddenJob;
}

// Unlike IsSpecialJob this leaves out kHiddenJob, so that job appears with m_visible set and
// counts as having a sprite body; Render skips it by its own test.
bool IsHiddenBodyJob(int job)
{
    return job == CNpc::kAreaJob || job == CNpc::kPeriodicEffectJob || job == CNpc::kPickOnlyJob;
}

} // namespace

bool CNpc::HasSpriteBody() const
{
    return !IsHiddenBodyJob(GetDisplayJob());
}

CNpc::CNpc()
{
    // Counting from creation makes the first periodic effect wait a full interval.
    m_periodicEffectTime = plat::Ms32();
}

CNpc::~CNpc()
{
    PostDeleteBySerial(m_companionGage);
    PostDeleteBySerial(m_unitGage);
}

bool CNpc::IsHumanoidJob(int displayJob)
{
    return displayJob >= 6017 && displayJob <= 6046;
}

bool CNpc::IsNpcLike() const
{
    // The world's actor of its id is this one: its own object kind answers.
    return CClientState::IsNpcObjectKind(m_objectType) || CClientState::IsNpcJob(GetDisplayJob());
}

void CNpc::SetBasicLook(int job, int sex, int /*flag*/)
{
    SetJob(job);
    m_sex = sex & 1;
    m_usePalette = 0;
}

void CNpc::SetBody(int displayJob)
{
    m_spriteJob = 0;
    m_shadowScale = g_clientState.GetNpcLocationRadius(displayJob, 0);
    const std::string name = g_clientState.GetJobName(displayJob, -1);
    std::string folder;
    // The order matters: the humanoid jobs 6017 to 6046 lie inside 6001 to 6052 and must be taken
    // out before the last two branches. Jobs 1002 and 10000 land in the monster folder, 6001 and
    // 6047 in the homun one. m_spriteJob stays 0 for the humanoid and homun folders.
    if ((displayJob >= 45 && displayJob <= 999) || (displayJob >= 10001 && displayJob <= 19998)) {
        folder = "NPC\\";
        m_spriteJob = displayJob;
    } else if (IsHumanoidJob(displayJob)) {
        folder = "인간족\\몸통\\";
    } else if (displayJob < 6001 || displayJob > 6052) {
        folder = "몬스터\\";
        m_spriteJob = displayJob;
    } else {
        folder = "homun\\";
    }
    SetSprName(folder + name + ".spr");
    SetActName(folder + name + ".act");
}

void CNpc::ReportStandCell()
{
    const int job = GetDisplayJob();
    if (job == kAreaJob || job == kPickOnlyJob || job == kHiddenJob) {
        return;
    }
    CGameActor::ReportStandCell();
}

void CNpc::ClearStandCell()
{
    if (IsSpecialJob(GetDisplayJob())) {
        return;
    }
    CGameActor::ClearStandCell();
}

std::intptr_t CNpc::SendMsg(CGameObject* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    switch (message) {
    case AMSG_PLACE:
        // A standing announcement sets the spans and the position from its record again, and
        // the stand it starts applies the job's size change to them.
        m_areaAdjusted = false;
        return CGameActor::SendMsg(sender, message, value1, value2, value3, value4);
    case AMSG_APPEAR: {
        m_areaAdjusted = false;
        const std::intptr_t answer = CGameActor::SendMsg(sender, message, value1, value2, value3, value4);
        // Applied after the base call, so the job has the last word on visibility. With no record,
        // these fields are left as the base class leaves them.
        if (const auto* record = FromArg<SActorEntryRecord>(value1)) {
            m_visible = IsHiddenBodyJob(record->job) ? 0 : 1;
            SetGuildIdAndEmblem(record->guildId, record->emblemVersion);
        }
        return answer;
    }
    case AMSG_HP_BAR:
        OnHpBar(value1, value2);
        return 0;
    default:
        return CGameActor::SendMsg(sender, message, value1, value2, value3, value4);
    }
}

bool CNpc::OnProcess()
{
    const std::uint32_t now = plat::Ms32();
    if (!CheckVanish(now)) {
        return false;
    }
    // Unsigned subtraction keeps the age right when the 32-bit clock wraps: created at 0xFFFFFFF0
    // and now at 50, the age is 66 ms.
    if (m_highlighted && now - m_createTime > 100) {
        m_highlightColor = 0xFFFF0000;
        m_highlighted = 0;
    }
    bool result = true;
    switch (GetDisplayJob()) {
    case kAreaJob:
    case kHiddenJob:
        break;
    case kPeriodicEffectJob: {
        // For this job m_areaSizeX is an interval in seconds and m_moveSpeed the effect number.
        // The product is taken in 64 bits because a large size times 1000 would overflow 32; a
        // negative size counts as 0.
        const std::uint64_t intervalMs = std::uint64_t(std::max(m_areaSizeX, 0)) * 1000;
        if (std::uint64_t(now - m_periodicEffectTime) > intervalMs) {
            m_periodicEffectTime = now;
            LaunchEffect(m_moveSpeed);
        }
        break;
    }
    case kPickOnlyJob:
        DeliverQueuedMessages(now);
        UpdateOverheadWindows();
        result = ProcessState(now);
        break;
    default:
        HoldIfPetrified();
        RepeatStateEffects(now);
        DeliverQueuedMessages(now);
        if (m_tint != 0xFFFFFFFF) {
            AddTint(8, 8, 8, 8);
        }
        UpdateOverheadWindows();
        result = ProcessState(now);
        break;
    }
    if (m_objectType != 7) {
        PlayFrameSounds();
    }
    if (g_clientState.IsOwnUnitType8Id(m_gid)) {
        StepCompanionAi(0);
    }
    if (g_clientState.IsOwnUnitType9Id(m_gid)) {
        StepCompanionAi(1);
    }
    if (m_objectType == 7 && g_clientState.IsOwnUnitType7Id(m_gid)) {
        SendMsg(this, AMSG_HP_BAR, 0, 0, 0, 0);
    }
    PlaceGauges();
    UpdateHpGage();
    UpdatePointerMark();
    UpdateNpcMark();
    return result;
}

void CNpc::Render(const CMatrix& viewMatrix)
{
    const int job = GetDisplayJob();
    if (job == kPeriodicEffectJob || job == kHiddenJob) {
        return;
    }
    if (job == kAreaJob || job == kPickOnlyJob) {
        if (job == kAreaJob && !m_bodyVisible) {
            UpdateScreenPos(viewMatrix);
            return;
        }
        if (!g_Renderer) {
            return;
        }
        float sx = 0, sy = 0, rhw = 0;
        g_Renderer->ProjectPoint(m_pos.data(), viewMatrix, sx, sy, rhw);
        m_screenScale = PickScreenScale(rhw);
        // The area marker has a fixed half size of 50. The pick-only size was doubled by
        // SetAction, so halving gives back the announced value: 7 became 14 and yields 7.
        const float halfX = job == kAreaJob ? 50.0f : float(m_areaSizeX / 2);
        const float halfY = job == kAreaJob ? 50.0f : float(m_areaSizeY / 2);
        const float w = halfX * m_screenScale * g_Renderer->GetScaleX();
        const float h = halfY * m_screenScale * g_Renderer->GetScaleY();
        SScreenBox box;
        box.left = sx - w;
        box.right = sx + w;
        box.top = sy - h;
        box.bottom = sy + h;
        box.rhw = rhw;
        RegisterPickBox(box, sx, sy);
        if (job == kAreaJob && !g_clientState.m_isEffectOn) {
            DrawShadow(viewMatrix, m_scale * 3);
        }
        return;
    }
    if (IsHumanoidJob(job)) {
        if (!m_visible) {
            return;
        }
        // The shadow needs full alpha, so a half-transparent body casts none.
        if ((m_tint >> 24) == 0xFF) {
            DrawShadow(viewMatrix, m_scale);
        }
        if (m_bodyVisible) {
            RenderMercenary(viewMatrix, job);
        } else {
            UpdateScreenPos(viewMatrix);
        }
        return;
    }
    if (CClientState::HasStatus(184) && m_objectType == 5 && !(m_visible && m_bodyVisible)) {
        // Drops the colour and keeps the alpha, 0xFFFFFFFF becoming 0xFF000000, so an otherwise
        // unseen actor is drawn as a black shape. The change stays in m_tint after the call.
        m_tint &= 0xFF000000;
        DrawBody(viewMatrix, CClientState::IsMonsterJob(job));
        return;
    }
    if (!m_visible) {
        UpdateScreenPos(viewMatrix);
        return;
    }
    if ((m_tint >> 24) == 0xFF) {
        DrawShadow(viewMatrix, m_scale);
    }
    if (m_bodyVisible) {
        DrawBody(viewMatrix, CClientState::IsMonsterJob(job));
    } else {
        UpdateScreenPos(viewMatrix);
    }
}

void CNpc::UpdateNpcMark()
{
    if (!IsNpcLike()) {
        return;
    }
    IActorHost* host = ActorHost();
    SQuestMark mark;
    // A true result also proves that host is not null, which the launch below relies on.
    const bool has = host && host->FindQuestMark(std::uint32_t(m_gid), mark) && mark.kind != kNoQuestMark;
    if (!has) {
        EndMark();
        m_markKind = kNoQuestMark;
        return;
    }
    if (m_markKind == mark.kind && m_markIcon == mark.icon) {
        return;
    }
    EndMark();
    // The kind and icon are kept even when no sprite is made, so the sprite is not asked for
    // again on every frame; a change of the entry tries again.
    m_markKind = mark.kind;
    m_markIcon = mark.icon;
    // Two separate number ranges: kind 5 gives 41, while kind 6 gives 60.
    const int spriteKind = mark.kind < 6 ? 36 + mark.kind : 54 + mark.kind;
    CGameObject* sprite = host->LaunchMessageSprite(spriteKind, m_pos, std::int32_t(m_gid), 1);
    if (!sprite) {
        return;
    }
    m_followers.push_back(sprite->ObjectId());
    sprite->SendMsg(this, AMSG_ATTACH_TO_OWNER, 0, 0, 0, 0);
    m_markEffect = sprite->ObjectId();
}

void CNpc::EndMark()
{
    // The sprite is looked up by id because it may already be gone; the id is forgotten either
    // way. m_markKind is left to the caller.
    if (m_markEffect != 0) {
        if (CGameObject* mark = FindWorldObject(m_markEffect)) {
            mark->SendMsg(this, AMSG_END, 0, 0, 0, 0);
        }
        m_markEffect = 0;
    }
}

void CNpc::UpdatePointerMark()
{
    ShowPointerMark(IsMarkedForHomunculus() || (g_clientState.m_hasMerc && g_clientState.IsOwnUnitType9Id(m_gid)));
}
