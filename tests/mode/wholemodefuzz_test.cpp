// The whole game mode under random map-server traffic: seeded rounds of framed packets of every
// id the pump hands to a handler, with random bodies of legal and short lengths and the world's
// actor ids sprinkled into them, go through the pump into a mode with a world, its own player
// and three actors. Every fourth round is a fight instead, as a map server plays one: the
// stranger stands and walks, both sides hit, the stranger dies and drops an item that is picked
// up, experience and a level arrive, and the own character dies and is restarted; now and then
// a byte of one of those packets is changed. No crash, no hang, and in the sanitizer build no
// report; every round's bytes are taken. A bounded run of a few seconds, so CI runs it with the
// other tests; a longer hunt sets QUEN_WHOLE_MODE_FUZZ_ROUNDS and QUEN_WHOLE_MODE_FUZZ_SEED (a
// failure names its seed).
#include "actorworldpacketfixture.h"
#include "net/packetlengthtable.h"
#include "randommappackets.h"
#include "support/bytewriter.h"
#include "support/tempinstallroot.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr unsigned long kWholeModeFuzzRounds = 1000;
constexpr unsigned long kWholeModeFuzzSeed = 20261214;
constexpr int kWholeModeFuzzPacketsPerRound = 24;
constexpr std::uint32_t kWholeModeFuzzKnownIds[] = { kActorWorldOwnId, kActorWorldMemberId, kActorWorldStrangerId };
constexpr unsigned long kWholeModeFuzzFightEvery = 4;

// A damage notice of the newest form: one hit of a normal attack (0 damage is a miss).
ByteWriter DamageNotice(std::uint32_t from, std::uint32_t to, std::int32_t damage)
{
    ByteWriter p;
    p.U16(0x08C8).U32(from).U32(to).U32(1000).I32(500).I32(288).I32(damage).U8(0).I16(1).U8(0).I32(0);
    return p;
}

ByteWriter CodeAndValue(std::uint16_t id, std::uint16_t code, std::int32_t value)
{
    ByteWriter p;
    p.U16(id).U16(code).I32(value);
    return p;
}

ByteWriter Vanish(std::uint32_t id, std::uint8_t kind)
{
    ByteWriter p;
    p.U16(0x0080).U32(id).U8(kind);
    return p;
}

// The packets of a fight with the stranger, in the order a map server sends them.
std::vector<std::vector<std::uint8_t>> FightPackets()
{
    constexpr std::uint32_t kItemObject = 0x7F000001;
    constexpr std::uint32_t kItemId = 501;
    const std::uint32_t own = kActorWorldOwnId;
    const std::uint32_t monster = kActorWorldStrangerId;
    std::vector<ByteWriter> packets;
    // The monster stands (job 1101, object type 5, at 30, 48) and takes a step.
    ByteWriter stand;
    stand.U16(0x0078).U8(5).U32(monster).I16(200).Zeros(6).I16(1101).Zeros(30);
    packets.push_back(stand.U8(0x07).U8(0x83).U8(0x00).Zeros(5));
    ByteWriter walk;
    walk.U16(0x0086).U32(monster).U8(0x07).U8(0x83).U8(0x00).U8(0x7C).U8(0x30).U8(0x88);
    packets.push_back(walk.U32(1200));
    packets.push_back(DamageNotice(own, monster, 10));
    packets.push_back(DamageNotice(monster, own, 6));
    packets.push_back(CodeAndValue(0x00B0, 5, 194));
    packets.push_back(DamageNotice(own, monster, 0));
    packets.push_back(DamageNotice(own, monster, 50));
    packets.push_back(Vanish(monster, 1));
    packets.push_back(CodeAndValue(0x00B0, 11, 2));
    ByteWriter levelEffect;
    packets.push_back(levelEffect.U16(0x019B).U32(own).U32(0));
    for (const auto& [code, value] : { std::pair { 22, 200 }, { 23, 80 }, { 1, 10 }, { 2, 30 } }) {
        packets.push_back(CodeAndValue(0x00B1, std::uint16_t(code), value));
    }
    ByteWriter fall;
    packets.push_back(fall.U16(0x009E).U32(kItemObject).U32(kItemId).U8(1).I16(31).I16(48).U8(6).U8(6).I16(1));
    ByteWriter added;
    added.U16(0x0A37).U16(9).U16(1).U32(kItemId).U8(1).Zeros(2 + 16).U32(0).U8(0).U8(0).U32(0).U16(0);
    packets.push_back(added.Zeros(25 + 1 + 2));
    ByteWriter gone;
    packets.push_back(gone.U16(0x00A1).U32(kItemObject));
    packets.push_back(DamageNotice(monster, own, 400));
    packets.push_back(CodeAndValue(0x00B0, 5, 0));
    packets.push_back(Vanish(own, 1));
    ByteWriter restarted;
    packets.push_back(restarted.U16(0x00B3).U8(0));
    std::vector<std::vector<std::uint8_t>> bytes;
    for (const ByteWriter& packet : packets) {
        bytes.push_back(packet.Data());
    }
    return bytes;
}


