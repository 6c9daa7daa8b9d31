// Clip loading and key playback of scripted effects over clip files written to a temporary
// install root.
#include "qeneffectfixture.h"

#include "3dlib/ezeffectres.h"
#include "resource/resmgr.h"
#include "3dlib/3ddevice.h"
#include "3dlib/matrix.h"
#include "3dlib/renderer.h"
#include "3dlib/texmgr.h"
#include "3dlib/texture.h"
#include "state/clientstate.h"
#include "state/clientstatehooks.h"
#include "support/errorboxrecorder.h"
#include "support/headlessrenderer.h"
#include "support/strwriter.h"
#include "support/tempinstallroot.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// Builds a key from its frame, kind and x. Kind 0 sets the layer's state and kind 1 is a morph
// whose values are added to that state frame by frame; fields not given here keep the defaults of
// SStrKeyFrame.
SStrKeyFrame Key(int frame, int kind, float x = 0)
{
    SStrKeyFrame key;
    key.frame = frame;
    key.kind = kind;
    key.x = x;
    return key;
}

// A kind 1 key that only animates the texture number: x stays 0, so the layer does not move while
// the mode and delay under test are at work.
SStrKeyFrame Morph(int frame, int anitype, float delay)
{
    SStrKeyFrame key = Key(frame, 1);
    key.textureAnimMode = anitype;
    key.textureAnimSpeed = delay;
    return key;
}

// Hands out a 3 x 6 image of one opaque grey, hence the 18 pixels. The pixel store is static
// because the image carries a bare pointer to it after the call has returned.
bool GetOddImage(std::string_view, STexImage& out)
{
    static const std::vector<std::uint32_t> pixels(18, 0xFF808080u);
    out = { 3, 6, pixels.data(), false, nullptr };
    return true;
}

// Nothing to free, since the pixels belong to the static store in GetOddImage.
void ReleaseOddImage(const STexImage&) { }

// The names are all the same because only their number matters to the animation; a count of 0
// gives a layer that has keys but no texture.
std::vector<std::string> Textures(int count)
{
    return std::vector<std::string>(std::size_t(count), "t");
}

class QenEffectClipTest : public QenEffectFixture {
protected:
    void SetUp() override
    {
        // The base fixture comes first; the "str" type is then tied to its folder, without which
        // LoadStrClip could not turn a bare clip name into a clip resource.
        QenEffectFixture::SetUp();
        InstanceCResMgr().RegisterType("str", "texture\\effect\\", PrototypeOf<CEZeffectRes>());
    }
    void TearDown() override
    {
        // The reverse of SetUp: the fixture is torn down while the resource manager still holds
        // the clips, and they are unloaded only afterwards.
        QenEffectFixture::TearDown();
        InstanceCResMgr().UnloadAll();
    }

    // An effect without a clip of its own, playing the clip written under `name`.
    CQenEffect* Play(const std::string& name, const StrWriter& clip)
    {
        // The file goes below data/ in the temporary root, under the same texture/effect folder
        // that SetUp registered, so the bare name is enough to load it. Writing a name again
        // replaces the file on disk.
        m_root.WriteFile("data/texture/effect/" + name, AsText(clip.Build()));
        CQenEffect* effect = Launch(5);
        effect->LoadStrClip(name);
        return effect;
    }

    // One recipe step: the layer step, then the counter as the dispatch advances it.
    static bool Step(CQenEffect& effect)
    {
        // The layer step reads m_frameCount before it is advanced, so the first call plays frame 0
        // and a key on frame 10 is reached by the eleventh call.
        const bool more = effect.StepStrLayer(0, -80, 0);
        ++effect.m_frameCount;
        return more;
    }

