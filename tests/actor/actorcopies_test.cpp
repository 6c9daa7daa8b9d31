/*
 * Tests the short-lived objects made from a player character (after-images, hallucinations, still
 * images), along with corpses and sound sources. The fixture adds one source character to the
 * world; a test makes copies from it, sends them messages and steps them through OnProcess until
 * that answers false. Fades are checked by exact step counts or clock times, and drawing by how
 * much the list of queued quads grows. Client info, client state and the actor host are shared, so
 * tests that change them restore them at the end.
 */
#include "pcfixture.h"

#include "actor/actorhost.h"
#include "actor/actormsg.h"
#include "actor/blurpc.h"
#include "actor/corpse.h"
#include "actor/hallunpc.h"
#include "actor/hallupc.h"
#include "actor/hallupc2.h"
#include "actor/halluplant.h"
#include "actor/skill.h"
#include "actor/soundmaker.h"
#include "appbase/clientinfo.h"
#include "resource/worldfile.h"
#include "state/clientstate.h"
#include "world/worldobjectfactory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <memory>

namespace {

constexpr int kCopyActions = 104;

// A sound source that records where it plays instead of playing.
class RecordingSoundMaker final : public CSoundMaker {
public:
    // Mutable because PlayAt is const. An entry is the offset from the player to the sounding
    // point, not a place in the world.
    mutable std::vector<std::array<float, 2>> plays;

protected:
    void PlayAt(float dx, float dz) const override { plays.push_back({ dx, dz }); }
};

// Copies, corpses and sound sources in a world with an own player at the origin and a
// player character (server id 40) to copy.
class ActorCopiesTest : public PcFixture {
protected:
    void SetUp() override
    {
        PcFixture::SetUp();
        WritePlayerCharacter(kCopyActions, 0);
        // The factory is swapped only for the making of the own player, which therefore is a
        // TestActor; the sound test relies on that when it casts the player.
        SWorldObjectFactory objects;
        objects.createPlayer = [] { return std::make_unique<TestActor>(); };
        SetWorldObjectFactory(std::move(objects));
        m_world->CreatePlayer();
        SetWorldObjectFactory({});
        m_source = static_cast<CPc*>(m_world->AddActor(std::make_unique<CPc>()));
        // Job 0, sex 1 and head 1 are also what the PcImage test asks for when it compares sprite
        // names with this character.
        m_source->SetLook(0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0);
        // The id by which the ground skill finds its creator.
        m_source->m_gid = 40;
        m_source->m_pos = { 7, 0, 9 };
    }

    // The world owns the new object and the pointer is only borrowed. Tests call OnProcess
    // themselves, so a copy that answers false stays in the world and its fields can still be
    // read.
    template <class T, class... Args> T* Add(Args&&... args)
    {
        return static_cast<T*>(m_world->AddObject(std::make_unique<T>(std::forward<Args>(args)...)));
    }

    // Steps a copy until it ends; the number of the step that ended it (0: still alive after
    // `limit`).
    static int StepsToEnd(CGameObject& copy, int limit = 400)
    {
        // Counts from 1, which leaves 0 free to mean that the copy outlived the limit.
        for (int step = 1; step <= limit; ++step) {
            if (!copy.OnProcess()) {
                return step;
            }
        }
        return 0;
    }

