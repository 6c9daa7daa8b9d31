/*
 * Turns a text with link tags into the text shown on screen, a list of tag ranges and rows of
 * bounded width. FindTagStrings gathers the tags kind by kind; ConvertTagStrings sorts them, has
 * ConvertTagString translate each kept one and splices the results together. SplitTagListRows then
 * cuts the converted text, using MeasureTagListLine for the width and the tag ranges to move cuts
 * that would split a link. Offsets count bytes, and the ranges apply to the converted text, not to
 * the source, so both must be passed on together.
 */
#include "ui/lists/taglisttext.h"

#include "3dlib/textdc.h"
#include "ui/text/itemlink.h"
#include "ui/uimetrics.h"
#include "ui/window/uitags.h"
#include "ui/window/uitext.h"

#include <algorithm>

namespace {

// Zero-based, so an item link's number table needs at least three entries to name an item.
constexpr std::size_t kItemIdSlot = 2;

// The bytes of a code standing at `pos` (0: none).
std::size_t CodeBytesAt(std::string_view text, std::size_t pos)
{
    const std::string_view rest = text.substr(pos);
    if (IsColorCodeAt(rest)) {
        return kColorCodeBytes;
    }
    if (IsCharsetTagAt(rest)) {
        return kFontCodeBytes;
    }
    return 0;
}

// The bytes between `open` (its first occurrence) and the first `close` after it; nothing
// when either is missing.
bool Between(std::string_view text, std::string_view open, std::string_view close, std::string_view& inside)
{
    const std::size_t start = text.find(open);
    if (start == std::string_view::npos) {
        return false;
    }
    const std::size_t from = start + open.size();
    const std::size_t end = text.find(close, from);
    if (end == std::string_view::npos) {
        return false;
    }
    inside = text.substr(from, end - from);
    return true;
}

} // namespace

std::vector<STagString> FindTagStrings(std::string_view text)
{
    std::vector<STagString> found;
    // Each kind scans the whole text by itself, so tags of different kinds may overlap here;
    // ConvertTagStrings settles that.
    for (std::size_t k = 0; k < std::size(kTagPrototypes); ++k) {
        const CTagPrototype& prototype = kTagPrototypes[k];
        std::size_t from = 0;
        while (from < text.size()) {
            const std::size_t open = text.find(prototype.openTag, from);
            if (open == std::string_view::npos) {
                break;
            }
            const std::size_t close = text.find(prototype.closeTag, open + prototype.openTag.size());
            if (close == std::string_view::npos) {
                // With no close tag after this open tag, later open tags of the same kind cannot
                // have one either, so the scan of this kind ends.
                break;
            }
            const std::size_t end = close + prototype.closeTag.size();
            found.push_back({ int(k), int(open), std::string(text.substr(open, end - open)) });
            // Going on behind the close tag keeps tags of one kind from overlapping.
            from = end;
        }
    }
    return found;
}

STagConversion ConvertTagString(std::string_view tagText, int prototypeIndex, const TagItemNamer& namer)
{
    STagConversion converted;
    if (prototypeIndex < 0 || std::size_t(prototypeIndex) >= std::size(kTagPrototypes)) {
        return converted;
    }
    const CTagPrototype& prototype = kTagPrototypes[std::size_t(prototypeIndex)];
    std::string_view inside;
    if (!Between(tagText, prototype.openTag, prototype.closeTag, inside)) {
        return converted;
    }
    if (prototype.kind != kLinkKindItemLink) {
        std::string_view data;
        if (!Between(inside, kTagInfoOpen, kTagInfoClose, data)) {
            return converted;
        }
        // The display part ends at the same marker Between found: "Town<INFO>x</INFO>" gives
        // "Town" and "x", and anything behind the closing marker is dropped.
        converted.displayText = inside.substr(0, inside.find(kTagInfoOpen));
        converted.dataText = data;
        return converted;
    }
    const std::vector<std::int32_t> table = ParseItemLinkBody(inside);
    if (table.size() <= kItemIdSlot) {
        converted.displayText = tagText;
        converted.keepAsText = true;
        return converted;
    }
    converted.dataText = inside;
    // The first and last bytes of the tag text serve as the brackets; without a namer only the
    // brackets are shown.
    converted.displayText = tagText.front() + (namer ? namer(table[kItemIdSlot]) : std::string()) + tagText.back();
    return converted;
}

