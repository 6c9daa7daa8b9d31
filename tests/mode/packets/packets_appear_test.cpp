/*
 * Feeds hand-built appearance packets through the connection's receive queue and checks what the
 * game mode does with them: which actor class it makes, which message it sends and what the record
 * holds. A packet builder writes fields by offset, the fixture injects the bytes and runs the
 * packet pump, and recording actors from a replaced factory keep copies of what reached them. Some
 * tests swap in the real player and non-player classes, to look at the finished actor instead of
 * the record. Tests that loop over packet ids with one actor id remove the actor after each round,
 * because an id still in the world is updated and not made anew.
 */
#include "3dlib/characterrender.h"
#include "actor/actormsg.h"
#include "actor/actorrecords.h"
#include "actor/characternpc.h"
#include "actor/npc.h"
#include "actor/pc.h"
#include "actorworldpacketfixture.h"
#include "gamedata/serverlistlimits.h"
#include "mode/game/actorfactory.h"
#include "mode/game/actorstephooks.h"
#include "mode/game/gamemode.h"
#include "mode/game/gamemodehooks.h"
#include "support/ownunits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// The actor id the tests announce. Where one test needs several actors it counts up from here, so
// the ids just above must stay free as well.
constexpr std::uint32_t kAppearId = 5000001;

// What an appearance test actor was sent: the message, its appear value and a copy of the
// record it carried.
struct SAppearCall {
    // One of the AMSG_ appearance messages. It also tells which record below was filled: the entry
    // record for the place and appear messages, the moving one for their MOVING forms. The other
    // record keeps its defaults.
    int message = 0;
    std::intptr_t value = 0;
    int level = 0; // the actor's level and font when the message came
    int font = 0;
    SActorEntryRecord entry;
    SActorMovingEntryRecord moving;
};

// An actor made by the test factory: remembers how it was made and copies the records of the
// appearance messages; other messages are left unanswered.
class CAppearTestActor final : public CGameActor {
public:
    // The label says which maker of the factory ran, "pc" or "npc", which is how the tests see the
    // class the handler chose.
    explicit CAppearTestActor(std::string made) : kind(std::move(made)) { ++live; }
    // The destructor takes back what the constructor counted, so a test can tell that an actor was
    // destroyed and not merely taken out of the world's list.
    ~CAppearTestActor() override { --live; }
    bool OnProcess() override { return true; }
    // Receives the record as an address packed into v1 and the appear value in v2. The record is
    // copied at once, so the tests can look at it after the packet has been handled, without
    // relying on the sender's storage.
    std::intptr_t SendMsg(CGameObject*, int message, std::intptr_t v1, std::intptr_t v2, std::intptr_t,
        std::intptr_t) override
    {
        SAppearCall call;
        call.message = message;
        call.value = v2;
        // Level and font are taken from the actor and not from the record. They show whether the
        // handler had already set them when it sent the message, or sets them only afterwards.
        call.level = m_level;
        call.font = m_chatColor;
        switch (message) {
        case AMSG_PLACE:
        case AMSG_APPEAR:
        case AMSG_PC_PLACE:
        case AMSG_PC_APPEAR:
            call.entry = *FromArg<const SActorEntryRecord>(v1);
            // The actor takes its job from the record, since this override does not pass the
            // message on to the base class.
            m_job = call.entry.job;
            break;
        case AMSG_PLACE_MOVING:
        case AMSG_APPEAR_MOVING:
        case AMSG_PLACE_MOVING2:
        case AMSG_APPEAR_MOVING2:
            call.moving = *FromArg<const SActorMovingEntryRecord>(v1);
            m_job = call.moving.job;
            break;
        // Returns before the push below, so other messages leave no entry and calls.size() counts
        // appearance messages alone.
        default: return 0;
        }
        calls.push_back(call);
        return 0;
    }

    // Logs the call and still stores the guild id in the actor. A handler that gives a guild only
    // to an actor without one must find it set when the packet comes a second time; without the
    // SetGuildId call the repeated packet would look like the first.
    void SetGuildIdAndEmblem(int id, int emblemVersion) override
    {
        guilds.push_back({ id, emblemVersion });
        SetGuildId(id);
    }

    // Shared by all tests in the process. A test that expects an exact number relies on the
    // earlier ones having destroyed their actors.
    static inline int live = 0;
    std::string kind;
    std::vector<SAppearCall> calls;
    std::vector<std::pair<int, int>> guilds;
};

// A packet of a given length, written by offset.
class AppearPacket {
public:
    // The buffer starts zeroed, so a field that a test does not write reads as 0. The id takes
    // bytes 0-1, and a variable packet also carries its whole length in bytes 2-3, which is why
    // its own fields start at offset 4. The writers below do not check bounds: offset plus width
    // must stay within the length given here.
    AppearPacket(std::uint16_t id, std::size_t length, bool variable) : bytes(length)
    {
        U16(0, id);
        if (variable) {
            U16(2, static_cast<std::uint16_t>(length));
        }
    }
    AppearPacket& U8(std::size_t at, std::uint8_t v)
    {
        bytes[at] = v;
        return *this;
    }
    // Writes the low byte first, the order of the wire, whatever the byte order of the host.
    AppearPacket& U16(std::size_t at, std::uint16_t v)
    {
        bytes[at] = static_cast<std::uint8_t>(v);
        bytes[at + 1] = static_cast<std::uint8_t>(v >> 8);
        return *this;
    }
    // Writes the low half and then the high half. The id 5000001 is 0x004C4B41 and becomes the
    // bytes 41 4B 4C 00.
    AppearPacket& U32(std::size_t at, std::uint32_t v)
    {
        U16(at, static_cast<std::uint16_t>(v));
        return U16(at + 2, static_cast<std::uint16_t>(v >> 16));
    }
    // Copies bytes as they are, for packed cell positions, which do not fall on byte limits, and
    // for names.
    AppearPacket& Raw(std::size_t at, std::initializer_list<std::uint8_t> raw)
    {
        std::copy(raw.begin(), raw.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
        return *this;
    }
    std::vector<std::uint8_t> bytes;
};

// Puts recording actors in place of the real ones. The factory's two makers tell a player
// character from a non-player actor, and the non-player maker also notes the job it was asked for.
// Tests may install another factory in their body; TearDown clears whichever is set.
class AppearPacketsTest : public ActorWorldPacketFixture {
protected:
    void SetUp() override
    {
        ActorWorldPacketFixture::SetUp();
        SActorStepHooks hooks;
        // Notes the effect id and makes no effect object, so a test can check that no effect was
        // asked for.
        hooks.launchEffect = [this](CGameActor&, int effectId) -> CGameObject* {
            launches.push_back(effectId);
            return nullptr;
        };
        SetActorStepHooks(std::move(hooks));
        SetActorFactory({ [] { return std::make_unique<CAppearTestActor>("pc"); },
            [this](int job) {
                npcJobs.push_back(job);
                return std::make_unique<CAppearTestActor>("npc");
            } });
    }
    void TearDown() override
    {
        // The non-player maker captures this fixture, so the factory is emptied before the fixture
        // goes away.
        SetActorFactory({});
        ActorWorldPacketFixture::TearDown();
    }
    // Puts one packet in the receive queue and pumps it through its handler before returning, so
    // the results can be checked on the next line. The queue must be empty afterwards: a framed
    // length shorter than the packet would leave bytes behind. A failed ASSERT here leaves only
    // this helper, not the test that called it.
    void Send(const AppearPacket& packet)
    {
        ASSERT_TRUE(host.connection.InjectReceived(packet.bytes));
        mode->ProcessPackets();
        EXPECT_EQ(host.connection.ReceiveQueue().GetSize(), 0u);
    }
    // Gives null both for an unknown id and for an actor of another class. Tests that install CPc
    // or CNpc makers therefore look the actor up themselves.
    CAppearTestActor* Find(std::uint32_t id) const
    {
        return dynamic_cast<CAppearTestActor*>(mode->World()->GetGameActorByAID(id));
    }
    // Counts whatever the world holds, including actors the fixture may have placed, so the tests
    // compare with a count taken before or with the bound itself.
    std::size_t ActorCount() const { return mode->World()->Actors().size(); }

