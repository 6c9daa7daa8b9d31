/*
 * Launches primitives built from several layers or parts: water sheets, floating symbols, orbs,
 * rings, and sky, snow and sparkle drifts spread at random. A mode, style or element number picks
 * textures, sizes and start points through switches, and the chosen values are written into the
 * part records that the primitive kind animates later. Most routines follow the master on each
 * call and launch on frame 0; the sky drift centres on the player instead, and the rings launch
 * twice. Random numbers come from the shared EffectRand, so adding or reordering draws changes the
 * values that later draws receive.
 */
#include "effect/recipes/driftinglayers.h"

#include "3dlib/texmgr.h"
#include "actor/actorhost.h"
#include "effect/effecthost.h"
#include "effect/effectmath.h"
#include "effect/effectrandom.h"
#include "effect/primitives/effectprim.h"
#include "effect/recipes/layerlaunch.h"
#include "effect/recipes/recipesteps.h"
#include "effect/recipes/ringbands.h"
#include "effect/scripted/qeneffect.h"
#include "world/world.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace {

using recipe::PartOn;

// Upper limit on the orbs SpawnElementOrbs launches; five at 72 degrees apart fill one circle.
constexpr int kMaxOrbs = 5;
// The map whose stars spread twice as wide.
constexpr std::string_view kWideStarMap = "ecl_fild01.rsw";

// Kind and textures over a fresh primitive at the effect: render flags 5, the effect's
// duration; a null name leaves its slot empty.
CEffectPrim* LaunchLayered(CQenEffect& effect, int kind, const std::vector<std::string>& textures)
{
    // The parts are left as LaunchPrim made them, so the callers turn on those they use.
    CEffectPrim* prim = recipe::LaunchPrim(effect, kind);
    if (!prim) {
        return nullptr;
    }
    prim->m_renderFlags = 5;
    prim->m_duration = effect.GetDuration();
    std::vector<CTexture*> slots;
    for (const std::string& name : textures) {
        // A name's place in the list is its slot number, so an empty name must still add an entry
        // or the later textures would move up.
        slots.push_back(name.empty() ? nullptr : g_TexMgr.GetTexture(name, false, false));
    }
    prim->SetTextures(slots);
    return prim;
}

// The number is appended without padding, so any leading zero has to be in the prefix:
// "effect\\star0" with 3 gives "effect\\star03.bmp".
std::string Numbered(const char* prefix, int number, const char* suffix)
{
    return prefix + std::to_string(number) + suffix;
}

// x and z negated each with even odds, x first.
void MirrorAtRandom(float& x, float& z)
{
    if (EffectRand(2) != 0) {
        x = -x;
    }
    if (EffectRand(2) != 0) {
        z = -z;
    }
}

// Maps a drift mode to the value SpawnSkyDrift stores in bytes[2]. Some modes share a value, such
// as 5 and 11, and modes without a case, such as 0 and 2, get 0.
std::uint8_t DriftTexturePick(std::uint8_t mode)
{
    switch (mode) {
    case 3: return 12;
    case 5:
    case 11: return 14;
    case 7:
    case 12: return 16;
    case 8:
    case 13: return 17;
    case 9: return 23;
    case 14: return 24;
    case 15: return 25;
    default: return 0;
    }
}

// Decides whether SpawnSkyDrift loads the six star textures. DriftStart names the same two modes
// in its own switch, so a new star mode has to be added in both places.
bool IsStarMode(std::uint8_t mode)
{
    return mode == 9 || mode == 15;
}

