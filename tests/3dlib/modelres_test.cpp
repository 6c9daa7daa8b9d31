// Model resources loaded through the resource manager from files on disk, with textures from
// the headless texture manager: the node tree, texture uses, normals and the error boxes.
#include "3dlib/3danimmodelres.h"
#include "3dlib/3dmodelresv1.h"
#include "3dlib/3dmodelresv2.h"
#include "3dlib/3dnoderes.h"
#include "3dlib/modelnormals.h"
#include "resource/resmgr.h"
#include "support/animmodelwriter.h"
#include "support/manualclock.h"
#include "support/modelwriter.h"
#include "support/recordingmessagesink.h"
#include "support/tempinstallroot.h"
#include "texturefixture.h"

#include <cmath>

namespace {

// Builds the smallest useful node: one triangle in smoothing group 1. It carries both texture
// indexes and a texture name, so the same helper serves first generation files, which use the
// indexes, and second generation files, which use the name.
SRsmNode Node(std::string name, std::string parent, std::vector<std::uint32_t> textures = { 0 })
{
    SRsmNode node;
    node.name = std::move(name);
    node.parentName = std::move(parent);
    node.textureIndexes = std::move(textures);
    node.textureNames = { "m3.bmp" };
    node.vertices = { { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 } };
    node.texCoords = { { 0, 0, 0 } };
    node.faces = { { { 0, 1, 2 }, { 0, 0, 0 }, 0, 0, { 1 } } };
    return node;
}

std::vector<std::string> Names(const std::vector<C3dNodeRes*>& nodes)
{
    std::vector<std::string> names;
    for (const C3dNodeRes* node : nodes) {
        names.push_back(node->Name());
    }
    return names;
}

bool IsFinite(const std::array<float, 3>& v)
{
    return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]);
}

} // namespace

// Members are destroyed in reverse order, so each scoped object has to stay below the clock or
// sink it refers to. The manager comes last and therefore goes first, while the clock, the message
// sink and the temporary directory still exist.
class ModelRes : public HeadlessTextures {
protected:
    void SetUp() override
    {
        HeadlessTextures::SetUp();
        // Binds a file extension to a folder and a prototype, so tests ask for a bare name such as
        // "house.rsm" and the model reports "model\house.rsm" as its file name.
        m_mgr.RegisterType("rsm", "model\\", PrototypeOf<C3dModelResV1>());
        m_mgr.RegisterType("rsm2", "model\\", PrototypeOf<C3dModelResV2>());
        m_mgr.RegisterType("rsx", "model\\", PrototypeOf<C3dAnimModelRes>());
        m_mgr.ErrorSink().SetChatLine([](const std::string&, std::uint32_t) {});
    }
    void TearDown() override
    {
        // Models give their texture uses back when they are unloaded, so this has to happen before
        // the base fixture takes down what it set up.
        m_mgr.UnloadAll();
        HeadlessTextures::TearDown();
    }

