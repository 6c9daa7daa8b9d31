#pragma once

#include "net/replayformat.h"
#include "net/replaystorage.h"
#include "nlib/singleton.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class CClientState;
class CReplayFileList;
class CReplayMgr;
extern CReplayMgr* g_ReplayMgr;

// A producer of one snapshot block of a recording (kinds 3 to 23): its block is a section of
// tagged records from beginTag to beginTag + 1. write gives the block (empty: nothing is
// written); read restores from it during playback.
struct SReplaySnapshot {
    int kind = 0;
    std::uint16_t beginTag = 0;
    std::function<std::vector<std::uint8_t>()> write;
    std::function<void(std::span<const std::uint8_t> block)> read;
};

// What the game mode knows when a recording starts.
struct SReplayHeadInfo {
    std::string_view charName;
    std::span<const std::uint8_t> mapRecord; // the map name (16 bytes) and the value after it
    int mapType = 0;
    int cellX = 0;
    int cellY = 0;
    int direction = 0;
    int serviceType = 0;
    int serverType = 0;
    int sex = 0;
};

// CReplayMgr records what the map server sends, with snapshots of the client's state, into a
// replay file, and plays such a file back: it hands the recorded packets to the packet
// dispatcher when their time has come, at a chosen speed, while the connection sends nothing.
// One instance for the process (g_ReplayMgr, made in the start-up chain); it owns the open
// file. Its mode also drives the process-wide playback flag (gamedata/replayflag.h). Main
// thread only.
class CReplayMgr : public NSingleton<CReplayMgr, g_ReplayMgr> {
public:
    // Modes.
    static constexpr int kIdle = 1;
    static constexpr int kRecording = 2;
    static constexpr int kRecordingSuspended = 3; // a map change while recording
    static constexpr int kLoaded = 6; // a replay loaded, not playing (also: its end reached)
    static constexpr int kPlaying = 7;
    static constexpr int kPlayingSuspended = 8; // a map change while playing
    // File modes.
    static constexpr int kNoFile = -1;
    static constexpr int kFileWrite = 31;
    static constexpr int kFileRead = 32;
    // FlushHeader kinds.
    static constexpr int kFlushStart = 11;
    static constexpr int kFlushRunning = 12;
    static constexpr int kFlushClose = 13;
    // WriteIndexBlock ways.
    static constexpr int kAppend = 14;
    static constexpr int kRewrite = 15;
    // Time stamps of a recorded packet: now, now plus the extra time, or none (frame and time
    // 0, for the packets that open a recording).
    static constexpr char kStampNow = '*';
    static constexpr char kStampLater = '+';
    static constexpr char kStampNone = ')';
    // FlushHeader(kFlushRunning) rewrites the header on every this many calls.
    static constexpr int kFlushInterval = 1200;
    // Ids of the copy table (the highest packet id).
    static constexpr int kMaxCopiedId = 2916;
    // Record option 6 ("Chatting") decides whether chat packets are recorded.
    static constexpr int kChatOption = 6;
    // The colour (0x00BBGGRR) of the recorder's chat lines.
    static constexpr std::uint32_t kLineColor = 0x62B0FF;

    CReplayMgr();
    // Closes an open recording properly (the shut-down closes it before this).
    ~CReplayMgr();
    CReplayMgr(const CReplayMgr&) = delete;
    CReplayMgr& operator=(const CReplayMgr&) = delete;

    // 1 for kind 4, 6 for kind 5, the kind for 1 to 8, else 1. The playback flag becomes true
    // for kinds 5 to 8, false for 1 to 4, and stays for every other kind.
    void SetMode(int kind);
    int GetMode() const { return m_mode; }
    bool IsRecording() const { return m_mode == kRecording; }

    // Clears the head (keeping the record options), forgets the file without closing it.
    void ResetHeader();
    // False (nothing stored) for an empty name or map record.
    bool SetHeaderInfo(std::uint32_t dateWord, std::uint32_t timeWord, std::string_view charName,
        std::span<const std::uint8_t> mapRecord, int mapType, int cellX, int cellY, int direction, int serviceType,
        int serverType, int sex);
    const SReplayHead& Head() const { return m_head; }
    const ReplayIndex& Index() const { return m_index; }

    // kFileWrite creates the file; kFileRead opens it and reads its head (head and index are
    // cleared and the file closed when it cannot be read). The path is in the program's form.
    bool OpenFile(std::string_view path, int fileMode);
    // The same over storage the caller made (tests, the fuzz target).
    bool OpenStorage(std::unique_ptr<IReplayStorage> storage, int fileMode, std::string_view path = {});
    // A recording is finished (FlushHeader(kFlushClose)) before it is closed.
    void CloseFile();
    bool IsFileOpen() const { return m_storage != nullptr; }
    int GetFileMode() const { return m_fileMode; }
    // The path the open or last file was opened with.
    const std::string& GetPath() const { return m_path; }

    bool FlushHeader(int kind);
    // Writes a block of kind 1 to 24 (kAppend: at the file position, which advances; kRewrite:
    // over the slot's block, at most its length). False for empty bytes or another kind.
    bool WriteIndexBlock(int kind, std::span<const std::uint8_t> bytes, int how);
    // The unscrambled block, or empty.
    std::vector<std::uint8_t> ReadIndexBlock(int kind);
    // Slot 1 takes the file position while no data block is written.
    void MarkDataStart();
    // The slot of a kind (1 to 24), or -1.
    int FindIndexEntry(int kind) const;
    void Rewind();

