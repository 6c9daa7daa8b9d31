#include "actor/actormsg.h"
#include "actor/actorrecords.h"
#include "actorworldpacketfixture.h"
#include "effect/effect.h"
#include "gamedata/championmonstermgr.h"
#include "gamedata/playernamedictionary.h"
#include "gamedata/replayflag.h"
#include "gamedata/serverlistlimits.h"
#include "mode/game/actorfactory.h"
#include "mode/game/actorstephooks.h"
#include "mode/game/gamemodehooks.h"
#include "mode/packets/lateappearance.h"
#include "mode/packets/packetview.h"
#include "support/bytewriter.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr std::uint32_t kLateId = 5100001;

// Where the fields of one era lie, from the packet layouts; 0 for a field the era lacks.
struct SLateLayoutRow {
    std::uint16_t id;
    std::size_t fixed;
    std::size_t charId;
    std::size_t job;
    std::size_t accessory2;
    std::size_t guild;
    std::size_t emblem;
    std::size_t sex;
    std::size_t level;
    std::size_t font;
    std::size_t gaugeMax;
    std::size_t gaugeCurrent;
    std::size_t mark;
    std::size_t extraLook;
};

constexpr SLateLayoutRow kLateLayouts[] = {
    { 0x0914, 84, 0, 19, 37, 49, 53, 62, 71, 73, 75, 79, 83, 0 },
    { 0x09DB, 88, 9, 23, 41, 53, 57, 66, 75, 77, 79, 83, 87, 0 },
    { 0x09FD, 90, 9, 23, 41, 53, 57, 66, 75, 77, 79, 83, 87, 88 },
    { 0x090F, 77, 0, 19, 33, 45, 49, 58, 64, 66, 68, 72, 76, 0 },
    { 0x09DC, 81, 9, 23, 37, 49, 53, 62, 68, 70, 72, 76, 80, 0 },
    { 0x09FE, 83, 9, 23, 37, 49, 53, 62, 68, 70, 72, 76, 80, 81 },
    { 0x0915, 78, 0, 19, 33, 45, 49, 58, 65, 67, 69, 73, 77, 0 },
    { 0x09DD, 82, 9, 23, 37, 49, 53, 62, 69, 71, 73, 77, 81, 0 },
    { 0x09FF, 84, 9, 23, 37, 49, 53, 62, 69, 71, 73, 77, 81, 82 },
};

const SLateLayoutRow& LateLayout(std::uint16_t id)
{
    for (const SLateLayoutRow& row : kLateLayouts) {
        if (row.id == id) {
            return row;
        }
    }
    return kLateLayouts[0];
}

// One packet of these eras: type and id set, the name appended after the fixed part.
class LatePacket {
public:
    LatePacket(std::uint16_t id, std::uint8_t type, std::uint32_t actorId, const std::string& name = "")
        : layout(LateLayout(id))
        , bytes(layout.fixed + name.size())
    {
        U16(0, id);
        U16(2, static_cast<std::uint16_t>(bytes.size()));
        bytes[4] = type;
        U32(5, actorId);
        std::copy(name.begin(), name.end(), bytes.begin() + static_cast<std::ptrdiff_t>(layout.fixed));
    }
    LatePacket& U8(std::size_t at, std::uint8_t v)
    {
        bytes[at] = v;
        return *this;
    }
    LatePacket& U16(std::size_t at, std::uint16_t v)
    {
        bytes[at] = static_cast<std::uint8_t>(v);
        bytes[at + 1] = static_cast<std::uint8_t>(v >> 8);
        return *this;
    }
    LatePacket& U32(std::size_t at, std::uint32_t v)
    {
        U16(at, static_cast<std::uint16_t>(v));
        return U16(at + 2, static_cast<std::uint16_t>(v >> 16));
    }
    LatePacket& Job(std::uint16_t job) { return U16(layout.job, job); }
    LatePacket& Gauge(std::uint32_t current, std::uint32_t maximum, std::uint8_t mark)
    {
        U32(layout.gaugeCurrent, current);
        U32(layout.gaugeMax, maximum);
        return U8(layout.mark, mark);
    }

    SLateLayoutRow layout;
    std::vector<std::uint8_t> bytes;
};

// A message a late-era test actor was sent, with the record's sex, character id and costume.
struct SLateCall {
    int message = 0;
    std::intptr_t v1 = 0;
    std::intptr_t v2 = 0;
    std::intptr_t v3 = 0;
    int sex = -1;
    std::int32_t charId = 0;
    std::int32_t oldShield = 0;
    std::int32_t costume = 0;
};

