/*
 * Checks how the game mode turns its state into replay blocks and takes it back from them. A block
 * is a start record, tagged records and an end record; the helpers below build such bytes by hand
 * or split written ones into entries, so writers and restorers are tested apart from each other.
 * Actor entries are stored as whole packets, which the restorers pass on to the packet handlers
 * after checking them against the record's tag. A restorer returns the offset it reached, or -1
 * for a block it does not accept. The last test measures what the live recorders add to a replay
 * in memory.
 */
#include "actorworldpacketfixture.h"

#include "actor/actormsg.h"
#include "actor/pc.h"
#include "gamedata/guildinfo.h"
#include "mode/game/cellgeometry.h"
#include "mode/packets/wireencodings.h"
#include "net/packetwriter.h"
#include "net/replaymgr.h"
#include "nlib/replayblock.h"
#include "platform/fs.h"
#include "state/ownstatuslist.h"
#include "support/bytewriter.h"
#include "support/replaymemorystorage.h"
#include "support/tempinstallroot.h"
#include "ui/window/uiwindow.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using BlockBytes = std::vector<std::uint8_t>;

// One record taken out of a block or to be put into one. It owns a copy of its payload, so it
// stays valid after the block's bytes are gone.
struct SBlockEntry {
    std::uint16_t tag;
    BlockBytes payload;
};

// The records between a block's start and end records.
std::vector<SBlockEntry> BlockRecords(const BlockBytes& block, std::uint16_t startTag)
{
    std::vector<SBlockEntry> records;
    const SReplaySectionRead read = WalkReplaySection(block, startTag,
        [&](std::uint16_t tag, std::span<const std::uint8_t> payload) {
            records.push_back({ tag, BlockBytes(payload.begin(), payload.end()) });
        });
    // A block from a writer must have its end record, and nothing may follow it: the walk has to
    // stop exactly at the block's size.
    EXPECT_TRUE(read.ended);
    EXPECT_EQ(read.offset, std::int64_t(block.size()));
    return records;
}

std::vector<std::uint16_t> Tags(const std::vector<SBlockEntry>& records)
{
    std::vector<std::uint16_t> tags;
    for (const SBlockEntry& record : records) {
        tags.push_back(record.tag);
    }
    return tags;
}

std::uint32_t U32At(const BlockBytes& bytes, std::size_t at)
{
    // The low byte comes first, and at() throws on a payload that is too short instead of reading
    // past it.
    return std::uint32_t(bytes.at(at)) | std::uint32_t(bytes.at(at + 1)) << 8 | std::uint32_t(bytes.at(at + 2)) << 16
        | std::uint32_t(bytes.at(at + 3)) << 24;
}

std::uint16_t U16At(const BlockBytes& bytes, std::size_t at)
{
    // Both bytes are widened to int before the shift, so the high byte is kept; the cast then
    // narrows the sum to 16 bits.
    return std::uint16_t(bytes.at(at) | bytes.at(at + 1) << 8);
}

BlockBytes U32Bytes(std::uint32_t value)
{
    // The low byte comes first, as U32At reads it: 77 becomes 4D 00 00 00.
    return { std::uint8_t(value), std::uint8_t(value >> 8), std::uint8_t(value >> 16), std::uint8_t(value >> 24) };
}

// Builds a block by hand: an empty start record, the given records in order and an empty end
// record whose tag is the start tag plus one, so 13000 is closed by 13001. Without the end record
// it stands for a block that breaks off after a whole record.
BlockBytes Block(std::uint16_t startTag, const std::vector<SBlockEntry>& records, bool withEnd = true)
{
    BlockBytes out;
    MakeReplayBlock(out, startTag, {});
    for (const SBlockEntry& record : records) {
        MakeReplayBlock(out, record.tag, record.payload);
    }
    if (withEnd) {
        MakeReplayBlock(out, std::uint16_t(startTag + 1), {});
    }
    return out;
}

class ReplayBlocksTest : public ActorWorldPacketFixture {
protected:
    void TearDown() override
    {
        // Restoring a 13004 record writes this global, which outlives the fixture, so it is set
        // back to 0 before the next test reads it.
        g_GuildInfo.m_guildId = 0;
        ActorWorldPacketFixture::TearDown();
    }

