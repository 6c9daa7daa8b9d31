/*
 * Turns link markup in chat, mail and dialog text into readable text, and builds navigation links
 * in the other direction. Message templates go from ExpandMsgTags through FormatMsgStr, which
 * looks up the message, splits the arguments and has FormatHead fill one conversion for each.
 * Navigation links go from ConvertNaviLinkToText through FormatNaviLink to ParseNaviLink, which
 * relies on coordinates being exactly two base-62 digits, as MakeNaviLink writes them. The text
 * operations are static and share no state; constructing a CTagMgr registers the link converter
 * and destroying it removes that registration.
 */
#include "ui/text/tagmgr.h"

#include "gamedata/msgstringtable.h"
#include "gamedata/texttablereader.h"
#include "ui/uisupport.h"
#include "ui/window/uitags.h"
#include "ui/window/uitext.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>

CTagMgr* g_TagMgr = nullptr;

namespace {

// A character's index is its digit value, so encoder and decoder must share this order: 'a' is 10,
// 'A' is 36 and 'Z' is 61.
constexpr std::string_view kBase62Digits = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
// Two digits for x and two for y, directly before the closing tag.
constexpr std::size_t kNaviCoordBytes = 4;
constexpr std::string_view kMsgStrArg = "MsgStr(";
// Cap for widths and precisions taken from message texts, which keeps the digit sum from
// overflowing and the padding small.
constexpr int kMaxConversionNumber = 163;

// A conversion between '%' and its letter: flags, a width and a precision, nothing else.
struct SConversion {
    std::string flags;
    // -1 means not given, which differs from a given 0: "%.0f" rounds to a whole number, while
    // "%f" prints six decimals.
    int width = -1;
    int precision = -1;
};

// Leaves `number` untouched and answers false when no digit stands at `pos`. Digits past the cap
// are still consumed, so "99999" gives 163 and the cursor ends behind the last digit.
bool ReadConversionNumber(std::string_view text, std::size_t& pos, int& number)
{
    if (pos >= text.size() || text[pos] < '0' || text[pos] > '9') {
        return false;
    }
    number = 0;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
        number = std::min(kMaxConversionNumber, number * 10 + (text[pos] - '0'));
        ++pos;
    }
    return true;
}

std::optional<SConversion> ParseConversion(std::string_view text)
{
    SConversion conv;
    std::size_t pos = 0;
    while (pos < text.size() && Contains("-+ #0", std::string_view(&text[pos], 1))) {
        conv.flags += text[pos++];
    }
    ReadConversionNumber(text, pos, conv.width);
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        // A '.' without digits counts as precision 0, as in printf.
        conv.precision = 0;
        ReadConversionNumber(text, pos, conv.precision);
    }
    // Leftover characters, such as a length modifier or '*', reject the conversion, because they
    // would make printf expect a different argument from the one passed.
    if (pos != text.size()) {
        return std::nullopt;
    }
    return conv;
}

// The type of `value` must match `letter`: a C string for 's', an int for 'd', a double for 'f'.
// The format is rebuilt from the parsed parts, so no raw message text reaches snprintf.
template <class T> std::string FormatValue(const SConversion& conv, char letter, T value)
{
    // '#' is defined only for 'f' and '0' not for 's'; elsewhere they are left out.
    std::string format = "%";
    for (const char flag : conv.flags) {
        if ((flag != '#' || letter == 'f') && (flag != '0' || letter != 's')) {
            format += flag;
        }
    }
    if (conv.width >= 0) {
        format += std::to_string(conv.width);
    }
    if (conv.precision >= 0) {
        format += "." + std::to_string(conv.precision);
    }
    format += letter;
    // The first call only measures; the second writes into a buffer with one extra byte for the
    // terminator, which the resize then drops.
    const int needed = std::snprintf(nullptr, 0, format.c_str(), value);
    if (needed <= 0) {
        return {};
    }
    std::string out(std::size_t(needed) + 1, '\0');
    std::snprintf(out.data(), out.size(), format.c_str(), value);
    out.resize(std::size_t(needed));
    return out;
}

// The text a message argument stands for in a "%s" conversion.
std::string TextArgument(std::string_view arg)
{
    if (!Contains(arg, kMsgStrArg)) {
        return std::string(arg);
    }
    // Skips the prefix and drops the last character, the closing parenthesis: "MsgStr(12)" has 10
    // bytes, so 10 - 7 - 1 = 2 bytes, "12", are read. The size check keeps that subtraction from
    // wrapping below zero.
    const int id = arg.size() > kMsgStrArg.size() ? ReadLeadingInt(arg.substr(kMsgStrArg.size(), arg.size() - kMsgStrArg.size() - 1)) : 0;
    return GetMsgString(id);
}