class CLateAppearActor final : public CGameActor {
public:
    explicit CLateAppearActor(bool pc)
        : player(pc)
    {
    }
    bool OnProcess() override { return true; }
    std::intptr_t SendMsg(
        CGameObject*, int message, std::intptr_t v1, std::intptr_t v2, std::intptr_t v3, std::intptr_t) override
    {
        SLateCall call { message, v1, v2, v3 };
        if (message == AMSG_PC_APPEAR || message == AMSG_APPEAR || message == AMSG_PC_PLACE || message == AMSG_PLACE) {
            const auto* record = FromArg<const SActorEntryRecord>(v1);
            call.sex = record->sex;
            call.charId = record->ownerGid;
            call.oldShield = record->look.shield;
            call.costume = record->look.costume;
            m_job = record->job;
        } else if (message == AMSG_APPEAR_MOVING2 || message == AMSG_PLACE_MOVING2) {
            const auto* record = FromArg<const SActorMovingEntryRecord>(v1);
            call.sex = record->sex;
            call.charId = record->ownerGid;
            call.costume = record->look.costume;
            m_job = record->job;
        }
        calls.push_back(call);
        // Leaving the view fades the actor out as the real ones do.
        if (message == AMSG_VANISH) {
            return CGameActor::SendMsg(nullptr, message, v1, v2, v3, 0);
        }
        return 0;
    }
    void SetGuildIdAndEmblem(int id, int emblemVersion) override
    {
        guilds.emplace_back(id, emblemVersion);
        SetGuildId(id);
    }
    // The messages of one id, in order.
    std::vector<SLateCall> Calls(int message) const
    {
        std::vector<SLateCall> found;
        for (const SLateCall& call : calls) {
            if (call.message == message) {
                found.push_back(call);
            }
        }
        return found;
    }

    bool player;
    std::vector<SLateCall> calls;
    std::vector<std::pair<int, int>> guilds;
};

class LateAppearTest : public ActorWorldPacketFixture {
protected:
    void SetUp() override
    {
        ActorWorldPacketFixture::SetUp();
        SetActorFactory({ [] { return std::make_unique<CLateAppearActor>(true); },
            [](int) { return std::make_unique<CLateAppearActor>(false); } });
    }
    void TearDown() override
    {
        SetActorFactory({});
        g_ReplayPlaying = false;
        ActorWorldPacketFixture::TearDown();
    }
    CLateAppearActor* Find(std::uint32_t id) const
    {
        return dynamic_cast<CLateAppearActor*>(mode->World()->GetGameActorByAID(id));
    }
};

TEST(LateAppearDecodeTest, EveryEraPutsItsFieldsWhereTheLayoutSays)
{
    for (const SLateLayoutRow& row : kLateLayouts) {
        SCOPED_TRACE(row.id);
        LatePacket packet(row.id, 5, kLateId, "Poring");
        packet.Job(1002).U16(row.accessory2, 0x0102).U32(row.guild, 77).U16(row.emblem, 3).U8(row.sex, 1);
        packet.U16(row.level, 0xFFFE).U16(row.font, 4).Gauge(40, 50, 2);
        if (row.charId != 0) {
            packet.U32(row.charId, 0x80000001u);
        }
        if (row.extraLook != 0) {
            packet.U16(row.extraLook, 0xFFFF);
        }
        const auto decoded = DecodeLateAppearance(packet.bytes);
        ASSERT_TRUE(decoded.has_value());
        EXPECT_EQ(decoded->type, 5);
        EXPECT_EQ(decoded->id, kLateId);
        EXPECT_EQ(decoded->charId, row.charId != 0 ? 0x80000001u : 0u);
        EXPECT_EQ(decoded->job, 1002);
        EXPECT_EQ(decoded->accessory2, 0x0102);
        EXPECT_EQ(decoded->guildId, 77);
        EXPECT_EQ(decoded->emblemVersion, 3);
        EXPECT_EQ(decoded->sexByte, 1);
        EXPECT_EQ(decoded->level, -2);
        EXPECT_EQ(decoded->font, 4);
        EXPECT_EQ(decoded->gaugeCurrent, 40);
        EXPECT_EQ(decoded->gaugeMax, 50);
        EXPECT_EQ(decoded->markByte, 2);
        EXPECT_EQ(decoded->extraLook, row.extraLook != 0 ? -1 : 0);
        EXPECT_EQ(decoded->name, "Poring");
        EXPECT_TRUE(decoded->bytesFollow);
        ASSERT_NE(decoded->era, nullptr);
        EXPECT_EQ(decoded->era->fixedBytes, row.fixed);
    }
    const std::vector<std::uint8_t> other { 0x78, 0x00, 0, 0 };
    EXPECT_FALSE(DecodeLateAppearance(other).has_value());
}

