/*
 * Moves packets from the connection, or from the replay during playback, into a buffer and calls
 * the handler registered for the id in their first two bytes. Run does a frame's share: it
 * receives, waits for the preamble, refreshes the replay windows and then loops over packets until
 * none is left, the mode ends or the time budget is spent. A spent budget sets m_backlog, which
 * makes the next run send only and leave new bytes unreceived. The play-time hours and the log of
 * pending ids are static, so they outlast a single pump.
 */
#include "mode/packets/gamepacketpump.h"

#include "gamedata/replayflag.h"
#include "net/connection.h"
#include "net/loginsession.h"
#include "net/packetlengthtable.h"
#include "net/replaymgr.h"
#include "platform/clock.h"
#include "state/clientstate.h"

#include <algorithm>
#include <cstdio>
#include <utility>

std::uint32_t CGamePacketPump::s_hoursAnnounced = 0;
std::uint32_t CGamePacketPump::s_hoursLoginMs = 0;
std::bitset<CGamePacketPump::kSlotCount> CGamePacketPump::s_pendingLogged;

namespace {

// Counts a nesting level for the time of a scope.
class CPumpDepthScope {
public:
    // Run leaves from several places while the depth is raised; the destructor lowers it on each
    // of them.
    explicit CPumpDepthScope(int& depth)
        : m_depth(depth)
    {
        ++m_depth;
    }
    ~CPumpDepthScope() { --m_depth; }
    CPumpDepthScope(const CPumpDepthScope&) = delete;
    CPumpDepthScope& operator=(const CPumpDepthScope&) = delete;

private:
    int& m_depth;
};

} // namespace

CGamePacketPump::CGamePacketPump(CConnection& connection, SEvents events)
    : m_connection(connection)
    , m_events(std::move(events))
{
}

bool CGamePacketPump::SetHandler(std::uint16_t id, Handler handler)
{
    if (id < kFirstId || id > kLastId || !handler) {
        return false;
    }
    const std::size_t slot = id - kFirstId;
    // A second handler for an id takes over the entry of the first, so the index stays valid and
    // m_handlers does not grow.
    if (m_slots[slot] == ESlot::Handler) {
        m_handlers[m_handlerIndex[slot]] = std::move(handler);
        return true;
    }
    m_slots[slot] = ESlot::Handler;
    m_handlerIndex[slot] = static_cast<std::uint16_t>(m_handlers.size());
    // This may move the stored functions, so a handler that is running must not register a new id.
    m_handlers.push_back(std::move(handler));
    return true;
}

bool CGamePacketPump::SetIgnored(std::uint16_t id)
{
    if (id < kFirstId || id > kLastId) {
        return false;
    }
    m_slots[id - kFirstId] = ESlot::Ignore;
    return true;
}

bool CGamePacketPump::SetPending(std::uint16_t id)
{
    if (id < kFirstId || id > kLastId) {
        return false;
    }
    // Overwrites whatever the slot held, a handler included, so pending ids are to be set before
    // handlers.
    m_slots[id - kFirstId] = CPacketLengthTable::IsDescribed(id) ? ESlot::Pending : ESlot::Unknown;
    return true;
}

CGamePacketPump::ESlot CGamePacketPump::SlotOf(std::uint16_t id) const
{
    return id < kFirstId || id > kLastId ? ESlot::Unknown : m_slots[id - kFirstId];
}

void CGamePacketPump::Run()
{
    if (m_depth >= kMaxDepth) {
        m_connection.Poll();
        if (!m_depthLogged) {
            m_depthLogged = true;
            std::fprintf(stderr, "quenmark: packets wait: %d modal boxes are open inside packet handlers\n", m_depth);
        }
        return;
    }
    m_runMs = plat::Ms32();
    CPumpDepthScope depthScope(m_depth);
    // The depth is already raised, so depths 1 to 3 use buffers 0 to 2; each is allocated on first
    // use and kept.
    std::unique_ptr<Buffer>& slot = m_buffers[static_cast<std::size_t>(m_depth - 1)];
    if (!slot) {
        slot = std::make_unique<Buffer>();
    }
    Buffer& buffer = *slot;

    const bool playback = g_ReplayPlaying;
    if (!playback) {
        NoticePlayTime(m_runMs);
        // While a backlog is worked off nothing more is received: the bytes wait in the
        // socket, where the link's flow control slows the server, instead of filling the
        // receive queue to its limit, which would break the link. Sends still go out.
        const bool linked = m_backlog ? m_connection.Flush() : m_connection.Poll();
        if (!linked && m_events.linkBroken) {
            m_events.linkBroken();
        }
        bool& preamblePending = LoginSession().rawAccountIdPending;
        // The preamble is raw bytes without a packet id, so it has to leave the queue before
        // framing starts. The run ends here even when it was read, and packets begin with the next
        // run.
        if (preamblePending) {
            std::array<std::uint8_t, kPreambleBytes> preamble {};
            if (m_connection.ReadRaw(preamble, true) == preamble.size()) {
                preamblePending = false;
            }
            return;
        }
    }
    // Read once: a handler that starts or stops a recording takes effect from the next call.
    const int replayMode = g_ReplayMgr ? g_ReplayMgr->GetMode() : CReplayMgr::kIdle;
    if (replayMode == CReplayMgr::kPlaying && m_events.windowMsg) {
        m_events.windowMsg(kReplayControlWnd, kReplayControlMsg);
    } else if (replayMode == CReplayMgr::kRecording) {
        g_ReplayMgr->FlushHeader(CReplayMgr::kFlushRunning);
        if (m_events.windowMsg) {
            m_events.windowMsg(kReplayRecordWnd, kReplayRecordMsg);
        }
    }
    // A nested run (a modal window inside a handler) sets m_runMs again.
    const std::uint32_t startMs = m_runMs;
    std::size_t length = 0;
    unsigned sinceCheck = 0;
    std::size_t bytesSinceCheck = 0;
    m_backlog = false;
    // The mode is asked first, so that a packet is not taken from the queue once the mode has
    // ended.
    while (IsRunning() && (playback ? TakeRecorded(buffer, length) : Take(buffer, replayMode, length))) {
        const auto id = static_cast<std::uint16_t>(buffer[0] | (buffer[1] << 8));
        Dispatch(id, CPacketView(std::span<const std::uint8_t>(buffer.data(), length)), playback);
        bytesSinceCheck += length;
        // A packet of 20000 bytes brings the clock check at once, while packets of 100 bytes bring
        // it after 32 of them, at 3200 bytes.
        if (++sinceCheck == kPacketsPerBudgetCheck || bytesSinceCheck >= kBytesPerBudgetCheck) {
            sinceCheck = 0;
            bytesSinceCheck = 0;
            if (m_budgetMs != 0 && plat::Ms32() - startMs >= m_budgetMs) {
                m_backlog = true;
                return;
            }
        }
    }
}

