#include "windows/character/connectsnsmgr.h"

#include "ui/uihost.h"
#include "windows/character/uiconnectsnswnd.h"

CConnectSnsMgr* g_ConnectSnsMgr = nullptr;

void CConnectSnsMgr::SetCaptureRect(bool cancelled, const SRect& rect)
{
    HandOverCapture(cancelled, rect);
}

void HandOverCapture(bool cancelled, const SRect& rect)
{
    if (cancelled) {
        return;
    }
    auto* post = dynamic_cast<UIConnectSnsWnd*>(GetUIHost().GetWindow(CConnectSnsMgr::kPostWindowId));
    if (!post) {
        return;
    }
    if (GetUIHost().GetWindow(CConnectSnsMgr::kCaptureWindowId)) {
        GetUIHost().DeleteWindow(CConnectSnsMgr::kCaptureWindowId);
    }
    post->SetCaptureRect(rect);
    post->TakeCapture();
}

bool IsSnsPostWndClosed()
{
    return GetUIHost().GetWindow(CConnectSnsMgr::kPostWindowId) == nullptr;
}
