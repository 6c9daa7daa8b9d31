/*
 * Moves guild emblems between a web service and the game's own packets. RequestDownload and
 * RequestUpload queue works with the current account, token and world, and the finished works
 * return through OnDownloadResult and OnUploadResult. A downloaded emblem is cut into packets and
 * injected as if it had been received, while an accepted upload makes the client send out the new
 * version. LoadUrls has to run before either request, since both pass on the addresses it stores.
 */
#include "contents/emblemdatamgr.h"

#include "contents/asyncworkmgr.h"
#include "contents/emblemdatadownloadasyncwork.h"
#include "contents/emblemdatauploadasyncwork.h"
#include "contents/scripturls.h"
#include "contents/webauthtoken.h"
#include "contents/webjson.h"
#include "gamedata/guildmgr.h"
#include "gamedata/msgstringtable.h"
#include "net/network.h"
#include "net/qenconnection.h"
#include "net/packetwriter.h"
#include "state/clientstate.h"
#include "windows/windowsupport.h"

#include <cstdio>
#include <optional>
#include <vector>

CEmblemDataMgr* g_EmblemDataMgr = nullptr;

namespace {

constexpr int kTryAgainLaterMsg = 3586;
constexpr std::size_t kVersionPacketFields = 10;

enum EEmblemChunk : std::uint16_t { kBegin = 0, kData = 1, kEnd = 2 };

// Writes the lowest byte first: 0x0B36 in two bytes becomes 36 0B. Bits above the requested width
// are dropped.
void PutLittle(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

void AppendChunk(std::vector<std::uint8_t>& out, EEmblemChunk kind, std::uint32_t guildId, std::uint32_t version,
    std::string_view data = {})
{
    PutLittle(out, CEmblemDataMgr::kEmblemDataPacket, 2);
    // The length counts the header too: 2 + 2 + 2 + 4 + 4 makes the 14 of kPacketHeaderBytes. A
    // begin or end packet is thus 14 bytes long and a full data packet 1024.
    PutLittle(out, static_cast<std::uint32_t>(CEmblemDataMgr::kPacketHeaderBytes + data.size()), 2);
    PutLittle(out, kind, 2);
    PutLittle(out, guildId, 4);
    PutLittle(out, version, 4);
    out.insert(out.end(), data.begin(), data.end());
}

} // namespace

bool CEmblemDataMgr::CreateInstance()
{
    if (g_EmblemDataMgr) {
        return false;
    }
    g_EmblemDataMgr = new CEmblemDataMgr;
    SetEmblemUpload(g_EmblemDataMgr);
    return true;
}

void CEmblemDataMgr::DestroyInstance()
{
    delete g_EmblemDataMgr;
    g_EmblemDataMgr = nullptr;
}

CEmblemDataMgr::~CEmblemDataMgr()
{
    // Leaves the hook alone when something else has been registered in the meantime.
    if (EmblemUpload() == this) {
        SetEmblemUpload(nullptr);
    }
}

void CEmblemDataMgr::LoadUrls()
{
    ReadScriptUrls("EmblemDataUrl", "Upload", m_uploadUrl, "Download", m_downloadUrl);
}

void CEmblemDataMgr::RequestDownload(std::uint32_t guildId, std::uint32_t version)
{
    if (!g_AsyncWorkMgr) {
        return;
    }
    g_AsyncWorkMgr->Request<CEmblemDataDownloadAsyncWork>(CEmblemDataDownloadAsyncWork::kPoolName, m_downloadUrl,
        static_cast<std::uint32_t>(g_clientState.m_accountId), WebAuthToken(), g_clientState.m_worldName, guildId,
        version);
}

bool CEmblemDataMgr::RequestUpload(int guildId, const std::string& relativePath)
{
    if (m_uploading || !g_AsyncWorkMgr) {
        return false;
    }
    // Takes the flag from the outcome of the request, so a refused one does not block the next
    // attempt. Once set, it stays set until OnUploadResult clears it.
    m_uploading = g_AsyncWorkMgr->Request<CEmblemDataUploadAsyncWork>(CEmblemDataUploadAsyncWork::kPoolName,
        m_uploadUrl, static_cast<std::uint32_t>(g_clientState.m_accountId), WebAuthToken(),
        g_clientState.m_worldName, static_cast<std::uint32_t>(guildId), relativePath);
    return m_uploading;
}

void CEmblemDataMgr::OnDownloadResult(
    const SAsyncWorkResult& result, int status, const std::string& reply, std::uint32_t guildId, std::uint32_t version)
{
    constexpr int kHttpOk = 200;
    if (!result.ok || status != kHttpOk) {
        return;
    }
    if (reply.size() > CGuildMgr::kEmblemBufferBytes) {
        // The insertion succeeds only the first time for a guild and version, so the message
        // appears once per pair, while the reply is dropped each time.
        if (m_loggedOversize.emplace(guildId, version).second) {
            std::fprintf(stderr, "quenmark: emblem of guild %u version %u is larger than %u bytes; dropped\n",
                guildId, version, CGuildMgr::kEmblemBufferBytes);
        }
        return;
    }
    // One block in reading order, put in front of what was received: the sequence is whole
    // and read before the packets that were waiting. The first data packet takes the
    // remainder, every later one a full chunk.
    std::vector<std::uint8_t> packets;
    AppendChunk(packets, kBegin, guildId, version);
    const std::string_view bytes(reply);
    std::size_t at = 0;
    // A reply of 2500 bytes leaves 480, giving data packets of 480, 1010 and 1010 bytes. One of
    // 2020 leaves 0, which is raised to a full chunk, as a piece of 0 would add an empty packet.
    // An empty reply skips the loop and sends just begin and end.
    std::size_t piece = bytes.size() % kMaxChunkBytes;
    if (piece == 0) {
        piece = kMaxChunkBytes;
    }
    while (at < bytes.size()) {
        AppendChunk(packets, kData, guildId, version, bytes.substr(at, piece));
        at += piece;
        piece = kMaxChunkBytes;
    }
    AppendChunk(packets, kEnd, guildId, version);
    if (!InstanceCQenConnection().InjectReceived(packets)) {
        std::fprintf(stderr, "quenmark: no room for the emblem of guild %u; dropped\n", guildId);
    }
}

void CEmblemDataMgr::OnUploadResult(const SAsyncWorkResult& result, const std::string& reply, std::uint32_t guildId)
{
    // Cleared before the reply is examined, so a failed transfer or an unreadable reply still lets
    // the player upload again.
    m_uploading = false;
    Json::Value parsed;
    const std::optional<int> type = ParseTypedReply(result.ok, reply, parsed);
    if (!type) {
        return;
    }
    switch (*type) {
    case 1: {
        bool wrongType = false;
        const int version = JsonInt(parsed, "version", 0, wrongType);
        if (wrongType) {
            return;
        }
        // The four-byte values at 2 and 6 end at 10, which is kVersionPacketFields; a further
        // field needs that constant raised.
        SendWindowTablePacket(kEmblemVersionPacket, kVersionPacketFields, [&](CPacketWriter& packet) {
            packet.U32(2, guildId);
            packet.U32(6, static_cast<std::uint32_t>(version));
        });
        break;
    }
    case 2:
    case 3:
    case 4:
        ShowWindowMsgBox({ GetMsgString(kTryAgainLaterMsg), kMsgBoxKindOk, true, "메시지", 280, 120 });
        break;
    default:
        break;
    }
}
