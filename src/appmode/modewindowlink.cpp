/*
 * Ties the window manager and the modes together by filling in each side's hook record. The
 * lambdas look the current mode up at the moment they are called, so a change of mode needs no new
 * Install. Both records are copied, changed in the members used here and written back, which keeps
 * the members set elsewhere. Uninstall undoes this and also runs from the destructor. The
 * remaining methods hand the modes' balloon, chat and logo requests on to the manager.
 */
#include "appmode/modewindowlink.h"

#include "3dlib/texmgr.h"
#include "3dlib/texture.h"
#include "appmode/mode.h"
#include "appmode/modeballoontext.h"
#include "appmode/modehooks.h"
#include "appmode/modemgr.h"
#include "resource/bitmapres.h"
#include "resource/resmgr.h"
#include "ui/manager/uiwindowmgr.h"

namespace {

constexpr char kLogoName[] = "qen_logo.bmp";
constexpr float kLoginPictureDepth = 0.0999f;

CMode* CurrentMode()
{
    // The result can be null, so the hooks built on it test it first and fall back to doing
    // nothing, 0 or false.
    return g_modeMgr.GetMode(g_modeMgr.GetModeType());
}

UIWindow* BalloonWindow(IBalloonText* balloon)
{
    // Goes from the balloon interface to the concrete window class, which converts to UIWindow. A
    // null balloon, or one of another class, gives null.
    return dynamic_cast<UIModeBalloonText*>(balloon);
}

} // namespace

CModeWindowLink::~CModeWindowLink()
{
    Uninstall();
}

void CModeWindowLink::Install()
{
    // Starts from the hooks now in place, so members not assigned below go back unchanged.
    SWindowMgrHooks hooks = m_windows.Hooks();
    hooks.setCursorAction = [](int action) {
        if (CMode* mode = CurrentMode()) {
            mode->SetCursorAction(action);
        }
    };
    hooks.cursorAction = [] {
        const CMode* mode = CurrentMode();
        return mode ? mode->GetCursorAction() : 0;
    };
    hooks.showBalloonText = [](std::string_view text, int x, int y, std::uint32_t color, bool colorCodes) {
        if (CMode* mode = CurrentMode()) {
            mode->ShowBalloonText(text, x, y, color, colorCodes);
        }
    };
    hooks.sendModeMsg = [](int message, std::intptr_t v1, std::intptr_t v2, std::intptr_t v3, std::intptr_t v4) {
        CMode* mode = CurrentMode();
        return mode ? mode->SendMsg(message, v1, v2, v3, v4) : 0;
    };
    hooks.isGameMode = [] { return g_modeMgr.GetMode(CModeMgr::kGameMode) != nullptr; };
    hooks.runModeFrame = [] {
        CMode* mode = CurrentMode();
        if (mode) {
            mode->OnUpdate();
        }
        // The pointer is only compared here, not followed, so the answer tells whether a mode was
        // there when the frame began, even if OnUpdate switched modes.
        return mode != nullptr;
    };
    hooks.isModeRunning = [] { return g_modeMgr.IsRunning(); };
    hooks.hasCurrentMode = [] { return CurrentMode() != nullptr; };
    hooks.drawLoginPicture = [](std::string_view name, const SRect& box) {
        if (CMode* mode = CurrentMode()) {
            mode->DrawTextureRect({ box.left, box.top, box.right, box.bottom }, 0, kLoginPictureDepth, 0xFFFFFFFFu,
                g_TexMgr.GetTexture(name, false, false), 0, 0, 1, 1);
        }
    };
    // A missing picture comes back as the texture manager's 1 x 1 placeholder.
    hooks.loginPictureSize = [](std::string_view name, int& width, int& height) {
        const CTexture* texture = g_TexMgr.GetTexture(name, false, false);
        // Both sides must be at most 1 to count as missing: a 1 x 20 picture is still reported. On
        // false, width and height are left untouched.
        if (!texture || (texture->UsedWidth() <= 1 && texture->UsedHeight() <= 1)) {
            return false;
        }
        width = int(texture->UsedWidth());
        height = int(texture->UsedHeight());
        return true;
    };
    m_windows.SetHooks(std::move(hooks));
    // Pending sub-states wait while a modal window runs.
    CMode::SetInputHoldQuery([] { return g_WindowMgr && g_WindowMgr->IsModalOpen(); });

    SModeHooks modeHooks = ModeHooks();
    modeHooks.windows = this;
    SetModeHooks(modeHooks);
    m_installed = true;
}

void CModeWindowLink::Uninstall()
{
    // Makes a second call, or the destructor after an explicit Uninstall, do nothing. Without it,
    // hooks that someone else set in the meantime would be cleared.
    if (!m_installed) {
        return;
    }
    m_installed = false;
    SWindowMgrHooks hooks = m_windows.Hooks();
    hooks.setCursorAction = nullptr;
    hooks.cursorAction = nullptr;
    hooks.showBalloonText = nullptr;
    hooks.sendModeMsg = nullptr;
    hooks.isGameMode = nullptr;
    hooks.runModeFrame = nullptr;
    hooks.isModeRunning = nullptr;
    hooks.hasCurrentMode = nullptr;
    hooks.drawLoginPicture = nullptr;
    hooks.loginPictureSize = nullptr;
    m_windows.SetHooks(std::move(hooks));
    CMode::SetInputHoldQuery(nullptr);
    SModeHooks modeHooks = ModeHooks();
    // Another IModeWindows may have been registered since Install; it then stays in place.
    if (modeHooks.windows == this) {
        modeHooks.windows = nullptr;
        SetModeHooks(modeHooks);
    }
}

IBalloonText* CModeWindowLink::CreateBalloonText()
{
    std::unique_ptr<UIModeBalloonText> balloon = MakeModeBalloonText();
    // The unique_ptr keeps the balloon until AddWindow has accepted it, so a refused balloon is
    // destroyed on return. After success, release gives up ownership, and the window is later
    // removed through PostDelete.
    if (!balloon || !m_windows.AddWindow(balloon.get())) {
        return nullptr;
    }
    return balloon.release();
}

void CModeWindowLink::BringToFront(IBalloonText* balloon)
{
    m_windows.BringToFront(BalloonWindow(balloon));
}

void CModeWindowLink::PostDelete(IBalloonText* balloon)
{
    m_windows.PostDelete(BalloonWindow(balloon));
}

void CModeWindowLink::AddChatLine(std::string_view text, std::uint32_t color)
{
    m_windows.SendMsg(1, text, color, 0, 0);
}

void CModeWindowLink::DrawLogo(int x, int y)
{
    const CBitmapRes* logo = InstanceCResMgr().GetAs<CBitmapRes>(kLogoName);
    if (!logo) {
        return;
    }
    // The record is a local, so the address passed on holds only for the length of the call.
    const SBitmapRecord record { logo->Width(), logo->Height(), logo->Pixels() };
    m_windows.DrawBitmapRecord(x, y, &record);
}
