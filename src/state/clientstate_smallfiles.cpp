// The small files of the client state: the mini-party positions, the guild emblem cache and
// the common sprites kept loaded.
#include "state/clientstate.h"

#include "platform/fs.h"
#include "resource/res.h"
#include "resource/resmgr.h"
#include "state/clientstatehooks.h"
#include "state/displaysettings.h"

#include <cstdint>
#include <filesystem>
#include <span>

namespace {

constexpr const char* kMiniPartyFile = "savedata\\MiniPartyInfo.lua";
constexpr const char* kEmblemFolder = "_tmpEmblem";
constexpr const char* kEmblemExtension = ".ebm";

bool WriteBytes(const std::string& name, std::span<const std::uint8_t> bytes)
{
    return plat::WriteWholeFile(name, bytes);
}

void KeepLoaded(const char* name)
{
    if (CRes* res = InstanceCResMgr().Get(name)) {
        res->AddRef();
    }
}

bool IsDigits(std::string_view text)
{
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

} // namespace

void CClientState::SaveMiniPartyInfo() const
{
    const std::string name = GetCharName();
    // The reader finds an entry by its braces; a name holding one would break every line.
    if (name.find_first_of("{}") != std::string::npos) {
        return;
    }
    std::string text;
    for (const SWindowPos& entry : m_windowPosList) {
        text += "{" + name + "," + std::to_string(entry.m_valid) + "," + std::to_string(entry.m_key) + ","
            + std::to_string(entry.m_value) + "}\n";
    }
    WriteBytes(kMiniPartyFile, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

std::string CClientState::EmblemAccountComponent(std::string_view accountName)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string component;
    for (const char c : accountName) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') || c == '_'
            || c == '-') {
            component += c;
        } else {
            component += '%';
            component += kHex[byte >> 4];
            component += kHex[byte & 0x0F];
        }
    }
    return component;
}

std::string CClientState::EmblemFileName(std::string_view accountName, int guildId, int version)
{
    return std::string(kEmblemFolder) + "\\" + EmblemAccountComponent(accountName) + "_" + std::to_string(guildId) + "_"
        + std::to_string(version) + kEmblemExtension;
}

void CClientState::SaveEmblemFile(std::span<const std::uint8_t> data, int guildId, int version)
{
    const SClientStateHooks& hooks = ClientStateHooks();
    if (hooks.ownGuildId && hooks.ownGuildId() == guildId && hooks.setEmblemVersion) {
        hooks.setEmblemVersion(guildId, version);
    }
    if (!plat::CreateFolderPath(kEmblemFolder)) {
        return;
    }
    // Older versions of this guild's emblem: exactly "<account>_<guild>_<digits>.ebm".
    const std::string prefix = EmblemAccountComponent(m_accountName) + "_" + std::to_string(guildId) + "_";
    std::string pattern(kEmblemFolder);
    pattern += "\\*";
    pattern += kEmblemExtension;
    for (const plat::FolderEntry& entry : plat::ListFolder(pattern)) {
        const std::string_view name = entry.name;
        if (entry.isFolder || name.size() <= prefix.size() + 4 || name.substr(0, prefix.size()) != prefix
            || !IsDigits(name.substr(prefix.size(), name.size() - prefix.size() - 4))) {
            continue;
        }
        const std::string file = std::string(kEmblemFolder) + "\\" + entry.name;
        if (const auto path = plat::ResolvePath(file, plat::PathUse::Read)) {
            std::error_code ignored;
            std::filesystem::permissions(
                *path, std::filesystem::perms::owner_write, std::filesystem::perm_options::add, ignored);
        }
        plat::DeleteFile(file);
    }
    WriteBytes(EmblemFileName(m_accountName, guildId, version), data);
}

void CClientState::PreloadCommonSprites()
{
    KeepLoaded("shadow.act");
    KeepLoaded("shadow.spr");
    // The cursors and digits are kept at full size whatever the sprite detail option says.
    const int halfWidth = g_spriteHalfWidth;
    const int halfHeight = g_spriteHalfHeight;
    g_spriteHalfWidth = 0;
    g_spriteHalfHeight = 0;
    for (const char* name : { "cursors.act", "cursors.spr", "이팩트\\숫자.act", "이팩트\\숫자.spr" }) {
        KeepLoaded(name);
    }
    g_spriteHalfWidth = halfWidth;
    g_spriteHalfHeight = halfHeight;
}
