/*
 * Maps scripted effect ids 900 to 999 to the steps that draw and sound them, in rows of first id,
 * last id and handler. A handler takes the effect, reads its frame count or id where the look
 * depends on it, and calls the recipe helpers with textures, variants and repeat counts. Where
 * neighbouring ids share a row, some handlers subtract a base from the id to get a variant, so the
 * bounds of the row and the base belong together. The function at the end hands the table over for
 * registration.
 */
#include "effect/recipes/actorcopies.h"
#include "effect/recipes/bubblerings.h"
#include "effect/recipes/driftinglayers.h"
#include "effect/recipes/glowdecals.h"
#include "effect/recipes/group3steps.h"
#include "effect/recipes/lightrays.h"
#include "effect/recipes/lightsmotes.h"
#include "effect/recipes/masterrings.h"
#include "effect/recipes/reciperows.h"
#include "effect/recipes/ringbands.h"
#include "effect/recipes/ringconelayers.h"
#include "effect/recipes/soundcues.h"
#include "effect/recipes/sparklescloaking.h"
#include "effect/recipes/spriteeffecttable.h"
#include "effect/recipes/spritefigures.h"
#include "effect/recipes/spritesparkles.h"
#include "effect/recipes/streaksrays.h"
#include "effect/recipes/thrownobjects.h"
#include "effect/recipes/wavecues.h"
#include "effect/scripted/qeneffect.h"
#include "effect/scripted/recipetable.h"

#include <cstdint>
#include <string_view>

