#pragma once

#include "appmode/screenshotfile.h"
#include "nlib/singleton.h"

#include <cstdint>
#include <string>

struct SRect;
class CConnectSnsMgr;
extern CConnectSnsMgr* g_ConnectSnsMgr;

// The social-network posting's manager: while it exists the posting window's hotkey works, it
// hands the capture overlay's rectangle to the posting window (282) and it numbers the capture
// files for the run. Made and destroyed by the start-up chain; main thread only.
class CConnectSnsMgr : public NSingleton<CConnectSnsMgr, g_ConnectSnsMgr> {
public:
    static constexpr int kPostWindowId = 282;
    static constexpr int kCaptureWindowId = 283;

    bool IsConstructed() const { return m_valid != 0; }
    // Nothing when cancelled or while window 282 does not exist; otherwise the overlay (283)
    // goes and window 282 takes the rectangle (screen pixels) as its capture.
    void SetCaptureRect(bool cancelled, const SRect& rect);
    // The next free capture file, "ScreenShot\ForSnsscreen%03d.jpg", for the whole run.
    std::string NextCaptureFile() { return m_captureNumbering.NextFile(ScreenShotFolder() + "\\ForSnsscreen"); }

private:
    std::uint8_t m_valid = 1;
    CScreenShotNumbering m_captureNumbering;
};

// The overlay's hand-over, which SetCaptureRect also runs while window 282 exists: window 283
// is deleted (its deletion is deferred while it handles an event), and window 282, when it
// still exists, takes the rectangle as its capture. The overlay goes even when window 282 went
// while it was up, so its veil never stays over the game.
void HandOverCapture(const SRect& rect);

// True while the posting window (282) does not exist.
bool IsSnsPostWndClosed();
