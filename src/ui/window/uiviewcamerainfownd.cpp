/*
 * Draws up to three lines of camera values, fetched anew through the scene's callback at each
 * draw.
 */
#include "ui/window/uiviewcamerainfownd.h"

#include "ui/controls/gamesceneview.h"
#include "ui/uicolours.h"

#include <algorithm>
#include <array>
#include <cstdio>

UIViewCameraInfoWnd::UIViewCameraInfoWnd()
    : UIFrameWnd(false)
{
}

void UIViewCameraInfoWnd::OnDraw()
{
    // Clearing comes before the test, so old values vanish when the callback is unset or reports
    // failure.
    ClearDC(kColorKey);
    float values[3] {};
    const SGameSceneView& scene = GameSceneView();
    if (!scene.cameraInfo || !scene.cameraInfo(values[0], values[1], values[2])) {
        return;
    }
    // "%f" formats with the "C" numeric locale, which the program never changes.
    constexpr std::array<const char*, 3> kFormats { "range : %4.3f", "rotation : %4.3f", "latitude : %4.3f" };
    for (std::size_t i = 0; i < kFormats.size(); ++i) {
        char line[64];
        const int length = std::snprintf(line, sizeof line, kFormats[i], double(values[i]));
        if (length > 0) {
            // Rows stand at y 10, 25 and 40. snprintf returns the length it wanted, so the cap of
            // 63 keeps the view inside the buffer.
            TextOut(10, 10 + 15 * int(i), std::string_view(line, std::min<std::size_t>(std::size_t(length), sizeof line - 1)),
                0, 0, 12, kRed, true, false);
        }
    }
}

std::intptr_t UIViewCameraInfoWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    // Messages 0 and 1 still reach a parent this way.
    return UIWindow::SendMsg(sender, message, value1, value2, value3, value4);
}
