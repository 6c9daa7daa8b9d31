// Model nodes: their key tracks as local transforms, the baked light, and the triangles they
// queue by winding, texture runs and flags.
#include "3dlib/3dnoderes.h"
#include "3dlib/texture.h"
#include "modelfixture.h"
#include "world/3dactorv1.h"
#include "world/3dactorv2.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// The sine and also the cosine of 45 degrees. A quaternion holds half the angle, so (0, 0, s, s)
// turns by 90 degrees about z.
constexpr float kHalfTurnSine = 0.70710678f;

// Applies the node's own matrix alone. To reach the parent's space and beyond, the caller has to
// apply the parent's matrix to the result.
std::array<float, 3> NodeApply(const C3dNode& node, std::array<float, 3> p)
{
    return node.LocalMatrix().Apply(p.data());
}

} // namespace

// The tests describe nodes as SRsmNode values, turn them into a model with Load, bind an actor
// with Init and then check either the node state or the queued triangles. NextFrame separates
// drawings, so that the counts of one case do not run into the next. The model has to load before
// Init, which takes it by reference.
class NodeTest : public ModelFixture { };

TEST_F(NodeTest, FirstGenerationScalesRotatesThenTranslates)
{
    SRsmNode node = TriangleNode("root", "");
    node.scale = { 2, 2, 2 };
    node.position = { 5, 0, 0 };
    node.rotationAngle = 1; // w of the key made from the stored values: identity with a zero axis
    const auto* model = Load<C3dModelResV1>("plain.rsm", FirstGeneration({ node }));
    ASSERT_NE(model, nullptr);
    C3dActorV1 actor;
    actor.Init(*model);
    ASSERT_NE(actor.Root(), nullptr);
    const auto p = NodeApply(*actor.Root(), { 1, 0, 0 });
    // Scale comes before translation: 1 * 2 + 5 = 7. The other order would give (1 + 5) * 2 = 12.
    EXPECT_FLOAT_EQ(p[0], 7.0f);
    EXPECT_FLOAT_EQ(p[1], 0.0f);

    SRsmNode keyed = TriangleNode("root", "");
    keyed.rotationKeys = { { 0, 0.3f, 0.1f, 0, 1.0f }, { 10, 0, 0.5f, 0.2f, 1.0f } };
    const auto* keyedModel = Load<C3dModelResV1>("keyed.rsm", FirstGeneration({ keyed }));
    ASSERT_NE(keyedModel, nullptr);
    C3dActorV1 keyedActor;
    keyedActor.Init(*keyedModel);
    // Frame 5.7 lies between the keys at 0 and 10. Their x, y and z parts are not zero, yet a w of
    // exactly 1 makes each key count as no rotation, so blending them still gives the identity.
    keyedActor.SetFrame(5.7);
    EXPECT_TRUE(keyedActor.Root()->LocalMatrix().IsIdentity()) << "two keys with w exactly 1: no rotation";
}

TEST_F(NodeTest, SecondGenerationStartsFromTheBaseMatrix)
{
    SRsmNode root = TriangleNode("root", "");
    // The twelve values are a 3 x 3 rotation followed by the translation, here a quarter turn
    // about z with an offset of 10 along x.
    root.matrix = { 0, 1, 0, -1, 0, 0, 0, 0, 1, 10, 0, 0 };
    SRsmNode child = TriangleNode("child", "root");
    child.matrix = { 1, 0, 0, 0, 1, 0, 0, 0, 1, 15, 3, 0 };
    const auto* model = Load<C3dModelResV2>("base.rsm2", SecondGeneration({ root, child }, { "root" }));
    ASSERT_NE(model, nullptr);
    C3dActorV2 actor;
    actor.Init(*model);
    ASSERT_EQ(actor.Roots().size(), 1u);
    const C3dNodeV2& rootNode = *actor.Roots()[0];
    EXPECT_EQ(rootNode.LocalMatrix().m, root.matrix) << "no keys: the whole base matrix";
    const auto& childNode = static_cast<const C3dNodeV2&>(*rootNode.Children().at(0));
    // The file stores both binds in model space, and the child's base is reduced to the parent's
    // space. Applying the child's matrix and then the root's must therefore lead back to the
    // child's stored offset (15, 3, 0).
    const auto p = NodeApply(childNode, { 0, 0, 0 });
    const auto back = rootNode.LocalMatrix().Apply(p.data());
    EXPECT_NEAR(back[0], 15.0f, 1e-4f) << "the child's base is its bind relative to the parent's";
    EXPECT_NEAR(back[1], 3.0f, 1e-4f);

    SRsmNode singular = TriangleNode("root", "");
    // An all-zero matrix has no inverse, so the child cannot be made relative to it and keeps its
    // own bind matrix.
    singular.matrix = {};
    SRsmNode orphanChild = child;
    const auto* broken = Load<C3dModelResV2>("singular.rsm2", SecondGeneration({ singular, orphanChild }, { "root" }));
    ASSERT_NE(broken, nullptr);
    C3dActorV2 brokenActor;
    brokenActor.Init(*broken);
    const auto& kept = static_cast<const C3dNodeV2&>(*brokenActor.Roots()[0]->Children().at(0));
    EXPECT_EQ(kept.BaseMatrix().m, child.matrix) << "a singular parent bind leaves the bind matrix";
}

