/*
 * Writes small map files into a temporary install root, loads them as a world and checks what
 * exists after the load, after each step and after the unload. A test edits the writer and the
 * host settings first, since writing the map and loading it take them as they stand. Models near
 * the start are built inside the load; the others are built by a thread and wait until OnProcess,
 * called here on the main thread, files them in the tree. Resources, hooks, factories and the path
 * finder are shared by the process, so setup and teardown reset them around every test.
 */
#include "modelfixture.h"

#include "3dlib/3dmodelres.h"
#include "appbase/setupsettings.h"
#include "resource/3dattr.h"
#include "resource/3dworldres.h"
#include "resource/gndres.h"
#include "support/attrwriter.h"
#include "support/gndwriter.h"
#include "support/worldwriter.h"
#include "world/3dactor.h"
#include "world/3dactorv1.h"
#include "world/3dground.h"
#include "world/gameobject.h"
#include "world/pathfinder.h"
#include "world/videoscreenlist.h"
#include "world/view.h"
#include "world/world.h"
#include "world/worldeffecthooks.h"
#include "world/worldobjectfactory.h"

#include <algorithm>
#include <thread>

namespace {

// Only views the bytes. Passing a temporary vector is fine as long as the text is used within the
// same full expression, as the WriteFile calls do.
std::string_view AsText(const std::vector<std::uint8_t>& bytes)
{
    return { reinterpret_cast<const char*>(bytes.data()), bytes.size() };
}

// Models are placed on the x-z plane. The node name has to match the node "box" written into the
// model file, and the scale of 1 keeps the model at its own size.
SWorldModel WorldLoadEntry(float x, float z, std::string model = "box.rsm")
{
    SWorldModel entry;
    entry.modelName = std::move(model);
    entry.nodeName = "box";
    entry.position[0] = x;
    entry.position[2] = z;
    entry.scale[0] = entry.scale[1] = entry.scale[2] = 1.0f;
    return entry;
}

// The loader tests: an 80 x 80-cell map (ground cells of 10, attribute cells of 5 at height
// -5) written into the install root, one small model, the world's resource types on the
// process's resource manager, the start cell at the world origin.
class WorldLoadTest : public ModelFixture {
protected:
    void SetUp() override
    {
        ModelFixture::SetUp();
        CResMgr& mgr = InstanceCResMgr();
        mgr.RegisterType("rsw", "", PrototypeOf<C3dWorldRes>());
        mgr.RegisterType("gat", "", PrototypeOf<C3dAttr>());
        mgr.RegisterType("gnd", "", PrototypeOf<CGndRes>());
        // The prefix makes a bare "box.rsm" resolve below the model folder, which is where the
        // file is written further down.
        mgr.RegisterType("rsm", "model\\", PrototypeOf<C3dModelResV1>());
        mgr.ErrorSink().SetChatLine([](const std::string&, std::uint32_t) {});
        // The manager outlives the tests, and the same file names return with other contents.
        // Anything still cached would be served in place of the files written here.
        mgr.UnloadAll();

        // 160 attribute cells of 5 cover the same 800 units as 80 ground cells of 10. The height
        // of -5 differs from the ground's 0, so a test can tell which of the two a value came
        // from.
        AttrWriter attr = AttrWriter::Grid(160, 160);
        for (CAttrCell& cell : attr.cells) {
            cell.h00 = cell.h10 = cell.h01 = cell.h11 = -5.0f;
        }
        m_root.WriteFile("data/m.gat", AsText(attr.Build()));
        m_root.WriteFile("data/m.gnd", AsText(GndWriter::Flat(80, 80).Build()));
        m_root.WriteFile("data/model/box.rsm", AsText(WriteRsm(FirstGeneration({ TriangleNode("box", "") }))));

        m_writer.world.versionMinor = 0; // no stored tree
        m_writer.world.attrFileName = "m.gat";
        m_writer.world.groundFileName = "m.gnd";
        m_host.worldFileName = "m.rsw";
        // With the start at (0, 0), a model placed at x alone lies exactly that far from the
        // start, so the distances can be read off the entries.
        m_host.cellToWorld = [](std::int32_t, std::int32_t, float& x, float& z) { x = z = 0.0f; };
        // Collects the percentages in the order they are sent; the host keeps this callback for
        // every load of the test.
        m_host.showProgress = [this](int percent) { m_progress.push_back(percent); };
        g_setupSettings.soundMode = 0;
    }
    void TearDown() override
    {
        // The world goes first, while the factories, the hooks and the resources that it and its
        // thread use are still in place.
        m_world.reset();
        SetWorldObjectFactory({});
        SetWorldEffectHooks({});
        g_PathFinder.SetAttr(nullptr);
        InstanceCResMgr().UnloadAll();
        ModelFixture::TearDown();
    }

