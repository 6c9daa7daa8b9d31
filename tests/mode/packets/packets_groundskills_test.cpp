#include "actor/actormsg.h"
#include "actor/actorrecords.h"
#include "actor/skill.h"
#include "actorworldpacketfixture.h"
#include "gamedata/serverlistlimits.h"
#include "mode/game/actorfactory.h"
#include "mode/packets/packetview.h"
#include "mode/packets/skillunitannouncement.h"
#include "support/bytewriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

constexpr std::uint32_t kUnitId = 7000001;
constexpr std::uint32_t kOtherCreator = 2000077;

// What a ground unit was sent: the message, the set-up of message 45 and the text of messages
// 7 and 117.
struct SUnitCall {
    int message = 0;
    SGroundSkillSetup setup;
    std::string text;
    std::intptr_t v1 = 0;
    std::intptr_t v2 = 0;
};

class CRecordingSkillUnit final : public CSkill {
public:
    explicit CRecordingSkillUnit(bool graffitiUnit)
        : graffiti(graffitiUnit)
    {
    }
    std::intptr_t SendMsg(
        CGameObject*, int message, std::intptr_t v1, std::intptr_t v2, std::intptr_t, std::intptr_t) override
    {
        SUnitCall call { message, {}, {}, v1, v2 };
        if (message == AMSG_EFFECT_OBJ_45) {
            call.setup = *FromArg<const SGroundSkillSetup>(v1);
        } else if (message == AMSG_CHAT_BALLOON || message == AMSG_EFFECT_OBJ_117) {
            call.text = FromArg<const char>(v1);
        }
        calls.push_back(call);
        return 0;
    }
    bool graffiti;
    std::vector<SUnitCall> calls;
};

// An announcement of the variable forms: 0x08C7 with a byte kind, 0x099F and 0x09CA with a
// 32-bit one (0x09CA with one more byte), the text after the fixed part.
std::vector<std::uint8_t> VariableUnit(std::uint16_t id, std::uint32_t unit, std::uint32_t creator, std::int32_t kind,
    std::uint8_t flag, const std::string& text = "")
{
    ByteWriter w;
    w.U16(id).U16(0).U32(unit).U32(creator).I16(31).I16(-2);
    if (id == 0x08C7) {
        w.U8(static_cast<std::uint8_t>(kind));
    } else {
        w.I32(kind);
    }
    w.I8(-3).U8(flag);
    if (id == 0x09CA) {
        w.U8(9);
    }
    w.Bytes(text);
    std::vector<std::uint8_t> bytes = w.Data();
    bytes[2] = static_cast<std::uint8_t>(bytes.size());
    return bytes;
}

std::vector<std::uint8_t> FixedUnit(std::uint32_t unit, std::uint8_t kind, std::uint8_t flagByte = 0)
{
    return ByteWriter().U16(0x011F).U32(unit).U32(kOtherCreator).I16(5).I16(6).U8(kind).U8(flagByte).Data();
}

TEST(SkillUnitDecodeTest, EveryFormReadsItsFields)
{
    struct Case {
        std::uint16_t id;
        std::int32_t kind;
        std::int32_t range;
        std::int32_t extra;
    };
    for (const Case c : { Case { 0x08C7, 200, -3, 0 }, Case { 0x099F, 2000, -3, 0 }, Case { 0x09CA, 2000, -3, 9 } }) {
        SCOPED_TRACE(c.id);
        const auto unit = DecodeSkillUnitAnnouncement(VariableUnit(c.id, kUnitId, kOtherCreator, c.kind, 0));
        ASSERT_TRUE(unit.has_value());
        EXPECT_EQ(unit->unitId, kUnitId);
        EXPECT_EQ(unit->creatorId, kOtherCreator);
        EXPECT_EQ(unit->cellX, 31);
        EXPECT_EQ(unit->cellY, -2);
        EXPECT_EQ(unit->kind, c.kind);
        EXPECT_EQ(unit->range, c.range);
        EXPECT_EQ(unit->flag, 0);
        EXPECT_EQ(unit->extra, c.extra);
        EXPECT_FALSE(unit->graffiti);
    }
    // The fixed forms count as flagged whatever byte 15 holds, with range 0.
    const auto fixed = DecodeSkillUnitAnnouncement(FixedUnit(kUnitId, 130, 0));
    ASSERT_TRUE(fixed.has_value());
    EXPECT_EQ(fixed->flag, 1);
    EXPECT_EQ(fixed->kind, 130);
    EXPECT_EQ(fixed->range, 0);
    // A graffiti of the variable forms needs at least one byte of text.
    for (const std::uint16_t id : { 0x08C7, 0x099F, 0x09CA }) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(DecodeSkillUnitAnnouncement(VariableUnit(id, kUnitId, 1, 176, 1)).has_value());
        const auto oneByte = DecodeSkillUnitAnnouncement(VariableUnit(id, kUnitId, 1, 176, 1, "A"));
        ASSERT_TRUE(oneByte.has_value());
        EXPECT_TRUE(oneByte->graffiti);
        EXPECT_EQ(oneByte->text, "A");
    }
    // 0x01C9: the marker byte makes a graffiti of the 80-byte field, which needs no terminator.
    std::vector<std::uint8_t> withText
        = ByteWriter().U16(0x01C9).U32(kUnitId).U32(1).I16(1).I16(2).U8(130).U8(0).U8(1).Data();
    withText.resize(97, 'x');
    const auto graffiti = DecodeSkillUnitAnnouncement(withText);
    ASSERT_TRUE(graffiti.has_value());
    EXPECT_TRUE(graffiti->graffiti);
    EXPECT_EQ(graffiti->text, std::string(80, 'x'));
    EXPECT_FALSE(DecodeSkillUnitAnnouncement(ByteWriter().U16(0x0078).U16(0).Data()).has_value());
}