    void Write(const std::string& name, const std::vector<std::uint8_t>& bytes)
    {
        // The size is passed explicitly because the bytes are binary: a view built from the
        // pointer alone would end at the first zero byte.
        m_root.WriteFile(
            "data/model/" + name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }
    // Answers -1 for a texture the manager does not know, which keeps it apart from 0, a texture
    // that is loaded but used by nobody.
    std::int32_t Uses(std::string_view texture) const
    {
        const CTexture* found = g_TexMgr.Find(texture);
        return found ? found->UseCount() : -1;
    }

    ManualClock m_clock { 1000 };
    ScopedClock m_scopedClock { m_clock };
    TempInstallRoot m_root;
    RecordingMessageSink m_boxes;
    ScopedMessageSink m_scopedBoxes { m_boxes };
    CResMgr m_mgr;
};

TEST_F(ModelRes, FirstGenerationTreeNamesAndTextures)
{
    SRsmFile desc;
    desc.minor = 4;
    desc.alpha = 100;
    desc.animLength = 60;
    desc.shadeType = 1;
    desc.textures = { "m1.bmp", "m2.bmp", "wall.bik" };
    desc.mainNode = "root";
    // The nodes cover the awkward cases of linking by name: two nodes called "twin", a parent that
    // does not exist, a node that is its own parent, and a child whose parent name is ambiguous.
    desc.nodes = { Node("root", ""), Node("twin", "root", { 0, 1, 0 }), Node("twin", "root", { 1 }),
        Node("orphan", "nobody"), Node("self", "self"), Node("under", "twin") };
    SVolumeBox box;
    box.flag = 1;
    desc.boxes = { box, box };
    Write("house.rsm", WriteRsm(desc));

    C3dModelResV1* model = m_mgr.GetAs<C3dModelResV1>("house.rsm");
    ASSERT_NE(model, nullptr);
    EXPECT_TRUE(m_boxes.Boxes().empty());
    EXPECT_EQ(model->Version(), 1);
    EXPECT_EQ(model->Alpha(), 100);
    EXPECT_EQ(model->AnimLength(), 60);
    EXPECT_EQ(model->ShadeType(), 1);
    EXPECT_EQ(model->FileName(), "model\\house.rsm");
    EXPECT_EQ(model->VolumeBoxes().size(), 2u);
    EXPECT_EQ(model->VideoNames(), std::vector<std::string> { "wall.bik" });
    ASSERT_EQ(model->Nodes().size(), 6u);

    const auto& nodes = model->Nodes();
    // Looking up a duplicate name finds the first node, and "under" is attached to that one too.
    EXPECT_EQ(model->FindNode("twin"), nodes[1].get());
    EXPECT_EQ(model->FindNode("nothing"), nullptr);
    // Six nodes share five names. In this map the later twin replaces the earlier one, the
    // opposite of what FindNode answers.
    EXPECT_EQ(model->MeshByName().size(), 5u);
    EXPECT_EQ(model->MeshByName().at("twin"), &nodes[2]->Mesh());
    EXPECT_EQ(Names(nodes[0]->Children()), (std::vector<std::string> { "twin", "twin" }));
    EXPECT_EQ(Names(nodes[1]->Children()), std::vector<std::string> { "under" });
    EXPECT_EQ(nodes[5]->Parent(), nodes[1].get());
    EXPECT_EQ(nodes[3]->Parent(), nullptr);
    EXPECT_EQ(nodes[4]->Parent(), nullptr); // its own parent: a root
    EXPECT_TRUE(nodes[4]->Children().empty());
    for (const auto& node : nodes) {
        EXPECT_EQ(node->Alpha(), 100);
        EXPECT_NE(dynamic_cast<const C3dNodeResV1*>(node.get()), nullptr);
        EXPECT_EQ(node->Mesh().faceNormals.size(), 1u);
    }
    std::vector<std::string> roots;
    // Only the main node is reported as a root, although "orphan" and "self" have no parent
    // either.
    model->ForEachRootName([&](const std::string& name) { roots.push_back(name); });
    EXPECT_EQ(roots, std::vector<std::string> { "root" });

    // One use per entry: m1 in root, twice in the first twin, in orphan, self and under.
    EXPECT_EQ(Uses("m1.bmp"), 6);
    // One use comes from the first twin's middle entry and one from the second twin.
    EXPECT_EQ(Uses("m2.bmp"), 2);
    EXPECT_EQ(nodes[1]->Textures()[0], nodes[1]->Textures()[2]);
    m_mgr.UnloadAll();
    EXPECT_EQ(g_TexMgr.Find("m1.bmp"), nullptr);
    EXPECT_EQ(g_TexMgr.Find("m2.bmp"), nullptr);
}

TEST_F(ModelRes, TexturesSharedWithAnotherUserStay)
{
    SRsmFile desc;
    desc.textures = { "m1.bmp" };
    desc.nodes = { Node("root", "") };
    Write("a.rsm", WriteRsm(desc));
    CTexture* held = g_TexMgr.GetTexture("m1.bmp", false, false);
    // Fetching a texture does not count as a use, so the test adds its own. The 2 after loading is
    // this use plus the model's, and unloading must take away only the latter.
    held->AddUse();
    ASSERT_NE(m_mgr.GetFromString("a.rsm"), nullptr);
    EXPECT_EQ(Uses("m1.bmp"), 2);
    m_mgr.UnloadAll();
    EXPECT_EQ(g_TexMgr.Find("m1.bmp"), held);
    EXPECT_EQ(held->UseCount(), 1);
    held->ReleaseUse();
}

TEST_F(ModelRes, SecondGenerationNodesCarryTracks)
{
    SRsmFile desc;
    desc.secondGeneration = true;
    desc.major = 2;
    desc.minor = 3;
    desc.framesPerSecond = 24;
    desc.animLength = 48;
    desc.rootNames = { "a", "b" };
    // "b" names itself as its parent and must end up without one, as in the first generation; "c"
    // hangs under "a".
    desc.nodes = { Node("a", ""), Node("b", "b"), Node("c", "a") };
    desc.nodes[2].rotationKeys = { { 5, 0, 0, 0, 1 } };
    Write("tree.rsm2", WriteRsm(desc));

    C3dModelResV2* model = m_mgr.GetAs<C3dModelResV2>("tree.rsm2");
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->Version(), 2);
    EXPECT_EQ(model->FramesPerSecond(), 24.0f);
    EXPECT_EQ(model->AnimLength(), 48);
    EXPECT_EQ(model->RootNames(), (std::vector<std::string> { "a", "b" }));
    const auto& nodes = model->Nodes();
    ASSERT_EQ(nodes.size(), 3u);
    EXPECT_EQ(nodes[2]->Parent(), nodes[0].get());
    EXPECT_EQ(nodes[1]->Parent(), nullptr);
    const auto* c = dynamic_cast<const C3dNodeResV2*>(nodes[2].get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Tracks().rotationKeys.at(0).frame, 5);
    EXPECT_EQ(c->Alpha(), 255);
    // The description has no texture table, so the three uses come from the name each node
    // carries, one per node.
    EXPECT_EQ(Uses("m3.bmp"), 3);
}

