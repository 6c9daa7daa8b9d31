/*
 * Runs a ground skill unit from its set-up message to its removal. SendMsg routes messages to the
 * handlers: SetUp stores ids, visibility and position, then SetUpKind picks the sounds, effects,
 * trap model and pickability of the kind. A later change to kind 140 fires the effect stored in
 * m_triggerEffectId. The world owns the trap model while the unit keeps a plain pointer, so
 * RemoveTrapModel must run before the unit goes. Effects and tied objects are held by id and
 * looked up again before use.
 */
#include "actor/skill.h"

#include "3dlib/3dmodelres.h"
#include "3dlib/renderer.h"
#include "actor/actorcopy.h"
#include "actor/actoreffecthooks.h"
#include "actor/actorhost.h"
#include "actor/actormsg.h"
#include "actor/actorrandom.h"
#include "actor/actorrecords.h"
#include "actor/isoneof.h"
#include "actor/overheadwindow.h"
#include "actor/screenpixels.h"
#include "actor/pc.h"
#include "actor/pickspan.h"
#include "actor/qeneffectbase.h"
#include "platform/clock.h"
#include "resource/resmgr.h"
#include "state/clientstate.h"
#include "ui/controls/uitransballoontext.h"
#include "ui/manager/uiwindowmgr.h"
#include "world/3dactorv1.h"
#include "world/3dactorv2.h"
#include "world/3dground15.h"
#include "world/actorpicknode.h"
#include "world/world.h"

#include <algorithm>
#include <memory>

namespace {

constexpr int kFirstUnitKind = 126;
constexpr int kHitRecordMsg = 26;
constexpr std::uint32_t kHitSpacingMs = 200;
constexpr int kMaxHitCount = 36;
constexpr std::uint32_t kTalkColor = 0xFF8080;
constexpr int kTalkLineBytes = 35;
constexpr float kSkillPickDepthBonus = 350.0f;
constexpr int kSkillPickMinimum = 34;
constexpr int kPickKindSkill = 2;

// Ties a unit kind to its model file. SetUpKind does not place the models of kinds 203, 218, 222
// and 230; for these the row comes into use through Reveal.
struct STrapModel {
    int kind;
    const char* file;
};

constexpr STrapModel kTrapModels[] = {
    { 143, "외부소품\\트랩03_3.rsm" },
    { 218, "외부소품\\트랩03_3.rsm" },
    { 222, "외부소품\\트랩03_3.rsm" },
    { 230, "외부소품\\트랩03_3.rsm" },
    { 144, "외부소품\\트랩02.rsm" },
    { 145, "외부소품\\트랩01.rsm" },
    { 203, "외부소품\\트랩01.rsm" },
    { 147, "외부소품\\트랩03.rsm" },
    { 148, "외부소품\\트랩03_6.rsm" },
    { 149, "외부소품\\트랩03_4.rsm" },
    { 150, "외부소품\\트랩03_5.rsm" },
    { 151, "외부소품\\트랩03_2.rsm" },
    { 152, "외부소품\\트랩04.rsm" },
    { 153, "외부소품\\트랩05.rsm" },
    { 210, "event\\3차트랩_변화01.rsm" },
    { 211, "event\\3차트랩_변수01.rsm" },
    { 212, "event\\3차트랩_변지01.rsm" },
    { 213, "event\\3차트랩_변풍01.rsm" },
    { 214, "event\\3차트랩_화01.rsm" },
    { 215, "event\\3차트랩_수01.rsm" },
    { 216, "event\\3차트랩_풍01.rsm" },
    { 217, "event\\3차트랩_지01.rsm" },
    { 229, "event\\3차트랩_가시01.rsm" },
};

// The light of a trap model: direction, diffuse and ambient colours.
constexpr float kTrapLightDir[3] = { 0.5f, 0.7f, 0.5f };
constexpr float kTrapDiffuse[3] = { 1, 1, 1 };
constexpr float kTrapAmbient[3] = { 0.5f, 0.5f, 0.5f };
constexpr float kTrapAnimSpeed = 3.0f;

// A placed model of a model file at a position; null when the file does not load.
std::unique_ptr<C3dActor> MakeTrapModel(const std::string& name, const std::array<float, 3>& at, const CWorld& world)
{
    const auto* model = InstanceCResMgr().GetAs<C3dModelRes>(name);
    if (!model) {
        return nullptr;
    }
    std::unique_ptr<C3dActor> actor;
    // The model's version decides the actor class; a version other than 1 or 2 counts as a failed
    // load.
    if (model->Version() == 1) {
        actor = std::make_unique<C3dActorV1>();
    } else if (model->Version() == 2) {
        actor = std::make_unique<C3dActorV2>();
    } else {
        return nullptr;
    }
    actor->SetScale({ 1, 1, 1 });
    actor->SetPosition(at);
    actor->SetAnimSpeed(kTrapAnimSpeed);
    actor->SetAnimType(0);
    actor->Init(*model);
    // The cast gives null when the world's ground is of another class, and Light then receives
    // that null.
    actor->Light(kTrapLightDir, kTrapDiffuse, kTrapAmbient, dynamic_cast<const C3dGround15*>(world.Ground()));
    return actor;
}

} // namespace