    std::vector<int> launches;
    std::vector<int> npcJobs;
};

// Where an era keeps the fields the class and message tests set.
struct SAppearEra {
    std::uint16_t id;
    // The length of the packet's fixed part. For a variable packet this is its shortest form, with
    // no name bytes behind it.
    std::size_t length;
    bool variable;
    std::size_t gid;
    std::size_t job;
    int type; // offset of the object type byte, -1 without one
    // The message for an actor already in the world; its value is 0 in each era. appearMsg and
    // appearValue are what a newly made actor gets.
    int updateMsg;
    int appearMsg;
    int appearValue;
};

// Three groups of six: standing packets (value 0), spawned ones (value 2) and walking ones (the
// MOVING messages, value 0). Several tests pick rows by index, 0 for 0x0078, 1 for 0x01D8, 10 for
// 0x0858 and 15 for 0x0856, so a new row belongs at the end or those indexes must change.
constexpr SAppearEra kAppearEras[] = {
    { 0x0078, 55, false, 3, 15, 2, AMSG_PLACE, AMSG_APPEAR, 0 },
    { 0x01D8, 58, false, 2, 14, -1, AMSG_PC_PLACE, AMSG_PC_APPEAR, 0 },
    { 0x022A, 62, false, 2, 16, -1, AMSG_PC_PLACE, AMSG_PC_APPEAR, 0 },
    { 0x02EE, 64, false, 2, 16, -1, AMSG_PC_PLACE, AMSG_PC_APPEAR, 0 },
    { 0x0857, 69, true, 5, 19, 4, AMSG_PC_PLACE, AMSG_PC_APPEAR, 0 },
    { 0x07F9, 67, true, 5, 19, 4, AMSG_PC_PLACE, AMSG_PC_APPEAR, 0 },
    { 0x0079, 53, false, 2, 14, -1, AMSG_PLACE, AMSG_APPEAR, 2 },
    { 0x01D9, 57, false, 2, 14, -1, AMSG_PC_PLACE, AMSG_PC_APPEAR, 2 },
    { 0x022B, 61, false, 2, 16, -1, AMSG_PC_PLACE, AMSG_PC_APPEAR, 2 },
    { 0x02ED, 63, false, 2, 16, -1, AMSG_PC_PLACE, AMSG_PC_APPEAR, 2 },
    { 0x0858, 68, true, 5, 19, 4, AMSG_PC_PLACE, AMSG_PC_APPEAR, 2 },
    { 0x07F8, 66, true, 5, 19, 4, AMSG_PC_PLACE, AMSG_PC_APPEAR, 2 },
    { 0x007B, 60, false, 2, 14, -1, AMSG_PLACE_MOVING, AMSG_APPEAR_MOVING, 0 },
    { 0x01DA, 64, false, 2, 14, -1, AMSG_PLACE_MOVING2, AMSG_APPEAR_MOVING2, 0 },
    { 0x022C, 69, false, 3, 17, 2, AMSG_PLACE_MOVING2, AMSG_APPEAR_MOVING2, 0 },
    { 0x0856, 75, true, 5, 19, 4, AMSG_PLACE_MOVING2, AMSG_APPEAR_MOVING2, 0 },
    { 0x07F7, 73, true, 5, 19, 4, AMSG_PLACE_MOVING2, AMSG_APPEAR_MOVING2, 0 },
    { 0x02EC, 71, false, 3, 17, 2, AMSG_PLACE_MOVING2, AMSG_APPEAR_MOVING2, 0 },
};

// Writes just the id, the job and the object type, and leaves the rest zero. In an era without a
// type byte the type argument is dropped; the check must come before the cast, since -1 as a size
// would be an enormous offset.
AppearPacket AppearEraPacket(const SAppearEra& era, std::uint32_t id, std::uint16_t job, std::uint8_t type)
{
    AppearPacket packet(era.id, era.length, era.variable);
    packet.U32(era.gid, id).U16(era.job, job);
    if (era.type >= 0) {
        packet.U8(static_cast<std::size_t>(era.type), type);
    }
    return packet;
}

// Sends the same bytes twice in each era. The first time the id is unknown, so an actor is made
// and gets the appear message with the era's value; the second time the count stays and the same
// actor gets the update message with value 0. Job 1000 is a player character's in all these eras,
// so the non-player maker is not called at all.
TEST_F(AppearPacketsTest, AnUnknownIdMakesOneActorAndTheSamePacketThenUpdatesIt)
{
    for (const SAppearEra& era : kAppearEras) {
        SCOPED_TRACE(era.id);
        const std::size_t before = ActorCount();
        const AppearPacket packet = AppearEraPacket(era, kAppearId, 1000, 0);
        Send(packet);
        ASSERT_EQ(ActorCount(), before + 1);
        CAppearTestActor* actor = Find(kAppearId);
        ASSERT_NE(actor, nullptr);
        EXPECT_EQ(actor->kind, "pc");
        ASSERT_EQ(actor->calls.size(), 1u);
        EXPECT_EQ(actor->calls[0].message, era.appearMsg);
        EXPECT_EQ(actor->calls[0].value, era.appearValue);

        Send(packet);
        EXPECT_EQ(ActorCount(), before + 1);
        ASSERT_EQ(actor->calls.size(), 2u);
        EXPECT_EQ(actor->calls[1].message, era.updateMsg);
        EXPECT_EQ(actor->calls[1].value, 0);
        // The next era must find the id unknown again, or its first packet would count as an
        // update.
        EXPECT_TRUE(mode->World()->RemoveActor(kAppearId));
    }
    EXPECT_TRUE(npcJobs.empty());
}

TEST_F(AppearPacketsTest, TheActorClassFollowsTheJobOrTheObjectType)
{
    struct Case {
        std::uint16_t id;
        std::uint16_t job;
        std::uint8_t type;
        const char* kind;
        int message;
        int value;
    };
    // The 0x01D8 rows have no type byte and stand on both sides of the limits: 44, 1000 and 3999
    // make a player character, while 45, 999, 1001 and 3998 do not. In 0x0078 a type byte of 9
    // turns job 44 into a non-player actor and 7 leaves it a player. The last 0x0858 row gets
    // value 1, not the 2 a spawned player character gets.
    const Case cases[] = {
        { 0x01D8, 44, 0, "pc", AMSG_PC_APPEAR, 0 },
        { 0x01D8, 1000, 0, "pc", AMSG_PC_APPEAR, 0 },
        { 0x01D8, 3999, 0, "pc", AMSG_PC_APPEAR, 0 },
        { 0x01D8, 45, 0, "npc", AMSG_PC_APPEAR, 0 },
        { 0x01D8, 999, 0, "npc", AMSG_PC_APPEAR, 0 },
        { 0x01D8, 1001, 0, "npc", AMSG_PC_APPEAR, 0 },
        { 0x01D8, 3998, 0, "npc", AMSG_PC_APPEAR, 0 },
        { 0x01D8, 20021, 0, "npc", AMSG_PC_APPEAR, 0 },
        { 0x01D8, 31999, 0, "npc", AMSG_PC_APPEAR, 0 },
        { 0x01D8, 6001, 0, "npc", AMSG_PC_APPEAR, 0 },
        { 0x01D8, 6052, 0, "npc", AMSG_PC_APPEAR, 0 },
        { 0x0078, 44, 9, "npc", AMSG_APPEAR, 0 },
        { 0x022C, 44, 9, "npc", AMSG_APPEAR_MOVING2, 0 },
        { 0x0856, 44, 9, "npc", AMSG_APPEAR_MOVING2, 0 },
        { 0x0078, 44, 7, "pc", AMSG_APPEAR, 0 },
        // The last eras choose by type alone, with the older messages for non-player types.
        { 0x0857, 45, 0, "pc", AMSG_PC_APPEAR, 0 },
        { 0x0857, 44, 1, "npc", AMSG_APPEAR, 0 },
        { 0x0858, 44, 0, "pc", AMSG_PC_APPEAR, 2 },
        { 0x0858, 44, 5, "npc", AMSG_APPEAR, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " job " + std::to_string(c.job) + " type " + std::to_string(c.type));
        const SAppearEra* era = nullptr;
        // Finds the era's row by packet id. There is no early exit, and none is needed because
        // each id stands in the table once.
        for (const SAppearEra& e : kAppearEras) {
            era = e.id == c.id ? &e : era;
        }
        ASSERT_NE(era, nullptr);
        AppearPacket packet = AppearEraPacket(*era, kAppearId, c.job, c.type);
        Send(packet);
        CAppearTestActor* actor = Find(kAppearId);
        ASSERT_NE(actor, nullptr);
        EXPECT_EQ(actor->kind, c.kind);
        ASSERT_EQ(actor->calls.size(), 1u);
        EXPECT_EQ(actor->calls[0].message, c.message);
        EXPECT_EQ(actor->calls[0].value, c.value);
        // The type can be compared only where the era has a byte for it; for the other ids
        // AppearEraPacket never wrote c.type.
        if (c.type != 0 && era->type >= 0) {
            EXPECT_EQ(actor->m_objectType, c.type);
        }
        EXPECT_TRUE(mode->World()->RemoveActor(kAppearId));
    }
}

// Sends each packet twice, because a new actor and one in view can get a different sex from the
// same bytes. In 0x01D8 job 4042 gives 1 and 4043 gives 0 against the byte sent. Job 1002 gets 0
// when it is made as a non-player actor, but the byte's 1 on the update.
TEST_F(AppearPacketsTest, TheSexFollowsFixedJobsAndIsZeroForNonPlayerActors)
{
    struct Case {
        std::uint16_t id;
        std::uint16_t job;
        std::uint8_t sexByte;
        int newSex;
        int updateSex;
    };
    const Case cases[] = {
        { 0x01D8, 4042, 0, 1, 1 },
        { 0x01D8, 4043, 1, 0, 0 },
        { 0x01D8, 1000, 1, 1, 1 },
        { 0x01D8, 1002, 1, 0, 1 }, // made as a non-player actor
        { 0x007C, 4042, 0, 0, 0 }, // the byte as it stands
        { 0x007C, 1002, 1, 0, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " job " + std::to_string(c.job));
        // The two ids lay their fields out differently: 0x007C has 44 bytes with the sex at 36,
        // 0x01D8 has 58 with the sex at 49.
        AppearPacket packet(c.id, c.id == 0x007C ? 44 : 58, false);
        if (c.id == 0x007C) {
            packet.U32(3, kAppearId).U16(21, c.job).U8(36, c.sexByte);
        } else {
            packet.U32(2, kAppearId).U16(14, c.job).U8(49, c.sexByte);
        }
        Send(packet);
        Send(packet);
        CAppearTestActor* actor = Find(kAppearId);
        ASSERT_NE(actor, nullptr);
        ASSERT_EQ(actor->calls.size(), 2u);
        EXPECT_EQ(actor->calls[0].entry.sex, c.newSex);
        EXPECT_EQ(actor->calls[1].entry.sex, c.updateSex);
        EXPECT_TRUE(mode->World()->RemoveActor(kAppearId));
    }
}

// Fills the fields by offset and reads them back from the record, so a shifted offset or a wrong
// width shows up as a wrong value.
TEST_F(AppearPacketsTest, AStandingPacketOfTheFirstEraFillsEveryWordOfTheRecord)
{
    AppearPacket packet(0x0078, 55, false);
    // Words with the top bit set check the sign: 0xFFFE comes back as -2, 0xFFF6 as -10 and 0xFFFB
    // as -5, while the bytes 0xC8 and 250 stay positive. The position bytes 19 0C 84 pack 10 bits
    // of x, 10 bits of y and 4 bits of direction: x = 0x19 * 4 + 0 = 100, y = 0x0C * 16 + 8 = 200,
    // direction 4.
    packet.U8(2, 0)
        .U32(3, kAppearId)
        .U16(7, 150)
        .U16(9, 3)
        .U16(11, 0xFFFE)
        .U16(13, 0x0010)
        .U16(15, 1000)
        .U16(17, 12)
        .U16(19, 0xFFF6) // weapon -10
        .U16(21, 501)
        .U16(23, 2101) // the old shield
        .U16(25, 502)
        .U16(27, 503)
        .U16(29, 4)
        .U16(31, 5)
        .U16(33, 1)
        .U32(35, 77)
        .U16(39, 9)
        .U16(41, 0xFFFB)
        .U16(43, 6)
        .U8(45, 0xC8)
        .U8(46, 1)
        .Raw(47, { 0x19, 0x0C, 0x84 })
        .U8(50, 3)
        .U8(51, 250)
        .U8(52, 2)
        .U16(53, 99);
    Send(packet);
    CAppearTestActor* actor = Find(kAppearId);
    ASSERT_NE(actor, nullptr);
    // Refers into the actor's calls vector, so it holds only until the next appearance message,
    // which may move the entries.
    const SActorEntryRecord& r = actor->calls.at(0).entry;
    EXPECT_EQ(r.gid, static_cast<std::int32_t>(kAppearId));
    EXPECT_EQ(r.job, 1000);
    EXPECT_EQ(r.sex, 1);
    EXPECT_EQ(r.cellX, 100);
    EXPECT_EQ(r.cellY, 200);
    EXPECT_EQ(r.dir, 4);
    EXPECT_EQ(r.moveSpeed, 150);
    EXPECT_EQ(r.areaSizeX, 3);
    EXPECT_EQ(r.areaSizeY, 250);
    EXPECT_EQ(r.bodyState, 3);
    EXPECT_EQ(r.healthState, -2);
    EXPECT_EQ(r.option, 0x10);
    EXPECT_EQ(r.entryState, 0xC8);
    EXPECT_EQ(r.guildId, 77);
    EXPECT_EQ(r.emblemVersion, 9);
    EXPECT_EQ(r.replayStandState, 2);
    EXPECT_EQ(r.look.headTurn, 1);
    EXPECT_EQ(r.standingValue, -5);
    EXPECT_EQ(r.standingExtra, 6);
    EXPECT_EQ(r.appearValue, 12) << "the hair style, whatever the appear value";
    EXPECT_EQ(r.look.weapon, -10);
    // The first eras' left hand is the weapon's sign; their old shield field is the shield.
    EXPECT_EQ(r.look.leftHand, -1);
    EXPECT_EQ(r.look.shield, 2101);
    EXPECT_EQ(r.look.bottom, 501);
    EXPECT_EQ(r.look.top, 502);
    EXPECT_EQ(r.look.middle, 503);
    EXPECT_EQ(r.look.headPalette, 4);
    EXPECT_EQ(r.look.bodyPalette, 5);
    EXPECT_EQ(r.look.level, 99);
    // The common state step ends the handler: the level is the actor's.
    EXPECT_EQ(actor->m_level, 99);
}

// A player character of the first eras wears the packet's old shield field as its shield; its
// left hand is only the sign of the weapon word.
TEST_F(AppearPacketsTest, AFirstEraCharacterWearsTheOldShieldFieldAsItsShield)
{
    struct SEraOne {
        std::uint16_t id;
        std::size_t length;
        std::size_t gid;
        std::size_t weapon;
        std::size_t oldShield;
    };
    // The job is at a different offset in these packets, but it is left zero in all of them, and
    // job 0 makes a player character.
    const SEraOne eras[] = {
        { 0x0078, 55, 3, 19, 23 },
        { 0x0079, 53, 2, 18, 22 },
        { 0x007B, 60, 2, 18, 26 },
    };
    struct SWeapon {
        std::uint16_t wire;
        std::int32_t leftHand;
    };
    // Weapon 2 is positive and gives a left hand of 0. 0xFFF6 is -10 as a signed word, and its
    // sign spread over the upper half gives -1.
    const SWeapon weapons[] = { { 2, 0 }, { 0xFFF6, -1 } };
    // Uses the real player class, because the test is about what the character ends up wearing and
    // not about the record it was sent.
    SetActorFactory({ [] { return std::make_unique<CPc>(); }, &CGameMode::MakeNpcActor });
    for (const SEraOne& era : eras) {
        for (const SWeapon& weapon : weapons) {
            SCOPED_TRACE(testing::Message() << era.id << " weapon " << weapon.wire);
            AppearPacket packet(era.id, era.length, false);
            packet.U32(era.gid, kAppearId).U16(era.weapon, weapon.wire).U16(era.oldShield, 2101);
            Send(packet);
            auto* pc = dynamic_cast<CPc*>(mode->World()->GetGameActorByAID(kAppearId));
            ASSERT_NE(pc, nullptr);
            EXPECT_EQ(pc->m_shield, 2101);
            EXPECT_EQ(pc->m_leftHand, weapon.leftHand);
            EXPECT_TRUE(mode->World()->RemoveActor(kAppearId));
        }
    }
}

// In the last standing and spawned eras a non-player object's shield word is its emblem
// version; a player character's stays empty.
TEST_F(AppearPacketsTest, ANonPlayerObjectOfTheLastErasCarriesItsEmblemAsTheShieldWord)
{
    struct Case {
        std::uint16_t id;
        std::size_t length;
        std::uint8_t type;
        std::int32_t shield;
    };
    const Case cases[] = { { 0x0857, 69, 1, 7 }, { 0x0857, 69, 0, 0 }, { 0x0858, 68, 5, 7 }, { 0x0858, 68, 0, 0 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " type " << int(c.type));
        AppearPacket packet(c.id, c.length, true);
        // The job is 1000 in each row, so the type byte alone decides. The left hand at 27 and the
        // emblem version at 49 are always sent; only for a non-zero type does the 7 reach the
        // shield.
        packet.U8(4, c.type).U32(5, kAppearId).U16(19, 1000).U32(27, 2105).U16(49, 7);
        Send(packet);
        CAppearTestActor* actor = Find(kAppearId);
        ASSERT_NE(actor, nullptr);
        const SActorEntryRecord& r = actor->calls.at(0).entry;
        EXPECT_EQ(r.look.leftHand, 2105);
        EXPECT_EQ(r.look.shield, c.shield);
        EXPECT_TRUE(mode->World()->RemoveActor(kAppearId));
    }
}

// A pick-only object doubles its spans each time a standing announcement sets them, the
// first and any later one alike.
TEST_F(AppearPacketsTest, AnnouncingAPickOnlyObjectAgainKeepsItsDoubledSpans)
{
    // Only the non-player maker needs the real class, since the doubling is CNpc's own work.
    SetActorFactory({ [] { return std::make_unique<CAppearTestActor>("pc"); },
        [](int) { return std::make_unique<CNpc>(); } });
    AppearPacket packet(0x0078, 55, false);
    packet.U32(3, kAppearId).U16(15, CNpc::kPickOnlyJob).U8(50, 20).U8(51, 4);
    // The second round shows that the spans are set anew before they are doubled. 20 and 4 give 40
    // and 8 both times; doubling the stored spans instead would give 80 and 16.
    for (int announcement = 0; announcement < 2; ++announcement) {
        SCOPED_TRACE(announcement);
        Send(packet);
        const auto* object = dynamic_cast<const CNpc*>(mode->World()->GetGameActorByAID(kAppearId));
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->m_areaSizeX, 40);
        EXPECT_EQ(object->m_areaSizeY, 8);
    }
}

