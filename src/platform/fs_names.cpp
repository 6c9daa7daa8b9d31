#include "platform/codepage.h"
#include "platform/fs_internal.h"

#include <algorithm>

namespace plat::fsi {
namespace {

constexpr std::string_view kReplacementChar = "\xEF\xBF\xBD";

bool IsSeparator(char c)
{
    return c == '\\' || c == '/';
}

bool IsAsciiLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// A disk spelling must stay one component: no "/" (a separator on the disk), no NUL.
bool IsUsableDiskName(std::string_view name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos
        && name.find('\0') == std::string_view::npos;
}

std::vector<std::string> SplitAtSeparators(std::string_view name)
{
    const int codePage = EffectiveCodePage(kAnsiCodePage);
    std::vector<std::string> parts(1);
    for (std::size_t pos = 0; pos < name.size();) {
        const std::size_t next = CharNext(codePage, name, pos);
        if (next == pos + 1 && IsSeparator(name[pos])) {
            parts.emplace_back();
        } else {
            parts.back().append(name.substr(pos, next - pos));
        }
        pos = next;
    }
    return parts;
}

// Applies "." and ".." and drops empty components; false when ".." climbs above the top.
bool Normalize(const std::vector<std::string>& parts, std::vector<std::string>& out)
{
    for (const std::string& part : parts) {
        if (part.empty() || part == ".") {
            continue;
        }
        if (part == "..") {
            if (out.empty()) {
                return false;
            }
            out.pop_back();
        } else {
            out.push_back(part);
        }
    }
    return true;
}

} // namespace

bool IsAscii(std::string_view bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

std::string FoldCase(std::string_view bytes)
{
    std::string folded(bytes);
    for (char& c : folded) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return folded;
}

std::optional<std::vector<std::string>> SplitName(std::string_view name, const std::filesystem::path& root)
{
    if (name.find('\0') != std::string_view::npos) {
        return std::nullopt;
    }
    // "C:\..." and "\..." name a drive, "\\server\..." a network share: none exists here.
    if ((name.size() >= 2 && IsAsciiLetter(name[0]) && name[1] == ':') || name.starts_with('\\')) {
        return std::nullopt;
    }
    std::vector<std::string> parts;
    if (!Normalize(SplitAtSeparators(name), parts)) {
        return std::nullopt;
    }
    if (!name.starts_with('/')) {
        return parts;
    }
    // An absolute name is accepted only below the root: the program formats the working
    // folder it was given (InstallRootName) into some of its names, which the resource
    // manager lower-cases as it does every name, so the root matches whatever its case.
    std::size_t matched = 0;
    for (const std::filesystem::path& rootPart : root.relative_path()) {
        const std::string& disk = rootPart.native();
        if (matched == parts.size()) {
            return std::nullopt;
        }
        const std::string part = FoldCase(parts[matched]);
        if (part != FoldCase(disk) && part != FoldCase(ProgramFormOf(disk).bytes)) {
            return std::nullopt;
        }
        ++matched;
    }
    parts.erase(parts.begin(), parts.begin() + static_cast<std::ptrdiff_t>(matched));
    return parts;
}

std::vector<std::string> DiskCandidates(std::string_view component)
{
    std::vector<std::string> candidates;
    const auto add = [&candidates](std::string name) {
        if (IsUsableDiskName(name) && std::find(candidates.begin(), candidates.end(), name) == candidates.end()) {
            candidates.push_back(std::move(name));
        }
    };
    if (!IsAscii(component)) {
        for (const int codePage : { kAnsiCodePage, 949 }) {
            std::string utf8 = ToUtf8(component, codePage);
            if (utf8.find(kReplacementChar) == std::string::npos) {
                add(std::move(utf8));
            }
        }
    }
    add(std::string(component));
    return candidates;
}

ProgramName ProgramFormOf(std::string_view diskName)
{
    if (IsAscii(diskName)) {
        return { std::string(diskName), EffectiveCodePage(kAnsiCodePage) };
    }
    if (IsValidUtf8(diskName)) {
        for (const int codePage : { kAnsiCodePage, 949 }) {
            std::string converted = FromUtf8(diskName, codePage);
            if (ToUtf8(converted, codePage) == diskName) {
                return { std::move(converted), EffectiveCodePage(codePage) };
            }
        }
    }
    return { std::string(diskName), -1 };
}

} // namespace plat::fsi

namespace plat {
namespace {
constexpr char kForbidden[] = "\\/:*?\"<>|";
constexpr std::string_view kReplacementChar = "\xEF\xBF\xBD";
} // namespace

std::string SafeComponent(std::string_view name)
{
    const int codePage = EffectiveCodePage(kAnsiCodePage);
    std::string safe;
    for (std::size_t pos = 0; pos < name.size();) {
        const std::size_t next = CharNext(codePage, name, pos);
        const auto first = static_cast<unsigned char>(name[pos]);
        // A pair that is no character of the code page (a lead byte before "\" in CP949)
        // is judged byte by byte, so no separator hides behind a lead byte.
        if (next == pos + 2 && ToUtf8(name.substr(pos, 2), codePage).find(kReplacementChar) == std::string::npos) {
            safe.append(name.substr(pos, 2));
            pos = next;
            continue;
        }
        // Separators, a drive's ":", wildcards and the rest of what a Windows name may not
        // hold, control bytes, and a lead byte without its second byte.
        const bool forbidden = first < 0x20 || first == 0x7F || IsLeadByte(codePage, first)
            || std::string_view(kForbidden).find(static_cast<char>(first)) != std::string_view::npos;
        safe.push_back(forbidden ? '_' : static_cast<char>(first));
        ++pos;
    }
    // "", "." and ".." (or any run of dots) would name the folder itself or its parent.
    if (safe.find_first_not_of('.') == std::string::npos) {
        std::replace(safe.begin(), safe.end(), '.', '_');
        if (safe.empty()) {
            safe.push_back('_');
        }
    }
    return safe;
}

} // namespace plat