class GroundSkillsTest : public ActorWorldPacketFixture {
protected:
    void SetUp() override
    {
        ActorWorldPacketFixture::SetUp();
        SSkillUnitFactory factory;
        factory.createSkill = [this] {
            auto unit = std::make_unique<CRecordingSkillUnit>(false);
            made.push_back(unit.get());
            return unit;
        };
        factory.createGraffiti = [this] {
            auto unit = std::make_unique<CRecordingSkillUnit>(true);
            made.push_back(unit.get());
            return unit;
        };
        SetSkillUnitFactory(std::move(factory));
    }
    void TearDown() override
    {
        SetSkillUnitFactory({});
        ActorWorldPacketFixture::TearDown();
    }
    std::vector<CRecordingSkillUnit*> made;
};

TEST_F(GroundSkillsTest, AUnitIsMadeOnceAndUpdatedWhileAGraffitiIsMadeEveryTime)
{
    const std::vector<std::uint8_t> unit = FixedUnit(kUnitId, 130);
    const std::vector<std::uint8_t> stored = unit;
    Deliver(unit);
    Deliver(unit);
    ASSERT_EQ(made.size(), 1u);
    ASSERT_EQ(made[0]->calls.size(), 2u);
    EXPECT_EQ(made[0]->calls[1].message, AMSG_EFFECT_OBJ_45);
    EXPECT_EQ(made[0]->calls[1].setup.unitId, kUnitId);
    EXPECT_EQ(made[0]->calls[1].setup.creatorId, kOtherCreator);
    EXPECT_EQ(made[0]->calls[1].setup.visible, 1);
    EXPECT_EQ(made[0]->m_creatorId, kOtherCreator);
    EXPECT_EQ(mode->World()->GetSkillByAID(kUnitId), made[0]);
    // A stored copy handed to the handler stays as it was (the replay start reads it again).
    mode->OnRecvSkillUnitAppear(CPacketView(stored));
    EXPECT_EQ(stored, unit);

    const std::vector<std::uint8_t> graffiti = VariableUnit(0x099F, kUnitId + 1, 1, 176, 1, "Hello");
    Deliver(graffiti);
    Deliver(graffiti);
    ASSERT_EQ(made.size(), 3u);
    for (CRecordingSkillUnit* written : { made[1], made[2] }) {
        EXPECT_TRUE(written->graffiti);
        ASSERT_EQ(written->calls.size(), 2u);
        EXPECT_EQ(written->calls[0].message, AMSG_EFFECT_OWNER);
        EXPECT_EQ(written->calls[0].v1, kUnitId + 1);
        EXPECT_EQ(written->calls[1].message, AMSG_EFFECT_OBJ_117);
        EXPECT_EQ(written->calls[1].text, "Hello");
        EXPECT_EQ(written->calls[1].v2, 31);
    }
}

// A server repeats a unit's announcement while it stands (the fixed forms are always flagged):
// the list keeps each id once instead of growing by every repeat until the next map.
TEST_F(GroundSkillsTest, TheFlaggedUnitListHoldsEachIdOnce)
{
    for (int repeat = 0; repeat < 3; ++repeat) {
        Deliver(VariableUnit(0x08C7, kUnitId, kOtherCreator, 130, 1));
        Deliver(FixedUnit(kUnitId, 130));
    }
    Deliver(FixedUnit(kUnitId + 1, 130));
    EXPECT_EQ(mode->FlaggedUnits(), (std::unordered_set<std::uint32_t> { kUnitId, kUnitId + 1 }));
    // Unflagged by the own character: the id stays; by another one: it goes.
    Deliver(VariableUnit(0x08C7, kUnitId, kActorWorldOwnId, 130, 0));
    EXPECT_TRUE(mode->FlaggedUnits().contains(kUnitId));
    Deliver(VariableUnit(0x08C7, kUnitId, kOtherCreator, 130, 0));
    EXPECT_EQ(mode->FlaggedUnits(), (std::unordered_set<std::uint32_t> { kUnitId + 1 }));
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[0]->calls.back().setup.visible, 0);
    mode->ResetForMapChange();
    EXPECT_TRUE(mode->FlaggedUnits().empty());
}