TEST_F(NodeTest, SecondGenerationSlerpsFromTheBaseRotationBeforeTheFirstKey)
{
    SRsmNode node = TriangleNode("root", "");
    // Before the first key the rotation is blended from the base rotation at frame 0. The key is
    // at frame 10, so frame 5 is half way and 90 degrees becomes 45: the point (1, 0, 0) moves to
    // x = cos 45.
    node.rotationKeys = { { 10, 0, 0, kHalfTurnSine, kHalfTurnSine } }; // a quarter turn about z
    node.rotationKeys.push_back({ 20, 0, 0, kHalfTurnSine, kHalfTurnSine });
    SRsmTexAnimEntry anim;
    anim.textureIndex = 0;
    anim.channels = { { 0, { { 0, 0.25f } } } };
    node.texAnims = { anim };
    const auto* model = Load<C3dModelResV2>("turn.rsm2", SecondGeneration({ node }, { "root" }));
    ASSERT_NE(model, nullptr);
    C3dActorV2 actor;
    actor.Init(*model);
    const C3dNodeV2& root = *actor.Roots()[0];
    actor.Roots()[0]->SetFrame(5.0);
    const auto p = NodeApply(root, { 1, 0, 0 });
    EXPECT_NEAR(p[0], std::cos(3.14159265f / 4), 1e-4f) << "half way to the quarter turn";
    // The absolute value leaves the turning direction open and checks the size of the turn alone.
    EXPECT_NEAR(std::fabs(p[1]), std::sin(3.14159265f / 4), 1e-4f);

    ASSERT_EQ(root.TextureTransforms().count(0), 1u);
    // Channel 0 moves the first field, the one animated here, to 0.25. The other fields keep their
    // neutral values: offset 0, scales 1, and 0 at the end.
    EXPECT_EQ(root.TextureTransforms().at(0), (TextureTransform { 0.25f, 0, 1, 1, 0 }));
}

TEST_F(NodeTest, WindingAndTwoSidedFlagsByGeneration)
{
    struct SCase {
        bool second;
        std::int32_t twoSided;
        std::int32_t vertices; // of the pair of opposite faces
    };
    // In the first generation flag 2 already makes a face two-sided, while in the second flag 2 is
    // still culled and flag 1 is needed.
    const SCase cases[] = { { false, 0, 3 }, { false, 2, 6 }, { true, 0, 3 }, { true, 2, 3 }, { true, 1, 6 } };
    int file = 0;
    for (const SCase& test : cases) {
        SCOPED_TRACE(testing::Message() << "generation " << (test.second ? 2 : 1) << " flag " << test.twoSided);
        SRsmNode node = TriangleNode("root", "");
        // The two faces use the same corners in opposite order, so exactly one of them faces the
        // camera. Culling leaves 3 vertices whichever one that is, and a two-sided pair gives 6.
        node.faces = { { { 0, 1, 2 }, { 0, 1, 2 }, 0, test.twoSided, { 1 } },
            { { 0, 2, 1 }, { 0, 2, 1 }, 0, test.twoSided, { 1 } } };
        // Each case gets a file name of its own, so a model loaded for an earlier case cannot be
        // taken for this one.
        const std::string name = "pair" + std::to_string(file++);
        std::unique_ptr<C3dActor> actor;
        if (test.second) {
            const auto* model = Load<C3dModelResV2>(name + ".rsm2", SecondGeneration({ node }, { "root" }));
            ASSERT_NE(model, nullptr);
            actor = std::make_unique<C3dActorV2>();
            actor->Init(*model);
        } else {
            const auto* model = Load<C3dModelResV1>(name + ".rsm", FirstGeneration({ node }));
            ASSERT_NE(model, nullptr);
            actor = std::make_unique<C3dActorV1>();
            actor->Init(*model);
        }
        actor->Render(FrontView(), false);
        EXPECT_EQ(QueuedVertices(RenderList::Opaque), test.vertices);
        NextFrame();
    }
}