    // Every malformed block of the table, in this process (the death test runs it in a child).
    void RunMalformedBlocks()
    {
        TempInstallRoot root;
        std::vector<std::uint16_t> handled;
        // Both handlers note each packet they get, so a record that slips through the restorers'
        // checks shows up in the list, which must stay empty to the end.
        mode->Packets().SetHandler(0x09FF, [&handled](const CPacketView& p) { handled.push_back(p.U16(0)); });
        mode->Packets().SetHandler(0x02EC, [&handled](const CPacketView& p) { handled.push_back(p.U16(0)); });
        // The name length is passed apart from the name so that it can lie: 200 for the five
        // letters of "x.ebm" points far past the payload.
        const auto emblem = [](std::uint32_t n, std::string name, std::string bytes) {
            BlockBytes payload = U32Bytes(n);
            payload.insert(payload.end(), name.begin(), name.end());
            payload.insert(payload.end(), bytes.begin(), bytes.end());
            return payload;
        };
        BlockBytes standing(90, 0);
        standing[0] = 0xFF;
        standing[1] = 0x09;
        standing[2] = 91; // says one byte more than the record holds
        // The bytes spell packet id 0x09FF, low byte first, but the record is stored under tag
        // 208, to which that packet does not belong.
        BlockBytes wrongId(10, 0);
        wrongId[0] = 0xFF;
        wrongId[1] = 0x09;
        BlockBytes headerCut = Block(13000, {});
        // Two empty records take 12 bytes, 6 for each head, so cutting at 9 leaves the end record
        // with half a head.
        headerCut.resize(9);
        BlockBytes pastEnd = Block(13000, { { 13004, U32Bytes(5) } });
        // The start record fills bytes 0 to 5 and the next tag bytes 6 and 7, so byte 8 is the low
        // byte of the length: the 4 real bytes are now announced as 255.
        pastEnd[8] = 0xFF; // the record's length reaches past the block
        BlockBytes bigStart;
        // A start record carries no payload in a proper block. This one has 4 bytes, and the guild
        // id 6 behind it must not reach the player.
        MakeReplayBlock(bigStart, 13000, BlockBytes(4, 9));
        MakeReplayBlock(bigStart, 13004, U32Bytes(6));
        const struct {
            const char* what;
            BlockBytes block;
            std::uint16_t start;
        } cases[] = {
            { "cut header", headerCut, 13000 },
            { "length past the block", pastEnd, 13000 },
            { "name longer than its payload", Block(13000, { { 13002, emblem(200, "x.ebm", "") } }), 13000 },
            { "name with a separator", Block(13000, { { 13002, emblem(8, "..\\a.ebm", "E") } }), 13000 },
            { "name with a slash", Block(13000, { { 13002, emblem(7, "../a.ebm", "E") } }), 13000 },
            { "name of dots", Block(13000, { { 13002, emblem(2, "..", "E") } }), 13000 },
            { "empty name", Block(13000, { { 13002, emblem(0, "", "E") } }), 13000 },
            { "emblem above the limit", Block(13000, { { 13002, emblem(5, "b.ebm", std::string(61441, 'e')) } }),
                13000 },
            { "guild id of 3 bytes", Block(13000, { { 13004, BlockBytes(3, 1) }, { 13005, U32Bytes(1) } }), 13000 },
            { "guild id of 5 bytes", Block(13000, { { 13004, BlockBytes(5, 1) }, { 13005, U32Bytes(1) } }), 13000 },
            { "start with a payload", bigStart, 13000 },
            { "lying length", Block(10000, { { 217, standing } }), 10000 },
            { "wrong id for the tag", Block(10000, { { 208, wrongId } }), 10000 },
        };
        for (const auto& c : cases) {
            // The start tag picks the restorer. Where each one stops is left open; the offset only
            // has to be -1 or lie within the block.
            const std::int32_t offset = c.start == 13000 ? mode->RestoreReplayCardsAndEmblems(c.block)
                                                         : mode->RestoreReplayActorBlock(c.block);
            EXPECT_GE(offset, -1) << c.what;
            EXPECT_LE(offset, std::int32_t(c.block.size())) << c.what;
        }
        EXPECT_TRUE(handled.empty());
        EXPECT_EQ(player->GetGuildId(), 0) << "no 4-byte guild id was given";
        // Taken from the emblem folder, "..\a.ebm" and "../a.ebm" would both land in the root, so
        // that is where a stray file is looked for. The second name, b.ebm, is a proper one,
        // refused for its 61441 bytes.
        EXPECT_FALSE(plat::ResolvePath("a.ebm", plat::PathUse::Read));
        EXPECT_FALSE(plat::ResolvePath("_tmpEmblem\\b.ebm", plat::PathUse::Read));
    }

