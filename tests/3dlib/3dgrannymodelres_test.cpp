// Skinned models and their motions through a fake model runtime, and with the build's own
// runtime, which cannot read any model file.
#include "3dlib/3dgrannymodelres.h"

#include "3dlib/grannymodelholder.h"
#include "3dlib/renderer.h"
#include "support/fakegrannyruntime.h"
#include "resource/resmgr.h"
#include "support/errorboxrecorder.h"
#include "support/tempinstallroot.h"
#include "texturefixture.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

// Collects the chat lines of the manager's error sink. It has static storage, so the sink's lambda
// reaches it without a capture, and SetUp must clear it or one test would count another's lines.
std::vector<std::string> s_chat;

// Answers for one job only. Motion 0 of a kind 2 model can therefore play only if the code asks
// for exactly job 1324; any other number gives an empty name.
std::string JobName(int job)
{
    return job == 1324 ? "monster_2.gr2" : std::string();
}

// Only x varies, so a test can tell from position[0] alone which vertex it got.
plat::GrannyPnt332 Vertex(float x)
{
    return { { x, 0, 0 }, { 0, 0, 1 }, { 0, 0 } };
}

plat::GrannyTexture Texture(const std::string& name, int images = 1)
{
    plat::GrannyTexture texture;
    texture.fileName = name;
    texture.imageCount = images;
    texture.width = texture.height = 2;
    // Two by two pixels of four bytes each make the 16 bytes.
    texture.rgba.assign(16, 0x80);
    return texture;
}

// A model of three meshes: a rigid body with a colour texture, a rigid hair pivot on bone 1
// and a skinned cape.
plat::GrannyFileInfo SampleModel()
{
    // The counts differ on purpose between the meshes: the rigid ones have three vertices and two
    // triangles, the cape four vertices and one triangle, so a result taken from the wrong mesh
    // shows.
    plat::GrannyFileInfo info;
    info.textures = { Texture("body.tga") };
    plat::GrannyModel model;
    model.skeleton.bones = 3;
    plat::GrannyMesh body;
    body.name = "body";
    body.indices = { 0, 1, 2, 2, 1, 0 };
    body.vertices = { Vertex(1), Vertex(2), Vertex(3) };
    body.materialTextures = { "", "body.tga" };
    // The index goes into materialTextures. Entry 0 is empty, so a loader that always took the
    // first material would leave the body without a texture.
    body.firstGroupMaterial = 1;
    // The copy keeps the body's vertices and indices; only the name, the bone and the material
    // change.
    plat::GrannyMesh hair = body;
    hair.name = "head_hair_pivot";
    hair.bone = 1;
    // The file's own texture list holds only body.tga, so this name matches nothing unless a test
    // adds a texture called layered.tga.
    hair.materialTextures = { "layered.tga" };
    hair.firstGroupMaterial = 0;
    plat::GrannyMesh cape;
    cape.name = "cape";
    cape.rigid = false;
    cape.indices = { 0, 1, 2 };
    cape.vertices = { Vertex(5), Vertex(6), Vertex(7), Vertex(8) };
    model.meshes = { body, hair, cape };
    info.models = { model };
    return info;
}

// Builds a motion file: a model that has a skeleton but no meshes, and as many animations as asked
// for, named anim0, anim1 and so on. A loadable motion file has exactly one; other counts serve to
// test the refusal.
plat::GrannyFileInfo MotionFile(int animations)
{
    plat::GrannyFileInfo info;
    plat::GrannyModel model;
    model.skeleton.bones = 5;
    info.models = { model };
    for (int i = 0; i < animations; ++i) {
        info.animations.push_back({ "anim" + std::to_string(i) });
    }
    return info;
}