TEST_F(NodeTest, MirroringScalesKeepTheOutsideFacing)
{
    SRsmNode node = TriangleNode("root", "");
    node.faces[0] = { { 0, 2, 1 }, { 0, 2, 1 }, 0, 0, { 1 } }; // facing the camera
    const auto* model = Load<C3dModelResV1>("facing.rsm", FirstGeneration({ node }));
    ASSERT_NE(model, nullptr);
    C3dActorV1 actor;
    actor.Init(*model);
    // One negative axis reverses the screen winding, so the culling test has to be reversed with
    // it: (-1, 1, 1) still shows the face. Two negative axes cancel out. A negative z turns the
    // outside away from the camera, and the face must vanish.
    for (const std::array<float, 3> scale : { std::array<float, 3> { 1, 1, 1 }, std::array<float, 3> { -1, 1, 1 },
             std::array<float, 3> { -1, -1, 1 }, std::array<float, 3> { 1, 1, -1 } }) {
        actor.SetScale(scale);
        actor.Render(FrontView(), false);
        EXPECT_EQ(QueuedVertices(RenderList::Opaque), scale[2] < 0 ? 0 : 3)
            << "scale " << scale[0] << ", " << scale[1] << ", " << scale[2];
        NextFrame();
    }
    // This calls the node directly and passes the mirror flag by hand. The matrix is not mirrored,
    // so a flag of true reverses the culling test and drops a face that would be visible.
    actor.Root()->Render(FrontView(), true, false);
    EXPECT_EQ(QueuedVertices(RenderList::Opaque), 0) << "told mirrored, the facing triangle is culled";
}

TEST_F(NodeTest, LightBakesAmbientAgainstTheLightAndHalvesColouredTexels)
{
    SRsmNode node = TriangleNode("root", "");
    node.texCoords[2].color = 0xFF000000u;
    SRsmFile desc = FirstGeneration({ node });
    desc.shadeType = 1;
    const auto* model = Load<C3dModelResV1>("lit.rsm", desc);
    ASSERT_NE(model, nullptr);
    C3dActorV1 actor;
    actor.Init(*model);
    const float against[3] = { 0, 0, 1 }; // the face normal is (0, 0, -1)
    const float along[3] = { 0, 0, -1 };
    const float diffuse[3] = { 1, 1, 1 };
    const float ambient[3] = { 0.2f, 0.4f, 0.6f };
    actor.Light(against, diffuse, ambient, nullptr);
    const SNodeFace& face = actor.Root()->Faces().at(0);
    // Light against the normal adds no diffuse part, so ambient remains: 0.2, 0.4 and 0.6 times
    // 255 are 51, 102 and 153, or 33, 66 and 99 in hex.
    EXPECT_EQ(face.color[0], 0xFF336699u);
    // Halving cuts fractions: 51 becomes 25 (19), 102 becomes 51 (33) and 153 becomes 76 (4C).
    // Alpha stays at FF.
    EXPECT_EQ(face.color[2], 0xFF19334Cu) << "a non-zero texel colour word halves the colour";
    EXPECT_EQ(actor.Root()->GroundColors().at(0)[0], 255) << "no ground: white plus the colour, capped";
    actor.Light(along, diffuse, ambient, nullptr);
    // Along the normal the full diffuse of 1 is added to ambient, 1.2 for red, and the sum is
    // capped at white.
    EXPECT_EQ(actor.Root()->Faces().at(0).color[0], 0xFFFFFFFFu);

    // Shade types 0 and 7 ignore the light and keep white, so the model's alpha of 128, hex 80, is
    // what remains visible in the colour.
    for (const std::int32_t shading : { 0, 7 }) {
        SRsmFile flat = desc;
        flat.shadeType = shading;
        flat.alpha = 128;
        flat.minor = 5;
        const auto* plain = Load<C3dModelResV1>("white" + std::to_string(shading) + ".rsm", flat);
        ASSERT_NE(plain, nullptr);
        C3dActorV1 white;
        white.Init(*plain);
        white.Light(against, diffuse, ambient, nullptr);
        EXPECT_EQ(white.Root()->Faces().at(0).color[1], 0x80FFFFFFu) << "shading " << shading;
    }
}