    // A window the host finds by serial (an actor's window over its head).
    std::uint32_t AddHeadWindow()
    {
        return host.AddMadeWindow(std::make_unique<UIWindow>(), false);
    }
};

TEST_F(ReplayBlocksTest, AStandingMonsterEntryHoldsItsFieldsAndItsName)
{
    CRecordingGameActor monster(actorLog, 5001);
    monster.m_objectType = 5;
    monster.m_cellX = 150;
    monster.m_cellY = 170;
    monster.m_dirAngle = 0;
    monster.m_level = 42;
    mode->NameCards().SetName(5001, "slimey");
    const BlockBytes packet = mode->BuildActorEntryPacket(monster, 0x09FF);
    // The fixed part takes 84 bytes and the name follows without a terminator: 84 + 6 letters of
    // "slimey" = 90, which is also the length stored at offset 2.
    ASSERT_EQ(packet.size(), 90u);
    EXPECT_EQ(U16At(packet, 0), 0x09FF);
    EXPECT_EQ(U16At(packet, 2), 90);
    EXPECT_EQ(packet[4], 5);
    EXPECT_EQ(U32At(packet, 5), 5001u);
    EXPECT_EQ(std::string(packet.begin() + 84, packet.end()), "slimey");
    // Each pair is a half-open range, so 9 to 13 means bytes 9 to 12. A player's character id,
    // weapon, left hand and costume lie in these ranges and must stay 0 for a monster.
    for (const auto& [from, to] : { std::pair { 9, 13 }, { 27, 43 }, { 45, 49 }, { 55, 61 }, { 82, 84 } }) {
        for (int at = from; at < to; ++at) {
            EXPECT_EQ(packet[std::size_t(at)], 0) << "player-only byte " << at;
        }
    }
    // Ten bits of x, ten of y and four of direction are packed into three bytes: 150 is
    // 0010010110, 170 is 0010101010 and angle 0 gives direction 4 (0100), which makes 25 8A A4.
    EXPECT_EQ((BlockBytes { packet[63], packet[64], packet[65] }), (BlockBytes { 0x25, 0x8A, 0xA4 }));
    EXPECT_EQ(U16At(packet, 69), 42);
    EXPECT_EQ(U32At(packet, 73), 0xFFFFFFFFu) << "no hit-point bar";
    EXPECT_EQ(U32At(packet, 77), 0xFFFFFFFFu);

    // Byte 68 tells how the actor rests: action 6 is stored as 2, action 3 as 1 and action 0 as 0.
    for (const auto& [action, stand] : { std::pair { 6, 2 }, { 3, 1 }, { 0, 0 } }) {
        monster.m_actionKind = action;
        EXPECT_EQ(mode->BuildActorEntryPacket(monster, 0x09FF)[68], stand) << "action " << action;
    }
    CRecordingGameActor unnamed(actorLog, 5002);
    EXPECT_EQ(mode->BuildActorEntryPacket(unnamed, 0x09FF).size(), 84u);
    unnamed.m_actionKind = 1;
    unnamed.m_moveStartTime = 0x01020304;
    unnamed.m_cellX = 12;
    unnamed.m_cellY = 9;
    const BlockBytes walking = mode->BuildActorEntryPacket(unnamed, 0x09FD);
    // Without a name the walking form is 6 bytes longer than the standing one. The start time at
    // 37 pushes the cell field from 63 to 67, that field grows from 3 to 6 bytes, and one byte is
    // dropped elsewhere.
    ASSERT_EQ(walking.size(), 90u);
    EXPECT_EQ(U32At(walking, 37), 0x01020304u);
    std::array<std::uint8_t, 6> move {};
    std::copy(walking.begin() + 67, walking.begin() + 73, move.begin());
    // The fields expected to come out as 0 start at -1, and the target starts at 0 although 12 and
    // 9 are expected, so a field the decoder leaves alone is noticed.
    std::int32_t fx = -1, fy = -1, tx = 0, ty = 0, sx = -1, sy = -1;
    DecodeMoveData(move, fx, fy, tx, ty, sx, sy);
    EXPECT_EQ((std::array { fx, fy, tx, ty, sx, sy }), (std::array { 0, 0, 12, 9, 0, 0 })) << "an empty path";
}

