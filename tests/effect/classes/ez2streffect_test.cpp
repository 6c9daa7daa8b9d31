// The clip effect and its clip particle over clip files written to a temporary install root.
#include "effecttestscene.h"

#include "effect/classes/ez2streffect.h"
#include "effect/classes/ez2strparticle.h"
#include "effect/effectlimits.h"
#include "effect/effectmemorymgr.h"

#include "effect/support/scopedeffectrandom.h"
#include "effect/support/waverecorder.h"
#include "support/heapinuse.h"
#include "support/mainluascope.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

// An ordinary clip id: a fixed name, no sounds, not endless, not bound to its owner.
constexpr int kPlainId = 999;
// Tests write their own clip under this name before creating kPlainId, so the effect plays exactly
// the frames the test has just built.
constexpr const char* kPlainClip = "ez_cure.str";

// Builds an opaque white key holding a 20 x 20 square centred on (320, 240), the point that ends
// up at the clip's anchor. The corners run left to right in the upper row and then in the lower
// one. Kind 0 is an absolute key; the texture animation test sets kind 1 for a key that changes
// the layer frame by frame.
SStrKeyFrame ClipKey(int frame, int kind = 0)
{
    SStrKeyFrame key;
    key.frame = frame;
    key.kind = kind;
    key.x = 320;
    key.y = 240;
    key.uv[2] = 1;
    key.uv[3] = 1;
    key.cornerX[0] = key.cornerX[2] = -10;
    key.cornerX[1] = key.cornerX[3] = 10;
    key.cornerY[0] = key.cornerY[1] = -10;
    key.cornerY[2] = key.cornerY[3] = 10;
    for (float& channel : key.colour) {
        channel = 255;
    }
    return key;
}

// A layer shown from `first` to `last` (two absolute keys).
std::vector<SStrKeyFrame> ClipSpan(int first, int last)
{
    // `last` is inclusive, so a pass of N frames needs ClipSpan(0, N - 1).
    return { ClipKey(first), ClipKey(last) };
}

// A clip whose layers all run frames 0..frames-1.
StrWriter PassClip(int frames, int layers = 2)
{
    // Two layers are the default because layer 0 is never drawn: a default clip shows exactly one
    // quad per frame, and a clip of one layer shows none.
    StrWriter clip;
    clip.Header(60, frames);
    for (int i = 0; i < layers; ++i) {
        clip.Layer({ "t" }, ClipSpan(0, frames - 1));
    }
    return clip;
}

class EZ2STREffectTest : public EffectTestScene {
protected:
    // The result is null both when the manager creates nothing and when the id belongs to another
    // effect class, so a single null check covers both.
    CEZ2STREffect* Make(int effectId, std::int32_t owner = 0)
    {
        return dynamic_cast<CEZ2STREffect*>(mgr.CreateEffect(owner, effectId, 0, 0, 0));
    }
    // The file has to exist before the effect is created, because the particle loads its clip at
    // creation. A test that plays a second, different clip under the same name must first remove
    // the effects and unload the resources, or the cached clip is played again.
    CEZ2STREffect* Play(const StrWriter& clip)
    {
        WriteClip(kPlainClip, clip);
        return Make(kPlainId);
    }
};

