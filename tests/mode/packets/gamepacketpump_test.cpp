#include "gamedata/replayflag.h"
#include "mode/packets/gamepacketpump.h"
#include "mode/packets/packetview.h"
#include "net/connectiontestpeer.h"
#include "net/loginsession.h"
#include "net/packetlengthtable.h"
#include "net/replayformat.h"
#include "net/replaymgr.h"
#include "state/clientstate.h"
#include "support/manualclock.h"
#include "support/replaymemorystorage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using PumpBytes = std::vector<std::uint8_t>;

std::string PumpHex(std::span<const std::uint8_t> bytes)
{
    std::string text;
    for (const std::uint8_t b : bytes) {
        char part[4];
        std::snprintf(part, sizeof part, "%s%02X", text.empty() ? "" : " ", b);
        text += part;
    }
    return text;
}

// A packet of the id with the length the table gives it (a variable or unknown id carries
// `length` at offset 2), its body bytes counting up from `fill`.
PumpBytes PumpPacket(std::uint16_t id, std::size_t length, std::uint8_t fill = 1)
{
    PumpBytes packet(length);
    for (std::size_t i = 0; i < length; ++i) {
        packet[i] = static_cast<std::uint8_t>(fill + i);
    }
    packet[0] = static_cast<std::uint8_t>(id);
    packet[1] = static_cast<std::uint8_t>(id >> 8);
    if (CPacketLengthTable::GetInfo(id).kind != 1 && length >= 4) {
        packet[2] = static_cast<std::uint8_t>(length);
        packet[3] = static_cast<std::uint8_t>(length >> 8);
    }
    return packet;
}

PumpBytes PumpJoin(std::initializer_list<PumpBytes> parts)
{
    PumpBytes joined;
    for (const PumpBytes& part : parts) {
        joined.insert(joined.end(), part.begin(), part.end());
    }
    return joined;
}

// The server's clock reply, which the tests give a recording handler.
constexpr std::uint16_t kPumpTickId = 0x007F;
PumpBytes PumpTick(std::uint8_t fill)
{
    return PumpPacket(kPumpTickId, 6, fill);
}

// A pump over a connection that is not linked (received bytes are injected) or over a loopback
// peer, with handlers and events that write one ordered log; the manual clock starts just
// below the wrap and the account login happened at its start.
class GamePumpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CGamePacketPump::ResetPlayTimeNotice();
        g_clientState.m_login.acceptTimeMs = clock.Ms32();
        g_ReplayPlaying = false;
        pump.SetHandler(kPumpTickId, Recorder());
    }
    void TearDown() override
    {
        CReplayMgr::DestroyInstance();
        g_ReplayPlaying = false;
        g_clientState.m_login.acceptTimeMs = 0;
        LoginSession().rawAccountIdPending = false;
    }

    CGamePacketPump::SEvents Events()
    {
        CGamePacketPump::SEvents events;
        events.linkBroken = [this] { log.push_back("link broken"); };
        events.windowMsg = [this](int id, int msg) {
            log.push_back("window " + std::to_string(id) + " msg " + std::to_string(msg));
        };
        events.playTimeNotice = [this](std::uint32_t hours) { log.push_back("notice " + std::to_string(hours)); };
        events.isRunning = [this] { return running; };
        return events;
    }
    CGamePacketPump::Handler Recorder()
    {
        return [this](const CPacketView& packet) { log.push_back(PumpHex(packet.Bytes())); };
    }

    ManualClock clock { 0xFFFF0000u };
    ScopedClock scopedClock { clock };
    CQenConnection connection;
    std::vector<std::string> log;
    bool running = true;
    CGamePacketPump pump { connection, Events() };
};

