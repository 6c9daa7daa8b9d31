/*
 * Moves the client from one map server to the next and handles the end of a connection. A move
 * packet drops the old map's state, records the destination, connects and logs in, then puts a
 * hold on the connection; the accept packet that answers it stores the position, switches the game
 * mode and lifts the hold. The map property packet then sets the map's rules in the session and
 * the world and is acknowledged. A failed move and a server disconnect both close the connection
 * before a box is shown. While a replay plays, the move makes no connection at all.
 */
#include "mode/game/gamemode.h"

#include "3dlib/screenoverlays.h"
#include "appbase/clientinfo.h"
#include "appmode/modemgr.h"
#include "gamedata/msgstringtable.h"
#include "gamedata/replayflag.h"
#include "mode/game/gamemodehost.h"
#include "mode/packets/gamepackettable.h"
#include "mode/packets/handlerids.h"
#include "mode/packets/packetview.h"
#include "mode/packets/wireencodings.h"
#include "net/handoffreplies.h"
#include "net/loginsession.h"
#include "net/mapserverrequests.h"
#include "net/packetidsequence.h"
#include "net/qenconnection.h"
#include "net/replaymgr.h"
#include "nlib/secretbytes.h"
#include "platform/clock.h"
#include "state/clientstate.h"
#include "state/mappropertymgr.h"
#include "state/ownstatuslist.h"
#include "world/gameobject.h"
#include "world/world.h"

#include <algorithm>
#include <string>

namespace {

constexpr int kQuitMsg = 2;
constexpr int kConnectFailedMsg = 141;
constexpr int kBoxAnswerKeepPlaying = 252;
constexpr int kActorStopMsg = 8;
constexpr int kReplayRecordStopMsg = 87;
constexpr std::uint32_t kSendDelayMs = 1000;
constexpr std::uint16_t kMapPropertyAck = 0x0447;
constexpr std::uint32_t kMapNoticeColor = 0xFFFF64;
constexpr int kNoTransformNoticeMsg = 2381;
constexpr int kProperty20NoticeMsg = 1772;
constexpr std::size_t kHostNameBytes = 128;
constexpr std::int32_t kScreenStateMovedCount = 10001;

// 0x0092 and 0x0AC7 share their layout up to byte 27. The first passes an empty host name, the
// second carries one from byte 28.
const SGamePacketRow kMapChangeRows[] = {
    { 0x0081, [](CGameMode& mode, const CPacketView& packet) { mode.OnRecvDisconnect(packet.U8(2)); } },
    { 0x0092,
        [](CGameMode& mode, const CPacketView& packet) {
            mode.OnRecvMapServerMove(packet.MapName(2), packet.I16(18), packet.I16(20), packet.Array<4>(22),
                packet.U16(26), {});
        } },
    { 0x02EB, [](CGameMode& mode, const CPacketView& packet) { mode.OnRecvMapEnterAccept(packet); } },
    { 0x099B,
        [](CGameMode& mode, const CPacketView& packet) { mode.OnRecvMapProperty(packet.I16(2), packet.U32(4)); } },
    { 0x0AC7, [](CGameMode& mode, const CPacketView& packet) { mode.OnRecvMapServerMoveWithHost(packet); } },
};

// Reason code of the map server's disconnect -> message of its box.
struct SDisconnectReason {
    int code;
    int msgId;
};
// A code that is not listed falls back to kDefaultDisconnectMsg, and the number added to the text
// still tells it apart.
constexpr SDisconnectReason kDisconnectReasons[] = { { 0, 3 }, { 1, 4 }, { 2, 5 }, { 3, 241 }, { 4, 264 },
    { 5, 305 }, { 9, 529 }, { 10, 530 }, { 15, 579 }, { 110, 1589 }, { 113, 2021 }, { 115, 2347 } };
constexpr int kDefaultDisconnectMsg = 3;
constexpr int kNoReasonMsg = 1816;
// Reason 15 has a text only in the service whose language type is this.
constexpr int kReason15Service = 4;

// Each job family: its first job, then the jobs that belong to it.
struct SJobFamily {
    int group;
    std::initializer_list<int> jobs;
};
// No job stands in two rows, so the order of the rows does not matter to GetBaseJobGroup.
const SJobFamily kJobFamilies[] = {
    { 0, { 4001, 4023 } },
    { 1, { 4002, 4024 } },
    { 2, { 4003, 4025 } },
    { 3, { 4004, 4026 } },
    { 4, { 4005, 4027 } },
    { 5, { 4006, 4028 } },
    { 6, { 4007, 4029 } },
    { 7, { 4008, 4030, 4054, 4060, 4096, 4252 } },
    { 8, { 4009, 4031, 4057, 4063, 4099, 4256 } },
    { 9, { 4010, 4032, 4055, 4061, 4097, 4255 } },
    { 10, { 4011, 4033, 4058, 4064, 4100, 4253 } },
    { 11, { 4012, 4034, 4056, 4062, 4098, 4257 } },
    { 12, { 4013, 4035, 4059, 4065, 4101, 4254 } },
    { 14, { 4015, 4037, 4066, 4073, 4102, 4258 } },
    { 15, { 4016, 4038, 4070, 4077, 4106, 4262 } },
    { 16, { 4017, 4039, 4067, 4074, 4103, 4261 } },
    { 17, { 4018, 4040, 4072, 4079, 4108, 4260 } },
    { 18, { 4019, 4041, 4071, 4078, 4107, 4259 } },
    { 19, { 4020, 4042, 4068, 4075, 4104, 4263 } },
    { 20, { 4021, 4043, 4069, 4076, 4105, 4264 } },
    { 23, { 4045, 4190, 4191 } },
    { 24, { 4215, 4228, 4229 } },
    { 25, { 4211, 4212, 4222, 4223, 4224 } },
    { 4046, { 4225 } },
    { 4047, { 4226, 4239, 4241 } },
    { 4049, { 4227, 4240, 4242 } },
};

} // namespace