    void WriteWorld(std::string_view name = "data/m.rsw") { m_root.WriteFile(name, AsText(m_writer.Build())); }
    bool LoadWorld()
    {
        // The new world is constructed before the assignment destroys the old one, so for a moment
        // both exist.
        m_world = std::make_unique<CWorld>();
        return m_world->Load(m_host);
    }
    // Steps the world until the thread's models are all filed (or a generous limit passes).
    void StepUntilFiled(int expected)
    {
        // The limit turns a thread that never finishes into a failed check instead of a hang. It
        // passes silently, so callers must check the count themselves.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (m_world->ModelsInTree() < expected && std::chrono::steady_clock::now() < limit) {
            // The thread only builds models; they enter the count and the tree through this call,
            // so waiting without it would never end.
            m_world->OnProcess();
            std::this_thread::yield();
        }
    }

    WorldWriter m_writer;
    SWorldLoadHost m_host;
    std::vector<int> m_progress;
    std::unique_ptr<CWorld> m_world;
};

TEST_F(WorldLoadTest, EachLoadErrorStopsAtItsStepWithItsText)
{
    struct SCase {
        const char* text;
        std::function<void(WorldWriter&, SWorldLoadHost&)> change;
        // Tells whether the failing step comes after the attribute file was read. What was loaded
        // by then stays with the world until Unload.
        bool keepsAttr;
    };
    // The rows follow the order of the load: world file, attribute name, attribute file, ground
    // name, ground file. A path that climbs out of the data folder fails like an unknown name, and
    // the last row names a file that exists but isn't a ground.
    const SCase cases[] = {
        { "world에 NULL값이 들어왔습니다", [](WorldWriter&, SWorldLoadHost& h) { h.worldFileName = "none.rsw"; },
            false },
        { "world에 NULL값이 들어왔습니다", [](WorldWriter&, SWorldLoadHost& h) { h.worldFileName = "..\\m.rsw"; },
            false },
        { "attr 파일이 rsw 내에 지정되어 있지 않습니다", [](WorldWriter& w, SWorldLoadHost&) { w.world.attrFileName.clear(); },
            false },
        { "attr 파일 읽기에 실패", [](WorldWriter& w, SWorldLoadHost&) { w.world.attrFileName = "none.gat"; }, false },
        { "gnd 파일이 rsw 내에 지정되어 있지 않습니다", [](WorldWriter& w, SWorldLoadHost&) { w.world.groundFileName.clear(); },
            true },
        { "ground에 NULL이 들어왔습니다.", [](WorldWriter& w, SWorldLoadHost&) { w.world.groundFileName = "none.gnd"; },
            true },
        { "맵이 옛 버젼입니다", [](WorldWriter& w, SWorldLoadHost&) { w.world.groundFileName = "m.gat"; }, true },
    };
    // A player factory and a model are supplied on purpose. Without them, the checks for no player
    // and no models would pass even if the load had run on.
    SetWorldObjectFactory({ [] { return std::make_unique<CGameObject>(); }, {}, {} });
    m_writer.world.models = { WorldLoadEntry(0, 0) };
    for (const SCase& c : cases) {
        // Each case changes its own copies, so that one broken setting doesn't carry over into the
        // next.
        WorldWriter writer = m_writer;
        SWorldLoadHost host = m_host;
        c.change(writer, host);
        m_root.WriteFile("data/m.rsw", AsText(writer.Build()));
        // Every case writes the same file name, so the copy cached by the case before has to go or
        // its contents would be loaded again.
        InstanceCResMgr().UnloadAll();
        const std::size_t boxesBefore = m_boxes.Boxes().size();
        CWorld world;
        EXPECT_FALSE(world.Load(host)) << c.text;
        EXPECT_EQ(world.LoadError(), c.text);
        EXPECT_EQ(m_boxes.Boxes().size(), boxesBefore) << "the caller shows the error, in its own box";
        EXPECT_EQ(world.Ground(), nullptr) << c.text;
        EXPECT_EQ(world.ModelsInTree(), 0) << c.text;
        EXPECT_FALSE(world.HasModelThread()) << c.text;
        EXPECT_EQ(world.Player(), nullptr) << c.text;
        EXPECT_EQ(world.Attr() != nullptr, c.keepsAttr) << c.text;
        // A world whose load failed halfway must still bear a step and an unload.
        world.OnProcess();
        world.Unload();
        EXPECT_EQ(g_PathFinder.Attr(), nullptr) << "the finder never keeps a map the world let go";
    }
}

