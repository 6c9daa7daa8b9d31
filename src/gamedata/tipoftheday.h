#pragma once

#include "gamedata/tipfile.h"

#include <vector>

// The tips of the tip-of-the-day window, read from the tip file on first use and handed out
// by number. One global object, g_TipOfTheDay, empty until then; main thread only.
class CTipOfTheDay {
public:
    // The window manager's language switch, which picks the file of the further service
    // (19). Unset: off.
    void SetLanguageSwitch(bool (*isOn)()) { m_languageSwitch = isOn; }

    // Loads first when not tried yet. An index outside the tips gives the first tip; no tips
    // give an empty one.
    Tip GetTip(int index);
    // The number of tips; loads first when not tried yet.
    int GetCount();
    // Reads and splits the tip file; false, with no tips, when no file could be read. Marks
    // the tips loaded first, so a missing file is not tried again.
    bool Load();

private:
    bool m_loaded = false;
    std::vector<Tip> m_tips;
    bool (*m_languageSwitch)() = nullptr;
};

extern CTipOfTheDay g_TipOfTheDay;