// Each row changes one setter or the layer layout and counts the manager steps until the effect is
// gone. Three passes of 10 frames take 3 * 10 + 2 = 32 steps, while repeat counts 0 and 1 both
// play a single pass. A start delay of 20 adds two steps, giving 14.
TEST_F(EZ2STREffectTest, ThePlaybackSettersShapeHowLongAClipPlays)
{
    // A clip of N frames ends after N + 2 manager steps: N frames, the step that notices the
    // pass ended, and the life check that removes it.
    struct Case {
        const char* name;
        StrWriter clip;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*set)(CEffect&);
        // -1 means that the effect was still alive when the limit of 300 steps ran out.
        int stepsLived;
    };
    // The layer without keys is added behind the two that run frames 0 to 9, so it has index 2.
    // Compare emptyFirst, where the layer without keys has index 0 and the pass still ends on
    // time.
    StrWriter emptyMiddle = PassClip(10);
    emptyMiddle.Layer({ "t" });
    StrWriter emptyFirst;
    emptyFirst.Header(60, 10).Layer({ "t" }).Layer({ "t" }, ClipSpan(0, 9));
    const Case cases[] = {
        { "one pass", PassClip(10), [](CEffect&) {}, 12 },
        { "repeat 1", PassClip(10), [](CEffect& e) { e.SetRepeatCount(1); }, 12 },
        { "repeat 0", PassClip(10), [](CEffect& e) { e.SetRepeatCount(0); }, 12 },
        { "repeat 3", PassClip(10), [](CEffect& e) { e.SetRepeatCount(3); }, 32 },
        { "start delay 20 holds two steps", PassClip(10), [](CEffect& e) { e.SetStartDelay(20); }, 14 },
        { "life time 1000 ends in the 60th step", PassClip(200), [](CEffect& e) { e.SetLifeTime(1000); }, 61 },
        { "single layer", PassClip(10, 1), [](CEffect&) {}, 12 },
        { "layer 0 without keys does not hold the pass", emptyFirst, [](CEffect&) {}, 12 },
        { "another layer without keys holds it", emptyMiddle, [](CEffect&) {}, -1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CEZ2STREffect* effect = Play(c.clip);
        ASSERT_NE(effect, nullptr);
        c.set(*effect);
        // The serial is passed rather than the pointer, since the effect is freed while the steps
        // are being counted.
        EXPECT_EQ(StepsLived(effect->m_serial, 300), c.stepsLived);
        // The rows all write the same file name with different contents. The effects go first
        // because their particles use the loaded clip, then the cache is emptied so that the next
        // row reads its own file.
        mgr.RemoveAllEffects();
        InstanceCResMgr().UnloadAll();
    }
}

TEST_F(EZ2STREffectTest, LayersShowFromTheirFirstKeyAndLayerZeroIsNeverDrawn)
{
    StrWriter clip;
    // Layer 0 has keys from frame 0 and layer 1 only from frame 10, so visibility and drawing can
    // be told apart for both layers.
    clip.Header(60, 20).Layer({ "t" }, ClipSpan(0, 19)).Layer({ "t" }, ClipSpan(10, 19));
    CEZ2STREffect* effect = Play(clip);
    for (int frame = 0; frame < 12; ++frame) {
        SCOPED_TRACE(frame);
        // The first step plays frame 0, so after this call the clip stands at `frame`. Layer 0
        // counts as visible all along, yet the number of drawn quads stays 0 until layer 1 starts
        // at frame 10.
        Step();
        EXPECT_EQ(effect->Particle()->IsLayerVisible(1), frame >= 10);
        EXPECT_TRUE(effect->Particle()->IsLayerVisible(0));
        EXPECT_EQ(Frame(), frame >= 10 ? 1u : 0u);
    }

    mgr.RemoveAllEffects();
    InstanceCResMgr().UnloadAll();
    // The serial is the handle that stays safe to hold once the effect ends and is freed.
    const auto single = Play(PassClip(5, 1))->m_serial;
    // A clip of 5 frames lives 5 + 2 = 7 steps, so eight steps run past its end. The effect is
    // therefore no longer touched by pointer in this loop.
    for (int step = 0; step < 8; ++step) {
        Step();
        EXPECT_EQ(Frame(), 0u);
    }
    EXPECT_EQ(mgr.Resolve(single), nullptr);
}