const char* TrapModelName(int kind)
{
    for (const STrapModel& row : kTrapModels) {
        if (row.kind == kind) {
            return row.file;
        }
    }
    // Must stay an empty string and not null, because ShowTrapModel builds a std::string from the
    // result.
    return "";
}

int SkillHitEffectKind(int skillId)
{
    switch (skillId) {
    case 18:
        return 49;
    case 79:
        return 152;
    case 85:
    case 2587:
        return 52;
    case 89:
    case 723:
        return 51;
    case 428:
    case 429:
    case 430:
        return 583;
    default:
        // The listed skills are matched first, so 723 and 2587 keep their own effects although
        // they lie above 493. Of the unlisted ones, 492 gives 0 and 493 gives -1.
        return skillId >= 493 ? -1 : 0;
    }
}

CSkill::CSkill()
{
    // A placeholder kind until SetUp gives the real one. The unit starts hidden and not pickable,
    // so kinds that leave m_pickable alone in SetUpKind stay unpickable.
    m_job = kFirstUnitKind;
    m_pickable = 0;
    m_bodyVisible = 0;
    m_balloonWnd = 0;
}

CSkill::~CSkill()
{
    PostDeleteBySerial(m_balloonWnd);
    RemoveTrapModel();
    // The list is moved out first, so a receiver that reaches back and changes m_tiedObjects
    // cannot disturb the loop. Ids whose object is already gone are skipped.
    const std::vector<std::uint64_t> tied = std::move(m_tiedObjects);
    m_tiedObjects.clear();
    for (const std::uint64_t id : tied) {
        if (CGameObject* object = FindWorldObject(id)) {
            object->SendMsg(this, AMSG_EFFECTS_DETACH_ALL, 0, 0, 0, 0);
        }
    }
}

// The records passed in value1 are used during the call only, and a null one is ignored. Messages
// handled here end with 0, except a detach, which also goes on to CGameActor.
std::intptr_t CSkill::SendMsg(CGameObject* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    switch (message) {
    case AMSG_EFFECT_OBJ_45:
        if (const auto* setup = FromArg<const SGroundSkillSetup>(value1)) {
            SetUp(*setup);
        }
        return 0;
    case AMSG_EFFECT_OBJ_47:
        ChangeKind(int(value1));
        return 0;
    case AMSG_EFFECT_OBJ_119:
        Reveal();
        return 0;
    case AMSG_CHAT_BALLOON:
        ShowTalk(FromArg<const char>(value1));
        return 0;
    case AMSG_SKILL_ON_ACTOR:
        if (const auto* hit = FromArg<const SSkillHitRecord>(value1)) {
            MultiHit(*hit);
        }
        return 0;
    case AMSG_EFFECT_DETACH:
        if (sender && sender->ObjectId() == m_keptEffect) {
            // Clearing the id makes StepKept launch a new effect on its next step.
            m_keptEffect = 0;
        }
        break;
    default:
        break;
    }
    return CGameActor::SendMsg(sender, message, value1, value2, value3, value4);
}

