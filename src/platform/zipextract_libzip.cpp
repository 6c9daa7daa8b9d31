/*
 * Unpacks an archive entry by entry: the name is split and checked as text, the entry's kind is
 * read from its attributes, the resolved path is compared with the target, and then the folders
 * and the file are made. An entry that fails on the way is counted as skipped and the loop goes
 * on, while reaching the size cap ends the run. The byte budget is carried from entry to entry,
 * and WriteEntry lowers it as data streams. The name check must come before a path is built from
 * the name, and the folders must exist before the file is opened.
 */
#include "platform/zipextract.h"

#include "platform/fs.h"

#include <zip.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace plat {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kChunkBytes = 64 * 1024;

// zip_discard closes the archive without writing anything back to it.
struct ZipCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct ZipFileCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

// The components of an entry name, or nothing when the name must not be written.
std::optional<std::vector<std::string>> SafeComponents(std::string_view name, bool& isFolder)
{
    // A trailing separator is what marks a folder, so "ui/" is a folder and "ui" a file.
    isFolder = !name.empty() && (name.back() == '/' || name.back() == '\\');
    if (name.empty() || name.front() == '/' || name.front() == '\\') {
        return std::nullopt;
    }
    std::vector<std::string> parts;
    std::string part;
    // Ends the current component. An empty one is refused here, so "a//b" fails at its second
    // separator.
    const auto take = [&]() {
        if (part.empty() || part == "." || part == ".." || part.find(':') != std::string::npos) {
            return false;
        }
        parts.push_back(std::move(part));
        // A moved-from string has an unspecified value, so it is cleared before the next component
        // is collected.
        part.clear();
        return true;
    };
    // The one trailing separator is cut off, or the final take() would see an empty component and
    // refuse every folder.
    const std::string_view body = isFolder ? name.substr(0, name.size() - 1) : name;
    for (const char c : body) {
        // The cast matters where char is signed: bytes from 0x80 up would be negative there and
        // count as control characters.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            return std::nullopt;
        }
        if (c == '/' || c == '\\') {
            if (!take()) {
                return std::nullopt;
            }
        } else {
            part.push_back(c);
        }
    }
    // The last component has no separator after it, so it is taken here.
    if (!take()) {
        return std::nullopt;
    }
    return parts;
}

// True for a regular file or folder entry; links, devices and the like are refused.
bool IsPlainEntry(zip_t* archive, zip_uint64_t index)
{
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0) {
        return false;
    }
    // The upper attribute bits are read as a Unix mode just for entries marked as made on Unix;
    // others are accepted without a look at them.
    if (system != ZIP_OPSYS_UNIX) {
        return true;
    }
    // The mode sits in the upper 16 bits: 0x81A40000 gives 0x81A4, octal 100644, a regular file. A
    // mode of 0 states no type and is accepted.
    const mode_t mode = mode_t(attributes >> 16);
    return mode == 0 || S_ISREG(mode) || S_ISDIR(mode);
}

// Compares the paths as text, without touching the disk. Against "/r/skin", "/r/skin/a" gives "a"
// and is inside, while "/r/other" gives "../other" and is not. The folder itself gives "." and
// counts as inside.
bool IsInside(const fs::path& path, const fs::path& folder)
{
    const fs::path relative = path.lexically_relative(folder);
    return !relative.empty() && *relative.begin() != "..";
}

// Makes each missing folder from `root` down to `folder`; every step must be a real folder,
// never a link.
bool MakeFolders(const fs::path& root, const fs::path& folder)
{
    fs::path at = root;
    for (const fs::path& part : folder.lexically_relative(root)) {
        at /= part;
        std::error_code error;
        fs::create_directory(at, error);
        // create_directory reports no error for an existing folder, nor for a link that leads to
        // one. symlink_status looks at the link itself, so a link in the chain ends the walk.
        if (error || !fs::is_directory(fs::symlink_status(at, error))) {
            return false;
        }
    }
    return true;
}

enum class EWrite { Written, Skipped, CapHit };