// Sets up a resource manager that knows the gr2 type and sends its chat lines to s_chat. Used
// directly, as GrannyNull, it leaves the build's own runtime in place; GrannyFake puts the fake on
// top.
class GrannyFixture : public HeadlessTextures {
protected:
    void SetUp() override
    {
        HeadlessTextures::SetUp();
        s_chat.clear();
        // Names given to Get are relative to this folder, so "mob_2.gr2" is looked up as
        // model\3dmob\mob_2.gr2, which WriteModel("3dmob/mob_2.gr2") puts under data/model/.
        m_mgr.RegisterType("gr2", "model\\3dmob\\", PrototypeOf<C3dGrannyModelRes>());
        m_mgr.ErrorSink().SetChatLine([](const std::string& text, std::uint32_t) { s_chat.push_back(text); });
    }
    void TearDown() override
    {
        // Models and cached motions hold handles of the runtime, so both are released here, while
        // the runtime that made them is still installed and the base fixture still stands.
        m_mgr.UnloadAll();
        g_GrannyModelHolder.Clear();
        // The hook is set through a static method and would outlive the test that set it.
        C3dGrannyModelRes::SetJobNameHook(nullptr);
        HeadlessTextures::TearDown();
    }

    // Writes a model file whose bytes are its own name, so that each file is found by name.
    void WriteModel(const std::string& path) { m_root.WriteFile("data/model/" + path, path); }
    C3dGrannyModelRes* Get(const std::string& name) { return m_mgr.GetAs<C3dGrannyModelRes>(name); }

    // Members are destroyed in reverse order, so the manager goes before the directory it reads
    // from and before the box recorder.
    ErrorBoxRecorder m_boxes;
    TempInstallRoot m_root;
    CResMgr m_mgr;
};

// Runs the tests against the fake runtime and checks after each one that no handle is left, so a
// test must give back the controls and instances it took.
class GrannyFake : public GrannyFixture {
protected:
    void SetUp() override
    {
        GrannyFixture::SetUp();
        // Installed after the base is set up and removed after the base is torn down, so the fake
        // spans the whole life of the models and motions.
        plat::InstallGrannyRuntime(&m_fake);
    }
    void TearDown() override
    {
        // The base must release the models and the motion cache first; counted before that, their
        // handles would still be live. The fake is uninstalled last because it is a member that
        // dies with the test object.
        GrannyFixture::TearDown();
        EXPECT_EQ(m_fake.LiveHandles(), 0u);
        plat::InstallGrannyRuntime(nullptr);
    }

    // Makes the file exist in both places a load needs: on disk for the manager, and in the fake
    // under the same path, which is also the file's content. Then it loads through the manager, so
    // a null result means that the load failed.
    C3dGrannyModelRes* LoadSample(const std::string& name = "mob_2.gr2", plat::GrannyFileInfo info = SampleModel())
    {
        WriteModel("3dmob/" + name);
        m_fake.AddFile("3dmob/" + name, std::move(info));
        return Get(name);
    }

    FakeGrannyRuntime m_fake;
};

using GrannyNull = GrannyFixture;

} // namespace

TEST(GrannyImage, RgbaBecomesArgbWithOpaqueAlphaWithoutAnAlphaChannel)
{
    // Two pixels in the byte order R, G, B, A. The first, 11 22 33 44, becomes 0x44112233. The
    // second has alpha 0, which shows that without an alpha channel the stored value is replaced
    // by FF even when it is zero.
    const std::vector<std::uint8_t> rgba { 0x11, 0x22, 0x33, 0x44, 0xAA, 0xBB, 0xCC, 0x00 };
    EXPECT_EQ(ConvertGrannyImage(rgba, true), (std::vector<std::uint32_t> { 0x44112233u, 0x00AABBCCu }));
    EXPECT_EQ(ConvertGrannyImage(rgba, false), (std::vector<std::uint32_t> { 0xFF112233u, 0xFFAABBCCu }));
}

