/*
 * Runs one clip particle and decides by effect id what it plays and where. Init takes the
 * particle, asks the scripts about hat effects and loads the clip; Update puts the particle at the
 * effect's position or on the owner's head and advances it; Render draws it, and IsAlive reads the
 * life the particle sets when its clip ends. InitSound's render flags and the setters write into
 * the current particle, so they need Init to have run first. An id can be in several of the id
 * sets, which separately steer looping, uniqueness, pinning and lifetime.
 */
#include "effect/classes/ez2streffect.h"

#include "3dlib/renderer.h"
#include "actor/actorhost.h"
#include "actor/gameactor.h"
#include "effect/classes/ez2strparticle.h"
#include "effect/effectidrange.h"
#include "effect/effectmemorymgr.h"
#include "effect/effectrandom.h"
#include "gamedata/luabridge.h"
#include "gamedata/mainlua.h"
#include "resource/floattoint.h"
#include "state/clientstate.h"
#include "state/optionbits.h"
#include "world/view.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

constexpr int kPotionId = 1412;
constexpr int kDarkenId = 1607;
constexpr std::uint32_t kDarkenStep = 0x02000000u;
constexpr std::uint32_t kDarkenMax = 0xAA000000u;
constexpr float kCanvasLift = -80;
constexpr std::int32_t kParticleFlags = 5;
// "빨간포션.str": the red potion clip effect 1412 plays until it is given another name.
constexpr const char* kDefaultFileName = "빨간포션.str";

// True only when the script state exists, the call succeeds and the script answers true, so a
// failure reads as "no". The script sees the id counted from kHatIdBase: id 1700 is asked as 42.
bool AskBool(const char* function, int effectId)
{
    bool answer = false;
    CLuaBridge* lua = MainLuaBridge();
    return lua && lua->Call(function, "d>b", effectId - CEZ2STREffect::kHatIdBase, &answer) && answer;
}

// Owner id 0 means no owner. The result is also null when the actor is gone or is not a
// CGameActor, so callers check it at every use instead of keeping the pointer.
CGameActor* OwnerActor(std::int32_t ownerId)
{
    return ownerId != 0 ? dynamic_cast<CGameActor*>(GetActorById(ownerId)) : nullptr;
}

// Kind 0 entries carry a wave name; kind 1 entries have none, and InitSound passes an empty name
// for them.
struct SEventDef {
    int kind;
    const char* wave;
    int frame;
};

// InitSound applies each row whose ranges hold the id. A row may have no events and serve only to
// set the render flags.
struct SSoundRow {
    std::vector<SEffectIdRange> ids;
    std::vector<SEventDef> events;
    // -1 keeps the particle's list.
    int renderFlags;
};