TEST_F(GamePumpTest, WholePacketsAreDispatchedInOrderAndAPartOneWaitsForItsRest)
{
    for (const std::size_t chunk : { std::size_t { 1 }, std::size_t { 0 } }) {
        SCOPED_TRACE(chunk);
        ConnectedPeer peerLink;
        CGamePacketPump loopPump(peerLink.connection, Events());
        loopPump.SetHandler(kPumpTickId, Recorder());
        ASSERT_TRUE(peerLink.Link());
        log.clear();
        const PumpBytes fourth = PumpTick(0x40);
        const PumpBytes bytes = PumpJoin({ PumpTick(0x10), PumpTick(0x20), PumpTick(0x30) });
        ASSERT_TRUE(peerLink.peer.Write(PumpJoin({ bytes, PumpBytes(fourth.begin(), fourth.begin() + 3) }), chunk));
        ASSERT_TRUE(peerLink.PollUntilReceived(bytes.size() + 3));
        loopPump.Run();
        EXPECT_EQ(log, (std::vector<std::string> { "7F 00 12 13 14 15", "7F 00 22 23 24 25", "7F 00 32 33 34 35" }));
        log.clear();
        ASSERT_TRUE(peerLink.peer.Write(PumpBytes(fourth.begin() + 3, fourth.end()), chunk));
        ASSERT_TRUE(peerLink.PollUntilReceived(3));
        loopPump.Run();
        EXPECT_EQ(log, (std::vector<std::string> { "7F 00 42 43 44 45" }));
    }
}

TEST_F(GamePumpTest, AnUnknownIdDropsTheReceivedStreamButNotTheHeldSends)
{
    for (const std::uint16_t id : { 0x0072, 0x0074, 0x0B56, 0x8000, 0xFFFF }) {
        SCOPED_TRACE(id);
        ConnectedPeer peerLink;
        CGamePacketPump loopPump(peerLink.connection, Events());
        loopPump.SetHandler(kPumpTickId, Recorder());
        ASSERT_TRUE(peerLink.Link());
        EXPECT_EQ(loopPump.SlotOf(id), CGamePacketPump::ESlot::Unknown);
        const SPacketInfo info = CPacketLengthTable::GetInfo(id);
        const PumpBytes unknown = PumpPacket(id, info.kind == 1 ? static_cast<std::size_t>(info.length) : 8);
        peerLink.connection.SetHold(true);
        const PumpBytes request = { 0x60, 0x03, 1, 2, 3, 4 };
        ASSERT_TRUE(peerLink.connection.Send(request));
        log.clear();
        ASSERT_TRUE(peerLink.peer.Write(PumpJoin({ unknown, PumpTick(0x10) })));
        ASSERT_TRUE(peerLink.PollUntilReceived(unknown.size() + 6));
        loopPump.Run();
        EXPECT_TRUE(log.empty());
        EXPECT_EQ(peerLink.connection.ReceiveQueue().GetSize(), 0u);
        peerLink.connection.SetHold(false);
        EXPECT_EQ(peerLink.peer.Read(request.size()), request);
        ASSERT_TRUE(peerLink.peer.Write(PumpTick(0x20)));
        ASSERT_TRUE(peerLink.PollUntilReceived(6));
        loopPump.Run();
        EXPECT_EQ(log, (std::vector<std::string> { "7F 00 22 23 24 25" }));
    }
}

TEST_F(GamePumpTest, IgnoredAndPendingIdsAreTakenWholeWithTheirTableLengths)
{
    // The ids the game pump ignores, each with its length: positive fixed, negative the
    // minimum of a variable one.
    const std::pair<std::uint16_t, int> kIgnored[] = { { 0x0075, -11 }, { 0x0076, 9 }, { 0x0077, 5 }, { 0x007A, 58 },
        { 0x0083, 2 }, { 0x0084, 2 }, { 0x0098, 3 }, { 0x0164, -4 }, { 0x0187, 6 }, { 0x01CC, 9 }, { 0x01E0, 30 },
        { 0x01E9, 81 }, { 0x0227, 18 }, { 0x0283, 6 }, { 0x0851, -4 }, { 0x0853, -4 }, { 0x0855, 6 }, { 0x090D, -10 },
        { 0x09B7, 4 }, { 0x09B9, 4 }, { 0x09CC, -4 }, { 0x09CF, -4 }, { 0x0A7B, -4 }, { 0x0AB1, 14 }, { 0x0AD2, 30 },
        { 0x0AD3, -4 }, { 0x0AD4, -4 }, { 0x0AD6, 2 }, { 0x0AD9, -6 }, { 0x0B00, 8 }, { 0x0B31, 17 }, { 0x0B32, -4 },
        { 0x0B33, 17 } };
    for (const auto& [id, length] : kIgnored) {
        SCOPED_TRACE(id);
        const SPacketInfo expected { length > 0 ? 1 : 0, length > 0 ? length : -length };
        EXPECT_EQ(CPacketLengthTable::GetInfo(id), expected);
        ASSERT_TRUE(pump.SetIgnored(id));
        // A variable one a few bytes longer than its minimum, so its own length is used.
        const PumpBytes ignored = PumpPacket(id, static_cast<std::size_t>(length > 0 ? length : -length + 3));
        log.clear();
        ASSERT_TRUE(connection.InjectReceived(PumpJoin({ ignored, PumpTick(0x10) })));
        pump.Run();
        EXPECT_EQ(log, (std::vector<std::string> { "7F 00 12 13 14 15" }));
    }

    // A pending id is taken the same way; one whose length is not described stays unknown.
    ASSERT_TRUE(pump.SetPending(0x0086));
    EXPECT_EQ(pump.SlotOf(0x0086), CGamePacketPump::ESlot::Pending);
    for (int round = 0; round < 2; ++round) {
        log.clear();
        ASSERT_TRUE(connection.InjectReceived(PumpJoin({ PumpPacket(0x0086, 16), PumpTick(0x10) })));
        pump.Run();
        EXPECT_EQ(log, (std::vector<std::string> { "7F 00 12 13 14 15" }));
    }
    ASSERT_FALSE(CPacketLengthTable::IsDescribed(0x007E));
    ASSERT_TRUE(pump.SetPending(0x007E));
    EXPECT_EQ(pump.SlotOf(0x007E), CGamePacketPump::ESlot::Unknown);
    EXPECT_FALSE(pump.SetIgnored(0x0072));
    EXPECT_FALSE(pump.SetHandler(0x0B56, Recorder()));
}

