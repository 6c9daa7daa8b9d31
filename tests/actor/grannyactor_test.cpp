/*
 * Tests monsters and corpses drawn from 3D models, in two stages. The first fixture has no model
 * to load, which is enough for turning, choice of animation, picking and fading. The second
 * installs a fake model runtime with small hand-made files, so that playback, mesh drawing,
 * lighting and guild emblems can be followed through the render queue. There the fake, the job
 * name hook and the file type must be in place before an actor is made, and teardown undoes them
 * only after actors and cached resources are gone.
 */
#include "actordoubles.h"

#include "3dlib/3dgrannymodelres.h"
#include "3dlib/grannymodelholder.h"
#include "3dlib/matrix.h"
#include "actor/3dgrannygameactor.h"
#include "actor/grannycorpse3d.h"
#include "actor/grannydraw.h"
#include "gamedata/guildmgr.h"
#include "resource/emblemres.h"
#include "resource/resmgr.h"
#include "support/bmpwriter.h"
#include "support/fakegrannyruntime.h"
#include "support/tempinstallroot.h"
#include "world/actorpicknode.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <cmath>
#include <numbers>

namespace {

// The model runtime of this build reads no model file: every actor of this fixture has no model.
class GrannyActorTest : public ActorWorldFixture {
protected:
    // The world owns the actor, so the returned pointer is only borrowed and ends with the world's
    // objects.
    C3dGrannyGameActor* Monster(float facing)
    {
        auto* actor = static_cast<C3dGrannyGameActor*>(
            m_world->AddActor(std::make_unique<C3dGrannyGameActor>("monster_3.gr2")));
        actor->m_dirAngle = facing;
        return actor;
    }
};

// Answers for job 1324 alone, with the stand_2.gr2 file that the fixture below adds; other jobs
// get an empty name.
std::string GrannyActorJobName(int job)
{
    return job == 1324 ? "stand_2.gr2" : std::string();
}

// Actors of model kind 2 over a fake model runtime: one rigid mesh without textures, a stand
// motion and an attack motion that lasts one second.
class GrannyModelActorTest : public GrannyActorTest {
protected:
    void SetUp() override
    {
        GrannyActorTest::SetUp();
        // Comes before any model is loaded, because loading and instancing go through whichever
        // runtime is installed at that moment.
        plat::InstallGrannyRuntime(&m_fake);
        C3dGrannyModelRes::SetJobNameHook(&GrannyActorJobName);
        InstanceCResMgr().RegisterType("gr2", "model\\3dmob\\", PrototypeOf<C3dGrannyModelRes>());
        AddFile("3dmob/mob_2.gr2", Model(1));
        AddFile("3dmob/stand_2.gr2", Motion(0));
        AddFile("3dmob_bone/2_attack.gr2", Motion(1));
    }
    void TearDown() override
    {
        // The order matters: actors hold instances and controls made from the cached models, so
        // they go first, then the cached resources, then the model holder. Only after all three
        // can the count of live handles be expected to be zero, and the fake must stay installed
        // until then to take the releases.
        m_world->ClearObjects();
        InstanceCResMgr().UnloadAll();
        g_GrannyModelHolder.Clear();
        C3dGrannyModelRes::SetJobNameHook(nullptr);
        EXPECT_EQ(m_fake.LiveHandles(), 0u);
        plat::InstallGrannyRuntime(nullptr);
        GrannyActorTest::TearDown();
    }

    // A file whose bytes are its own name, so that the fake finds it by name.
    void AddFile(const std::string& path, plat::GrannyFileInfo info)
    {
        m_root.WriteFile("data/model/" + path, path);
        m_fake.AddFile(path, std::move(info));
    }
    // A model of `meshes` rigid one-triangle meshes without textures.
    static plat::GrannyFileInfo Model(int meshes)
    {
        plat::GrannyFileInfo model;
        plat::GrannyModel body;
        body.skeleton.bones = 1;
        plat::GrannyMesh mesh;
        mesh.name = "body";
        mesh.indices = { 0, 1, 2 };
        mesh.vertices.resize(3);
        body.meshes.assign(std::size_t(meshes), mesh);
        model.models = { body };
        return model;
    }
    static plat::GrannyFileInfo Motion(float seconds)
    {
        plat::GrannyFileInfo info;
        // The motion file carries a one-bone skeleton like the one in Model, next to its single
        // animation.
        info.models.emplace_back().skeleton.bones = 1;
        info.animations.push_back({ "motion", seconds });
        return info;
    }
    C3dGrannyGameActor* ModelMonster(const char* model = "mob_2.gr2", int job = 1002)
    {
        auto* actor
            = static_cast<C3dGrannyGameActor*>(m_world->AddActor(std::make_unique<C3dGrannyGameActor>(model)));
        actor->SetBasicLook(job, 0, 0);
        return actor;
    }
    // The textures of the triangle lists queued so far, in queue order per list.
    std::vector<const CTexture*> QueuedMeshTextures() const
    {
        // Entries of other primitive types, such as sprite quads, are left out. A mesh without a
        // texture still adds a null entry, so the size of the result is the number of meshes
        // queued.
        std::vector<const CTexture*> out;
        for (int l = 0; l < int(RenderList::Count); ++l) {
            const auto list = RenderList(l);
            for (std::size_t i = 0; i < m_renderer->QueuedCount(list); ++i) {
                const auto* prim = static_cast<const SRenderPrim*>(m_renderer->QueuedEntry(list, i));
                if (prim->primitiveType == kPrimTriangleList) {
                    out.push_back(prim->texture);
                }
            }
        }
        return out;
    }