TEST_F(ReplayBlocksTest, APlayerEntryCarriesItsWeaponAndLeftHand)
{
    CPc pc;
    pc.m_objectType = 0;
    pc.m_gid = 7;
    pc.m_charId = 1234;
    pc.m_weapon = 1201;
    pc.m_leftHand = 2101;
    pc.m_costume = 9;
    const BlockBytes packet = mode->BuildActorEntryPacket(pc, 0x09FF);
    // The character id, weapon, left hand and costume stand at offsets inside the ranges that a
    // monster's entry keeps at 0.
    EXPECT_EQ(U32At(packet, 9), 1234u);
    EXPECT_EQ(U32At(packet, 27), 1201u);
    EXPECT_EQ(U32At(packet, 31), 2101u);
    EXPECT_EQ(U16At(packet, 82), 9);
}

TEST_F(ReplayBlocksTest, MoveFieldsAndPathPositionsRoundTrip)
{
    std::int32_t cell = 0;
    std::int32_t sub = 0;
    // Positions are moved by half a cell before they are split: 10.97 + 0.5 = 11.47 gives cell 11,
    // and 0.47 of 16 steps gives sub-position 7. A negative position ends up in cell 0.
    PathPositionToCellSub(10.97f, cell, sub);
    EXPECT_EQ(cell, 11);
    EXPECT_EQ(sub, 7);
    PathPositionToCellSub(-3.0f, cell, sub);
    EXPECT_EQ(cell, 0);
    // Six bytes hold four 10-bit cells and two 4-bit sub-positions: 40 + 8 = 48 bits. The cells
    // sit at the ends of the range and around byte borders, and 1023 - c has every bit of c
    // flipped, so a bit that slips into a neighbouring field changes the result.
    for (const std::int32_t c : { 0, 1, 63, 64, 255, 256, 511, 1023 }) {
        for (const std::int32_t s : { 0, 7, 15 }) {
            const std::array<std::uint8_t, 6> bytes = EncodeMoveData(c, 1023 - c, 1023 - c, c, s, 15 - s);
            std::int32_t fx = 0, fy = 0, tx = 0, ty = 0, sx = 0, sy = 0;
            DecodeMoveData(bytes, fx, fy, tx, ty, sx, sy);
            EXPECT_EQ((std::array { fx, fy, tx, ty, sx, sy }), (std::array { c, 1023 - c, 1023 - c, c, s, 15 - s }));
            std::int32_t x = 0, y = 0, d = 0;
            DecodePosDir(EncodePosDir(c, 1023 - c, s % 8), x, y, d);
            EXPECT_EQ((std::array { x, y, d }), (std::array { c, 1023 - c, s % 8 }));
        }
    }
}