// The order matters. Kind, visibility and position must stand before SetUpKind, since the trap
// model and the effects it starts read them, and m_triggerEffectId is reset before that call
// because the call may fill it.
void CSkill::SetUp(const SGroundSkillSetup& setup)
{
    m_range = setup.range;
    m_unitId = std::int32_t(setup.unitId);
    m_creatorId = setup.creatorId;
    m_gid = std::int32_t(setup.unitId);
    SetJob(setup.kind);
    m_bodyVisible = setup.visible;
    // A unit announced as hidden is still shown to the player who placed it and to that player's
    // party.
    if (!m_bodyVisible) {
        const auto creator = std::int32_t(setup.creatorId);
        if (creator == g_clientState.m_accountId || g_clientState.IsPartyMember(creator, false)) {
            m_bodyVisible = 1;
        }
    }
    if (IActorHost* host = ActorHost()) {
        host->CellToWorld(setup.cellX, setup.cellY, m_pos[0], m_pos[2]);
    }
    m_pos[1] = ActorGroundHeight(m_pos[0], m_pos[2], m_pos[1]);
    m_triggerEffectId = -1;
    SetUpKind(setup);
}

// Sets what is particular to a kind. A trigger effect is only stored here; ChangeKind fires it
// when the unit turns into kind 140. Kinds handled by a table in the step code may need nothing
// here and fall to the default.
void CSkill::SetUpKind(const SGroundSkillSetup& setup)
{
    const int kind = setup.kind;
    const auto unit = std::uint32_t(m_unitId);
    switch (kind) {
    case 127:
    case 237:
        PlayEventSound("effect\\EF_FireWall.wav");
        m_pickable = 0;
        return;
    case 133:
        CreateRegistryEffect(unit, 141, m_pos);
        return;
    case 138:
    case 144:
    case 145:
    case 147:
    case 153:
    case 229:
        m_pickable = 1;
        ShowTrapModel();
        return;
    case 141:
        m_pickable = 1;
        return;
    case 143:
        m_pickable = 1;
        m_triggerEffectId = 106;
        ShowTrapModel();
        return;
    case 148:
        m_pickable = 1;
        ShowTrapModel();
        // A hidden unit must not give itself away by this effect; Reveal starts it later.
        if (m_bodyVisible) {
            StartEffect145Once();
        }
        return;
    case 149:
    case 150:
    case 151:
    case 152: {
        // Indexed from kind 149, so kind 151 takes the third entry, 108. A new case needs an entry
        // at the matching place.
        static constexpr int kTriggers[] = { 139, 99, 108, 107 };
        m_pickable = 1;
        m_triggerEffectId = kTriggers[kind - 149];
        ShowTrapModel();
        return;
    }
    case 188:
    case 220:
    case 221:
    case 235:
        m_pickable = 0;
        return;
    case 189:
        // Only about one unit in eight plays the sound, so many units placed together do not all
        // sound at once.
        if (ActorRand() % 8 == 0) {
            PlayEventSound("effect\\화염진.wav");
        }
        m_pickable = 0;
        return;
    case 190:
        m_triggerEffectId = 107;
        m_pickable = 0;
        return;
    case 191:
    case 194:
    case 264:
        m_triggerEffectId = 99;
        m_pickable = 0;
        return;
    case 192:
    case 193:
        m_triggerEffectId = kind == 192 ? 139 : 108;
        m_pickable = 0;
        return;
    case 209:
        CopyCreator(setup.creatorId);
        return;
    case 210:
    case 211:
    case 212:
    case 213:
    case 214:
    case 215:
    case 216:
    case 217: {
        // Indexed from kind 210: kind 215 takes entry 5, which is 108.
        static constexpr int kTriggers[] = { 139, 139, 139, 139, 107, 108, 107, 107 };
        m_triggerEffectId = kTriggers[kind - 210];
        m_pickable = 0;
        ShowTrapModel();
        if (kind == 216) {
            StartEffect145Once();
        }
        return;
    }
    case 218:
    case 222:
        m_pickable = 1;
        m_triggerEffectId = 464;
        return;
    case 228:
    case 230:
        m_triggerEffectId = 106;
        m_pickable = kind == 230 ? 1 : 0;
        return;
    case 257:
        PlayEventSound("effect\\NC_MAGMA_ERUPTION.wav");
        m_pickable = 0;
        return;
    case 258:
        PlayEventSound("effect\\lg_kings_grace.wav");
        m_pickable = 0;
        return;
    case 260: {
        const int e = setup.extra == 1             ? 1069
            : setup.extra == 2 || setup.extra == 3 ? 1070
            : setup.extra == 4 || setup.extra == 5 ? 1071
                                                   : 0;
        if (e != 0) {
            CreateRegistryEffect(unit, e, m_pos);
        }
        return;
    }
    case 262:
        CreateRegistryEffect(unit, 1104, m_pos, setup.extra);
        return;
    case 263:
        PlayEventSound("effect\\su_nyanggrass.wav");
        CreateRegistryEffect(unit, 1125, m_pos, setup.extra);
        return;
    case 265:
        CreateRegistryEffect(unit, 1200, m_pos);
        PlayEventSound("effect\\g카트토네이도.wav");
        return;
    case 268:
        // An extra of 3 gives effect 1604. StepRegistry launches it on the unit's first step and
        // then overwrites the id.
        if (setup.extra >= 1 && setup.extra <= 5) {
            m_triggerEffectId = 1601 + setup.extra;
        }
        return;
    default:
        return;
    }
}