std::string ConvertTagStrings(std::string_view text, std::vector<STagInfoV2>& tags, const TagItemNamer& namer)
{
    tags.clear();
    std::vector<STagString> found = FindTagStrings(text);
    if (found.empty()) {
        return std::string(text);
    }
    // The copying below moves forward only, so the tags must come in text order rather than
    // grouped by kind.
    std::stable_sort(
        found.begin(), found.end(), [](const STagString& a, const STagString& b) { return a.position < b.position; });
    std::string out;
    std::size_t copied = 0;
    for (const STagString& tag : found) {
        const std::size_t position = std::size_t(tag.position);
        // `copied` is the source offset behind the last tag used. After a tag covering 0 to 30,
        // one found at 10 is skipped.
        if (position < copied) {
            continue;
        }
        out.append(text.substr(copied, position - copied));
        STagConversion converted = ConvertTagString(tag.tagText, tag.prototypeIndex, namer);
        if (converted.keepAsText) {
            out += converted.displayText;
        } else {
            // The range is taken from the output, where earlier tags have already changed length.
            // "Go <NAVI>Town<INFO>x</INFO></NAVI>!" becomes "Go Town!" with the range [3, 7). A
            // tag without display text still gets an entry, with start equal to end.
            const int start = int(out.size());
            out += converted.displayText;
            tags.push_back({ kTagPrototypes[std::size_t(tag.prototypeIndex)].kind, start, int(out.size()),
                std::move(converted.displayText), std::move(converted.dataText) });
        }
        copied = position + tag.tagText.size();
    }
    out.append(text.substr(copied));
    return out;
}

std::size_t MeasureTagListLine(std::string_view text, int width)
{
    // A negative width must become 0 before the cast, or it would turn into a huge limit.
    std::size_t limit = std::size_t(std::max(width, 0));
    std::size_t p = 0;
    while (p < text.size() && p < limit) {
        if (text[p] == '\n') {
            return p + 1;
        }
        const std::size_t code = CodeBytesAt(text, p);
        if (code != 0) {
            p += code;
            // Raising the limit by the bytes skipped makes a code free: at width 10, one 7-byte
            // colour code moves the limit to 17.
            limit += code;
        } else {
            p = UINextChar(text, p);
        }
    }
    return p > 0 ? p : UINextChar(text, 0);
}

std::vector<std::string> SplitTagListRows(std::string_view text, std::span<const STagInfoV2> tags, int width)
{
    std::vector<std::string> rows;
    std::size_t s = 0;
    while (true) {
        // The measured count is relative to `s`; adding `s` gives an offset comparable with the
        // tag ranges.
        const std::size_t g = s + MeasureTagListLine(text.substr(s), width);
        std::size_t e = g;
        for (const STagInfoV2& tag : tags) {
            const std::size_t start = std::size_t(tag.start);
            const std::size_t end = std::size_t(tag.end);
            // Only a cut strictly inside a range is moved. At width 10, a tag [8, 20) first moves
            // the cut from 10 back to 8; the next row starts at 8, would end at 18 and is extended
            // to 20.
            if (start < g && g < end) {
                // A display text wider than a whole row stays whole on a row of its own.
                e = start > s ? start : end;
                break;
            }
        }
        rows.emplace_back(text.substr(s, e - s));
        // Tested after the row is stored, so an empty text still yields a row and a final line
        // feed adds no empty one.
        if (e >= text.size()) {
            return rows;
        }
        s = e;
    }
}

std::string StripTagListTextCodes(std::string_view text, std::size_t length)
{
    // The length is applied before stripping, so codes count towards it: 10 bytes that begin with
    // a 7-byte code leave 3.
    const std::string_view head = text.substr(0, std::min(length, text.size()));
    std::string stripped;
    std::size_t p = 0;
    while (p < head.size()) {
        const std::size_t code = CodeBytesAt(head, p);
        if (code != 0) {
            p += code;
            continue;
        }
        // Stepping by whole characters keeps the second byte of a double-byte character from being
        // tested as the start of a code.
        const std::size_t next = UINextChar(head, p);
        stripped.append(head.substr(p, next - p));
        p = next;
    }
    return stripped;
}

int SnapToTagListTagStart(int offset, std::span<const STagInfoV2> tags)
{
    for (const STagInfoV2& tag : tags) {
        // Both comparisons are strict, so the edges stay put: for the range [3, 7), offset 5
        // becomes 3, while 3 and 7 are returned unchanged.
        if (tag.start < offset && offset < tag.end) {
            return tag.start;
        }
    }
    return offset;
}
