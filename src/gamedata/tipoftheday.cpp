/*
 * Loads the tips on first use, choosing the file by service type and, for one service, by the
 * language switch, then serves copies by number from the list the splitter made.
 */
#include "gamedata/tipoftheday.h"

#include "gamedata/gamedatahooks.h"

CTipOfTheDay g_TipOfTheDay;

namespace {

constexpr int kFurtherService = 19;

} // namespace

Tip CTipOfTheDay::GetTip(int index)
{
    if (!m_loaded) {
        Load();
    }
    if (m_tips.empty()) {
        return {};
    }
    const bool inside = index >= 0 && static_cast<std::size_t>(index) < m_tips.size();
    return m_tips[inside ? static_cast<std::size_t>(index) : 0];
}

int CTipOfTheDay::GetCount()
{
    if (!m_loaded) {
        Load();
    }
    return static_cast<int>(m_tips.size());
}

bool CTipOfTheDay::Load()
{
    m_loaded = true;
    // A direct call to Load reads the file again; clearing first means a failed read leaves no
    // tips from the earlier one.
    m_tips.clear();
    std::optional<std::string> text;
    switch (ServiceType()) {
    case 0:
        text = ReadLooseTextFile("tipOfTheday.txt");
        break;
    case kFurtherService:
        text = ReadLooseTextFile(m_languageSwitch && m_languageSwitch() ? "tipoftheday.txt" : "tipOfTheday_Eng.txt");
        break;
    default:
        text = ReadLocalizedDataFile("tipofday.txt");
        break;
    }
    if (!text) {
        return false;
    }
    m_tips = SplitHashTips(*text);
    return true;
}
