// The renewed poison cloud on the manual clock, the range markers and the petals.
#include "effecttestscene.h"

#include "3dlib/trigtables.h"
#include "actor/skill.h"
#include "effect/classes/newcloudkilleffect.h"
#include "effect/classes/rangemarkereffects.h"
#include "effect/effectlimits.h"
#include "effect/particle.h"

#include "effect/support/scopedeffectrandom.h"
#include "effect/support/slopedworld.h"

#include <set>

namespace {

// The tests create effects by id through the manager and step them, reading their particles after
// exact numbers of steps. The poison cloud also depends on a clock that moves when the test
// advances it and not with the steps, so steps and time can be checked apart. The range markers
// take their extent from a ground skill object, which therefore has to be in the world before the
// effect is created.
constexpr std::uint32_t kCloudOwnerId = 5;

class CloudMarkersTest : public EffectTestScene {
protected:
    void SetUp() override
    {
        EffectTestScene::SetUp();
        BuildTrigTables();
        AddActor(kCloudOwnerId, { 0, 0, 0 });
    }

    // A ground skill object of the range at the origin.
    CSkill* AddSkillObject(std::uint32_t id, std::int32_t range)
    {
        // The world takes ownership of the skill, and the returned pointer is just a view of it.
        // The id and range are set before it is handed over.
        auto made = std::make_unique<CSkill>();
        made->m_gid = id;
        made->m_range = range;
        return static_cast<CSkill*>(world.AddSkill(std::move(made)));
    }
};

TEST_F(CloudMarkersTest, TheCircleFlashesUpEveryFiveSecondsOfTheClock)
{
    ScopedEffectRandom random(std::vector<int>(20000, 0));
    auto* cloud = dynamic_cast<CNewCloudKillEffect*>(mgr.CreateEffect(std::int32_t(kCloudOwnerId), 1196, 0, 0, 0));
    ASSERT_NE(cloud, nullptr);
    EXPECT_EQ(cloud->OuterPuffs().size() + cloud->RisingPuffs().size() + cloud->LowPuffs().size(), 160u);
    const CParticle& circle = *cloud->Circle().at(0);
    Step();
    EXPECT_EQ(circle.m_alpha, 255);
    Step();
    EXPECT_EQ(circle.m_alpha, 250);
    // This makes 61 steps in all. Falling by 5 a step from 255, the circle has used up its alpha
    // by then and is hidden.
    Step(59);
    EXPECT_EQ(circle.m_state, 1) << "hidden from counter 0";
    // More steps alone don't bring the circle back. At exactly the restart time ten further steps
    // leave it hidden, and one more millisecond lets the next step restart it at full alpha.
    clock.AdvanceMs(CNewCloudKillEffect::kRestartMs);
    Step(10);
    EXPECT_EQ(circle.m_state, 1) << "exactly five seconds is not yet more than five";
    clock.AdvanceMs(1);
    Step();
    EXPECT_EQ(circle.m_state, 0);
    EXPECT_EQ(circle.m_alpha, 255);
    Step();
    EXPECT_EQ(circle.m_alpha, 250);
}

TEST_F(CloudMarkersTest, PuffsAndLightningRunTheirOwnCourses)
{
    ScopedEffectRandom random(std::vector<int>(20000, 0));
    auto* cloud = dynamic_cast<CNewCloudKillEffect*>(mgr.CreateEffect(std::int32_t(kCloudOwnerId), 1196, 0, 0, 0));
    ASSERT_NE(cloud, nullptr);
    const CParticle& outer = *cloud->OuterPuffs().at(0);
    const CParticle& flash = *cloud->Lightning().at(0);
    const CParticle& low = *cloud->LowPuffs().at(0);
    EXPECT_EQ(flash.m_iWork[1], 50) << "the first lightning lives 50 steps";
    EXPECT_EQ(low.m_iWork[0], 150);
    Step(10);
    EXPECT_EQ(flash.m_alpha, 0) << "faded by its tenth step";
    // The step counts add up: 29 steps give the low puff 29 * 5 = 145, and the thirtieth brings it
    // to its limit of 150. The 54 and 1 steps after that reach 84 and 85, the two sides of the
    // outer puff's end.
    Step(19);
    EXPECT_EQ(low.m_alpha, 145);
    Step();
    EXPECT_EQ(low.m_alpha, 150) << "the limit after 30 steps of 5";
    EXPECT_EQ(low.m_state, 1);
    Step(54);
    EXPECT_EQ(outer.m_state, 0);
    Step();
    EXPECT_EQ(outer.m_state, 1) << "faded out in 85 steps";
    EXPECT_EQ(flash.m_iWork[1], 10) << "a later lightning lives 10 to 59 steps";
    EXPECT_GT(Frame(), 0u);
}

TEST_F(CloudMarkersTest, CaltropMarkersCoverTheRangeOfTheirGroundSkill)
{
    // The markers form a square of 2 * range + 1 cells a side, so range 2 gives 25. A negative
    // range counts as 0 and leaves one marker, and a huge one is cut to the limit before the
    // square is built.
    const std::pair<std::int32_t, std::size_t> ranges[] = { { 0, 1 }, { 2, 25 }, { -3, 1 },
        { 1000000, std::size_t((2 * kMaxCaltropRange + 1) * (2 * kMaxCaltropRange + 1)) } };
    std::uint32_t id = 300;
    for (const auto& [range, markers] : ranges) {
        SCOPED_TRACE(range);
        AddSkillObject(++id, range);
        auto* caltrops = dynamic_cast<CCellRangeEffect*>(mgr.CreateEffect(std::int32_t(id), 1007, 0, 0, 0));
        ASSERT_NE(caltrops, nullptr);
        EXPECT_EQ(caltrops->Markers().size(), markers);
    }
    // Ids are counted up from 301, so 302 is the object of range 2. Its first marker is the corner
    // two cells of 5 units away on both axes. Height grows downward, so 1.2 above the ground is
    // -1.2.
    auto* two = dynamic_cast<CCellRangeEffect*>(mgr.FindEffect(302, 1007));
    ASSERT_NE(two, nullptr);
    Step();
    const CParticle& corner = *two->Markers().front();
    EXPECT_FLOAT_EQ(corner.m_pos[0], -10.0f);
    EXPECT_FLOAT_EQ(corner.m_pos[2], -10.0f);
    EXPECT_FLOAT_EQ(corner.m_pos[1], -1.2f) << "1.2 above the ground";
}

TEST_F(CloudMarkersTest, OnASlopeEachCaltropStandsOnItsOwnGround)
{
    // Cells of 5 units whose height falls by 2 per column; a world of its own, let go before
    // the resources are unloaded.
    std::unique_ptr<CWorld> sloped = LoadSlopedWorld(root, 16, 2.0f);
    ASSERT_NE(sloped, nullptr);
    sloped->CreatePlayer();
    // The host must point to the sloped world before the effect is created, so that the skill and
    // the ground heights are found there and not in the scene's own world.
    host.world = sloped.get();
    auto skill = std::make_unique<CSkill>();
    skill->m_gid = 400;
    skill->m_range = 1;
    sloped->AddSkill(std::move(skill));

    auto* caltrops = dynamic_cast<CCellRangeEffect*>(mgr.CreateEffect(400, 1007, 0, 0, 0));
    ASSERT_NE(caltrops, nullptr);
    Step();
    // Range 1 gives nine markers in three columns. The ground changes per column alone, so the
    // nine heights must fall together into three values. One height shared by the whole square
    // would leave a single value.
    std::set<float> heights;
    for (const CParticle* marker : caltrops->Markers()) {
        EXPECT_FLOAT_EQ(marker->m_pos[1], sloped->Attr()->GetHeight(marker->m_pos[0], marker->m_pos[2]) - 1.2f);
        heights.insert(marker->m_pos[1]);
    }
    EXPECT_EQ(heights.size(), 3u) << "one height per column";
    // The order matters: the effects go first, then the host returns to the scene's world, and the
    // sloped world is destroyed last. No effect or host pointer is left referring to it.
    mgr.RemoveAllEffects();
    host.world = &world;
    sloped.reset();
}

TEST_F(CloudMarkersTest, CaltropsOnUsedParticlesStillTakeTheirLook)
{
    // Particles taken from the pool can still hold the values of an earlier effect, so the caltrop
    // has to set its own size and blend mode and can't count on defaults.
    LeaveUsedParticlesInThePool();
    AddSkillObject(310, 0);
    auto* caltrops = dynamic_cast<CCellRangeEffect*>(mgr.CreateEffect(310, 1007, 0, 0, 0));
    ASSERT_NE(caltrops, nullptr);
    ASSERT_EQ(caltrops->Markers().size(), 1u);
    Step();
    Frame();
    const CParticle& marker = *caltrops->Markers()[0];
    EXPECT_EQ(marker.m_size, 2.5f) << "the caltrop's size, not the torch's 8";
    EXPECT_EQ(marker.m_destBlend, 6);
}

TEST_F(CloudMarkersTest, ACaltropEffectWithoutItsOwnerHasNoMarkersAndEnds)
{
    CEffect* caltrops = mgr.CreateEffect(99, 1007, 0, 0, 0);
    ASSERT_NE(caltrops, nullptr);
    EXPECT_TRUE(dynamic_cast<CCellRangeEffect&>(*caltrops).Markers().empty());
    EXPECT_EQ(StepsLived(caltrops->m_serial), 1);
}

TEST_F(CloudMarkersTest, TheSquareIsDrawnForExactly300Steps)
{
    CEffect* square = mgr.CreateEffect(0, 991, 0, 0, 0);
    ASSERT_NE(square, nullptr);
    const std::uint64_t serial = square->m_serial;
    int drawn = 0;
    // The effect is looked up by its serial, because the pointer is no longer valid once the
    // effect has ended. The bound of 400 keeps the loop finite if it never ends.
    for (int step = 0; step < 400 && mgr.Resolve(serial); ++step) {
        Step();
        drawn += Frame() > 0 ? 1 : 0;
    }
    EXPECT_EQ(drawn, 300);
}

TEST_F(CloudMarkersTest, PetalAnglesDriftTowardTheirTargets)
{
    // The two draws go to the cases that pick a new target with room to choose: the third takes 7
    // as it is, the fourth gets 359 - 7 = 352. The first case has no room and gets 359 without a
    // draw. Angles go up by 3 or down by 2 and aren't wrapped, so 0 becomes -2.
    ScopedEffectRandom random({ 7, 7 });
    const struct {
        float angle, target, angleAfter, targetAfter;
    } cases[] = {
        { 0, 0, -2, 359 }, // no room either way: down, and the target from 359
        { 10, 100, 13, 100 }, // ahead: up by 3
        { 10, 11, 13, 7 }, // ahead within 3: a new target below the old angle
        { 50, 49, 48, 352 }, // behind within 3: a new target from 359 down
        { 200, 20, 198, 20 },
    };
    for (const auto& c : cases) {
        float angle = c.angle;
        float target = c.target;
        CCherryBlossomEffect::DriftAngle(angle, target);
        EXPECT_EQ(angle, c.angleAfter) << c.angle;
        EXPECT_EQ(target, c.targetAfter) << c.angle;
    }
}

TEST_F(CloudMarkersTest, PetalsWaitBelowThenRiseAtFullAlphaAndFade)
{
    std::vector<int> script(10000, 0);
    script[0] = 1; // the first petal starts 1 unit below the owner
    ScopedEffectRandom random(script);
    auto* blossom = dynamic_cast<CCherryBlossomEffect*>(mgr.CreateEffect(std::int32_t(kCloudOwnerId), 1013, 0, 0, 0));
    ASSERT_NE(blossom, nullptr);
    ASSERT_EQ(blossom->Petals().size(), 16u);
    const CParticle& petal = *blossom->Petals()[0];
    // The petal stays invisible for seven steps and switches to full alpha on the eighth, with no
    // fade in between. The 32 drawn quads are the 16 petals twice.
    Step(7);
    EXPECT_EQ(petal.m_alpha, 0) << "still waiting";
    Step();
    EXPECT_EQ(petal.m_alpha, 255) << "risen above the owner";
    EXPECT_EQ(Frame(), 32u) << "each petal is drawn twice";
}

} // namespace
