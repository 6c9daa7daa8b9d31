// The small files of the client state: the mini-party positions, the guild emblem cache and
// the common sprites kept loaded.
#include "state/clientstate.h"

#include "gamedata/guildinfo.h"
#include "gamedata/guildmgr.h"
#include "platform/fs.h"
#include "resource/res.h"
#include "resource/resmgr.h"
#include "state/displaysettings.h"

#include <cstdint>
#include <span>

namespace {

constexpr const char* kMiniPartyFile = "savedata\\MiniPartyInfo.lua";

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

} // namespace

void CClientState::SaveMiniPartyInfo() const
{
    const std::string name = GetCharName();
    std::string text;
    for (const SWindowPos& entry : m_windowPosList) {
        text += "{" + name + "," + std::to_string(entry.m_valid) + "," + std::to_string(entry.m_key) + ","
            + std::to_string(entry.m_value) + "}\n";
    }
    WriteBytes(kMiniPartyFile, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

void CClientState::SaveEmblemFile(std::span<const std::uint8_t> data, int guildId, int version)
{
    if (!g_GuildMgr) {
        return;
    }
    if (guildId != 0 && guildId == g_GuildInfo.m_guildId) {
        g_GuildMgr->SetEmblemVersion(guildId, version);
    }
    g_GuildMgr->WriteEmblemFile(data, guildId, version);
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