std::span<const SGamePacketRow> MapChangePacketRows()
{
    return kMapChangeRows;
}

// Maps a job to the first job of its family: 4054 gives 7 and 4226 gives 4047. A job in no list is
// returned unchanged, which is also how the first jobs themselves, such as 7 or 4047, come out
// right.
int CGameMode::GetBaseJobGroup(int job)
{
    for (const SJobFamily& family : kJobFamilies) {
        if (std::find(family.jobs.begin(), family.jobs.end(), job) != family.jobs.end()) {
            return family.group;
        }
    }
    return job;
}

// An empty result means the reason has no text in this service, and the caller must supply one.
// Otherwise the code is appended in brackets, so an unlisted 16 gives message 3 followed by
// "(16)".
std::string CGameMode::DisconnectText(int reason, int serviceType)
{
    if (reason == 15 && serviceType != kReason15Service) {
        return {};
    }
    int msgId = kDefaultDisconnectMsg;
    for (const SDisconnectReason& entry : kDisconnectReasons) {
        if (entry.code == reason) {
            msgId = entry.msgId;
        }
    }
    return std::string(GetMsgString(msgId)) + "(" + std::to_string(reason) + ")";
}

void CGameMode::OnRecvDisconnect(std::uint8_t reason)
{
    m_host.Connection().Disconnect();
    std::string text = DisconnectText(reason, GetServiceType());
    if (text.empty()) {
        text = GetMsgString(kNoReasonMsg);
    }
    m_host.ShowMsgBox(text, kBoxTitle, kBoxWidth, kBoxHeight);
    SendMsg(kQuitMsg);
}

// Shared by a refused destination and a failed connect. The connection is already closed when the
// box asks, and any answer but kBoxAnswerKeepPlaying sends kConnectFailedMsg.
void CGameMode::FailMapServerMove()
{
    m_host.Connection().Disconnect();
    if (m_host.ShowMsgBox(GetMsgString(1), kBoxTitle, kBoxWidth, kBoxHeight) != kBoxAnswerKeepPlaying) {
        SendMsg(kConnectFailedMsg);
    }
}