    TempInstallRoot m_root;
    // The runtime is installed by address, so TearDown has to uninstall it before this member is
    // destroyed.
    FakeGrannyRuntime m_fake;
};

TEST_F(GrannyActorTest, TheModelTurnsSmoothlyOutsideItsDeadZone)
{
    C3dGrannyGameActor* actor = Monster(90);
    // The checked values fit a target yaw of 180 - facing. Facing 90 gives 90; facing 100 gives
    // 80, only 10 away, so nothing moves. Facing 180 gives 0, and the model closes in by 6 degrees
    // a call: 84, then 78.
    actor->TurnTowardFacing();
    EXPECT_FLOAT_EQ(actor->m_modelYaw, 90);
    actor->m_dirAngle = 100; // 10 degrees: within the dead zone
    actor->TurnTowardFacing();
    EXPECT_FLOAT_EQ(actor->m_modelYaw, 90);
    actor->m_dirAngle = 180;
    actor->TurnTowardFacing();
    EXPECT_FLOAT_EQ(actor->m_modelYaw, 84);
    actor->TurnTowardFacing();
    EXPECT_FLOAT_EQ(actor->m_modelYaw, 78);
    for (int step = 0; step < 20; ++step) {
        actor->TurnTowardFacing();
    }
    // Adding 360 first keeps a yaw just below zero usable: -6 becomes 354, which counts as 6
    // degrees off. The model may stop anywhere within 12 degrees of the target, since the dead
    // zone ends the turning early.
    const float off = std::fmod(actor->m_modelYaw + 360, 360.0f);
    EXPECT_TRUE(off <= 12 || off >= 348) << off;

    // The facing itself is brought into one turn and written back: 725 - 2 x 360 = 5.
    actor->m_dirAngle = 725;
    actor->TurnTowardFacing();
    EXPECT_FLOAT_EQ(actor->m_dirAngle, 5);
    // A NaN facing must not reach the yaw. The yaw is built up from its previous value, so it
    // would stay NaN for every later step.
    actor->m_dirAngle = std::nanf("");
    actor->TurnTowardFacing();
    EXPECT_TRUE(std::isfinite(actor->m_modelYaw));
}

TEST_F(GrannyActorTest, ActionsPickAnimationsAndASlowAttackNeedsAPositiveSpeed)
{
    // Each row holds an action and its animation. Actions 80 and 88 share attack animation 2, and
    // 16 gets animation 0, the same as action 0.
    const int table[][2] = { { 0, 0 }, { 8, 1 }, { 24, 5 }, { 32, 11 }, { 40, 12 }, { 48, 4 }, { 64, 3 }, { 80, 2 },
        { 88, 2 }, { 16, 0 } };
    for (const auto& row : table) {
        EXPECT_EQ(C3dGrannyGameActor::AnimationOfAction(row[0]), row[1]) << row[0];
    }
    C3dGrannyGameActor* actor = Monster(0);
    actor->SetMotionDelay(80, 0, 1);
    EXPECT_EQ(actor->m_animIndex, 2);
    EXPECT_EQ(actor->m_actionKind, 2);
    // Zeroed so that only the 500 ms added next can show in the result.
    actor->m_animTime = 0;
    m_clock.AdvanceMs(500);
    actor->m_attackSpeed = 0.5f;
    actor->ProcessMotion();
    EXPECT_FLOAT_EQ(actor->m_animTime, 2.0f); // 2 x 0.5 s / 0.5
    EXPECT_FALSE(actor->m_motionDone);
    // Zero and negative speeds would divide by zero or run the clock backwards, and 1 is not a
    // slow attack. In all three cases the animation time stays at 2, although the clock moves on.
    for (const float speed : { 0.0f, -1.0f, 1.0f }) {
        actor->m_attackSpeed = speed;
        m_clock.AdvanceMs(500);
        actor->ProcessMotion();
        EXPECT_FLOAT_EQ(actor->m_animTime, 2.0f) << speed;
    }
    actor->SetMotionDelay(0, 0, 0);
    actor->ProcessMotion();
    EXPECT_TRUE(actor->m_motionDone);
}

TEST_F(GrannyActorTest, ModelsNamedNinetyAreTippedByAQuarterTurn)
{
    // The part "_90_" in the name selects the quarter turn; a name without it is tipped by a half
    // turn.
    EXPECT_FLOAT_EQ(GrannyTipRadians("bug_90_3.gr2"), std::numbers::pi_v<float> / 2);
    EXPECT_FLOAT_EQ(GrannyTipRadians("bug_3.gr2"), std::numbers::pi_v<float>);
    SGrannyPlacement placement;
    placement.tipRadians = std::numbers::pi_v<float> / 2;
    placement.yawDegrees = -180;
    placement.position = { 5, 6, 7 };
    const CMatrix matrix = GrannyModelMatrix(placement);
    const float up[3] = { 0, 1, 0 };
    // The tipped up vector lies flat along z: x stays at the position's 5, and z ends one unit
    // from 7. Either side is accepted, so the test does not depend on the turning sense.
    const std::array<float, 3> turned = matrix.Apply(up);
    EXPECT_NEAR(turned[0], 5, 1e-5f);
    EXPECT_NEAR(std::abs(turned[2] - 7), 1, 1e-5f);
}

TEST_F(GrannyActorTest, AMonsterWithoutItsModelDrawsNothingButCanBePicked)
{
    C3dGrannyGameActor* actor = Monster(0);
    actor->SetBasicLook(1002, 0, 0);
    EXPECT_EQ(actor->m_modelRes, nullptr);
    actor->m_pickable = 1;
    // The pick node is shared by the whole process, so it is emptied before drawing to make the
    // count exact, and again at the end to leave no record of this actor behind.
    g_ActorPickNode.Clear();
    actor->Render(LookAtOrigin(100, 300));
    EXPECT_TRUE(Quads().empty());
    EXPECT_EQ(g_ActorPickNode.RecordCount(), 1u);
    // The job alone decides the model mode here: 1181 selects mode 1 even though no model could be
    // loaded.
    actor->SetBasicLook(1181, 0, 0);
    EXPECT_EQ(actor->m_modelMode, 1);
    g_ActorPickNode.Clear();
}

TEST_F(GrannyActorTest, CorpseFadesFromStep357AndEndsOnStep602)
{
    auto* corpse = static_cast<CGrannyCorpse3d*>(m_world->AddObject(std::make_unique<CGrannyCorpse3d>("m_3.gr2")));
    // Steps count from 1 but the corpse counts from 0, so step n runs with count n - 1. The
    // checked alphas fit 600 - count: 244 at count 356 and 0 at count 600. The call after that,
    // count 601, is step 602 and returns false.
    for (int step = 1; step <= 356; ++step) {
        ASSERT_TRUE(corpse->OnProcess());
    }
    EXPECT_EQ(corpse->m_modelAlpha, 255);
    EXPECT_TRUE(corpse->OnProcess()); // count 356
    EXPECT_EQ(corpse->m_modelAlpha, 244);
    int step = 357;
    while (corpse->OnProcess()) {
        ++step;
    }
    // The loop adds one for each call that returned true, so it stops at 601; the call that
    // returned false is the extra one.
    EXPECT_EQ(step + 1, 602);
    EXPECT_EQ(corpse->m_modelAlpha, 0);
    corpse->Render(LookAtOrigin(100, 300)); // no model: nothing
}

TEST_F(GrannyModelActorTest, EachActorAnimatesItsOwnInstanceAndAPlayedOutAttackReturnsToStand)
{
    C3dGrannyGameActor* first = ModelMonster();
    C3dGrannyGameActor* second = ModelMonster();
    ASSERT_NE(first->m_modelRes, nullptr);
    ASSERT_NE(first->m_modelInstance, nullptr);
    // Both actors use the same model file but need separate instances; with a shared one, the
    // attack of one would move the other.
    EXPECT_NE(first->m_modelInstance, second->m_modelInstance);

    first->SetMotionDelay(80, 0, 1); // the attack, played once
    second->SetMotionDelay(80, 0, 1);
    // Kept to show below that the same control is still playing after the first step, and has not
    // been started again.
    plat::GrannyControl* attack = first->m_controls[C3dGrannyGameActor::kAttackAnimation];
    ASSERT_NE(attack, nullptr);
    EXPECT_EQ(attack->instance, first->m_modelInstance);

    // A slow attack stretches the clock; part-way it goes on.
    first->m_attackSpeed = 0.5f;
    // By the rule 2 x elapsed / speed, 100 ms at speed 0.5 move the attack 0.4 s into its one
    // second, so it goes on. The next 300 ms add 1.2 s and carry it past the end.
    m_clock.AdvanceMs(100);
    first->ProcessMotion();
    EXPECT_EQ(first->m_controls[C3dGrannyGameActor::kAttackAnimation], attack);
    EXPECT_FLOAT_EQ(first->m_attackSpeed, 0.5f);

    // Played out, the sampling frees the attack's control; the actor stands again at full speed.
    m_clock.AdvanceMs(300);
    first->ProcessMotion();
    EXPECT_EQ(first->m_controls[C3dGrannyGameActor::kAttackAnimation], nullptr);
    ASSERT_NE(first->m_controls[0], nullptr);
    // In Granny a loop count of 0 repeats without end, as a stand motion must.
    EXPECT_EQ(first->m_controls[0]->loopCount, 0);
    EXPECT_EQ(first->m_controls[0]->instance, first->m_modelInstance);
    EXPECT_FLOAT_EQ(first->m_attackSpeed, 1.0f);
    // The other actor's attack is its own and still plays.
    EXPECT_NE(second->m_controls[C3dGrannyGameActor::kAttackAnimation], nullptr);

    // New actions stop what is kept, never the freed control (the fake fails a double free).
    first->SetMotionDelay(0, 0, 0);
    second->SetMotionDelay(0, 0, 0);
}

// A drawn model is picked over its screen rectangle, which jobs 1181 and 1284 widen to 30
// units; the rectangle lies around the model's centre, 2 units off the actor's position.
TEST_F(GrannyModelActorTest, ADrawnModelIsPickedOverItsScreenRectangle)
{
    C3dGrannyGameActor* actor = ModelMonster("mob_2.gr2", 1284);
    actor->m_pickable = 1;
    g_ActorPickNode.Clear();
    const CMatrix view = LookAtOrigin(100, 300);
    actor->Render(view);
    float sx = 0, sy = 0, rhw = 0;
    // Gives the screen point to pick at, and the depth from which the size of one world unit in
    // pixels is worked out below.
    g_Renderer->ProjectPoint(actor->m_pos.data(), view, sx, sy, rhw);
    const float unit = g_Renderer->ProjectionX() * rhw;
    ASSERT_EQ(g_ActorPickNode.RecordCount(), 1u);
    const SPickRecord* record = g_ActorPickNode.Pick(sx, sy);
    ASSERT_NE(record, nullptr);
    // A square of 30 units reaches 15 each way, so its corner lies sqrt(15 x 15 + 15 x 15) =
    // sqrt(450), about 21.2 units, from the centre. The rectangle spans twice that. The tolerances
    // allow for the model's centre being off the actor's position.
    EXPECT_NEAR(record->right - record->left, 2 * std::sqrt(450.0f) * unit, 2 * unit);
    EXPECT_NEAR((record->left + record->right) / 2, sx, 3 * unit);
    g_ActorPickNode.Clear();
}

TEST_F(GrannyModelActorTest, OneJobStartsItsEffectAtMesh28EachTimeItIsDrawn)
{
    // Mesh numbers start at 0, so 29 meshes are the fewest that include number 28.
    AddFile("3dmob/mob_29.gr2", Model(29));
    C3dGrannyGameActor* marked = ModelMonster("mob_29.gr2", C3dGrannyGameActor::kMeshEffectJob);
    C3dGrannyGameActor* plain = ModelMonster("mob_29.gr2", 1002);
    plain->Render(LookAtOrigin(100, 300));
    EXPECT_TRUE(made.empty()) << "other jobs start nothing";
    marked->Render(LookAtOrigin(100, 300));
    marked->Render(LookAtOrigin(100, 300));
    // Two draws of the marked actor make two effects: the effect is tied to drawing and is not
    // held back after the first time.
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[0]->GetEffectId(), C3dGrannyGameActor::kMeshEffect);
    // The plain actor's draw and the two marked ones each queue all 29 meshes, so starting the
    // effect does not drop the mesh it starts at.
    EXPECT_EQ(QueuedMeshTextures().size(), 3u * 29u);
}