TEST_F(ModelRes, FilesThatFailAnswerNullWithTheirBoxes)
{
    SRsmFile good;
    good.textures = { "m1.bmp" };
    good.nodes = { Node("root", "") };
    std::vector<std::uint8_t> notModel = WriteRsm(good);
    // Spoils the first byte of an otherwise valid file, so that only the check of the file's
    // signature can reject it.
    notModel[0] = 'X';
    SRsmFile newer = good;
    newer.minor = 6;
    SRsmFile corrupt = good;
    // The node has three vertices, so index 9 points outside them. The load fails, but unlike the
    // other two cases it shows no box.
    corrupt.nodes[0].faces[0].vertex[0] = 9;
    struct SCase {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* box;
    };
    const SCase cases[] = {
        { "notmodel.rsm", notModel, "모델파일이 아닙니다. 형식을 다시한번 확인해주세요." },
        { "newer.rsm", WriteRsm(newer), "지원되지 않는 버젼입니다. 내용물이 깨져있을 수 있습니다" },
        { "corrupt.rsm", WriteRsm(corrupt), nullptr },
    };
    for (const SCase& c : cases) {
        Write(c.name, c.bytes);
        // The sink keeps the boxes of all cases, so each case is measured by how many it adds.
        const std::size_t before = m_boxes.Boxes().size();
        EXPECT_EQ(m_mgr.GetFromString(c.name), nullptr) << c.name;
        const auto boxes = m_boxes.Boxes();
        ASSERT_EQ(boxes.size(), before + (c.box ? 1 : 0)) << c.name;
        if (c.box) {
            EXPECT_EQ(boxes.back().caption, "Error");
            EXPECT_EQ(boxes.back().text, c.box);
        }
    }
    EXPECT_EQ(m_mgr.GetFromString("missing.rsm"), nullptr);
    // Two boxes in total: one for the wrong signature and one for the version. Neither the corrupt
    // nor the missing file adds any.
    EXPECT_EQ(m_boxes.Boxes().size(), 2u);
    // The corrupt file's node was never made, so no texture use is left behind.
    EXPECT_EQ(Uses("m1.bmp"), -1);
}

TEST(ModelNormals, FaceAndSmoothedCornerNormals)
{
    // Two faces meeting at a right angle along the edge from vertex 0 to vertex 1.
    SModelMesh mesh;
    mesh.vertices = { { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 }, { 0, 0, 1 }, { 5, 5, 5 } };
    mesh.faces
        = { { { 0, 1, 2 }, {}, 0, 0, { 1 } }, { { 1, 0, 3 }, {}, 0, 0, { 1, 2 } }, { { 4, 4, 4 }, {}, 0, 0, { 1 } } };
    BuildModelNormals(mesh);
    ASSERT_EQ(mesh.faceNormals.size(), 3u);
    // Corner normals are stored three per face, so corner k of face f is entry 3 * f + k. Entries
    // 0 and 1 are the shared edge seen from the first face, and entry 5 is the second face's own
    // corner.
    ASSERT_EQ(mesh.cornerNormals.size(), 9u);
    // The sign follows the winding: for vertices 0, 1, 2 the edges run along x and y, and the
    // expected normal is the negative of their cross product.
    EXPECT_EQ(mesh.faceNormals[0], (std::array<float, 3> { 0, 0, -1 }));
    EXPECT_EQ(mesh.faceNormals[1], (std::array<float, 3> { 0, -1, 0 }));
    const float h = std::sqrt(0.5f);
    // The shared corners average both faces; the corners of one face alone keep its normal.
    for (const int corner : { 0, 1 }) {
        EXPECT_NEAR(mesh.cornerNormals[corner][1], -h, 1e-6f);
        EXPECT_NEAR(mesh.cornerNormals[corner][2], -h, 1e-6f);
    }
    EXPECT_EQ(mesh.cornerNormals[2], mesh.faceNormals[0]);
    EXPECT_EQ(mesh.cornerNormals[5], mesh.faceNormals[1]);
    // A degenerate face has a zero normal and no NaN spreads from it.
    EXPECT_EQ(mesh.faceNormals[2], (std::array<float, 3> {}));
    for (const auto& normal : mesh.cornerNormals) {
        EXPECT_TRUE(IsFinite(normal));
    }

    // Without a shared smoothing group each face keeps its own normal at the shared corners.
    mesh.faces[1].smoothingGroups = { 2 };
    // The same mesh is passed again, so the function has to start afresh. If it added to old
    // values, corner 0 would keep a share of the other face.
    BuildModelNormals(mesh);
    EXPECT_EQ(mesh.cornerNormals[0], mesh.faceNormals[0]);
    EXPECT_EQ(mesh.cornerNormals[3], mesh.faceNormals[1]);
    // Nor does a face without any group.
    mesh.faces[0].smoothingGroups.clear();
    BuildModelNormals(mesh);
    EXPECT_EQ(mesh.cornerNormals[0], mesh.faceNormals[0]);
}

