/*
 * Holds the addresses for social-network posts and sends posts as background works. CreateInstance
 * publishes the manager only after both addresses were read, Send queues a work, and that work's
 * result returns through OnSendResult as a chat line.
 */
#include "contents/twitterdatamgr.h"

#include "contents/asyncworkmgr.h"
#include "contents/scripturls.h"
#include "contents/twitterdatasendasyncwork.h"
#include "contents/webauthtoken.h"
#include "gamedata/msgstringtable.h"
#include "state/clientstate.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/uicolours.h"

#include <memory>
#include <utility>

CTwitterDataMgr* g_TwitterDataMgr = nullptr;

namespace {

constexpr int kPostSucceededMsg = 3240;
constexpr int kPostFailedMsg = 3478;


} // namespace

bool CTwitterDataMgr::CreateInstance()
{
    if (g_TwitterDataMgr) {
        return false;
    }
    // Owned locally until the addresses are read, so a failure deletes it and leaves the global
    // and the service hook unset.
    std::unique_ptr<CTwitterDataMgr> made(new CTwitterDataMgr);
    if (!made->LoadUrls()) {
        return false;
    }
    g_TwitterDataMgr = made.release();
    SetSnsPostService(g_TwitterDataMgr);
    return true;
}

void CTwitterDataMgr::DestroyInstance()
{
    delete g_TwitterDataMgr;
    g_TwitterDataMgr = nullptr;
}

CTwitterDataMgr::~CTwitterDataMgr()
{
    // Clears the hook only if it still points here, so windows do not keep a dangling pointer.
    if (SnsPostService() == this) {
        SetSnsPostService(nullptr);
    }
}

bool CTwitterDataMgr::LoadUrls()
{
    // ReadScriptUrl keeps the old value on failure, so clearing first makes an unread address
    // empty.
    m_uploadUrl.clear();
    m_authUrl.clear();
    // Without the upload address the sign-in address is not asked for.
    m_ok = ReadScriptUrl("TwitterDataUrl", "Upload", m_uploadUrl) && ReadScriptUrl("TwitterDataUrl", "Auth", m_authUrl);
    return m_ok;
}

void CTwitterDataMgr::Send(std::string text, std::string picturePath)
{
    if (!g_AsyncWorkMgr) {
        return;
    }
    g_AsyncWorkMgr->Request<CTwitterDataSendAsyncWork>(CTwitterDataSendAsyncWork::kPoolName,
        static_cast<std::uint32_t>(g_clientState.m_accountId), WebAuthToken(), m_uploadUrl, std::move(text),
        std::move(picturePath));
}

void CTwitterDataMgr::OnSendResult(const SAsyncWorkResult& result)
{
    if (g_WindowMgr) {
        g_WindowMgr->SendMsg(1, GetMsgString(result.ok ? kPostSucceededMsg : kPostFailedMsg), kRed, 0, 0);
    }
}
