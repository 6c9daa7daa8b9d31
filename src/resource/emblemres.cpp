/*
 * Turns a compressed emblem into a picture, with blank white standing in when its bytes cannot be
 * used. Load checks the name, then asks the hooks in order: known broken, bytes not yet written,
 * name on disk; only then does it open a file. Both byte sources end in LoadFileBytes, which
 * unpacks, decodes and hands failures to MarkBroken. The hooks are shared by all instances and
 * must be set before the first Load.
 */
#include "resource/emblemres.h"

#include "nlib/hookmembers.h"
#include "platform/fs.h"
#include "resource/decodedimage.h"
#include "resource/file.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

SEmblemGuildHooks s_hooks;

// The name the decoded bytes go under: anything that is not a GIF decodes as a BMP.
constexpr std::string_view kDecodeName = "_emblem.bmp";

// Folds only A to Z, so the result does not depend on the locale.
bool StartsWithIgnoringCase(std::string_view text, std::string_view start)
{
    return text.size() >= start.size() && std::equal(start.begin(), start.end(), text.begin(), [](char a, char b) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        return lower(a) == lower(b);
    });
}

// Emblem names carry an account name and a guild id from the server; the file must be one
// plain name directly inside the emblem folder.
bool InsideEmblemFolder(std::string_view fullName)
{
    if (!StartsWithIgnoringCase(fullName, CEmblemRes::kFolder)) {
        return false;
    }
    const std::string_view file = fullName.substr(CEmblemRes::kFolder.size());
    return plat::SafeComponent(file) == file;
}

} // namespace

void CEmblemRes::SetGuildHooks(const SEmblemGuildHooks& hooks)
{
    s_hooks = hooks;
}

const SEmblemGuildHooks& CEmblemRes::GuildHooks()
{
    return s_hooks;
}

// The clone starts empty: neither the picture nor its pixels are carried over.
std::unique_ptr<CRes> CEmblemRes::Clone() const
{
    return std::make_unique<CEmblemRes>();
}

bool CEmblemRes::Load(const std::string& fullName)
{
    if (!InsideEmblemFolder(fullName)) {
        return false;
    }
    // Asked before any bytes are fetched, so a known bad emblem costs no unpacking.
    if (s_hooks.isBrokenEmblem && s_hooks.isBrokenEmblem(fullName)) {
        m_picture.CreateBlank(kExactImageSide, kExactImageSide);
        return true;
    }
    // The shared pointer lives until the end of this block, which keeps the bytes alive while they
    // are decoded.
    if (const auto unwritten = s_hooks.unwrittenEmblemFile ? s_hooks.unwrittenEmblemFile(fullName) : nullptr) {
        LoadFileBytes(fullName, *unwritten);
        return true;
    }
    std::string path = fullName;
    if (s_hooks.emblemFileOnDisk) {
        const std::optional<std::string> onDisk = s_hooks.emblemFileOnDisk(fullName);
        if (!onDisk) {
            return false;
        }
        // Only the path to open changes; a failure is still recorded under fullName, the name
        // isBrokenEmblem is asked about.
        path = std::string(kFolder) + *onDisk;
    }
    CFile file;
    if (!file.Open(path, CFile::kModeRead)) {
        return false;
    }
    // A null pointer becomes an empty span, which LoadFileBytes treats as broken, so Load still
    // returns true.
    const std::uint8_t* bytes = file.Advance(file.GetSize());
    LoadFileBytes(fullName, bytes ? std::span(bytes, file.GetSize()) : std::span<const std::uint8_t> {});
    return true;
}

void CEmblemRes::LoadFileBytes(std::string_view name, std::span<const std::uint8_t> fileBytes)
{
    const std::uint32_t largest = s_hooks.largestEmblemSize ? s_hooks.largestEmblemSize() : 0;
    // Not cleared: only the bytes uncompress writes are read, and a wave of players brings a
    // thousand emblems in one frame.
    const auto capacity = static_cast<std::uint32_t>(largest * kBufferFactor);
    const auto decompressed = std::make_unique_for_overwrite<std::uint8_t[]>(capacity);
    // Holds the buffer's capacity going in and the unpacked byte count coming out. With a largest
    // size of 1000 the capacity is 1200; data that unpacks to more makes uncompress fail, and the
    // emblem is marked broken.
    uLongf length = capacity;
    const bool unpacked = !fileBytes.empty() && capacity != 0
        && uncompress(decompressed.get(), &length, fileBytes.data(), fileBytes.size()) == Z_OK;
    if (!unpacked || !m_picture.LoadFromBuffer(kDecodeName, std::span(decompressed.get(), length), true)) {
        MarkBroken(name);
    }
}

void CEmblemRes::MarkBroken(std::string_view name)
{
    if (s_hooks.addBrokenEmblem) {
        s_hooks.addBrokenEmblem(name);
    }
    m_picture.CreateBlank(kExactImageSide, kExactImageSide);
}

namespace {

constexpr NHookMemberList kEmblemGuildHookMembers {
    HookMember("isBrokenEmblem", &SEmblemGuildHooks::isBrokenEmblem),
    HookMember("addBrokenEmblem", &SEmblemGuildHooks::addBrokenEmblem),
    HookMember("largestEmblemSize", &SEmblemGuildHooks::largestEmblemSize),
    HookMember("unwrittenEmblemFile", &SEmblemGuildHooks::unwrittenEmblemFile),
    HookMember("emblemFileOnDisk", &SEmblemGuildHooks::emblemFileOnDisk),
};
// Stops the build when a hook is added to the record without a row above.
static_assert(kEmblemGuildHookMembers.Count() == AggregateMemberCount<SEmblemGuildHooks>(), "a member without its row");

} // namespace

std::vector<SHookMemberState> ListEmblemGuildHooks(const SEmblemGuildHooks& hooks)
{
    return kEmblemGuildHookMembers.States(hooks);
}