TEST_F(WorldLoadTest, NearModelsAreBuiltByTheLoadAndFarOnesNearestFirstByTheThread)
{
    SetWorldObjectFactory({ [] { return std::make_unique<CGameObject>(); }, {}, {} });
    // Listed out of order on purpose: the distances are 300, 200 and 200.001, so file order and
    // nearest-first order differ. The limit of 200 is inclusive, which puts the second entry in
    // the load and the third, a hair further out, in the thread.
    m_writer.world.models = { WorldLoadEntry(300, 0), WorldLoadEntry(200, 0), WorldLoadEntry(0, 200.001f) };
    WriteWorld();
    ASSERT_TRUE(LoadWorld());
    // The progress runs over all three entries, a third at a time and cut to whole numbers,
    // although just one of them is built here.
    EXPECT_EQ(m_progress, (std::vector<int> { 33, 66, 100 }));
    EXPECT_EQ(m_world->ModelsInTree(), 1) << "only the model exactly 200 away is built before the map shows";
    EXPECT_EQ(m_world->PlacedModel(0)->Position()[0], 200.0f);
    EXPECT_NE(m_world->Player(), nullptr);
    // The path finder borrows the world's attributes, which is why Unload has to take them away
    // from it again.
    EXPECT_EQ(g_PathFinder.Attr(), m_world->Attr());

    StepUntilFiled(3);
    ASSERT_EQ(m_world->ModelsInTree(), 3);
    EXPECT_EQ(m_world->PlacedModel(1)->Position()[2], 200.001f) << "nearest first";
    EXPECT_EQ(m_world->PlacedModel(2)->Position()[0], 300.0f);
    std::size_t filed = 0;
    m_world->Root().ForEach([&filed](SWorldTreeNode& node) { filed += node.models.size(); });
    // At least, not exactly: a model whose box reaches into several leaves is filed in each of
    // them.
    EXPECT_GE(filed, 3u) << "the step files the thread's models in the tree";

    m_world->Unload();
    EXPECT_EQ(m_world->Ground(), nullptr);
    EXPECT_EQ(m_world->Player(), nullptr);
    EXPECT_EQ(m_world->ModelsInTree(), 0);
    EXPECT_EQ(g_PathFinder.Attr(), nullptr);
}

TEST_F(WorldLoadTest, AShownModelLeavesTheThreadsModelsInPlace)
{
    SetWorldObjectFactory({ [] { return std::make_unique<CGameObject>(); }, {}, {} });
    // One model at the start for the load, and two beyond 200 for the thread.
    m_writer.world.models = { WorldLoadEntry(300, 0), WorldLoadEntry(0, 0), WorldLoadEntry(400, 0) };
    WriteWorld();
    ASSERT_TRUE(LoadWorld());
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Waits without stepping the world, so both models stay in the pending state that this test
    // needs.
    while (m_world->ModelsPending() < 2 && std::chrono::steady_clock::now() < limit) {
        std::this_thread::yield();
    }
    ASSERT_EQ(m_world->ModelsPending(), 2) << "built by the thread, not yet filed";

    const auto* trap = InstanceCResMgr().GetAs<C3dModelRes>("box.rsm");
    ASSERT_NE(trap, nullptr);
    auto owned = std::make_unique<C3dActorV1>();
    owned->Init(*trap);
    // Ownership moves to the world on the next line; the plain pointer is kept to look the model
    // up in the tree.
    const C3dActor* shown = owned.get();
    m_world->AddShownModel(std::move(owned));
    // Counts the places where a model is filed over all nodes, so 0 means that it is gone from the
    // whole tree and not just from one leaf.
    const auto filedCount = [this](const C3dActor* model) {
        std::size_t count = 0;
        m_world->Root().ForEach([&](SWorldTreeNode& node) { count += std::ranges::count(node.models, model); });
        return count;
    };
    EXPECT_GE(filedCount(shown), 1u);
    StepUntilFiled(3);
    // A shown model is filed in the tree but not counted here: the three are the one from the load
    // and the two from the thread.
    ASSERT_EQ(m_world->ModelsInTree(), 3) << "the models the thread built are not lost";
    EXPECT_EQ(m_world->PlacedModel(2)->Position()[0], 400.0f);

    m_world->RemoveShownModel(shown);
    // From here on the pointer is only compared, never followed, as the world has let the model
    // go.
    EXPECT_EQ(filedCount(shown), 0u);
    EXPECT_GE(filedCount(m_world->PlacedModel(1)), 1u);
}