TEST_F(ReplayBlocksTest, StatusAndDialogBlocks)
{
    const std::uint32_t now = clock.Ms32();
    // Status 10 for the own character: total 5000, remaining 3000, values 7, 8, 9.
    Deliver(
        ByteWriter().U16(0x0983).I16(10).U32(kActorWorldOwnId).U8(1).U32(5000).U32(3000).I32(7).I32(8).I32(9).Data());
    // This status had 1000 ms left 4000 ms before now, so it ended 3000 ms ago; with the 1000 ms
    // the clock moves on below, its remaining time is -4000.
    g_ownStatusList.Add(11, 0, 5000, 1000, now - 4000);
    g_ownStatusList.Add(12, 0, 0, SOwnStatusEntry::kLastingMs, now);
    g_ownStatusList.SetIconShown(695, true, now - 500);
    // Moving the clock separates the two times in a record: status 10 has 2000 ms left at offset
    // 4, counted from the present, while offset 16 still holds the 3000 ms that were sent.
    clock.AdvanceMs(1000);
    const std::vector<SBlockEntry> status = BlockRecords(mode->WriteReplayStatusBlock(), 19000);
    ASSERT_EQ(Tags(status), (std::vector<std::uint16_t> { 19011, 19011, 19011, 19011 }));
    EXPECT_EQ(status[0].payload.size(), 20u);
    EXPECT_EQ(U32At(status[0].payload, 0), 10u);
    EXPECT_EQ(std::int32_t(U32At(status[0].payload, 4)), 2000) << "the remaining time";
    EXPECT_EQ(U32At(status[0].payload, 12), 5000u) << "the total as sent";
    EXPECT_EQ(U32At(status[0].payload, 16), 3000u) << "the remaining time as sent, not the status's value";
    EXPECT_EQ(std::int32_t(U32At(status[1].payload, 4)), -4000) << "negative once passed";
    EXPECT_EQ(std::int32_t(U32At(status[2].payload, 4)), 999999) << "lasting";
    EXPECT_EQ(U32At(status[2].payload, 16), SOwnStatusEntry::kLastingMs);
    EXPECT_EQ(U32At(status[3].payload, 0), 695u);
    EXPECT_EQ(U32At(status[3].payload, 4), 0u) << "the ammunition icon has no end time";

    mode->npcDialogOpen = 1;
    const std::vector<SBlockEntry> dialog = BlockRecords(mode->WriteReplayDialogBlock(), 14000);
    ASSERT_EQ(Tags(dialog), (std::vector<std::uint16_t> { 14011 }));
    EXPECT_EQ(dialog[0].payload, U32Bytes(1));
}

TEST_F(ReplayBlocksTest, CardsAndEmblemsBlockAlwaysNamesTheOwnGuild)
{
    EXPECT_EQ(Tags(BlockRecords(mode->WriteReplayCardsAndEmblems(), 13000)),
        (std::vector<std::uint16_t> { 13004, 13005 }));
    // A stored name puts a 13003 record in front; the records 13004 and 13005 are there even when
    // there are no names and no guild.
    mode->NameCards().SetName(5, "Kay");
    const std::vector<SBlockEntry> records = BlockRecords(mode->WriteReplayCardsAndEmblems(), 13000);
    ASSERT_EQ(Tags(records), (std::vector<std::uint16_t> { 13003, 13004, 13005 }));
}

TEST_F(ReplayBlocksTest, ActorBlockWritesEachActorWithItsSigns)
{
    // Action 1 makes this actor a walking one, so its entry gets tag 214 and packet 0x09FD; the
    // other two stand and get tag 217.
    actors[0]->m_actionKind = 1;
    // The slot of an overhead window decides the record that follows the actor's entry: slot 0
    // gives 201, slot 1 gives 202 and slot 2 gives 203.
    actors[1]->m_overheadWnd[0] = AddHeadWindow();
    actors[1]->m_overheadWnd[1] = AddHeadWindow();
    SChatRoomInfo room;
    room.title = "room";
    room.roomId = 55;
    room.memberLimit = 20;
    room.memberCount = 2;
    // The windows here are plain ones without any text, so the title and numbers of the 201 record
    // come from this table, which is keyed by the actor's id.
    mode->chatRoomSigns[kActorWorldOfflineId] = room;
    actors[2]->m_overheadWnd[2] = AddHeadWindow();
    actors[2]->m_barStartTime = 1000;
    // The bar lasts 7999 ms, and whole-number division stores it as 7 seconds; the rest is lost.
    actors[2]->m_barEndTime = 8999;
    const std::vector<SBlockEntry> records = BlockRecords(mode->WriteReplayActorBlock(), 10000);
    ASSERT_EQ(Tags(records), (std::vector<std::uint16_t> { 214, 217, 201, 202, 217, 203 }));
    EXPECT_EQ(U16At(records[0].payload, 0), 0x09FD);
    EXPECT_EQ(U16At(records[2].payload, 2), 21) << "17 + the title";
    EXPECT_EQ(U32At(records[2].payload, 8), 55u);
    EXPECT_EQ(std::string(records[2].payload.begin() + 17, records[2].payload.end()), "room");
    EXPECT_EQ(records[3].payload.size(), 86u);
    EXPECT_EQ(U32At(records[3].payload, 2), kActorWorldOfflineId);
    EXPECT_EQ(U32At(records[5].payload, 6), 7u) << "(end - start) / 1000";
}