// A parameter of -1 selects the plain hook, and reuseExisting counts only there. A hook that is
// not installed gives false, which lets ChangeKind fall back to a scripted effect.
bool CSkill::CreateRegistryEffect(
    std::uint32_t owner, int effectId, const std::array<float, 3>& at, int parameter, bool reuseExisting)
{
    const SActorEffectHooks& hooks = ActorEffectHooks();
    if (parameter != -1) {
        return hooks.createEffectWithParam && hooks.createEffectWithParam(owner, effectId, at, parameter) != nullptr;
    }
    return hooks.createEffect && hooks.createEffect(owner, effectId, at, reuseExisting) != nullptr;
}

void CSkill::CopyCreator(std::uint32_t creatorId)
{
    CWorld* world = HostWorld();
    // The creator may be out of the world's sight by now; then no copy is made.
    const auto* creator = dynamic_cast<const CGameActor*>(world ? world->GetAnyActorByAID(creatorId) : nullptr);
    if (!creator) {
        return;
    }
    SPcImageRecord record;
    record.job = creator->GetDisplayJob();
    record.sex = creator->m_sex;
    record.position = m_pos;
    record.alpha = kCopyTintAlpha;
    // Hair, palettes and costume exist on player characters only; for another actor the record
    // keeps its defaults.
    if (const auto* pc = dynamic_cast<const CPc*>(creator)) {
        record.head = pc->m_hairStyle;
        record.bodyPalette = pc->m_usePalette;
        record.headPalette = pc->m_headPalette;
        record.costume = pc->m_costume;
    }
    MakePcImage(record);
}

void CSkill::StartEffect145Once()
{
    if (!HasEffect(145)) {
        LaunchEffect(145);
    }
}

// Switches the unit to another kind. For 140 it fires the stored trigger effect, first as a
// registry effect with owner 0 and, if none is made, as a scripted effect told to start at the
// unit's position. Without a stored trigger nothing more happens.
void CSkill::ChangeKind(int kind)
{
    SetJob(kind);
    if (kind == 128) {
        PlayEventSound("effect\\EF_Portal.wav");
    }
    if (kind != 140 || m_triggerEffectId == -1) {
        return;
    }
    if (!CreateRegistryEffect(0, m_triggerEffectId, m_pos)) {
        if (CQenEffectBase* effect = LaunchEffect(m_triggerEffectId)) {
            const SEffectTargetRecord at { m_pos, {} };
            effect->SendMsg(this, AMSG_EFFECT_START, ToArg(&at), 0, 0, 0);
        }
    }
    // As with the initial value, a count this high makes the next ordinary period due at once.
    m_frameCounter = 36000;
    // Kind 140 has no trap row, so the call returns before removing anything. The model placed for
    // the earlier kind stays and is switched to animation type 1 below.
    ShowTrapModel();
    if (m_trapModel) {
        m_trapModel->SetAnimType(1);
    }
}