TEST_F(LateAppearTest, ReplayGuardAndNameCardsFollowTheEra)
{
    // An unnamed walker of the newest eras is ignored while a replay plays.
    g_ReplayPlaying = true;
    const LatePacket unnamed = LatePacket(0x09DB, 5, kLateId).Job(1002);
    mode->OnRecvActorWalkingV6(CPacketView(unnamed.bytes));
    EXPECT_EQ(Find(kLateId), nullptr);
    EXPECT_FALSE(mode->NameCards().HasCard(kLateId));
    g_ReplayPlaying = false;
    // Outside playback the same packet makes the actor and sets an empty card.
    Deliver(LatePacket(0x09DB, 5, kLateId).Job(1002).bytes);
    ASSERT_NE(Find(kLateId), nullptr);
    EXPECT_TRUE(mode->NameCards().HasCard(kLateId));
    // The older single ids set a card only from bytes after the fixed part; the bodies of
    // spawned and standing packets only for a name.
    Deliver(LatePacket(0x0914, 5, kLateId + 1).Job(1002).bytes);
    Deliver(LatePacket(0x09DC, 5, kLateId + 2).Job(1002).bytes);
    EXPECT_FALSE(mode->NameCards().HasCard(kLateId + 1));
    EXPECT_FALSE(mode->NameCards().HasCard(kLateId + 2));
    Deliver(LatePacket(0x0915, 5, kLateId + 3, std::string(1, '\0')).Job(1002).bytes);
    Deliver(LatePacket(0x09DD, 5, kLateId + 4, "Lunatic").Job(1002).bytes);
    EXPECT_TRUE(mode->NameCards().HasCard(kLateId + 3));
    EXPECT_EQ(mode->NameCards().GetName(kLateId + 4), "Lunatic");
}

TEST_F(LateAppearTest, NewNonPlayerObjectsKeepTheirSexOnlyInTheTypesOfTheirEra)
{
    struct Case {
        std::uint16_t id;
        std::uint8_t type;
        int sex;
    };
    // Job 19 always has sex 1; a kept sex therefore shows as 1.
    const Case cases[] = {
        { 0x09DC, 6, 1 },
        { 0x09DD, 6, 1 },
        { 0x090F, 6, 0 },
        { 0x09DC, 5, 1 },
        { 0x09DD, 5, 0 },
        { 0x09DB, 12, 1 },
        { 0x0914, 12, 0 },
        { 0x09FF, 0, 1 },
    };
    std::uint32_t id = kLateId;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " type " << int(c.type));
        Deliver(LatePacket(c.id, c.type, ++id, "x").Job(19).bytes);
        CLateAppearActor* actor = Find(id);
        ASSERT_NE(actor, nullptr);
        ASSERT_FALSE(actor->calls.empty());
        EXPECT_EQ(actor->calls.front().sex, c.sex);
        EXPECT_EQ(actor->player, c.type == 0);
        EXPECT_EQ(actor->m_objectType, c.type);
    }
}

TEST_F(LateAppearTest, TheMarkByteIsKeptOnceAndTheGaugeIsMadeAnewWithIt)
{
    Deliver(LatePacket(0x09FF, 5, kLateId, "Poring").Job(1002).Gauge(30, 60, 2).bytes);
    CLateAppearActor* monster = Find(kLateId);
    ASSERT_NE(monster, nullptr);
    EXPECT_EQ(monster->m_markByte, 2);
    Deliver(LatePacket(0x09FD, 5, kLateId, "Poring").Job(1002).Gauge(20, 60, 3).bytes);
    EXPECT_EQ(monster->m_markByte, 2);
    const auto gauges = monster->Calls(AMSG_MONSTER_HP_BAR);
    ASSERT_EQ(gauges.size(), 2u);
    EXPECT_EQ(gauges[0].v1, 30);
    EXPECT_EQ(gauges[0].v2, 60);
    EXPECT_EQ(gauges[0].v3, 1);
    EXPECT_EQ(gauges[1].v1, 20);
    EXPECT_EQ(gauges[1].v3, 0);
    // The update of an actor in view is its walking update with appear value 0.
    EXPECT_EQ(monster->calls.front().message, AMSG_APPEAR);
    EXPECT_EQ(monster->Calls(AMSG_PLACE_MOVING2).size(), 1u);
    EXPECT_EQ(monster->calls.front().oldShield, 0);

    // Object type 1 gets no gauge, type 10 does.
    Deliver(LatePacket(0x0915, 1, kLateId + 1).Job(1002).Gauge(1, 2, 0).bytes);
    Deliver(LatePacket(0x0915, 10, kLateId + 2).Job(1002).Gauge(1, 2, 0).bytes);
    EXPECT_TRUE(Find(kLateId + 1)->Calls(AMSG_MONSTER_HP_BAR).empty());
    EXPECT_EQ(Find(kLateId + 2)->Calls(AMSG_MONSTER_HP_BAR).size(), 1u);
}