TEST_F(GrannyModelActorTest, AModelMonsterIsLitFromStraightAbove)
{
    // Normals up in the model's file: the model's half turn about x makes them face down, into
    // the light from above.
    plat::GrannyFileInfo model = Model(1);
    for (plat::GrannyPnt332& vertex : model.models[0].meshes[0].vertices) {
        vertex.normal[1] = 1;
    }
    AddFile("3dmob/mob_4.gr2", std::move(model));
    ModelMonster("mob_4.gr2")->Render(LookAtOrigin(100, 300));
    const SRenderPrim* drawn = nullptr;
    // Stops at the first queued entry, which is enough because the scene holds a single one-mesh
    // model.
    for (int l = 0; l < int(RenderList::Count) && !drawn; ++l) {
        if (m_renderer->QueuedCount(RenderList(l)) > 0) {
            drawn = static_cast<const SRenderPrim*>(m_renderer->QueuedEntry(RenderList(l), 0));
        }
    }
    ASSERT_NE(drawn, nullptr);
    for (int k = 0; k < 3; ++k) {
        // Full white is reached only when the light meets the normal head on; a slanted light or a
        // normal facing away would give a darker vertex.
        EXPECT_EQ(drawn->vertices[k].diffuse, 0xFFFFFFFFu) << k;
    }
}

