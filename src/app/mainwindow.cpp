/*
 * Works out where the main window goes, then makes it through the caller's function, shows it and
 * notes the working folder. The position is plain arithmetic on the arguments; only
 * CreateMainWindow touches shared state, in g_app.
 */
#include "app/mainwindow.h"

#include "appbase/appstate.h"
#include "platform/msgbox.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

plat::WindowPoint MainWindowPosition(const SWindowPlacement& placement, plat::WindowSize desktop)
{
    if (placement.fullScreen) {
        return { 0, 0 };
    }
    // A 1024 x 768 window on a 1920 x 1080 desktop gets the centre (448, 156).
    const int centreX = (desktop.width - placement.width) / 2;
    const int centreY = (desktop.height - placement.height) / 2;
    plat::WindowPoint at { centreX, centreY };
    if (placement.oldScreenWidth == placement.width && placement.oldScreenHeight == placement.height) {
        at.x = placement.savedX.value_or(centreX);
        at.y = placement.savedY.value_or(centreY);
    }
    // Touching the edge is allowed: with those sizes a saved x of 896 stays, while 897 gives 448.
    if (at.x + placement.width > desktop.width) {
        at.x = centreX;
    }
    if (at.y + placement.height > desktop.height) {
        at.y = centreY;
    }
    // A window larger than the desktop has a negative centre, so the clamp comes last: width 1024
    // on 800 gives -112, then 0.
    at.x = std::max(at.x, 0);
    at.y = std::max(at.y, 0);
    return at;
}

std::unique_ptr<plat::Window> CreateMainWindow(
    const SWindowPlacement& placement, plat::WindowSize desktop, const WindowMaker& make)
{
    const plat::WindowPoint at = MainWindowPosition(placement, desktop);
    plat::WindowOptions options;
    options.titleAnsi = kWindowName;
    options.x = at.x;
    options.y = at.y;
    options.width = placement.width;
    options.height = placement.height;
    options.fullScreen = placement.fullScreen;
    std::unique_ptr<plat::Window> window = make(options);
    if (!window) {
        plat::ShowMessageBox("Window Creation Failed", "ERROR", { plat::MessageButtons::Ok, plat::MessageIcon::Error });
        return nullptr;
    }
    window->Show();
    std::error_code error;
    // This form reports a failure without throwing; the folder is then recorded as an empty
    // string.
    g_app.workingFolder = std::filesystem::current_path(error).string();
    return window;
}