TEST_F(ReplayBlocksTest, CardsAndEmblemsComeBackFromTheirBlock)
{
    TempInstallRoot root;
    root.MakeFolder("_tmpEmblem");
    root.WriteFile("_tmpEmblem/old.ebm", "OLD");
    // The names are serialized from a separate holder, so the mode can know "Kay" only from the
    // restored block.
    CActorNameCardHolder cards;
    cards.SetName(5, "Kay");
    BlockBytes serialized;
    cards.Serialize(serialized);
    const auto emblem = [](std::string name, std::string bytes) {
        BlockBytes payload = U32Bytes(std::uint32_t(name.size()));
        payload.insert(payload.end(), name.begin(), name.end());
        payload.insert(payload.end(), bytes.begin(), bytes.end());
        return payload;
    };
    // An emblem payload is the length of the name in 4 bytes, the name, then the file's bytes. One
    // of the two names is new and the other is already in the folder.
    const BlockBytes block = Block(13000,
        { { 13003, serialized }, { 13002, emblem("77_3.ebm", "NEW") }, { 13002, emblem("old.ebm", "NEW") },
            { 13004, U32Bytes(77) }, { 13005, U32Bytes(3) } });
    EXPECT_EQ(mode->RestoreReplayCardsAndEmblems(block), std::int32_t(block.size()));
    EXPECT_EQ(mode->GetActorName(5), "Kay");
    const auto read = [](const char* name) {
        const auto bytes = plat::ReadWholeFile(std::string("_tmpEmblem\\") + name);
        return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("(none)");
    };
    EXPECT_EQ(read("77_3.ebm"), "NEW");
    EXPECT_EQ(read("old.ebm"), "OLD") << "an existing emblem keeps its bytes";
    // The 13004 record sets the guild id in two places, the player and the global guild info, and
    // both have to agree.
    EXPECT_EQ(player->GetGuildId(), 77);
    EXPECT_EQ(g_GuildInfo.m_guildId, 77);

    // A missing end record is no error: what was read counts and the offset reaches the end. A
    // block that opens with another tag, or an empty one, gives -1.
    const BlockBytes unended = Block(13000, { { 13004, U32Bytes(8) } }, false);
    EXPECT_EQ(mode->RestoreReplayCardsAndEmblems(unended), std::int32_t(unended.size()));
    EXPECT_EQ(mode->RestoreReplayCardsAndEmblems(Block(13001, {})), -1);
    EXPECT_EQ(mode->RestoreReplayCardsAndEmblems({}), -1);
}