TEST_F(ModelRes, AnimatedModelLoadsNodesAndTextures)
{
    SRsxFile desc;
    desc.frameCount = 2;
    desc.textures = { "r1.bmp", "r2.bmp", "unused.bmp" };
    desc.rootName = "hip";
    // "leg" stands before its parent "hip", so parents can only be linked once all nodes are
    // known.
    desc.nodes = { MakeRsxNode("leg", "hip", 2, 2, 1, false), MakeRsxNode("hip", "", 3, 2, 0, false),
        MakeRsxNode("loop", "loop", 1, 2, 0, true) };
    // Index 7 is dropped because the table has three entries. That leaves 0, 1 and 0: two uses of
    // r1 and one of r2.
    desc.nodes[0].textureIndexes = { 0, 1, 7, 0 };
    Write("walker.rsx", WriteRsx(desc));

    C3dAnimModelRes* model = m_mgr.GetAs<C3dAnimModelRes>("walker.rsx");
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->RootNames(), std::vector<std::string> { "hip" });
    EXPECT_EQ(model->Header().frameCount, 2);
    const auto& nodes = model->Nodes();
    ASSERT_EQ(nodes.size(), 3u);
    EXPECT_EQ(nodes[0]->parent, nodes[1].get());
    EXPECT_EQ(nodes[1]->children, std::vector<C3dAnimModelRes::SAnimNode*> { nodes[0].get() });
    EXPECT_EQ(nodes[2]->parent, nullptr);
    EXPECT_EQ(nodes[0]->textures.size(), 3u); // index 7 is outside the table
    // The expected value is a single zero normal, since the vector's one element is
    // value-initialized.
    EXPECT_EQ(nodes[0]->faceNormals, (std::vector<std::array<float, 3>>(1)));
    EXPECT_EQ(Uses("r1.bmp"), 2);
    EXPECT_EQ(Uses("r2.bmp"), 1);
    EXPECT_EQ(Uses("unused.bmp"), 0); // loaded, not used
    EXPECT_TRUE(model->GetFrameCache().empty()) << "filled by no load";
    EXPECT_EQ(model->GetName(), "");
    m_mgr.UnloadAll();
    EXPECT_EQ(g_TexMgr.Find("r1.bmp"), nullptr);
}

TEST_F(ModelRes, AnimatedModelWithABadMarkerIsDataCorrupt)
{
    SRsxFile desc;
    desc.textures = { "r1.bmp" };
    desc.nodes = { MakeRsxNode("a", "", 1, 0, 0, false), MakeRsxNode("b", "", 1, 0, 0, false) };
    desc.nodes[0].textureIndexes = { 0 };
    // Only the second node is damaged. The first is sound and refers to r1, so the last check
    // shows that a load failing midway leaves no texture behind in the manager.
    desc.nodes[1].endMarker = 0;
    Write("broken.rsx", WriteRsx(desc));
    EXPECT_EQ(m_mgr.GetFromString("broken.rsx"), nullptr);
    const auto boxes = m_boxes.Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Error");
    EXPECT_EQ(boxes[0].text, "data corrupt");
    EXPECT_EQ(Uses("r1.bmp"), -1);
}