TEST_F(NodeTest, ColoursByBlindnessAndLightmapOffAndRunsByTexture)
{
    SRsmNode node = TriangleNode("root", "");
    node.textureIndexes = { 0, 1 };
    node.faces[0].twoSided = 1;
    // The textures come in the order 0, 1, 0. Sorting the faces joins the two on texture 0 into
    // one run of 6 vertices; unsorted they would need two. All three are two-sided because their
    // windings differ and none may be culled.
    node.faces.push_back({ { 0, 2, 1 }, { 0, 2, 1 }, 1, 1, { 1 } });
    node.faces.push_back({ { 0, 1, 2 }, { 0, 1, 2 }, 0, 1, { 1 } });
    SRsmFile desc = FirstGeneration({ node });
    desc.shadeType = 1;
    const auto* model = Load<C3dModelResV1>("runs.rsm", desc);
    ASSERT_NE(model, nullptr);
    C3dActorV1 actor;
    actor.Init(*model);
    const float light[3] = { 0, 0, -1 }, diffuse[3] = { 0.5f, 0.5f, 0.5f }, ambient[3] = { 0, 0, 0 };
    actor.Light(light, diffuse, ambient, nullptr);

    g_MapEnvironment.SetMapColors({ 0.5f, 0.5f, 0.5f }, { 0.5f, 0.25f, 0.0f });
    g_MapEnvironment.Update(); // combined (0.75, 0.625, 0.5)
    g_MapEnvironment.SetLightmapOff(0);
    actor.Render(FrontView(), false);
    ASSERT_EQ(Queued(RenderList::Opaque), 1u) << "faces sorted by texture: a run on texture 0";
    ASSERT_EQ(Queued(RenderList::Blended), 1u) << "texture 1 has format 1";
    EXPECT_EQ(QueuedPrim(RenderList::Opaque, 0).vertexCount, 6);
    EXPECT_EQ(QueuedPrim(RenderList::Blended, 0).texture->Format(), kTexFormat4444);
    // The baked colour is 0.5 and the combined map light (0.75, 0.625, 0.5). The products times
    // 255 are 95, 79 and 63, or 5F, 4F and 3F.
    EXPECT_EQ(QueuedPrim(RenderList::Opaque, 0).vertices[0].diffuse, 0xFF5F4F3Fu);
    NextFrame();

    g_MapEnvironment.SetLightmapOff(1);
    actor.Render(FrontView(), false);
    // With the lightmap off the white ground colours replace the baked 0.5, so the map light
    // appears unhalved: 191, 159 and 127.
    EXPECT_EQ(QueuedPrim(RenderList::Opaque, 0).vertices[0].diffuse, 0xFFBF9F7Fu) << "ground colours x light";
    NextFrame();

    PlayerBlindFlag = 1;
    actor.SetAlphaByte(200);
    actor.Render(FrontView(), false);
    EXPECT_EQ(Queued(RenderList::Opaque), 0u) << "alpha below 255 blends";
    ASSERT_EQ(Queued(RenderList::Blended), 2u);
    // The baked 0.5 times ambient (0.5, 0.25, 0) gives 63, 31 and 0, and alpha 200 is C8.
    // Blindness takes precedence here, since the lightmap is still switched off.
    EXPECT_EQ(QueuedPrim(RenderList::Blended, 0).vertices[0].diffuse, 0xC83F1F00u) << "blind: colour x ambient";
}

