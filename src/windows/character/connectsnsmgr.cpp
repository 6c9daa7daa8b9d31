/*
 * Passes the rectangle from the capture overlay to the posting window, finding both by id on each
 * call so that no window pointer is kept.
 */
#include "windows/character/connectsnsmgr.h"

#include "ui/uihost.h"
#include "windows/character/uiconnectsnswnd.h"

CConnectSnsMgr* g_ConnectSnsMgr = nullptr;

void CConnectSnsMgr::SetCaptureRect(bool cancelled, const SRect& rect)
{
    if (!cancelled && !IsSnsPostWndClosed()) {
        HandOverCapture(rect);
    }
}

void HandOverCapture(const SRect& rect)
{
    UIHost& host = GetUIHost();
    if (host.GetWindow(CConnectSnsMgr::kCaptureWindowId)) {
        host.DeleteWindow(CConnectSnsMgr::kCaptureWindowId);
    }
    // The posting window may have gone by now; the result is then null and the rectangle is
    // dropped.
    if (auto* post = dynamic_cast<UIConnectSnsWnd*>(host.GetWindow(CConnectSnsMgr::kPostWindowId))) {
        post->SetCaptureRect(rect);
        post->TakeCapture();
    }
}

bool IsSnsPostWndClosed()
{
    return GetUIHost().GetWindow(CConnectSnsMgr::kPostWindowId) == nullptr;
}
