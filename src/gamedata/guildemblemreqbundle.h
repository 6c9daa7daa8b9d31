#pragma once

#include <cstdint>
#include <deque>

struct SEmblemRequest {
    int guildId = 0;
    int version = 0;
};

struct SSentEmblemRequest {
    int guildId = 0;
    int version = 0;
    std::uint32_t sentMs = 0; // the wrapping millisecond clock
};

// The guild manager's queue of emblem downloads: lets at most one download request out per
// frame and repeats a (guild id, version) pair at most once per kRequestTimeoutMs, however
// often the windows ask for it. Owned by CGuildMgr; main thread only.
class CGuildEmblemReqBundle {
public:
    // A sent request older than this no longer holds back the same pair.
    static constexpr std::uint32_t kRequestTimeoutMs = 60000;

    virtual ~CGuildEmblemReqBundle() = default;

    // Appends the pair unless the same pair is pending already or kMaxPendingEmblemRequests
    // pairs are.
    void QueueRequest(int guildId, int version);
    // The per-frame step: drops expired sent requests, then posts the oldest pending pair
    // that is not in flight through the downloader hook. Does nothing while no downloader
    // is set.
    void ProcessRequests();

private:
    bool IsSent(const SEmblemRequest& request) const;

    std::deque<SEmblemRequest> m_pending;
    std::deque<SSentEmblemRequest> m_sent;
};
