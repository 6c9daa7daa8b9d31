#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Files and folders under the install root. Names keep the program's own form: code-page
// bytes, "\" or "/" as separators, any letter case ("data\texture\A.bmp"). Each name is
// resolved against the disk component by component, matching existing entries without
// regard to ASCII case, and never resolves outside the install root.
//
// Per component the disk spelling is tried converted from the install's ANSI code page,
// then from CP949, then as raw bytes; the exact name wins over a case-insensitive match
// (letters folded byte by byte as the archive keys fold them). Folder listings are cached
// and read again when a folder changes. Every function here may be called from any thread.
namespace plat {

// Sets the folder every relative name is resolved in; it must exist. Called once at
// start-up (and by tests). Returns false when the folder does not exist.
bool SetInstallRoot(const std::filesystem::path& root);
// The install root as an absolute path without links: the executable's folder until
// SetInstallRoot chooses another. Change it only while no other thread uses files.
const std::filesystem::path& InstallRoot();
// The install root as an absolute name in the program's form ("/home/me/game"), for the
// places that format the working folder into a name; such names resolve like relative ones.
std::string InstallRootName();

enum class PathUse {
    Read,  // every component must exist
    Write, // existing folders are reused whatever their case; the missing tail is spelled as given
};

// The disk path for a name, or nullopt when the name climbs above the root, is absolute
// outside the root, is a drive-letter, drive-rooted ("\x") or network path, or (for reading)
// does not exist. Reading accepts any kind of entry; the operations below check the kind.
std::optional<std::filesystem::path> ResolvePath(std::string_view name, PathUse use);

// The whole content of a regular file; nullopt when it is missing, is a folder or other
// non-regular file, or cannot be read.
std::optional<std::vector<std::uint8_t>> ReadWholeFile(std::string_view name);
// Read-only bytes shared by whoever keeps them: a mapped file or an adopted buffer.
struct SharedBytes {
    std::shared_ptr<const std::uint8_t[]> data;
    std::size_t size = 0;

    static SharedBytes Adopt(std::vector<std::uint8_t> bytes);
    std::span<const std::uint8_t> Span() const { return { data.get(), size }; }
};
// A whole regular file, mapped rather than copied where the system allows (else read), so a
// large file costs only the pages that are touched; nullopt as for ReadWholeFile. The
// mapping lives while any copy of the bytes does. A mapped file that shrinks meanwhile
// raises SIGBUS, so this is for files of the install, never for ones the program writes.
std::optional<SharedBytes> MapWholeFile(std::string_view name);
// Writes a whole file through a temporary file renamed over the old one, creating the
// missing folders on the way. False when the name is refused or the write fails.
bool WriteWholeFile(std::string_view name, std::span<const std::uint8_t> bytes);

bool IsRegularFile(std::string_view name);
bool IsFolder(std::string_view name);
// Creates every missing folder of the path. True when the folder exists afterwards.
bool CreateFolderPath(std::string_view name);
// Deletes a folder and everything in it, never following symbolic links out of it (a link
// is removed, not what it points to). The install root itself is refused.
bool DeleteFolderTree(std::string_view name);
// Deletes a file or a link; folders are refused.
bool DeleteFile(std::string_view name);
// Renames a file or folder; the target's folder must exist and the target must not, unless
// it is the source itself under another letter case ("a.txt" to "A.TXT").
bool RenamePath(std::string_view from, std::string_view to);

struct FolderEntry {
    std::string name; // in the program's form (code-page bytes)
    bool isFolder = false;
    std::uint64_t sizeBytes = 0;
    std::int64_t modifiedUnix = 0;
};

// The entries of one folder whose names match the last component of `pattern`, which may
// hold "*" and "?" ("SaveData\*.lua"; "*.*" matches every name). Matching ignores ASCII
// case. Sorted by name ignoring ASCII case, so callers that take the first get the same
// answer on every machine. "." and ".." are never listed.
std::vector<FolderEntry> ListFolder(std::string_view pattern);

// Turns a name that comes from outside (a packet, a file, another player, the user) into one
// safe path component: no separators, no "." or "..", no drive, no control characters.
std::string SafeComponent(std::string_view name);

} // namespace plat