TEST_F(WorldLoadTest, UnloadKeepsTheResourcesUsedWithinTheIdleLimit)
{
    m_writer.world.models = { WorldLoadEntry(0, 0) };
    WriteWorld();
    // With no thread running, nothing can add to the cache between counting it and comparing it.
    m_host.allowModelThread = false;
    ASSERT_TRUE(LoadWorld());
    CResMgr& resources = InstanceCResMgr();
    const std::size_t loaded = resources.CachedCount();
    ASSERT_GT(loaded, 0u);
    m_world->Unload();
    // A move to the next map finds the model and the map's files still cached.
    EXPECT_EQ(resources.CachedCount(), loaded);
    m_clock.AdvanceMs(15001);
    // The world is empty by now, but Unload still goes through the resource cache. After 15001 ms
    // without use, everything in it is past the idle limit.
    m_world->Unload();
    EXPECT_EQ(resources.CachedCount(), 0u);
}

TEST_F(WorldLoadTest, AMapWithoutModelsSendsNoProgressAndItsThreadEndsAtOnce)
{
    WriteWorld();
    ASSERT_TRUE(LoadWorld());
    // The percentage is a share of the models, so with none there is no step to report.
    EXPECT_TRUE(m_progress.empty());
    // Returns once the thread has ended and been put away, after which HasModelThread must say no.
    m_world->WaitForModelThread();
    EXPECT_FALSE(m_world->HasModelThread());
    EXPECT_EQ(m_world->ModelsInTree(), 0);
    EXPECT_EQ(m_world->Player(), nullptr) << "no player factory, no player";
}

TEST_F(WorldLoadTest, WithoutTheThreadEveryModelIsFiledBeforeTheLoadReturns)
{
    for (int i = 0; i < 5; ++i) {
        // The distances run from 0 to 400, so the last two lie beyond the 200 that normally
        // separates the load from the thread.
        m_writer.world.models.push_back(WorldLoadEntry(100.0f * float(i), 0));
    }
    // A model file that can't be found costs just that one entry: the load still succeeds and five
    // of the six are counted.
    m_writer.world.models.push_back(WorldLoadEntry(0, 0, "missing.rsm"));
    WriteWorld();
    m_host.allowModelThread = false;
    ASSERT_TRUE(LoadWorld());
    EXPECT_FALSE(m_world->HasModelThread());
    EXPECT_EQ(m_world->ModelsInTree(), 5) << "far ones too; the missing model is skipped";
    EXPECT_EQ(m_world->ModelsPending(), 0);
}

// Video screens by name and place, as the world registers them.
class RecordingScreens final : public IVideoScreenList {
public:
    // Keeps a reference to the test's vector because the world owns this object and destroys it;
    // the vector must live longer than the world.
    explicit RecordingScreens(std::vector<std::pair<std::string, float>>& screens)
        : m_screens(screens)
    {
    }
    void Register(std::string_view textureName, const std::array<float, 3>& position) override
    {
        // Only x is recorded, which is enough as the models that use it are placed along that
        // axis. No lock is taken although the thread may call this, so the vector is read only
        // after all models are filed.
        m_screens.emplace_back(textureName, position[0]);
    }
    void Step(const std::array<float, 3>*) override { }

private:
    std::vector<std::pair<std::string, float>>& m_screens;
};

