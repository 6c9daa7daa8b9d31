// The start and stop of a recording, and the snapshot producers.
#include "net/replaymgr.h"

#include "gamedata/msgstringtable.h"
#include "net/replayfilelist.h"
#include "platform/clock.h"
#include "platform/fs.h"
#include "state/clientstatehooks.h"
#include "ui/uihost.h"

#include <algorithm>

namespace {

constexpr int kMsgSameName = 1989;
constexpr int kMsgRecordStart = 1990;
constexpr int kMsgSaved = 1991;
constexpr int kOkBox = 0;
constexpr int kBoxWidth = 280;
constexpr int kBoxHeight = 120;
// The saved line names the current folder with at most this many bytes.
constexpr std::size_t kMaxFolderBytes = 260;
// The order the snapshot blocks are written in, which their readers may rely on.
constexpr int kSnapshotOrder[] = { 23, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 21, 17, 14, 15, 16, 22, 19, 18, 20 };

// Without a registered chat hook the line is dropped, so a recording can start with no chat to
// write to.
void ReportLine(std::string_view text)
{
    if (const auto addChatLine = ClientStateHooks().addChatLine) {
        addChatLine(text, 1, CReplayMgr::kLineColor);
    }
}

} // namespace

// Keeps one producer per kind. Registering a kind again replaces the entry in place, so its
// position among the others stays the same.
void CReplayMgr::RegisterSnapshot(SReplaySnapshot snapshot)
{
    const auto same = std::find_if(
        m_snapshots.begin(), m_snapshots.end(), [&](const SReplaySnapshot& s) { return s.kind == snapshot.kind; });
    if (same != m_snapshots.end()) {
        *same = std::move(snapshot);
    } else {
        m_snapshots.push_back(std::move(snapshot));
    }
}

void CReplayMgr::RegisterInitialStatePackets(std::function<std::vector<std::vector<std::uint8_t>>()> build)
{
    m_buildInitialState = std::move(build);
}

// Reads in the order of registration, not in the order of kSnapshotOrder. The result of each read
// is ignored, so one missing or mismatched block doesn't keep the others from being read.
void CReplayMgr::ReadSnapshots()
{
    for (const SReplaySnapshot& snapshot : m_snapshots) {
        ReadSnapshot(snapshot.kind);
    }
}

// Returns 1 when recording runs, -2 when the file list reports -2 (the user also gets a message
// box), and 0 for other failures. Both early failures go back to kIdle.
int CReplayMgr::BeginRecording(CReplayFileList& files, const SReplayHeadInfo& info)
{
    ResetHeader();
    const plat::LocalTime now = plat::LocalNow();
    if (!SetHeaderInfo(PackReplayDate(now.year, now.month, now.day), PackReplayTime(now.hour, now.minute, now.second),
            info.charName, info.mapRecord, info.mapType, info.cellX, info.cellY, info.direction, info.serviceType,
            info.serverType, info.sex)) {
        SetMode(kIdle);
        return 0;
    }
    files.SetReplayMgr(this);
    const int opened = files.OpenFile(kFileWrite);
    if (opened != 1) {
        SetMode(kIdle);
        if (opened == -2) {
            GetUIHost().ShowMsgBox(GetMsgString(kMsgSameName), kOkBox, "메시지", kBoxWidth, kBoxHeight);
        }
        return opened == -2 ? -2 : 0;
    }
    ReportLine(GetMsgString(kMsgRecordStart));
    SetMode(kRecording);
    // A kind with no producer, or with one that can only read, is skipped without writing a block.
    for (const int kind : kSnapshotOrder) {
        const auto producer = std::find_if(
            m_snapshots.begin(), m_snapshots.end(), [&](const SReplaySnapshot& s) { return s.kind == kind; });
        if (producer != m_snapshots.end() && producer->write) {
            WriteIndexBlock(kind, producer->write(), kAppend);
        }
    }
    // The snapshot blocks are all appended before the data start is marked, and the initial state
    // is recorded only after that mark.
    FlushHeader(kFlushStart);
    MarkDataStart();
    RecordInitialState();
    StartClock();
    // The mode is read again because the steps since SetMode(kRecording) may have changed it.
    return m_mode == kRecording ? 1 : 0;
}

std::string CReplayMgr::EndRecording()
{
    // When nothing is recording, no file is closed, but the caller still gets the saved line.
    if (m_mode == kRecording) {
        SetMode(kIdle);
        SetTotalTime();
        CloseFile();
    }
    return MakeSavedLine();
}

std::string CReplayMgr::MakeSavedLine() const
{
    // The limit applies to the folder alone; the path and the message follow uncut.
    return plat::InstallRootName().substr(0, kMaxFolderBytes) + "\\" + m_path + GetMsgString(kMsgSaved);
}