TEST_F(EZ2STREffectTest, DrawnQuadsFollowAlphaRotationAndTheCanvasAnchor)
{
    CEZ2STREffect* effect = Play(PassClip(50));
    std::vector<std::array<D3DTLVERTEX, 4>> drawn;
    std::vector<std::uint32_t> flags;
    // The callback copies the four vertices, so quads from different frames can still be compared
    // after later frames have been drawn.
    effect->SetDrawCallback([&](SQuadPrim* prim, std::uint32_t renderFlags) {
        drawn.push_back({ prim->quad[0], prim->quad[1], prim->quad[2], prim->quad[3] });
        flags.push_back(renderFlags);
    });
    Step();
    Frame();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(flags[0], 0x25u);
    // The top byte of a Direct3D diffuse colour is its alpha.
    EXPECT_EQ(drawn[0][0].diffuse >> 24, 255u);

    // The canvas centre lies 80 pixels above the projected position.
    float px = 0;
    float py = 0;
    float rhw = 0;
    const float origin[3] = { 0, 0, 0 };
    g_Renderer->ProjectPoint(origin, view.ViewMatrix(), px, py, rhw);
    // The corner offsets of -10 and 10 cancel out, so the mean of the four corners is the centre
    // of the quad.
    EXPECT_NEAR((drawn[0][0].y + drawn[0][1].y + drawn[0][2].y + drawn[0][3].y) / 4, py - 80, 0.01);
    EXPECT_NEAR((drawn[0][0].x + drawn[0][1].x + drawn[0][2].x + drawn[0][3].x) / 4, px, 0.01);

    effect->SetAlpha(0.5f);
    effect->SetRotation(-30);
    Step();
    Frame();
    ASSERT_EQ(drawn.size(), 2u);
    // Half of the key's alpha 255 is 127.5, and the fraction is cut off rather than rounded up.
    EXPECT_EQ(drawn[1][0].diffuse >> 24, 127u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(drawn[1][i].x, drawn[0][i].x) << "a rotation of 0 or below changes nothing";
    }
    effect->SetRotation(90);
    Step();
    Frame();
    // A quarter turn maps a square onto itself, so the outline would show no difference. Following
    // corner 0 by its index does.
    EXPECT_GT(std::abs(drawn[2][0].x - drawn[1][0].x), 1.0f);
}

// Half of 100 frames puts the clip on frame 50 at once. Zero, a negative fraction, NaN and 1e30
// must all leave it on frame 0.
TEST_F(EZ2STREffectTest, SkipFractionRunsThatShareOfTheFramesAtOnce)
{
    struct Case {
        float fraction;
        int frame;
    };
    const Case cases[] = { { 0.5f, 50 }, { 0, 0 }, { -1, 0 }, { std::numeric_limits<float>::quiet_NaN(), 0 },
        { 1e30f, 0 } };
    // The clip is written once and stays cached: these rows vary only the fraction, so no
    // unloading is needed between them.
    WriteClip(kPlainClip, PassClip(100));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fraction);
        CEZ2STREffect* effect = Make(kPlainId);
        effect->SetStartPosition(c.fraction);
        EXPECT_EQ(effect->Particle()->Frame(), c.frame);
        mgr.RemoveAllEffects();
    }
    // A fraction far beyond the clip is bounded: the steps run out at the cap, not at 10^30.
    CEZ2STREffect* effect = Make(kPlainId);
    // Endless has to be set before the skip, so that the limit on the steps is tested and not the
    // end of the clip. A fraction of 1e6 over 100 frames would ask for 10^8 steps.
    effect->Particle()->m_endless = true;
    effect->SetStartPosition(1e6f);
    EXPECT_LE(effect->Particle()->Frame(), CEZ2STRParticle::kMaxSkipSteps);
}