class WholeModeFuzzTest : public ActorWorldPacketFixture {
protected:
    // The fight's packets, each fourth one with a byte after its id changed.
    void AppendFight(std::vector<std::uint8_t>& bytes)
    {
        for (std::vector<std::uint8_t> packet : m_fight) {
            if (m_packets.Number() % 4 == 0) {
                packet[2 + m_packets.Number() % (packet.size() - 2)] = std::uint8_t(m_packets.Number());
            }
            bytes.insert(bytes.end(), packet.begin(), packet.end());
        }
    }

    // The rounds; the number of rounds that left bytes behind.
    int RunRounds()
    {
        TempInstallRoot root;
        const std::vector<std::uint16_t> ids = WholeModeFuzzIds(mode->Packets());
        int unfinished = 0;
        const unsigned long rounds = WholeModeFuzzSetting("QUEN_WHOLE_MODE_FUZZ_ROUNDS", kWholeModeFuzzRounds);
        for (unsigned long round = 0; round < rounds; ++round) {
            std::vector<std::uint8_t> bytes;
            if (round % kWholeModeFuzzFightEvery == kWholeModeFuzzFightEvery - 1) {
                AppendFight(bytes);
            } else {
                for (int n = 0; n < kWholeModeFuzzPacketsPerRound; ++n) {
                    m_packets.Append(bytes, m_packets.Pick(ids), kWholeModeFuzzKnownIds);
                }
            }
            host.connection.InjectReceived(bytes);
            mode->ProcessPackets();
            host.log.clear();
            actorLog.clear();
            if (!mode->IsRunning()) {
                // A packet ended the mode (a disconnect, a restart): the rest waits for the
                // next mode, so the next round starts on a new one.
                host.connection.ResetReceiveQueues();
                TearDown();
                SetUp();
                continue;
            }
            unfinished += host.connection.ReceiveQueue().GetSize() != 0 ? 1 : 0;
        }
        return unfinished;
    }

    const unsigned long m_seed = WholeModeFuzzSetting("QUEN_WHOLE_MODE_FUZZ_SEED", kWholeModeFuzzSeed);
    RandomMapPackets m_packets { m_seed };
    const std::vector<std::vector<std::uint8_t>> m_fight = FightPackets();
};

TEST_F(WholeModeFuzzTest, RandomPacketsOfEveryHandlerLeaveTheModeWhole)
{
    ASSERT_GT(WholeModeFuzzIds(mode->Packets()).size(), 250u); // the landed handlers, not an empty table
    // The fight's packets have the lengths the client's table gives them.
    for (const std::vector<std::uint8_t>& packet : FightPackets()) {
        const std::uint16_t id = std::uint16_t(packet[0] | packet[1] << 8);
        EXPECT_EQ(packet.size(), std::size_t(CPacketLengthTable::GetInfo(id).length)) << std::hex << id;
    }
    // The rounds change the process's client state at random, so they run in a child of
    // their own and leave nothing to the tests after them.
    SCOPED_TRACE("QUEN_WHOLE_MODE_FUZZ_SEED=" + std::to_string(m_seed));
    EXPECT_EXIT(std::exit(RunRounds() == 0 && !HasFailure() ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

} // namespace