TEST_F(WorldLoadTest, AModelsVideoScreensPlayAtItsPlaceNearOrFar)
{
    std::vector<std::pair<std::string, float>> screens;
    // Set before the load, because the world's list has to exist when its first model registers a
    // screen.
    SetVideoScreenListFactory([&screens] { return std::make_unique<RecordingScreens>(screens); });
    SRsmFile screen = FirstGeneration({ TriangleNode("box", "") });
    // The texture's video ending is what makes it a screen; the model is otherwise the plain box.
    screen.textures.push_back("wall.bik");
    m_root.WriteFile("data/model/screen.rsm", AsText(WriteRsm(screen)));
    m_writer.world.models = { WorldLoadEntry(0, 0, "screen.rsm"), WorldLoadEntry(300, 0, "screen.rsm") };
    WriteWorld();
    ASSERT_TRUE(LoadWorld());
    StepUntilFiled(2);
    ASSERT_EQ(m_world->ModelsInTree(), 2);
    const std::vector<std::pair<std::string, float>> expected = { { "wall.bik", 0.0f }, { "wall.bik", 300.0f } };
    EXPECT_EQ(screens, expected) << "once each, the near one by the load, the far one by the thread";
    // The list held by the world refers to the local vector, so the world has to go before this
    // test returns and not as late as TearDown.
    m_world.reset();
    SetVideoScreenListFactory({});
}

TEST_F(WorldLoadTest, UnloadWhileTheThreadBuildsLeavesNothingBehind)
{
    for (int i = 0; i < 500; ++i) {
        // A block of 25 columns from x = 201 to 225 and 20 rows from z = -10 to 9. The closest is
        // just over 200 away, so all 500 are left to the thread.
        m_writer.world.models.push_back(WorldLoadEntry(201.0f + float(i % 25), float(i / 25) - 10.0f));
    }
    WriteWorld();
    ASSERT_TRUE(LoadWorld());
    // Stepping while the thread still builds lets some models be filed and others wait, so Unload
    // meets both kinds.
    for (int step = 0; step < 20; ++step) {
        m_world->OnProcess();
    }
    m_world->Unload();
    EXPECT_FALSE(m_world->HasModelThread());
    EXPECT_EQ(m_world->ModelsInTree(), 0);
    EXPECT_EQ(m_world->ModelsPending(), 0);
    // A step after the unload must cope with a world that has no tree content and no thread.
    m_world->OnProcess();
}

TEST_F(WorldLoadTest, LeafHeightsComeFromTheDataOrFromTheStoredTree)
{
    m_writer.world.models = { WorldLoadEntry(12, 12) };
    WriteWorld();
    ASSERT_TRUE(LoadWorld());
    EXPECT_EQ(m_world->ModelsInTree(), 1);
    const C3dActor* model = m_world->PlacedModel(0);
    SWorldTreeNode* leaf = nullptr;
    // Leaves the last leaf that holds the model in the pointer. If there are several, any of them
    // will do for the height checks.
    m_world->Root().ForEach([&](SWorldTreeNode& node) {
        if (node.IsLeaf() && !node.models.empty()) {
            leaf = &node;
        }
    });
    ASSERT_NE(leaf, nullptr);
    // The low side takes the smaller of the attribute height and the model's own box, as height
    // runs towards negative y.
    EXPECT_EQ(leaf->boxMin[1], std::min(-5.0f, model->WorldBox()[1])) << "attribute heights and the model";
    EXPECT_EQ(leaf->boxMax[1], std::max(0.0f, model->WorldBox()[4])) << "the ground at 0";
    // The parent still carries 999999, so the fitted height stays with the leaf and isn't passed
    // up.
    EXPECT_EQ(leaf->parent->boxMax[1], 999999.0f);
    m_world.reset();

    m_writer.world.versionMinor = 1;
    m_writer.world.quadTree.assign(SWorldTreeNode::kNodeCount, SWorldQuadBox {});
    // Stored boxes follow the tree's order, with the root at 0 and its first child at 1. A height
    // of 42 couldn't come from this map's data, so finding it proves that the box was read.
    m_writer.world.quadTree[1].centre[1] = 42.0f;
    // A second name is used because the first file is still in the resource cache and would be
    // returned unchanged.
    WriteWorld("data/s.rsw");
    m_host.worldFileName = "s.rsw";
    ASSERT_TRUE(LoadWorld());
    EXPECT_TRUE(m_world->HasStoredTree());
    EXPECT_EQ(m_world->Root().children[0]->centre[1], 42.0f);
    // With a stored tree no node may be left flagged as changed after the load.
    m_world->Root().ForEach([](SWorldTreeNode& node) { EXPECT_EQ(node.changed, 0); });
}

