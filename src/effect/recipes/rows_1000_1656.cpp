/*
 * Maps the effect ids 1000 to 1656 to their handlers and defines the few routines that only these
 * rows use. A handler runs with the effect as its only argument and reads the frame counter, the
 * master and, where a row covers several variants, the effect id from it. Most of the work lies in
 * the shared recipe routines; the rows choose textures, variant numbers, repeat counts and frame
 * windows. After-images and plants are given to the world as objects of their own, so they do not
 * depend on the effect once added. The table is filled by one function at the end.
 */
#include "3dlib/matrix.h"
#include "3dlib/trigtables.h"
#include "actor/abletomakeeffect.h"
#include "actor/actorhost.h"
#include "actor/gameactor.h"
#include "actor/hallupc2.h"
#include "actor/halluplant.h"
#include "actor/pc.h"
#include "effect/effectrandom.h"
#include "effect/primitives/effectprim.h"
#include "effect/recipes/bubblerings.h"
#include "effect/recipes/castingcones.h"
#include "effect/recipes/chunks.h"
#include "effect/recipes/columnsorbs.h"
#include "effect/recipes/discswirls.h"
#include "effect/recipes/driftinglayers.h"
#include "effect/recipes/glowdecals.h"
#include "effect/recipes/group3steps.h"
#include "effect/recipes/hallucinationcopies.h"
#include "effect/recipes/layerrecipes.h"
#include "effect/recipes/lightcolumns.h"
#include "effect/recipes/lightsmotes.h"
#include "effect/recipes/linkbeams.h"
#include "effect/recipes/missiles.h"
#include "effect/recipes/portalclouds.h"
#include "effect/recipes/reciperows.h"
#include "effect/recipes/ringbands.h"
#include "effect/recipes/routinesupport.h"
#include "effect/recipes/soundcues.h"
#include "effect/recipes/sparksfireworks.h"
#include "effect/recipes/spriteeffecttable.h"
#include "effect/recipes/spritefigures.h"
#include "effect/recipes/streaksrays.h"
#include "effect/recipes/swirldebris.h"
#include "effect/recipes/wavecues.h"
#include "effect/recipes/windstorms.h"
#include "effect/scripted/qeneffect.h"
#include "effect/scripted/recipetable.h"
#include "effect/scripted/scripteddurations.h"
#include "resource/floattoint.h"
#include "world/world.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