TEST_F(NodeTest, LargeMeshesClipRectanglesAndBadPositions)
{
    SRsmNode big = TriangleNode("root", "");
    // Vertex 39999 is used by the face, so the projected positions need room for the whole list.
    // The leaf after it checks that a small node still draws when it follows a large one.
    big.vertices.resize(40000, { 1, 1, 0 });
    big.faces = { { { 0, 1, 39999 }, { 0, 1, 2 }, 0, 1, { 1 } } };
    SRsmNode leaf = TriangleNode("leaf", "root");
    leaf.faces[0].twoSided = 1;
    const auto* model = Load<C3dModelResV1>("big.rsm", FirstGeneration({ big, leaf }));
    ASSERT_NE(model, nullptr);
    C3dActorV1 actor;
    actor.Init(*model);
    // The rectangle covers a tiny corner of the screen that the triangles do not touch.
    m_renderer->ClipRect() = { true, 0, 1, 0, 1 };
    actor.Render(FrontView(), true);
    EXPECT_EQ(QueuedVertices(RenderList::Opaque), 0) << "clipped to a rectangle the triangles leave";
    actor.Render(FrontView(), false);
    EXPECT_EQ(QueuedVertices(RenderList::Opaque), 6) << "the rectangle applies only with clipping";
    m_renderer->ClipRect() = {};
    NextFrame();
    // A NaN position has no expected count: the drawing just has to return, and the normal drawing
    // after it shows that nothing of the bad values stayed behind.
    actor.SetPosition({ std::nanf(""), 0, 0 });
    actor.Render(FrontView(), true);
    NextFrame();
    actor.SetPosition({ 0, 0, 0 });
    actor.Render(FrontView(), false);
    EXPECT_EQ(QueuedVertices(RenderList::Opaque), 6) << "the projections grew past 30000 vertices";
    ASSERT_NE(actor.FindNode("leaf"), nullptr);
    // The lookup compares whole names, so a prefix finds nothing.
    EXPECT_EQ(actor.FindNode("lea"), nullptr);
}

TEST_F(NodeTest, QueuedVerticesDoNotDependOnWhatThePoolHeldBefore)
{
    SRsmNode node = TriangleNode("root", "");
    node.faces[0].twoSided = 1;
    node.faces.push_back({ { 0, 2, 1 }, { 0, 2, 1 }, 0, 1, { 1 } });
    const auto* model = Load<C3dModelResV1>("reused.rsm", FirstGeneration({ node }));
    ASSERT_NE(model, nullptr);
    C3dActorV1 actor;
    actor.Init(*model);
    // Draws once and returns the raw bytes of the first queued run. The copy is made before
    // NextFrame, because the vertices live in the renderer's pool and may be overwritten once the
    // next frame starts.
    const auto drawn = [&] {
        actor.Render(FrontView(), false);
        const SRenderPrim& prim = QueuedPrim(RenderList::Opaque, 0);
        std::vector<unsigned char> bytes(std::size_t(prim.vertexCount) * sizeof(D3DTLVERTEX));
        std::memcpy(bytes.data(), prim.vertices, bytes.size());
        NextFrame();
        return bytes;
    };
    const std::vector<unsigned char> fresh = drawn();
    ASSERT_EQ(fresh.size(), 6 * sizeof(D3DTLVERTEX));
    D3DTLVERTEX* scribbled = m_renderer->AllocVertices(64);
    // Fills 64 vertices, far more than the 6 drawn, with a pattern. After NextFrame the same
    // memory is handed out again, so a field the drawing fails to write would keep A5 bytes and
    // differ from the first copy.
    std::memset(static_cast<void*>(scribbled), 0xA5, 64 * sizeof(D3DTLVERTEX));
    NextFrame();
    EXPECT_EQ(drawn(), fresh) << "every field of a queued vertex is written, whatever the pool held";
}