    // Owned by the world; not to be used once a test has removed it.
    CPc* m_source = nullptr;
};

TEST_F(ActorCopiesTest, CopiesTakeTheSourcesLookAndPlace)
{
    CBlurPC* blur = Add<CBlurPC>(*m_source);
    EXPECT_EQ(blur->m_pos, m_source->m_pos);
    EXPECT_EQ(blur->m_gid, 40);
    EXPECT_EQ(blur->GetLayerSprNames(), m_source->GetLayerSprNames());
    EXPECT_FALSE(blur->m_shadowVisible);

    // Unlike the after-image, which keeps id 40, this copy drops the id and takes no part in
    // picking.
    CHalluNPC* npc = Add<CHalluNPC>(*m_source);
    EXPECT_EQ(npc->m_gid, 0);
    EXPECT_EQ(npc->m_noPickBox, 1);
}

TEST_F(ActorCopiesTest, AfterImagesFadeEveryStep)
{
    EXPECT_EQ(StepsToEnd(*Add<CBlurPC>(*m_source)), 16);

    CBlurPC* tinted = Add<CBlurPC>(*m_source);
    tinted->SendMsg(nullptr, 0, 255, 255, 255, 0);
    EXPECT_EQ(tinted->m_tint >> 24, 180u);
    // 180 / 8 steps leave 4 of alpha after 22 steps: the 23rd ends it.
    EXPECT_EQ(StepsToEnd(*tinted), 23);

    CHalluPC2* red = Add<CHalluPC2>(*m_source);
    // The colour sent is ignored by this kind of copy: 1, 2, 3 still gives its fixed red, with the
    // same alpha of 180 (0xB4) as above.
    red->SendMsg(nullptr, 0, 1, 2, 3, 0);
    EXPECT_EQ(red->m_tint, 0xB4FF3737u);

    CBlurPC* hidden = Add<CBlurPC>(*m_source);
    // Message 1 sets the alpha from its first value. At 0 there is nothing left to fade, so the
    // first step ends the copy.
    hidden->SendMsg(nullptr, 1, 0, 200, 0, 0);
    EXPECT_EQ(hidden->m_tint >> 24, 0u);
    EXPECT_EQ(StepsToEnd(*hidden), 1);

    CBlurPC* lasting = Add<CBlurPC>(*m_source);
    // Full alpha with a second value of 0 does not fade: the copy outlasts all 400 steps.
    lasting->SendMsg(nullptr, 1, 255, 0, 0, 0);
    EXPECT_EQ(StepsToEnd(*lasting), 0);

    CBlurPC* held = Add<CBlurPC>(*m_source);
    held->SendMsg(nullptr, 3, 0, 0, 0, 0);
    EXPECT_TRUE(held->m_motionHeld);
}

TEST_F(ActorCopiesTest, HallucinationsFadeLateWithTheirEffect)
{
    CHalluPC* copy = Add<CHalluPC>(*m_source);
    for (int step = 1; step <= 105; ++step) {
        ASSERT_TRUE(copy->OnProcess());
    }
    EXPECT_EQ(copy->m_tint >> 24, 0xFFu);
    copy->OnProcess(); // 106
    copy->OnProcess(); // 107
    copy->OnProcess(); // 108: the first fade
    // One fade takes 16 of alpha: 255 - 16 = 239, which is 0xEF.
    EXPECT_EQ(copy->m_tint >> 24, 0xEFu);
    // The effect comes after the fade has begun, between steps 109 and 110, and is launched once.
    EXPECT_EQ(std::count(launched.begin(), launched.end(), 793), 0);
    copy->OnProcess(); // 109
    copy->OnProcess(); // 110
    EXPECT_EQ(std::count(launched.begin(), launched.end(), 793), 1);
    EXPECT_GT(StepsToEnd(*copy), 0);

    EXPECT_EQ(StepsToEnd(*Add<CHalluPlant>()), 61);
}

TEST_F(ActorCopiesTest, SourceLeavingFirstOnlyEndsTheTakenOverHalfSize)
{
    // Set before the copies are made; the hallucination carries the flag along with its shrink
    // index while the source exists.
    m_source->m_renderFlags = 0x10;
    CHalluPC* copy = Add<CHalluPC>(*m_source);
    CBlurPC* blur = Add<CBlurPC>(*m_source);
    copy->OnProcess();
    blur->OnProcess();
    EXPECT_EQ(copy->m_renderFlags, 0x10u);
    EXPECT_EQ(copy->m_shrinkIndex, 45);
    // From here on a copy can no longer find its source. It has to look it up anew on each step
    // and live on without it, as a kept pointer would be left dangling.
    m_world->RemoveObject(m_source);
    // Cleared by hand, so that a step still taking the flag from somewhere would set it again.
    copy->m_renderFlags = 0;
    EXPECT_TRUE(copy->OnProcess());
    EXPECT_TRUE(blur->OnProcess());
    EXPECT_EQ(copy->m_renderFlags, 0u);
}

TEST_F(ActorCopiesTest, HiddenOptionsDrawNothing)
{
    const CMatrix view = LookAtOrigin(100, 300);
    CHalluPC* shown = Add<CHalluPC>(*m_source);
    // The source stands at (7, 0, 9) but the view looks at the origin, so the copy is moved there.
    shown->m_pos = {};
    shown->SetMotionDelay(0, 0, 0);
    shown->Render(view);
    const std::size_t drawn = Quads().size();
    // Shows that a copy in this place and pose does produce quads; without it the checks below
    // would pass even if nothing could be drawn.
    EXPECT_GT(drawn, 0u);
    for (const int bit : { 1, 2, 6 }) {
        CBlurPC* hidden = Add<CBlurPC>(*m_source);
        hidden->m_pos = {};
        hidden->SetMotionDelay(0, 0, 0);
        // Bits 1, 2 and 6 give the option values 2, 4 and 64, and one of them alone is enough to
        // hide the copy.
        hidden->m_option = 1 << bit;
        hidden->Render(view);
        EXPECT_EQ(Quads().size(), drawn) << bit;
    }
}

TEST_F(ActorCopiesTest, PrivilegedCopiesAreHiddenOnMapType4UnlessOwn)
{
    // GetClientInfo hands out a const reference to shared data, so the list is written through a
    // cast and emptied again at the end.
    auto& privileged = const_cast<SClientInfo&>(GetClientInfo()).privilegedAids;
    privileged = { 500 };
    const int savedMap = g_clientState.m_mapNumber;
    const int savedAccount = g_clientState.m_accountId;
    // An account that matches none of the ids in the table, so no case counts as the own
    // character.
    g_clientState.m_accountId = 600;
    struct SCase {
        int mapType;
        int gid;
        bool drawn;
    };
    const SCase cases[] = {
        { 4, 500, false }, // privileged, not own, type 4
        { 3, 500, true }, // another map type
        { 4, 501, true }, // not privileged
    };
    const CMatrix view = LookAtOrigin(100, 300);
    for (const SCase& c : cases) {
        g_clientState.m_mapNumber = c.mapType;
        CBlurPC* copy = Add<CBlurPC>(*m_source);
        copy->m_pos = {};
        copy->SetMotionDelay(0, 0, 0);
        copy->m_gid = c.gid;
        // Quads pile up over the renders of a test, so only the growth since this point tells
        // whether this copy was drawn.
        const std::size_t before = Quads().size();
        copy->Render(view);
        EXPECT_EQ(Quads().size() > before, c.drawn) << c.mapType << " " << c.gid;
    }
    // The same id and map type that hid the copy in the first case; only the account differs now.
    g_clientState.m_mapNumber = 4;
    g_clientState.m_accountId = 500;
    CHalluPC* own = Add<CHalluPC>(*m_source);
    own->m_pos = {};
    own->SetMotionDelay(0, 0, 0);
    own->m_gid = 500;
    const std::size_t before = Quads().size();
    own->Render(view);
    EXPECT_GT(Quads().size(), before) << "the own character's copy is drawn";
    privileged.clear();
    g_clientState.m_mapNumber = savedMap;
    g_clientState.m_accountId = savedAccount;
}

TEST_F(ActorCopiesTest, AnOperatorsCopyIsDrawnWithItsHeadLikeAnyOther)
{
    auto& operators = const_cast<SClientInfo&>(GetClientInfo()).operatorAids;
    operators = { 41 };
    const CMatrix view = LookAtOrigin(100, 300);
    for (const int gid : { 40, 41 }) {
        CHalluPC* copy = Add<CHalluPC>(*m_source);
        copy->m_pos = {};
        copy->SetMotionDelay(0, 0, 0);
        copy->m_gid = gid;
        const std::size_t before = Quads().size();
        copy->Render(view);
        const std::vector<SQueuedQuad> quads = Quads();
        int heads = 0;
        for (std::size_t i = before; i < quads.size(); ++i) {
            // The red byte of a quad's colour tells which sprite it came from, and kHeadTag marks
            // the head. Exactly one is expected, so a missing head fails as well as a doubled one.
            heads += int((quads[i].Color() >> 16) & 0xFF) == kHeadTag ? 1 : 0;
        }
        EXPECT_EQ(heads, 1) << gid;
    }
    operators.clear();
}

TEST_F(ActorCopiesTest, GroundSkillOfKind209CopiesItsCreatorInWhite)
{
    auto* unit = static_cast<CSkill*>(m_world->AddSkill(std::make_unique<CSkill>()));
    SGroundSkillSetup setup;
    setup.unitId = 9000;
    setup.creatorId = 40;
    setup.kind = 209;
    setup.cellX = 60;
    setup.cellY = 50;
    unit->SendMsg(nullptr, AMSG_EFFECT_OBJ_45, ToArg(&setup), 0, 0, 0);
    const auto copies = [this, unit] {
        std::vector<CHalluPC*> found;
        // Copies are made after the unit and so are looked for among the ids that follow its own.
        // An id that finds nothing or another type gives null from the cast and is skipped.
        for (std::uint64_t id = unit->ObjectId() + 1; id < unit->ObjectId() + 200; ++id) {
            if (auto* copy = dynamic_cast<CHalluPC*>(m_world->FindObject(id))) {
                found.push_back(copy);
            }
        }
        return found;
    };
    ASSERT_EQ(copies().size(), 1u);
    CHalluPC* copy = copies()[0];
    EXPECT_EQ(copy->m_tint, 0xB4FFFFFFu);
    EXPECT_FLOAT_EQ(copy->m_pos[0], unit->m_pos[0]);
    EXPECT_TRUE(copy->OnProcess()); // its source is gone already

    // Without a creator to copy the message adds nothing, and the count stays at the one copy from
    // before.
    setup.creatorId = 41; // nobody
    unit->SendMsg(nullptr, AMSG_EFFECT_OBJ_45, ToArg(&setup), 0, 0, 0);
    EXPECT_EQ(copies().size(), 1u);
}

TEST_F(ActorCopiesTest, PcImageIsAStillCopyOfTheLookInTheWorld)
{
    SPcImageRecord record;
    record.job = 0;
    // 3 & 1 = 1, the sex of the source character, so the sprite names can match.
    record.sex = 3; // only bit 0 counts
    record.head = 1;
    record.position = { 3, 4, 5 };
    record.alpha = 90;
    record.bodyPalette = 2;
    record.headPalette = 1;
    auto* copy = dynamic_cast<CHalluPC*>(CGameActor::MakePcImage(record));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(m_world->FindObject(copy->ObjectId()), copy);
    EXPECT_EQ(copy->GetLayerSprNames(), m_source->GetLayerSprNames()); // the same job, sex and hair
    EXPECT_EQ(copy->m_sex, 1);
    EXPECT_EQ(copy->m_usePalette, 2);
    EXPECT_EQ(copy->m_headPalette, 1);
    EXPECT_EQ(copy->m_pos, record.position);
    // The record's alpha goes into the top byte: 90 is 0x5A.
    EXPECT_EQ(copy->m_tint, 0x5AFFFFFFu);
    EXPECT_TRUE(copy->OnProcess()); // its temporary source is gone already

    record.alpha = -1; // keeps the copy's own alpha
    copy = dynamic_cast<CHalluPC*>(CGameActor::MakePcImage(record));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->m_tint, 0xFFFFFFFFu);