TEST_F(LateAppearTest, GuildStepsOfTheEras)
{
    // 0x090F: the head-gear fields make the guild of a non-player object without one.
    LatePacket spawned(0x090F, 5, kLateId);
    spawned.Job(1002).U16(33, 0x0001).U16(35, 0x8000).U16(49, 4);
    Deliver(spawned.bytes);
    CLateAppearActor* monster = Find(kLateId);
    ASSERT_NE(monster, nullptr);
    ASSERT_EQ(monster->guilds.size(), 1u);
    EXPECT_EQ(monster->guilds[0], std::make_pair(0x00018000, 4));
    spawned.U16(33, 0x0002);
    Deliver(spawned.bytes);
    EXPECT_EQ(monster->guilds.size(), 1u) << "an existing guild stays";
    EXPECT_EQ(monster->calls.front().oldShield, 4) << "a non-player object's old shield word is the emblem";

    // 0x09DD: job 722 applies its current guild with the packet's emblem version again.
    LatePacket standing(0x09DD, 6, kLateId + 1, "Guardian");
    standing.Job(722).U16(53, 9);
    Deliver(standing.bytes);
    CLateAppearActor* guardian = Find(kLateId + 1);
    ASSERT_NE(guardian, nullptr);
    ASSERT_EQ(guardian->guilds.size(), 1u);
    EXPECT_EQ(guardian->guilds[0], std::make_pair(0, 9));

    // Walking packets have no guild step.
    LatePacket walking(0x0914, 5, kLateId + 2);
    walking.Job(1002).U16(37, 0x0001).U16(39, 0x0001);
    Deliver(walking.bytes);
    EXPECT_TRUE(Find(kLateId + 2)->guilds.empty());
}

TEST_F(LateAppearTest, PlayerCharactersKeepTheirCharacterIdAndWithoutAMakerNothingIsAdded)
{
    LatePacket pc(0x09FE, 0, kLateId, "Hero");
    pc.Job(4).U32(9, 123456).U16(81, 7);
    Deliver(pc.bytes);
    CLateAppearActor* hero = Find(kLateId);
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->calls.front().message, AMSG_PC_APPEAR);
    EXPECT_EQ(hero->calls.front().v2, 2);
    EXPECT_EQ(hero->calls.front().charId, 123456);
    EXPECT_EQ(hero->calls.front().costume, 7) << "the extra look value is the body style";
    EXPECT_EQ(hero->Calls(AMSG_MONSTER_HP_BAR).size(), 1u);
    LatePacket walker(0x09FD, 0, kLateId + 2, "Walker");
    walker.Job(4).U16(88, 0xFFFF);
    Deliver(walker.bytes);
    ASSERT_NE(Find(kLateId + 2), nullptr);
    EXPECT_EQ(Find(kLateId + 2)->calls.front().message, AMSG_APPEAR_MOVING2);
    EXPECT_EQ(Find(kLateId + 2)->calls.front().costume, -1);

    const std::size_t before = mode->World()->Actors().size();
    SetActorFactory({});
    Deliver(LatePacket(0x09FF, 5, kLateId + 1, "Ghost").Job(1002).bytes);
    EXPECT_EQ(mode->World()->Actors().size(), before);
}

// The map's actors are bounded, and an actor the room check refuses keeps no name in the
// session's name dictionary nor a name card: else every id a server names costs some 400 bytes.
TEST_F(LateAppearTest, AnActorRefusedForWantOfRoomLeavesNoName)
{
    ASSERT_TRUE(CPlayerNameDictionary::CreateInstance());
    struct SDictionaryGone {
        ~SDictionaryGone() { CPlayerNameDictionary::DestroyInstance(); }
    } dictionaryGone;
    std::uint32_t nextId = kLateId;
    while (mode->World()->Actors().size() < kMaxMapActors) {
        Deliver(LatePacket(0x09FF, 5, nextId++).Job(1002).bytes);
    }
    constexpr std::uint32_t kCharId = 777;
    LatePacket walker(0x09FD, 0, nextId, "Stranger");
    walker.Job(4).U32(9, kCharId);
    Deliver(walker.bytes);
    EXPECT_EQ(Find(nextId), nullptr);
    EXPECT_FALSE(mode->NameCards().HasCard(nextId));
    EXPECT_FALSE(g_PlayerNameDictionary->HasName(kCharId));

    // With room again, the same packet admits the actor and keeps both.
    ASSERT_TRUE(mode->World()->RemoveActor(kLateId));
    Deliver(walker.bytes);
    ASSERT_NE(Find(nextId), nullptr);
    EXPECT_EQ(mode->NameCards().GetName(nextId), "Stranger");
    EXPECT_EQ(g_PlayerNameDictionary->GetName(kCharId), "Stranger");
}

