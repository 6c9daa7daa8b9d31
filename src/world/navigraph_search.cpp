/*
 * Turns a typed search text into destination results. SearchText cuts the text into words,
 * ParseSearchType picks the search type from the first word, and each map then appends its own
 * matches in map order. The command words come from the message table, except for the database
 * name command. A level search replaces the words by its two bounds, so the type has to be parsed
 * before the words are used.
 */
#include "world/navigraph.h"

#include "gamedata/msgstringtable.h"
#include "gamedata/texttablereader.h"
#include "world/navidestination.h"
#include "world/navimapentry.h"

#include <algorithm>

namespace {

constexpr int kPrefixMessage = 2322;
constexpr int kLevelMessage = 2323;
constexpr int kRangeMessage = 2324;
constexpr int kAllMessage = 2325;
constexpr std::string_view kDbNameCommand = "$$DB";
constexpr std::string_view kOpenHighLevel = "199";
constexpr std::int32_t kMaxLevel = 200;

std::vector<std::string> SplitWords(std::string_view text)
{
    std::vector<std::string> words;
    std::size_t start = 0;
    while (start <= text.size()) {
        // Without a further space the end of the text is used, and start then passes the size and
        // ends the loop. Runs of spaces give no empty words: "a  b" yields "a" and "b".
        const std::size_t space = std::min(text.find(' ', start), text.size());
        if (space > start) {
            words.emplace_back(text.substr(start, space - start));
        }
        start = space + 1;
    }
    return words;
}

} // namespace

int NaviGraph::ParseSearchType(std::vector<std::string>& words)
{
    const std::string_view first = words.empty() ? std::string_view() : std::string_view(words.front());
    // Every command has to begin with this prefix, the database one included; anything else is a
    // plain word search.
    if (!first.starts_with(GetMsgString(kPrefixMessage))) {
        return kSearchWords;
    }
    const std::string_view levelPrefix = GetMsgString(kLevelMessage);
    if (first.size() > levelPrefix.size() && first.starts_with(levelPrefix)) {
        const std::string_view rest = first.substr(levelPrefix.size());
        const std::size_t range = rest.find(GetMsgString(kRangeMessage));
        // Both bounds are copied into strings because the views point into words, which is
        // overwritten below. Without a range mark low and high are the same, so 30 means 30 to 30;
        // a mark with nothing after it gives 30 to 199.
        const std::string lowText(rest.substr(0, range));
        std::string highText = lowText;
        if (range != std::string_view::npos) {
            highText = rest.substr(range + std::string_view(GetMsgString(kRangeMessage)).size());
            if (highText.empty()) {
                highText = kOpenHighLevel;
            }
        }
        const std::int32_t low = ReadLeadingInt(lowText);
        const std::int32_t high = ReadLeadingInt(highText);
        // Bad bounds leave the words untouched, and SearchText then handles the input as a plain
        // text search.
        if (low < 1 || low > kMaxLevel || high < 1 || high > kMaxLevel || high < low) {
            return kSearchOther;
        }
        words = { lowText, highText };
        return kSearchLevels;
    }
    if (first.starts_with(GetMsgString(kAllMessage))) {
        return kSearchAll;
    }
    return first.starts_with(kDbNameCommand) ? kSearchDbName : kSearchOther;
}

bool NaviGraph::SearchText(std::string_view text, std::int32_t kind, std::vector<NaviDestination>& results)
{
    std::vector<std::string> words = SplitWords(text);
    if (words.empty()) {
        return false;
    }
    const int type = ParseSearchType(words);
    results.clear();
    for (const auto& map : m_maps) {
        switch (type) {
        case kSearchAll: map->CollectEntries(kind, results); break;
        case kSearchLevels:
            map->CollectMonstersByLevel(ReadLeadingInt(words[0]), ReadLeadingInt(words[1]), results);
            break;
        case kSearchDbName:
            // Exactly the command and one name are expected; any other count leaves the results
            // empty, yet the search still returns true.
            if (words.size() == 2) {
                map->CollectMonstersByDbName(words[1], results);
            }
            break;
        default: map->SearchText(kind, words, results); break;
        }
    }
    return true;
}