// Makes up for what SetUpKind held back while the unit was hidden. A unit already shown is left
// alone, so its model is not placed twice.
void CSkill::Reveal()
{
    if (m_bodyVisible) {
        return;
    }
    m_bodyVisible = 1;
    ShowTrapModel();
    if (m_job == 148) {
        StartEffect145Once();
    }
}

void CSkill::ShowTalk(const char* text)
{
    if (!text || *text == 0 || !g_WindowMgr) {
        return;
    }
    m_balloonTime = plat::Ms32();
    // The balloon is found by its serial, as its window may have closed since; in that case a new
    // one is made. Otherwise the text is replaced in the same window.
    auto* balloon = dynamic_cast<UITransBalloonText*>(OverheadWindowOf(m_balloonWnd));
    if (!balloon) {
        balloon = new UITransBalloonText;
        balloon->Create(8, 8);
        g_WindowMgr->AddWindowFront(balloon);
        m_balloonWnd = balloon->GetSerial();
    }
    balloon->SetText(text, kTalkLineBytes);
    balloon->SetTextColor(kTalkColor);
    // The size is read after the text is set, so the centring below uses the balloon as it now is.
    m_balloonWidth = balloon->GetWidth();
    m_balloonLift = balloon->GetHeight();
    const int screenH = g_Renderer ? g_Renderer->Height() : 480;
    // The lift grows with the screen height: 110 pixels at 480, 220 at 960.
    balloon->Move(m_screenX - m_balloonWidth / 2, m_screenY - screenH * 110 / 480);
}

// Splits one skill hit into a row of queued hits on the target, which may be an actor or another
// ground unit. If neither is found, nothing is queued and the trap model does not change its
// animation.
void CSkill::MultiHit(const SSkillHitRecord& hit)
{
    CWorld* world = HostWorld();
    if (!world) {
        return;
    }
    const auto targetId = std::uint32_t(hit.targetGid);
    CGameObject* target = world->GetAnyActorByAID(targetId);
    if (!target) {
        target = world->GetSkillByAID(targetId);
    }
    if (!target) {
        return;
    }
    // The server's count is trusted only within the range a skill can have; a huge count
    // would queue billions of hits.
    const int count = hit.hitCount >= 1 && hit.hitCount <= kMaxHitCount ? hit.hitCount : 1;
    // Integer division drops the remainder: 100 damage in 3 hits gives 33 each, with running
    // totals of 33, 66 and 99.
    const std::int32_t perHit = hit.damage / count;
    SDamageRecord record;
    record.targetGid = m_targetGid;
    record.msgId = kHitRecordMsg;
    record.damage = perHit;
    record.attackerGid = m_unitId;
    record.cellX = hit.cellX;
    record.cellY = hit.cellY;
    record.hitEffectId = SkillHitEffectKind(hit.skillId);
    record.hitEffect2 = -1;
    record.totalDamage = hit.level;
    // A target motion of 288 gives a factor of 1, and 432 gives 1.5.
    record.motionFactor = float(hit.targetMotion) / 288.0f;
    record.blueNumber = 0;
    std::uint32_t due = plat::Ms32();
    std::int64_t sum = 0;
    // The hits fall due 200 ms apart, the first at once. One local record is refilled for each
    // send, so its address means nothing after this method returns.
    for (int i = 0; i < count; ++i) {
        record.dueTime = due;
        sum += perHit;
        target->SendMsg(this, AMSG_DAMAGE_QUEUE, ToArg(&record), std::intptr_t(sum), 0, 0);
        due += kHitSpacingMs;
    }
    if (m_trapModel) {
        m_trapModel->SetAnimType(1);
    }
}