// Streams one entry into a new file. `budget` is what the whole archive may still write, and bytes
// of an entry that fails later stay deducted.
EWrite WriteEntry(zip_t* archive, zip_uint64_t index, const fs::path& path, std::uint64_t& budget)
{
    std::unique_ptr<zip_file_t, ZipFileCloser> file(zip_fopen_index(archive, index, 0));
    if (!file) {
        return EWrite::Skipped;
    }
    // O_EXCL makes an existing file an error, so a file removed further down is one this call
    // created. O_NOFOLLOW covers the last component; MakeFolders has looked at the folders above
    // it.
    const int out = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (out < 0) {
        return EWrite::Skipped;
    }
    std::array<char, kChunkBytes> buffer;
    EWrite result = EWrite::Written;
    while (true) {
        const zip_int64_t got = zip_fread(file.get(), buffer.data(), buffer.size());
        if (got < 0) {
            result = EWrite::Skipped;
            break;
        }
        if (got == 0) {
            break;
        }
        // Checked before the write, so the cap is not exceeded even by one chunk. With 100000
        // bytes left and a 150000-byte entry read in full chunks, the first 65536 leave 34464 and
        // the second chunk stops the run.
        if (std::uint64_t(got) > budget) {
            result = EWrite::CapHit;
            break;
        }
        budget -= std::uint64_t(got);
        if (::write(out, buffer.data(), std::size_t(got)) != got) {
            result = EWrite::Skipped;
            break;
        }
    }
    ::close(out);
    // A partial file is removed, so a later run is not blocked by it through O_EXCL.
    if (result != EWrite::Written) {
        ::unlink(path.c_str());
    }
    return result;
}

} // namespace

ZipExtractResult ExtractZip(std::string_view archiveName, std::string_view targetFolder, const ZipLimits& limits)
{
    ZipExtractResult result;
    const std::optional<fs::path> archivePath = ResolvePath(archiveName, PathUse::Read);
    const std::optional<fs::path> target = ResolvePath(targetFolder, PathUse::Read);
    std::error_code error;
    if (!archivePath || !target || !fs::is_regular_file(*archivePath, error)
        || !fs::is_directory(fs::symlink_status(*target, error))) {
        return result;
    }
    int openError = 0;
    std::unique_ptr<zip_t, ZipCloser> archive(zip_open(archivePath->c_str(), ZIP_RDONLY, &openError));
    if (!archive) {
        return result;
    }
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    if (count < 0 || std::uint64_t(count) > limits.maxEntries) {
        return result;
    }
    // The returns above leave `opened` false; from here on, problems show in the counters and the
    // cap flag.
    result.opened = true;
    std::uint64_t budget = limits.maxTotalBytes;
    for (zip_uint64_t index = 0; index < zip_uint64_t(count); ++index) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        // The raw flag returns the stored name bytes without converting their encoding.
        const char* rawName = zip_get_name(archive.get(), index, ZIP_FL_ENC_RAW);
        bool isFolder = false;
        const auto parts = rawName ? SafeComponents(rawName, isFolder) : std::nullopt;
        // The tests run left to right, so an entry with a refused name is not looked at further.
        // The encryption method means something only when its valid bit is set.
        if (!parts || zip_stat_index(archive.get(), index, 0, &stat) != 0
            || ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE)
            || !IsPlainEntry(archive.get(), index)) {
            ++result.entriesSkipped;
            continue;
        }
        std::string name(targetFolder);
        for (const std::string& part : *parts) {
            name += '\\';
            name += part;
        }
        const std::optional<fs::path> path = ResolvePath(name, PathUse::Write);
        // The resolved path is tested again, because ResolvePath decides where the name really
        // lands. A folder entry makes its own path, a file entry just its parent.
        if (!path || !IsInside(*path, *target)
            || !MakeFolders(*target, isFolder ? *path : path->parent_path())) {
            ++result.entriesSkipped;
            continue;
        }
        // Folder entries count neither as written nor as skipped.
        if (isFolder) {
            continue;
        }
        switch (WriteEntry(archive.get(), index, *path, budget)) {
        case EWrite::Written:
            ++result.filesWritten;
            break;
        case EWrite::Skipped:
            ++result.entriesSkipped;
            break;
        // Files finished earlier stay on disk, and the entry that hit the cap is in neither
        // counter.
        case EWrite::CapHit:
            result.sizeCapHit = true;
            return result;
        }
    }
    return result;
}

} // namespace plat
