/*
 * Shows, ages and removes the mode's one balloon text, a window made through the windows hook and
 * reused while it is up. ShowBalloonText stamps the time on every call with a text, and
 * UpdateBalloonText hands the balloon back once that stamp is 100 ms old. Both ways of removing it
 * post the window for deletion and drop the pointer, so the next call makes a new one.
 */
#include "3dlib/renderer.h"
#include "appmode/balloontext.h"
#include "appmode/mode.h"
#include "appmode/modehooks.h"
#include "appmode/modewindows.h"
#include "platform/clock.h"
#include "platform/codepage.h"

#include <algorithm>

namespace {

constexpr std::uint32_t kBalloonLifeMs = 100;
constexpr int kBalloonWrapWidth = 35;
constexpr std::uint32_t kBalloonBackground = 0x88000000u;
constexpr int kBalloonMargin = 3; // how far a balloon may reach past the screen's edges

std::string UnderscoreToBlank(std::string_view text)
{
    if (ModeHooks().underscoreToBlank) {
        return ModeHooks().underscoreToBlank(text);
    }
    std::string out(text);
    // Only whole characters: a trail byte may be the code of "_".
    for (std::size_t at = 0; at < out.size(); at = plat::CharNext(0, out, at)) {
        if (out[at] == '_') {
            out[at] = ' ';
        }
    }
    return out;
}

// Swaps bits 0-7 with bits 16-23 and keeps the rest: 0x00FF8000 (RGB order) becomes 0x000080FF,
// the BGR order the balloon's text colour takes.
std::uint32_t SwapRedAndBlue(std::uint32_t color)
{
    return (color & 0xFF00FF00u) | (color & 0xFFu) << 16 | (color >> 16 & 0xFFu);
}

// Within [-margin, limit - size + margin]; the upper bound wins when the window is larger
// than the screen.
int KeepInside(int at, int size, int limit)
{
    // For a size of 100 and a limit of 800 the result lies in -3 to 703.
    return std::min(std::max(at, -kBalloonMargin), limit - size + kBalloonMargin);
}

} // namespace

int CMode::ShowBalloonText(std::string_view text, int x, int y, std::uint32_t rgb, bool colorCodes)
{
    IModeWindows* windows = ModeHooks().windows;
    if (text.empty()) {
        return 0;
    }
    const std::string shown = UnderscoreToBlank(text);
    m_balloonRefreshMs = plat::Ms32();
    if (!windows) {
        return 1;
    }
    if (m_balloon) {
        windows->BringToFront(m_balloon);
    } else {
        m_balloon = windows->CreateBalloonText();
        if (!m_balloon) {
            return 1;
        }
    }
    m_balloon->SetColorCodes(colorCodes);
    m_balloon->SetText(shown, kBalloonWrapWidth);
    m_balloon->SetTextColor(SwapRedAndBlue(rgb));
    m_balloon->SetBackgroundColor(kBalloonBackground);
    const int screenWidth = g_Renderer ? g_Renderer->Width() : 0;
    const int screenHeight = g_Renderer ? g_Renderer->Height() : 0;
    // The size is read after SetText, so the clamping uses the balloon as it now stands. Without a
    // renderer the limit is 0, and a balloon 50 wide goes to x = -47.
    m_balloon->Move(KeepInside(x, m_balloon->Width(), screenWidth), KeepInside(y, m_balloon->Height(), screenHeight));
    return 1;
}

void CMode::UpdateBalloonText()
{
    if (m_balloon && plat::MsSince(plat::Ms32(), m_balloonRefreshMs) >= kBalloonLifeMs) {
        if (IModeWindows* windows = ModeHooks().windows) {
            windows->PostDelete(m_balloon);
        }
        m_balloon = nullptr;
    }
}

void CMode::RemoveBalloonText()
{
    if (m_balloon) {
        if (IModeWindows* windows = ModeHooks().windows) {
            windows->PostDelete(m_balloon);
        }
        m_balloon = nullptr;
        m_balloonRefreshMs = plat::Ms32();
    }
}