// Built on the first call and then shared by all effects, so the reference stays valid and must
// not be changed through.
const std::vector<SSoundRow>& SoundRows()
{
    static const std::vector<SSoundRow> rows = {
        { { { 204, 207 }, { 210, 210 } }, { { 0, "_heal_effect.wav", 0 } }, -1 },
        { { { 208, 209 }, { 211, 211 } }, { { 0, "effect\\흡기.wav", 0 } }, -1 },
        { { { 1062, 1062 } }, { { 0, "effect\\RL_HAMMER_OF_GOD.wav", 0 } }, -1 },
        { { { 1101, 1101 } }, { { 0, "effect\\su_stemspear.wav", 0 } }, -1 },
        { { { 1102, 1102 } }, { { 0, "effect\\su_tunabelly.wav", 0 } }, -1 },
        { { { 1103, 1103 } }, { { 0, "effect\\su_scratch.wav", 0 } }, -1 },
        { { { 1107, 1107 } }, { { 0, "effect\\su_scaroftarou.wav", 0 } }, -1 },
        { { { 1109, 1109 } }, { { 0, "effect\\su_pickypeck.wav", 0 } }, -1 },
        { { { 1116, 1116 } }, { { 0, "effect\\su_brunchofshrimp.wav", 0 } }, -1 },
        { { { 1123, 1123 } }, { { 0, "effect\\su_grooming.wav", 0 } }, -1 },
        { { { 1124, 1124 } }, { { 0, "effect\\su_chattering.wav", 0 } }, -1 },
        { { { 1126, 1126 } }, { { 0, "effect\\su_hiss.wav", 0 } }, -1 },
        { { { 1127, 1127 } }, { { 0, "effect\\su_powerofflock.wav", 0 } }, -1 },
        { { { 1129, 1129 } }, { { 0, "effect\\su_svg_spirit.wav", 0 } }, -1 },
        { { { 1162, 1162 } },
            { { 0, "effect\\wizard_meteo.wav", 0 }, { 0, "effect\\hunter_blastmine.wav", 0 },
                { 0, "effect\\hunter_blastmine.wav", 10 }, { 0, "effect\\wizard_meteo.wav", 20 },
                { 0, "effect\\wizard_meteo.wav", 50 }, { 0, "effect\\wizard_meteo.wav", 80 },
                { 0, "effect\\wizard_meteo.wav", 100 }, { 0, "effect\\wizard_meteo.wav", 130 },
                { 0, "effect\\wizard_meteo.wav", 140 }, { 0, "effect\\wizard_meteo.wav", 180 },
                { 0, "effect\\wizard_meteo.wav", 200 }, { 1, nullptr, 50 }, { 1, nullptr, 100 }, { 1, nullptr, 150 },
                { 1, nullptr, 200 }, { 1, nullptr, 250 } },
            -1 },
        { { { 1163, 1163 } }, { { 0, "effect\\wizard_meteor.wav", 0 }, { 1, nullptr, 40 } }, -1 },
        { { { 1364, 1364 }, { 1495, 1495 } }, { { 0, "ice_titan_attack.wav", 5 } }, 13 },
        { { { 1408, 1408 }, { 1519, 1519 } }, { { 0, "effect\\EF_hit2.wav", 10 }, { 0, "effect\\EF_hit4.wav", 20 } },
            13 },
        { { { 1411, 1411 } }, { { 0, "effect\\EF_hit2.wav", 0 } }, -1 },
        { { { 1413, 1413 }, { 1534, 1534 } }, { { 0, "effect\\g크레이지위드.wav", 0 } }, -1 },
        { { { 1423, 1423 }, { 1500, 1500 }, { 1649, 1649 } }, { { 0, "effect\\EF_BeginSpell.wav", 0 } }, 13 },
        { { { 1573, 1573 }, { 1578, 1578 }, { 1581, 1581 }, { 1587, 1587 }, { 1629, 1629 }, { 1635, 1635 },
              { 1641, 1642 } },
            { { 0, "effect\\EF_BeginSpell.wav", 0 } }, -1 },
        { { { 1592, 1592 } }, { { 0, "effect\\매직 크래쉬.wav", 0 } }, 13 },
        { { { 1607, 1608 } }, {}, 0x205 },
        { { { 1609, 1609 } }, { { 1, nullptr, 0 } }, 0x205 },
        { { { 1611, 1616 } }, {}, 5 },
        { { { 1638, 1638 } }, { { 0, "chainlight.wav", 0 } }, -1 },
        { { { 1644, 1644 } }, { { 0, "effect\\priest_lexaeterna.wav", 0 } }, -1 },
        { { { 1654, 1654 } }, { { 0, "effect\\EF_GlassWall.wav", 30 } }, -1 },
        { { { 1255, 1255 }, { 1259, 1259 }, { 1270, 1273 }, { 1275, 1275 }, { 1277, 1277 }, { 1283, 1284 },
              { 1287, 1287 }, { 1289, 1290 }, { 1297, 1297 }, { 1311, 1311 }, { 1313, 1313 }, { 1348, 1348 },
              { 1354, 1354 }, { 1356, 1356 }, { 1359, 1359 }, { 1361, 1361 }, { 1366, 1366 }, { 1368, 1368 },
              { 1370, 1370 }, { 1372, 1372 }, { 1379, 1379 }, { 1385, 1385 }, { 1387, 1387 }, { 1414, 1415 },
              { 1417, 1417 }, { 1429, 1429 }, { 1436, 1440 }, { 1442, 1442 }, { 1451, 1453 }, { 1455, 1456 },
              { 1460, 1460 }, { 1462, 1462 }, { 1464, 1464 }, { 1486, 1486 }, { 1489, 1489 }, { 1491, 1491 },
              { 1493, 1493 }, { 1497, 1498 }, { 1502, 1502 }, { 1504, 1504 }, { 1506, 1506 }, { 1535, 1536 },
              { 1538, 1538 }, { 1571, 1571 }, { 1577, 1577 }, { 1579, 1579 }, { 1582, 1582 }, { 1586, 1586 },
              { 1588, 1588 }, { 1590, 1590 }, { 1596, 1596 }, { 1598, 1598 }, { 1621, 1622 }, { 1625, 1625 },
              { 1628, 1628 }, { 1630, 1630 }, { 1632, 1632 }, { 1634, 1634 }, { 1636, 1637 }, { 1640, 1640 },
              { 1643, 1643 }, { 1653, 1653 } },
            {}, 13 },
    };
    return rows;
}