void CGameMode::OnRecvMapServerMove(std::string_view mapFileName, std::int16_t x, std::int16_t y,
    const std::array<std::uint8_t, 4>& address, std::uint16_t port, std::string_view hostName)
{
    // The map name becomes a path ("<name>.rsw"): a name that is no plain file name, like a
    // port that cannot be connected to, ends the move as a failed connect would.
    const std::optional<std::string> mapName = MapNameFromServer(mapFileName);
    // Checked before anything is cleared, so a refused move leaves the name cards, the shortcuts
    // and the current map name as they were.
    if (!mapName || port == 0) {
        FailMapServerMove();
        return;
    }
    m_nameCards.Clear();
    g_clientState.ResetBuyingStoreList();
    g_clientState.ClearShortcutSlots();
    g_clientState.ClearShortcutData();
    std::array<char, 16>& currentMap = g_clientState.m_mapName;
    currentMap.fill('\0');
    // Copies at most 15 characters into the zero-filled array, so the last byte stays a
    // terminator. The session keeps the name in full.
    std::copy_n(mapName->begin(), std::min(mapName->size(), currentMap.size() - 1), currentMap.begin());
    SLoginSession& session = LoginSession();
    session.mapName = *mapName;
    g_clientState.m_mapSession.arrivalX = x;
    g_clientState.m_mapSession.arrivalY = y;
    // The host name is cut to 128 bytes; for a packet without one it is empty.
    session.mapServer = MakeServerAddr(address, port, hostName.substr(0, kHostNameBytes));
    CQenConnection& connection = m_host.Connection();
    // The old server's connection has to go before the same object connects to the new one below.
    connection.Disconnect();
    g_ownStatusList.Clear();
    contactLock = 1;
    contactLockTime = plat::Ms32();
    if (m_world && m_world->Player()) {
        m_world->Player()->SendMsg(nullptr, kActorStopMsg, 0, 0, 0, 0);
    }
    // A screen a status turned over is turned back at the next map's entry (a count past 10000
    // reads as over) unless the new server starts the status again.
    if (g_ScreenOverlays.DistortionCount() > 0
        && g_ScreenOverlays.DistortionMode() == CScreenOverlays::kSuspendedMode) {
        g_ScreenOverlays.SetDistortionCount(kScreenStateMovedCount);
    }
    // A replay has no server to log in to, so everything up to the hold is skipped and only the
    // wait window follows.
    if (!g_ReplayPlaying) {
        connected = connection.Connect(session.mapServer) ? 1 : 0;
        // On failure the handler returns before the wait window opens, since no accept packet
        // would come to follow it.
        if (connected == 0) {
            FailMapServerMove();
            return;
        }
        if (g_PacketIdSequence) {
            g_PacketIdSequence->Next(1);
        }
        connection.DelaySends(kSendDelayMs);
        std::vector<std::uint8_t> login = BuildMapServerLogin(static_cast<std::uint32_t>(g_clientState.m_accountId),
            static_cast<std::uint32_t>(g_clientState.m_charId), g_clientState.m_login.loginCode1, plat::Ms32(),
            static_cast<std::uint8_t>(g_clientState.GetCharSex()));
        connection.Send(login);
        // The login packet carries the account's login code, so its bytes are wiped as soon as it
        // has been handed to Send.
        WipeSecret(login);
        // Set after the login is sent and lifted by OnRecvMapEnterAccept once the mode switch has
        // been requested.
        connection.SetHold(true);
    }
    m_host.OpenWaitWindow(GetMsgString(122));
    m_host.SetModalResult(kModalResultClosed);
}

void CGameMode::OnRecvMapServerMoveWithHost(const CPacketView& packet)
{
    OnRecvMapServerMove(packet.MapName(2), packet.I16(18), packet.I16(20), packet.Array<4>(22), packet.U16(26),
        packet.Text(28, kHostNameBytes));
}