TEST_F(GamePumpTest, ThePreambleIsDroppedWholeBeforeAnythingIsDispatched)
{
    // The login to the character server left the four raw bytes due: the map's pump takes them.
    LoginSession().rawAccountIdPending = true;
    ASSERT_TRUE(connection.InjectReceived(PumpBytes { 0xAA, 0xBB, 0xCC }));
    pump.Run();
    EXPECT_TRUE(LoginSession().rawAccountIdPending);
    EXPECT_EQ(connection.ReceiveQueue().GetSize(), 3u);

    // Four bytes arrive together with a whole packet: the four go, the packet waits.
    connection.ResetReceiveQueues();
    ASSERT_TRUE(connection.InjectReceived(PumpJoin({ PumpBytes { 0xAA, 0xBB, 0xCC, 0xDD }, PumpTick(0x10) })));
    pump.Run();
    EXPECT_FALSE(LoginSession().rawAccountIdPending);
    EXPECT_TRUE(log.empty());
    pump.Run();
    EXPECT_EQ(log, (std::vector<std::string> { "7F 00 12 13 14 15" }));
}

TEST_F(GamePumpTest, PlayTimeNoticeComesOncePerWholeHourAcrossTheClockWrap)
{
    const std::uint32_t login = clock.Ms32();
    const auto runAt = [&](std::uint32_t minutes) {
        clock.SetMs(login + minutes * 60000u);
        log.clear();
        pump.Run();
        return log;
    };
    EXPECT_TRUE(runAt(59).empty());
    EXPECT_EQ(runAt(60), (std::vector<std::string> { "notice 1" }));
    EXPECT_TRUE(runAt(61).empty());
    EXPECT_EQ(runAt(120), (std::vector<std::string> { "notice 2" }));

    // The hours announced belong to the login, not to a pump: the next map's does not repeat them.
    CGamePacketPump nextMap(connection, Events());
    log.clear();
    nextMap.Run();
    EXPECT_TRUE(log.empty());

    // A new account login in the same run counts its hours from 0 again, also after a login
    // whose last notice was of its first hour.
    for (const std::uint32_t relogin : { 130u, 200u }) {
        g_clientState.m_login.acceptTimeMs = login + relogin * 60000u;
        EXPECT_EQ(runAt(relogin + 60), (std::vector<std::string> { "notice 1" })) << relogin;
    }

    CGamePacketPump::ResetPlayTimeNotice();
    g_ReplayPlaying = true;
    EXPECT_TRUE(runAt(300).empty());
}

