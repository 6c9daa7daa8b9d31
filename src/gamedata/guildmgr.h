#pragma once

#include "gamedata/emblemfileindex.h"
#include "gamedata/emblemfilewriter.h"
#include "gamedata/guildemblemreqbundle.h"
#include "nlib/singleton.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The value record of the guild table.
class CGuild {
public:
    virtual ~CGuild() = default;

    int m_emblemVersion = 0;
};

class CEmblemRes;
class CGuildMgr;
extern CGuildMgr* g_GuildMgr;

// The guild emblems: the emblem version of every guild heard of, the emblem file of a guild
// ("<world>_<guild id>_<version + 0x7FFFFFFF mod 2^32>.ebm" in the folder "_tmpEmblem" of the
// install root, zlib-compressed picture bytes without a header of their own), download
// requests for missing files, the store of a received emblem and the names of emblem files
// that turned out unusable. Made by the start-up chain; the game mode steps the requests
// once a frame; main thread only, apart from its file writer (see WriteEmblemFile).
class CGuildMgr : public NSingleton<CGuildMgr, g_GuildMgr> {
public:
    // Every emblem buffer, here and in the emblem reader, holds kEmblemSizeBase * 1.2 bytes.
    static constexpr int kEmblemSizeBase = 51200;
    static constexpr std::uint32_t kEmblemBufferBytes = 61440;
    static constexpr std::uint32_t kVersionOffset = 0x7FFFFFFF;
    // The emblem folder, relative to the install root.
    static constexpr std::string_view kEmblemFolder = "_tmpEmblem";

    // The records of an emblem transfer, in this order: one begin, any number of data
    // records, one end.
    enum class EEmblemRecord { Begin = 0, Data = 1, End = 2 };

    CGuildMgr();
    virtual ~CGuildMgr();
    bool IsConstructed() const { return m_requests != nullptr; }

    // Sets the guild's emblem version, adding the guild when it is new; a new guild is not
    // kept once kMaxKnownGuilds are (its emblem shows blank). The names of emblems found
    // missing or broken and the answers of FindEmblem are emptied when a further one would
    // pass that bound: the manager finds them again as the windows look.
    void SetEmblemVersion(int guildId, int version);
    // 0 for a guild not heard of.
    int GetEmblemVersion(int guildId) const;
    // The emblem file name without folder. The world name becomes one safe path component.
    static std::string MakeEmblemFileName(int guildId, int version);
    // The file name of the guild's current emblem; empty when the guild has no usable
    // version. When the resource manager has no such emblem (and no replay plays back) a
    // download of it is queued; the name is returned all the same. Windows ask for every
    // visible emblem each frame, so a name the resource manager did not find is not looked
    // for on the disk again until StoreEmblem writes it or it is marked bad.
    std::string GetEmblemFileName(int guildId);
    // Whether GetEmblemFileName found no emblem of that name and none was stored since: a
    // window that draws emblems every frame asks this before it asks the resource manager,
    // which would look for the file again on each request.
    bool IsEmblemMissing(std::string_view name) const;
    // The guild's current emblem from the resource manager, asked for by GetEmblemFileName;
    // null when the guild has no usable version or its file is missing, without a look on the
    // disk. What windows that draw emblems every frame show: the answer is kept per guild
    // until the resource manager frees a resource or the guild's emblem changes here, so a
    // frame's thousands of asks cost a look-up each (a missing one still queues its download).
    CEmblemRes* FindEmblem(int guildId);
    // The per-frame step: the download requests, and every kEmblemSweepMs the emblem pictures
    // that nothing asked for in the resource manager's idle time are freed, so the players of
    // thousands of guilds passing through one map leave no pictures behind.
    void ProcessEmblemRequests();
    static constexpr std::uint32_t kEmblemSweepMs = 5000;