// Recording and playing each change to their own suspended mode; other modes are left alone. The
// record window gets its stop message first, because it is deleted right after.
void CGameMode::SuspendReplayForMapChange()
{
    if (!g_ReplayMgr) {
        return;
    }
    if (g_ReplayMgr->GetMode() == CReplayMgr::kRecording) {
        g_ReplayMgr->SetMode(CReplayMgr::kRecordingSuspended);
        m_host.SendWindowMsg(kReplayRecordWnd, kReplayRecordStopMsg);
        m_host.DeleteWindow(kReplayRecordWnd);
    } else if (g_ReplayMgr->GetMode() == CReplayMgr::kPlaying) {
        g_ReplayMgr->SetMode(CReplayMgr::kPlayingSuspended);
    }
}

void CGameMode::OnRecvMapEnterAccept(const CPacketView& packet)
{
    SuspendReplayForMapChange();
    g_clientState.SetLoginTime(packet.U32(2));
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t dir = 0;
    // Three bytes hold both coordinates and the direction in packed form, so they are decoded
    // together.
    DecodePosDir(packet.Array<3>(6), x, y, dir);
    g_clientState.SetCharStatus(x, y, dir);
    g_clientState.m_mapSession.ownBalloonStyle = packet.I8(11);
    m_modeMgr.Switch(CModeMgr::kGameMode, CurrentMapWorldName());
    // Comes after the switch, so the hold lasts until the new map's mode has been asked for.
    m_host.Connection().SetHold(false);
}

void CGameMode::OnRecvMapProperty(std::int16_t mapType, std::uint32_t propertyBits)
{
    constexpr std::uint32_t kKnownBits = 0x7FF;
    if (g_MapPropertyMgr) {
        // Only the low 11 bits are passed on: 0x1805 becomes 0x0005. The flags are applied before
        // the queries below, which ask the same manager.
        g_MapPropertyMgr->ApplyMapPropertyFlags(mapType, static_cast<std::uint16_t>(propertyBits & kKnownBits));
    }
    g_clientState.m_mapNumber = mapType;
    // Without a manager every property reads as unset, so the tests below need no check of their
    // own.
    const auto property = [mapType](int key) { return g_MapPropertyMgr && g_MapPropertyMgr->GetProperty(mapType, key); };
    SMapSessionValues& session = g_clientState.m_mapSession;
    // Starts from the player's own setting on each map, so what property 15 forced on an earlier
    // map does not carry over.
    session.alternateEffect = g_clientState.m_cmdMinEffect;
    if (property(15)) {
        session.alternateEffect = 1;
    }
    session.rankDisplay = property(16) ? 1 : 0;
    session.mapSwitch17 = property(17) ? 1 : 0;
    session.mapSwitch18 = property(18) ? 1 : 0;
    // These two flags are only ever set here, whereas the session values above are written for
    // both outcomes.
    if (m_world) {
        if (property(9)) {
            m_world->m_mapFlagA = 1;
        }
        if (property(19)) {
            m_world->m_mapFlagB = 1;
        }
    }
    const int job = g_clientState.GetDisplayJob();
    if (!property(41)) {
        if (GetBaseJobGroup(job) == 4047) {
            m_host.AddChatLine(GetMsgString(kNoTransformNoticeMsg), kMapNoticeColor);
        }
        if (job == 4239 || job == 4241) {
            m_host.AddChatLine(GetMsgString(kNoTransformNoticeMsg), kMapNoticeColor);
        }
    }
    if (property(20)) {
        m_host.AddChatLine(GetMsgString(kProperty20NoticeMsg), kMapNoticeColor);
    }
    // The acknowledgement is just its packet id, low byte first: 0x47, then 0x04.
    const std::uint8_t ack[2] = { static_cast<std::uint8_t>(kMapPropertyAck & 0xFF),
        static_cast<std::uint8_t>(kMapPropertyAck >> 8) };
    m_host.SendPacket(ack);
}
