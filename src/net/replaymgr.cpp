/*
 * Writes received packets and state blocks to a replay file and hands them back in time order
 * during playback. Recording appends at m_position: indexed blocks through WriteIndexBlock, then a
 * stream of stamped packets through RecordPacket, with FlushHeader keeping the header and index up
 * to date. Playback opens the file, rewinds to the packet stream, lets Tick advance the play time
 * and lets ReadNextPacket release packets that are due. Both directions share m_storage,
 * m_position, m_blocksDone and m_head, whose date and time words key the scrambling. They must
 * therefore be set before the first block is written and stay unchanged until the file closes.
 */
#include "net/replaymgr.h"

#include "gamedata/replayflag.h"
#include "net/packetlengthtable.h"
#include "net/replayfilestorage.h"
#include "net/replayreader.h"
#include "nlib/bytereader.h"
#include "platform/clock.h"
#include "state/clientstatehooks.h"
#include "ui/controls/uicontrolhooks.h"

#include <algorithm>
#include <array>

CReplayMgr* g_ReplayMgr = nullptr;

namespace {

constexpr std::uint16_t kWindowRecordPacketId = 0x08AE;
constexpr std::array<std::uint16_t, 6> kChatPacketIds = { 0x008D, 0x008E, 0x0097, 0x0109, 0x017F, 0x02DC };
// The packets kept for the start of a recording, in the order they are recorded.
constexpr std::array<std::uint16_t, 2> kCopiedIds = { 0x099B, 0x01D6 };

// The speeds the player can choose, with their motion-delay factors.
struct SSpeedRow {
    float speed;
    float factor;
};
constexpr std::array<SSpeedRow, 7> kSpeeds = { {
    { 0.25f, 1.4f },
    { 0.5f, 1.2f },
    { 1.0f, 1.0f },
    { 2.0f, 0.8f },
    { 4.0f, 0.6f },
    { 8.0f, 0.4f },
    { 16.0f, 0.2f },
} };
constexpr float kSlowest = 0.25f;
constexpr float kFastest = 4.0f;

// Exact float comparison works because the table holds powers of two, which a float stores without
// rounding. A value such as 1.5 gives -1, which the callers treat as normal speed or as no step.
int FindSpeed(float speed)
{
    for (std::size_t i = 0; i < kSpeeds.size(); ++i) {
        if (kSpeeds[i].speed == speed) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool IsChatPacket(std::uint16_t id)
{
    return std::find(kChatPacketIds.begin(), kChatPacketIds.end(), id) != kChatPacketIds.end();
}

// An id that is not kept gives kCopiedIds.size(), one past the last slot, so callers must check
// the result before indexing m_copies.
std::size_t CopySlot(int id)
{
    return static_cast<std::size_t>(std::find(kCopiedIds.begin(), kCopiedIds.end(), id) - kCopiedIds.begin());
}

} // namespace

// m_copies gets one slot per kept id, so CopySlot's index fits it. The record options start
// switched on.
CReplayMgr::CReplayMgr()
    : m_lastTick(plat::Ms32())
    , m_copies(kCopiedIds.size())
{
    m_head.options.fill(1);
}

CReplayMgr::~CReplayMgr()
{
    CloseFile();
}

void CReplayMgr::SetMode(int kind)
{
    // Kinds 4 and 5 stand for idle and loaded, flag included.
    const int mode = kind == 4 ? kIdle : kind == 5 ? kLoaded : kind;
    // An unknown kind such as 9 becomes idle here, but the tests below use the unclamped value, so
    // the playback flag keeps its earlier state.
    m_mode = mode >= kIdle && mode <= kPlayingSuspended ? mode : kIdle;
    if (mode >= kLoaded && mode <= kPlayingSuspended) {
        g_ReplayPlaying = true;
    } else if (mode >= kIdle && mode <= kRecordingSuspended) {
        g_ReplayPlaying = false;
    }
    SetReplayPlaying(g_ReplayPlaying);
}

bool CReplayMgr::IsPlayback() const
{
    return g_ReplayPlaying;
}

// The options are carried over because they are the player's choice of what to record, not part of
// one recording's description.
void CReplayMgr::ClearHead()
{
    const auto options = m_head.options;
    m_head = SReplayHead {};
    m_head.options = options;
}

void CReplayMgr::ResetHeader()
{
    ClearHead();
    m_head.blockCount = 0;
    m_fileMode = kNoFile;
    // Dropping the storage directly skips the closing header that CloseFile would write. The index
    // and the path stay as they were.
    m_storage.reset();
    m_position = 0;
}

bool CReplayMgr::SetHeaderInfo(std::uint32_t dateWord, std::uint32_t timeWord, std::string_view charName,
    std::span<const std::uint8_t> mapRecord, int mapType, int cellX, int cellY, int direction, int serviceType,
    int serverType, int sex)
{
    if (charName.empty() || mapRecord.empty()) {
        return false;
    }
    m_head.dateWord = dateWord;
    m_head.timeWord = timeWord;
    m_head.name.fill(0);
    // At most size - 1 characters are copied over the zeroed array, so a long name is cut and
    // still ends in a zero. The map record below may fill its array completely.
    std::copy_n(charName.begin(), std::min(charName.size(), m_head.name.size() - 1), m_head.name.begin());
    m_head.mapRecord.fill(0);
    std::copy_n(mapRecord.begin(), std::min(mapRecord.size(), m_head.mapRecord.size()), m_head.mapRecord.begin());
    m_head.mapType = mapType;
    m_head.cellX = cellX;
    m_head.cellY = cellY;
    m_head.direction = direction;
    m_head.serviceType = serviceType;
    m_head.serverType = serverType;
    m_head.sex = sex;
    m_head.magic = kReplayMagic;
    m_head.magicCopy = kReplayMagic;
    return true;
}

bool CReplayMgr::OpenFile(std::string_view path, int fileMode)
{
    std::unique_ptr<IReplayStorage> storage;
    if (fileMode == kFileWrite) {
        storage = CReplayFileStorage::Create(path);
    } else if (fileMode == kFileRead) {
        storage = CReplayFileStorage::OpenRead(path);
    }
    if (!storage) {
        if (fileMode == kFileRead) {
            ClearHead();
            m_index = {};
        }
        return false;
    }
    return OpenStorage(std::move(storage), fileMode, path);
}

bool CReplayMgr::OpenStorage(std::unique_ptr<IReplayStorage> storage, int fileMode, std::string_view path)
{
    if (!storage || (fileMode != kFileWrite && fileMode != kFileRead)) {
        return false;
    }
    // The earlier file must be closed before anything is reset: its closing header is built from
    // the m_index, m_blocksDone and m_position that are replaced below.
    CloseFile();
    m_path = path;
    m_index = {};
    m_blocksDone = 0;
    if (fileMode == kFileWrite) {
        m_storage = std::move(storage);
        m_fileMode = kFileWrite;
        // Blocks start after the fixed area at the front. The text head, magic and index have
        // offsets of their own, and FlushHeader writes them without moving m_position.
        m_position = kReplayFirstBlockOffset;
        return true;
    }
    SReplayHead head;
    if (!ReadReplayHead(*storage, head, m_index)) {
        ClearHead();
        m_index = {};
        return false;
    }
    // Replaces the whole head, record options included, so during playback GetRecordOption answers
    // with the options of the loaded head.
    m_head = head;
    m_storage = std::move(storage);
    m_fileMode = kFileRead;
    Rewind();
    return true;
}

void CReplayMgr::CloseFile()
{
    if (!m_storage) {
        return;
    }
    if (m_fileMode == kFileWrite) {
        FlushHeader(kFlushClose);
    }
    m_storage.reset();
    m_fileMode = kNoFile;
}

bool CReplayMgr::Write(std::uint64_t offset, std::span<const std::uint8_t> bytes)
{
    if (!m_storage || m_fileMode != kFileWrite) {
        return false;
    }
    if (!m_storage->WriteAt(offset, bytes)) {
        OnWriteError();
        return false;
    }
    return true;
}

// The recording ends at its first write error: what was written stays readable as an unclosed
// recording, and the player is told instead of believing the file is whole.
void CReplayMgr::OnWriteError()
{
    // CloseFile must not be called here: it would flush the header to the failing storage, and
    // that failure would lead straight back into this method.
    m_storage.reset();
    m_fileMode = kNoFile;
    SetMode(kIdle);
    if (const auto addChatLine = ClientStateHooks().addChatLine) {
        addChatLine(MakeSavedLine() + " (write error)", 1, kLineColor);
    }
}

// Copies the current packet count and end position into the head before each kind of flush. The
// start appends the header block and so creates its slot; the other two kinds rewrite that slot,
// so they fail unless the start came first.
bool CReplayMgr::FlushHeader(int kind)
{
    if (!m_storage || m_fileMode != kFileWrite) {
        return false;
    }
    m_head.blockCount = m_blocksDone;
    m_head.endOffset = static_cast<std::uint32_t>(m_position);
    m_head.magic = kReplayMagic;
    m_head.magicCopy = kReplayMagic;
    switch (kind) {
    case kFlushStart: {
        m_index[kReplayLastKind] = { kReplayIndexEndKind, 0, 0 };
        if (!WriteIndexBlock(kReplayHeaderKind, MakeReplayHeaderBlock(m_head), kAppend)) {
            return false;
        }
        return Write(0, MakeReplayTextHead()) && Write(kReplayMagicOffset, EncodeReplayMagicBlock(m_head));
    }
    case kFlushRunning:
        // The first 1199 calls only count; the 1200th writes and starts the count again.
        if (++m_flushCalls < kFlushInterval) {
            return true;
        }
        m_flushCalls = 0;
        // The open magic marks a recording still in progress. A later flush sets the normal magic
        // again at the top of this method, so a properly closed file ends up with that one.
        m_head.magic = kReplayMagicOpen;
        m_head.magicCopy = kReplayMagicOpen;
        return WriteIndexBlock(kReplayHeaderKind, MakeReplayHeaderBlock(m_head), kRewrite)
            && Write(kReplayIndexOffset, EncodeReplayIndex(m_index));
    case kFlushClose:
        return WriteIndexBlock(kReplayHeaderKind, MakeReplayHeaderBlock(m_head), kRewrite)
            && Write(kReplayIndexOffset, EncodeReplayIndex(m_index));
    default:
        return false;
    }
}

bool CReplayMgr::WriteIndexBlock(int kind, std::span<const std::uint8_t> bytes, int how)
{
    if (bytes.empty() || kind < 1 || kind > kReplayLastKind || !m_storage || m_fileMode != kFileWrite) {
        return false;
    }
    SReplayIndexEntry& slot = m_index[static_cast<std::size_t>(kind)];
    if (how == kAppend) {
        slot = { static_cast<std::uint16_t>(kind), static_cast<std::uint32_t>(bytes.size()),
            static_cast<std::uint32_t>(m_position) };
        // The position moves before the write is tried. That does no harm on failure, because a
        // failed write ends the recording.
        m_position += bytes.size();
    } else if (how != kRewrite || slot.kind != kind) {
        // A rewrite needs a slot that an earlier append filled in; otherwise there is no offset or
        // length to write to.
        return false;
    }
    // Works on a copy, since scrambling changes the bytes in place. Cutting it to the slot's
    // length keeps a rewrite from running into the block that follows: 120 bytes for a slot of 100
    // write the first 100.
    std::vector<std::uint8_t> block(bytes.begin(), bytes.begin() + std::min<std::size_t>(bytes.size(), slot.length));
    ScrambleReplayBlock(block, m_head.dateWord, m_head.timeWord);
    return Write(slot.offset, block);
}

std::vector<std::uint8_t> CReplayMgr::ReadIndexBlock(int kind)
{
    const int slot = FindIndexEntry(kind);
    if (slot < 0 || !m_storage) {
        return {};
    }
    return ReadReplayBlock(*m_storage, m_index[static_cast<std::size_t>(slot)], m_head);
}

// Must run after the last indexed block is appended and before the first packet is recorded.
// Calling it again before then moves the start forward; once a packet is written the slot stays
// fixed. The length stays 0 because playback counts packets with m_head.blockCount instead.
void CReplayMgr::MarkDataStart()
{
    if (m_blocksDone == 0) {
        m_index[kReplayDataKind] = { kReplayDataKind, 0, static_cast<std::uint32_t>(m_position) };
    }
}

int CReplayMgr::FindIndexEntry(int kind) const
{
    if (kind < 1 || kind > kReplayLastKind) {
        return -1;
    }
    if (m_index[static_cast<std::size_t>(kind)].kind == kind) {
        return kind;
    }
    // A block normally sits in the slot numbered like its kind. The scan finds it in an index that
    // is ordered differently.
    for (int slot = 0; slot < kReplayIndexSlots; ++slot) {
        if (m_index[static_cast<std::size_t>(slot)].kind == kind) {
            return slot;
        }
    }
    return -1;
}

// Without a data stream slot there are no data blocks: reading from offset 0 would hand out
// the text head as packets.
void CReplayMgr::Rewind()
{
    // Position and packet count go back together, since ReadNextPacket stops when the count
    // reaches m_head.blockCount.
    m_blocksDone = 0;
    const int slot = FindIndexEntry(kReplayDataKind);
    m_hasDataStream = slot >= 0 && m_index[static_cast<std::size_t>(slot)].offset != 0;
    m_position = m_hasDataStream ? m_index[static_cast<std::size_t>(slot)].offset : 0;
}

// Depends on the file being open for writing, not on the mode, so a suspended recording still
// takes packets. The 0xFFFF limit comes from the 16-bit length in the data head, and two bytes are
// the least that hold an id.
bool CReplayMgr::RecordPacket(std::span<const std::uint8_t> packet, char stampKind, std::uint32_t extraMs)
{
    if (packet.size() < 2 || packet.size() > 0xFFFF || !m_storage || m_fileMode != kFileWrite) {
        return false;
    }
    NByteReader reader(packet);
    const std::uint16_t id = reader.ReadU16();
    if (id != kWindowRecordPacketId) {
        if (CPacketLengthTable::IsRecorded(id) == 0) {
            return false;
        }
        if (IsChatPacket(id) && m_head.options[kChatOption] == 0) {
            return false;
        }
    }
    SReplayDataHead head;
    if (stampKind == kStampNow || stampKind == kStampLater) {
        head.frame = static_cast<std::uint32_t>(m_frameCounter - m_frameBase);
        // Milliseconds since StartClock: with a base of 5000, a clock of 7500 and 300 extra, the
        // stamp is 2800.
        head.timeMs = plat::Ms32() + (stampKind == kStampLater ? extraMs : 0) - m_timeBase;
    }
    head.length = static_cast<std::uint16_t>(packet.size());
    std::vector<std::uint8_t> block;
    block.reserve(kReplayDataHeadBytes + packet.size());
    const auto headBytes = EncodeReplayDataHead(head);
    block.insert(block.end(), headBytes.begin(), headBytes.end());
    block.insert(block.end(), packet.begin(), packet.end());
    // The data head stays unscrambled; just the packet bytes behind it are changed.
    ScrambleReplayBlock(std::span(block).subspan(kReplayDataHeadBytes), m_head.dateWord, m_head.timeWord);
    if (!Write(m_position, block)) {
        return false;
    }
    ++m_blocksDone;
    m_position += block.size();
    return true;
}

void CReplayMgr::RecordInitialState()
{
    // A copy that was never stored is empty, and RecordPacket refuses it for its size, so it
    // leaves no gap in the stream.
    for (const std::vector<std::uint8_t>& copy : m_copies) {
        RecordPacket(copy, kStampNone);
    }
    if (m_buildInitialState) {
        for (const std::vector<std::uint8_t>& packet : m_buildInitialState()) {
            RecordPacket(packet, kStampNone);
        }
    }
}

void CReplayMgr::StorePacketCopy(int id, std::span<const std::uint8_t> packet)
{
    if (id < 0 || id > kMaxCopiedId) {
        return;
    }
    const std::size_t slot = CopySlot(id);
    if (slot < m_copies.size()) {
        m_copies[slot].assign(packet.begin(), packet.end());
    }
}

// Suspended modes keep their bases, so the time stamps run on across a map change instead of
// starting again at zero.
void CReplayMgr::StartClock()
{
    if (m_mode == kRecordingSuspended || m_mode == kPlayingSuspended) {
        return;
    }
    m_frameBase = m_frameCounter;
    m_timeBase = plat::Ms32();
    m_lastTick = m_timeBase;
}

// Belongs before StartClock, which takes its frame base from m_frameCounter; a base taken from the
// old, higher count would make the unsigned frame stamps wrap. m_position is not touched, so going
// back to the first packet takes Rewind.
int CReplayMgr::ResetCounters()
{
    if (m_mode != kRecordingSuspended && m_mode != kPlayingSuspended) {
        m_blocksDone = 0;
        m_frameCounter = 0;
        m_playTimeMs = 0;
    }
    return m_mode;
}

bool CReplayMgr::Tick()
{
    if (!IsPlayback()) {
        ++m_frameCounter;
        return true;
    }
    const std::uint32_t now = plat::Ms32();
    bool going = true;
    if (m_mode != kLoaded) {
        ++m_frameCounter;
        // Real time is scaled by the speed: 16 ms at speed 4 add 64 ms of play time.
        m_playTimeMs += static_cast<int>(static_cast<double>(plat::MsSince(now, m_lastTick)) * m_speed);
        if (m_playTimeMs >= static_cast<std::int64_t>(m_head.totalTimeMs)) {
            m_playTimeMs = static_cast<int>(m_head.totalTimeMs);
            // The playback flag stays true, as kLoaded counts as playback too. False is returned
            // just for this call; later calls in kLoaded return true.
            m_mode = kLoaded;
            going = false;
        }
    }
    // Updated even while the replay stands still, so the waiting time is not added in one jump
    // when playing resumes.
    m_lastTick = now;
    return going;
}

// Playback ends when the play time reaches this value, so it has to be set before the closing
// flush builds the header from m_head.
void CReplayMgr::SetTotalTime()
{
    m_head.totalTimeMs = plat::MsSince(plat::Ms32(), m_timeBase);
}

std::uint32_t CReplayMgr::GetPlayTimeHms() const
{
    const std::uint32_t seconds = m_head.totalTimeMs / 1000;
    // For 3725000 ms the seconds are 3725, that is 1 h, 2 min and 5 s, packed as 0x05020001.
    return (seconds / 3600 & 0xFFFF) | ((seconds / 60 % 60) << 16) | ((seconds % 60) << 24);
}

void CReplayMgr::EndPlayback()
{
    m_mode = kLoaded;
    m_playTimeMs = static_cast<int>(m_head.totalTimeMs);
    // Marks the packets as used up, so setting the mode back to playing yields nothing until
    // Rewind.
    m_blocksDone = m_head.blockCount;
}

// Gives at most one packet per call, so a frame in which several are due needs repeated calls
// until false. False leaves packet and id untouched, whether the next packet is not due yet or the
// playback has ended.
bool CReplayMgr::ReadNextPacket(std::vector<std::uint8_t>& packet, int& id)
{
    if (m_mode != kPlaying || !m_storage || m_fileMode != kFileRead || m_blocksDone >= m_head.blockCount) {
        return false;
    }
    if (!m_hasDataStream) {
        EndPlayback();
        return false;
    }
    const std::optional<SReplayDataHead> head = ReadReplayDataHead(*m_storage, m_position);
    if (!head) {
        EndPlayback();
        return false;
    }
    // Nothing has advanced at this point, so the same data head is read again on the next call.
    if (static_cast<std::int64_t>(m_playTimeMs) < static_cast<std::int64_t>(head->timeMs)) {
        return false;
    }
    std::optional<std::vector<std::uint8_t>> read = ReadReplayPacket(*m_storage, m_position, *head, m_head);
    if (!read) {
        EndPlayback();
        return false;
    }
    packet = std::move(*read);
    // The id is stored low byte first: 0x9B, 0x09 gives 0x099B.
    id = packet[0] | (packet[1] << 8);
    m_position += kReplayDataHeadBytes + head->length;
    ++m_blocksDone;
    return true;
}

float CReplayMgr::GetSpeedFactor() const
{
    const int row = FindSpeed(m_speed);
    return row < 0 ? 1.0f : kSpeeds[static_cast<std::size_t>(row)].factor;
}

// The inverse of the speed: 0.25 gives 4, and 2 gives 0.5.
float CReplayMgr::GetTimeScale() const
{
    return FindSpeed(m_speed) < 0 ? 1.0f : 1.0f / m_speed;
}

// Counts from 1, so 0 is free to mean a speed outside the table; normal speed gives 3.
int CReplayMgr::GetSpeedIndex() const
{
    return FindSpeed(m_speed) + 1;
}

// Only the speeds from a quarter to four are reached by stepping; any other speed stays.
void CReplayMgr::SpeedUp()
{
    const int row = FindSpeed(m_speed);
    if (row >= 0 && m_speed >= kSlowest && m_speed < kFastest) {
        // The bound check above keeps row + 1 inside the table: the highest row that steps up is
        // 2.0, which goes to 4.0.
        m_speed = kSpeeds[static_cast<std::size_t>(row) + 1].speed;
    }
}

void CReplayMgr::SpeedDown()
{
    const int row = FindSpeed(m_speed);
    if (row >= 0 && m_speed > kSlowest && m_speed <= kFastest) {
        m_speed = kSpeeds[static_cast<std::size_t>(row) - 1].speed;
    }
}

void CReplayMgr::SetRecordOptions(std::span<const std::uint8_t> options)
{
    // A shorter list changes just the leading options and leaves the rest; surplus entries are
    // ignored.
    std::copy_n(options.begin(), std::min(options.size(), m_head.options.size()), m_head.options.begin());
}

std::uint8_t CReplayMgr::GetRecordOption(int index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_head.options.size()) {
        return 0;
    }
    return m_head.options[static_cast<std::size_t>(index)];
}

bool CReplayMgr::IsServerTypePlayable(int currentServerType) const
{
    // Type 2 accepts replays of types 0 to 2, while another type accepts just its own.
    if (currentServerType == 2) {
        return m_head.serverType >= 0 && m_head.serverType <= 2;
    }
    return m_head.serverType == currentServerType;
}

// Applies while a replay is merely loaded as well. A window tied to a record option is blocked
// when that option was off, four are always allowed, and an id not listed is blocked.
bool CReplayMgr::IsMenuWindowBlocked(int windowId) const
{
    if (!IsPlayback()) {
        return false;
    }
    switch (windowId) {
    case 175: return GetRecordOption(8) == 0;
    case 177: return GetRecordOption(2) == 0;
    case 178: return GetRecordOption(1) == 0;
    case 179: return GetRecordOption(3) == 0;
    case 182: return GetRecordOption(5) == 0;
    case 184:
    case 254:
    case 269:
    case 493: return false;
    default: return true;
    }
}

void CReplayMgr::SetRecordWindowPos(int x, int y)
{
    m_recordWindowX = x;
    m_recordWindowY = y;
}