TEST_F(ReplayBlocksTest, ActorRecordsReachTheHandlersOfTheirPackets)
{
    std::vector<std::uint16_t> handled;
    for (const std::uint16_t id : { 0x09FF, 0x0857, 0x0131 }) {
        mode->Packets().SetHandler(id, [&handled](const CPacketView& packet) { handled.push_back(packet.U16(0)); });
    }
    CPacketWriter standing(0x09FF, 90);
    standing.U16(2, 90);
    CPacketWriter shop(0x0131, 86);
    const BlockBytes standingEntry = standing.Take();
    // The moving entry is the standing one with only the id changed to 0x0857, low byte first; the
    // stored length of 90 still fits.
    BlockBytes moving(standingEntry);
    moving[0] = 0x57;
    moving[1] = 0x08;
    const BlockBytes chatRoom = [] {
        // The title starts at offset 17, so 70 letters make a packet of 87 bytes. Restoring keeps
        // only the first 60 of them.
        CPacketWriter p(0x00D7, 17 + 70);
        p.U16(2, 17 + 70);
        p.U32(4, kActorWorldMemberId);
        p.U32(8, 66);
        p.Text(17, std::string(70, 'a'), 70);
        return p.Take();
    }();
    CPacketWriter cast(0x02F0, 10);
    // Offset 6 holds the cast time in whole seconds, as the writer stores it; the actor's message
    // carries milliseconds, so 5 becomes 5000.
    cast.U32(6, 5);
    // The last record has a tag the restorer does not know. It is stepped over by its length, so
    // the returned offset is still the full size of the block.
    const BlockBytes block = Block(10000,
        { { 217, standingEntry }, { 210, moving }, { 202, shop.Take() }, { 201, chatRoom }, { 203, cast.Take() },
            { 999, BlockBytes(3, 1) } });
    // Clearing the log first makes sure that a cast bar message found in it comes from the
    // restored block.
    actorLog.clear();
    EXPECT_EQ(mode->RestoreReplayActorBlock(block), std::int32_t(block.size()));
    EXPECT_EQ(handled, (std::vector<std::uint16_t> { 0x09FF, 0x0857, 0x0131 }));
    // Membership is checked before the subscript is used, because operator[] would add an empty
    // sign for a missing actor.
    ASSERT_TRUE(mode->chatRoomSigns.contains(kActorWorldMemberId));
    EXPECT_EQ(mode->chatRoomSigns[kActorWorldMemberId].title, std::string(60, 'a'));
    EXPECT_EQ(mode->chatRoomOwners[66], kActorWorldMemberId);
    EXPECT_NE(std::find(actorLog.begin(), actorLog.end(), "msg " + std::to_string(AMSG_CAST_BAR) + " 5000 0 0 0"),
        actorLog.end());
}

// The ground blocks hand each record whose stored packet fits its tag to that packet's handler
// (a 206 only in block 16, a 207 only in block 15); the dialog block gives the flag back.
TEST_F(ReplayBlocksTest, GroundRecordsReachTheirHandlersAndTheDialogFlagComesBack)
{
    std::vector<std::uint16_t> handled;
    for (const std::uint16_t id : { 0x009D, 0x011F, 0x01C9 }) {
        mode->Packets().SetHandler(id, [&handled](const CPacketView& packet) { handled.push_back(packet.U16(0)); });
    }
    const BlockBytes item = CPacketWriter(0x009D, 19).Take();
    const BlockBytes unit = CPacketWriter(0x011F, 16).Take();
    const BlockBytes textUnit = CPacketWriter(0x01C9, 97).Take();
    const BlockBytes cutItem(item.begin(), item.end() - 1);
    // Only the first record passes: the second holds another packet's id, the third is one byte
    // short, and the tag 205 does not belong in this block.
    const BlockBytes items = Block(15000, { { 207, item }, { 207, unit }, { 207, cutItem }, { 205, unit } });
    EXPECT_EQ(mode->RestoreReplayItemBlock(items), std::int32_t(items.size()));
    EXPECT_EQ(handled, (std::vector<std::uint16_t> { 0x009D }));

    handled.clear();
    // Here 205 goes with 0x011F and 206 with 0x01C9. The text unit under 205 does not match its
    // tag, and 207 belongs to the item block, so two of the four records are handed on.
    const BlockBytes units = Block(17000, { { 205, unit }, { 206, textUnit }, { 205, textUnit }, { 207, item } });
    EXPECT_EQ(mode->RestoreReplaySkillObjectBlock(units), std::int32_t(units.size()));
    EXPECT_EQ(handled, (std::vector<std::uint16_t> { 0x011F, 0x01C9 }));
    EXPECT_EQ(mode->RestoreReplaySkillObjectBlock(items), -1);

    mode->npcDialogOpen = 0;
    const BlockBytes dialog = Block(14000, { { 14011, BlockBytes(3, 1) }, { 14011, U32Bytes(1) } });
    EXPECT_EQ(mode->RestoreReplayDialogBlock(dialog), std::int32_t(dialog.size()));
    EXPECT_EQ(mode->npcDialogOpen, 1) << "only the 4-byte record counts";
    // A 5-byte record of zeros would clear the flag if its size were not checked, so the flag
    // still being 1 shows that it was skipped.
    mode->RestoreReplayDialogBlock(Block(14000, { { 14011, BlockBytes(5, 0) } }));
    EXPECT_EQ(mode->npcDialogOpen, 1);
}