TEST_F(GamePumpTest, ANestedPumpReadsIntoItsOwnBufferAndStopsBeyondThreeLevels)
{
    // The handler of the first packet opens a "modal box" whose frame runs the pump again.
    std::vector<std::string> order;
    pump.SetHandler(0x0187, [&](const CPacketView& packet) {
        const PumpBytes before(packet.Bytes().begin(), packet.Bytes().end());
        order.push_back("A begin " + std::to_string(pump.Depth()));
        ASSERT_TRUE(connection.InjectReceived(PumpTick(0x30)));
        pump.Run();
        order.push_back("A end " + PumpHex(packet.Bytes()));
        EXPECT_EQ(PumpBytes(packet.Bytes().begin(), packet.Bytes().end()), before);
    });
    pump.SetHandler(kPumpTickId, [&](const CPacketView& packet) { order.push_back("B " + PumpHex(packet.Bytes())); });
    ASSERT_TRUE(connection.InjectReceived(PumpPacket(0x0187, 6, 0x50)));
    pump.Run();
    EXPECT_EQ(order, (std::vector<std::string> { "A begin 1", "B 7F 00 32 33 34 35", "A end 87 01 52 53 54 55" }));

    // Three boxes deep the pump only polls; the packet waits for the outer levels.
    order.clear();
    int depthSeen = 0;
    pump.SetHandler(0x0187, [&](const CPacketView&) {
        depthSeen = std::max(depthSeen, pump.Depth());
        pump.Run();
    });
    ASSERT_TRUE(connection.InjectReceived(
        PumpJoin({ PumpPacket(0x0187, 6), PumpPacket(0x0187, 6), PumpPacket(0x0187, 6), PumpTick(0x10) })));
    pump.Run();
    EXPECT_EQ(depthSeen, CGamePacketPump::kMaxDepth);
    EXPECT_EQ(order, (std::vector<std::string> { "B 7F 00 12 13 14 15" }));
    EXPECT_EQ(pump.Depth(), 0);
}

TEST_F(GamePumpTest, AnEndedModeLeavesTheRestQueuedAndABrokenLinkIsReported)
{
    pump.SetHandler(0x0187, [&](const CPacketView&) { running = false; });
    ASSERT_TRUE(connection.InjectReceived(PumpJoin({ PumpPacket(0x0187, 6), PumpTick(0x10) })));
    pump.Run();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(connection.ReceiveQueue().GetSize(), 6u);

    // A link that breaks is reported, and again in every run after (the mode takes the first):
    // a closed socket never reads as a live link. The packets already received still go through.
    running = true;
    ConnectedPeer broken;
    ASSERT_TRUE(broken.Link());
    CGamePacketPump brokenPump(broken.connection, Events());
    brokenPump.SetHandler(kPumpTickId, Recorder());
    ASSERT_TRUE(broken.peer.Write(PumpTick(0x20)));
    ASSERT_TRUE(broken.PollUntilReceived(6));
    broken.peer.CloseClient();
    log.clear();
    for (int attempt = 0; attempt < 2000 && broken.connection.IsConnected(); ++attempt) {
        brokenPump.Run();
        usleep(500);
    }
    brokenPump.Run();
    EXPECT_EQ(std::count(log.begin(), log.end(), "7F 00 22 23 24 25"), 1);
    const auto reports = std::count(log.begin(), log.end(), "link broken");
    EXPECT_GE(reports, 1);
    brokenPump.Run();
    EXPECT_EQ(std::count(log.begin(), log.end(), "link broken"), reports + 1);
}

// A recording in memory as the game mode starts one.
std::shared_ptr<std::vector<std::uint8_t>> PumpStartRecording(CReplayMgr& replay)
{
    auto storage = std::make_unique<ReplayMemoryStorage>();
    auto bytes = storage->Bytes();
    EXPECT_TRUE(replay.OpenStorage(std::move(storage), CReplayMgr::kFileWrite, "Replay\\pump.rrf"));
    std::array<std::uint8_t, kReplayMapRecordBytes> map {};
    std::copy_n("prt", 3, map.begin());
    EXPECT_TRUE(replay.SetHeaderInfo(
        PackReplayDate(2024, 5, 6), PackReplayTime(7, 8, 9), "Tester", map, 1, 150, 160, 3, 0, 2, 1));
    replay.SetMode(CReplayMgr::kRecording);
    replay.FlushHeader(CReplayMgr::kFlushStart);
    replay.MarkDataStart();
    replay.StartClock();
    return bytes;
}