    SetActorHost(nullptr);
    EXPECT_EQ(CGameActor::MakePcImage(record), nullptr); // no world to hold it
    // Put back before the fixture's teardown, which expects the host to be in place.
    SetActorHost(&m_host);
}

TEST_F(ActorCopiesTest, CorpseFadesOutOver255Frames)
{
    SCorpseRequest request;
    request.pos = { 1, 2, 3 };
    request.baseAction = 8;
    CCorpse* corpse = Add<CCorpse>(request);
    EXPECT_TRUE(corpse->m_lyingFlat);
    EXPECT_TRUE(corpse->OnProcess());
    EXPECT_EQ(corpse->m_tint >> 24, 255u);
    // One step of alpha takes 24 ms. 127 steps lead from 255 to 128, the next 127 to 1, where the
    // corpse still lives, and the last 24 ms to 0, which ends it after 255 * 24 = 6120 ms.
    m_clock.AdvanceMs(127 * 24);
    EXPECT_TRUE(corpse->OnProcess());
    EXPECT_EQ(corpse->m_tint >> 24, 128u);
    m_clock.AdvanceMs(127 * 24);
    EXPECT_TRUE(corpse->OnProcess());
    m_clock.AdvanceMs(24);
    EXPECT_FALSE(corpse->OnProcess());
    EXPECT_EQ(corpse->SendMsg(nullptr, AMSG_END, 0, 0, 0, 0), 0);
}