// Sideways correction per id, in view units before AdjustHatPosition applies the job scale. The
// lists do not overlap, so an id has one value; ids in no list get 0.
float HatOffsetXById(int id)
{
    switch (id) {
    case 1035:
    case 1036: return 5;
    case 1086: return 8;
    case 1219: return 0.5f;
    case 1266:
    case 1269: return -0.5f;
    default: break;
    }
    if (InIdRanges(id, { { 1229, 1230 }, { 1347, 1350 }, { 1486, 1487 } })) {
        return 1;
    }
    if (InIdRanges(id, { { 1351, 1354 }, { 1488, 1489 } })) {
        return -1;
    }
    return 0;
}

// Upward correction per id, before scaling: positive raises the clip, negative lowers it. The
// lists do not overlap, so their order does not matter; keep it that way when adding an id,
// because the first match wins.
int HatOffsetYById(int id)
{
    if (InIdRanges(id, { { 1035, 1035 }, { 1119, 1119 } })) {
        return 5;
    }
    if (InIdRanges(id, { { 1124, 1124 }, { 1127, 1127 } })) {
        return 8;
    }
    if (InIdRanges(id, { { 1260, 1260 }, { 1266, 1268 }, { 1270, 1273 }, { 1277, 1277 }, { 1595, 1598 } })) {
        return -2;
    }
    if (InIdRanges(id, { { 1623, 1623 }, { 1650, 1651 }, { 1654, 1654 } })) {
        return -3;
    }
    if (InIdRanges(id, { { 1141, 1141 }, { 1219, 1219 }, { 1347, 1348 }, { 1353, 1354 }, { 1477, 1477 },
            { 1486, 1486 }, { 1489, 1489 } })) {
        return -4;
    }
    if (InIdRanges(id, { { 1085, 1085 }, { 1089, 1089 }, { 1091, 1091 }, { 1095, 1095 }, { 1261, 1261 },
            { 1362, 1362 } })) {
        return -5;
    }
    if (InIdRanges(id, { { 1061, 1061 }, { 1133, 1133 }, { 1142, 1142 }, { 1218, 1218 }, { 1221, 1221 },
            { 1229, 1230 }, { 1238, 1238 }, { 1349, 1352 }, { 1487, 1488 }, { 1599, 1599 }, { 1611, 1616 } })) {
        return -6;
    }
    if (id == 1084) {
        return -7;
    }
    if (InIdRanges(id, { { 1068, 1068 }, { 1083, 1083 }, { 1090, 1090 }, { 1098, 1098 }, { 1102, 1103 },
            { 1105, 1105 }, { 1107, 1109 }, { 1116, 1116 }, { 1123, 1123 }, { 1134, 1134 }, { 1136, 1136 },
            { 1138, 1139 } })) {
        return -8;
    }
    if (InIdRanges(id, { { 1220, 1220 }, { 1239, 1239 }, { 1243, 1243 } })) {
        return -10;
    }
    return id == 1228 ? -16 : 0;
}

} // namespace

CEZ2STREffect::CEZ2STREffect()
    : m_fileName(kDefaultFileName)
{
}

CEZ2STREffect::~CEZ2STREffect()
{
    // Release leaves a null pointer behind, so this gives back only a particle that is still held.
    FreeParticle(m_particle);
}