TEST_F(AppearPacketsTest, AWalkingPacketOfTheLastEraFillsTheMoveRecordAndSyncsTheServerTick)
{
    AppearPacket packet(0x0856, 75, true);
    // The six position bytes hold two cells of 10 bits per coordinate and a byte of sub-cell
    // offsets. 19 0C 8 is the start, 100 and 200. The target follows from the next nibble: x = 1 *
    // 64 + 0xA4 / 4 = 64 + 41 = 105, y = 0xCB = 203. The last byte 0x88 gives 8 for each sub-cell
    // offset. The option 0x00400000 has its bit above the low word, so it is lost unless all 32
    // bits are read.
    packet.U8(4, 0)
        .U32(5, kAppearId)
        .U16(9, 200)
        .U32(15, 0x00400000)
        .U16(19, 4054)
        .U16(21, 30)
        .U32(23, 1301)
        .U32(27, 2105)
        .U16(31, 601)
        .U32(33, 123456)
        .U16(37, 602)
        .U16(39, 603)
        .U16(41, 7)
        .U16(43, 8)
        .U16(47, 20)
        .U32(49, 88)
        .U16(53, 2)
        .U16(55, 0xFFFF)
        .U32(57, 0x00010020)
        .U8(61, 1)
        .U8(62, 0)
        .Raw(63, { 0x19, 0x0C, 0x81, 0xA4, 0xCB, 0x88 })
        .U16(71, 175);
    Send(packet);
    CAppearTestActor* actor = Find(kAppearId);
    ASSERT_NE(actor, nullptr);
    const SActorMovingEntryRecord& r = actor->calls.at(0).moving;
    EXPECT_EQ(r.gid, static_cast<std::int32_t>(kAppearId));
    EXPECT_EQ(r.job, 4054);
    EXPECT_EQ(r.serverTime, 123456);
    EXPECT_EQ(r.fromX, 100);
    EXPECT_EQ(r.fromY, 200);
    EXPECT_EQ(r.toX, 105);
    EXPECT_EQ(r.toY, 203);
    EXPECT_EQ(r.fromSubX, 8);
    EXPECT_EQ(r.fromSubY, 8);
    EXPECT_EQ(r.moveSpeed, 200);
    EXPECT_EQ(r.option, 0x00400000);
    EXPECT_EQ(r.entryState, 1);
    EXPECT_EQ(r.guildId, 88);
    EXPECT_EQ(r.emblemVersion, 2);
    EXPECT_EQ(r.standingValue, -1);
    EXPECT_EQ(r.standingExtra, 0x00010020);
    EXPECT_EQ(r.appearValue, 30) << "the hair style";
    EXPECT_EQ(r.look.weapon, 1301);
    EXPECT_EQ(r.look.leftHand, 2105);
    EXPECT_EQ(r.look.bottom, 601);
    EXPECT_EQ(r.look.top, 602);
    EXPECT_EQ(r.look.middle, 603);
    EXPECT_EQ(r.look.headPalette, 7);
    EXPECT_EQ(r.look.bodyPalette, 8);
    EXPECT_EQ(r.look.robe, 20);
    EXPECT_EQ(r.look.level, 175);
    EXPECT_EQ(actor->m_level, 175);
}

