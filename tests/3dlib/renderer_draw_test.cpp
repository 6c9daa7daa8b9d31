// The draw order of the renderer as the recording device sees it: every state and bind that
// DrawScene sets, in order, and the states each list is drawn with.
#include "3dlib/texture.h"
#include "3dlib/vertexbuffer.h"
#include "appbase/crashcontext.h"
#include "rendererfixture.h"
#include "support/manualclock.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <functional>

using testing::ElementsAreArray;

namespace {

using plat::RenderState;
using plat::StageState;

// Every state DrawScene sets on a frame with nothing queued, in order.
const std::vector<std::string> kEmptyFrame = {
    "Begin",
    // 1. opaque states
    "S0 MipFilter=3",
    "S0 ColorOp=4",
    "S0 AlphaOp=4",
    "S1 ColorOp=1",
    "S1 AlphaOp=1",
    "R FogEnable=0",
    "R AlphaRef=207",
    "R AlphaTestEnable=1",
    "R AlphaBlendEnable=0",
    "R ZEnable=1",
    "R ZWriteEnable=1",
    // 2. opaque lists, clamped then wrapped
    "S0 AddressU=3",
    "S0 AddressV=3",
    "S0 AddressU=1",
    "S0 AddressV=1",
    "S0 AddressU=3",
    "S0 AddressV=3",
    // 4. (3. meshes draw nothing)
    "R Lighting=1",
    "R CullMode=2",
    // 5. ground and lightmaps in one pass
    "R ColorKeyEnable=0",
    "S1 ColorOp=18",
    "R ColorKeyEnable=1",
    "S1 ColorOp=1",
    // 6. blended states (7. the empty multi-texture list sets nothing)
    "R ColorKeyEnable=0",
    "R Lighting=0",
    "R CullMode=1",
    "R AlphaRef=1",
    "R AlphaBlendEnable=1",
    // 8. custom early list and stage mode 0
    "R FogEnable=0",
    "R ZWriteEnable=0",
    "R SrcBlend=2",
    "R DestBlend=2",
    "S0 TexCoordIndex=0",
    "S0 ColorArg1=2",
    "S0 ColorArg2=0",
    "S0 ColorOp=4",
    "S0 AlphaArg1=2",
    "S0 AlphaArg2=0",
    "S0 AlphaOp=4",
    "S1 ColorOp=1",
    "S1 AlphaOp=1",
    "R FogEnable=0",
    "R ZWriteEnable=1",
    "R SrcBlend=5",
    "R DestBlend=6",
    "R ZEnable=0",
    // 9. - 11.
    "R ZEnable=1",
    "R SrcBlend=2",
    "R DestBlend=2",
    "R ZWriteEnable=0",
    "R SrcBlend=5",
    "R DestBlend=6",
    // 12. blended lists
    "S0 AddressU=3",
    "S0 AddressV=3",
    "S0 AddressU=1",
    "S0 AddressV=1",
    "S0 AddressU=3",
    "S0 AddressV=3",
    // 13. alpha-tested blended list
    "R AlphaRef=207",
    "R AlphaRef=1",
    // 15. additive
    "R FogEnable=0",
    "R SrcBlend=2",
    "R DestBlend=2",
    // 16. custom list
    "S0 AddressU=1",
    "S0 AddressV=1",
    "S0 TexCoordIndex=0",
    "S0 ColorArg1=2",
    "S0 ColorArg2=0",
    "S0 ColorOp=4",
    "S0 AlphaArg1=2",
    "S0 AlphaArg2=0",
    "S0 AlphaOp=4",
    "S1 ColorOp=1",
    "S1 AlphaOp=1",
    "S0 AddressU=3",
    "S0 AddressV=3",
    // 17. additive overlay, 18. screen, 19.
    "R ZEnable=0",
    "R SrcBlend=2",
    "R DestBlend=2",
    "R SrcBlend=5",
    "R DestBlend=6",
    "R SrcBlend=5",
    "R DestBlend=6",
    "S0 MipFilter=1",
    "End",
};

// Only the binds and draws of a log.
std::vector<std::string> BindsAndDraws(const std::vector<std::string>& log)
{
    // Keeps the order of the log. Texture binds are the lines starting with T, and the prefix
    // "Draw" also matches "Draw2" and "DrawIndexed".
    std::vector<std::string> out;
    std::copy_if(log.begin(), log.end(), std::back_inserter(out),
        [](const std::string& line) { return line[0] == 'T' || line.starts_with("Draw"); });
    return out;
}

// Gives tests named textures and borrowed quads. The renderer queues raw pointers, so the fixture
// keeps the textures alive in m_textures until the test ends, and a test need not release anything
// itself.
class RendererDraw : public HeadlessRenderer {
protected:
    CTexture* Texture(const std::string& name)
    {
        m_textures.push_back(std::make_unique<CTexture>(m_log->CreateTexture(4, 4, plat::TexFormat::Argb8888, 1)));
        // The name is what the log prints after "T0" or "T1", which lets the expected sequences be
        // written as readable text instead of addresses.
        m_log->Name(m_textures.back()->DeviceTexture(), name);
        return m_textures.back().get();
    }
    // Gives the four vertices one rhw, the value blended lists are sorted by: a smaller one is
    // farther away. Quads made with the default are equal in depth. The quad belongs to the
    // renderer and is only borrowed.
    SQuadPrim* Quad(CTexture* texture, float rhw = 0.5f)
    {
        SQuadPrim* quad = m_renderer->BorrowQuadPrimitive();
        quad->texture = texture;
        for (D3DTLVERTEX& v : quad->quad) {
            v.rhw = rhw;
        }
        return quad;
    }
    SQuadPrim2* Quad2(CTexture* texture0, CTexture* texture1)
    {
        SQuadPrim2* quad = m_renderer->BorrowQuadPrimitive2();
        quad->texture0 = texture0;
        quad->texture1 = texture1;
        return quad;
    }
    // The states of the n-th draw of the last frame.
    const plat::DeviceStates& StatesOfDraw(std::size_t n) { return Headless().Draws().at(n).states; }

