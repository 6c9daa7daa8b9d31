#include "gamedata/guildmgr.h"

#include "gamedata/guildhooks.h"
#include "gamedata/replayflag.h"
#include "gamedata/serverlistlimits.h"
#include "platform/fs.h"
#include "resource/emblemres.h"
#include "resource/resmgr.h"

#include <zlib.h>

CGuildMgr* g_GuildMgr = nullptr;

namespace {

// The guild information page.
constexpr int kGuildInfoWindowId = 60;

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
    return (world.empty() ? world : plat::SafeComponent(world)) + "_"
        + std::to_string(static_cast<std::uint32_t>(guildId)) + "_";
}

std::string EmblemPath(std::string_view name)
{
    return std::string(CGuildMgr::kEmblemFolder) + "\\" + std::string(name);
}

} // namespace

CGuildMgr::CGuildMgr()
    : m_requests(std::make_unique<CGuildEmblemReqBundle>())
{
}

CGuildMgr::~CGuildMgr() = default;

void CGuildMgr::SetEmblemVersion(int guildId, int version)
{
    m_guilds[static_cast<std::uint32_t>(guildId)].m_emblemVersion = version;
}

int CGuildMgr::GetEmblemVersion(int guildId) const
{
    const auto found = m_guilds.find(static_cast<std::uint32_t>(guildId));
    return found == m_guilds.end() ? 0 : found->second.m_emblemVersion;
}

std::string CGuildMgr::MakeEmblemFileName(int guildId, int version)
{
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
    const bool missing = m_missingNames.contains(key) || !InstanceCResMgr().GetFromString(name);
    if (missing) {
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
    const std::string name = GetEmblemFileName(guildId);
    if (name.empty() || IsEmblemMissing(name)) {
        return nullptr;
    }
    return InstanceCResMgr().GetAs<CEmblemRes>(name);
}

void CGuildMgr::ProcessEmblemRequests()
{
    m_requests->ProcessRequests();
}

void CGuildMgr::OnEmblemRecord(EEmblemRecord kind, int guildId, int version, std::span<const std::uint8_t> bytes)
{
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
    OnEmblemStored(guildId);
}

void CGuildMgr::StoreEmblem(std::span<const std::uint8_t> data, int guildId, int version)
{
    std::vector<std::uint8_t> compressed(kEmblemBufferBytes);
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
    if (!plat::CreateFolderPath(kEmblemFolder)) {
        return;
    }
    if (!m_emblemFiles.IsLoaded()) {
        m_emblemFiles.Load(plat::ListFolder(EmblemPath("*.ebm")));
    }
    // Every earlier file of this guild on this world, chosen by literal comparison so that
    // nothing in the world name can select other guilds' files. Removing a name needs only the
    // folder's write permission, so read-only files go too.
    for (const std::string& earlier : m_emblemFiles.TakePrefixed(EmblemNamePrefix(guildId))) {
        plat::DeleteFile(EmblemPath(earlier));
    }
    if (!plat::WriteWholeFile(EmblemPath(name), fileBytes)) {
        return;
    }
    for (const std::string& oldest : m_emblemFiles.AddNewest(name, kMaxEmblemFiles)) {
        plat::DeleteFile(EmblemPath(oldest));
    }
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
    m_missingNames.erase(key);
    m_badEmblemNames.insert(std::move(key));
}