namespace {

using namespace recipe;

// The clip sits 5 above the master's mount height (0 for a master that is not an actor).
bool LayerAboveMount(CQenEffect& effect)
{
    // The cast gives null both for a missing master and for one that is not an actor, so one test
    // covers the two. A mount height of 20 puts the clip at -25, and negative y is upwards here.
    const auto* actor = dynamic_cast<const CGameActor*>(effect.Master());
    const int mountHeight = actor ? actor->GetMountHeightOffsetInt() : 0;
    return LayerStep(effect, float(-5 - mountHeight));
}

// A grey after-image of a player-character master 5 units ahead along its facing, every
// frame; each fades on its own within about 16 frames. Other masters get none.
void AfterImageBeside(CQenEffect& effect)
{
    // Needs both a player character to copy and a world to hold the copy; without either the call
    // does nothing.
    const auto* pc = dynamic_cast<const CPc*>(effect.Master());
    CWorld* world = HostWorld();
    if (!pc || !world) {
        return;
    }
    auto copy = std::make_unique<CHalluPC2>(*pc);
    // The sine and cosine helpers are given whole degrees, so the fraction is dropped; a facing
    // that cannot be converted counts as 0.
    const int facing = TruncToInt32(pc->m_dirAngle).value_or(0);
    copy->m_pos = pc->m_pos;
    // Facing 0 moves the copy by 5 along positive z and facing 90 by 5 along negative x. The
    // position is set from the master first, so the shift is relative to it.
    copy->m_pos[0] -= GetSin(facing) * 5.0f;
    copy->m_pos[2] += GetCos(facing) * 5.0f;
    copy->SetColor(100, 192, 192, 192);
    // The world owns the copy from here on. A new one is added on each call, and copy must not be
    // used after the move.
    world->AddObject(std::move(copy));
}

// Every 30th frame the music registry effect at the master (the simplified one when asked
// for), and each frame four music cylinders.
void MusicCylinders(CQenEffect& effect)
{
    // Frame 0 passes this test too, so the registry effect starts at once and then again on frames
    // 30, 60 and so on. Without a master only this part is skipped; the cylinders below are still
    // requested.
    if (effect.m_frameCount % 30 == 0) {
        if (const CAbleToMakeEffect* master = effect.Master()) {
            StartRegistryEffect(SimplifiedEffects() ? 1533 : 1285, master->m_pos);
        }
    }
    // Two cylinders of each height per call, so four requests on each frame the effect runs.
    for (const float height : { 3.0f, 3.0f, 8.0f, 8.0f }) {
        SpawnMusicCylinder(effect, 45, "", 3, height);
    }
}

// Every 40th frame three frost registry effects at i x 100 degrees around the effect, 5 to 16
// units out; on frame 0 the rune under them (kind 15), shrinking for 20 frames.
void FrostRunes(CQenEffect& effect)
{
    // Comes before the frame tests, so each new group of three is placed round the master's
    // current position and not round the place where the effect began.
    Follow(effect);
    if (effect.m_frameCount % 40 == 0) {
        for (int i = 1; i <= 3; ++i) {
            // The draw runs from 0 to 16 and anything below 5 is raised to it, so 5 comes up far
            // more often than any other distance: for six of the seventeen draws.
            const int distance = std::max(EffectRand(17), 5);
            CMatrix turn;
            // The factors 5 and 20 make 100 degrees per step, and the rest turns degrees into
            // radians. For i = 1 that is about 1.745; the three effects stand at 100, 200 and 300
            // degrees.
            turn.MakeYRotation(float(i) * 5.0f * 20.0f / 180.0f * 3.141592f);
            // The point is turned about the origin first and moved to the effect afterwards.
            // Adding the position before the turn would swing the whole offset from the world's
            // origin round with it.
            std::array<float, 3> point {};
            TransformPoint(point, { float(distance), 0, 0 }, turn);
            for (std::size_t axis = 0; axis < 3; ++axis) {
                point[axis] += effect.m_pos[axis];
            }
            StartRegistryEffect(SimplifiedEffects() ? 1544 : 1447, point);
        }
    }
    // Only the rune below is limited to the first frame; the three frost effects above come back
    // on frames 40, 80 and so on.
    if (effect.m_frameCount != 0) {
        return;
    }
    if (CEffectPrim* prim = LaunchPrim(effect, 15)) {
        prim->m_duration = effect.GetDuration();
        prim->m_flags |= 0x800;
        prim->m_angle = 0;
        prim->m_angleSpeed = 2.5f;
        prim->m_roll = 90;
        prim->m_width = 40;
        prim->m_height = 40;
        prim->m_widthSpeed = -1;
        prim->m_heightSpeed = -1;
        // Width and height lose 1 a frame until this frame, when the pending speeds take over. As
        // those are 0, the rune goes from 40 to 20 and then keeps that size.
        prim->m_keyFrame = 20;
        prim->m_pendingWidthSpeed = 0;
        prim->m_pendingWidthAccel = 0;
        prim->m_pendingHeightSpeed = 0;
        prim->m_pendingHeightAccel = 0;
        SetPrimColor(*prim, { 254, 254, 254 });
        SetPrimTextures(*prim, { "effect\\new_jackfrost\\new_jackfrost_magicrune\\jack_magic_rune.tga" });
    }
}

// On frame 0 one plant of the id's colour at the effect; the world keeps it after the effect.
void PlantOnFirstFrame(CQenEffect& effect)
{
    struct SPlant {
        const char* action;
        int job;
    };
    // The order is tied to the ids of the row that uses it: 1602 is green, 1603 blue, 1604 yellow,
    // 1605 white and 1606 red. Moving an entry changes which plant an id shows.
    constexpr SPlant kPlants[] = {
        { "sprite\\몬스터\\green_plant.act", 1080 },
        { "sprite\\몬스터\\blue_plant.act", 1079 },
        { "sprite\\몬스터\\yellow_plant.act", 1081 },
        { "sprite\\몬스터\\white_plant.act", 1082 },
        { "sprite\\몬스터\\red_plant.act", 1078 },
    };
    CWorld* world = HostWorld();
    if (effect.m_frameCount != 0 || !world) {
        return;
    }
    // Expects an id from 1602 to 1606, which gives an index from 0 to 4. The row for this routine
    // covers exactly that range, so a wider row needs more entries in kPlants.
    const SPlant& kind = kPlants[std::size_t(effect.m_effectId - 1602)];
    auto plant = std::make_unique<CHalluPlant>();
    plant->m_pos = effect.m_pos;
    plant->SetActName(kind.action);
    plant->SetJob(kind.job);
    // The display job is read back after the first SetJob and then set in its place, so the two
    // calls cannot be swapped or merged.
    plant->SetJob(plant->GetDisplayJob());
    world->AddObject(std::move(plant));
}

// The rows follow one another without a gap or an overlap: each range starts right after the last
// one ends, with Nothing filling the ids that have no routine. To give such an id a handler, split
// its range; for 1070 that means 1066 to 1070 less one, the new row, and 1071. Handlers named
// directly and the lambdas that return a layer call pass on the layer's result, while the other
// lambdas report true. None of the lambdas captures anything, so they carry no state from one call
// to the next.
constexpr SRecipeRow kRows1000To1656[] = {
    { 1000, 1002, Nothing },
    { 1003, 1003,
        [](CQenEffect& e) {
            SetMasterBitWithParam(e, 0x4000, EMasterParam::FlashCounter, 20);
            return true;
        } },
    { 1004, 1004,
        [](CQenEffect& e) {
            AfterImageBeside(e);
            return true;
        } },
    { 1005, 1005, Nothing },
    { 1006, 1006, LayerIgnored },
    { 1007, 1014, Nothing },
    { 1015, 1015,
        [](CQenEffect& e) {
            FollowAndWaveAt(e, 0, "effect\\p_success.wav");
            // The layer's result is returned here instead of a plain true, so the row ends as the
            // layer decides, and the sound is only an extra on frame 0.
            return ProcessLayerStep(e);
        } },
    { 1016, 1018,
        [](CQenEffect& e) {
            FollowAndWaveAt(e, 0, "effect\\p_failed.wav");
            return ProcessLayerStep(e);
        } },
    { 1019, 1021, ProcessLayerStep },
    { 1022, 1025, Nothing },
    { 1026, 1026,
        [](CQenEffect& e) {
            // The number picks an entry of the sprite effects and is not derived from the effect
            // id: 1026 uses 84 and 1610 uses 63, so both numbers have to be kept in step by hand.
            LaunchSpriteEffect(e, 84);
            return true;
        } },
    { 1027, 1027, Nothing },
    { 1028, 1028,
        [](CQenEffect& e) {
            LaunchSpriteEffect(e, 85);
            return true;
        } },
    { 1029, 1029, ProcessLayerStep },
    { 1030, 1030,
        [](CQenEffect& e) {
            SpawnDustCloudsLarge(e);
            return true;
        } },
    { 1031, 1031, ProcessLayerStep },
    { 1032, 1032,
        [](CQenEffect& e) {
            // Rows 1032, 1149 and 1600 share this routine and texture and differ only in the last
            // argument: 3, 4 and 5.
            LaunchKyrieGuard(e, "effect\\guardK.tga", 3);
            return true;
        } },
    { 1033, 1033, ProcessLayerStep },
    { 1034, 1036, Nothing },
    { 1037, 1037,
        [](CQenEffect& e) {
            TintMaster(e, 251, 200, 4);
            return true;
        } },
    { 1038, 1038,
        [](CQenEffect& e) {
            // Fifty requests each time the row runs, not fifty over the life of the effect.
            Repeat(50, [&] { SpawnWeddingSparkles(e, "effect\\white02.bmp", 1); });
            return true;
        } },
    { 1039, 1039, Nothing },
    { 1040, 1040, [](CQenEffect& e) { return LayerStep(e, 40); } },
    { 1041, 1041,
        [](CQenEffect& e) {
            LaunchSpriteEffect(e, 86);
            return true;
        } },
    { 1042, 1042, ProcessFullThrottle },
    { 1043, 1043, PlayFlashComboLayer },
    { 1044, 1044, ProcessLuxAnimaSound },
    { 1045, 1045,
        [](CQenEffect& e) {
            Repeat(30, [&] { SpawnSkyDrift(e, 5); });
            return true;
        } },
    { 1046, 1046, ProcessElementalShieldSound },
    { 1047, 1047, ProcessOffertorium },
    { 1048, 1048, RunStrLayerLow },
    { 1049, 1049, ProcessIllusionDopingSound },
    { 1050, 1050, [](CQenEffect& e) { return LayerStep(e, -25); } },
    { 1051, 1051, ProcessKingsGrace },
    { 1052, 1052,
        [](CQenEffect& e) {
            LaunchSparkFan(e, 1);
            return true;
        } },
    { 1053, 1053,
        [](CQenEffect& e) {
            LaunchSpriteEffect(e, 87);
            return true;
        } },
    { 1054, 1054,
        [](CQenEffect& e) {
            LaunchSpriteEffect(e, 88);
            return true;
        } },
    { 1055, 1055, ProcessLayerStep },
    { 1056, 1056, Nothing },
    { 1057, 1057, LayerAboveMount },
    { 1058, 1064, Nothing },
    { 1065, 1065,
        [](CQenEffect& e) {
            MarkMaster(e, 0x1, { 255, 255, 255 });
            return true;
        } },
    { 1066, 1071, Nothing },
    { 1072, 1072,
        [](CQenEffect& e) {
            FollowAndWaveAt(e, 0, "effect\\T_회피2.wav");
            if (e.m_frameCount >= 11) {
                // The counter starts from 1 on frame 11 and rises by one a frame; on frame 30 it
                // is 20. Before frame 11 this row leaves the master's bit alone.
                SetMasterBitWithParam(e, 0x10000, EMasterParam::EffectCounter, e.m_frameCount - 10);
            }
            return true;
        } },
    { 1073, 1080, Nothing },
    { 1081, 1081,
        [](CQenEffect& e) {
            SpawnHallucinationClones(e);
            return true;
        } },
    { 1082, 1082,
        [](CQenEffect& e) {
            SonicWaveBlink(e, { 0, 255, 0 }, 2);
            return true;
        } },
    { 1083, 1087, Nothing },
    { 1088, 1088,
        [](CQenEffect& e) {
            SpawnGlowDisc(e, "effect\\ring_yellow.tga", 4);
            return true;
        } },
    { 1089, 1114, Nothing },
    { 1115, 1115,
        [](CQenEffect& e) {
            // Each of the forty rounds asks for the four variants in turn, which makes 160 calls
            // whenever the row runs.
            Repeat(40, [&] {
                SpawnSkyDrift(e, 11);
                SpawnSkyDrift(e, 12);
                SpawnSkyDrift(e, 13);
                SpawnSkyDrift(e, 14);
            });
            return true;
        } },
    { 1116, 1119, Nothing },
    { 1120, 1120,
        [](CQenEffect& e) {
            LaunchSpriteEffect(e, 90);
            return true;
        } },
    { 1121, 1121, Nothing },
    { 1122, 1122,
        [](CQenEffect& e) {
            // The duration is looked up by a literal id that has to match the row's own, here and
            // in row 1131. Copying the row to another id means changing the number inside the call
            // as well.
            WindBack(e, GetScriptedEffectDuration(1122) - 1);
            SpawnRepeatingRings(e, "effect\\emp shock.tga", 0);
            return true;
        } },
    { 1123, 1130, Nothing },
    { 1131, 1131,
        [](CQenEffect& e) {
            WindBack(e, GetScriptedEffectDuration(1131) - 1);
            MarkMaster(e, 0x1, { 255, 255, 255 });
            return true;
        } },
    { 1132, 1132,
        [](CQenEffect& e) {
            FollowAndWaveAt(e, 0, "effect\\mon_금강불괴.wav");
            return true;
        } },
    { 1133, 1134, Nothing },
    { 1135, 1135,
        [](CQenEffect& e) {
            SpawnElementOrbs(e, 4);
            return true;
        } },
    { 1136, 1144, Nothing },
    { 1145, 1145,
        [](CQenEffect& e) {
            Repeat(65, [&] { SpawnSkyDrift(e, 15); });
            return true;
        } },
    { 1146, 1147, Nothing },
    { 1148, 1148,
        [](CQenEffect& e) {
            TintMaster(e, 220, 150, 0);
            return true;
        } },
    { 1149, 1149,
        [](CQenEffect& e) {
            LaunchKyrieGuard(e, "effect\\guardK.tga", 4);
            return true;
        } },
    { 1150, 1150, [](CQenEffect& e) { LaunchFireworksBurst(e, 1); return true; } },
    { 1151, 1184, Nothing },
    { 1185, 1185,
        [](CQenEffect& e) {
            LaunchParticleFountain(e, "effect\\ring_red.tga", 1);
            return true;
        } },
    { 1186, 1194, Nothing },
    { 1195, 1195,
        [](CQenEffect& e) {
            BeginSpellSpin(e, [](const CQenEffect& effect) {
                const CAbleToMakeEffect* master = effect.Master();
                // Tests the pointer first, since the visibility is read through it. Without a
                // master the condition is simply false.
                return master && master->m_visible != 0 && MasterAction(effect) == 0;
            });
            return true;
        } },
    { 1196, 1203, Nothing },
    { 1204, 1204,
        [](CQenEffect& e) {
            LaunchWindColumn(e, 99);
            return true;
        } },
    { 1205, 1205,
        [](CQenEffect& e) {
            LaunchMarkedWindCone(e);
            return true;
        } },
    { 1206, 1206,
        [](CQenEffect& e) {
            FallingKickWaves(e);
            LaunchWindSwirl(e, "effect\\270바람.tga", 4);
            LaunchWindSwirl(e, "effect\\270바람.tga", 5);
            return true;
        } },
    { 1207, 1208,
        [](CQenEffect& e) {
            // The id becomes the variant: 1207 passes 1 and 1208 passes 2. Another id in the row
            // would pass the next number up.
            LaunchParticleSwirlBurst(e, std::uint8_t(e.m_effectId - 1206));
            if (InFrames(e, 50, 80)) {
                // Red and green fall by 2 a frame while blue stays at 250, so the master turns
                // steadily bluer: frame 50 gives 150 and frame 80 gives 90.
                const int fade = 250 - 2 * e.m_frameCount;
                MarkMaster(e, 0x8, { fade, fade, 250 });
            }
            return true;
        } },
    { 1209, 1209,
        [](CQenEffect& e) {
            // Members not named in the braces keep their defaults. Named members must stay in the
            // order in which the type declares them, as the language demands.
            FlashMaster(e, 0, 60, { .color = { 155, 155, 255 }, .oddColor = { 50, 50, 50 }, .pulseCopy = true });
            return true;
        } },
    { 1210, 1210,
        [](CQenEffect& e) {
            LaunchCloudLink(e, 0);
            return true;
        } },
    { 1211, 1223, Nothing },
    { 1224, 1224,
        [](CQenEffect& e) {
            FollowAndWaveAt(e, 5, "effect\\mon_침투경.wav");
            // The counter passed on starts at 0 on frame 14 and grows by one a frame. The upper
            // test stops it at the last frame before the duration, so an effect of 40 frames ends
            // with 25.
            if (e.m_frameCount >= 14 && e.m_frameCount < e.GetDuration()) {
                SetMasterBitWithParam(e, 0x40, EMasterParam::EffectCounter, e.m_frameCount - 14);
            }
            return true;
        } },
    { 1225, 1239, Nothing },
    { 1240, 1240,
        [](CQenEffect& e) {
            SpawnDigitalSpace(e, 1240);
            return true;
        } },
    { 1241, 1285, Nothing },
    { 1286, 1286,
        [](CQenEffect& e) {
            MusicCylinders(e);
            return true;
        } },
    { 1287, 1364, Nothing },
    { 1365, 1365,
        [](CQenEffect& e) {
            FollowAndWaveAt(e, 5, "effect\\T_회오리차기.wav");
            if (InFrames(e, 0, 47)) {
                SpinActorMaster(e, 30);
            }
            return true;
        } },
    { 1366, 1397, Nothing },
    { 1398, 1398,
        [](CQenEffect& e) {
            RisingRedGlow(e);
            return true;
        } },
    { 1399, 1399,
        [](CQenEffect& e) {
            // Runs the same routine as id 142, so a change to the spike affects both effects.
            ProcessEarthSpike(e);
            return true;
        } },
    { 1400, 1408, Nothing },
    { 1409, 1409,
        [](CQenEffect& e) {
            Repeat(4, [&] {
                SpawnYellowLineStreaks(e, 0);
                SpawnYellowLineStreaks(e, 1);
            });
            return true;
        } },
    { 1410, 1417, Nothing },
    { 1418, 1418,
        [](CQenEffect& e) {
            // Follow stands outside the frame test, so the effect keeps tracking its master on
            // later frames although the sound and the ring are started once.
            Follow(e);
            if (e.m_frameCount == 0) {
                PlayWaveAtEffect(e, "effect\\EF_BeginSpell.wav");
                LaunchRingWave(e, 45, "effect\\new_comet\\new_comet_cast_ring\\ring_rainbow.tga", 20);
            }
            return true;
        } },
    { 1419, 1419, Nothing },
    { 1420, 1420,
        [](CQenEffect& e) {
            // The whole-number division raises the counter by one each eight frames: 0 on frames 0
            // to 7, 1 from frame 8 and 18 on frames 144 to 150. From frame 151 it is held at 15.
            SetMasterBitWithParam(
                e, 0x4000, EMasterParam::FlashCounter, e.m_frameCount <= 150 ? e.m_frameCount / 8 : 15);
            return true;
        } },
    { 1421, 1447, Nothing },
    { 1448, 1448,
        [](CQenEffect& e) {
            FrostRunes(e);
            return true;
        } },
    { 1449, 1449,
        [](CQenEffect& e) {
            // Works like row 1418: the position is refreshed on each call, while the casting sound
            // and the cones belong to frame 0.
            Follow(e);
            if (e.m_frameCount == 0) {
                PlayWaveAtEffect(e, "effect\\EF_BeginSpell.wav");
                SpawnCastingCones(e, "effect\\new_jackfrost\\ring_ice.tga", 2);
            }
            return true;
        } },
    { 1450, 1524, Nothing },
    { 1525, 1525,
        [](CQenEffect& e) {
            LaunchGlowBillboard(e, "effect\\Buff_Prison.bmp", 31);
            return true;
        } },
    { 1526, 1530, Nothing },
    { 1531, 1531,
        [](CQenEffect& e) {
            LaunchSpriteEffect(e, 91);
            return true;
        } },
    { 1532, 1544, Nothing },
    { 1545, 1545,
        [](CQenEffect& e) {
            GhostCopies(e, { 0, 0, 255 });
            return true;
        } },
    { 1546, 1567, Nothing },
    { 1568, 1568,
        [](CQenEffect& e) {
            constexpr std::string_view kPitch = "effect\\new_crossimpact\\new_crossimpact_line\\line_pitch.tga";
            constexpr std::string_view kRed = "effect\\new_crossimpact\\new_crossimpact_line\\line_red.tga";
            // Eight calls in all: two rounds, each using variants 10 and 11 once with either
            // texture.
            Repeat(2, [&] {
                SpawnImpactStreaks(e, 10, kPitch);
                SpawnImpactStreaks(e, 11, kPitch);
                SpawnImpactStreaks(e, 10, kRed);
                SpawnImpactStreaks(e, 11, kRed);
            });
            return true;
        } },
    { 1569, 1569,
        [](CQenEffect& e) {
            SpawnNoteSwirl(e, "effect\\new_reverberation\\melody_a.bmp", 2);
            SpawnSizedShockRings(e, 28);
            return true;
        } },
    { 1570, 1574, Nothing },
    { 1575, 1575,
        [](CQenEffect& e) {
            Repeat(4, [&] {
                SpawnImpactStreaks(e, 10, "effect\\new_gateofhell\\line_hell.tga");
                SpawnImpactStreaks(e, 11, "effect\\new_gateofhell\\line_hell.tga");
            });
            return true;
        } },
    { 1576, 1583, Nothing },
    { 1584, 1584,
        [](CQenEffect& e) {
            SpawnDirectedBeam(e, 2, "effect\\new_metalicsound\\new_metalicsound_line\\met_damege_line_1.tga");
            // The three note textures go out as separate calls with the same variant, so each can
            // be dropped or exchanged without touching the beam above.
            LaunchSoundNotes(e, "effect\\new_metalicsound\\new_metalicsound_icon\\met_particle_1.tga", 2);
            LaunchSoundNotes(e, "effect\\new_metalicsound\\new_metalicsound_icon\\met_particle_2.tga", 2);
            LaunchSoundNotes(e, "effect\\new_metalicsound\\new_metalicsound_icon\\met_particle_3.tga", 2);
            return true;
        } },
    { 1585, 1593, Nothing },
    { 1594, 1594,
        [](CQenEffect& e) {
            LaunchMelodyNotes(e, "effect\\new_reverberation\\rev_note_01.tga", 3);
            LaunchMelodyNotes(e, "effect\\new_reverberation\\rev_note_02.tga", 3);
            return true;
        } },
    { 1595, 1599, Nothing },
    { 1600, 1600,
        [](CQenEffect& e) {
            LaunchKyrieGuard(e, "effect\\guardK.tga", 5);
            return true;
        } },
    { 1601, 1601,
        [](CQenEffect& e) {
            LaunchGlowBillboard(e, "effect\\마법진1-3.bmp", 32);
            return true;
        } },
    { 1602, 1606,
        [](CQenEffect& e) {
            // One row is enough for the five colours because the routine reads the id itself.
            PlantOnFirstFrame(e);
            return true;
        } },
    { 1607, 1609, Nothing },
    { 1610, 1610,
        [](CQenEffect& e) {
            LaunchSpriteEffect(e, 63);
            return true;
        } },
    { 1611, 1654, Nothing },
    { 1655, 1655,
        [](CQenEffect& e) {
            SpawnSizedShockRings(e, 29);
            return true;
        } },
    { 1656, 1656,
        [](CQenEffect& e) {
            SpawnSpellRings(e, 45, "", 9);
            return true;
        } },
};

} // namespace

void AddRecipeRows1000To1656(CRecipeTable& table)
{
    // The array lives as long as the program, so the table may use its rows at any later time.
    // Rows added to it are picked up without a change here, but their ids should stay clear of
    // those other functions add.
    table.Add(kRows1000To1656);
}