TEST_F(GrannyFake, LoadsMeshesTexturesAndTheKindFromTheName)
{
    plat::GrannyFileInfo info = SampleModel();
    // Gives the hair's material a texture that exists in the file but has two images, where the
    // loader accepts one.
    info.textures.push_back(Texture("layered.tga", 2));
    C3dGrannyModelRes* model = LoadSample("guildflag90_1.gr2", info);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->GetKind(), 1);
    EXPECT_EQ(model->GetMeshCount(), 3);
    EXPECT_TRUE(model->HasDeformableMesh());
    // The cape, the only deformable mesh, has four vertices of 32 bytes, so a deform buffer needs
    // 128 bytes.
    EXPECT_EQ(model->GetMaxVertexBytes(), 4 * 32);
    // A texture of two images is refused and the load goes on.
    EXPECT_EQ(m_boxes.Take(),
        (std::vector<std::string> { "This sample only works with single-image : ColorMapTextureType textures" }));
    // The refused texture keeps its place as a null entry, so the positions still agree with the
    // file's texture list.
    ASSERT_EQ(model->GetTextureCount(), 2);
    EXPECT_NE(model->GetTexture(0), nullptr);
    EXPECT_EQ(model->GetTexture(1), nullptr);

    SGrannyMeshRenderData body;
    // One call does two things: it returns the vertices and fills the record with texture,
    // indices, triangle count and matrix.
    const plat::GrannyPnt332* vertices = model->GetMeshRenderData(0, body);
    ASSERT_NE(vertices, nullptr);
    EXPECT_EQ(vertices[2].position[0], 3.0f);
    EXPECT_EQ(body.texture, model->GetTexture(0)); // material 1 of the first group
    EXPECT_EQ(body.triangleCount, 2);
    // The indices are 0, 1, 2, 2, 1, 0, so the second triangle begins with 2, and six indices make
    // two triangles.
    EXPECT_EQ(body.indices[3], 2);
    EXPECT_EQ(body.matrix[3][0], 1.0f); // bone 0's matrix
    EXPECT_EQ(model->GetTriangleCount(2), 1);
    // A rigid mesh hands out the same vertices through both calls. The skinned cape has no fixed
    // ones and gives null, and so does mesh 3, one past the last.
    EXPECT_EQ(model->GetRigidVertices(0), vertices);
    EXPECT_EQ(model->GetRigidVertices(2), nullptr);
    EXPECT_EQ(model->GetMeshRenderData(3, body), nullptr);
}

TEST_F(GrannyFake, KindIsAtMostFourCharactersAfterTheFirstUnderscore)
{
    // From "x_12345" only "1234" is read. From "x_7.gr2" the four characters are "7.gr" and the
    // number ends at the dot. In "a_b_7" the first underscore is followed by "b", which is no
    // number, so the kind is 0 and the later 7 is not looked at.
    const std::pair<const char*, int> cases[]
        = { { "x_12345.gr2", 1234 }, { "x_7.gr2", 7 }, { "a_b_7.gr2", 0 }, { "mob_12.gr2", 12 } };
    for (const auto& [name, kind] : cases) {
        C3dGrannyModelRes* model = LoadSample(name);
        ASSERT_NE(model, nullptr) << name;
        EXPECT_EQ(model->GetKind(), kind) << name;
    }
}

TEST_F(GrannyFake, NameWithoutUnderscoreFailsSilently)
{
    // The file is on disk and known to the fake, so only the name can be the reason for the
    // failure. The read count of 0 shows that the name is judged before the runtime is asked.
    WriteModel("3dmob/plain.gr2");
    m_fake.AddFile("3dmob/plain.gr2", SampleModel());
    EXPECT_EQ(Get("plain.gr2"), nullptr);
    EXPECT_TRUE(m_boxes.Boxes().empty());
    EXPECT_EQ(m_fake.FilesRead(), 0);
}

TEST_F(GrannyFake, LoadFailuresNameTheirCause)
{
    // On disk but not added to the fake, so the manager finds the file and the runtime cannot read
    // it.
    WriteModel("3dmob/unreadable_1.gr2");
    WriteModel("3dmob/empty_1.gr2");
    // The false makes the fake read the file but give no information about its content, which is
    // the next stage of a load.
    m_fake.AddFile("3dmob/empty_1.gr2", {}, false);
    const std::pair<const char*, const char*> cases[] = {
        { "absent_1.gr2", "Cannot find File : model\\3dmob\\absent_1.gr2" },
        { "unreadable_1.gr2", "Unable to load file .gr2 (C3dGrannyModelRes :: Load)" },
        { "empty_1.gr2", "Unable to access file data .gr2" },
    };
    for (const auto& [name, box] : cases) {
        EXPECT_EQ(Get(name), nullptr) << name;
        EXPECT_EQ(m_boxes.Take(), std::vector<std::string> { box }) << name;
    }
    // Set last, because it would spoil the cases above. The sample itself is valid, so the version
    // check alone stops this load.
    m_fake.versionsMatch = false;
    EXPECT_EQ(LoadSample(), nullptr);
    EXPECT_EQ(m_boxes.Take(), std::vector<std::string> { "doesn't match the .h file used during compilation" });
}

