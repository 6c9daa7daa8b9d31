#pragma once

#include "contents/asyncworkresult.h"
#include "windows/contentshooks.h"

#include <cstdint>
#include <set>
#include <string>
#include <utility>

class CEmblemDataMgr;
extern CEmblemDataMgr* g_EmblemDataMgr;

// The guild emblem service: downloads a guild's emblem at a version and hands its bytes to
// the game's own emblem packets (0x0B36, injected in front of the received ones), and uploads
// a new emblem image, telling the map server its new version (0x0B46) when the service takes
// it. Keeps only the two addresses from the scripts and whether an upload is in flight. One
// instance from its start-up step to shut-down; it serves the guild page as its IEmblemUpload
// while it lives. Main thread only.
class CEmblemDataMgr final : public IEmblemUpload {
public:
    // The emblem packets: id, and the most emblem bytes one data packet carries.
    static constexpr std::uint16_t kEmblemDataPacket = 0x0B36;
    static constexpr std::uint16_t kEmblemVersionPacket = 0x0B46;
    static constexpr std::size_t kPacketHeaderBytes = 14;
    static constexpr std::size_t kMaxChunkBytes = 1010;

    // False when it exists already.
    static bool CreateInstance();
    static void DestroyInstance();

    ~CEmblemDataMgr();

    // Reads "Upload" and "Download" of the scripts' "EmblemDataUrl" table through
    // "GetTableStringValueForC"; an address that cannot be read keeps its value.
    void LoadUrls();
    // Posts the download of that guild's emblem at that version; dropped without a free work.
    void RequestDownload(std::uint32_t guildId, std::uint32_t version);
    // Posts the upload of the image `relativePath` ("emblem\<file>") as the guild's emblem.
    // False, with nothing posted, while an upload is in flight or when no work could be had.
    bool RequestUpload(int guildId, const std::string& relativePath) override;
    bool IsUploading() const { return m_uploading; }

    // A finished download: a delivered reply (status 200, at most the guild manager's
    // transfer limit) becomes begin, data and end packets, read before anything received.
    void OnDownloadResult(
        const SAsyncWorkResult& result, int status, const std::string& reply, std::uint32_t guildId, std::uint32_t version);
    // A finished upload: "Type" 1 sends the new "version" to the map server, 2 to 4 ask the
    // player to try again later (3586); anything else, or an unreadable reply, ends quietly.
    void OnUploadResult(const SAsyncWorkResult& result, const std::string& reply, std::uint32_t guildId);

    const std::string& GetUploadUrl() const { return m_uploadUrl; }
    const std::string& GetDownloadUrl() const { return m_downloadUrl; }

private:
    CEmblemDataMgr() = default;

    std::string m_uploadUrl;
    std::string m_downloadUrl;
    bool m_uploading = false;
    // The (guild, version) pairs whose too-large reply was logged already.
    std::set<std::pair<std::uint32_t, std::uint32_t>> m_loggedOversize;
};
