/*
 * Takes a guild's emblem from version number to drawable picture. FindEmblem answers from a
 * per-guild cache or goes through GetEmblemFileName, which queues a download when the resource
 * manager has no such file; ProcessEmblemRequests sends the queued requests frame by frame. The
 * downloaded bytes come in through OnEmblemRecord, then StoreEmblem compresses them and
 * WriteEmblemFile queues them for the disk. Each step that changes what a guild shows raises
 * m_emblemGeneration, which makes the cached answers stale.
 */
#include "gamedata/guildmgr.h"

#include "gamedata/guildhooks.h"
#include "gamedata/replayflag.h"
#include "gamedata/serverlistlimits.h"
#include "platform/clock.h"
#include "platform/fs.h"
#include "resource/emblemres.h"
#include "resource/resmgr.h"

#include <zlib.h>

CGuildMgr* g_GuildMgr = nullptr;

namespace {

// The guild information page.
constexpr int kGuildInfoWindowId = 60;

// A path without a backslash comes back whole. The result points into the argument and must not
// outlive it.
std::string_view AfterLastBackslash(std::string_view path)
{
    const std::size_t slash = path.rfind('\\');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// The world name comes from the server list: it may hold separators, dots or wildcards, so
// it enters a file name only as one safe component.
std::string EmblemNamePrefix(int guildId)
{
    const std::string world = GuildWorldName();
    // The unsigned cast matches the map keys: id -1 is written as 4294967295. The closing
    // underscore keeps guild 12's prefix from matching the files of guild 123.
    return (world.empty() ? world : plat::SafeComponent(world)) + "_"
        + std::to_string(static_cast<std::uint32_t>(guildId)) + "_";
}

std::string EmblemPath(std::string_view name)
{
    return std::string(CGuildMgr::kEmblemFolder) + "\\" + std::string(name);
}

// Makes room for the key in one of the manager's caches: a cache that holds kMaxKnownGuilds
// entries, none of them the key, is emptied (it fills again as the windows look).
template <class Cache, class Key> void MakeRoomFor(Cache& cache, const Key& key)
{
    if (!HasRoomFor(cache, key, kMaxKnownGuilds)) {
        cache.clear();
    }
}

} // namespace

// m_lastSweepMs copies m_frameMs, which works because m_frameMs is declared before it in the
// class. The first sweep thus comes no sooner than kEmblemSweepMs after construction.
CGuildMgr::CGuildMgr()
    : m_requests(std::make_unique<CGuildEmblemReqBundle>())
    , m_writer(std::make_shared<CEmblemFileWriter>(std::string(kEmblemFolder)))
    , m_frameMs(plat::Ms32())
    , m_lastSweepMs(m_frameMs)
{
}

CGuildMgr::~CGuildMgr() = default;

void CGuildMgr::SetEmblemVersion(int guildId, int version)
{
    const auto key = static_cast<std::uint32_t>(guildId);
    // Tested before operator[], which would add the guild as a side effect.
    if (!HasRoomFor(m_guilds, key, kMaxKnownGuilds)) {
        return;
    }
    int& known = m_guilds[key].m_emblemVersion;
    // A repeated version leaves the generation alone, so servers that resend it do not empty
    // FindEmblem's answers.
    if (known != version) {
        known = version;
        EmblemsChanged();
    }
}

int CGuildMgr::GetEmblemVersion(int guildId) const
{
    const auto found = m_guilds.find(static_cast<std::uint32_t>(guildId));
    return found == m_guilds.end() ? 0 : found->second.m_emblemVersion;
}

std::string CGuildMgr::MakeEmblemFileName(int guildId, int version)
{
    // Unsigned arithmetic wraps where signed would overflow: version 1 becomes 2147483648 and
    // version -1 becomes 2147483646.
    const std::uint32_t fileVersion = static_cast<std::uint32_t>(version) + kVersionOffset;
    return EmblemNamePrefix(guildId) + std::to_string(fileVersion) + ".ebm";
}

std::string CGuildMgr::GetEmblemFileName(int guildId)
{
    const int version = GetEmblemVersion(guildId);
    if (version <= 0) {
        return {};
    }
    std::string name = MakeEmblemFileName(guildId, version);
    std::string key = CEmblemFileIndex::FoldName(name);
    // A name already known as missing skips the resource manager. Repeated asks still reach
    // QueueRequest, which ignores a pair that is pending.
    const bool missing = m_missingNames.contains(key) || !InstanceCResMgr().GetFromString(name);
    if (missing) {
        MakeRoomFor(m_missingNames, key);
        m_missingNames.insert(std::move(key));
        if (!g_ReplayPlaying) {
            m_requests->QueueRequest(guildId, version);
        }
    }
    return name;
}

bool CGuildMgr::IsEmblemMissing(std::string_view name) const
{
    return m_missingNames.contains(CEmblemFileIndex::FoldName(name));
}

CEmblemRes* CGuildMgr::FindEmblem(int guildId)
{
    const auto key = static_cast<std::uint32_t>(guildId);
    CResMgr& resources = InstanceCResMgr();
    // The cached pointer may be used only while both generations match: the resource manager may
    // have freed the picture, or a newer emblem may have been stored.
    if (const auto found = m_shownEmblems.find(key); found != m_shownEmblems.end()
        && found->second.resourceGeneration == resources.CacheGeneration()
        && found->second.emblemGeneration == m_emblemGeneration) {
        const SShownEmblem& shown = found->second;
        // This path bypasses the resource manager, so the use is stamped here; otherwise the idle
        // sweep could take a picture that is still on screen.
        if (shown.emblem) {
            shown.emblem->StampLastUse(m_frameMs);
        } else if (shown.missing && !g_ReplayPlaying) {
            // As GetEmblemFileName asks: a window that still wants it has it downloaded again.
            m_requests->QueueRequest(guildId, shown.version);
        }
        return shown.emblem;
    }
    // GetEmblemFileName comes first because it records a miss, which IsEmblemMissing then reads.
    const std::string name = GetEmblemFileName(guildId);
    const bool missing = !name.empty() && IsEmblemMissing(name);
    CEmblemRes* emblem = name.empty() || missing ? nullptr : resources.GetAs<CEmblemRes>(name);
    MakeRoomFor(m_shownEmblems, key);
    // The resource generation is read after the lookup, so a change during the lookup does not
    // make the new answer stale at once. Null answers are kept too.
    m_shownEmblems[key]
        = { resources.CacheGeneration(), m_emblemGeneration, GetEmblemVersion(guildId), emblem, missing };
    return emblem;
}

void CGuildMgr::ProcessEmblemRequests()
{
    // Read before the sweep test and used by FindEmblem for its stamps until the next call.
    m_frameMs = plat::Ms32();
    m_requests->ProcessRequests();
    if (m_frameMs - m_lastSweepMs < kEmblemSweepMs) {
        return;
    }
    m_lastSweepMs = m_frameMs;
    CResMgr& resources = InstanceCResMgr();
    resources.UnloadIdleType("ebm");
    // Comes after the unloading, which may move the generation on. Entries of an older generation
    // may hold freed pictures and would not be used again, so they only take up room.
    std::erase_if(m_shownEmblems, [generation = resources.CacheGeneration()](const auto& item) {
        return item.second.resourceGeneration != generation;
    });
}

void CGuildMgr::OnEmblemRecord(EEmblemRecord kind, int guildId, int version, std::span<const std::uint8_t> bytes)
{
    // A new begin record discards whatever an unfinished transfer had collected.
    if (kind == EEmblemRecord::Begin) {
        m_transferGuildId = guildId;
        m_transferVersion = version;
        m_transferBuffer.clear();
        m_transferTooLarge = false;
        return;
    }
    if (guildId != m_transferGuildId || version != m_transferVersion) {
        return;
    }
    if (kind == EEmblemRecord::Data) {
        // The buffer never exceeds the limit, so the subtraction cannot wrap: with 61000 bytes
        // held, 440 more fit and 441 do not. The flag stays set until the next begin record, or
        // later small pieces would be taken into the emptied buffer.
        if (m_transferTooLarge || bytes.size() > kEmblemBufferBytes - m_transferBuffer.size()) {
            m_transferTooLarge = true;
            m_transferBuffer = {};
            return;
        }
        m_transferBuffer.insert(m_transferBuffer.end(), bytes.begin(), bytes.end());
        return;
    }
    if (m_transferTooLarge) {
        AddBadEmblemName(MakeEmblemFileName(guildId, version));
    } else {
        StoreEmblem(m_transferBuffer, guildId, version);
    }
    // Reached after a failed transfer as well, so the windows are told in both cases.
    OnEmblemStored(guildId);
}

void CGuildMgr::StoreEmblem(std::span<const std::uint8_t> data, int guildId, int version)
{
    std::vector<std::uint8_t> compressed(kEmblemBufferBytes);
    // In and out value for zlib: the room available before the call, the bytes written after it.
    // Data that hardly compresses can grow past the buffer, and the call then fails.
    uLongf compressedBytes = compressed.size();
    if (compress(compressed.data(), &compressedBytes, data.data(), data.size()) != Z_OK) {
        AddBadEmblemName(MakeEmblemFileName(guildId, version));
        return;
    }
    compressed.resize(compressedBytes);
    WriteEmblemFile(compressed, guildId, version);
}

void CGuildMgr::WriteEmblemFile(std::span<const std::uint8_t> fileBytes, int guildId, int version)
{
    const std::string name = MakeEmblemFileName(guildId, version);
    m_missingNames.erase(CEmblemFileIndex::FoldName(name));
    EmblemsChanged();
    // The index must be loaded before it is asked below, or this guild's files from earlier
    // sessions would not be found for removal.
    ListEmblemFiles();
    CEmblemFileWriter::SJob job;
    // Every earlier file of this guild on this world, chosen by literal comparison so that
    // nothing in the world name can select other guilds' files.
    job.replaced = m_emblemFiles.TakePrefixed(EmblemNamePrefix(guildId));
    job.name = name;
    // The job gets its own copy because the caller's bytes may be gone before a worker writes
    // them.
    job.bytes = std::make_shared<const std::vector<std::uint8_t>>(fileBytes.begin(), fileBytes.end());
    // Added only after TakePrefixed: the new name carries the same prefix and would otherwise be
    // listed among the files to delete.
    job.pushedOut = m_emblemFiles.AddNewest(name, fileBytes.size(), kMaxEmblemFolderBytes);
    CEmblemFileWriter::Queue(m_writer, std::move(job), GuildHooks().postEmblemFileWrites);
}

void CGuildMgr::ListEmblemFiles()
{
    if (!m_emblemFiles.IsLoaded()) {
        m_emblemFiles.Load(plat::ListFolder(EmblemPath("*.ebm")));
    }
}

std::optional<std::string> CGuildMgr::EmblemFileOnDisk(std::string_view path)
{
    ListEmblemFiles();
    return m_emblemFiles.Find(AfterLastBackslash(path));
}

std::shared_ptr<const std::vector<std::uint8_t>> CGuildMgr::UnwrittenEmblemFile(std::string_view path) const
{
    return m_writer->Unwritten(AfterLastBackslash(path));
}

std::optional<std::vector<std::uint8_t>> CGuildMgr::ReadEmblemFile(std::string_view name) const
{
    // Queued bytes go first, since the disk may still hold an older state of the file.
    if (const auto unwritten = m_writer->Unwritten(name)) {
        return *unwritten;
    }
    return plat::ReadWholeFile(EmblemPath(name));
}

void CGuildMgr::OnEmblemStored(int guildId)
{
    const SGuildHooks& hooks = GuildHooks();
    if (hooks.notifyEmblemWnds) {
        hooks.notifyEmblemWnds(guildId);
    }
    if (hooks.invalidateWindow) {
        hooks.invalidateWindow(kGuildInfoWindowId);
    }
}

bool CGuildMgr::IsBadEmblemName(std::string_view path) const
{
    return m_badEmblemNames.contains(CEmblemFileIndex::FoldName(AfterLastBackslash(path)));
}

void CGuildMgr::AddBadEmblemName(std::string_view path)
{
    std::string key = CEmblemFileIndex::FoldName(AfterLastBackslash(path));
    // Once out of the missing names, the emblem is asked of the resource manager again at the next
    // GetEmblemFileName.
    m_missingNames.erase(key);
    MakeRoomFor(m_badEmblemNames, key);
    m_badEmblemNames.insert(std::move(key));
    EmblemsChanged();
}