void CGamePacketPump::NoticePlayTime(std::uint32_t now)
{
    const std::uint32_t loginMs = g_clientState.m_login.acceptTimeMs;
    if (loginMs != s_hoursLoginMs) {
        s_hoursLoginMs = loginMs;
        s_hoursAnnounced = 0;
    }
    // 7300000 ms since the login make 2 hours. If no run falls between hours 1 and 3, just 3 is
    // announced.
    const std::uint32_t hours = (now - loginMs) / kHourMs;
    if (hours == 0 || hours == s_hoursAnnounced) {
        return;
    }
    s_hoursAnnounced = hours;
    if (m_events.playTimeNotice) {
        m_events.playTimeNotice(hours);
    }
}

bool CGamePacketPump::Take(Buffer& buffer, int replayMode, std::size_t& length)
{
    std::uint16_t framed = 0;
    if (!m_connection.ReadPacket(buffer, &framed)) {
        return false;
    }
    length = framed;
    if (g_ReplayMgr) {
        KeepForReplay(std::span<const std::uint8_t>(buffer.data(), length), replayMode);
    }
    return true;
}

bool CGamePacketPump::TakeRecorded(Buffer& buffer, std::size_t& length)
{
    int id = 0;
    if (!g_ReplayMgr || !g_ReplayMgr->ReadNextPacket(m_replayPacket, id)) {
        return false;
    }
    // Replayed packets are kept as live ones are: a recording opens with the latest of them.
    g_ReplayMgr->StorePacketCopy(id, m_replayPacket);
    length = std::min(m_replayPacket.size(), buffer.size());
    std::copy_n(m_replayPacket.begin(), length, buffer.begin());
    // A record shorter than its id reads as id 0 (an unknown packet), not as the id of the
    // packet before it.
    std::fill(
        buffer.begin() + std::ptrdiff_t(length), buffer.begin() + std::ptrdiff_t(std::max<std::size_t>(length, 2)), 0);
    return true;
}

// Needs g_ReplayMgr to be set, which Take tests first; a copy is kept even when nothing is being
// recorded.
void CGamePacketPump::KeepForReplay(std::span<const std::uint8_t> packet, int replayMode)
{
    if (replayMode == CReplayMgr::kRecording) {
        g_ReplayMgr->RecordPacket(packet, CReplayMgr::kStampNow);
    }
    g_ReplayMgr->StorePacketCopy(CConnection::GetPacketId(packet), packet);
}

void CGamePacketPump::Dispatch(std::uint16_t id, const CPacketView& packet, bool playback)
{
    // An id below the range wraps to a slot past the end.
    const std::size_t slot = std::size_t { id } - kFirstId;
    // Id 0x0075 is slot 2. The replay event id goes the other way even if a slot handler was set
    // for it.
    if (slot < kSlotCount && m_slots[slot] == ESlot::Handler && id != kReplayEventId) {
        m_handlers[m_handlerIndex[slot]](packet);
        return;
    }
    DispatchUnhandled(id, packet, playback);
}

void CGamePacketPump::DispatchUnhandled(std::uint16_t id, const CPacketView& packet, bool playback)
{
    if (id == kReplayEventId) {
        // The server never sends it: outside playback it is a stream out of step.
        if (playback && m_replayEvent) {
            m_replayEvent(packet);
        } else {
            DropStream(id);
        }
        return;
    }
    switch (SlotOf(id)) {
    case ESlot::Handler: // Dispatch has run it
    case ESlot::Ignore:
        break;
    case ESlot::Pending:
        // One bit per id for the whole program, so a new pump does not log the id again.
        if (!s_pendingLogged.test(id - kFirstId)) {
            s_pendingLogged.set(id - kFirstId);
            std::fprintf(stderr, "quenmark: packet 0x%04X not handled yet\n", id);
        }
        break;
    case ESlot::Unknown:
        DropStream(id);
        break;
    }
}

// Unlike Dispatch, it neither treats the replay event id apart nor drops the stream for an unknown
// id.
bool CGamePacketPump::RunHandler(std::uint16_t id, const CPacketView& packet)
{
    if (SlotOf(id) != ESlot::Handler) {
        return false;
    }
    m_handlers[m_handlerIndex[id - kFirstId]](packet);
    return true;
}

void CGamePacketPump::DropStream(std::uint16_t id)
{
    std::fprintf(stderr, "quenmark: unknown map-server packet 0x%04X; the received bytes are dropped\n", id);
    m_connection.ResetReceiveQueues();
}
