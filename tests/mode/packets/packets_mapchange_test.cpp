/*
 * Drives the game mode through the packets that move the player to another map server, drop the
 * link or set a map's properties, and checks the state and messages that result. Bytes go through
 * the host's connection and the packet pump, or a handler is called directly, and the outcome is
 * read from the mode, the global client state, the login session and the host's log. The move
 * tests use loopback listeners as map servers, so the bytes that leave the client can be read
 * back. Much of the state is global, so the tests and the fixture put it back by hand.
 */
#include "3dlib/screenoverlays.h"
#include "gamedata/msgstringtable.h"
#include "gamemodepacketfixture.h"
#include "mode/game/gamemodehooks.h"
#include "net/connectiontestpeer.h"
#include "net/loginsession.h"
#include "state/mappropertymgr.h"
#include "state/ownstatuslist.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The text of message `id` as the message table gives it, with a suffix.
std::string MapChangeMsg(int id, std::string_view suffix = {})
{
    return std::string(GetMsgString(id)) + std::string(suffix);
}

using MapChangeBytes = std::vector<std::uint8_t>;

// 0x0092 to 127.0.0.1 at a port, with a map file name of at most 16 bytes.
MapChangeBytes MapServerMove(const char* mapFileName, std::uint16_t port, std::int16_t x = 33, std::int16_t y = 44)
{
    // The 28 bytes are the id (2), the name (16), x and y (2 each), the address (4) and the port
    // (2). The zero fill ends a short name and supplies the high byte of the id; a name of 16
    // bytes has no terminator.
    MapChangeBytes packet(28, 0);
    packet[0] = 0x92;
    std::memcpy(packet.data() + 2, mapFileName, std::min<std::size_t>(std::strlen(mapFileName), 16));
    packet[18] = static_cast<std::uint8_t>(x);
    packet[19] = static_cast<std::uint8_t>(x >> 8);
    packet[20] = static_cast<std::uint8_t>(y);
    packet[21] = static_cast<std::uint8_t>(y >> 8);
    const std::uint8_t loopback[4] = { 127, 0, 0, 1 };
    std::memcpy(packet.data() + 22, loopback, 4);
    // The port goes low byte first, unlike the address, whose bytes stand in reading order: port
    // 50000 is 0xC350 and is stored as 50 C3.
    packet[26] = static_cast<std::uint8_t>(port);
    packet[27] = static_cast<std::uint8_t>(port >> 8);
    return packet;
}

class MapChangePacketsTest : public GameModePacketFixture {
protected:
    void SetUp() override
    {
        GameModePacketFixture::SetUp();
        std::strcpy(g_clientState.m_mapName.data(), "prt_fild01");
        // The digits of the three ids all differ, so a swapped field or a wrong byte order shows
        // up in the enter request.
        g_clientState.m_accountId = 0x01020304;
        g_clientState.m_charId = 0x0A0B0C0D;
        g_clientState.m_login.loginCode1 = 0x55667788;
        g_clientState.SetCharSex(1);
    }
    void TearDown() override
    {
        g_clientState.m_mapName.fill('\0');
        g_clientState.m_accountId = 0;
        g_clientState.m_charId = 0;
        g_clientState.m_login.loginCode1 = 0;
        LoginSession() = SLoginSession {};
        GameModePacketFixture::TearDown();
    }

    // Takes the same route as real traffic: the bytes enter the connection's receive side and the
    // mode's own packet loop dispatches them. A failed ASSERT leaves only this helper, so the
    // calling test would run on.
    void DeliverBytes(const MapChangeBytes& bytes)
    {
        ASSERT_TRUE(host.connection.InjectReceived(bytes));
        mode->ProcessPackets();
    }
    std::string MapName() const { return g_clientState.m_mapName.data(); }
};