// Some lower ids count as hat effects too. They loop, are unique and follow the owner's life like
// the others, but LoadEffectFile and AskHatAnswers put their script questions only from kHatIdBase
// up.
bool CEZ2STREffect::IsHatEffect(int effectId)
{
    return effectId >= kHatIdBase
        || InIdRanges(effectId, { { 1012, 1012 }, { 1034, 1036 }, { 1075, 1075 }, { 1079, 1079 }, { 1083, 1087 },
            { 1089, 1089 }, { 1091, 1092 }, { 1095, 1095 } });
}

// Besides making the clip loop, this keeps Init from ending an effect whose clip failed to load.
bool CEZ2STREffect::IsEndless(int effectId)
{
    return IsHatEffect(effectId)
        || InIdRanges(effectId, { { 998, 998 }, { 1090, 1090 }, { 1119, 1119 }, { 1136, 1136 }, { 1139, 1139 },
            { 1221, 1221 }, { 1244, 1253 }, { 1362, 1362 }, { 1412, 1412 }, { 1446, 1446 }, { 1543, 1543 },
            { 1599, 1599 }, { 1611, 1616 }, { 1654, 1654 } });
}

// Init asks this only for ids that are also in IsEndless, so an id added here has no effect unless
// it is added there as well.
bool CEZ2STREffect::IsOnePerOwner(int effectId)
{
    return IsHatEffect(effectId)
        || InIdRanges(effectId, { { 1362, 1362 }, { 1412, 1412 }, { 1446, 1446 }, { 1543, 1543 }, { 1599, 1599 },
            { 1611, 1616 }, { 1654, 1654 } });
}

// A listed id is only a candidate: AdjustHatPosition also needs a living owner actor and a view
// before it moves anything.
bool CEZ2STREffect::IsHeadPinned(int effectId)
{
    return IsHatEffect(effectId)
        || InIdRanges(effectId, { { 1061, 1061 }, { 1068, 1068 }, { 1090, 1090 }, { 1094, 1094 }, { 1098, 1098 },
            { 1102, 1103 }, { 1105, 1105 }, { 1107, 1109 }, { 1116, 1116 }, { 1119, 1119 }, { 1123, 1124 },
            { 1127, 1127 }, { 1133, 1134 }, { 1136, 1136 }, { 1138, 1139 }, { 1141, 1142 }, { 1218, 1221 },
            { 1228, 1230 }, { 1238, 1239 }, { 1243, 1243 }, { 1258, 1261 }, { 1266, 1275 }, { 1277, 1277 },
            { 1314, 1314 }, { 1347, 1354 }, { 1362, 1362 }, { 1477, 1477 }, { 1486, 1489 }, { 1581, 1583 },
            { 1585, 1592 }, { 1595, 1599 }, { 1611, 1616 }, { 1623, 1632 }, { 1635, 1654 } });
}

// For these ids IsAlive looks at the owner alone, so the effect stays after its clip has ended. Id
// 141 is such a case: it is owner-bound but not endless.
bool CEZ2STREffect::IsOwnerBound(int effectId)
{
    return IsHatEffect(effectId)
        || InIdRanges(effectId, { { 141, 141 }, { 998, 998 }, { 1119, 1119 }, { 1136, 1136 }, { 1139, 1139 },
            { 1221, 1221 }, { 1300, 1309 }, { 1362, 1362 }, { 1467, 1476 }, { 1599, 1599 }, { 1611, 1616 },
            { 1654, 1654 } });
}

// Like the other setters, this writes straight into the particle: without one the value is
// dropped, and Init does not carry it over to the new particle.
void CEZ2STREffect::SetDrawCallback(DrawCallback callback)
{
    if (m_particle) {
        m_particle->m_drawCallback = std::move(callback);
    }
}