// Ends the recording `durationMs` after its last packet and plays it back from the start.
void PumpPlayRecording(CReplayMgr& replay, const std::vector<std::uint8_t>& file, ManualClock& clock, int durationMs)
{
    replay.SetMode(CReplayMgr::kIdle);
    clock.AdvanceMs(durationMs);
    replay.SetTotalTime();
    replay.CloseFile();
    ASSERT_TRUE(replay.OpenStorage(std::make_unique<ReplayMemoryStorage>(file), CReplayMgr::kFileRead));
    replay.SetMode(CReplayMgr::kLoaded);
    replay.ResetCounters();
    replay.Rewind();
    replay.StartClock();
    replay.SetMode(CReplayMgr::kPlaying);
}

TEST_F(GamePumpTest, RecordingOffersEachPacketBeforeItsHandlerAndPlaybackReplaysIt)
{
    ASSERT_TRUE(CReplayMgr::CreateInstance());
    CReplayMgr& replay = *g_ReplayMgr;
    // The latest map properties are kept even before a recording, which opens with them.
    const PumpBytes properties = PumpPacket(0x099B, 8, 0x60);
    pump.SetIgnored(0x099B);
    ASSERT_TRUE(connection.InjectReceived(properties));
    pump.Run();
    auto file = PumpStartRecording(replay);
    const std::size_t sizeOpened = file->size();
    replay.RecordInitialState();
    // The kept copy is written (a slot without a copy writes nothing).
    EXPECT_EQ(file->size(), sizeOpened + kReplayDataHeadBytes + properties.size());
    // 0x0073 is recorded; its handler sees the recording grown already.
    const PumpBytes accepted = PumpPacket(0x0073, 11);
    std::size_t sizeAtHandler = 0;
    pump.SetHandler(0x0073, [&](const CPacketView&) { sizeAtHandler = file->size(); });
    const std::size_t sizeBefore = file->size();
    ASSERT_TRUE(connection.InjectReceived(accepted));
    pump.Run();
    EXPECT_GT(sizeAtHandler, sizeBefore);
    EXPECT_EQ(log, (std::vector<std::string> { "window 198 msg 116" }));

    // Paused (a map change while recording) or loaded but not playing: the stream waits.
    for (const int mode : { CReplayMgr::kLoaded, CReplayMgr::kPlayingSuspended }) {
        replay.SetMode(mode);
        ASSERT_TRUE(g_ReplayPlaying);
        ASSERT_TRUE(connection.InjectReceived(PumpTick(0x10)));
        log.clear();
        pump.Run();
        EXPECT_TRUE(log.empty());
        connection.ResetReceiveQueues();
    }
}

TEST_F(GamePumpTest, TheReplayEventIsDispatchedOnlyInPlayback)
{
    std::vector<std::string> events;
    pump.SetReplayEventHandler([&](const CPacketView& packet) { events.push_back(PumpHex(packet.Bytes())); });
    // Live it is a stream out of step.
    ASSERT_TRUE(connection.InjectReceived(PumpJoin({ PumpPacket(0x08AE, 8), PumpTick(0x10) })));
    pump.Run();
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(connection.ReceiveQueue().GetSize(), 0u);

    // Recorded, it is played back once its time has come.
    ASSERT_TRUE(CReplayMgr::CreateInstance());
    CReplayMgr& replay = *g_ReplayMgr;
    auto file = PumpStartRecording(replay);
    clock.AdvanceMs(100);
    const PumpBytes event = { 0xAE, 0x08, 0x84, 0x03, 8, 0, 9, 9 };
    ASSERT_TRUE(replay.RecordPacket(event, CReplayMgr::kStampNow));
    clock.AdvanceMs(100);
    ASSERT_TRUE(replay.RecordPacket(PumpTick(0x10), CReplayMgr::kStampNow));
    PumpPlayRecording(replay, *file, clock, 5000);
    log.clear();
    pump.Run();
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(log, (std::vector<std::string> { "window 187 msg 60" }));
    for (int frame = 0; frame < 10; ++frame) {
        clock.AdvanceMs(50);
        replay.Tick();
        pump.Run();
    }
    EXPECT_EQ(events, (std::vector<std::string> { PumpHex(event) }));
    EXPECT_EQ(std::count(log.begin(), log.end(), "7F 00 12 13 14 15"), 1);
}

