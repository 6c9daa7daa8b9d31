#pragma once

#include "ui/text/textlinkaction.h"
#include "ui/window/uitags.h"

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The texts of the tag list box (UITagListBox), read without any window so that they can be
// tested and fuzzed alone. Three tags are understood:
//   "<NAVI>" display "<INFO>" data "</INFO>" "</NAVI>"   a navigation link
//   "<ITEM>" display "<INFO>" data "</INFO>" "</ITEM>"   an item
//   "<ITEML>" item-link body "</ITEML>"                   an item link (ui/itemlink.h)
// Each is replaced by its display text; the converted text is split into rows that never cut
// a display text. Texts come from servers and other players: every routine here ends on any
// input and reads only inside its text.

// One kind of tag: the link kind its button carries and its markers.
struct CTagPrototype {
    int kind = 0;
    std::string_view openTag;
    std::string_view closeTag;
};

// In the order in which tags are searched.
inline constexpr CTagPrototype kTagPrototypes[] = {
    { kLinkKindNavi, kTagNaviOpen, kTagNaviClose },
    { kLinkKindItem, kTagItemOpen, kTagItemClose },
    { kLinkKindItemLink, kTagItemLinkOpen, kTagItemLinkClose },
};

// One tag found in a text: its prototype, the byte offset of its open tag and its whole text
// (open tag to close tag).
struct STagString {
    int prototypeIndex = 0;
    int position = 0;
    std::string tagText;
};

// One tag after conversion: its kind, where its display text stands in the converted text
// [start, end), the display text and the hidden data.
struct STagInfoV2 {
    int kind = 0;
    int start = 0;
    int end = 0;
    std::string displayText;
    std::string dataText;
};

// What one tag becomes. An empty display text removes the tag from the text; `keepAsText`
// leaves the tag's own bytes in the text, without a button.
struct STagConversion {
    std::string displayText;
    std::string dataText;
    bool keepAsText = false;
};

// The name an item id shows in an item link's display text.
using TagItemNamer = std::function<std::string(int itemId)>;

// The tags of a text, navigation tags first, then item tags, then item links, each group in
// text order. A close tag is looked for after its open tag; an open tag without one is text.
std::vector<STagString> FindTagStrings(std::string_view text);

// One tag's display and data texts. A navigation or item tag without "<INFO>" and "</INFO>"
// vanishes; an item link shows "<" + the name of its item + ">" and has its body as data; an
// item link whose body gives no number table stays as text.
STagConversion ConvertTagString(std::string_view tagText, int prototypeIndex, const TagItemNamer& namer);

// The text with every tag replaced, and the tags in text order. A tag that starts before the
// end of the tag in front of it is no tag (its bytes stay inside the earlier one).
std::string ConvertTagStrings(std::string_view text, std::vector<STagInfoV2>& tags, const TagItemNamer& namer);

// The byte count of a row starting the text within `width` bytes: colour codes ("^RRGGBB")
// and font codes ("|xx") cost nothing, a double-byte character counts whole, and a line feed
// ends the row after it. At least one character, so that every row moves on.
std::size_t MeasureTagListLine(std::string_view text, int width);

// The rows of a converted text `width` bytes wide (MeasureTagListLine). A row that would end
// inside a display text ends in front of it instead; a display text that starts a row and is
// wider than the row runs past the width on that row. An empty text gives one empty row.
std::vector<std::string> SplitTagListRows(std::string_view text, std::span<const STagInfoV2> tags, int width);

// The first `length` bytes of the text without their colour and font codes.
std::string StripTagListTextCodes(std::string_view text, std::size_t length);

// The start of the tag whose display text the offset falls strictly inside, else the offset.
int SnapToTagListTagStart(int offset, std::span<const STagInfoV2> tags);