namespace {

using namespace recipe;

// The rows rise without gap or overlap from 900 to 999, and both ends of a range belong to it. To
// give one id inside a range its own step, split the range around it: a row for 980 would turn 976
// to 986 into 976 to 979, 980, and 981 to 986. Steps that need no extra arguments are named
// directly in place of a lambda.
constexpr SRecipeRow kRows900To999[] = {
    { 900, 900,
        [](CQenEffect& e) {
            SpawnShockRayPairs(e, "effect\\shockwave_c.bmp");
            return true;
        } },
    { 901, 901,
        [](CQenEffect& e) {
            SpawnSpriteCircle(e, 9);
            return true;
        } },
    { 902, 902,
        [](CQenEffect& e) {
            LaunchGlowBillboard(e, "pe_fur1_01.bmp", 1);
            return true;
        } },
    { 903, 903,
        [](CQenEffect& e) {
            SpawnSpellRings(e, 45, "", 10);
            return true;
        } },
    { 904, 904,
        [](CQenEffect& e) {
            Repeat(4, [&] {
                SpawnImpactStreaks(e, 10, "effect\\throw.bmp");
                SpawnImpactStreaks(e, 11, "effect\\throw.bmp");
            });
            return true;
        } },
    { 905, 905,
        [](CQenEffect& e) {
            if (e.m_frameCount == 3) {
                Follow(e);
            }
            LaunchFlashBillboard(e, "effect\\explosive_1_128.bmp", 0, 10);
            return true;
        } },
    { 906, 906,
        [](CQenEffect& e) {
            // Both sounds are requested on every call, and the frame number in each request, 3 or
            // 25, sets its moment.
            FollowAndWaveAt(e, 3, "effect\\프레셔.wav");
            FollowAndWaveAt(e, 25, "effect\\LG_SHIELDPRESS.wav");
            LaunchTossedIcon(e, "effect\\shield.bmp", 0);
            LaunchFlashBillboard(e, "effect\\explosive_1_128.bmp", -28, 0);
            return true;
        } },
    { 907, 907,
        [](CQenEffect& e) {
            FollowAndWaveAt(e, 26, "effect\\LG_PINPOINTATTACK.wav");
            // Marks two frames out of every four: 0 and 1, then 4 and 5, then 8 and 9.
            if (e.m_frameCount % 4 < 2) {
                MarkMaster(e, 0x2);
            }
            Repeat(4, [&] {
                LaunchFlyingIcons(e, "effect\\shield.bmp", 5.0f, 7);
                LaunchFlyingIcons(e, "effect\\sword.bmp", 9.0f, 7);
            });
            return true;
        } },
    { 908, 908,
        [](CQenEffect& e) {
            if (e.m_frameCount == 0) {
                Follow(e);
            }
            // Ids 908, 909 and 910 make the same 40 calls and differ in the last argument, 1, 2
            // and 3; id 882 uses 0. A change inside the helper therefore reaches four effects.
            Repeat(40, [&] { SpawnSphereGather(e, "effect\\alpha_center.tga", 1); });
            return true;
        } },
    { 909, 909,
        [](CQenEffect& e) {
            FollowAndWaveAt(e, 10, "effect\\LG_BANDING.wav");
            Repeat(40, [&] { SpawnSphereGather(e, "effect\\alpha_center.tga", 2); });
            return true;
        } },
    { 910, 910,
        [](CQenEffect& e) {
            FollowAndWaveAt(e, 10, "effect\\LG_INSPIRATION.wav");
            Repeat(40, [&] { SpawnSphereGather(e, "effect\\alpha_center.tga", 3); });
            return true;
        } },
    { 911, 911,
        [](CQenEffect& e) {
            CastRingWave(e);
            return true;
        } },
    { 912, 912,
        [](CQenEffect& e) {
            LaunchSpriteEffect(e, 61);
            return true;
        } },
    { 913, 913,
        [](CQenEffect& e) {
            LaunchPaleFireballVolley(e);
            return true;
        } },
    { 914, 914,
        [](CQenEffect& e) {
            ThrowItemIcon(e, "유저인터페이스\\item\\폭탄버섯포자.bmp", 1);
            return true;
        } },
    { 915, 918,
        [](CQenEffect& e) {
            // Ids 915 to 918 become variants 9 to 12, for example 915 - 906 = 9. They follow on
            // from the 8 of id 878, and ids 922, 927 and 929 take 13, 14 and 15.
            SpawnSummonedMonsters(e, e.m_effectId - 906);
            return true;
        } },
    { 919, 919,
        [](CQenEffect& e) {
            LaunchSpriteEffect(e, 63);
            return true;
        } },
    { 920, 920, ProcessStrLayerOnly },
    { 921, 921,
        [](CQenEffect& e) {
            LaunchSpriteEffect(e, 64);
            LaunchSpriteEffect(e, 65);
            return true;
        } },
    { 922, 922,
        [](CQenEffect& e) {
            SpawnSummonedMonsters(e, 13);
            return true;
        } },
    { 923, 923,
        [](CQenEffect& e) {
            SpawnSpriteCircle(e, 10);
            return true;
        } },
    { 924, 924,
        [](CQenEffect& e) {
            ProcessPoisonAttack(e, 1);
            return true;
        } },
    { 925, 925,
        [](CQenEffect& e) {
            ProcessHallucinationTrail(e);
            return true;
        } },
    { 926, 926, ProcessLayerLoop },
    { 927, 927,
        [](CQenEffect& e) {
            SpawnSummonedMonsters(e, 14);
            return true;
        } },
    { 928, 928,
        [](CQenEffect& e) {
            // Only the colour and the pulse copy are set here; the other flash options keep their
            // defaults.
            FlashMaster(e, 6, 40, { .color = { 0, 0, 255 }, .pulseCopy = true });
            Repeat(3, [&] { SpawnSnowDrift(e, 0); });
            return true;
        } },
    { 929, 929,
        [](CQenEffect& e) {
            SpawnSummonedMonsters(e, 15);
            return true;
        } },
    { 930, 930,
        [](CQenEffect& e) {
            FollowAndWaveAt(e, 3, "effect\\프레셔.wav");
            FollowAndWaveAt(e, 22, "effect\\S바레티르스피어.wav");
            // The icons differ by file name alone and share the last argument 4. The loop holds
            // views of string literals, so no text is copied.
            for (const std::string_view icon : { "유저인터페이스\\item\\스피어.bmp", "유저인터페이스\\item\\파이크.bmp",
                     "유저인터페이스\\item\\궁그닐.bmp" }) {
                LaunchTossedIcon(e, icon, 4);
            }
            LaunchFlashBillboard(e, "effect\\explosive_1_128.bmp", -28, 0);
            return true;
        } },
    { 931, 931,
        [](CQenEffect& e) {
            SpawnStrikeLight(e, "effect\\whitelight.tga", 2);
            SpawnStrikeLight(e, "effect\\whitelight.tga", 1);
            return true;
        } },
    { 932, 932,
        [](CQenEffect& e) {
            LaunchLightRays(e, "effect\\whitelight.tga", 3);
            return true;
        } },
    { 933, 933, Nothing },
    { 934, 934,
        [](CQenEffect& e) {
            LaunchTurningRings(e, "effect\\ring_white.tga", 4);
            // Both tests must pass. Frames 10 and 11 leave remainders 2 and 3, so the first marked
            // pair is 12 and 13, then 16 and 17, and the last is 32 and 33.
            if (InFrames(e, 10, 34) && e.m_frameCount % 4 < 2) {
                // The two flags are joined into one value, 0x9, so a single call carries both.
                MarkMaster(e, 0x1 | 0x8);
            }
            return true;
        } },
    { 935, 935,
        [](CQenEffect& e) {
            LaunchGreenRocketPunch(e);
            return true;
        } },
    { 936, 936,
        [](CQenEffect& e) {
            // Ids 936, 937 and 938 share this pair of steps, with the copy colour chosen to go
            // with the ring texture: red here, then yellow, then brown. Change the two together.
            GhostCopies(e, { 255, 0, 0 });
            LaunchTurningRings(e, "effect\\ring_red.tga", 4);
            return true;
        } },
    { 937, 937,
        [](CQenEffect& e) {
            GhostCopies(e, { 255, 255, 0 });
            LaunchTurningRings(e, "effect\\ring_yellow.tga", 4);
            return true;
        } },
    { 938, 938,
        [](CQenEffect& e) {
            GhostCopies(e, { 80, 40, 0 });
            LaunchTurningRings(e, "effect\\ring_brown.tga", 4);
            return true;
        } },
    { 939, 939,
        [](CQenEffect& e) {
            SpawnPulsingHalo(e, "effect\\ring_blue.tga", 0);
            return true;
        } },
    { 940, 940,
        [](CQenEffect& e) {
            LaunchGlowBillboard(e, "effect\\얼음결정체1.tga", 22);
            return true;
        } },
    { 941, 941,
        [](CQenEffect& e) {
            SpawnSpriteCircle(e, 20);
            return true;
        } },
    { 942, 942,
        [](CQenEffect& e) {
            SpawnIceRings(e);
            return true;
        } },
    { 943, 943,
        [](CQenEffect& e) {
            BubbleFlash(e, { 55, 255, 55 });
            SpawnBubbleArcs(e, "effect\\ring_white.tga", 1);
            return true;
        } },
    { 944, 944,
        [](CQenEffect& e) {
            if (e.m_frameCount == 1) {
                PlayWaveAtListener(e, "effect\\매직 크래쉬.wav");
            }
            SpawnDebrisSwirl(e, "effect\\stone_part.bmp", 0);
            return true;
        } },
    { 945, 945,
        [](CQenEffect& e) {
            Repeat(65, [&] { SpawnSkyDrift(e, 9); });
            return true;
        } },
    { 946, 946,
        [](CQenEffect& e) {
            SpawnWhiteLightBurst(e, 2);
            return true;
        } },
    { 947, 958,
        [](CQenEffect& e) {
            // Ids 947 to 958 become 70 to 81, for example 947 - 877 = 70. The cast to 8 bits holds
            // up to 127, which leaves room here but would not for an id above 1004 with this base.
            LaunchSpriteEffect(e, std::int8_t(e.m_effectId - 877));
            return true;
        } },
    { 959, 960, ProcessLayerStep },
    { 961, 962,
        [](CQenEffect& e) {
            // The base is two higher than for ids 947 to 958 because 959 and 960 lie between and
            // take no number. The count thus runs on from 81 without a hole: 961 gives 82 and 962
            // gives 83.
            LaunchSpriteEffect(e, std::int8_t(e.m_effectId - 879));
            return true;
        } },
    { 963, 963,
        [](CQenEffect& e) {
            // Equal parts of red, green and blue make a plain grey. No frame is tested, so the
            // tint is applied on every call.
            TintMaster(e, 105, 105, 105);
            return true;
        } },
    { 964, 967, ProcessLayerStep },
    { 968, 968, Nothing },
    { 969, 969,
        [](CQenEffect& e) {
            // The two notes alternate, a, b, a, b, so each is launched twice per call with the
            // same last argument.
            LaunchMelodyNotes(e, "effect\\melody_a.bmp", 1);
            LaunchMelodyNotes(e, "effect\\melody_b.bmp", 1);
            LaunchMelodyNotes(e, "effect\\melody_a.bmp", 1);
            LaunchMelodyNotes(e, "effect\\melody_b.bmp", 1);
            return true;
        } },
    { 970, 973,
        [](CQenEffect& e) {
            // The four ids run the same step as id 804, and the id plays no part in the choice
            // made here.
            TetraVortexShakes(e);
            return true;
        } },
    { 974, 974, Nothing },
    { 975, 975, ProcessLayerStep },
    { 976, 986, Nothing },
    { 987, 988, LayerIgnored },
    { 989, 999, Nothing },
};

} // namespace

// Makes the rows available to the recipe table; the array itself cannot be named outside this
// file. It exists from compile time, so the call does not depend on the order of start-up code.
void AddRecipeRows900To999(CRecipeTable& table)
{
    table.Add(kRows900To999);
}