// The map properties a replay played keep for the next recording, which opens with them.
TEST_F(GamePumpTest, AReplayedPacketIsKeptForTheNextRecordingAsALiveOneIs)
{
    ASSERT_TRUE(CReplayMgr::CreateInstance());
    CReplayMgr& replay = *g_ReplayMgr;
    pump.SetIgnored(0x099B);
    const PumpBytes properties = PumpPacket(0x099B, 8, 0x60);
    auto file = PumpStartRecording(replay);
    ASSERT_TRUE(replay.RecordPacket(properties, CReplayMgr::kStampNow));
    PumpPlayRecording(replay, *file, clock, 1000);
    pump.Run();
    replay.SetMode(CReplayMgr::kIdle);

    auto next = PumpStartRecording(replay);
    const std::size_t sizeOpened = next->size();
    replay.RecordInitialState();
    EXPECT_EQ(next->size(), sizeOpened + kReplayDataHeadBytes + properties.size());
}

} // namespace

TEST_F(GamePumpTest, ABurstIsWorkedOffWithinTheFrameBudgetInOrderWithoutReceivingMore)
{
    // Each packet's handler costs a millisecond; a burst of 200 arrives at once.
    constexpr int kBurst = 200;
    ConnectedPeer peerLink;
    CGamePacketPump loopPump(peerLink.connection, Events());
    loopPump.SetHandler(kPumpTickId, [this](const CPacketView& packet) {
        log.push_back(PumpHex(packet.Bytes()));
        clock.AdvanceMs(1);
    });
    ASSERT_TRUE(peerLink.Link());
    PumpBytes burst;
    std::vector<std::string> expected;
    for (int i = 0; i < kBurst; ++i) {
        const PumpBytes tick = PumpTick(static_cast<std::uint8_t>(i));
        burst.insert(burst.end(), tick.begin(), tick.end());
        expected.push_back(PumpHex(tick));
    }
    ASSERT_TRUE(peerLink.peer.Write(burst));
    ASSERT_TRUE(peerLink.PollUntilReceived(burst.size()));
    const PumpBytes later = PumpTick(0xF0);
    std::vector<std::size_t> perFrame;
    while (log.size() < expected.size() && perFrame.size() < 20) {
        const std::size_t before = log.size();
        loopPump.Run();
        perFrame.push_back(log.size() - before);
        if (perFrame.size() == 1) {
            // More arrives while the backlog is worked off; it stays in the socket until then.
            ASSERT_TRUE(peerLink.peer.Write(later));
            usleep(20000);
        }
        if (log.size() < expected.size()) {
            EXPECT_EQ(peerLink.connection.ReceiveQueue().GetSize(), burst.size() - log.size() * later.size());
        }
    }
    EXPECT_EQ(log, expected);
    // The budget is checked every few packets: no frame goes far past it.
    const auto budgetPackets = std::size_t { CGamePacketPump::kFrameBudgetMs };
    for (std::size_t i = 0; i + 1 < perFrame.size(); ++i) {
        EXPECT_GE(perFrame[i], budgetPackets) << i;
        EXPECT_LT(perFrame[i], budgetPackets + CGamePacketPump::kPacketsPerBudgetCheck) << i;
    }
    EXPECT_GT(perFrame.size(), 5u);
    loopPump.Run();
    EXPECT_EQ(log.back(), PumpHex(later));

    // Lists of 20 KB that cost 5 ms each: the clock is read after each, so a frame takes the
    // budget and one list more, never 32 of them at once.
    int lists = 0;
    loopPump.SetHandler(0x008E, [&](const CPacketView&) {
        ++lists;
        clock.AdvanceMs(5);
    });
    PumpBytes long20k;
    for (int i = 0; i < 40; ++i) {
        const PumpBytes list = PumpPacket(0x008E, 20000);
        long20k.insert(long20k.end(), list.begin(), list.end());
    }
    ASSERT_TRUE(peerLink.connection.InjectReceived(long20k));
    loopPump.Run();
    EXPECT_EQ(lists, 4);
    peerLink.connection.ResetReceiveQueues();

    // Without a budget one call takes the whole burst.
    log.clear();
    loopPump.SetBudgetMs(0);
    ASSERT_TRUE(peerLink.peer.Write(burst));
    ASSERT_TRUE(peerLink.PollUntilReceived(burst.size()));
    loopPump.Run();
    EXPECT_EQ(log, expected);
}
