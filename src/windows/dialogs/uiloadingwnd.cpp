/*
 * Fills the window with a progress bar that starts at zero in a skin colour, sets a chosen loading
 * picture as the wallpaper, and afterwards only moves the bar.
 */
#include "windows/dialogs/uiloadingwnd.h"

#include "appbase/clientinfo.h"
#include "state/loadingpicturechoice.h"
#include "ui/controls/uibargraph2.h"
#include "ui/controls/uiimage.h"
#include "ui/uihost.h"
#include "ui/window/skinmgr.h"

#include <cstdlib>

void UILoadingWnd::OnCreate(int width, int height)
{
    m_bar = new UIBarGraph2;
    m_bar->Create(width, height);
    m_bar->Move(0, 0);
    m_bar->SetRatio(0.0f);
    int red = 0;
    int green = 0;
    int blue = 0;
    GetColorChipRGB(22, 2, red, green, blue);
    m_bar->SetBarColour(red, green, blue);
    AddChild(m_bar);

    // The random source is handed over as a callable, so the choice draws from std::rand and its
    // seed.
    const std::string picture = g_loadingPictureChoice.Next(GetClientInfo().loadingScreens, [] { return std::rand(); });
    GetUIHost().SetWallpaperPicture(GetUIBitmap(picture));
}

std::intptr_t UILoadingWnd::SendMsg(UIWindow* /*sender*/, int message, std::intptr_t value1, std::intptr_t /*value2*/,
    std::intptr_t /*value3*/, std::intptr_t /*value4*/)
{
    // The bar exists only after OnCreate; progress sent earlier is dropped.
    if (message == kProgressMsg && m_bar) {
        m_bar->SetRatio(static_cast<float>(value1));
    }
    return 0;
}