// Checks the stance, head turn, conduct and effect state on the finished player character. The
// list includes ids that are not in kAppearEras, so it carries its own lengths and offsets. The
// job stays zero in each packet, which makes a CPc.
TEST_F(AppearPacketsTest, ACharacterThatSitsOrLiesDeadAppearsSoWithItsHeadTurnConductAndEffectState)
{
    struct SEra {
        std::uint16_t id;
        std::size_t length;
        bool variable;
        std::size_t gid;
        std::size_t stance;
        std::size_t headDir;
        std::size_t conduct;
        std::size_t effectState;
        bool wideEffectState;
    };
    const SEra eras[] = {
        { 0x0078, 55, false, 3, 52, 33, 41, 43, false },
        { 0x01D8, 58, false, 2, 55, 36, 44, 46, false },
        { 0x022A, 62, false, 2, 59, 38, 46, 48, true },
        { 0x02EE, 64, false, 2, 59, 38, 46, 48, true },
        { 0x0857, 69, true, 5, 64, 41, 51, 53, true },
        { 0x07F9, 67, true, 5, 64, 41, 51, 53, true },
        { 0x0915, 78, true, 5, 64, 41, 51, 53, true },
        { 0x09DD, 82, true, 5, 68, 45, 55, 57, true },
        { 0x09FF, 84, true, 5, 68, 45, 55, 57, true },
    };
    struct SStance {
        std::uint8_t stance;
        int action;
    };
    // Lying dead is the action kind 3, sitting 6.
    const SStance stances[] = { { 1, 3 }, { 2, 6 }, { 0, 0 } };
    SetActorFactory({ [] { return std::make_unique<CPc>(); }, &CGameMode::MakeNpcActor });
    for (const SEra& era : eras) {
        for (const SStance& s : stances) {
            SCOPED_TRACE(testing::Message() << era.id << " stance " << int(s.stance));
            AppearPacket packet(era.id, era.length, era.variable);
            packet.U32(era.gid, kAppearId).U8(era.stance, s.stance).U16(era.headDir, 2).U16(era.conduct, 0xFFFB);
            // The wide value has bits in both halves, so reading just 16 bits would give 0x0010
            // and fail. The two oldest layouts have only two bytes here; writing four would run
            // into the fields behind, in 0x0078 the entry state at 45 and the sex at 46.
            if (era.wideEffectState) {
                packet.U32(era.effectState, 0x00100010);
            } else {
                packet.U16(era.effectState, 0x0010);
            }
            Send(packet);
            auto* pc = dynamic_cast<CPc*>(mode->World()->GetGameActorByAID(kAppearId));
            ASSERT_NE(pc, nullptr);
            EXPECT_EQ(pc->m_actionKind, s.action);
            EXPECT_EQ(pc->m_headTurn, 2);
            EXPECT_EQ(pc->m_standingValue, -5);
            EXPECT_EQ(pc->m_standingExtra, era.wideEffectState ? 0x00100010 : 0x0010);
            // The update of an actor in view takes the stance as well.
            pc->SetAction(0, 1);
            Send(packet);
            EXPECT_EQ(pc->m_actionKind, s.action);
            EXPECT_TRUE(mode->World()->RemoveActor(kAppearId));
        }
    }
}

