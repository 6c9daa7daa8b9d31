#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

class CHPak;
class CMemFile;

// CFileMgr loads whole data files by name from the archives (newest first) or from the
// disk. Archives are added only during start-up, on the main thread, before any other
// thread reads; afterwards LoadFile and IsExist may run on any thread.
//
// Names keep the program's form ("data\sprite\a.spr"). Archive look-ups use the archive's
// key rule (ASCII case ignored, "\" and "/" differ); the disk goes through the platform
// resolver, confined to the install root.
class CFileMgr {
public:
    // Opens an archive file and puts it in front of the others. The archive stays in the
    // list even when it cannot be read (it then finds nothing); false in that case.
    static bool AddArchive(std::string_view path);
    // The same for an archive whose bytes come from elsewhere (tools, tests).
    static bool AddArchive(std::unique_ptr<CMemFile> file);
    // Deletes every archive: at process end, and in tests.
    static void RemoveArchives();

    // When set, LoadFile tries the disk before the archives (the start-up configuration's
    // "readfolder").
    static void SetReadFolderFirst(bool diskFirst);

    // A new block holding the whole file, followed by at least 8 zero bytes, or null when
    // the file is found nowhere. diskOnly skips the archives. `sizeBytes` receives the
    // data size. Release the block with FreeFile.
    static std::uint8_t* LoadFile(std::string_view path, std::uint32_t& sizeBytes, bool diskOnly);
    // The two sources of LoadFile. An empty file on the disk gives null; a file above 1 GiB
    // is refused by its size, with a note on standard error, before any of it is read.
    static std::uint8_t* LoadFromDisk(std::string_view path, std::uint32_t& sizeBytes);
    // Every archive in turn; an entry that does not decode lets the next archive answer.
    static std::uint8_t* LoadFromArchives(std::string_view path, std::uint32_t& sizeBytes);
    static void FreeFile(std::uint8_t* block);

    // True when an archive (unless diskOnly) or the disk has the name. On the disk the last
    // component may hold "*" and "?" wildcards.
    static bool IsExist(std::string_view path, bool diskOnly);
};