    static std::string AsText(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

    // Both members are built before SetUp and destroyed after TearDown, so the install root and
    // the box recorder cover the loading as well as the unloading of clips.
    TempInstallRoot m_root;
    ErrorBoxRecorder m_boxes;
};

// The late clip has its only key on frame 10: ten steps, for frames 0 to 9, leave the layer hidden
// and the eleventh shows it.
TEST_F(QenEffectClipTest, KeysStartOnTheirFrameAndMorphsAddFromTheNextFrame)
{
    CQenEffect* late = Play("late.str", StrWriter().Layer({ "t" }, { Key(10, 0, 5) }));
    for (int frame = 0; frame < 10; ++frame) {
        ASSERT_TRUE(Step(*late));
        EXPECT_EQ(late->m_layerShown[0], 0) << frame;
    }
    Step(*late);
    EXPECT_EQ(late->m_layerShown[0], 1);
    for (int frame = 0; frame < 500; ++frame) {
        ASSERT_TRUE(Step(*late)); // a single key never finishes
    }

    // On frame 0 the base key sets x to 5 and the morph adds nothing yet; the next two frames add
    // 1 each, giving 6 and 7. The key on frame 100 lies far beyond the three steps taken.
    CQenEffect* morph = Play("morph.str", StrWriter().Layer({ "t" }, { Key(0, 0, 5), Key(0, 1, 1), Key(100, 0) }));
    std::vector<float> xs;
    for (int frame = 0; frame < 3; ++frame) {
        Step(*morph);
        xs.push_back(morph->m_layerState[0].x);
    }
    EXPECT_EQ(xs, (std::vector<float> { 5, 6, 7 }));
}

TEST_F(QenEffectClipTest, TextureAnimationKinds)
{
    struct SCase {
        const char* name;
        int textures;
        int anitype;
        float delay;
        float start;
        std::vector<float> frames; // after steps 1, 2, ...
    };
    // With four textures the numbers run from 0 up to 4. Mode 2 stops at 3, the last texture; mode
    // 3 takes 3.5 + 1 = 4.5 round to 0.5; mode 4 takes 0.5 - 1 = -0.5 round to 3.5. Empty layers,
    // huge delays and NaN must settle on 0 instead of leaving a number that cannot index a
    // texture.
    const SCase cases[] = {
        { "stops on the last", 4, 2, 1.5f, 0, { 1.5f, 3.0f, 3.0f } },
        { "loops", 4, 3, 1.0f, 3.5f, { 0.5f, 1.5f } },
        { "loops backwards", 4, 4, 1.0f, 0.5f, { 3.5f, 2.5f } },
        { "ping-pong one texture", 1, 5, 1.0f, 0, { 0, 0 } },
        { "loop without textures", 0, 3, 1.0f, 0, { 0, 0 } },
        { "backwards without textures", 0, 4, 1e30f, 0, { 0, 0 } },
        { "huge backwards", 4, 4, 1e30f, 0, { 0, 0 } },
        { "nan delay", 4, 5, NAN, 0, { 0, 0 } },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SStrKeyFrame base = Key(0, 0);
        base.textureIndex = c.start;
        CQenEffect* effect = Play(std::string(c.name) + ".str",
            StrWriter().Layer(Textures(c.textures), { base, Morph(0, c.anitype, c.delay), Key(1000, 0) }));
        // This step only applies the base key and its start texture; the morph adds from the next
        // one, which is where the expected frames begin.
        Step(*effect);
        for (const float expected : c.frames) {
            Step(*effect);
            const float frame = effect->m_layerState[0].textureIndex;
            EXPECT_TRUE(std::isfinite(frame));
            EXPECT_NEAR(frame, expected, 1e-4);
        }
    }

    // Ping-pong over four textures: sums 4 to 7 give textures 2, 1, 0, 1.
    CQenEffect* effect
        = Play("pingpong.str", StrWriter().Layer(Textures(4), { Key(0, 0), Morph(0, 5, 0), Key(1000, 0) }));
    Step(*effect);
    std::vector<float> textures;
    // The morph's delay is 0, so the number written in is the sum itself. Four textures make a
    // period of 2 * 3 = 6: 4 folds back to 6 - 4 = 2, 5 to 1, 6 starts again at 0 and 7 gives 1.
    for (const float sum : { 4.0f, 5.0f, 6.0f, 7.0f }) {
        effect->m_layerState[0].textureIndex = sum;
        Step(*effect);
        textures.push_back(effect->m_layerState[0].textureIndex);
    }
    EXPECT_EQ(textures, (std::vector<float> { 2, 1, 0, 1 }));
}

TEST_F(QenEffectClipTest, AFirstLayerWithoutKeysIsNotWaitedForAndRepeatsAreCounted)
{
    // The first layer has no keys, so only the second is counted as one to finish. Its keys on
    // frames 0 and 2 make a play three steps long.
    const StrWriter clip = StrWriter().Layer({ "t" }).Layer({ "t" }, { Key(0, 0), Key(2, 0) });
    for (const auto& [repeatMax, plays] : { std::pair { 0, 1 }, std::pair { 10, 11 } }) {
        SCOPED_TRACE(repeatMax);
        CQenEffect* effect = Play("short.str", clip);
        EXPECT_EQ(effect->m_strLayersToFinish, 1);
        effect->m_strRepeatMax = repeatMax;
        int calls = 0;
        // Only steps that report more to come are counted: 3 for a single play, and 11 * 3 = 33
        // with a repeat maximum of 10, as the first play is not a repeat. The bound of 1000 stops
        // the loop if the clip fails to end.
        while (Step(*effect) && calls < 1000) {
            ++calls;
        }
        EXPECT_EQ(calls, plays * 3);
    }
}

TEST_F(QenEffectClipTest, LoadingKeepsOrReplacesTheHeldClip)
{
    CQenEffect* effect = Play("first.str", StrWriter().Layer({ "t" }, { Key(0, 0) }).Layer({ "t" }, { Key(0, 0) }));
    CEZeffectRes* first = effect->m_strRes;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetRefCount(), 1);