TEST_F(AppearPacketsTest, ASpawnedActorIsToldItsAppearValueAndTheHandlerStartsNoEffectOfItsOwn)
{
    // The actor starts the appearing effect from the value 2; a second start by the handler
    // would show it twice.
    struct Case {
        std::uint16_t id;
        std::size_t length;
        std::uint16_t job;
        int message;
        std::intptr_t value;
    };
    const Case cases[] = {
        { 0x01D9, 57, 1000, AMSG_PC_APPEAR, 2 },
        { 0x022B, 61, 1000, AMSG_PC_APPEAR, 2 },
        { 0x02ED, 63, 1000, AMSG_PC_APPEAR, 2 },
        { 0x0858, 68, 1000, AMSG_PC_APPEAR, 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Effects asked for in an earlier round must not count against this one.
        launches.clear();
        AppearPacket packet(c.id, c.length, c.id == 0x0858);
        if (c.id == 0x0858) {
            packet.U32(5, kAppearId).U16(19, c.job);
        } else if (c.id == 0x01D9) {
            packet.U32(2, kAppearId).U16(14, c.job);
        } else {
            packet.U32(2, kAppearId).U16(16, c.job);
        }
        Send(packet);
        CAppearTestActor* actor = Find(kAppearId);
        ASSERT_NE(actor, nullptr);
        ASSERT_EQ(actor->calls.size(), 1u);
        EXPECT_EQ(actor->calls[0].message, c.message);
        EXPECT_EQ(actor->calls[0].value, c.value);
        // The recording actor does nothing with the value 2, so an effect noted here would not
        // have been started by the actor.
        EXPECT_TRUE(launches.empty());
        EXPECT_TRUE(mode->World()->RemoveActor(kAppearId));
    }
}

// The record carries the hair style and the message the appearance kind (0, 1 or 2), so a
// player or a character-shaped non-player keeps its hair through a replay's actor snapshot,
// whether it stood or walked when it came into sight.
TEST_F(AppearPacketsTest, TheHairStyleOutlivesTheAppearanceKindAndTheReplaySnapshot)
{
    SetActorFactory({ [] { return std::make_unique<CPc>(); }, &CGameMode::MakeNpcActor });
    constexpr int kHair = 17;
    struct Case {
        std::uint16_t id;
        std::size_t length;
        bool variable;
        std::size_t gid;
        std::size_t head;
    };
    const Case cases[] = {
        { 0x0078, 55, false, 3, 17 }, // standing: kind 0
        { 0x01D9, 57, false, 2, 16 }, // spawned: kind 2
        { 0x09FE, 83, true, 5, 25 }, // the last spawned era: kind 2
        { 0x0856, 75, true, 5, 21 }, // walking in: the snapshot writes the hair it walked in with
        { 0x007C, 44, false, 3, 15 }, // the non-player form of a player job (object type 1): kind 1
    };
    // Reads the hair from whichever class the packet made: a player's own field, or the composer's
    // head for a character-shaped non-player. With no actor, another class or no composer it gives
    // -1, which cannot be mistaken for kHair.
    const auto hair = [this]() -> int {
        CGameObject* actor = mode->World()->GetGameActorByAID(kAppearId);
        if (const auto* pc = dynamic_cast<const CPc*>(actor)) {
            return pc->m_hairStyle;
        }
        const auto* npc = dynamic_cast<const CCharacterNpc*>(actor);
        return npc && npc->Composer() ? npc->Composer()->m_head : -1;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        AppearPacket packet(c.id, c.length, c.variable);
        packet.U32(c.gid, kAppearId).U16(c.head, kHair);
        // Object type 1 selects the non-player form although the job is left at 0, a player's job.
        if (c.id == 0x007C) {
            packet.U8(2, 1);
        }
        Send(packet);
        EXPECT_EQ(hair(), kHair);
        // Taken while the actor is still in the world. The actor is removed before the snapshot is
        // read back, so the second check can only find hair that the snapshot carried.
        const std::vector<std::uint8_t> snapshot = mode->WriteReplayActorBlock();
        ASSERT_TRUE(mode->World()->RemoveActor(kAppearId));
        // The restore returns how many bytes it used. It must match the whole block, or reader and
        // writer disagree about the layout.
        EXPECT_EQ(mode->RestoreReplayActorBlock(snapshot), std::int32_t(snapshot.size()));
        EXPECT_EQ(hair(), kHair) << "back from the snapshot";
        EXPECT_TRUE(mode->World()->RemoveActor(kAppearId));
    }
}

// The level of 0x007C is the last word, bytes 42-43 of 44. The new actor gets the older
// AMSG_APPEAR with value 1, and the maker is asked once, with the packet's job.
TEST_F(AppearPacketsTest, TheNonPlayerFormWritesItsLevelLastAndKeepsTheSexByte)
{
    AppearPacket packet(0x007C, 44, false);
    packet.U8(2, 6).U32(3, kAppearId).U16(21, 1002).U8(36, 1).Raw(37, { 0x19, 0x0C, 0x84 }).U16(42, 33);
    Send(packet);
    CAppearTestActor* actor = Find(kAppearId);
    ASSERT_NE(actor, nullptr);
    EXPECT_EQ(actor->kind, "npc");
    EXPECT_EQ(actor->m_level, 33);
    EXPECT_EQ(actor->m_objectType, 6);
    EXPECT_EQ(npcJobs, std::vector<int> { 1002 });
    ASSERT_EQ(actor->calls.size(), 1u);
    EXPECT_EQ(actor->calls[0].message, AMSG_APPEAR);
    EXPECT_EQ(actor->calls[0].value, 1);
    EXPECT_EQ(actor->calls[0].entry.cellX, 100);
}

// Each packet is sent twice and the list holds the calls from both, so the number of entries tells
// whether an actor in view is given its guild again.
TEST_F(AppearPacketsTest, ANonPlayerObjectTakesTheGuildOfItsHeadgearFields)
{
    using Guilds = std::vector<std::pair<int, int>>;
    struct Case {
        std::uint16_t id;
        std::uint16_t job;
        std::uint8_t type;
        std::uint16_t high;
        std::uint16_t low;
        Guilds guilds; // after the packet has come twice
    };
    // The guild id is high * 65536 + low: 0x0001 and 0x8000 give 0x00018000. The low word has its
    // top bit set on purpose of the sum: read as signed it would be negative and spoil the high
    // half. Two zero words mean no guild, and no call is made.
    const Case cases[] = {
        { 0x0078, 1002, 1, 0x0001, 0x8000, { { 0x00018000, 7 } } },
        { 0x0078, 1002, 1, 0, 0, {} },
        { 0x0078, 1000, 0, 0x0001, 0x8000, {} }, // a player character's job
        // A walking monster takes it again while in view, a standing one only without a guild.
        { 0x007B, 1002, 0, 0x0001, 0x8000, { { 0x00018000, 7 }, { 0x00018000, 7 } } },
        { 0x0858, 44, 5, 0x0002, 0x0003, { { 0x00020003, 7 } } },
        { 0x0858, 44, 0, 0x0002, 0x0003, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " job " + std::to_string(c.job));
        const SAppearEra* era = nullptr;
        for (const SAppearEra& e : kAppearEras) {
            era = e.id == c.id ? &e : era;
        }
        ASSERT_NE(era, nullptr);
        AppearPacket packet = AppearEraPacket(*era, kAppearId, c.job, c.type);
        // The two guild words lie in the headgear fields, and the emblem version in the old shield
        // field or, in the last era, in its own word at 49. In 0x0078 these are the offsets 25, 27
        // and 23.
        if (c.id == 0x0078) {
            packet.U16(25, c.high).U16(27, c.low).U16(23, 7);
        } else if (c.id == 0x007B) {
            packet.U16(28, c.high).U16(30, c.low).U16(26, 7);
        } else {
            packet.U16(33, c.high).U16(35, c.low).U16(49, 7);
        }
        Send(packet);
        Send(packet);
        CAppearTestActor* actor = Find(kAppearId);
        ASSERT_NE(actor, nullptr);
        EXPECT_EQ(actor->guilds, c.guilds);
        EXPECT_TRUE(mode->World()->RemoveActor(kAppearId));
    }
}

TEST_F(AppearPacketsTest, WithoutAMakerNothingIsAddedAndShortPacketsReadNothingBeyondTheirEnd)
{
    // Only the non-player maker is missing. Job 1001 asks for it, so the packet is consumed but no
    // actor is added, and the player maker does not step in.
    SetActorFactory({ [] { return std::make_unique<CAppearTestActor>("pc"); }, {} });
    const std::size_t before = ActorCount();
    Send(AppearEraPacket(kAppearEras[1], kAppearId, 1001, 0));
    EXPECT_EQ(ActorCount(), before);
    // With the factory empty even a player character's job adds nothing.
    SetActorFactory({});
    Send(AppearEraPacket(kAppearEras[1], kAppearId, 1000, 0));
    EXPECT_EQ(ActorCount(), before);

    // The shortest forms of the variable ids read nothing past their end.
    SetActorFactory({ [] { return std::make_unique<CAppearTestActor>("pc"); }, {} });
    // The lengths in the table end with the fixed part, so these packets have no name bytes at
    // all. The actor must still be made.
    for (const SAppearEra& era : kAppearEras) {
        if (!era.variable) {
            continue;
        }
        SCOPED_TRACE(era.id);
        Send(AppearEraPacket(era, kAppearId, 1000, 0));
        EXPECT_NE(Find(kAppearId), nullptr);
        EXPECT_TRUE(mode->World()->RemoveActor(kAppearId));
    }
}

// A name is whatever follows the fixed part of a variable packet, so the length in bytes 2-3
// decides whether there is one. With exactly 75 bytes 0x0856 brings no card.
TEST_F(AppearPacketsTest, NameCardsComeOnlyFromTheBytesAfterAVariablePacketsFixedPart)
{
    Send(AppearEraPacket(kAppearEras[15], kAppearId, 1000, 0)); // 0x0856 of 75 bytes
    EXPECT_FALSE(mode->NameCards().HasCard(kAppearId));
    AppearPacket named(0x0856, 80, true);
    // Five bytes follow the fixed 75 and fill the packet to its end at 80 without a closing zero,
    // so the name must stop at the packet's length.
    named.U32(5, kAppearId + 1).U16(19, 1000).Raw(75, { 'A', 'n', 'n', '!', '!' });
    Send(named);
    AppearPacket twin(0x07F7, 76, true);
    // The fixed part of 0x07F7 is 73 bytes, which leaves three for the name; the zero ends it at
    // "Bo".
    twin.U32(5, kAppearId + 2).U16(19, 1000).Raw(73, { 'B', 'o', 0 });
    Send(twin);
    // 0x02EC is fixed: bytes 2-3 are no length, and it names nothing.
    AppearPacket fixed(0x02EC, 71, false);
    // The id written at 3 replaces the second 0xFF with 0x44, so bytes 2-3 would read as a length
    // of 0x44FF, or 17663, far beyond the 71 bytes there are. A handler that took them for a
    // length would look for a name.
    fixed.U16(2, 0xFFFF).U32(3, kAppearId + 3).U16(17, 1000);
    Send(fixed);
    EXPECT_EQ(mode->GetActorName(kAppearId + 1), "Ann!!");
    EXPECT_EQ(mode->GetActorName(kAppearId + 2), "Bo");
    EXPECT_FALSE(mode->NameCards().HasCard(kAppearId + 3));
}

// Follows the side effects of an appearance outside the actor's record. Much of it is in
// g_clientState, which outlives the test, so each part puts back what it changed before the next
// one starts.
TEST_F(AppearPacketsTest, PetsOwnUnitsMarksAndFontsFollowTheAppearance)
{
    // The own pet's accessory comes from a pet's packet (head 33 in the eras without a type).
    g_clientState.m_petAid = static_cast<int>(kAppearId);
    AppearPacket pet(0x01D8, 58, false);
    pet.U32(2, kAppearId).U16(14, 1002).U16(16, 33).U16(26, 10013);
    Send(pet);
    EXPECT_EQ(g_clientState.m_petInfo.accessory, 10013);
    // The pet id must be cleared before the following parts use the same actor id, or their
    // packets would count as the pet's.
    g_clientState.m_petAid = 0;
    g_clientState.m_petInfo = SPetInfo {};
    EXPECT_TRUE(mode->World()->RemoveActor(kAppearId));

    // The own type-8 unit of the last eras is seen in view.
    SetOwnUnit(1, static_cast<int>(kAppearId));
    // The type byte 8 in 0x0858 sets the flag for that unit only; the flag for type 9 must stay 0.
    Send(AppearEraPacket(kAppearEras[10], kAppearId, 6001, 8));
    EXPECT_EQ(g_clientState.m_play.ownUnit8InView, 1);
    EXPECT_EQ(g_clientState.m_play.ownUnit9InView, 0);
    SetOwnUnit(1, -1);
    g_clientState.m_play = SPlayValues {};
    EXPECT_TRUE(mode->World()->RemoveActor(kAppearId));

    // A new actor with a minimap mark is marked; its walking packets move the marks, standing
    // ones leave them.
    mode->PartyMarks()[kAppearId] = { 1, 2, 0xFF };
    mode->OtherMarks()[kAppearId] = { 3, 4, 0xEE };
    AppearPacket walking(0x01DA, 64, false);
    // The same six bytes as in the walking test: from 100, 200 to 105, 203. The marks are
    // therefore expected at the target cell and not at the start.
    walking.U32(2, kAppearId).U16(14, 1000).Raw(54, { 0x19, 0x0C, 0x81, 0xA4, 0xCB, 0x88 });
    Send(walking);
    CAppearTestActor* actor = Find(kAppearId);
    ASSERT_NE(actor, nullptr);
    EXPECT_EQ(actor->m_marked, 1);
    EXPECT_EQ(mode->PartyMarks()[kAppearId].x, 1) << "a new actor's marks stay";
    // The actor is in view now, so this packet moves the marks that the first one left alone. Only
    // the cell changes; the colour stays.
    Send(walking);
    EXPECT_EQ(mode->PartyMarks()[kAppearId].x, 105);
    EXPECT_EQ(mode->PartyMarks()[kAppearId].y, 203);
    EXPECT_EQ(mode->OtherMarks()[kAppearId].x, 105);
    EXPECT_EQ(mode->OtherMarks()[kAppearId].color, 0xEEu);
    AppearPacket standing(0x01D8, 58, false);
    // Packs the cell 10, 3: x = 2 * 4 + 2 = 10 and y = 0 * 16 + 3 = 3. The marks staying at 105
    // shows that a standing packet does not carry them along.
    standing.U32(2, kAppearId).U16(14, 1000).Raw(50, { 0x02, 0x80, 0x30 });
    Send(standing);
    EXPECT_EQ(mode->PartyMarks()[kAppearId].x, 105);
    EXPECT_TRUE(mode->World()->RemoveActor(kAppearId));

    // The font of the last walking era reaches new and seen actors.
    AppearPacket font(0x0856, 75, true);
    font.U32(5, kAppearId).U16(19, 1000).U16(73, 3);
    Send(font);
    EXPECT_EQ(Find(kAppearId)->m_chatColor, 3);
    // The same packet with another font, now for an actor in view.
    font.U16(73, 4);
    Send(font);
    EXPECT_EQ(Find(kAppearId)->m_chatColor, 4);
}

// Whether an actor already has the packet's level and font when its message comes, and which
// font it keeps: the eras differ, and the last standing and spawned eras give the font to
// player characters (object type 0) only.
TEST_F(AppearPacketsTest, TheLevelAndFontReachTheActorBeforeOrAfterItsMessageAsEachEraSays)
{
    struct SRow {
        std::uint16_t id;
        std::uint16_t job;
        int type; // the object type byte; -1 in eras without one
        int levelAt; // offset of the level; the font follows it
        bool font;
        // The actor's level and font at its message and its font afterwards, for the first
        // packet (a new actor, level 10, font 1) and the second (seen, level 20, font 2).
        int newLevel, newFont, newFontAfter, seenLevel, seenFont, seenFontAfter;
    };
    // The numbers show the order of the steps. A new actor with level 0 at its message gets the
    // level afterwards, one with 10 had it before. For 0x02EE the second message finds level 10
    // and font 2: the font was set before it, but the level was still that of the first packet.
    // For 0x02ED job 1001 makes a non-player actor, which gets no font when it is made but does
    // once it is in view.
    const SRow rows[] = {
        { 0x022C, 1000, 0, 67, false, 10, 0, 0, 20, 0, 0 },
        { 0x022B, 1000, -1, 59, false, 0, 0, 0, 10, 0, 0 },
        { 0x0856, 1000, 0, 71, true, 0, 0, 1, 20, 2, 2 },
        { 0x02EE, 1000, -1, 60, true, 0, 0, 1, 10, 2, 2 },
        { 0x02ED, 1000, -1, 59, true, 0, 0, 1, 20, 2, 2 },
        { 0x02ED, 1001, -1, 59, true, 0, 0, 0, 20, 2, 2 },
        { 0x0857, 1000, 0, 65, true, 10, 1, 1, 20, 2, 2 },
        { 0x0857, 1000, 5, 65, true, 0, 0, 0, 10, 0, 0 },
        { 0x07F9, 1000, 0, 65, false, 10, 0, 0, 20, 0, 0 },
        { 0x07F9, 1000, 5, 65, false, 0, 0, 0, 10, 0, 0 },
        { 0x0858, 1000, 0, 64, true, 10, 1, 1, 20, 2, 2 },
        { 0x0858, 1000, 5, 64, true, 10, 0, 0, 20, 0, 0 },
        { 0x07F8, 1000, 5, 64, false, 10, 0, 0, 20, 0, 0 },
    };
    std::uint32_t id = kAppearId;
    for (const SRow& row : rows) {
        SCOPED_TRACE(testing::Message() << std::hex << row.id << " type " << std::dec << row.type);
        const auto era = std::find_if(
            std::begin(kAppearEras), std::end(kAppearEras), [&](const SAppearEra& e) { return e.id == row.id; });
        ASSERT_NE(era, std::end(kAppearEras));
        // A fresh id for each row makes its first packet a new appearance; the actors of the
        // earlier rows stay in the world.
        ++id;
        AppearPacket packet = AppearEraPacket(*era, id, row.job, static_cast<std::uint8_t>(std::max(row.type, 0)));
        // Sends the packet with level pass * 10 and font pass, and returns the actor: 10 and 1
        // first, then 20 and 2. The two passes differ so that an old value can be told from a new
        // one.
        const auto sendPass = [&](std::uint16_t pass) {
            packet.U16(static_cast<std::size_t>(row.levelAt), static_cast<std::uint16_t>(pass * 10));
            // In the rows without a font the level is the packet's last word, so a write two bytes
            // on would leave the buffer: in 0x022C the level is at 67 and the packet ends at 69.
            if (row.font) {
                packet.U16(static_cast<std::size_t>(row.levelAt + 2), pass);
            }
            Send(packet);
            return Find(id);
        };
        CAppearTestActor* actor = sendPass(1);
        ASSERT_NE(actor, nullptr);
        EXPECT_EQ(actor->m_chatColor, row.newFontAfter);
        // The second packet must reach the same actor, otherwise the calls below would not be a
        // new and a seen one.
        ASSERT_EQ(sendPass(2), actor);
        ASSERT_EQ(actor->calls.size(), 2u);
        EXPECT_EQ(actor->calls[0].level, row.newLevel);
        EXPECT_EQ(actor->calls[0].font, row.newFont);
        EXPECT_EQ(actor->calls[1].level, row.seenLevel);
        EXPECT_EQ(actor->calls[1].font, row.seenFont);
        EXPECT_EQ(actor->m_chatColor, row.seenFontAfter);
        EXPECT_EQ(actor->m_level, 20) << "the common state step ends every handler with the level";
    }
}

// Brings in six actors, three that spawn and are then moved by a walking packet and three that
// walk into view, and takes them out again by vanish packets.
TEST_F(AppearPacketsTest, ActorsEnteringMovingAndLeavingLeaveNothingBehind)
{
    const std::size_t before = ActorCount();
    for (std::uint32_t i = 0; i < 3; ++i) {
        Send(AppearEraPacket(kAppearEras[10], kAppearId + i, 1000, 0)); // 0x0858
        Send(AppearEraPacket(kAppearEras[15], kAppearId + i, 1000, 0)); // 0x0856 moves it
        Send(AppearEraPacket(kAppearEras[15], kAppearId + 10 + i, 1002, 0)); // walks into view
    }
    EXPECT_EQ(ActorCount(), before + 6);
    EXPECT_EQ(CAppearTestActor::live, 6);
    for (std::uint32_t i = 0; i < 3; ++i) {
        for (const std::uint32_t id : { kAppearId + i, kAppearId + 10 + i }) {
            AppearPacket vanish(0x0080, 7, false);
            // The last byte is the kind of leaving: 0, 2 and 6 for i = 0, 1 and 2. Whatever the
            // kind, the actor must be gone when the packet has been handled.
            vanish.U32(2, id).U8(6, static_cast<std::uint8_t>(i == 1 ? 2 : i * 3));
            Send(vanish);
        }
    }
    EXPECT_EQ(ActorCount(), before);
    // The world's count alone would not show an actor that left the list but was never destroyed.
    EXPECT_EQ(CAppearTestActor::live, 0);
}

// A server that names actor after actor must not fill the memory: past the bound a new actor
// is refused until one leaves, while the actors in the world still follow their packets.
TEST_F(AppearPacketsTest, ANewActorIsRefusedWhileTheWorldHoldsTheMostActors)
{
    const SAppearEra& era = kAppearEras[0];
    std::uint32_t nextId = kAppearId;
    // Fills the world up to the bound through packets. The ASSERT on the count also ends the loop:
    // if an actor were refused too early, the count would stop growing and the loop would never
    // finish.
    while (ActorCount() < kMaxMapActors) {
        const std::size_t before = ActorCount();
        Send(AppearEraPacket(era, nextId++, 1000, 0));
        ASSERT_EQ(ActorCount(), before + 1);
    }
    const std::uint32_t refusedId = nextId;
    Send(AppearEraPacket(era, refusedId, 1000, 0));
    EXPECT_EQ(ActorCount(), kMaxMapActors);
    EXPECT_EQ(Find(refusedId), nullptr);

    // The first actor made, now in a full world. Its packet still arrives as an update, so the
    // bound must be checked only when a new actor would be made.
    CAppearTestActor* known = Find(kAppearId);
    ASSERT_NE(known, nullptr);
    Send(AppearEraPacket(era, kAppearId, 1000, 0));
    ASSERT_EQ(known->calls.size(), 2u);
    EXPECT_EQ(known->calls[1].message, era.updateMsg);

    // One actor leaving frees exactly one place. The id refused before is then accepted, so a
    // refusal is not remembered, and the world is full again.
    EXPECT_TRUE(mode->World()->RemoveActor(kAppearId));
    Send(AppearEraPacket(era, refusedId, 1000, 0));
    EXPECT_NE(Find(refusedId), nullptr);
    EXPECT_EQ(ActorCount(), kMaxMapActors);
}

} // namespace
