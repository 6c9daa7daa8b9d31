#pragma once

#include <string>
#include <string_view>

// The markup markers of texts shown in windows: pairs around a part that becomes a link, and
// "<INFO>" ... "</INFO>" around a hidden payload inside a link. Matched exactly, as bytes.
inline constexpr std::string_view kTagItemOpen = "<ITEM>";
inline constexpr std::string_view kTagItemClose = "</ITEM>";
inline constexpr std::string_view kTagNaviOpen = "<NAVI>";
inline constexpr std::string_view kTagNaviClose = "</NAVI>";
inline constexpr std::string_view kTagQuestOpen = "<QUEST>";
inline constexpr std::string_view kTagQuestClose = "</QUEST>";
inline constexpr std::string_view kTagTipboxOpen = "<TIPBOX>";
inline constexpr std::string_view kTagTipboxClose = "</TIPBOX>";
inline constexpr std::string_view kTagUrlOpen = "<URL>";
inline constexpr std::string_view kTagUrlClose = "</URL>";
inline constexpr std::string_view kTagInfoOpen = "<INFO>";
inline constexpr std::string_view kTagInfoClose = "</INFO>";
inline constexpr std::string_view kTagItemLinkOpen = "<ITEML>";
inline constexpr std::string_view kTagItemLinkClose = "</ITEML>";
inline constexpr std::string_view kTagNaviLinkOpen = "<NAVIL>";
inline constexpr std::string_view kTagNaviLinkClose = "</NAVIL>";
inline constexpr std::string_view kTagMsgOpen = "<MSG>";
inline constexpr std::string_view kTagMsgClose = "</MSG>";
inline constexpr std::string_view kTagNewRow = "<NR>";
inline constexpr std::string_view kTagNameless = "<NAMELESS>";

// One link collected from a text: its byte offset in the shown text, two values kept for the
// callers (0 when collected), the link text and its hidden payload (empty when none).
struct STagLink {
    int position = 0;
    int value1 = 0;
    int value2 = 0;
    std::string text;
    std::string info;
};