    // A failed load must leave the effect as it was: same clip, same single reference and still
    // two layers to finish.
    effect->LoadStrClip("absent.str");
    EXPECT_EQ(effect->m_strRes, first);
    EXPECT_EQ(effect->m_strLayersToFinish, 2);
    EXPECT_EQ(first->GetRefCount(), 1);

    m_root.WriteFile("data/texture/effect/second.str", AsText(StrWriter().Layer({ "t" }, { Key(0, 0) }).Build()));
    effect->LoadStrClip("second.str");
    // The old clip loses its reference when the new one takes its place. It is still read here
    // through the bare pointer, so a clip without references has to stay loaded until the resource
    // manager unloads it.
    EXPECT_EQ(first->GetRefCount(), 0);
    EXPECT_EQ(effect->m_strLayersToFinish, 1);
    m_world->RemoveObject(effect);
    // Empties the recorder of whatever the absent clip raised, as this test makes no claim about
    // boxes.
    m_boxes.Take();
}

TEST_F(QenEffectClipTest, AMissingClipBoxesOnceAcrossLaunches)
{
    for (int launch = 0; launch < 10; ++launch) {
        CQenEffect* effect = Launch(156); // "JobChange.str", absent
        EXPECT_EQ(effect->m_strRes, nullptr);
        // Without a clip the layer step reports the end at once, so a recipe built on it does not
        // wait for a clip that cannot play.
        EXPECT_FALSE(effect->StepStrLayer(0, -80, 0));
    }
    // Only the clip's boxes count: another fixture of this process may have registered the
    // sprite types, and then every effect's missing placeholder sprite boxes as well.
    auto boxes = m_boxes.Take();
    std::erase_if(boxes, [](const std::string& box) { return !box.starts_with("Str::"); });
    // The box shows the name in lower case behind the folder of its type, and one entry for ten
    // launches means the failed load is remembered.
    EXPECT_EQ(boxes, (std::vector<std::string> { "Str::Cannot find File : texture\\effect\\jobchange.str" }));
}

TEST_F(QenEffectClipTest, DrawingQueuesOneQuadPerShownLayerButTheFirst)
{
    SHeadlessRenderer device = MakeHeadlessRenderer(640, 480);
    ASSERT_NE(device.renderer, nullptr);
    SStrKeyFrame key = Key(0, 0);
    key.cornerX[0] = 10; // x1 (0) is not right of x0: the mirrored corner order
    key.cornerY[2] = 5; // y2 right below y1: the plain order
    key.colour[0] = 0x1FF; // low byte only
    key.colour[3] = NAN;
    CQenEffect* effect = Play("draw.str", StrWriter().Layer({ "t" }, { key }).Layer({ "t" }, { key }).Layer({ "t" }, { key }));
    Step(*effect);
    CMatrix view;
    view.MakeTranslation(0, 0, 100);
    // Sums over all render lists, so the count does not depend on which list the blend state of a
    // layer sends its quad to.
    auto queued = [&] {
        std::size_t count = 0;
        for (int list = 0; list < int(RenderList::Count); ++list) {
            count += device.renderer->QueuedCount(RenderList(list));
        }
        return count;
    };
    struct SCase {
        int effectOn;
        bool force;
        std::size_t quads;
    };
    // The flag is global, so it is saved here and put back after the loop; the loop uses only
    // EXPECT checks, which do not leave the test before that happens.
    const int wasOn = g_clientState.m_isEffectOn;
    // Three layers give two quads, as the first is skipped. Effects switched off draw nothing
    // unless the effect is forced.
    for (const SCase& c : { SCase { 0, false, 0 }, SCase { 0, true, 2 }, SCase { 1, false, 2 } }) {
        g_clientState.m_isEffectOn = c.effectOn;
        effect->SetForceRender(c.force);
        effect->Render(view);
        EXPECT_EQ(queued(), c.quads);
        // Empties the lists so the next case counts its own quads only.
        device.renderer->ResetLists();
    }
    g_clientState.m_isEffectOn = wasOn;

    SStrLayerState state = key;
    effect->m_strAnchor = { 100, 50 };
    g_clientState.m_isEffectOn = 1;
    effect->DrawStrLayer(1, state, view);
    g_clientState.m_isEffectOn = wasOn;
    ASSERT_EQ(queued(), 1u);
    std::size_t list = 0;
    // The search has no upper bound and relies on the assertion above that exactly one quad is
    // queued.
    while (device.renderer->QueuedCount(RenderList(list)) == 0) {
        ++list;
    }
    const auto* quad = static_cast<const SQuadPrim*>(device.renderer->QueuedEntry(RenderList(list), 0));
    // Of 0x1FF the low byte 0xFF remains and lands in the red byte, while the NaN in the fourth
    // colour becomes an alpha of 0.
    EXPECT_EQ(quad->quad[0].diffuse, 0x00FF0000u);
    EXPECT_FLOAT_EQ(quad->quad[0].z, 0.00003102122f);
    EXPECT_GT(quad->quad[3].x, quad->quad[0].x); // mirrored in x: x0 lands on the last vertex
    device.renderer->ResetLists();
    m_world->RemoveObject(effect);
    CloseHeadlessRenderer(device.renderer);
}