TEST_F(MapChangePacketsTest, AMoveConnectsToTheNewServerSendsTheEnterRequestAndHoldsTheRest)
{
    ConnectedPeer oldServer;
    ASSERT_TRUE(oldServer.Link());
    LoopbackPeer newServer;
    // The old link is the host's connection: the test's peer stands for the old map server.
    ASSERT_TRUE(host.connection.Connect(ConnectedPeer::Address(oldServer.peer.Port())));
    ASSERT_TRUE(oldServer.peer.Accept());

    DeliverBytes(MapServerMove("town01.gat", newServer.Port()));
    // The connect was made while the packet was handled; accepting it here proves that it reached
    // the port named in the packet.
    ASSERT_TRUE(newServer.Accept());
    EXPECT_EQ(mode->connected, 1);
    // The contact lock holds input back while the move runs.
    EXPECT_EQ(mode->contactLock, 1);
    EXPECT_EQ(mode->contactLockTime, clock.Ms32());
    // The packet carries a map file name, while the client state and the login session keep it
    // without its extension.
    EXPECT_EQ(MapName(), "town01");
    EXPECT_EQ(LoginSession().mapName, "town01");
    EXPECT_EQ(g_clientState.m_mapSession.arrivalX, 33);
    EXPECT_EQ(g_clientState.m_mapSession.arrivalY, 44);
    EXPECT_EQ(std::string(LoginSession().mapServer.ipText), "127.0.0.1");
    EXPECT_NE(host.Find("wait " + MapChangeMsg(122)), -1);
    EXPECT_EQ(host.Count("modal result 168"), 1);
    EXPECT_TRUE(host.connection.IsHeld());

    // Nothing leaves before 1000 ms have passed; a request made meanwhile is held.
    const MapChangeBytes request = { 0x7D, 0x00 };
    // Send reports success although the connection is held: the request is queued, not refused.
    ASSERT_TRUE(host.connection.Send(request));
    host.connection.Poll();
    EXPECT_TRUE(newServer.Read(1, 50).empty());
    clock.AdvanceMs(1000);
    host.connection.Poll();
    // The clock is taken back by the 1000 ms just added, because the enter request carries the
    // time of the move and not the time at which it leaves.
    const std::uint32_t sentAt = clock.Ms32() - 1000;
    // 19 bytes: id 0x0436, account id, character id, login code and time in 4 bytes each, low byte
    // first, then the sex. Account 0x01020304 therefore appears as 04 03 02 01.
    const MapChangeBytes enter = { 0x36, 0x04, 0x04, 0x03, 0x02, 0x01, 0x0D, 0x0C, 0x0B, 0x0A, 0x88, 0x77, 0x66, 0x55,
        static_cast<std::uint8_t>(sentAt), static_cast<std::uint8_t>(sentAt >> 8),
        static_cast<std::uint8_t>(sentAt >> 16), static_cast<std::uint8_t>(sentAt >> 24), 0x01 };
    EXPECT_EQ(newServer.Read(enter.size()), enter);
    // The wait frees only the enter request. The queued 7D 00 stays behind until the new server
    // has accepted the player.
    EXPECT_TRUE(newServer.Read(1, 50).empty());

    // The new map accepts: the cell, facing and balloon style, the new world, the held sends.
    DeliverBytes({ 0xEB, 0x02, 0x10, 0x27, 0x00, 0x00, 0x19, 0x0C, 0x84, 0x00, 0x00, 0xFE, 0x00 });
    // The cell and facing are packed into the three bytes 19 0C 84: 10 bits of x, 10 of y and 4 of
    // facing. x is 0x19 * 4 + (0x0C >> 6) = 100, y is (0x0C & 0x3F) * 16 + (0x84 >> 4) = 200, and
    // the facing is 0x84 & 0x0F = 4.
    EXPECT_EQ(g_clientState.m_posX, 100);
    EXPECT_EQ(g_clientState.m_posY, 200);
    EXPECT_EQ(g_clientState.m_dir, 4);
    // The byte FE gives -2 and not 254, so the style is read as a signed byte.
    EXPECT_EQ(g_clientState.m_mapSession.ownBalloonStyle, -2);
    EXPECT_EQ(modeMgr.GetNextModeType(), CModeMgr::kGameMode);
    EXPECT_EQ(modeMgr.GetNextWorldName(), "town01.rsw");
    EXPECT_FALSE(host.connection.IsHeld());
    EXPECT_EQ(newServer.Read(request.size()), request);
}

TEST_F(MapChangePacketsTest, AMoveThatCannotGoOnFailsLikeAFailedConnect)
{
    // Opening a listener and closing it again yields a port number on which nothing listens, so
    // the connect is refused.
    LoopbackPeer closed;
    const std::uint16_t closedPort = closed.Port();
    closed.CloseListener();
    struct SFailCase {
        MapChangeBytes packet;
        int answer;
    };
    // The first two rows fail at the connect and differ only in the box's answer, which must not
    // matter. The others have a name with a path in it, a name without a map extension, and port
    // 0.
    const SFailCase kCases[] = {
        { MapServerMove("town01.gat", closedPort), 0 },
        { MapServerMove("town01.gat", closedPort), 252 },
        { MapServerMove("..\\x.gat", 50000), 0 },
        { MapServerMove("ab", 50000), 0 },
        { MapServerMove("town01.gat", 0), 0 },
    };
    for (const SFailCase& row : kCases) {
        host.log.clear();
        host.boxAnswer = row.answer;
        DeliverBytes(row.packet);
        EXPECT_EQ(host.Count("box 메시지 280x120 " + MapChangeMsg(1)), 1);
        EXPECT_EQ(host.Count("wait " + MapChangeMsg(122)), 0);
        EXPECT_FALSE(host.connection.IsConnected());
    }
    // A refused name changes nothing.
    EXPECT_EQ(MapName(), "town01");
}