TEST_F(GrannyFake, DeformableMeshesSkinIntoTheCallersBuffer)
{
    C3dGrannyModelRes* model = LoadSample();
    ASSERT_NE(model, nullptr);
    SGrannyMeshRenderData cape;
    EXPECT_EQ(model->GetMeshRenderData(2, cape), nullptr); // no buffer yet
    // 128 bytes divided by 32 gives room for the cape's four vertices.
    std::vector<plat::GrannyPnt332> buffer(std::size_t(model->GetMaxVertexBytes()) / sizeof(plat::GrannyPnt332));
    model->SetDeformBuffer(buffer.data());
    // With a buffer set, the skinned vertices are written there and the returned pointer is the
    // buffer itself, so the caller must keep it alive while it uses them.
    EXPECT_EQ(model->GetMeshRenderData(2, cape), buffer.data());
    // The fourth source vertex has x 8. Reading 9 shows that the buffer holds the deformer's
    // output and not a plain copy.
    EXPECT_EQ(buffer[3].position[0], 9.0f);
    EXPECT_EQ(cape.matrix[3][0], 0.0f); // identity
    EXPECT_EQ(cape.matrix[2][2], 1.0f);
    EXPECT_EQ(cape.texture, nullptr); // no materials
}

TEST_F(GrannyFake, MeshWithoutDeformerIsNamedAndHasNoRenderData)
{
    plat::GrannyFileInfo info = SampleModel();
    // The fake then offers no deformer for the cape, while the model's other meshes stay usable
    // and the load succeeds.
    info.models[0].meshes[2].deformable = false;
    WriteModel("3dmob/stiff_3.gr2");
    m_fake.AddFile("3dmob/stiff_3.gr2", info);
    C3dGrannyModelRes* model = Get("stiff_3.gr2");
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(m_boxes.Take(),
        std::vector<std::string> { "Granny didn't find a matching deformer for the vertex format used by mesh" });
    // More room than the cape's four vertices need, so the null below cannot come from a missing
    // or short buffer.
    std::vector<plat::GrannyPnt332> buffer(8);
    model->SetDeformBuffer(buffer.data());
    SGrannyMeshRenderData out;
    EXPECT_EQ(model->GetMeshRenderData(2, out), nullptr);
}

TEST_F(GrannyFake, MoreThanTenThousandTrianglesIsNamedButLoads)
{
    // Both sides of the limit: 10000 triangles load without a box, 10001 load with one.
    for (const int triangles : { 10000, 10001 }) {
        plat::GrannyFileInfo info;
        plat::GrannyModel big;
        plat::GrannyMesh mesh;
        mesh.indices.assign(std::size_t(triangles) * 3, 0);
        big.meshes = { mesh };
        info.models = { big };
        const std::string name = "big_" + std::to_string(triangles) + ".gr2";
        WriteModel("3dmob/" + name);
        m_fake.AddFile("3dmob/" + name, info);
        EXPECT_NE(Get(name), nullptr);
        const std::vector<std::string> expected = triangles > 10000
            ? std::vector<std::string> { "too many vertex granny model!" }
            : std::vector<std::string> {};
        EXPECT_EQ(m_boxes.Take(), expected) << triangles;
    }
}

TEST_F(GrannyFake, HairPivotIsFoundAndFilledFromItsMesh)
{
    C3dGrannyModelRes* model = LoadSample();
    ASSERT_NE(model, nullptr);
    // Without a record to fill, the search reports false even though the model has a pivot mesh.
    EXPECT_FALSE(model->FindHairPivot()); // no record set
    SGrannyHairPivot pivot;
    model->SetHairPivot(&pivot);
    EXPECT_TRUE(model->FindHairPivot());
    // The hair is the second mesh, found by its name.
    EXPECT_EQ(pivot.meshIndex, 1);
    SGrannyMeshRenderData out;
    ASSERT_NE(model->GetMeshRenderData(1, out), nullptr);
    // In the fake, row 3 of a bone's matrix tells the bones apart: x is 1 for bone 0 and 2 for
    // bone 1.
    EXPECT_EQ(out.matrix[3][0], 2.0f); // bone 1
    EXPECT_EQ(pivot.rows[0][0], 1.0f);
    EXPECT_EQ(pivot.rows[2][2], 1.0f);
    EXPECT_EQ(out.texture, nullptr); // its material names a texture the file lacks
    // The record is a local of this test, while the model lives until TearDown, so the model must
    // not keep the pointer.
    model->SetHairPivot(nullptr);
}