    // One emblem data record of a download. A data record whose guild id or version differ
    // from the begin record's is ignored; an end record that matches stores the emblem and
    // tells the emblem windows. A transfer that grows past kEmblemBufferBytes is dropped and
    // its name marked bad at its end.
    void OnEmblemRecord(EEmblemRecord kind, int guildId, int version, std::span<const std::uint8_t> bytes);
    // Compresses the picture bytes of a download and writes them with WriteEmblemFile. Bytes
    // that do not compress into the emblem buffer mark the name bad and write nothing.
    void StoreEmblem(std::span<const std::uint8_t> data, int guildId, int version);
    // The one writer of emblem files: writes bytes that are already in the emblem file's
    // compressed form as the guild's emblem file of that version, after deleting every other
    // emblem file of the guild on this world (read-only ones too). The folder keeps every
    // guild's file across sessions; only once its files take more than kMaxEmblemFolderBytes on
    // the disk do the oldest of them go. It is listed once, at the first write or
    // EmblemFileOnDisk; later writes go by the index that listing began. The disk work is queued
    // for a background worker (the hook postEmblemFileWrites), in order; until the file is
    // complete the emblem reads from memory (UnwrittenEmblemFile). Folder and file errors end it
    // silently.
    void WriteEmblemFile(std::span<const std::uint8_t> fileBytes, int guildId, int version);
    // The bytes of an emblem file whose write is still queued, by the part of the path after
    // its last backslash (letter case ignored); null when none waits. Any thread.
    std::shared_ptr<const std::vector<std::uint8_t>> UnwrittenEmblemFile(std::string_view path) const;
    // The name under which the emblem folder holds the file of that path (the part after its
    // last backslash, letter case ignored), as the folder's one listing and this manager's
    // writes since know it (a queued write counts); nothing when it holds none, without a look
    // on the disk. The emblem reader opens a file by it: a crowd's thousand emblems looked up
    // under the resource manager's lower-cased names while the writes change the folder would
    // each have the folder listed again to match the letter case, and each missing one looked
    // for on the disk.
    std::optional<std::string> EmblemFileOnDisk(std::string_view path);
    // The emblem file of that name (without folder) as it will be on the disk: the queued
    // bytes, else the file's; nothing when there is neither.
    std::optional<std::vector<std::uint8_t>> ReadEmblemFile(std::string_view name) const;
    // Tells the emblem windows over actors and the guild information page.
    void OnEmblemStored(int guildId);
    // Both take the part of the path after its last backslash; letter case is ignored, as
    // the resource manager lower-cases the names it asks about.
    bool IsBadEmblemName(std::string_view path) const;
    void AddBadEmblemName(std::string_view path);

private:
    // What FindEmblem found for a guild, and when.
    struct SShownEmblem {
        std::uint64_t resourceGeneration = 0;
        std::uint64_t emblemGeneration = 0;
        int version = 0;
        CEmblemRes* emblem = nullptr;
        bool missing = false; // a usable version whose file is not there
    };

    // Tells FindEmblem that what a guild shows may have changed.
    void EmblemsChanged() { ++m_emblemGeneration; }
    // Lists the emblem folder into m_emblemFiles, the first time only.
    void ListEmblemFiles();

    std::map<std::uint32_t, CGuild> m_guilds;
    std::unique_ptr<CGuildEmblemReqBundle> m_requests;
    CEmblemFileIndex m_emblemFiles;
    // Shared with the background work that writes the files, which may outlive the manager.
    std::shared_ptr<CEmblemFileWriter> m_writer;
    std::set<std::string> m_badEmblemNames; // letters A to Z folded to lower case
    std::set<std::string> m_missingNames; // folded as the bad names
    std::unordered_map<std::uint32_t, SShownEmblem> m_shownEmblems;
    std::uint64_t m_emblemGeneration = 0;
    // The clock read once a frame, for the last-use stamps of the emblems shown.
    std::uint32_t m_frameMs = 0;
    std::uint32_t m_lastSweepMs = 0;
    int m_transferGuildId = 0;
    int m_transferVersion = 0;
    std::vector<std::uint8_t> m_transferBuffer;
    bool m_transferTooLarge = false;
};