TEST_F(ActorCopiesTest, SoundSourcePlaysFromItsBorderWhileThePlayerIsNear)
{
    SWorldSound source;
    source.waveName = "wind.wav";
    source.position[0] = 100;
    source.width = 20;
    source.height = 10;
    source.range = 5;
    source.intervalSeconds = 0;
    // The field is an integer that carries the bits of a float, so the volume has to be
    // bit-copied, not converted.
    source.value = std::bit_cast<std::uint32_t>(0.5f);
    RecordingSoundMaker* maker = Add<RecordingSoundMaker>();
    maker->SendMsg(nullptr, AMSG_EFFECT_START, ToArg(&source), 0, 0, 0);
    EXPECT_FLOAT_EQ(maker->m_volume, 0.5f);
    EXPECT_EQ(maker->m_cycle, 0u);

    // The player at the origin: the line leaves through the left side at x 90, 90 away.
    const std::array<float, 2> border = maker->EmittingPoint(0, 0);
    EXPECT_FLOAT_EQ(border[0], 90);
    EXPECT_FLOAT_EQ(border[1], 0);
    maker->OnProcess();
    EXPECT_TRUE(maker->plays.empty()); // 90 - 5 is beyond 75
    // From x 20 the border is 70 away, and 70 - 5 = 65 lies within 75. The recorded offset is that
    // same 70.
    static_cast<TestActor*>(m_world->Player())->m_pos = { 20, 0, 0 };
    maker->OnProcess();
    maker->OnProcess();
    ASSERT_EQ(maker->plays.size(), 2u); // cycle 0: every frame
    EXPECT_FLOAT_EQ(maker->plays[0][0], 70);

    // The point lies inside the rectangle (x 90 to 110, z -5 to 5), so the sound comes from the
    // listener's own place.
    const std::array<float, 2> inside = maker->EmittingPoint(104, 3);
    EXPECT_FLOAT_EQ(inside[0], 104);
    EXPECT_FLOAT_EQ(inside[1], 3);

    // The same record is changed from maker to maker: a value stays for the later ones until it is
    // set again, so the interval of 4 still holds for the far source.
    source.width = 0;
    source.intervalSeconds = 4;
    RecordingSoundMaker* silent = Add<RecordingSoundMaker>();
    silent->SendMsg(nullptr, AMSG_EFFECT_START, ToArg(&source), 0, 0, 0);
    silent->OnProcess();
    EXPECT_TRUE(silent->plays.empty());

    source.width = 20;
    // 22.4 is the diagonal of the 20 by 10 rectangle, the root of 500, and the 20 taken off is the
    // player's x. The result, about 252.6, is far out of reach.
    source.position[0] = 300; // 300 - 20 - (5 + 22.4) is beyond 130
    RecordingSoundMaker* far = Add<RecordingSoundMaker>();
    far->SendMsg(nullptr, AMSG_EFFECT_START, ToArg(&source), 0, 0, 0);
    far->OnProcess();
    EXPECT_TRUE(far->plays.empty());

    source.position[0] = 100;
    // NaN has no meaningful integer value, so it must be caught before the conversion; the cycle
    // then is 0, as for an interval of 0.
    source.intervalSeconds = std::numeric_limits<float>::quiet_NaN();
    RecordingSoundMaker* odd = Add<RecordingSoundMaker>();
    odd->SendMsg(nullptr, AMSG_EFFECT_START, ToArg(&source), 0, 0, 0);
    EXPECT_EQ(odd->m_cycle, 0u);
}

} // namespace
