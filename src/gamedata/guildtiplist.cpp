/*
 * Reads the tip file at the first GetTips call and hands out copies, the service type choosing
 * between the loose and the localized file.
 */
#include "gamedata/guildtiplist.h"

#include "gamedata/gamedatahooks.h"

CGuildTipList g_GuildTipList;

namespace {

constexpr std::string_view kFileName = "GuildTip.txt";

} // namespace

int CGuildTipList::Load()
{
    m_loaded = true;
    const auto text = ServiceType() == 0 ? ReadLooseTextFile(kFileName) : ReadLocalizedDataFile(kFileName);
    if (!text) {
        return 0;
    }
    std::vector<Tip> tips = SplitHashTips(*text);
    // Appends without clearing, so calling Load again adds the tips a second time.
    m_tips.insert(m_tips.end(), std::make_move_iterator(tips.begin()), std::make_move_iterator(tips.end()));
    return 1;
}

std::vector<Tip>& CGuildTipList::GetTips(std::vector<Tip>& tips)
{
    if (!m_loaded) {
        Load();
    }
    tips.insert(tips.end(), m_tips.begin(), m_tips.end());
    return tips;
}