// Blocks from a replay file are outside input: each bad one stops or skips cleanly, and no
// file is written outside the emblem folder.
TEST_F(ReplayBlocksTest, MalformedBlocksStopOrSkipCleanly)
{
    // The table runs in a child process, so a crash fails this test alone. Failed expectations in
    // the child do not reach the parent by themselves, which is why they are turned into exit code
    // 1.
    EXPECT_EXIT(
        {
            RunMalformedBlocks();
            std::exit(HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

// The recorders write only while the replay manager records.
TEST_F(ReplayBlocksTest, RecordersWriteOnlyWhileRecording)
{
    ASSERT_TRUE(CReplayMgr::CreateInstance());
    auto storage = std::make_unique<ReplayMemoryStorage>();
    // The bytes are fetched before the storage is moved into the manager, since the pointer is
    // empty afterwards; through them the test watches the file grow.
    const auto bytes = storage->Bytes();
    ASSERT_TRUE(g_ReplayMgr->OpenStorage(std::move(storage), CReplayMgr::kFileWrite, "Replay\\mem.rrf"));
    const std::array<std::uint8_t, kReplayMapRecordBytes> map { 'p', 'r', 't' };
    ASSERT_TRUE(g_ReplayMgr->SetHeaderInfo(1, 2, "Tester", map, 1, 150, 160, 3, 0, 2, 1));
    // The size each record adds to the file: its data head and its bytes; 0 for none.
    const auto grows = [&](auto record) {
        const std::size_t before = bytes->size();
        record();
        return bytes->size() - before;
    };
    // With the file open but the manager idle, neither recorder may write.
    g_ReplayMgr->SetMode(CReplayMgr::kIdle);
    EXPECT_FALSE(mode->RecordReplaySkillUse(69, 10000, 5, 1));
    EXPECT_EQ(grows([&] { mode->RecordReplayChatRoom(); }), 0u);

    g_ReplayMgr->SetMode(CReplayMgr::kRecording);
    g_ReplayMgr->FlushHeader(CReplayMgr::kFlushStart);
    g_ReplayMgr->MarkDataStart();
    g_ReplayMgr->StartClock();
    // Both of the first two arguments decide whether a skill use is recorded: 42 with 10000 and 69
    // with 28 are refused, while 69 with 10000 adds a 10-byte head and 22 bytes of data.
    EXPECT_FALSE(mode->RecordReplaySkillUse(42, 10000, 5, 1));
    EXPECT_FALSE(mode->RecordReplaySkillUse(69, 28, 5, 1));
    EXPECT_EQ(grows([&] { EXPECT_TRUE(mode->RecordReplaySkillUse(69, 10000, 5, 1)); }), 10u + 22u);

    std::array<std::uint8_t, kReplayOptionCount> options {};
    g_ReplayMgr->SetRecordOptions(options);
    EXPECT_EQ(grows([&] { mode->RecordReplayWhisper("Ann", "hi"); }), 0u) << "without the chat option";
    options[CReplayMgr::kChatOption] = 1;
    g_ReplayMgr->SetRecordOptions(options);
    // The 254 bytes are a fixed size, since the name and the text have only five letters between
    // them.
    EXPECT_EQ(grows([&] { mode->RecordReplayWhisper("Ann", "hi"); }), 10u + 254u);

    mode->CurrentChatRoom().title = "tea";
    mode->CurrentChatRoom().password = "secret";
    // The data is 30 bytes plus the title: 3 letters make 33, and the six letters of the password
    // would show up as 39.
    EXPECT_EQ(grows([&] { mode->RecordReplayChatRoom(); }), 10u + 30u + 3u) << "no password is written";
    mode->CurrentChatRoom().title = std::string(400, 't');
    // The title is cut to 370 letters, so the data stops at 400 bytes however long the title is.
    EXPECT_EQ(grows([&] { mode->RecordReplayChatRoom(); }), 10u + 30u + 370u);

    g_ReplayMgr->SetMode(CReplayMgr::kIdle);
    g_ReplayMgr->CloseFile();
    // The manager is a global instance, so it is stopped, closed and destroyed here; otherwise
    // later tests in the process would find it still there.
    CReplayMgr::DestroyInstance();
}

} // namespace