TEST_F(MapChangePacketsTest, DuringPlaybackTheMoveConnectsNowhereButStillWaits)
{
    g_ReplayPlaying = true;
    mode->OnRecvMapServerMove("town01.gat", 1, 2, { 10, 0, 0, 7 }, 0xC350, "");
    EXPECT_FALSE(host.connection.IsConnected());
    EXPECT_EQ(mode->connected, 0);
    EXPECT_EQ(LoginSession().mapServer.port, 50000);
    EXPECT_EQ(std::string(LoginSession().mapServer.ipText), "10.0.0.7");
    EXPECT_EQ(host.Count("wait " + MapChangeMsg(122)), 1);
    EXPECT_EQ(host.Count("modal result 168"), 1);
    // The host-name form hands its name on, cut at its field.
    MapChangeBytes withHost(156, 'h');
    withHost[0] = 0xC7;
    withHost[1] = 0x0A;
    const MapChangeBytes move = MapServerMove("prt.gat", 6900);
    std::copy(move.begin() + 2, move.end(), withHost.begin() + 2);
    ASSERT_TRUE(host.connection.InjectReceived(withHost));
    mode->OnRecvMapServerMoveWithHost(CPacketView(withHost));
    EXPECT_EQ(std::string(LoginSession().mapServer.addressText), std::string(128, 'h'));
    EXPECT_EQ(MapName(), "prt");
}

TEST_F(MapChangePacketsTest, AMoveForgetsTheOldServersStatusesAndNamesAndEndsATurnedScreen)
{
    // The screen state before the move and after it: only a turned screen (kind 2) that runs
    // changes.
    const struct {
        std::uint8_t mode;
        int count;
        int after;
    } rows[] = { { 2, 10000, 10001 }, { 2, 0, 0 }, { 1, 1, 1 } };
    for (const auto& row : rows) {
        LoopbackPeer newServer;
        // Status, name and distortion are set again in each pass, since the move before has
        // already cleared or changed them.
        g_ownStatusList.Add(200, 0, 0, 1000, 0);
        mode->NameCards().SetName(77, "old");
        g_ScreenOverlays.SetDistortion(row.count, row.mode);
        DeliverBytes(MapServerMove("town01.gat", newServer.Port()));
        ASSERT_TRUE(newServer.Accept());
        EXPECT_TRUE(g_ownStatusList.Entries().empty());
        EXPECT_FALSE(mode->NameCards().HasCard(77));
        EXPECT_EQ(g_ScreenOverlays.DistortionMode(), row.mode);
        EXPECT_EQ(g_ScreenOverlays.DistortionCount(), row.after) << int(row.mode) << " " << row.count;
    }
    // The overlays are global, so the distortion is switched off for the tests that follow.
    g_ScreenOverlays.SetDistortion(0, 0);
}

TEST_F(MapChangePacketsTest, TheDisconnectBoxNamesItsReason)
{
    struct SReasonCase {
        int reason;
        int serviceType;
        std::string text;
    };
    // Reason 15 depends on the service type: 4 gives message 579 and 0 gives no text. Reason 42
    // gets message 3, the same as reason 0, with its own number as the suffix.
    const SReasonCase kReasons[] = {
        { 0, 0, MapChangeMsg(3, "(0)") },
        { 15, 4, MapChangeMsg(579, "(15)") },
        { 15, 0, "" },
        { 42, 0, MapChangeMsg(3, "(42)") },
        { 113, 0, MapChangeMsg(2021, "(113)") },
    };
    for (const SReasonCase& row : kReasons) {
        EXPECT_EQ(CGameMode::DisconnectText(row.reason, row.serviceType), row.text) << row.reason;
    }

    // The link is closed before the box; the mode quits after it.
    ConnectedPeer server;
    ASSERT_TRUE(host.connection.Connect(ConnectedPeer::Address(server.peer.Port())));
    ASSERT_TRUE(server.peer.Accept());
    // Starts as true so that the check also fails if the box is never shown and the hook never
    // runs.
    bool connectedAtBox = true;
    host.onBox = [&] { connectedAtBox = host.connection.IsConnected(); };
    DeliverBytes({ 0x81, 0x00, 0x0F });
    EXPECT_FALSE(connectedAtBox);
    EXPECT_EQ(host.Count("box 메시지 280x120 " + MapChangeMsg(1816)), 1);
    EXPECT_FALSE(g_modeMgr.IsRunning());
}