// The head of a message text (literal text, then one conversion ending in `letter`) with the
// argument filled in. Message texts and arguments come from outside, so the head is never
// handed to printf: only a conversion this reader understands is formatted; any other gives
// nothing, the way an unknown letter does.
std::string FormatHead(std::string_view head, std::size_t percent, std::string_view arg)
{
    const char letter = head.back();
    // The caller guarantees that the letter comes after the '%', so the length cannot wrap; for
    // "%5d" it is 1 and the text is "5".
    const auto conv = ParseConversion(head.substr(percent + 1, head.size() - percent - 2));
    if (!conv) {
        return {};
    }
    std::string piece(head.substr(0, percent));
    switch (letter) {
    case 's':
        piece += FormatValue(*conv, 's', TextArgument(arg).c_str());
        break;
    case 'd':
        piece += FormatValue(*conv, 'd', ReadLeadingInt(arg));
        break;
    case 'f':
        piece += FormatValue(*conv, 'f', std::strtod(std::string(arg).c_str(), nullptr));
        break;
    default:
        return {};
    }
    // The cap covers the literal text in front of the conversion as well as the formatted value.
    return TruncateToBytes(piece, CTagMgr::kMaxPieceBytes);
}

} // namespace

CTagMgr::CTagMgr()
    : m_valid(true)
{
    SetNaviLinkConverter(&CTagMgr::ConvertNaviLinkToText);
}

CTagMgr::~CTagMgr()
{
    // Clears the converter only while it is still this class's own, so one registered later by
    // other code survives.
    if (GetNaviLinkConverter() == &CTagMgr::ConvertNaviLinkToText) {
        SetNaviLinkConverter(nullptr);
    }
}

std::string CTagMgr::EncodeBase62(std::int32_t number)
{
    auto n = static_cast<std::uint32_t>(number);
    std::string digits;
    do {
        digits += kBase62Digits[n % 62];
        n /= 62;
    } while (n >= 62);
    // Writes the leading digit even when it is zero, which gives the two-digit minimum: 5 becomes
    // "05", 100 becomes "1C" and 3843 becomes "ZZ".
    digits += kBase62Digits[n];
    std::reverse(digits.begin(), digits.end());
    return digits;
}

std::string CTagMgr::MakeNaviLink(std::string_view mapName, int x, int y)
{
    const auto coord = [](int value) {
        // The replacement value also fits two digits (1000 is "g8"), so the fixed-width coordinate
        // field stays intact.
        return EncodeBase62(value < 0 || value > kMaxNaviLinkCoord ? kNaviLinkNoCoord : value);
    };
    std::string link(kTagNaviLinkOpen);
    link += mapName;
    link += coord(x);
    link += coord(y);
    link += kTagNaviLinkClose;
    return link;
}

std::int32_t CTagMgr::DecodeBase62(std::string_view text)
{
    std::uint32_t sum = 0;
    for (const char c : text) {
        const std::size_t digit = kBase62Digits.find(c);
        sum = sum * 62u + (digit == std::string_view::npos ? 0u : std::uint32_t(digit));
    }
    return static_cast<std::int32_t>(sum);
}

bool CTagMgr::HasLinkTag(std::string_view text)
{
    // A lone opening or closing tag is enough, so half a link counts too.
    return Contains(text, kTagNaviLinkOpen) || Contains(text, kTagNaviLinkClose) || Contains(text, kTagItemLinkOpen)
        || Contains(text, kTagItemLinkClose);
}

std::string CTagMgr::GetNaviLinkPayload(std::string_view text)
{
    const std::size_t open = text.find(kTagNaviLinkOpen);
    if (open == std::string_view::npos) {
        return std::string(text);
    }
    std::string_view rest = text.substr(open);
    const std::size_t close = rest.find(kTagNaviLinkClose);
    if (close != std::string_view::npos) {
        rest = rest.substr(0, close + kTagNaviLinkClose.size());
    }
    return std::string(rest);
}

bool CTagMgr::ParseNaviLink(std::string_view text, std::string& name, int& x, int& y)
{
    const std::size_t close = text.find(kTagNaviLinkClose);
    if (close == std::string_view::npos) {
        return true;
    }
    // Keeps the subtraction below from wrapping around.
    if (close < kNaviCoordBytes) {
        return false;
    }
    // Coordinates are located backwards from the closing tag because the name has no terminator of
    // its own: "<NAVIL>town1C05</NAVIL>" gives "town", 100 and 5.
    const std::size_t coords = close - kNaviCoordBytes;
    x = DecodeBase62(text.substr(coords, 2));
    y = DecodeBase62(text.substr(coords + 2, 2));
    const std::string_view head = text.substr(0, coords);
    const std::size_t open = head.find(kTagNaviLinkOpen);
    if (open != std::string_view::npos) {
        name = std::string(head.substr(open + kTagNaviLinkOpen.size()));
    }
    return !name.empty();
}