void CEZ2STREffect::Init()
{
    // Running the set-up again restarts the effect on a new particle.
    FreeParticle(m_particle);
    // Cleared before the allocation, so that a failure leaves no pointer to the particle just
    // given back.
    m_particle = nullptr;
    CEZ2STRParticle* particle = AllocParticle<CEZ2STRParticle>(m_pos, kParticleFlags);
    if (!particle) {
        return;
    }
    // Kept as an id, because the particle looks the actor up again at each draw and the owner may
    // be gone by then.
    particle->m_sizeOwnerId = m_ownerId;
    m_hat = AskHatAnswers(m_effectId);
    if (IsHatEffect(m_effectId)) {
        m_isUnique = true;
        particle->m_endless = true;
        particle->m_adjustSize = AskBool("IsAdjustSizeWhenShrinkState", m_effectId);
        m_adjustPosition = AskBool("IsAdjustPositionWhenShrinkState", m_effectId);
    } else if (IsEndless(m_effectId)) {
        particle->m_endless = true;
        // A uniqueness flag that was already set stays set; the id can only add it.
        m_isUnique = m_isUnique || IsOnePerOwner(m_effectId);
    }
    m_particle = particle;
    LoadEffectFile(*particle, m_effectId);
    // A clip that did not load would otherwise keep an effect that ends by itself alive,
    // invisible, until the map changes.
    if (!particle->Clip() && !IsEndless(m_effectId) && !IsOwnerBound(m_effectId)) {
        particle->m_life = -1.0f;
    }
}

// Chooses the name in two stages: first by fixed id rules, then by the script for ids from
// kHatIdBase up. When neither gives a name, the particle stays without a clip.
void CEZ2STREffect::LoadEffectFile(CEZ2STRParticle& particle, int effectId)
{
    char built[64] = {};
    if (effectId == 141 || effectId == 1163) {
        // The number is drawn again on each load, so a restart can show a different clip of the
        // set.
        const int number = EffectRand(3) + 1;
        std::snprintf(built, sizeof built, effectId == 141 ? "Pneuma%d.str" : "MeteorStorm\\meteor%d.str", number);
        particle.SetFile(built);
    } else if (effectId >= 1244 && effectId <= 1253) {
        // Example: id 1247 gives number 3 and the name test_effect\03\03.str.
        const int number = effectId - 1244;
        std::snprintf(built, sizeof built, "test_effect\\%02d\\%02d.str", number, number);
        particle.SetFile(built);
    } else if (effectId == kPotionId) {
        // The only id that reads m_fileName; for the others a name given to SetFileName just
        // causes a restart.
        particle.SetFile(m_fileName);
    } else if (const char* name = FixedClipName(effectId)) {
        particle.SetFile(name);
    }
    // A separate test, not another else branch: a clip loaded above stays in place when the script
    // call fails or answers with an empty name.
    if (effectId >= kHatIdBase) {
        std::optional<std::string> name;
        CLuaBridge* lua = MainLuaBridge();
        if (lua && lua->Call("GetHatEfResName", "d>s", effectId - kHatIdBase, &name) && name && !name->empty()) {
            particle.SetFile(*name);
        }
    }
}

void CEZ2STREffect::Update()
{
    if (!m_particle) {
        return;
    }
    // Copied afresh in each step, because AdjustHatPosition moves the particle's own position;
    // without this the head offset would add up step by step.
    m_particle->m_pos = m_pos;
    const bool pinned = AdjustHatPosition(*m_particle);
    // A clip that was not pinned is raised by 80 on the screen. A pinned one already has its
    // height from the head offset, and the potion clip goes without the lift.
    m_particle->Step(0, pinned || m_effectId == kPotionId ? 0.0f : kCanvasLift, 0);
    ++m_particle->m_age;
}