TEST_F(MapChangePacketsTest, MapPropertiesSetTheirSwitchesNoticesAndAnswer)
{
    ASSERT_TRUE(CMapPropertyMgr::CreateInstance());
    struct SBitCase {
        int bit;
        int property;
    };
    // Pairs each flag bit of the packet with the property it sets. The numbers have gaps, so a
    // property cannot be computed from its bit by one fixed offset: bit 2 is 9, bit 3 is 15.
    const SBitCase kBits[] = { { 0, 7 }, { 1, 8 }, { 2, 9 }, { 3, 15 }, { 4, 16 }, { 5, 17 }, { 6, 18 }, { 7, 19 },
        { 8, 20 }, { 9, 40 }, { 10, 41 } };
    for (const SBitCase& row : kBits) {
        // Every pass uses map 12 again, so the checks also prove that new flags replace the old
        // ones: after bit 1, the property of bit 0 must read 0 again.
        mode->OnRecvMapProperty(12, 1u << row.bit);
        for (const SBitCase& other : kBits) {
            EXPECT_EQ(g_MapPropertyMgr->GetProperty(12, other.property), other.bit == row.bit ? 1 : 0)
                << row.bit << " " << other.property;
        }
    }
    EXPECT_EQ(g_clientState.m_mapNumber, 12);

    // Bits 3 (property 15) and 4 (16): the alternate effects and the rank display.
    g_clientState.m_cmdMinEffect = 0;
    host.log.clear();
    g_clientState.m_job = 4239;
    // 0x18 is 8 + 16, that is bits 3 and 4. The player's own setting is 0 here, so the reduced
    // effects can come only from the map.
    mode->OnRecvMapProperty(3, 0x18);
    EXPECT_EQ(g_clientState.m_mapSession.alternateEffect, 1);
    EXPECT_TRUE(g_clientState.IsMinimalEffectOn()) << "the map forces the reduced skill effects";
    const SMapSessionValues& session = g_clientState.m_mapSession;
    EXPECT_EQ((std::array<int, 3> { session.rankDisplay, session.mapSwitch17, session.mapSwitch18 }),
        (std::array<int, 3> { 1, 0, 0 }));
    // Job 4239 belongs to family 4047 and is named itself: two notices.
    EXPECT_EQ(host.Count("chat FFFF64 " + MapChangeMsg(2381)), 2);
    // The answer is the bare id 0x0447, low byte first, and goes out once for each property
    // packet.
    EXPECT_EQ(host.Count("send 47 04"), 1);

    host.log.clear();
    g_clientState.m_cmdMinEffect = 1;
    g_clientState.m_job = 4047;
    // Bit 8 is property 20, which does not touch the effects: alternateEffect becomes 1 from the
    // player's own setting. Job 4047 is its own family, so message 2381 comes once, and the
    // comparison of the whole log fixes the order, with the answer last.
    mode->OnRecvMapProperty(3, 1u << 8);
    EXPECT_EQ(g_clientState.m_mapSession.alternateEffect, 1);
    EXPECT_EQ(host.log, (std::vector<std::string> { "chat FFFF64 " + MapChangeMsg(2381),
                            "chat FFFF64 " + MapChangeMsg(1772), "send 47 04" }));

    // Property 41 silences the notice.
    host.log.clear();
    g_clientState.m_cmdMinEffect = 0;
    // The job is still 4047, which had its notice a moment ago, so the silence is due to bit 10
    // alone. The answer is sent all the same.
    mode->OnRecvMapProperty(3, 1u << 10);
    EXPECT_EQ(g_clientState.m_mapSession.alternateEffect, 0);
    EXPECT_FALSE(g_clientState.IsMinimalEffectOn());
    EXPECT_EQ(host.log, (std::vector<std::string> { "send 47 04" }));

    // Jobs map to a base job by family, not by range: 4241 goes to 4047 and the nearby 4252 to 7.
    // A job such as 13 can also stand for itself.
    EXPECT_EQ(CGameMode::GetBaseJobGroup(4241), 4047);
    EXPECT_EQ(CGameMode::GetBaseJobGroup(4252), 7);
    EXPECT_EQ(CGameMode::GetBaseJobGroup(13), 13);
    g_clientState.m_job = 0;
    g_clientState.m_mapNumber = 0;
    g_clientState.m_mapSession = SMapSessionValues {};
    CMapPropertyMgr::DestroyInstance();
}

} // namespace