// At the bound, an actor that leaves the view fades out under an id no packet names any more,
// and the removal that follows cannot find it: a player announced during that fade took no place
// and stayed invisible. The fading actor gives its place at once; with nobody fading, a
// newcomer is still refused.
TEST_F(LateAppearTest, AFadingActorGivesItsPlaceToANewcomer)
{
    std::uint32_t nextId = kLateId;
    while (mode->World()->Actors().size() < kMaxMapActors) {
        Deliver(LatePacket(0x09FF, 5, nextId++).Job(1002).bytes);
    }
    Deliver(ByteWriter().U16(0x0080).U32(kLateId).U8(0).Data());
    EXPECT_EQ(Find(kLateId), nullptr);
    EXPECT_EQ(mode->World()->Actors().size(), kMaxMapActors) << "fading";

    LatePacket newcomer(0x09FD, 0, nextId, "Newcomer");
    newcomer.Job(4);
    Deliver(newcomer.bytes);
    ASSERT_NE(Find(nextId), nullptr);
    EXPECT_EQ(mode->NameCards().GetName(nextId), "Newcomer");
    EXPECT_EQ(mode->World()->Actors().size(), kMaxMapActors);

    Deliver(LatePacket(0x09FD, 0, nextId + 1).Job(4).bytes);
    EXPECT_EQ(Find(nextId + 1), nullptr);
    EXPECT_EQ(mode->World()->Actors().size(), kMaxMapActors);
}

// A monster kind of the champion table gets its effects in the table's order: a registry
// effect of the actor's id with no target where the effect manager makes one, the actor's own
// effect otherwise; a walker before its appearance, a spawned monster after it.
TEST_F(LateAppearTest, AChampionMonsterGetsTheTableEffectsAroundItsAppearance)
{
    ASSERT_TRUE(CChampionMonsterMgr::CreateInstance());
    g_ChampionMonsterMgr->AddItem(1002, 1.5f);
    g_ChampionMonsterMgr->AddEffect(1002, 10);
    g_ChampionMonsterMgr->AddEffect(1002, 20);
    std::vector<std::string> log;
    std::uint32_t current = 0;
    const auto seen = [&] { return std::to_string(Find(current) ? Find(current)->calls.size() : 0); };
    CEffect registry { 10 };
    SGameModeHooks hooks = GameModeHooks();
    hooks.createEffect = [&](std::uint32_t owner, int effectId, const std::array<float, 3>&, std::int32_t target,
                             std::int32_t parameter) -> CEffect* {
        log.push_back("create " + std::to_string(owner) + " " + std::to_string(effectId) + " " + std::to_string(target)
            + " " + std::to_string(parameter) + " after " + seen());
        return effectId == 10 ? &registry : nullptr;
    };
    SetGameModeHooks(std::move(hooks));
    SActorStepHooks steps;
    steps.launchEffect = [&](CGameActor&, int effectId) -> CGameObject* {
        log.push_back("launch " + std::to_string(effectId) + " after " + seen());
        return nullptr;
    };
    SetActorStepHooks(std::move(steps));

    for (const std::uint16_t id : { std::uint16_t { 0x09FD }, std::uint16_t { 0x09FE } }) {
        current = id == 0x09FD ? kLateId : kLateId + 1;
        Deliver(LatePacket(id, 5, current).Job(1002).bytes);
    }
    Deliver(LatePacket(0x09FE, 5, kLateId + 2).Job(1003).bytes);
    SetActorStepHooks({});
    CChampionMonsterMgr::DestroyInstance();

    EXPECT_EQ(log,
        (std::vector<std::string> { "create 5100001 10 0 -1 after 0", "create 5100001 20 0 -1 after 0",
            "launch 20 after 0", "create 5100002 10 0 -1 after 1", "create 5100002 20 0 -1 after 1",
            "launch 20 after 1" }));
}

} // namespace