TEST_F(EZ2STREffectTest, TextureAnimationTypesMoveTheTextureFrame)
{
    struct Case {
        int type;
        float speed;
        // Goes into the textureIndex of the kind 1 key, where it is an amount added per frame for
        // type 1.
        float morphFrame;
        int textures;
        std::vector<float> frames; // after the absolute key, frame by frame
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<Case> cases = {
        { 1, 0, 2, 4, { 2, 4, 6 } },
        { 2, 1.5f, 0, 4, { 1.5f, 3, 3 } },
        { 3, 1.5f, 0, 4, { 1.5f, 3, 0.5f } },
        { 4, 1.5f, 0, 4, { 2.5f, 1, 3.5f } },
        { 5, 1, 0, 4, { 1, 2, 2 } },
        { 5, 1, 0, 1, { 0, 0, 0 } },
        { 5, nan, nan, 1, { 0, 0, 0 } },
        { 7, 1, 0, 4, { 0, 0, 0 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " textures " << c.textures);
        SStrKeyFrame morph;
        // Frame 1 lies directly behind the absolute key, so the first step shows the unchanged key
        // and each later step applies the animation once.
        morph.frame = 1;
        morph.kind = 1;
        morph.textureAnimMode = c.type;
        morph.textureAnimSpeed = c.speed;
        morph.textureIndex = c.morphFrame;
        StrWriter clip;
        // The animated layer is the second one, because layer 0 is not drawn and Frame() below
        // would otherwise never use the texture index.
        clip.Header(60, 20)
            .Layer({ "t" }, ClipSpan(0, 19))
            .Layer(std::vector<std::string>(std::size_t(c.textures), "t"), { ClipKey(0), morph, ClipKey(19) });
        CEZ2STREffect* effect = Play(clip);
        Step();
        for (float expected : c.frames) {
            Step();
            // NaN compares unequal to everything, so the row with a NaN speed passes only if the
            // index really stays 0.
            EXPECT_FLOAT_EQ(effect->Particle()->LayerState(1).textureIndex, expected);
            // Drawing after each step also takes the indices beyond the texture list through the
            // renderer, such as 4 and 6 with four textures.
            Frame();
        }
        mgr.RemoveAllEffects();
        InstanceCResMgr().UnloadAll();
    }
}

TEST_F(EZ2STREffectTest, ClipNamesComeFromTheTableTheNumberedFilesAndTheOwnName)
{
    // Supplies the random draws in order, so the three effects of id 141 pick the first, second
    // and third numbered file.
    ScopedEffectRandom random({ 0, 1, 2 });
    const char* pneuma[] = { "Pneuma1.str", "Pneuma2.str", "Pneuma3.str" };
    for (const char* name : pneuma) {
        EXPECT_EQ(Make(141, 5)->Particle()->FileName(), name);
    }
    AddActor(5);
    EXPECT_EQ(Make(1250)->Particle()->FileName(), "test_effect\\06\\06.str");
    // The folder is the file name up to and including its last backslash.
    EXPECT_EQ(Make(1250)->Particle()->Folder(), "test_effect\\06\\");
    EXPECT_EQ(Make(1062)->Particle()->FileName(), "RL_HAMER_GOD\\hogg2.str");

    CEZ2STREffect* potion = Make(1412, 5);
    EXPECT_EQ(potion->Particle()->FileName(), "빨간포션.str");
    potion->SetFileName("other.str");
    EXPECT_EQ(potion->Particle()->FileName(), "other.str");
    EXPECT_EQ(Make(1412, 5), potion) << "one per owner";
}

TEST_F(EZ2STREffectTest, EffectsEndByThemselvesWithTheirOwnerOrNever)
{
    // The actor has to exist first, because the endless effect below is bound to it.
    AddActor(5);
    WriteClip(kPlainClip, PassClip(10));
    WriteClip("red_cross.str", PassClip(10));
    CEZ2STREffect* plain = Make(kPlainId, 5);
    CEZ2STREffect* endless = Make(998, 5); // endless and owner-bound
    CEZ2STREffect* missing = Make(1063); // its clip is not there
    const std::uint64_t endlessSerial = endless->m_serial;
    // This count runs one manager step, which advances the other two effects as well. That is why
    // the plain clip, which lives 10 + 2 = 12 steps in total, has only 11 left in the next check.
    EXPECT_EQ(StepsLived(missing->m_serial), 1) << "a missing clip ends a non-endless effect";
    EXPECT_EQ(StepsLived(plain->m_serial), 11);
    // A hundred steps are ten times the length of the clip, so only an endless effect can still
    // resolve.
    Step(100);
    ASSERT_NE(mgr.Resolve(endlessSerial), nullptr);
    world.RemoveObject(world.GetGameActorByAID(5));
    EXPECT_EQ(StepsLived(endlessSerial), 1);
}

// No step runs in this test. The clips of these ids are not written, and a missing clip ends an
// effect that is not endless at its first step, so FindEffect would then find nothing.
TEST_F(EZ2STREffectTest, SoundEventsAndRenderListsFollowTheId)
{
    WaveRecorder waves;
    for (int id : { 1162, 1255, 1607, 1609, 1611, 204 }) {
        Make(id);
    }
    CEffect* meteor = mgr.FindEffect(0, 1162);
    ASSERT_NE(meteor, nullptr);
    int sounds = 0;
    std::vector<int> shakes;
    for (const STimedEvent& event : meteor->m_timedEvents) {
        // Kind 0 is a sound; every other kind is counted here as a screen shake.
        if (event.kind == 0) {
            ++sounds;
        } else {
            shakes.push_back(event.frame);
        }
    }
    EXPECT_EQ(sounds, 11);
    EXPECT_EQ(shakes, (std::vector<int> { 50, 100, 150, 200, 250 }));
    const auto flagsOf = [&](int id) {
        // The cast is unchecked, so flagsOf may only be asked about clip ids created in the loop
        // above.
        return static_cast<CEZ2STREffect*>(mgr.FindEffect(0, id))->Particle()->m_renderFlags;
    };
    EXPECT_EQ(flagsOf(1255), 13);
    EXPECT_EQ(flagsOf(1607), 0x205);
    EXPECT_EQ(flagsOf(1609), 0x205);
    EXPECT_EQ(flagsOf(1611), 5);
    EXPECT_EQ(flagsOf(204), 5);
    EXPECT_EQ(mgr.FindEffect(0, 1609)->m_timedEvents.size(), 1u);
}

// Every frame adds 2 to the alpha byte. Frame 85 reaches 170, which is 0xAA, and the last five
// frames check that the value stays there. The clip is 500 frames long so that it cannot end
// during the test.
TEST_F(EZ2STREffectTest, Effect1607DarkensTheScreenUpTo0xAA)
{
    WriteClip("grade_enchant\\new_intro\\new_intro.str", PassClip(500));
    CEZ2STREffect* effect = Make(1607);
    for (int frame = 1; frame <= 90; ++frame) {
        Step();
        Frame();
        EXPECT_EQ(effect->DarkenColor(), std::min<std::uint32_t>(std::uint32_t(frame) * 0x02000000u, 0xAA000000u));
    }
}

TEST_F(EZ2STREffectTest, HatIdsComeFromTheDataScriptsAndFollowTheirAnswers)
{
    MainLuaScope lua;
    ASSERT_TRUE(lua.IsOpen());
    // The size function answers 3 for one table name only, so asking for another name would
    // register no hat ids. Index 1 is the only one with a file name and the only one drawn before
    // the character.
    ASSERT_EQ(lua.Run("function GetTableSizeForC(name) return name == 'hatEffectTable' and 3 or 0 end "
                      "function GetHatEfResName(i) if i == 1 then return 'hat.str' end end "
                      "function IsRenderBeforeCharacter(i) return i == 1 end "
                      "function GetHatEfPosX(i) return 0.25 end "
                      "function GetHatEfPos(i) return 4 end "
                      "function IsIgnoredRidingState(i) return false end"),
        "");
    EXPECT_EQ(HatEffectCount(), 3);
    // A separate manager is filled after the scripts are in place, so its rows include the three
    // hat ids 1659 to 1661. The loop also checks the ids on both sides of that range.
    CEffectMgr hats;
    ASSERT_TRUE(hats.RegisterEffects(EffectRegistryRows()));
    for (int id = 1655; id <= 1662; ++id) {
        EXPECT_EQ(hats.IsRegisteredEffect(id), id >= 1659 && id <= 1661) << id;
    }
    // The global manager points at the local one while hat effects run. It must be set back before
    // `hats` goes out of scope.
    g_EffectMgr = &hats;
    WriteClip("hat.str", PassClip(10));
    AddActor(5);
    // Hat ids count from 1 in the scripts: 1659 asks for index 1 and gets hat.str, 1660 asks for
    // index 2 and gets nil.
    auto* first = dynamic_cast<CEZ2STREffect*>(hats.CreateEffect(5, 1659, 0, 0, 0));
    auto* nameless = dynamic_cast<CEZ2STREffect*>(hats.CreateEffect(5, 1660, 0, 0, 0));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(nameless, nullptr);
    EXPECT_NE(first->Particle()->Clip(), nullptr);
    EXPECT_EQ(nameless->Particle()->Clip(), nullptr) << "a hat id without a name loads nothing";
    EXPECT_EQ(first->Particle()->m_renderFlags, 13);
    EXPECT_EQ(nameless->Particle()->m_renderFlags, 5);
    EXPECT_EQ(hats.CreateEffect(5, 1659, 0, 0, 0), first) << "hat effects are one per owner";
    const CEZ2STREffect::SHatAnswers hat = CEZ2STREffect::AskHatAnswers(1659);
    EXPECT_FLOAT_EQ(CEZ2STREffect::GetHatOffsetX(1659, "x.str", hat), 0.25f);
    EXPECT_EQ(hat.addedY, 4);
    const CEZ2STREffect::SHatAnswers none = CEZ2STREffect::AskHatAnswers(1035);
    EXPECT_EQ(none.addedX, 0) << "only hat ids ask the scripts";
    EXPECT_FLOAT_EQ(CEZ2STREffect::GetHatOffsetX(1035, "x.str", none), 5);
    // The offset depends on the file name as well as the id: outside the hat range x.str gives 5
    // and ljosalfar.str gives 8.
    EXPECT_FLOAT_EQ(CEZ2STREffect::GetHatOffsetX(1000, "ljosalfar.str", none), 8);

    // The answers are asked once, when the effect starts: the head point does not follow
    // scripts that change later.
    hats.ProcessEffects();
    // Copied after the first update has placed the particle. Had the changed scripts been asked
    // again, the next update would move the head point.
    const std::array<float, 3> pinned = first->Particle()->m_pos;
    ASSERT_EQ(lua.Run("function GetHatEfPos(i) return 40 end function GetHatEfPosX(i) return 30 end"), "");
    hats.ProcessEffects();
    EXPECT_EQ(first->Particle()->m_pos, pinned);
    hats.RemoveAllEffects();
    g_EffectMgr = &mgr;

    // "nil + 1" compiles and raises its error only when the function is called, so defining it
    // succeeds and the failure happens inside the count. Zero, a negative number and an error all
    // give no hat ids, and registration must still succeed.
    for (const char* answer : { "0", "-5", "nil + 1", "1e9" }) {
        SCOPED_TRACE(answer);
        ASSERT_EQ(lua.Run(std::string("function GetTableSizeForC(name) return ") + answer + " end"), "");
        CEffectMgr capped;
        EXPECT_TRUE(capped.RegisterEffects(EffectRegistryRows()));
        EXPECT_EQ(HatEffectCount(), std::string(answer) == "1e9" ? kMaxHatEffects : 0);
    }
}

TEST_F(EZ2STREffectTest, AHeadPinnedClipIsAnchoredAtItsOwnersHead)
{
    SceneActor* owner = AddActor(5);
    owner->m_job = 0;
    struct Case {
        int job;
        int riding;
        int expected;
    };
    // Base 18 for ordinary jobs, the head offset on top, 23 while riding; 1061 takes 6 off,
    // and the result is 7 lower.
    const Case cases[] = { { 0, 0, 18 - 6 - 7 }, { 13, 0, 18 + 3 - 6 - 7 } };
    for (const Case& c : cases) {
        owner->m_job = c.job;
        EXPECT_EQ(CEZ2STREffect::GetHatOffsetY(1061, *owner, {}), c.expected) << c.job;
    }
    // The owner still has job 13 from the last row, so the extra head offset of 3 applies here
    // too: 18 + 3 - 11 = 10.
    EXPECT_EQ(CEZ2STREffect::GetHatOffsetY(1314, *owner, {}), 18 + 3 - 11);

    WriteClip("RL_C_MAKER\\deffender.str", PassClip(50));
    WriteClip(kPlainClip, PassClip(50));
    CEZ2STREffect* pinned = Make(1061, 5);
    CEZ2STREffect* plain = Make(kPlainId, 5);
    Step();
    float px = 0;
    float py = 0;
    float rhw = 0;
    const float origin[3] = { 0, 0, 0 };
    g_Renderer->ProjectPoint(origin, view.ViewMatrix(), px, py, rhw);
    // The ordinary clip is lifted 80 pixels; the pinned one sits on the head point instead.
    EXPECT_NEAR(plain->Particle()->m_anchorY, py - 80, 0.01);
    EXPECT_NE(pinned->Particle()->m_pos, plain->Particle()->m_pos);
    // Screen y grows downwards, so the pinned clip has to lie above the projected origin but lower
    // than the 80 pixel lift of the ordinary one.
    EXPECT_LT(pinned->Particle()->m_anchorY, py - 1);
    EXPECT_GT(pinned->Particle()->m_anchorY, py - 80);
}

TEST_F(EZ2STREffectTest, TheRegistryFilesEveryFixedClipIdAndNothingElse)
{
    std::size_t clipRows = 0;
    for (const SEffectRegistryRow& row : EffectRegistryRows()) {
        // The created effect is a temporary that is destroyed at the end of this statement; only
        // the result of the cast is added, as 0 or 1.
        clipRows += dynamic_cast<CEZ2STREffect*>(row.create().get()) != nullptr;
    }
    // An exact count, so adding or removing a fixed clip id has to be matched here.
    EXPECT_EQ(clipRows, 403u);
    for (int id : { 45, 1325, 1655, 1658 }) {
        EXPECT_FALSE(mgr.IsRegisteredEffect(id)) << id;
    }
    for (int id : { 141, 211, 1412, 1654, 1244, 1253 }) {
        EXPECT_TRUE(mgr.IsRegisteredEffect(id)) << id;
        EXPECT_NE(dynamic_cast<CEZ2STREffect*>(mgr.CreateEffect(0, id, 0, 0, 0)), nullptr) << id;
    }
}

// A grid of ground skills keeps a clip particle per cell, a thousand of them at once, most
// playing clips of a layer or two: each particle keeps the playback of its clip's layers, not
// of the most a clip may have (16 KB a particle).
TEST_F(EZ2STREffectTest, AThousandParticlesOfAOneLayerClipTakeUnderAMegabyte)
{
    WriteClip(kPlainClip, PassClip(10, 1));
    std::vector<CEZ2STRParticle*> particles;
    // Reserved before the first measurement, so that the vector's own growth is not counted as
    // particle memory.
    particles.reserve(1000);
    const std::size_t before = HeapInUse();
    for (int i = 0; i < 1000; ++i) {
        particles.push_back(AllocClipParticle({}, kPlainClip, false));
        ASSERT_NE(particles.back(), nullptr);
        ASSERT_NE(particles.back()->Clip(), nullptr);
    }
    // Measured while all the particles are alive. The total also includes the loaded clip, which
    // the particles share.
    const std::size_t added = HeapInUse() - before;
    // Stepping one particle shows that the smaller storage is still enough to play its layer.
    particles.front()->Step(0, 0, 0);
    EXPECT_TRUE(particles.front()->IsLayerVisible(0));
    for (CEZ2STRParticle* particle : particles) {
        FreeParticle(particle);
    }
    // One megabyte over 1000 particles leaves about 1048 bytes each, whereas 16 KB each would come
    // to about 16 MB.
    EXPECT_LT(added, std::size_t { 1 } << 20);
}

// What goes back to the free pool is counted by the particle's size: a particle given back keeps
// none of its layers' storage (8 KB for a clip of the most layers, sixty).
TEST_F(EZ2STREffectTest, ParticlesGivenBackToTheirPoolKeepNoLayers)
{
    constexpr const char* kLayeredClip = "ez_layered.str";
    WriteClip(kLayeredClip, PassClip(10, 60));
    std::vector<CEZ2STRParticle*> particles;
    particles.reserve(500);
    const std::size_t before = HeapInUse();
    for (int i = 0; i < 500; ++i) {
        particles.push_back(AllocClipParticle({}, kLayeredClip, false));
        ASSERT_NE(particles.back(), nullptr);
        ASSERT_NE(particles.back()->Clip(), nullptr);
    }
    for (CEZ2STRParticle* particle : particles) {
        FreeParticle(particle);
    }
    // If the 500 returned particles each kept 8 KB of layers, about 4 MB would remain, four times
    // this limit.
    EXPECT_LT(HeapInUse() - before, std::size_t { 1 } << 20);
}

} // namespace