TEST_F(GrannyFake, MotionsLoadOnceFromTheirFilesAndPlay)
{
    C3dGrannyModelRes::SetJobNameHook(&JobName);
    C3dGrannyModelRes* model = LoadSample("mob_2.gr2");
    ASSERT_NE(model, nullptr);
    // Motion files are named by kind and motion: kind 2 comes from "mob_2", and motion 1 is
    // "move".
    WriteModel("3dmob_bone/2_move.gr2");
    m_fake.AddFile("3dmob_bone/2_move.gr2", MotionFile(1));
    WriteModel("3dmob/monster_2.gr2");
    m_fake.AddFile("3dmob/monster_2.gr2", MotionFile(1));
    // Loading the model has already read files, so the motions are measured against this count.
    const int readsBefore = m_fake.FilesRead();

    plat::GrannyModelInstance* instance = model->GetInstance();
    plat::GrannyControl* move = model->PlayMotion(1, instance, nullptr, 3);
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(move->animation->name, "anim0");
    EXPECT_EQ(move->instance, instance);
    EXPECT_EQ(move->start, 0.0f);
    EXPECT_EQ(move->loopCount, 3);
    EXPECT_EQ(m_fake.FilesRead(), readsBefore + 2); // the model, then its animation

    // Cached: a second play reads nothing.
    plat::GrannyControl* again = model->PlayMotion(1, instance, nullptr, 0);
    ASSERT_NE(again, nullptr);
    // Each play makes its own control, but both controls share the one cached animation.
    EXPECT_EQ(again->animation, move->animation);
    EXPECT_EQ(m_fake.FilesRead(), readsBefore + 2);

    // Motion 0 is the file of the job the kind names.
    plat::GrannyControl* stand = model->PlayMotion(0, instance, nullptr, 1);
    ASSERT_NE(stand, nullptr);
    // The cache is indexed by kind first and motion second.
    EXPECT_NE(g_GrannyModelHolder.Animation(2, 0), nullptr);

    // An existing control is made active again.
    again->active = false;
    // No file for motion 4 was written. Passing a control gives that same control back, active
    // again, and no new one.
    EXPECT_EQ(model->PlayMotion(4, instance, again, 1), again);
    EXPECT_TRUE(again->active);

    // Sampling sets the instance's clock, frees the controls that have finished and builds the
    // pose into the model's own world pose, which it returns. That pose belongs to the model, so a
    // later sample writes over it.
    EXPECT_EQ(model->SamplePose(1.5f, instance), model->GetWorldPose());
    EXPECT_EQ(instance->clock, 1.5f);
    EXPECT_EQ(model->GetWorldPose()->builds, 1);
    EXPECT_EQ(instance->completedFrees, 1);

    // Three stops cover the four plays, because the last play returned the control it was given.
    for (plat::GrannyControl* control : { move, again, stand }) {
        model->StopMotion(control);
    }
}