TEST_F(WorldLoadTest, TheWorldFilesColoursReachTheMapEnvironmentOnEveryEntry)
{
    m_writer.world.versionMajor = 1;
    m_writer.world.versionMinor = 9;
    m_writer.world.diffuse[0] = 0.25f;
    m_writer.world.ambient[2] = 0.75f;
    WriteWorld();
    ASSERT_TRUE(LoadWorld());
    EXPECT_EQ(g_MapEnvironment.TargetFactors()[0], 0.25f);
    EXPECT_EQ(g_MapEnvironment.Ambient()[2], 0.75f);

    // Keeps the first world alive through the second load, so that its resource stays in use and
    // in the cache.
    auto first = std::move(m_world);
    // Wiped so that the colours can come only from the second load. Colours applied just when the
    // file is parsed would be lost here, as a cached file isn't parsed again.
    g_MapEnvironment = CMapEnvironment {};
    ASSERT_TRUE(LoadWorld()) << "the world resource is cached now";
    EXPECT_EQ(g_MapEnvironment.TargetFactors()[0], 0.25f);
    EXPECT_EQ(g_MapEnvironment.Ambient()[2], 0.75f);
}

TEST_F(WorldLoadTest, EffectSourcesBecomeRegisteredEffectsOrEmittersAndSoundsNeedTheSoundMode)
{
    SWorldEffect registered;
    registered.effectType = 7;
    SWorldEffect other;
    other.effectType = 8;
    m_writer.world.effects = { registered, other };
    m_writer.world.sounds = { SWorldSound {} };
    WriteWorld();
    std::vector<int> created;
    int toolRuns = 0;
    int emitters = 0;
    // The first hook claims type 7, which is then created directly through the second. Type 8
    // isn't claimed and goes to the object factory as an emitter.
    SetWorldEffectHooks({ [](int id) { return id == 7; },
        [&created](int id, const std::array<float, 3>&) { created.push_back(id); }, [&toolRuns] { ++toolRuns; }, {},
        {} });
    SetWorldObjectFactory({ {},
        [&emitters](const SWorldEffect&) {
            ++emitters;
            return std::make_unique<CGameObject>();
        },
        [&emitters](const SWorldSound&) {
            // Sounds add 100 and effects 1, so a single counter shows how many of each were made.
            emitters += 100;
            return std::make_unique<CGameObject>();
        } });
    ASSERT_TRUE(LoadWorld());
    EXPECT_EQ(created, std::vector<int> { 7 });
    EXPECT_EQ(emitters, 1) << "no sound emitters while the sound mode is 0";
    EXPECT_EQ(toolRuns, 1);
    EXPECT_EQ(m_world->ObjectCount(), 1u);

    g_setupSettings.soundMode = 1;
    // Without this the emitter from the load would remain and the object count would be 3 instead
    // of 2.
    m_world->ClearObjects();
    m_world->AddSoundAndEffectMakers();
    // 1 from the load, then 1 for the effect and 100 for the sound that the mode now lets through.
    EXPECT_EQ(emitters, 102);
    EXPECT_EQ(m_world->ObjectCount(), 2u);
    g_setupSettings.soundMode = 0;
}

TEST_F(WorldLoadTest, TheCameraKeepsItsEyeAboveTheLoadedGround)
{
    WriteWorld();
    ASSERT_TRUE(LoadWorld());
    // A local view dies at the end of the test and so never outlives the world it points to.
    CView view { 1 };
    view.Reset();
    view.SetWorld(m_world.get());
    // At pitch 30 and distance 300 the eye would come to y = 300 * sin 30 = 150, far below the
    // ground, as larger y is lower.
    view.SetDestinationPitch(30.0f); // looking up from below the look-at point
    for (int i = 0; i < 100; ++i) {
        view.Update();
    }
    // The eye stops at the attribute height of -5 and not at the ground's 0, which shows which of
    // the two heights the camera follows.
    EXPECT_EQ(view.Eye()[1], -5.0f) << "lifted to the attribute height at the eye";
    view.SetDestinationPitch(-45.0f);
    for (int i = 0; i < 100; ++i) {
        view.Update();
    }
    // Back at -45 the eye rises to about -212, clear of the ground, so the lift must no longer
    // hold it at -5.
    EXPECT_LT(view.Eye()[1], -100.0f) << "above the ground it stays where it is";
    view.Render(true);
}

} // namespace