TEST_F(GrannyModelActorTest, ModelModeTwoWearsItsGuildsEmblemOnMeshOne)
{
    // The emblem resource takes its size limit from this hook, so it is set before any emblem is
    // loaded. The picture's 24 x 24 x 3 = 1728 bytes of pixels stay below 4096.
    SEmblemGuildHooks emblemHooks;
    emblemHooks.largestEmblemSize = [] { return std::uint32_t(4096); };
    CEmblemRes::SetGuildHooks(emblemHooks);
    InstanceCResMgr().RegisterType("ebm", CEmblemRes::kFolder, PrototypeOf<CEmblemRes>());
    ASSERT_TRUE(CGuildMgr::CreateInstance());
    g_GuildMgr->SetEmblemVersion(7, 1);
    const std::vector<std::uint8_t> picture = WriteBmp24(24, 24, std::vector<std::uint32_t>(24 * 24, 0x336699));
    // compressBound gives the worst-case size for the buffer. compress then overwrites packedSize
    // with the length really used, and only that many bytes go into the file.
    uLongf packedSize = compressBound(picture.size());
    std::vector<std::uint8_t> packed(packedSize);
    ASSERT_EQ(compress(packed.data(), &packedSize, picture.data(), picture.size()), Z_OK);
    m_root.WriteFile(std::string("_tmpEmblem/") + g_GuildMgr->GetEmblemFileName(7),
        std::string_view(reinterpret_cast<const char*>(packed.data()), packedSize));
    AddFile("3dmob/mob_3.gr2", Model(3));

    C3dGrannyGameActor* bannerless = ModelMonster("mob_3.gr2", 722);
    bannerless->m_guildId = 8; // a guild without an emblem: the meshes keep their own textures
    bannerless->Render(LookAtOrigin(100, 300));
    EXPECT_EQ(bannerless->m_emblemTexture, nullptr);
    C3dGrannyGameActor* bearer = ModelMonster("mob_3.gr2", 722);
    bearer->m_guildId = 7;
    bearer->Render(LookAtOrigin(100, 300));
    bearer->Render(LookAtOrigin(100, 300)); // the second draw refreshes the same texture
    ASSERT_NE(bearer->m_emblemTexture, nullptr);
    const CTexture* emblem = bearer->m_emblemTexture.get();
    // Three draws of three meshes make nine entries. The first three belong to the bannerless
    // actor; in each of the bearer's two draws only the middle mesh carries the emblem, and it is
    // the same texture object both times.
    EXPECT_EQ(QueuedMeshTextures(),
        (std::vector<const CTexture*> { nullptr, nullptr, nullptr, nullptr, emblem, nullptr, nullptr, emblem, nullptr }));

    // Same model file and same guild as the bearer; only the job differs, so the job is what
    // withholds the emblem.
    C3dGrannyGameActor* other = ModelMonster("mob_3.gr2", 1002);
    other->m_guildId = 7;
    other->Render(LookAtOrigin(100, 300));
    EXPECT_EQ(other->m_emblemTexture, nullptr) << "only model mode 2 wears the emblem";
    // The actors go before the guild manager and the emblem hooks do, so none of them outlives
    // what its emblem came from. The hooks are static and would otherwise carry over into later
    // tests.
    m_world->ClearObjects();
    CGuildMgr::DestroyInstance();
    CEmblemRes::SetGuildHooks({});
}

} // namespace
