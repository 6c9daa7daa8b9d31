#pragma once

#include "platform/fs.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Pieces shared by the fs_*.cpp files; not part of the platform interface.
namespace plat::fsi {

// True when every byte is below 0x80: such a name is spelled alike in every code page we
// convert from, so it needs no conversion.
bool IsAscii(std::string_view bytes);

// Folds ASCII letters the way the archive keys do: every byte 'A'-'Z' becomes 'a'-'z',
// second bytes of double-byte characters included, so a name lower-cased byte by byte
// elsewhere in the program still finds its file.
std::string FoldCase(std::string_view bytes);

// The components of a name relative to the install root, with empty components and "."
// dropped and ".." applied. Splits at "\" and "/" stepping by characters of the install's
// ANSI code page, where a second byte may be 0x5C. nullopt when the name is refused: it
// holds a NUL byte, starts with a drive letter or "\" (a drive root or a network share),
// climbs above the root, or is an absolute path outside `root`.
std::optional<std::vector<std::string>> SplitName(std::string_view name, const std::filesystem::path& root);

// The disk spellings to try for one component in the program's form, best first: the
// install's ANSI code page, then CP949, then the bytes as they are. Conversions that lose
// bytes or would change the path's shape are left out; empty when nothing is usable.
std::vector<std::string> DiskCandidates(std::string_view component);

// A disk name in the program's form and the code page it was converted with (-1 for raw
// bytes, stepped byte by byte).
struct ProgramName {
    std::string bytes;
    int codePage = -1;
};
// The ANSI code-page form when the disk name converts there and back unchanged, else the
// CP949 form, else the raw bytes (names on the disk that are not UTF-8).
ProgramName ProgramFormOf(std::string_view diskName);

// A name resolved component by component below the root. The first `existingCount`
// components were found on the disk (with their disk spelling); the rest are spelled as
// the name gives them and do not exist yet.
struct ResolvedName {
    std::filesystem::path root;
    std::vector<std::string> diskParts;
    std::size_t existingCount = 0;
    // The disk spelling of the last component as the name writes it, whatever exists.
    std::string spelledLast;

    std::filesystem::path Prefix(std::size_t count) const;
    std::filesystem::path Full() const { return Prefix(diskParts.size()); }
    bool IsRoot() const { return diskParts.empty(); }
};

std::optional<ResolvedName> Resolve(std::string_view name, PathUse use);
// Resolves components that SplitName already produced.
std::optional<ResolvedName> ResolveParts(
    const std::filesystem::path& root, const std::vector<std::string>& parts, PathUse use);
// The install root, copied under its lock.
std::filesystem::path RootCopy();

} // namespace plat::fsi