TEST_F(QenEffectClipTest, MirroredCornersKeepTheWindingAndScaleTheirTextureCorners)
{
    SHeadlessRenderer device = MakeHeadlessRenderer(640, 480);
    ASSERT_NE(device.renderer, nullptr);
    // A 3 x 6 image on a power-of-two surface: every u and v is scaled down to the image.
    CTexMgr::SetHooks({ &GetOddImage, &ReleaseOddImage, nullptr });
    CQenEffect* effect = Play("uv.str", StrWriter().Layer({ "uv" }, { Key(0, 0) }).Layer({ "uv" }, { Key(0, 0) }));
    CTexture* texture = effect->m_strRes->GetTexture(1, 0);
    // Makes sure the image really came through the hook; the renderer's empty texture would make
    // the scale checks below meaningless.
    ASSERT_NE(texture, &CTexture::Default());
    CMatrix view;
    view.MakeTranslation(0, 0, 100);
    float masterX = 0;
    float masterY = 0;
    float rhw = 0;
    // The expected corners are scaled by the screen scale at the master's depth, so the same
    // projection is done here by hand. masterY is needed again for the special server mode.
    g_Renderer->ProjectPoint(m_master->m_pos.data(), view, masterX, masterY, rhw);
    const float scale = g_Renderer->GetScreenScale(rhw);
    effect->m_strAnchor = { 100, 50 };

    // Corners x0..x3 and y0..y3; per vertex the corner it takes and whether it takes the far
    // texture edge (u + us, v + vs).
    struct SCase {
        const char* name;
        std::array<float, 4> xs, ys;
        std::array<int, 4> xCorner, yCorner;
        std::array<bool, 4> uFar, vFar;
    };
    // In all four cases vertex 0 ends at (-8, 4), vertex 1 at (-8, -4), vertex 2 at (8, 4) and
    // vertex 3 at (8, -4), before scaling. Mirroring therefore changes which corner a vertex
    // takes, not where it lies, and the flip shows in the texture edges instead: mirrored in x,
    // the left vertices take the far u.
    const SCase cases[] = {
        { "plain", { -8, 8, 8, -8 }, { -4, -4, 4, 4 }, { 3, 0, 2, 1 }, { 3, 0, 2, 1 }, { false, false, true, true },
            { true, false, true, false } },
        { "mirrored in x", { 8, -8, -8, 8 }, { -4, -4, 4, 4 }, { 2, 1, 3, 0 }, { 3, 0, 2, 1 },
            { true, true, false, false }, { true, false, true, false } },
        { "mirrored in y", { -8, 8, 8, -8 }, { 4, 4, -4, -4 }, { 3, 0, 2, 1 }, { 0, 3, 1, 2 },
            { false, false, true, true }, { false, true, false, true } },
        { "mirrored in both", { 8, -8, -8, 8 }, { 4, 4, -4, -4 }, { 2, 1, 3, 0 }, { 0, 3, 1, 2 },
            { true, true, false, false }, { false, true, false, true } },
    };
    const float u = 0.1f, v = 0.2f, us = 0.3f, vs = 0.4f;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SStrLayerState state = Key(0, 0);
        // 320, 240 is the centre of the 640 x 480 screen and counts as no offset, so the expected
        // vertices hold just the scaled corner plus the anchor.
        state.x = 320;
        state.y = 240;
        const float uv[4] = { u, v, us, vs };
        std::copy(std::begin(uv), std::end(uv), state.uv);
        std::copy(c.xs.begin(), c.xs.end(), state.cornerX);
        std::copy(c.ys.begin(), c.ys.end(), state.cornerY);
        effect->DrawStrLayer(1, state, view);
        std::size_t list = 0;
        // Nothing has counted the quads yet, so this search stops at the last list and the
        // assertion after it reports an empty queue.
        while (list < std::size_t(RenderList::Count) && device.renderer->QueuedCount(RenderList(list)) == 0) {
            ++list;
        }
        ASSERT_LT(list, std::size_t(RenderList::Count));
        const auto* quad = static_cast<const SQuadPrim*>(device.renderer->QueuedEntry(RenderList(list), 0));
        ASSERT_EQ(quad->texture, texture);
        const float uScale = float(quad->texture->UsedWidth()) / float(quad->texture->Width());
        const float vScale = float(quad->texture->UsedHeight()) / float(quad->texture->Height());
        // 3 of 4 texels across and 6 of 8 down are used, 0.75 both ways, so the far u of 0.1 + 0.3
        // is expected at 0.3.
        EXPECT_EQ(uScale, 0.75f);
        EXPECT_EQ(vScale, 0.75f);
        for (std::size_t i = 0; i < 4; ++i) {
            const D3DTLVERTEX& vertex = quad->quad[i];
            EXPECT_NEAR(vertex.x, c.xs[std::size_t(c.xCorner[i])] * scale + 100, 1e-3) << i;
            EXPECT_NEAR(vertex.y, c.ys[std::size_t(c.yCorner[i])] * scale + 50, 1e-3) << i;
            EXPECT_NEAR(vertex.u, (c.uFar[i] ? u + us : u) * uScale, 1e-6) << i;
            EXPECT_NEAR(vertex.v, (c.vFar[i] ? v + vs : v) * vScale, 1e-6) << i;
            EXPECT_EQ(vertex.specular, 0xFFFFFFFFu);
            EXPECT_EQ(vertex.rhw, rhw);
        }
        device.renderer->ResetLists();
    }

    // The special server mode mirrors every y about the master's projected point.
    SClientStateHooks hooks = ClientStateHooks();
    // hooks is a copy of the current set, so the other hooks stay as they are while this one is
    // installed.
    hooks.specialServerMode = [] { return true; };
    SetClientStateHooks(hooks);
    SStrLayerState mirrored = Key(0, 0);
    mirrored.x = 320;
    mirrored.y = 240;
    const float rows[4] = { -4, -4, 4, 4 };
    std::copy(std::begin(rows), std::end(rows), mirrored.cornerY);
    effect->DrawStrLayer(1, mirrored, view);
    // Cleared before the checks, so that the draws after this one are not mirrored.
    hooks.specialServerMode = nullptr;
    SetClientStateHooks(hooks);
    {
        std::size_t list = 0;
        while (device.renderer->QueuedCount(RenderList(list)) == 0) {
            ++list;
        }
        const auto* quad = static_cast<const SQuadPrim*>(device.renderer->QueuedEntry(RenderList(list), 0));
        const int yCorner[4] = { 3, 0, 2, 1 };
        for (std::size_t i = 0; i < 4; ++i) {
            // A plain y of 50 + corner * scale becomes 2 * masterY minus that. With masterY 240,
            // scale 1 and corner -4, 46 turns into 434, which is also 50 + 4 + 2 * 190.
            EXPECT_NEAR(quad->quad[i].y, 50 - rows[yCorner[i]] * scale + 2 * (masterY - 50), 1e-3) << i;
        }
        device.renderer->ResetLists();
    }

    // A texture number past the layer's textures draws the renderer's empty texture.
    SStrLayerState past = Key(0, 0);
    past.textureIndex = 3;
    effect->DrawStrLayer(1, past, view);
    std::size_t list = 0;
    while (device.renderer->QueuedCount(RenderList(list)) == 0) {
        ++list;
    }
    EXPECT_EQ(static_cast<const SQuadPrim*>(device.renderer->QueuedEntry(RenderList(list), 0))->texture,
        &CTexture::Default());
    device.renderer->ResetLists();
    m_world->RemoveObject(effect);
    // The clip gives its textures back before the texture manager lets them go.
    InstanceCResMgr().UnloadAll();
    // The global pointer is cleared before the renderer it names is destroyed. The image hooks
    // stay set until the textures are released, and the device goes last.
    g_Renderer = nullptr;
    device.renderer.reset();
    g_TexMgr.ReleaseAll();
    CTexMgr::SetHooks({});
    g_3dDevice.ReleaseAll();
    g_3dDevice.SetDeviceFactory(nullptr);
}

} // namespace