    // Records one received packet (kinds: kStampNow, kStampLater with extraMs, kStampNone).
    // Only packets the packet length table marks for replays are kept (chat packets only with
    // record option 6), and the recorder's pseudo id 2222 always. False when nothing was
    // written. The first write error ends the recording with one line in the chat.
    bool RecordPacket(std::span<const std::uint8_t> packet, char stampKind, std::uint32_t extraMs = 0);
    bool RecordBuffer(const std::vector<std::uint8_t>& packet, char stampKind, std::uint32_t extraMs = 0)
    {
        return RecordPacket(packet, stampKind, extraMs);
    }
    // The packets that open a recording: the kept 0x099B and 0x01D6, then what the initial
    // state builder gives.
    void RecordInitialState();
    // Keeps the last packet of the ids that RecordInitialState needs.
    void StorePacketCopy(int id, std::span<const std::uint8_t> packet);

    void StartClock();
    // The clock time (plat::Ms32) the recording or playback counts from.
    std::uint32_t GetTimeBase() const { return m_timeBase; }
    // A pause of the game mode's playback moves the clock base on by its length.
    void ShiftTimeBase(std::uint32_t ms) { m_timeBase += ms; }
    int ResetCounters();
    // Once per game frame: counts the frame and, while playing, moves the play time by the
    // real time times the speed. False when the end of the replay was reached (mode 6).
    bool Tick();
    void SetTotalTime();
    // Hours in bits 0-15, minutes 16-23, seconds 24-31 of the total time.
    std::uint32_t GetPlayTimeHms() const;
    int GetPlayTimeMs() const { return m_playTimeMs; }
    // The next recorded packet whose time has come (playing only). A packet that is cut off
    // or disagrees with the packet length table ends the playback.
    bool ReadNextPacket(std::vector<std::uint8_t>& packet, int& id);

    float GetSpeed() const { return m_speed; }
    void SetSpeed(float speed) { m_speed = speed; }
    float GetSpeedFactor() const;
    float GetTimeScale() const;
    int GetSpeedIndex() const;
    void SpeedUp();
    void SpeedDown();

    void SetRecordOptions(std::span<const std::uint8_t> options);
    std::uint8_t GetRecordOption(int index) const;
    bool IsServerTypePlayable(int currentServerType) const;
    bool IsMenuWindowBlocked(int windowId) const;

    // The recording window keeps its place across map changes here.
    void SetRecordWindowPos(int x, int y);
    int GetRecordWindowX() const { return m_recordWindowX; }
    int GetRecordWindowY() const { return m_recordWindowY; }

    // The snapshot producers; a kind registered again replaces the earlier producer.
    void RegisterSnapshot(SReplaySnapshot snapshot);
    // The packets built from the client state that follow the kept copies at the start of a
    // recording. Unset: none.
    void RegisterInitialStatePackets(std::function<std::vector<std::vector<std::uint8_t>>()> build);
    // Every registered producer reads its block of the loaded replay (the game mode's start).
    void ReadSnapshots();
    // The producer of one kind reads its block; false when there is none or no block.
    bool ReadSnapshot(int kind);

    // The world of the loaded replay ("<map>.rsw"); none when the head's map name is empty or
    // is no plain file name (the replay is refused then: message 1969).
    std::optional<std::string> GetPlaybackWorldName() const;
    // The login mode's start of the loaded replay: mode 6, the head's character name, map
    // name, cell and direction into the client state, the display options to the window
    // manager, the client state prepared and its snapshot (kind 3) read. Gives the world to
    // switch the game mode to, or none (nothing changed) when the map name is refused.
    std::optional<std::string> StartPlayback(CClientState& state);

    // The game mode's start of a recording: the head, the file (named by the file list), the
    // snapshots, the header and the opening packets. 1 recording, 0 no file (mode 1), -2 the
    // typed name exists (mode 1, message 1989 in a box).
    int BeginRecording(CReplayFileList& files, const SReplayHeadInfo& info);
    // The game mode's stop: finishes a running recording and gives the line that reports the
    // file (the current folder, the file and message 1991).
    std::string EndRecording();
    std::string MakeSavedLine() const;

private:
    bool Write(std::uint64_t offset, std::span<const std::uint8_t> bytes);
    void OnWriteError();
    void EndPlayback();
    bool IsPlayback() const;
    void ClearHead();

    int m_mode = kIdle;
    int m_frameBase = 0;
    std::uint32_t m_timeBase = 0;
    std::uint32_t m_lastTick = 0;
    int m_frameCounter = 0;
    int m_playTimeMs = 0;
    float m_speed = 1.0f;
    SReplayHead m_head;
    ReplayIndex m_index {};
    int m_fileMode = kNoFile;
    std::unique_ptr<IReplayStorage> m_storage;
    std::string m_path;
    std::uint64_t m_position = 0;
    std::uint32_t m_blocksDone = 0;
    bool m_hasDataStream = false;
    int m_flushCalls = 0;
    std::vector<std::vector<std::uint8_t>> m_copies;
    int m_recordWindowX = 0;
    int m_recordWindowY = 0;
    std::vector<SReplaySnapshot> m_snapshots;
    std::function<std::vector<std::vector<std::uint8_t>>()> m_buildInitialState;
};