TEST_F(GrannyFake, MotionsOutsideTheTablesGiveNothing)
{
    C3dGrannyModelRes::SetJobNameHook(&JobName);
    // The file exists, so the null for kind 1 below comes from the kind and not from a missing
    // file.
    WriteModel("3dmob_bone/1_move.gr2");
    m_fake.AddFile("3dmob_bone/1_move.gr2", MotionFile(1));
    C3dGrannyModelRes* kind1 = LoadSample("mob_1.gr2");
    C3dGrannyModelRes* kind10 = LoadSample("mob_10.gr2");
    C3dGrannyModelRes* kind2 = LoadSample("mob_2.gr2");
    ASSERT_TRUE(kind1 && kind10 && kind2);
    // Taken after the three models are loaded, so any further read would come from a motion.
    const int reads = m_fake.FilesRead();
    EXPECT_EQ(kind1->PlayMotion(1, kind1->GetInstance(), nullptr, 1), nullptr); // never loaded
    EXPECT_EQ(kind10->PlayMotion(1, kind10->GetInstance(), nullptr, 1), nullptr);
    EXPECT_EQ(kind2->PlayMotion(5, kind2->GetInstance(), nullptr, 1), nullptr);
    EXPECT_EQ(kind2->PlayMotion(-1, kind2->GetInstance(), nullptr, 1), nullptr);
    EXPECT_EQ(kind2->PlayMotion(3, kind2->GetInstance(), nullptr, 1), nullptr); // no such file
    EXPECT_EQ(m_fake.FilesRead(), reads);
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

TEST_F(GrannyFake, AnimationFileMustHoldExactlyOneAnimation)
{
    WriteModel("3dmob_bone/3_dead.gr2");
    // One animation more than the single one that is accepted.
    m_fake.AddFile("3dmob_bone/3_dead.gr2", MotionFile(2));
    C3dGrannyModelRes* model = LoadSample("mob_3.gr2");
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->PlayMotion(3, model->GetInstance(), nullptr, 1), nullptr);
    EXPECT_EQ(m_boxes.Take(), std::vector<std::string> { "This sample only supports single-animation files" });
    // A refused file leaves its place in the table empty.
    EXPECT_EQ(g_GrannyModelHolder.Animation(3, 3), nullptr);
    // Kinds and motions outside the table are refused before any file is read.
    const int reads = m_fake.FilesRead();
    // One index is out of range in each call: kind 100 first, then motion 20 with a kind that is
    // in range.
    EXPECT_FALSE(g_GrannyModelHolder.LoadModel("model\\3dmob_bone\\3_dead.gr2", 100, 0));
    EXPECT_FALSE(g_GrannyModelHolder.LoadModel("model\\3dmob_bone\\3_dead.gr2", 3, 20));
    EXPECT_EQ(m_fake.FilesRead(), reads);
}

TEST_F(GrannyFake, RebindMeshesBindsToTheOtherSkeleton)
{
    C3dGrannyModelRes* body = LoadSample("body_2.gr2");
    C3dGrannyModelRes* wearer = LoadSample("wearer_2.gr2");
    ASSERT_TRUE(body && wearer);
    // Both models come from the same sample, so their skeletons match bone for bone. Binding
    // handles left over from the first binding would show in the handle count at the end of the
    // test.
    body->RebindMeshes(*wearer);
    std::vector<plat::GrannyPnt332> buffer(4);
    body->SetDeformBuffer(buffer.data());
    SGrannyMeshRenderData out;
    EXPECT_NE(body->GetMeshRenderData(2, out), nullptr); // the new binding is used
}

TEST_F(GrannyFake, ScreenRectProjectsTheModelBounds)
{
    C3dGrannyModelRes* model = LoadSample();
    ASSERT_NE(model, nullptr);
    // The renderer is 64 x 48 with its centre at (32, 24). B moves the centre to depth 50,
    // where the model's half diagonal of sqrt(50) is projected as any point is.
    const SMatrix44 identity { { 1, 0, 0, 0 }, { 0, 1, 0, 0 }, { 0, 0, 1, 0 }, { 0, 0, 0, 1 } };
    // The translation is in row 3, so only the depth of 50 differs from the identity, and rhw is 1
    // / 50 = 0.02.
    SMatrix44 b { { 1, 0, 0, 0 }, { 0, 1, 0, 0 }, { 0, 0, 1, 0 }, { 0, 0, 50, 1 } };
    SGrannyScreenRect rect;
    ASSERT_TRUE(model->GetScreenRect(rect, identity, b, { 0, 100, 0 }));
    // The square root of 50 is about 7.07; over a depth of 50, the half width is about 0.141 times
    // the horizontal projection factor.
    const float rx = std::sqrt(50.0f) * g_Renderer->ProjectionX() / 50.0f;
    const float ry = std::sqrt(50.0f) * g_Renderer->ProjectionY() / 50.0f;
    // Guards the edge checks below, which would mean little for a rectangle that had shrunk to its
    // centre.
    EXPECT_GT(rx, 1.0f);
    EXPECT_FLOAT_EQ(rect.rhw, 0.02f);
    EXPECT_FLOAT_EQ(rect.left, 32.0f - rx);
    EXPECT_FLOAT_EQ(rect.right, 32.0f + rx);
    EXPECT_FLOAT_EQ(rect.top, 24.0f - ry);
    EXPECT_FLOAT_EQ(rect.bottom, 24.0f + ry);

    // Far to the left and above: negative edges count as very large, so the model is taken
    // as past the right and bottom edges. Deep enough that it spans only a few pixels.
    b[3][2] = 500;
    // At depth 500 this offset projects to -200 times the projection factor, far outside the 64 x
    // 48 window.
    b[3][0] = -100000;
    b[3][1] = -100000;
    EXPECT_FALSE(model->GetScreenRect(rect, identity, b, { 0, 100, 0 }));
    b[3][1] = 0; // left only: not past the bottom
    EXPECT_TRUE(model->GetScreenRect(rect, identity, b, { 0, 100, 0 }));
    b[3][0] = b[3][1] = 100000;
    EXPECT_FALSE(model->GetScreenRect(rect, identity, b, { 0, 100, 0 }));
    // No depth: no rectangle, and no infinity turned into an integer.
    b[3][0] = b[3][1] = b[3][2] = 0;
    // The projection divides by the depth, which is zero here.
    EXPECT_FALSE(model->GetScreenRect(rect, identity, b, { 0, 100, 0 }));
}