// Shifts the particle in view space, so the offset runs sideways and upwards on the screen
// whichever way the camera looks, and then turns the result back into a world position. Update
// uses the return value to choose the canvas lift.
bool CEZ2STREffect::AdjustHatPosition(CEZ2STRParticle& particle)
{
    if (!IsHeadPinned(m_effectId)) {
        return false;
    }
    const CGameActor* owner = OwnerActor(m_ownerId);
    const CView* view = EffectView();
    if (!owner || !view) {
        return false;
    }
    const float xo = GetHatOffsetX(m_effectId, particle.FileName(), m_hat);
    const float yo = float(GetHatOffsetY(m_effectId, *owner, m_hat));
    // Both offsets grow or shrink with the body: first by the job's scale, then by the owner's
    // size change if the script asked for it at Init.
    float k = CClientState::GetJobScale(owner->GetDisplayJob());
    if (m_adjustPosition) {
        float factor = 1.0f;
        owner->ApplySizeScale(&factor);
        k *= factor;
    }
    const float xs = xo * k;
    const float ys = yo * k;
    // With both offsets negative the particle keeps the effect's position, and the false result
    // gives it the canvas lift instead.
    if (xs < 0 && ys < 0) {
        return false;
    }
    std::array<float, 3> v = view->ViewMatrix().Apply(particle.m_pos.data());
    v[0] += xs;
    // View y is lowered to move the clip up, so a positive offset raises it.
    v[1] -= ys;
    CMatrix inverse;
    inverse.Inverse(view->ViewMatrix());
    particle.m_pos = inverse.Apply(v.data());
    return true;
}

CEZ2STREffect::SHatAnswers CEZ2STREffect::AskHatAnswers(int effectId)
{
    SHatAnswers hat;
    CLuaBridge* lua = MainLuaBridge();
    if (effectId < kHatIdBase || !lua) {
        return hat;
    }
    const int index = effectId - kHatIdBase;
    // The letter after ">" must fit the type of the result: "l" goes with the double, "d" with the
    // int.
    lua->Call("GetHatEfPosX", "d>l", index, &hat.addedX);
    lua->Call("GetHatEfPos", "d>d", index, &hat.addedY);
    hat.ignoresRiding = AskBool("IsIgnoredRidingState", effectId);
    return hat;
}

// A known clip name replaces the id's value, while the script's answer is added on top. Id 1219
// normally starts from 0.5; with a "superstar" clip it starts from 5, not 5.5.
float CEZ2STREffect::GetHatOffsetX(int effectId, std::string_view clipName, const SHatAnswers& hat)
{
    float value = HatOffsetXById(effectId);
    if (clipName.find("strangelights") != std::string_view::npos || clipName.find("superstar") != std::string_view::npos) {
        value = 5;
    } else if (clipName.find("ljosalfar") != std::string_view::npos) {
        value = 8;
    }
    return value + float(hat.addedX);
}

// Starts from a head height chosen by riding state and body type, then adds the id's and the
// script's corrections. Example: unscaled job, not riding, mount kind 0, id 1219, script answer 0:
// 18 - 4 + 0 - 7 = 7.
int CEZ2STREffect::GetHatOffsetY(int effectId, const CGameActor& owner, const SHatAnswers& hat)
{
    const int job = owner.GetDisplayJob();
    const bool scaled = CClientState::IsScaledJob(job);
    int value = 0;
    // Tested first, so an effect that ignores riding uses the standing height and skips the mount
    // kind as well.
    if (hat.ignoresRiding) {
        value = scaled ? 16 : 18;
    } else if (owner.GetRiding() != 0) {
        value = CClientState::IsDoramJob(job) ? (scaled ? 17 : 18) : (scaled ? 21 : 23);
    } else {
        value = (scaled ? 16 : 18) + owner.GetMountKind();
    }
    // This id takes neither the table nor the script value: from a height of 18 it ends at 7.
    if (effectId == 1314) {
        return value - 11;
    }
    return value + HatOffsetYById(effectId) + hat.addedY - 7;
}

// The owner test comes before the particle test, so an owner-bound effect lives on even when it
// could get no particle.
bool CEZ2STREffect::IsAlive()
{
    if (IsOwnerBound(m_effectId)) {
        return IsOwnerAlive();
    }
    if (!m_particle) {
        return false;
    }
    const float life = m_particle->m_life;
    // Life is in seconds at 60 updates each, and 0 means no limit. A life of 2 lasts while the age
    // is below 120; the -1 set by Step or Init gives -60, which ends the effect at once.
    return life == 0 || life * 60.0f > float(m_particle->m_age);
}

