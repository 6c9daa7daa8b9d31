/*
 * Checks packets that print a notice, open a window, release held sends or transfer a guild
 * emblem. Each test delivers raw bytes through the shared content fixture and compares what the
 * recording host logged, what the window callback received or what was left in the client state.
 * The emblem test goes further and reads the stored file back from the temporary install folder.
 */
#include "contentpacketfixture.h"
#include "gamedata/guildhooks.h"
#include "gamedata/guildmgr.h"
#include "net/qenconnection.h"
#include "ui/text/tipboxwindow.h"
#include "ui/window/uiwindow.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <zlib.h>

namespace {

// Stands in for the tip window: it is a window the host can hand out and also has the tip
// interface. Writing the tip to the host's log shows its order relative to the "make" entry.
class TipBoxTestWindow final : public UIWindow, public ITipBoxWindow {
public:
    explicit TipBoxTestWindow(CRecordingGameHost& host)
        : m_host(host)
    {
    }
    void ShowTip(int tipId) override { m_host.Log("tip " + std::to_string(tipId)); }

private:
    CRecordingGameHost& m_host;
};

using WindowNoticePacketsTest = ContentPacketFixture;

// The whole log is compared, so any extra entry fails a case. Result 4 must leave the log empty.
TEST_F(WindowNoticePacketsTest, DynamicNpcResultsPrintTheirExactTexts)
{
    const std::pair<std::uint8_t, std::vector<std::string>> cases[] = {
        { 1, { Chat("64FFFF", "dynamic npc create error found(unknown) ") } },
        { 2, { Chat("64FFFF", "dynamic npc not found ") } },
        { 3, { Line(2631, "64FFFF") } },
        { 4, {} },
    };
    for (const auto& [result, lines] : cases) {
        host.log.clear();
        DeliverPacket(ByteWriter().U16(0x0A17).I32(result));
        EXPECT_EQ(host.log, lines) << int(result);
    }
}

TEST_F(WindowNoticePacketsTest, MileageValuesGoToTheWindowInTheirOrder)
{
    std::vector<std::intptr_t> values;
    host.onWindowMsg = [&](int id, int msg, std::intptr_t a, std::intptr_t b, std::intptr_t c, std::intptr_t d) {
        values = { id, msg, a, b, c, d };
    };
    DeliverPacket(ByteWriter().U16(0x0A15).U8(5).U8(0xFF).I32(400).I32(800));
    // The byte 0xFF arrives as -1, so it is read as signed, and it moves behind the two 32-bit
    // values. The leading 5 does not arrive as 5; the first argument is 1.
    EXPECT_EQ(values, (std::vector<std::intptr_t> { 267, 34, 1, 400, 800, -1 }));

    // When the window cannot be made, the attempt is the only entry and no message may follow it.
    host.unmakeableWindows.insert(267);
    host.log.clear();
    DeliverPacket(ByteWriter().U16(0x0A15).U8(0).U8(1).I32(1).I32(2));
    EXPECT_EQ(host.log, std::vector<std::string> { "make 267" });
}

TEST_F(WindowNoticePacketsTest, OpenUiKindsOpenTheirWindows)
{
    TipBoxTestWindow tipBox(host);
    host.windowObjects[315] = &tipBox;
    g_clientState.m_accountId = 0x01020304;
    // Kind 0 sends the account id with its lowest byte first, so 0x01020304 goes out as 04 03 02
    // 01. The value 77 shows up only for kind 5, as the tip number. Kinds 4 and 8 do nothing.
    const std::pair<std::uint8_t, std::vector<std::string>> cases[] = {
        { 0, { "send AB 09 04 03 02 01" } },
        { 1, { "make 281" } },
        { 2, { "make 284" } },
        { 3, { "make 286" } },
        { 4, {} },
        { 5, { "make 315", "tip 77" } },
        { 6, { "make 321", "window 321 msg 23" } },
        { 7, { "make 328", "window 328 msg 34" } },
        { 8, {} },
    };
    for (const auto& [kind, lines] : cases) {
        host.log.clear();
        DeliverPacket(ByteWriter().U16(0x0AE2).U8(kind).I32(77));
        EXPECT_EQ(host.log, lines) << int(kind);
    }
    host.existingWindows.insert(251);
    host.log.clear();
    DeliverPacket(ByteWriter().U16(0x0AE2).U8(0).I32(77));
    EXPECT_TRUE(host.Sent().empty()) << "the blocking window is open";
    g_clientState.m_accountId = 0;
}

// The packet is just its id. It must end the hold, leave both queues empty and set keyed value 5
// back to 0.
TEST_F(WindowNoticePacketsTest, ReleasingTheHeldSendsEndsTheHoldWithoutSendingThem)
{
    CQenConnection& connection = host.connection;
    connection.SetHold(true);
    // The map-loaded notice set keyed value 5, which keeps the hotkeys off until this answer.
    g_clientState.SetKeyedValue(5, 1);
    DeliverPacket(ByteWriter().U16(0x0B1B));
    EXPECT_FALSE(connection.IsHeld());
    EXPECT_EQ(connection.HeldQueue().GetSize(), 0u);
    EXPECT_EQ(connection.SendQueue().GetSize(), 0u);
    EXPECT_EQ(g_clientState.GetKeyedValue(5), 0);
}

// Kept at namespace scope because the hook's lambda captures nothing. The test clears it before
// the transfer so that only its own notices count.
std::vector<int> s_emblemNotified;

TEST_F(WindowNoticePacketsTest, EmblemPiecesOfTheTransferAreStoredAtItsEnd)
{
    // Each piece is for guild 7. A different fill letter per piece shows in the stored file which
    // pieces were taken.
    const auto piece = [](std::uint16_t kind, std::int32_t version, std::size_t bytes, char fill) {
        return ListPacket(0x0B36, ByteWriter().U16(kind).I32(7).I32(version).Bytes(std::string(bytes, fill)));
    };
    DeliverPacket(piece(0, 3, 10, 'z'));
    EXPECT_TRUE(host.log.empty()) << "without a guild manager the pieces are dropped";

    SGuildHooks hooks;
    hooks.notifyEmblemWnds = [](int guildId) { s_emblemNotified.push_back(guildId); };
    hooks.worldName = [] { return std::string("W"); };
    SetGuildHooks(hooks);
    ASSERT_TRUE(CGuildMgr::CreateInstance());
    s_emblemNotified.clear();
    // Kind 0 starts the transfer, kind 1 adds data and kind 2 ends it. The version 4 piece does
    // not match the running version 3 and is dropped, as is the unknown kind 9. The bytes sent
    // with the start and the end are not stored either, which leaves 100 + 40 = 140 bytes.
    DeliverPacket(piece(0, 3, 10, 'z'));
    DeliverPacket(piece(1, 3, 100, 'a'));
    DeliverPacket(piece(1, 4, 30, 'x'));
    DeliverPacket(piece(1, 3, 40, 'b'));
    DeliverPacket(piece(9, 3, 40, 'x'));
    DeliverPacket(piece(2, 3, 5, 'y'));
    const std::filesystem::path file = root->Path() / "_tmpEmblem" / CGuildMgr::MakeEmblemFileName(7, 3);
    std::ifstream in(file, std::ios::binary);
    const std::vector<std::uint8_t> stored { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
    std::vector<std::uint8_t> unpacked(1000);
    // Holds the buffer size on the way in and the unpacked size on the way out, so the vector can
    // then be cut from 1000 to the real length. The pieces were sent plain; the file holds them
    // zlib-compressed.
    uLongf unpackedBytes = unpacked.size();
    ASSERT_EQ(uncompress(unpacked.data(), &unpackedBytes, stored.data(), stored.size()), Z_OK);
    unpacked.resize(unpackedBytes);
    std::string expected = std::string(100, 'a') + std::string(40, 'b');
    EXPECT_EQ(std::string(unpacked.begin(), unpacked.end()), expected);
    EXPECT_EQ(s_emblemNotified, std::vector<int> { 7 });
    CGuildMgr::DestroyInstance();
    SetGuildHooks({});
}

} // namespace