std::string CTagMgr::FormatNaviLink(std::string_view text, bool bracketed)
{
    std::string name;
    int x = 0;
    int y = 0;
    // The result is ignored; whatever was not parsed keeps the defaults above, an empty name and
    // 0,0.
    ParseNaviLink(text, name, x, y);
    std::string shown = name;
    if (x <= 999 || y <= 999) {
        shown += " " + std::to_string(x) + "," + std::to_string(y);
    }
    if (bracketed) {
        shown = "<" + shown + ">";
    }
    if (shown.size() <= kMaxNaviTextBytes) {
        return shown;
    }
    // The name is free text, so it is the name that gives way and the brackets stay.
    std::string cut = TruncateToBytes(shown, kMaxNaviTextBytes - (bracketed ? 1 : 0));
    if (cut.size() > kMaxNaviTextBytes - (bracketed ? 1 : 0)) {
        cut.clear();
    }
    return bracketed ? cut + ">" : cut;
}

std::string CTagMgr::ConvertNaviLinkToText(std::string_view text)
{
    const std::size_t open = text.find(kTagNaviLinkOpen);
    if (open == std::string_view::npos) {
        return std::string(text);
    }
    const std::size_t close = text.find(kTagNaviLinkClose, open);
    if (close == std::string_view::npos) {
        return {};
    }
    const std::size_t end = close + kTagNaviLinkClose.size();
    return std::string(text.substr(0, open)) + FormatNaviLink(text.substr(open, end - open), true)
        + std::string(text.substr(end));
}

std::string CTagMgr::ExpandMsgTags(std::string_view text)
{
    std::string current(text);
    // The growth is bounded, not the text: a long mail body still has its templates expanded.
    const std::size_t limit = text.size() + kMaxExpandedBytes;
    // Each pass replaces one template, the first in the text, and searches again from the start,
    // which is how templates inside inserted messages get expanded. Size is checked before a pass,
    // so the last one may end above the limit.
    for (int pass = 0; pass < kMaxExpandPasses && current.size() <= limit; ++pass) {
        const std::size_t open = current.find(kTagMsgOpen);
        if (open == std::string::npos) {
            return pass == 0 ? std::string(text) : current;
        }
        const std::size_t innerStart = open + kTagMsgOpen.size();
        const std::size_t close = current.find(kTagMsgClose, innerStart);
        if (close == std::string::npos) {
            // Returns the original input, discarding replacements made by earlier passes.
            return std::string(text);
        }
        const std::string_view inner = std::string_view(current).substr(innerStart, close - innerStart);
        // `inner` views `current`, so the new text must be completely built before the assignment
        // replaces that storage.
        current = current.substr(0, open) + FormatMsgStr(inner, ReadLeadingInt(inner))
            + current.substr(close + kTagMsgClose.size());
    }
    return current;
}

std::string CTagMgr::FormatMsgStr(std::string_view inner, int id)
{
    std::string result = GetMsgString(id);
    const std::size_t comma = inner.find(',');
    if (comma == std::string_view::npos) {
        return result;
    }
    std::vector<std::string> args;
    SplitMsgArgs(inner.substr(comma + 1), args);
    // Each argument fills the first '%' still present: "Got %d %s" with "7,Apple" becomes "Got 7
    // %s", then "Got 7 Apple". Surplus arguments are ignored, and conversions without an argument
    // stay as written.
    for (const std::string& arg : args) {
        const std::size_t percent = result.find('%');
        if (percent == std::string::npos) {
            continue;
        }
        std::size_t letter = percent + 1;
        // Skips flags, digits and '.', which all sort below 'A', as well as bytes above 0x7F, so
        // the scan stops at the conversion letter.
        while (letter < result.size() && (std::uint8_t(result[letter]) < 'A' || std::uint8_t(result[letter]) > 0x7F)) {
            ++letter;
        }
        if (letter >= result.size()) {
            break;
        }
        // The tail is copied before `result` is overwritten and bypasses the cap in FormatHead.
        const std::string tail = result.substr(letter + 1);
        result = FormatHead(std::string_view(result).substr(0, letter + 1), percent, arg) + tail;
    }
    return result;
}

void CTagMgr::SplitMsgArgs(std::string_view text, std::vector<std::string>& pieces)
{
    // Empty pieces between commas are kept so that later arguments hold their position: "a,,b"
    // gives "a", "" and "b", while "a," gives just "a".
    for (std::size_t comma = text.find(','); comma != std::string_view::npos; comma = text.find(',')) {
        pieces.emplace_back(text.substr(0, comma));
        text.remove_prefix(comma + 1);
    }
    if (!text.empty()) {
        pieces.emplace_back(text);
    }
}

std::pair<bool, std::string> CTagMgr::StripNoReplyTag(std::string_view text)
{
    std::string out(text);
    const std::size_t at = out.find(kTagNewRow);
    if (at == std::string::npos) {
        return { false, out };
    }
    // Just the first marker goes: "<NR>hi<NR>" gives true and "hi<NR>".
    out.erase(at, kTagNewRow.size());
    return { true, out };
}