// A drifting part's start point relative to the player (x, height, z); the fog stands on the
// ground there.
std::array<float, 3> DriftStart(std::uint8_t mode, const std::array<float, 3>& player)
{
    // x and z are offsets until the return statement adds the player's position, while height is a
    // finished world height to which nothing is added.
    float x = 0;
    float z = 0;
    float height = 0;
    switch (mode) {
    case 0:
    case 2:
    case 5:
        // Gives -125 to -116 for mode 0, 0 to 9 for mode 2 and 20 to 29 for mode 5.
        height = float(EffectRand(10) + (mode == 0 ? -125 : mode == 2 ? 0 : 20));
        x = float(EffectRand(300) - 150);
        z = float(EffectRand(300) - 150);
        break;
    case 3:
        x = float(EffectRand(300) - 150);
        z = float(EffectRand(300) - 150);
        // The ground is sampled under the part's own point, not under the player, so x and z must
        // be drawn first. Between 20 and 24 is then taken off.
        height = recipe::GroundHeightAt(player[0] + x, player[2] + z) - 20.0f - float(EffectRand(5));
        break;
    case 9:
    case 15: {
        height = float(EffectRand(10) + 80);
        const IEffectHost* host = EffectHost();
        // Without a host the map is unknown and the normal spread of 200 is used.
        const int spread = host && host->MapFileName() == kWideStarMap ? 400 : 200;
        // Draws 25 to 224, or 25 to 424 on the wide map. After the mirroring both coordinates are
        // still at least 25 away from the player, so no star starts right over him.
        x = float(EffectRand(spread) + 25);
        z = float(EffectRand(spread) + 25);
        MirrorAtRandom(x, z);
        break;
    }
    // Spreads like the normal star case but draws in another order: x, its sign, z, its sign.
    // Calling MirrorAtRandom here would draw both coordinates first and so change the random
    // sequence.
    default:
        height = float(EffectRand(10) + 40);
        x = float(EffectRand(200) + 25);
        if (EffectRand(2) != 0) {
            x = -x;
        }
        z = float(EffectRand(200) + 25);
        if (EffectRand(2) != 0) {
            z = -z;
        }
        break;
    }
    return { x + player[0], height, z + player[2] };
}

} // namespace