// Places the model for the current kind. The early return comes before RemoveTrapModel, so a kind
// without a row, or a hidden unit, keeps what it already has. A successful call also ends the kept
// and registry effects, as RemoveTrapModel covers these too.
void CSkill::ShowTrapModel()
{
    const std::string name = TrapModelName(m_job);
    CWorld* world = HostWorld();
    if (name.empty() || !m_bodyVisible || !world) {
        return;
    }
    RemoveTrapModel();
    std::unique_ptr<C3dActor> model = MakeTrapModel(name, m_pos, *world);
    if (model) {
        // The pointer must be taken before the move hands ownership to the world.
        m_trapModel = model.get();
        world->AddShownModel(std::move(model));
    }
}

// Can be called repeatedly: each part clears its pointer, id or flag, so a second call finds
// nothing to do. Without a world the model pointer is just forgotten.
void CSkill::RemoveTrapModel()
{
    if (m_trapModel) {
        if (CWorld* world = HostWorld()) {
            world->RemoveShownModel(m_trapModel);
        }
        m_trapModel = nullptr;
    }
    if (m_keptEffect != 0) {
        if (CGameObject* kept = FindWorldObject(m_keptEffect)) {
            kept->SendMsg(this, AMSG_EFFECTS_DETACH_ALL, 0, 0, 0, 0);
        }
        m_keptEffect = 0;
    }
    if (m_registryEffectCreated) {
        // Only an effect that has ended goes now; a live one plays out by its own rule (the poison
        // cloud stops emitting once it finds its unit gone and lets its puffs fade).
        const SActorEffectHooks& hooks = ActorEffectHooks();
        if (hooks.findEffect && hooks.checkAlive) {
            hooks.checkAlive(hooks.findEffect(std::uint32_t(m_unitId), m_triggerEffectId));
        }
        m_registryEffectCreated = 0;
    }
}

void CSkill::Render(const CMatrix& viewMatrix)
{
    if (!m_bodyVisible || !g_Renderer) {
        // A hidden unit still needs its screen position, which the talk balloon is placed by.
        UpdateScreenPos(viewMatrix);
        return;
    }
    float x = 0, y = 0, rhw = 0;
    g_Renderer->ProjectPoint(m_pos.data(), viewMatrix, x, y, rhw);
    m_screenScale = PickScreenScale(rhw);
    // The box is centred on the projected point: a screen scale of 10 and a renderer scale of 1
    // give 20 pixels to each side.
    const float halfX = 2 * m_screenScale * g_Renderer->GetScaleX();
    const float halfY = 2 * m_screenScale * g_Renderer->GetScaleY();
    SScreenBox box;
    box.left = x - halfX;
    box.right = x + halfX;
    box.top = y - halfY;
    box.bottom = y + halfY;
    box.rhw = rhw;
    RegisterPickBox(box, x, y);
}

// Offers the unit to the mouse picking when it is pickable. Near and far depth are equal, so the
// box has no thickness. The minimum size is applied to both axes, because a distant unit projects
// to a very small box.
void CSkill::RegisterPickBox(const SScreenBox& box, float sx, float sy)
{
    if (m_pickable) {
        SPickRecord record;
        record.left = std::min(box.left, box.right);
        record.top = box.top;
        record.nearDepth = box.rhw + kSkillPickDepthBonus;
        record.right = std::max(box.left, box.right);
        record.bottom = box.bottom;
        record.farDepth = box.rhw + kSkillPickDepthBonus;
        record.objectId = m_unitId;
        record.classId = m_job;
        record.kind = kPickKindSkill;
        record.extra = 0;
        const int minimum = ScaledPickMinimum(kSkillPickMinimum);
        WidenPickSpan(record.left, record.right, minimum);
        WidenPickSpan(record.top, record.bottom, minimum);
        g_ActorPickNode.AddRecord(record);
    }
    // Runs for unpickable units as well, since the screen offset is needed apart from picking.
    SetOffset(sx, sy);
}