TEST_F(GrannyNull, EveryModelFailsQuietlyAndIsReportedOnce)
{
    WriteModel("3dmob/mob_2.gr2");
    EXPECT_EQ(Get("mob_2.gr2"), nullptr);
    // The second attempt fails as well but adds no chat lines: the count below stays at three, not
    // six.
    EXPECT_EQ(Get("mob_2.gr2"), nullptr);
    EXPECT_TRUE(m_boxes.Boxes().empty());
    EXPECT_EQ(s_chat.size(), 3u); // one report of three lines
    // The holder's own way of loading is just as quiet: no box appears, although this file was
    // never written.
    EXPECT_FALSE(g_GrannyModelHolder.LoadModel("model\\3dmob\\guildflag90_1.gr2", 5, 0));
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

TEST_F(GrannyFake, OwnInstancesPlayApartAndAPlayedOnceMotionEndsSafely)
{
    C3dGrannyModelRes* model = LoadSample("mob_2.gr2");
    ASSERT_NE(model, nullptr);
    WriteModel("3dmob_bone/2_attack.gr2");
    plat::GrannyFileInfo motion = MotionFile(1);
    // A length of one second makes the remaining times below easy to work out.
    motion.animations[0].seconds = 1.0f;
    m_fake.AddFile("3dmob_bone/2_attack.gr2", motion);

    // NewInstance gives a separate instance each time, distinct from the one GetInstance returns,
    // and the caller has to free it.
    plat::GrannyModelInstance* first = model->NewInstance();
    plat::GrannyModelInstance* second = model->NewInstance();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_NE(first, model->GetInstance());

    // A loop count of 1 plays once and 0 repeats without end.
    plat::GrannyControl* once = model->PlayMotion(2, first, nullptr, 1);
    plat::GrannyControl* endless = model->PlayMotion(2, second, nullptr, 0);
    ASSERT_NE(once, nullptr);
    ASSERT_NE(endless, nullptr);
    EXPECT_FALSE(model->HasControl(second, once));

    model->SamplePose(0.25f, first);
    EXPECT_TRUE(model->HasControl(first, once));
    // One second long, sampled at 0.25, leaves 0.75.
    EXPECT_FLOAT_EQ(model->ControlDurationLeft(first, once), 0.75f);

    // Played out, the sampling frees the control: its handle is only compared after that.
    model->SamplePose(1.5f, first);
    EXPECT_FALSE(model->HasControl(first, once));
    // The control is gone, so its pointer must not be followed; the call looks it up among the
    // instance's controls and answers 0 when it is not there.
    EXPECT_EQ(model->ControlDurationLeft(first, once), 0.0f);
    model->SamplePose(1.5f, second);
    EXPECT_GT(model->ControlDurationLeft(second, endless), 0.0f);

    EXPECT_FALSE(model->HasControl(nullptr, endless));
    EXPECT_EQ(model->ControlDurationLeft(second, nullptr), 0.0f);
    // Only the endless control still needs stopping, since sampling has already freed the other
    // one. It is stopped before its instance is freed.
    model->StopMotion(endless);
    model->FreeInstance(first);
    model->FreeInstance(second);
}
