#pragma once

#include "mode/packets/packetview.h"
#include "platform/clock.h"

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

class CConnection;

// The packet pump of the game mode: once a frame it takes the whole packets the map server
// sent (or, during replay playback, the recorded packets whose time has come), as many as the
// frame's budget allows, and runs what the slot of its id holds. The game mode owns one and fills its slots at start;
// handlers of every theme register there. It borrows the connection. Main thread only.
//
// A modal box opened by a handler runs whole frames, and so this pump, inside the handler.
// Each nesting depth reads into a buffer of its own, so the outer handler's packet stays
// intact; beyond kMaxDepth a call only polls.
class CGamePacketPump {
public:
    static constexpr std::uint16_t kFirstId = 0x0073;
    static constexpr std::uint16_t kLastId = 0x0B55;
    static constexpr std::uint16_t kReplayEventId = 0x08AE;
    static constexpr int kMaxDepth = 3;
    static constexpr std::size_t kBufferBytes = 65536;
    static constexpr std::size_t kPreambleBytes = 4;
    static constexpr std::uint32_t kHourMs = 3600000;
    // A frame's share of the packets: a burst (thousands of actors made at once) is worked
    // off over several frames, so drawing, input and the tick request go on meanwhile. The
    // clock is read once per kPacketsPerBudgetCheck packets, which keeps its cost out of a
    // crowded frame of cheap packets; even packets that each make an actor overrun the budget
    // by only a few milliseconds. Long packets (lists) cost by their length: the clock is also
    // read once kBytesPerBudgetCheck bytes have been taken since the last reading, so that 32
    // lists of 64 KB never share one frame.
    static constexpr std::uint32_t kFrameBudgetMs = 16;
    static constexpr unsigned kPacketsPerBudgetCheck = 32;
    static constexpr std::size_t kBytesPerBudgetCheck = 16384;
    // Replay control windows and the messages their per-frame refresh sends.
    static constexpr int kReplayControlWnd = 187;
    static constexpr int kReplayControlMsg = 60;
    static constexpr int kReplayRecordWnd = 198;
    static constexpr int kReplayRecordMsg = 116;

    enum class ESlot : std::uint8_t {
        Unknown, // the receive queues are emptied: the stream has lost its framing
        Ignore, // taken whole, no effect
        Pending, // a described id without a handler: taken whole, logged once per id
        Handler,
    };
    using Handler = std::function<void(const CPacketView& packet)>;

    // What the pump tells its owner. Unset members do nothing.
    struct SEvents {
        // The link to the server broke (the game mode's message 1).
        std::function<void()> linkBroken;
        // A replay control window's per-frame refresh (window id, message).
        std::function<void(int windowId, int message)> windowMsg;
        // The play time reached a further whole hour since the account login.
        std::function<void(std::uint32_t hours)> playTimeNotice;
        // False once the mode has ended: what is still queued waits for the next mode.
        std::function<bool()> isRunning;
    };

    CGamePacketPump(CConnection& connection, SEvents events);

    // Slots. An id outside kFirstId..kLastId cannot be given a slot (false). A pending id
    // whose length the packet length table does not describe stays unknown, since it could
    // not be framed. The replay event's handler runs during playback only.
    bool SetHandler(std::uint16_t id, Handler handler);
    bool SetIgnored(std::uint16_t id);
    bool SetPending(std::uint16_t id);
    void SetReplayEventHandler(Handler handler) { m_replayEvent = std::move(handler); }
    ESlot SlotOf(std::uint16_t id) const;
    // Runs the handler of the packet's id as a received packet would (a replay snapshot's
    // stored packets); false when the id has no handler.
    bool RunHandler(std::uint16_t id, const CPacketView& packet);

    // One frame's work: the play-time notice and the poll (not in playback), the preamble,
    // the replay windows' refresh, then the waiting packets until the frame's budget is spent.
    // What is left stays queued, in order, for the next call; a packet is always taken whole,
    // and recording and playback take packets in the order they are dispatched.
    void Run();
    // The packet time per call; 0 takes every waiting packet in one call.
    void SetBudgetMs(std::uint32_t budgetMs) { m_budgetMs = budgetMs; }
    int Depth() const { return m_depth; }
    // The clock as the handlers read it: one reading per run while packets are dispatched,
    // so a crowded frame pays for the clock once; the clock itself outside a run.
    std::uint32_t ClockMs() const { return m_depth > 0 ? m_runMs : plat::Ms32(); }

    // The hours last announced belong to the account login, not to one map: a new login
    // counts from 0 again.
    static void ResetPlayTimeNotice() { s_hoursAnnounced = 0; }

private:
    using Buffer = std::array<std::uint8_t, kBufferBytes>;
    static constexpr std::size_t kSlotCount = kLastId - kFirstId + 1;

    void NoticePlayTime(std::uint32_t now);
    // The next received packet into the buffer; false when none is whole yet. Kept apart from
    // the replay paths so that the per-packet loop stays short.
    bool Take(Buffer& buffer, int replayMode, std::size_t& length);
    // The next recorded packet whose time has come into the buffer; false when none.
    bool TakeRecorded(Buffer& buffer, std::size_t& length);
    // A received packet into the recording and the kept copies.
    static void KeepForReplay(std::span<const std::uint8_t> packet, int replayMode);
    // `id` is the packet's first two bytes (a shorter replay record leaves zeros there).
    void Dispatch(std::uint16_t id, const CPacketView& packet, bool playback);
    // Every packet without a handler: the replay event, ignored, pending and unknown ids.
    void DispatchUnhandled(std::uint16_t id, const CPacketView& packet, bool playback);
    void DropStream(std::uint16_t id);
    bool IsRunning() const { return !m_events.isRunning || m_events.isRunning(); }

    CConnection& m_connection;
    SEvents m_events;
    std::array<ESlot, kSlotCount> m_slots {};
    // The handler slots' entries in m_handlers, which holds only the registered handlers so
    // that a crowded frame's dispatch stays in a few cache lines.
    std::array<std::uint16_t, kSlotCount> m_handlerIndex {};
    std::vector<Handler> m_handlers;
    Handler m_replayEvent;
    std::uint32_t m_budgetMs = kFrameBudgetMs;
    bool m_backlog = false; // the last run left packets for the budget
    int m_depth = 0;
    std::uint32_t m_runMs = 0;
    std::array<std::unique_ptr<Buffer>, kMaxDepth> m_buffers;
    std::vector<std::uint8_t> m_replayPacket;
    bool m_depthLogged = false;

    static std::uint32_t s_hoursAnnounced;
    // The login time s_hoursAnnounced counts from.
    static std::uint32_t s_hoursLoginMs;
    static std::bitset<kSlotCount> s_pendingLogged;
};