// Unbounded, every announced id would make a unit with its effects (10,000 of them take 31 MB
// and frames of half a second): past the bound neither units nor graffiti are made, with one log
// line, while the units already there still take their announcements.
TEST_F(GroundSkillsTest, NoNewSkillObjectIsMadeWhileTheGroundHoldsTheMost)
{
    std::uint32_t nextId = kUnitId;
    while (mode->World()->Skills().size() < kMaxGroundSkillUnits) {
        Deliver(FixedUnit(nextId++, 130));
    }
    ASSERT_EQ(made.size(), kMaxGroundSkillUnits);
    testing::internal::CaptureStderr();
    Deliver(FixedUnit(nextId, 130));
    Deliver(VariableUnit(0x099F, nextId + 1, 1, 176, 1, "Hello"));
    Deliver(VariableUnit(0x08C7, nextId + 2, kOtherCreator, 130, 1));
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(made.size(), kMaxGroundSkillUnits);
    EXPECT_EQ(mode->World()->GetSkillByAID(nextId), nullptr);
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_NE(log.find(std::to_string(kMaxGroundSkillUnits)), std::string::npos) << log;
    EXPECT_EQ(mode->FlaggedUnits().size(), kMaxGroundSkillUnits) << "the flagged ids stay within the bound too";

    const std::size_t callsBefore = made.back()->calls.size();
    Deliver(VariableUnit(0x08C7, nextId - 1, kOtherCreator, 130, 0));
    EXPECT_EQ(made.back()->calls.size(), callsBefore + 1);
    EXPECT_EQ(made.back()->calls.back().setup.visible, 0);
}

TEST_F(GroundSkillsTest, UnknownKindsMakeNothingButAnExistingUnitIsUpdated)
{
    Deliver(VariableUnit(0x099F, kUnitId, 1, 1000, 0));
    Deliver(VariableUnit(0x09CA, kUnitId, 1, 1000, 0));
    Deliver(FixedUnit(kUnitId, 44));
    Deliver(VariableUnit(0x08C7, kUnitId, 1, 44, 0));
    EXPECT_TRUE(made.empty());
    EXPECT_EQ(mode->World()->GetSkillByAID(kUnitId), nullptr);
    Deliver(VariableUnit(0x09CA, kUnitId, 1, 1001, 0));
    ASSERT_EQ(made.size(), 1u);
    Deliver(VariableUnit(0x09CA, kUnitId, 1, 1000, 0));
    Deliver(FixedUnit(kUnitId, 44));
    EXPECT_EQ(made.size(), 1u);
    ASSERT_EQ(made[0]->calls.size(), 3u);
    EXPECT_EQ(made[0]->calls[2].setup.kind, 44);
    EXPECT_EQ(made[0]->calls[1].setup.extra, 9);
}

TEST_F(GroundSkillsTest, NoticesReachOnlyUnitsThatExist)
{
    Deliver(FixedUnit(kUnitId, 130));
    Deliver(FixedUnit(kUnitId + 1, 130));
    ASSERT_EQ(made.size(), 2u);
    made[0]->m_job = 140;
    made[1]->m_job = 154;
    Deliver(ByteWriter().U16(0x01AC).U32(kUnitId).Data());
    Deliver(ByteWriter().U16(0x01AC).U32(kUnitId + 1).Data());
    Deliver(ByteWriter().U16(0x01AC).U32(kUnitId + 9).Data());
    EXPECT_EQ(made[0]->calls.back().message, AMSG_EFFECT_OBJ_119);
    EXPECT_EQ(made[1]->calls.back().message, AMSG_EFFECT_OBJ_45);
    // The talk text is its whole 21-byte field when no zero ends it.
    Deliver(ByteWriter().U16(0x0191).U32(kUnitId).Bytes(std::string(21, 'z')).Data());
    Deliver(ByteWriter().U16(0x0191).U32(kUnitId + 9).Fixed("lost", 21).Data());
    EXPECT_EQ(made[0]->calls.back().message, AMSG_CHAT_BALLOON);
    EXPECT_EQ(made[0]->calls.back().text, std::string(21, 'z'));
}

} // namespace