    std::vector<std::unique_ptr<CTexture>> m_textures;
};

TEST_F(RendererDraw, EmptyFrameSetsEveryStateOfTheOrder)
{
    EXPECT_TRUE(m_renderer->DrawScene());
    EXPECT_THAT(m_log->TakeLog(), ElementsAreArray(kEmptyFrame));
    // After a complete frame the crash context holds the last breadcrumb DrawScene left, so moving
    // or adding a breadcrumb at the end of the frame changes this number.
    EXPECT_EQ(g_crashContext.BreadcrumbLine(), 812);
    EXPECT_STREQ(g_crashContext.BreadcrumbFile(), "3dlib\\renderer");
    // A second empty frame sets the same states again: nothing is skipped by memory.
    EXPECT_TRUE(m_renderer->DrawScene());
    EXPECT_THAT(m_log->TakeLog(), ElementsAreArray(kEmptyFrame));
}

TEST_F(RendererDraw, EveryListIsDrawnInTheFixedOrderWithItsStates)
{
    // The entries are queued in the reverse of the order they are drawn in, so a renderer that
    // merely kept the queue order would fail. The flags alone choose the list.
    const std::pair<std::uint32_t, const char*> oneTexture[] = {
        { 0x201, "screen" },
        { 0x202 | 0x1, "overlay" },
        { 0x5, "custom" },
        { 0x3, "additive" },
        { 0x11, "alphatested" },
        { 0x21, "blendedwrapped" },
        { 0x1, "blended" },
        { 0x103, "additiveearly" },
        { 0x101, "blendedearly" },
        { 0x209, "nodepth" },
        { 0xD, "customearly" },
        { 0x800, "ground" }, // not drawn: the ground comes in two-texture form
        { 0x1000, "lightmap" }, // not drawn either
        { 0x20, "opaquewrapped" },
        { 0x0, "opaque" },
    };
    for (const auto& [flags, name] : oneTexture) {
        SQuadPrim* quad = Quad(Texture(name));
        // Every quad carries its own blend factors, but only the two custom lists may use them.
        // The expected states below check that the others keep the factors of their pass.
        quad->srcBlend = std::uint32_t(plat::BlendFactor::SrcAlpha);
        quad->destBlend = std::uint32_t(plat::BlendFactor::One);
        m_renderer->AddPrimitive(quad, flags);
    }
    m_renderer->AddMultiTexPrimitive(Quad2(Texture("multi0"), Texture("multi1")));
    m_renderer->AddPrimitive2(Quad2(Texture("groundmulti0"), Texture("groundmulti1")), 0);
    // The second argument picks the list: 0 is the ground, while 1 goes to a spare list that is
    // never drawn but still has to be emptied.
    m_renderer->AddPrimitive2(Quad2(Texture("spare0"), Texture("spare1")), 1);
    CVertexBuffer buffer;
    ASSERT_TRUE(buffer.Create(6));
    D3DTLVERTEX* vertices = nullptr;
    // Only the lock matters here. The vertices are never filled in, because the test looks at
    // binds, counts and states and not at pixels.
    ASSERT_TRUE(buffer.Lock(6, vertices));
    // After the matrix and buffer come the first vertex and the vertex count. The renderer
    // receives the address of this local object, so it must live until DrawScene has returned.
    SMeshDraw mesh { {}, &buffer, 0, 3, Texture("mesh") };
    SMeshDraw meshLate { {}, &buffer, 3, 3, Texture("meshlate") };
    SMeshDraw meshSpare { {}, &buffer, 0, 6, Texture("meshspare") };
    // The number selects early, late or spare. The early list is drawn before the ground and the
    // late one after the blended lists, while the spare one is never drawn.
    m_renderer->AddMesh(&mesh, 0);
    m_renderer->AddMesh(&meshLate, 1);
    m_renderer->AddMesh(&meshSpare, 2);

    ASSERT_TRUE(m_renderer->DrawScene());
    EXPECT_THAT(BindsAndDraws(m_log->TakeLog()),
        ElementsAreArray({
            "T0 opaque",
            "Draw strip 4",
            "T0 opaquewrapped",
            "Draw strip 4",
            "T0 mesh",
            "Draw list 3",
            "T0 groundmulti0",
            "T1 groundmulti1",
            "Draw2 strip 4",
            "T0 multi0",
            "T1 multi1",
            "Draw2 strip 4",
            "T1 null",
            "T0 customearly",
            "Draw strip 4",
            "T0 nodepth",
            "Draw strip 4",
            "T0 blendedearly",
            "Draw strip 4",
            "T0 additiveearly",
            "Draw strip 4",
            "T0 blended",
            "Draw strip 4",
            "T0 blendedwrapped",
            "Draw strip 4",
            "T0 alphatested",
            "Draw strip 4",
            "T0 meshlate",
            "Draw list 3",
            "T0 additive",
            "Draw strip 4",
            "T0 custom",
            "Draw strip 4",
            "T0 overlay",
            "Draw strip 4",
            "T0 screen",
            "Draw strip 4",
        }));

    // The states each list was drawn with, by draw.
    struct Expect {
        // Position of the draw within the frame, counted from 0 in the order of the sequence
        // above: 3 is the ground, 4 the multi-texture quad, 5 the early custom list, 9 the blended
        // list and 16 the screen.
        std::size_t draw;
        RenderState state;
        std::uint32_t value;
    };
    const std::uint32_t one = 2, srcAlpha = 5, invSrcAlpha = 6;
    const Expect expected[] = {
        { 0, RenderState::AlphaTestEnable, 1 },
        { 0, RenderState::AlphaRef, 207 },
        { 0, RenderState::AlphaBlendEnable, 0 },
        { 0, RenderState::ZWriteEnable, 1 },
        { 3, RenderState::CullMode, 2 },
        { 3, RenderState::ColorKeyEnable, 0 },
        { 4, RenderState::AlphaBlendEnable, 1 },
        { 4, RenderState::AlphaRef, 1 },
        { 4, RenderState::CullMode, 1 },
        { 5, RenderState::ZWriteEnable, 0 },
        { 5, RenderState::SrcBlend, srcAlpha }, // the entry's own factors
        { 5, RenderState::DestBlend, one },
        { 6, RenderState::ZEnable, 0 },
        { 6, RenderState::DestBlend, invSrcAlpha },
        { 6, RenderState::ZWriteEnable, 1 },
        { 7, RenderState::ZEnable, 1 },
        { 8, RenderState::SrcBlend, one },
        { 9, RenderState::ZWriteEnable, 0 },
        { 9, RenderState::SrcBlend, srcAlpha },
        { 11, RenderState::AlphaRef, 207 },
        { 13, RenderState::FogEnable, 0 },
        { 13, RenderState::DestBlend, one },
        { 14, RenderState::SrcBlend, srcAlpha },
        { 15, RenderState::ZEnable, 0 },
        { 15, RenderState::SrcBlend, one },
        { 16, RenderState::SrcBlend, srcAlpha },
        { 16, RenderState::DestBlend, invSrcAlpha },
        { 16, RenderState::ZEnable, 0 },
    };
    // Thirteen of the fifteen single-texture quads are drawn, plus the ground, the multi-texture
    // quad and two meshes: 17. Stopping here on a mismatch keeps the lookups by index below within
    // range.
    ASSERT_EQ(Headless().Draws().size(), 17u);
    for (const Expect& e : expected) {
        EXPECT_EQ(StatesOfDraw(e.draw).Render(e.state), e.value) << "draw " << e.draw << " state " << int(e.state);
    }
    // Reads only the U direction as a sample; the order of both address states is pinned by the
    // empty frame test.
    auto address = [&](std::size_t draw) { return StatesOfDraw(draw).Stage(0, StageState::AddressU); };
    EXPECT_EQ(address(0), 3u); // opaque: clamp
    EXPECT_EQ(address(1), 1u); // opaque wrapped
    EXPECT_EQ(address(9), 3u); // blended
    EXPECT_EQ(address(10), 1u); // blended wrapped
    EXPECT_EQ(address(14), 1u); // custom
    EXPECT_EQ(StatesOfDraw(4).Stage(0, StageState::ColorOp), 2u); // multi-texture: select texture
    EXPECT_EQ(StatesOfDraw(4).Stage(1, StageState::ColorOp), 4u); // ... modulated by stage 1
    EXPECT_EQ(StatesOfDraw(3).Stage(1, StageState::ColorOp), 18u); // lightmap in one pass
    EXPECT_EQ(StatesOfDraw(3).Stage(1, StageState::AddressU), 4u); // lightmap border

    // Drawing a frame has to empty each queue, including the two spare ones it never draws.
    // Otherwise their entries would pile up from frame to frame and point at primitives no longer
    // valid.
    for (RenderList list : { RenderList::MeshSpare, RenderList::GroundMultiTextureSpare, RenderList::Screen }) {
        EXPECT_EQ(m_renderer->QueuedCount(list), 0u);
    }
}

// Each mesh of the early and the late list is drawn with its own matrix as the world transform.
TEST_F(RendererDraw, MeshesAreDrawnWithTheirWorldMatrices)
{
    CVertexBuffer buffer;
    ASSERT_TRUE(buffer.Create(6));
    D3DTLVERTEX* vertices = nullptr;
    ASSERT_TRUE(buffer.Lock(6, vertices));
    // The matrix is given as four rows of three. The device expects four columns, so the renderer
    // has to add 0, 0, 0 and 1: the last row (10, 11, 12) becomes (10, 11, 12, 1).
    SMeshDraw early { { { 1, 2, 3 }, { 4, 5, 6 }, { 7, 8, 9 }, { 10, 11, 12 } }, &buffer, 0, 3, Texture("early") };
    SMeshDraw late { { { 0, 0, 1 }, { 0, 1, 0 }, { 1, 0, 0 }, { -5, 6, -7 } }, &buffer, 3, 3, Texture("late") };
    m_renderer->AddMesh(&early, 0);
    m_renderer->AddMesh(&late, 1);
    ASSERT_TRUE(m_renderer->DrawScene());
    // Two draws, the early mesh first. If the world matrix were set only once, the second draw
    // would still show the first mesh's numbers.
    ASSERT_EQ(Headless().Draws().size(), 2u);
    EXPECT_EQ(StatesOfDraw(0).World(),
        (plat::Matrix4 { { { 1, 2, 3, 0 }, { 4, 5, 6, 0 }, { 7, 8, 9, 0 }, { 10, 11, 12, 1 } } }));
    EXPECT_EQ(StatesOfDraw(1).World(),
        (plat::Matrix4 { { { 0, 0, 1, 0 }, { 0, 1, 0, 0 }, { 1, 0, 0, 0 }, { -5, 6, -7, 1 } } }));
}

TEST_F(RendererDraw, ListsAreSortedByTextureOrFarFirstAndTheScreenKeepsItsOrder)
{
    CTexture* a = Texture("a");
    CTexture* b = Texture("b");
    CTexture* c = Texture("c");
    // Heap addresses differ from run to run, so the expected order is computed and not written
    // down. std::less gives a total order even for pointers to unrelated objects, which the plain
    // operator does not promise.
    const std::vector<CTexture*> byAddress = [&] {
        std::vector<CTexture*> sorted { a, b, c };
        std::sort(sorted.begin(), sorted.end(), std::less<CTexture*>());
        return sorted;
    }();
    auto name = [&](CTexture* t) { return std::string(t == a ? "a" : t == b ? "b" : "c"); };

    // Opaque: by texture, one bind per run of equal textures, a zero-vertex entry still binds.
    for (CTexture* t : { c, a, b, a }) {
        m_renderer->AddPrimitive(Quad(t), 0);
    }
    SQuadPrim* empty = Quad(c);
    // An entry without vertices still takes part in sorting and binding, but must not add a draw
    // of its own.
    empty->vertexCount = 0;
    m_renderer->AddPrimitive(empty, 0);
    // Blended: far (small rhw) first, whatever order they came in; equal keys by address.
    m_renderer->AddPrimitive(Quad(a, 0.9f), 0x1);
    SQuadPrim* tieFirst = Quad(b, 0.5f);
    SQuadPrim* tieSecond = Quad(c, 0.5f);
    // The two ties are queued against their naming, and the farthest quad, with rhw 0.1, is queued
    // last. The order they came in therefore cannot explain a pass.
    m_renderer->AddPrimitive(tieSecond, 0x1);
    m_renderer->AddPrimitive(tieFirst, 0x1);
    m_renderer->AddPrimitive(Quad(a, 0.1f), 0x1);
    // Screen: queue order.
    for (CTexture* t : { c, a, b }) {
        m_renderer->AddPrimitive(Quad(t, 0.7f), 0x201);
    }

    ASSERT_TRUE(m_renderer->DrawScene());
    // The blended pass starts with a; when a came last in the opaque pass it is still bound.
    std::vector<std::string> blended = { "T0 a", "Draw strip 4" };
    if (byAddress.back() == a) {
        blended.erase(blended.begin());
    }
    // The tie is broken by the address of the primitive, not of its texture. Which of the two is
    // lower depends on the renderer's storage, so the expectation is built from the actual
    // pointers.
    const bool tieInOrder = std::less<SQuadPrim*>()(tieFirst, tieSecond);
    for (SQuadPrim* tie : { tieInOrder ? tieFirst : tieSecond, tieInOrder ? tieSecond : tieFirst }) {
        blended.push_back("T0 " + name(tie->texture));
        blended.push_back("Draw strip 4");
    }
    // After the ties come the nearest blended quad, with rhw 0.9, and then the screen quads in the
    // order they were queued: c, a, b.
    blended.insert(blended.end(),
        { "T0 a", "Draw strip 4", "T0 c", "Draw strip 4", "T0 a", "Draw strip 4", "T0 b", "Draw strip 4" });
    const auto log = BindsAndDraws(m_log->TakeLog());
    // The opaque part comes first, by texture address; the empty entry binds c without a draw,
    // and the two quads of a, one after the other, go as one list of their four triangles.
    std::vector<std::string> opaque(log.begin(), log.begin() + std::ptrdiff_t(log.size() - blended.size()));
    std::vector<std::string> opaqueExpected;
    for (CTexture* t : byAddress) {
        opaqueExpected.push_back("T0 " + name(t));
        // Two strips of four vertices merge into 8 vertices and 12 indices, three for each of four
        // triangles. A texture with a single quad that has vertices still goes out as a plain
        // strip.
        opaqueExpected.push_back(t == a ? "DrawIndexed list 8/12" : "Draw strip 4");
    }
    EXPECT_THAT(opaque, ElementsAreArray(opaqueExpected));
    EXPECT_THAT(
        std::vector<std::string>(log.end() - std::ptrdiff_t(blended.size()), log.end()), ElementsAreArray(blended));
}

TEST_F(RendererDraw, RememberedTexturesSkipBindsAcrossFrames)
{
    CTexture* a = Texture("a");
    m_renderer->AddPrimitive(Quad(a), 0);
    ASSERT_TRUE(m_renderer->DrawScene());
    EXPECT_THAT(BindsAndDraws(m_log->TakeLog()), ElementsAreArray({ "T0 a", "Draw strip 4" }));
    // The second quad goes to a different list in a new frame, and still no bind is logged: the
    // renderer remembers the bound texture beyond both the list and the frame.
    m_renderer->AddPrimitive(Quad(a), 0x201);
    ASSERT_TRUE(m_renderer->DrawScene());
    EXPECT_THAT(BindsAndDraws(m_log->TakeLog()), ElementsAreArray({ "Draw strip 4" }));
}

TEST_F(RendererDraw, GroundPathFollowsTheLightmapOptionAndTheDevice)
{
    // One combination of the lightmap option and the device's ability to blend ground and lightmap
    // in one pass, with the binds and draws it must lead to. The same three primitives are queued
    // each time.
    struct Case {
        bool option;
        bool twoStage;
        std::vector<std::string> drawn;
    };
    const Case cases[] = {
        { true, true, { "T0 g0", "T1 g1", "Draw2 strip 4" } },
        { true, false, { "T0 ground", "Draw strip 4", "T0 lightmap", "Draw strip 4" } },
        { false, true, { "T0 ground", "Draw strip 4" } },
        { false, false, { "T0 ground", "Draw strip 4" } },
    };
    CTexture* ground = Texture("ground");
    CTexture* lightmap = Texture("lightmap");
    CTexture* g0 = Texture("g0");
    CTexture* g1 = Texture("g1");
    // Static so that the hook can read it without capturing anything, and a later assignment in
    // the loop takes effect without installing the hook again.
    static bool s_option;
    CRenderer::SetLightmapOptionHook([] { return s_option; });
    for (const Case& c : cases) {
        s_option = c.option;
        CanModulateAlphaAddColor = c.twoStage ? 1 : 0;
        m_renderer->AddPrimitive(Quad(ground), 0x800);
        m_renderer->AddPrimitive(Quad(lightmap), 0x1000);
        m_renderer->AddPrimitive2(Quad2(g0, g1), 0);
        Headless().ClearRecords();
        ASSERT_TRUE(m_renderer->DrawScene());
        auto drawn = BindsAndDraws(m_log->TakeLog());
        // Clearing the second texture stage is not what this test compares, so those lines are
        // removed before matching.
        drawn.erase(std::remove(drawn.begin(), drawn.end(), "T1 null"), drawn.end());
        EXPECT_THAT(drawn, ElementsAreArray(c.drawn)) << c.option << c.twoStage;
        // Only this case draws the lightmap as a second pass, which makes draw 1 the lightmap. Its
        // factors are one and source alpha, so the result is lightmap colour plus ground times
        // lightmap alpha: a ground of 0.8 under colour 0.1 and alpha 0.5 gives 0.5.
        if (c.option && !c.twoStage) {
            const plat::DeviceStates& lit = Headless().Draws().at(1).states;
            EXPECT_EQ(lit.Render(RenderState::SrcBlend), 2u);
            EXPECT_EQ(lit.Render(RenderState::DestBlend), 5u);
            EXPECT_EQ(lit.Render(RenderState::AlphaRef), 1u);
            EXPECT_EQ(lit.Render(RenderState::ColorKeyEnable), 0u);
            EXPECT_EQ(lit.Stage(0, StageState::ColorOp), 2u);
        }
        // Forget the remembered binds so the next case binds again.
        m_renderer->AddPrimitive(Quad(nullptr), 0);
        // The one-texture quad above resets only the first stage. This one, with two null
        // textures, is needed for the second stage as well.
        m_renderer->AddPrimitive2(Quad2(nullptr, nullptr), 0);
        ASSERT_TRUE(m_renderer->DrawScene());
        m_log->TakeLog();
    }
    // The hook is static state of the renderer class and would otherwise carry over into later
    // tests.
    CRenderer::SetLightmapOptionHook(nullptr);
}

TEST_F(RendererDraw, AlphaTwoPassSetsAndRestoresItsStatesOnEmptyLists)
{
    m_renderer->SetAlphaTwoPass(1);
    ASSERT_TRUE(m_renderer->DrawScene());
    const auto log = m_log->TakeLog();
    // Three groups: a pass that writes depth, a pass that does not, and the states put back for
    // the lists that follow. Both passes walk through the clamped and the wrapped list, hence the
    // repeated address states.
    const std::vector<std::string> passes = { "R ZWriteEnable=1", "R AlphaTestEnable=1", "R AlphaRef=255",
        "R AlphaFunc=3", "S0 AddressU=3", "S0 AddressV=3", "S0 AddressU=1", "S0 AddressV=1", "S0 AddressU=3",
        "S0 AddressV=3", "R ZWriteEnable=0", "R AlphaTestEnable=1", "R AlphaRef=255", "R AlphaFunc=2", "S0 AddressU=3",
        "S0 AddressV=3", "S0 AddressU=1", "S0 AddressV=1", "S0 AddressU=3", "S0 AddressV=3", "R ZWriteEnable=0",
        "R AlphaTestEnable=1", "R AlphaRef=1", "R AlphaFunc=7" };
    EXPECT_NE(std::search(log.begin(), log.end(), passes.begin(), passes.end()), log.end());
    // The two passes replace the six address states of the ordinary blended lists and do not come
    // on top of them: 24 lines in, 6 out, 18 more than an empty frame.
    EXPECT_EQ(log.size(), kEmptyFrame.size() + passes.size() - 6);
    EXPECT_EQ(m_log->GetRenderState(RenderState::AlphaFunc), 7u);
}

TEST_F(RendererDraw, FailedBeginSceneEmptiesTheListsAndDrawsNothing)
{
    m_renderer->AddPrimitive(Quad(nullptr), 0x201);
    m_log->SetBeginSceneFails(true);
    EXPECT_FALSE(m_renderer->DrawScene());
    // A lone "Begin" shows that neither a state nor an "End" follows when the scene could not be
    // started.
    EXPECT_THAT(m_log->TakeLog(), ElementsAreArray({ "Begin" }));
    EXPECT_EQ(m_renderer->QueuedCount(RenderList::Screen), 0u);
    m_log->SetBeginSceneFails(false);
    // The next frame works again and draws nothing: the quad queued before the failure was
    // dropped, not postponed.
    EXPECT_TRUE(m_renderer->DrawScene());
    EXPECT_TRUE(Headless().Draws().empty());
}

TEST_F(RendererDraw, PendingFogIsAppliedAtTheNextFrame)
{
    m_renderer->Fog() = SFogParams { 0, 0xFF8090A0u, 0, 0.25f, 0.2f, 0.8f };
    m_renderer->SetFog(true);
    // Switching fog on sets just the enable state at once. Colour, distances and modes wait for
    // the next DrawScene.
    EXPECT_THAT(m_log->TakeLog(), ElementsAreArray({ "R FogEnable=1" }));
    ASSERT_TRUE(m_renderer->DrawScene());
    const auto log = m_log->TakeLog();
    // The fog block sits behind the first two lines of a frame, and "S0 ColorOp=4" marks where the
    // usual sequence resumes. Float states are passed as their bit pattern, hence the bit_cast.
    // The fractions 0.2 and 0.8 become distances 308 and 1202.
    EXPECT_THAT(std::vector<std::string>(log.begin() + 2, log.begin() + 10),
        ElementsAreArray(std::vector<std::string> { "R FogColor=4286615712",
            "R FogStart=" + std::to_string(std::bit_cast<std::uint32_t>(308.0f)),
            "R FogEnd=" + std::to_string(std::bit_cast<std::uint32_t>(1202.0f)),
            "R FogDensity=" + std::to_string(std::bit_cast<std::uint32_t>(0.25f)), "R FogTableMode=0",
            "R FogVertexMode=3", "R RangeFogEnable=1", "S0 ColorOp=4" }));
    // The seven fog lines push the enable state of the opaque lists from position 6 in an empty
    // frame to 13. It is now 1 instead of 0.
    EXPECT_EQ(log[13], "R FogEnable=1"); // the opaque lists are fogged
    // Applied once: the next frame sets no fog parameters.
    ASSERT_TRUE(m_renderer->DrawScene());
    const auto next = m_log->TakeLog();
    EXPECT_EQ(
        std::count_if(next.begin(), next.end(), [](const std::string& l) { return l.starts_with("R FogStart"); }), 0);

    // A device without vertex fog turns linear fog off and sets nothing else.
    m_log->MutableCaps().vertexFog = false;
    m_renderer->SetFog(true);
    EXPECT_FALSE(m_renderer->IsVertexFog());
    // Drops the line SetFog may have logged, so that the next check sees ApplyFog alone.
    m_log->TakeLog();
    m_renderer->ApplyFog();
    EXPECT_THAT(m_log->TakeLog(), ElementsAreArray({ "R FogColor=4286615712", "R FogEnable=0" }));
}

TEST_F(RendererDraw, FlipCountsFramesPerSecondAndRestoresTheFrameWhenPresentFails)
{
    ManualClock clock(5000);
    ScopedClock scoped(clock);
    // The renderer is built anew once the manual clock is in place, so its first second of
    // counting starts at 5000.
    m_renderer = std::make_unique<CRenderer>(m_device);
    for (int i = 0; i < 10; ++i) {
        m_renderer->Flip(false);
        clock.AdvanceMs(99);
    }
    // The ten flips happen from 5000 to 5891. No full second has passed, so there is no figure
    // yet.
    EXPECT_EQ(m_renderer->Fps(), 0u);
    clock.SetMs(6000);
    m_renderer->Flip(false);
    // Exactly 1000 ms after the start the figure is updated. It covers the ten earlier flips and
    // leaves out the one that closes the second, although the frame count includes it.
    EXPECT_EQ(m_renderer->Fps(), 10u);
    EXPECT_EQ(m_renderer->FrameCount(), 11u);
    clock.SetMs(6999);
    m_renderer->Flip(false);
    // At 999 ms into the new second the old figure still stands.
    EXPECT_EQ(m_renderer->Fps(), 10u);
    clock.SetMs(7000);
    m_renderer->Flip(true);
    // Only the flip at 6999 is counted. Those at 6000 and 7000 each close a second and do not
    // appear in this figure.
    EXPECT_EQ(m_renderer->Fps(), 1u);
    EXPECT_EQ(m_renderer->BackBufferPitch(), kWidth * 4);
    EXPECT_EQ(m_renderer->BackBufferBitCount(), 32);

    m_log->TakeLog();
    m_log->SetPresentFails(true);
    m_renderer->Flip(false);
    // The restore happens inside the same Flip, straight after the failed present, so a caller has
    // nothing to do about it.
    EXPECT_THAT(m_log->TakeLog(), ElementsAreArray({ "Present", "RestoreFrame" }));
}

} // namespace