namespace recipe {

void SpawnWaterfall(CQenEffect& effect, std::uint8_t style, std::uint8_t widthMode, std::uint8_t textureSet)
{
    Follow(effect);
    if (effect.m_frameCount != 0) {
        return;
    }
    // The three names start empty and an unknown texture set leaves them so; the sheets are then
    // launched with empty slots.
    std::vector<std::string> textures(3);
    for (int i = 0; i < 3; ++i) {
        switch (textureSet) {
        // The prefix already ends in a digit, so set 0 names waterfall11.tga to waterfall13.tga
        // and set 1 names waterfall31.tga to waterfall33.tga.
        case 0: textures[std::size_t(i)] = Numbered("effect\\waterfall1", i + 1, ".tga"); break;
        case 1: textures[std::size_t(i)] = Numbered("effect\\waterfall3", i + 1, ".tga"); break;
        case 10: textures[std::size_t(i)] = "effect\\alpha_down.tga"; break;
        default: break;
        }
    }
    CEffectPrim* prim = LaunchLayered(effect, 79, textures);
    if (!prim) {
        return;
    }
    for (std::size_t k = 0; k < prim->m_part.size(); ++k) {
        SPrimPart& sheet = prim->m_part[k];
        PartOn(sheet);
        sheet.alpha = 120;
        sheet.bytes[0] = style;
        sheet.param = 36.0f + float(k);
        sheet.bytes[2] = 10;
        for (std::size_t j = 0; j < 20; ++j) {
            // Evenly spaced start values from 0 to 760.
            sheet.params[j] = 40.0f * float(j);
        }
        sheet.quad.p[0][2] = 0.25f * float(k) - 1.0f;
        // Later sheets are narrower: 80, 67, 54 in mode 0 and 30, 24, 18 in mode 1. Mode 10 also
        // replaces the alpha of 120 set above, and an unlisted mode leaves the size as launched.
        if (widthMode == 0) {
            sheet.size = 80.0f - 13.0f * float(k);
        } else if (widthMode == 1) {
            sheet.size = 30.0f - 6.0f * float(k);
        } else if (widthMode == 10) {
            sheet.size = 0;
            sheet.alpha = 70;
        }
        sheet.bytes[1] = widthMode == 10 ? 10 : 1;
    }
}

void SpawnFloatingSymbol(CQenEffect& effect, std::string_view texture, std::uint8_t mode)
{
    Follow(effect);
    if (effect.m_frameCount != 0) {
        return;
    }
    std::string name(texture);
    // Modes 2, 5 and 8 ignore the caller's texture and draw one of their own at random: two
    // melodies, three gems or the spells numbered 1 to 8.
    if (mode == 5) {
        constexpr std::array<const char*, 3> kGems { "effect\\레드젬스톤.bmp", "effect\\블루젬스톤.bmp",
            "effect\\옐로우젬스톤.bmp" };
        name = kGems[std::size_t(EffectRand(3))];
    } else if (mode == 2) {
        name = EffectRand(2) != 0 ? "effect\\melody_b.bmp" : "effect\\melody_a.bmp";
    } else if (mode == 8) {
        name = Numbered("effect\\spell_0", EffectRand(8) + 1, ".bmp");
    }
    CEffectPrim* prim = LaunchLayered(effect, 47, { name });
    if (!prim) {
        return;
    }
    prim->m_scale = 0;
    SPrimPart& symbol = prim->m_part[0];
    PartOn(symbol);
    switch (mode) {
    case 1: symbol.param = 5; break;
    case 4: symbol.param = 15; break;
    case 6: symbol.param = 8; break;
    case 9: symbol.param = 1.5f; break;
    default: symbol.param = 3; break;
    }
    symbol.alpha = 200;
    symbol.quad.p[0][0] = effect.m_pos[0];
    symbol.quad.p[0][2] = effect.m_pos[2];
    symbol.quad.p[2][1] = effect.m_pos[1] - 6;
    symbol.index = std::int16_t(EffectRand(360));
    symbol.spin = 45;
    symbol.bytes[0] = 0;
    symbol.bytes[2] = 2;
    symbol.params[7] = symbol.params[8] = 0;
    // Adjusts the defaults written just above, so it has to come after them: bytes[2] starts as 2
    // and becomes the mode itself, 4 or 9 where a case says so.
    switch (mode) {
    case 2:
        // The melody also switches on parts 2 and 3, faded out and with no other field set here,
        // so the primitive must have at least four parts.
        for (const std::size_t i : { 2u, 3u }) {
            prim->m_part[i].state = 1;
            prim->m_part[i].alpha = 0;
        }
        break;
    case 3:
    case 7: symbol.bytes[2] = mode; break;
    case 4: symbol.params[9] = 10; break;
    case 5:
    case 6: symbol.bytes[2] = 4; break;
    case 9:
        symbol.bytes[2] = 9;
        symbol.bytes[3] = 6;
        break;
    default: break;
    }
}

void SpawnSafelineMarks(CQenEffect& effect, std::string_view texture, std::uint8_t mode)
{
    CEffectPrim* prim = FollowAndLaunchAt(effect, 0, 49, texture);
    if (!prim) {
        return;
    }
    const bool single = mode == 1;
    // Mode 1 uses one mark, lifted off the effect's height by 5; other modes use two marks at that
    // height.
    for (std::size_t i = 0; i < (single ? 1u : 2u); ++i) {
        SPrimPart& mark = prim->m_part[i];
        mark.state = 1;
        // A random age from 0 to 10 keeps the two marks from running in step.
        mark.age = EffectRand(11);
        // A single mark is 3.0 to 4.9 high, a mark of a pair 5 to 10.
        mark.param = single ? 0.1f * float(EffectRand(20)) + 3.0f : float(EffectRand(6) + 5);
        mark.alpha = 0;
        mark.quad.p[0] = { effect.m_pos[0], effect.m_pos[1] - (single ? 5.0f : 0.0f), effect.m_pos[2] };
        mark.spin = 45;
        mark.bytes[0] = 0;
        mark.bytes[1] = mode;
        mark.bytes[2] = 2;
        mark.params[7] = mark.params[8] = 0;
    }
}

void SpawnScatterQuads(CQenEffect& effect, std::string_view texture, std::uint8_t mode)
{
    CEffectPrim* prim = FollowAndLaunchAt(effect, 0, 48, texture);
    if (!prim) {
        return;
    }
    prim->m_scale = 0;
    // An unknown mode still has its primitive launched, but no part of it is filled here.
    if (mode > 4) {
        return;
    }
    for (std::size_t n = 0; n < prim->m_part.size(); ++n) {
        SPrimPart& strip = prim->m_part[n];
        // P is the first and third float of the points, Q the seventh and ninth.
        float& px = strip.quad.p[0][0];
        float& pz = strip.quad.p[0][2];
        float& qx = strip.quad.p[2][0];
        float& qz = strip.quad.p[2][2];
        // Modes 3 and 4 use the first two strips and switch the rest off; the lower modes use
        // every part.
        strip.state = mode >= 3 && n >= 2 ? 0 : 1;
        strip.age = 0;
        strip.spin = std::int16_t(EffectRand(360));
        if (mode == 0) {
            // In mode 0 the strips run from the centre to a random point between -20 and 19 on
            // both axes. The `continue` skips the line that stores the mode in params[0].
            qx = float(EffectRand(40) - 20);
            qz = float(EffectRand(40) - 20);
            px = pz = 0;
            strip.alpha = 15;
            continue;
        }
        if (mode <= 2) {
            // P is the mirror image of Q, so the strip passes through the centre. The first two
            // strips cross from z -3 to z 3 and the others from x -3 to x 3: a draw of 5 gives qx
            // = 2, a strip from (2, -3) to (-2, 3).
            if (n < 2) {
                qx = float(EffectRand(7) - 3);
                qz = -3;
                px = -qx;
                pz = 3;
            } else {
                qx = -3;
                qz = float(EffectRand(7) - 3);
                px = 3;
                pz = -qz;
            }
            strip.alpha = 50;
        } else {
            // A fixed cross: strip 0 lies along x from 6 to -6 and strip 1 along z from -6 to 6.
            qx = n == 0 ? 6.0f : 0.0f;
            qz = n == 0 ? 0.0f : -6.0f;
            px = -qx;
            pz = -qz;
            strip.alpha = 100;
        }
        strip.params[0] = float(mode);
    }
}

void SpawnElementOrbs(CQenEffect& effect, std::uint8_t element)
{
    Follow(effect);
    if (effect.m_frameCount != 0) {
        return;
    }
    // The count comes from a packet or an actor: a checked whole number, none when negative.
    const float x = effect.m_launchVec[0];
    // Fractions are dropped and the result is held to 0..5, so 3.9 gives three orbs and 12 gives
    // five. If the conversion yields nothing, a positive value counts as five, while NaN or a
    // negative one fails x > 0 and gives none.
    const int count = std::clamp(TruncToInt32(x).value_or(x > 0 ? kMaxOrbs : 0), 0, kMaxOrbs);
    std::string texture;
    switch (element) {
    case 4: texture = "effect\\RL_richs_coin_B\\rcoin1.bmp"; break;
    case 10: texture = "effect\\fire-1.bmp"; break;
    case 11: texture = "effect\\lightning-1.bmp"; break;
    case 12: texture = "effect\\water-1.bmp"; break;
    case 13: texture = "effect\\stone-1.bmp"; break;
    default: texture = "effect\\thunder_center.bmp"; break;
    }
    for (int i = 0; i < count; ++i) {
        CEffectPrim* prim = LaunchLayered(effect, 32, { texture });
        if (!prim) {
            continue;
        }
        SPrimPart& orb = prim->m_part[0];
        PartOn(orb);
        orb.alpha = 0;
        for (std::size_t j = 0; j < 6; ++j) {
            orb.params[j] = float(EffectRand(360));
        }
        orb.params[8] = float(EffectRand(360));
        // What is left of the value at orb i, counting this orb. Since at most five orbs are
        // launched, larger values show as a change to the first orbs: with x = 7 the orbs see 7,
        // 6, 5, 4 and 3, so the first two meet the `left >= 6` test.
        const float left = x - float(i);
        if (element == 1) {
            orb.params[6] = 72.0f * float(i);
            orb.params[7] = -14;
            orb.param = 1.3f;
            orb.params[10] = 1;
            orb.bytes[0] = 0;
        } else if (element == 3 || element == 4) {
            // Up to five, the orbs share the circle evenly: x = 3 puts them at 0, 120 and 240
            // degrees. Above five the step is fixed at 72. x cannot be zero here, since the loop
            // needs a count of at least one.
            orb.params[6] = x <= 5 ? 360.0f * float(i) / x : 72.0f * float(i);
            orb.params[7] = -15;
            orb.param = x > 5 && left >= 6 ? 2.0f : 1.0f;
            orb.params[10] = 0;
            orb.bytes[0] = 1;
        } else {
            orb.params[6] = 72.0f * float(i);
            orb.params[7] = -15;
            orb.param = 2;
            orb.params[10] = 0;
            orb.bytes[0] = 0;
            // Above ten, every orb is marked: with x = 12 the first two, at 12 and 11, get 21 and
            // the other three get 20. Between five and ten just the first ones get 20 and the rest
            // keep 0.
            if (x > 10) {
                orb.bytes[0] = left >= 11 ? 21 : 20;
            } else if (x > 5 && left >= 6) {
                orb.bytes[0] = 20;
            }
            // Overrides the values just set: the element becomes the look byte whatever the count
            // is, and a random turn is added to the angle. Orb 4 at 288 with a draw of 100 wraps
            // from 388 to 28.
            if (element >= 10) {
                orb.params[6] = Wrap360(orb.params[6] + float(EffectRand(360)));
                orb.bytes[0] = element;
                orb.param = 6;
            }
        }
    }
}

void SpawnRepeatingRings(CQenEffect& effect, std::string_view texture, std::uint8_t tint)
{
    // Comes before the frame test, so that any change it makes to the frame count already applies
    // to this step's launch.
    EndlessWrap(effect);
    CEffectPrim* prim = FollowAndLaunchOn(effect, { 0, 10 }, 132, texture);
    if (!prim) {
        return;
    }
    prim->m_scale = 1;
    for (std::size_t k = 0; k < prim->m_part.size(); ++k) {
        SPrimPart& ring = prim->m_part[k];
        ring.state = 1;
        // Rings start 20 frames apart, and the second launch on frame 10 puts its own rings
        // halfway between those of the first.
        ring.age = -20 * int(k);
        ring.spin = std::int16_t(EffectRand(360));
        ring.size = 10;
        ring.index = std::int16_t(EffectRand(360));
        ring.alpha = 200;
        ring.params[3] = float(k);
        ring.params[4] = 10;
        ring.params[5] = float(tint);
    }
}

void SpawnSkyDrift(CQenEffect& effect, std::uint8_t mode)
{
    // The effect is centred on the player rather than on a master. Without a world or a player it
    // stays where it is and launches nothing, and a player who appears later is served only when
    // the frame count is 0 again.
    const CWorld* world = HostWorld();
    const CGameObject* player = world ? world->Player() : nullptr;
    if (player) {
        effect.m_pos = player->Position();
    }
    EndlessWrap(effect);
    if (effect.m_frameCount != 0 || !player) {
        return;
    }
    std::vector<std::string> textures;
    if (IsStarMode(mode)) {
        for (int i = 1; i <= 6; ++i) {
            textures.push_back(Numbered("effect\\star0", i, ".bmp"));
        }
    } else {
        constexpr std::array<const char*, 3> kFog { "effect\\fog1.tga", "effect\\fog2.tga", "effect\\fog3.tga" };
        constexpr std::array<const char*, 3> kClouds { "effect\\cloud4.tga", "effect\\cloud1.tga",
            "effect\\cloud2.tga" };
        const std::size_t pick = std::size_t(EffectRand(3));
        // The two empty names hold the second and third slots open; a single fog or cloud texture
        // is drawn for the whole primitive, not one per part.
        textures = { mode == 3 ? kFog[pick] : kClouds[pick], "", "" };
    }
    CEffectPrim* prim = LaunchLayered(effect, 33, textures);
    if (!prim) {
        return;
    }
    const std::array<float, 3> at = player->Position();
    for (SPrimPart& cloud : prim->m_part) {
        PartOn(cloud);
        cloud.params[7] = float(mode);
        cloud.spin = 45;
        cloud.alpha = 0;
        cloud.bytes[0] = 0;
        cloud.index = std::int16_t(EffectRand(200) + 300);
        if (mode == 0) {
            cloud.params[6] = -152;
            // The effect was moved to the player above, so this tests the player's height: at 0
            // the condition holds and the clouds begin with age 300.
            if (effect.m_pos[1] > -152) {
                cloud.age = 300;
            }
        }
        cloud.quad.p[0] = DriftStart(mode, at);
        for (std::size_t j = 0; j < 4; ++j) {
            cloud.params[j] = float(EffectRand(360));
        }
        // Fog parts measure 35 to 44, the others 30 to 49.
        cloud.param = float(mode == 3 ? EffectRand(10) + 35 : EffectRand(20) + 30);
        cloud.params[8] = float(EffectRand(360));
        cloud.bytes[2] = DriftTexturePick(mode);
    }
}

void SpawnSnowDrift(CQenEffect& effect, std::uint8_t snowMode)
{
    Follow(effect);
    if (effect.m_frameCount != 0) {
        return;
    }
    CEffectPrim* prim = LaunchLayered(effect, 134,
        { "effect\\E9_snow.tga", "effect\\E9_snow01.tga", "effect\\E9_snow02.tga", "effect\\E9_snow03.tga" });
    if (!prim) {
        return;
    }
    prim->m_scale = 0;
    prim->m_offset = effect.m_launchVec;
    const std::array<float, 3>& from = effect.m_launchVec;
    // Direction from the launch vector's point to the effect, worked out once and shared by all
    // flakes.
    const int toward = GetDirAngle(effect.m_pos[0] - from[0], effect.m_pos[2] - from[2]);
    for (SPrimPart& flake : prim->m_part) {
        PartOn(flake);
        flake.param = 0.08f * float(EffectRand(21)) + 2.5f;
        flake.quad.p[2][1] = effect.m_pos[1] - 12;
        // The draw covers 0 to 3, matching the four snow textures loaded above.
        flake.bytes[2] = std::uint8_t(EffectRand(4));
        flake.params[9] = flake.params[8] = 0;
        flake.spin = std::int16_t(EffectRand(360));
        flake.alpha = 0;
        // Adds 160 to 200 degrees, which is the opposite direction give or take 20. With `toward`
        // at 270 the sum runs from 430 to 470 and wraps to 70 to 110; for directions below 360 a
        // single subtraction is enough.
        const int tilt = toward + 160 + EffectRand(41);
        flake.shortParam = std::int16_t(tilt > 359 ? tilt - 360 : tilt);
        // Reads back the height stored in the third point, so that must be written first; x and z
        // come from the launch vector.
        flake.quad.p[0] = { from[0], flake.quad.p[2][1], from[2] };
        flake.index = std::int16_t(EffectRand(360));
        flake.bytes[0] = 3;
        flake.bytes[4] = snowMode;
        // A separate value from 40 to 60 for each flake.
        flake.bytes[5] = std::uint8_t(60 - EffectRand(21));
    }
}

void SpawnWeddingSparkles(CQenEffect& effect, std::string_view texture, std::uint8_t variant)
{
    Follow(effect);
    if (effect.m_frameCount != 0) {
        return;
    }
    if (variant == 0) {
        // Played once per step however many times the recipe calls this.
        PlayWaveAtEffect(effect, "effect\\wedding.wav");
    }
    CEffectPrim* prim = LaunchLayered(effect, 78, { std::string(texture) });
    if (!prim) {
        return;
    }
    for (std::size_t k = 0; k < prim->m_part.size(); ++k) {
        SPrimPart& sparkle = prim->m_part[k];
        PartOn(sparkle);
        sparkle.size = 0.01f * float(EffectRand(31)) + 0.3f;
        sparkle.index = std::int16_t(EffectRand(360));
        // Sparkles fan out in steps of 45 degrees, so eight of them make a full circle.
        sparkle.shortParam = std::int16_t(45 * k);
        sparkle.alpha = 0;
        for (std::size_t j = 0; j < 3; ++j) {
            sparkle.params[j] = float(EffectRand(360));
        }
        const float x = float(EffectRand(101) - 50);
        // Heights run from -159 to -110, with x and z within 50 of zero. The effect's position is
        // not added here, unlike the snow's start point, which is a world position.
        const float y = float(-(EffectRand(50)) - 110);
        const float z = float(EffectRand(101) - 50);
        sparkle.quad.p[0] = { x, y, z };
        sparkle.param = 0.01f * float(EffectRand(26)) + 0.25f;
        sparkle.spin = 0;
    }
}

} // namespace recipe
