#pragma once

#include "contents/asyncworkresult.h"
#include "windows/contentshooks.h"

#include <string>

class CTwitterDataMgr;
extern CTwitterDataMgr* g_TwitterDataMgr;

// The social-network posts: the web service's upload and sign-in addresses, read once from the
// scripts' "TwitterDataUrl" table, and the sending of a post through the background works.
// One instance from its start-up step to shut-down; it serves the posting window as its
// ISnsPostService while it lives. Main thread only.
class CTwitterDataMgr final : public ISnsPostService {
public:
    // False when it exists already or when either address cannot be read from the scripts
    // (start-up then ends).
    static bool CreateInstance();
    static void DestroyInstance();

    ~CTwitterDataMgr();

    // Reads "Upload" and "Auth" of the scripts' "TwitterDataUrl" table; an address that
    // cannot be read stays empty. True when both were read.
    bool LoadUrls();
    std::string GetAuthUrl() const override { return m_authUrl; }
    std::string GetUploadUrl() const override { return m_uploadUrl; }
    // Posts the text and the picture with the logged-in account's id and token. Nothing is
    // checked here; without a free work the post is dropped.
    void Send(std::string text, std::string picturePath) override;
    // One chat line: the post went out (3240) or failed (3478).
    void OnSendResult(const SAsyncWorkResult& result);

private:
    CTwitterDataMgr() = default;

    std::string m_uploadUrl;
    std::string m_authUrl;
    bool m_ok = false;
};