void CEZ2STREffect::Render()
{
    if (IsHatEffect(m_effectId)) {
        const CGameActor* owner = OwnerActor(m_ownerId);
        // A hat effect is hidden together with its owner. Only drawing stops: Update goes on, so
        // the clip is at the right frame when the owner shows again. An owner that is not found
        // does not hide it.
        if (owner && (IsOptionBit2(std::uint32_t(owner->m_option)) || !owner->m_visible || !owner->m_bodyVisible)) {
            return;
        }
    }
    if (!m_particle) {
        return;
    }
    // The fade takes 170 / 2 = 85 drawn frames to reach its limit and then holds. The colour is
    // kept in the effect, so a new particle does not start the fade again.
    if (m_effectId == kDarkenId && g_Renderer) {
        // Compared unsigned: the alpha byte grows by 2 a drawn frame up to 0xAA.
        m_darkenColor = std::min(m_darkenColor + kDarkenStep, kDarkenMax);
        g_Renderer->DrawBox(0, 0, g_Renderer->Width(), g_Renderer->Height(), m_darkenColor);
    }
    if (const CView* view = EffectView()) {
        m_particle->Render(view->ViewMatrix());
    }
}

void CEZ2STREffect::Release()
{
    FreeParticle(m_particle);
    // The setters, Update and Render all test for null, so they do nothing after this until Init
    // runs again.
    m_particle = nullptr;
}

// Must run after Init, because SetRenderFlags drops the flags while there is no particle.
void CEZ2STREffect::InitSound()
{
    const int id = m_effectId;
    for (const SSoundRow& row : SoundRows()) {
        if (!InIdRanges(id, row.ids)) {
            continue;
        }
        for (const SEventDef& event : row.events) {
            AddTimedEvent(event.kind, event.wave ? event.wave : "", event.frame, 0);
        }
        if (row.renderFlags != -1) {
            SetRenderFlags(row.renderFlags);
        }
    }
    if (id == 1161 && EffectRand(12) == 0) {
        AddTimedEvent(0, "effect\\wizard_quagmire.wav", 0, -100);
    }
    // Comes after the rows, so a "yes" from the script overrides flags that a row has set.
    if (id >= kHatIdBase && AskBool("IsRenderBeforeCharacter", id)) {
        SetRenderFlags(13);
    }
}

void CEZ2STREffect::SetStartPosition(float fraction)
{
    if (m_particle) {
        m_particle->SkipFraction(fraction);
    }
}

void CEZ2STREffect::SetLifeTime(float milliseconds)
{
    if (m_particle) {
        // Fractions of a millisecond are cut off. A number that does not fit becomes 0, which the
        // particle takes as "no limit" as long as no limit is running yet.
        m_particle->m_playTimeLimit = TruncToInt32(milliseconds).value_or(0);
    }
}

void CEZ2STREffect::SetRepeatCount(int count)
{
    if (m_particle) {
        // The particle counts the replays after the first pass: a count of 3 stores 2. Counts of 0
        // and 1 both play the clip once.
        m_particle->m_repeatCount = count - 1;
    }
}

void CEZ2STREffect::SetStartDelay(int milliseconds)
{
    if (m_particle) {
        m_particle->m_startDelay = milliseconds;
    }
}

// The particle turns the clip only for values above 0, so a quarter turn the other way has to be
// given as 270, not -90.
void CEZ2STREffect::SetRotation(float degrees)
{
    if (m_particle) {
        m_particle->m_clipRotation = degrees;
    }
}

void CEZ2STREffect::SetFileName(std::string_view fileName)
{
    // Stored before Init, which reads it when it loads the potion clip.
    m_fileName = std::string(fileName);
    Init();
}

// Replaces the whole set of flags. The bit that clip quads need is added by the particle when it
// draws, so callers need not include it.
void CEZ2STREffect::SetRenderFlags(int flags)
{
    if (m_particle) {
        m_particle->m_renderFlags = flags;
    }
}

void CEZ2STREffect::SetScale(float scale)
{
    if (m_particle) {
        m_particle->m_clipScale = scale;
    }
}

// Multiplies the alpha of each key frame instead of replacing it, so fades inside the clip are
// kept.
void CEZ2STREffect::SetAlpha(float alpha)
{
    if (m_particle) {
        m_particle->m_alphaFactor = alpha;
    }
}

// This effect uses none of these values, so the call changes nothing.
void CEZ2STREffect::SetParam22(float, float, float, bool, int)
{
}
