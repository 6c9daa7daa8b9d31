#include "ui/manager/uiillustwnd.h"

#include "gamedata/msgstringtable.h"
#include "platform/fs.h"
#include "resource/bitmapres.h"
#include "resource/resmgr.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/manager/windowmessages.h"
#include "ui/uihost.h"

namespace {

constexpr const char kIllustFolder[] = "유저인터페이스\\Illust\\";
constexpr const char kCardFolder[] = "유저인터페이스\\cardbmp\\";
constexpr const char kTitleBarBitmap[] = "유저인터페이스\\basic_interface\\titlebar_left.bmp";
constexpr int kRemoveIllustrationMsg = 100;

CBitmapRes* FetchBitmap(const std::string& path)
{
    return InstanceCResMgr().GetAs<CBitmapRes>(ResolveUIImagePath(path));
}

} // namespace

int UIIllustWnd::TitleBarHeight() const
{
    // Without its bitmap the title bar adds nothing to the picture's height.
    const CBitmapRes* titleBar = FetchBitmap(kTitleBarBitmap);
    return titleBar ? titleBar->Height() : 0;
}

void UIIllustWnd::ReleaseHeld()
{
    if (!m_held) {
        return;
    }
    CResMgr& resources = InstanceCResMgr();
    // A sweep since the hold may have freed the picture: release it only when it is still the
    // one cached under this window's path.
    if (resources.CacheGeneration() == m_heldGeneration
        || (!m_imagePath.empty() && FetchBitmap(m_imagePath) == m_held)) {
        m_held->Release();
    }
    m_held = nullptr;
}

void UIIllustWnd::SetImage(const char* name)
{
    // The name comes from the server: only a single plain name may become part of the path.
    const bool safe = name && *name && plat::SafeComponent(name) == name;
    CBitmapRes* bitmap = nullptr;
    m_imagePath = std::string(kIllustFolder) + (name ? name : "");
    if (safe && InstanceCResMgr().IsExistFromString(m_imagePath)) {
        bitmap = FetchBitmap(m_imagePath);
    }
    if (!bitmap) {
        m_imagePath = safe ? std::string(kCardFolder) + name : std::string();
        bitmap = safe ? FetchBitmap(m_imagePath) : nullptr;
    }
    if (bitmap) {
        if (bitmap != m_held) {
            ReleaseHeld();
            bitmap->AddRef();
            m_held = bitmap;
            m_heldGeneration = InstanceCResMgr().CacheGeneration();
        }
        // A title bar stands above the picture, so the window is that much taller: compared
        // with the picture alone, a picture shown plain before would keep its height and lose
        // its bottom rows under the bar.
        const int width = bitmap->Width();
        const int height = bitmap->Height() + (m_titleBar ? TitleBarHeight() : 0);
        if (width != GetWidth() || height != GetHeight()) {
            Resize(width, height);
        }
    }
    Invalidate();
}

std::intptr_t UIIllustWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    switch (message) {
    case kLayoutMsg:
        if (value1 == kReset) {
            m_titleBar = 0;
            m_closable = 0;
            DeleteAllChildren();
        } else if (value1 == kWithTitleBar) {
            m_titleBar = 1;
        } else {
            if (UIBitmapButton* close = MakeCloseButton("", GetWidth())) {
                close->Move(GetWidth() - 16, 3);
            }
            m_closable = 1;
            Invalidate();
        }
        return 0;
    case kImageMsg:
        SetImage(reinterpret_cast<const char*>(value1));
        return 0;
    case kButtonMsg:
        if (value1 == kCloseButtonId) {
            GetUIHost().SendModeMsg(kRemoveIllustrationMsg, reinterpret_cast<std::intptr_t>(""), -1, 1, 0);
            GetUIHost().ReleaseCapture();
        }
        return 0;
    default:
        return m_closable ? UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4)
                          : UIWindow::SendMsg(sender, message, value1, value2, value3, value4);
    }
}

void UIIllustWnd::OnMouseMove(int x, int y)
{
    if (m_closable) {
        UIFrameWnd::OnMouseMove(x, y);
    }
}

void UIIllustWnd::OnDraw()
{
    ClearDC(kColorKey);
    const int top = m_titleBar ? DrawTitleBar(false, "", GetWidth()) : 0;
    if (CBitmapRes* bitmap = m_imagePath.empty() ? nullptr : FetchBitmap(m_imagePath)) {
        DrawBitmap(0, top, bitmap, true);
    }
}

void UIIllustWnd::OnDestroy()
{
    ReleaseHeld();
    UIFrameWnd::OnDestroy();
}
