/*
 * Turns marked-up text into a flat list of pieces: coloured words, newlines and tagged blocks kept
 * as raw text. ParseRichTextMarkup cuts the text at '<' and the block end; the stretches between
 * go through the colour codes and are then split into words. A glue flag passes through these
 * steps and marks a first word that had no blank before it. ParseRichTextTag is a separate step
 * that reads the attributes and display text of one block.
 */
#include "ui/text/richtextmarkup.h"

#include "nlib/leadingint.h"
#include "ui/uimetrics.h"

#include <algorithm>

namespace {

constexpr std::string_view kBlanks = " \t";
constexpr std::string_view kWordEnds = " \t\n";
constexpr char kColorCaret = '^';

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string_view TrimChars(std::string_view text, std::string_view chars)
{
    const std::size_t first = text.find_first_not_of(chars);
    if (first == std::string_view::npos) {
        return {};
    }
    const std::size_t last = text.find_last_not_of(chars);
    return text.substr(first, last - first + 1);
}

// Pair `index` of a digit text: read as hexadecimal up to its first other character, 0 when it
// starts with none or lies beyond the text.
int HexPair(std::string_view digits, std::size_t index)
{
    // "ff8" gives 255, 8 and 0 for its three pairs: a lone digit counts as the low one, and a
    // missing pair as 0.
    const std::size_t at = index * 2;
    int value = 0;
    for (std::size_t k = at; k < at + 2 && k < digits.size(); ++k) {
        const int digit = HexDigit(digits[k]);
        if (digit < 0) {
            break;
        }
        value = value * 16 + digit;
    }
    return value;
}

void ReadColor(std::string_view digits, int& red, int& green, int& blue)
{
    red = HexPair(digits, 0);
    green = HexPair(digits, 1);
    blue = HexPair(digits, 2);
}

// The words of one plain stretch, with its colour runs.
int ParsePlainStretch(std::string_view stretch, std::vector<SRichTextPiece>& pieces)
{
    // Read before the trim, which removes the blank that decides it.
    int glue = !stretch.empty() && !IsBlank(stretch.front()) ? 1 : 0;
    const std::string_view s = TrimChars(stretch, kBlanks);
    std::size_t p = 0;
    while (true) {
        // Carets work in pairs: the first opens a run in its colour, the second ends it and its
        // own digits are skipped. Text after that is back to colour 0, 0, 0 until another caret.
        const std::size_t c = s.find(kColorCaret, p);
        if (c != p) {
            const std::size_t end = c == std::string_view::npos ? s.size() : c;
            glue = AppendRichTextWords(s.substr(p, end - p), glue, 0, 0, 0, pieces);
            if (c == std::string_view::npos) {
                return glue;
            }
        }
        const std::size_t n = s.find(kColorCaret, c + 1);
        const std::size_t textStart = std::min(c + kColorCodeBytes, s.size());
        // A caret inside the colour code itself would end the run before its start; the larger of
        // the two positions makes the run empty instead.
        const std::size_t textEnd = n == std::string_view::npos ? s.size() : std::max(n, textStart);
        int red = 0, green = 0, blue = 0;
        ReadColor(s.substr(c + 1, std::min<std::size_t>(6, s.size() - c - 1)), red, green, blue);
        glue = AppendRichTextWords(s.substr(textStart, textEnd - textStart), glue, red, green, blue, pieces);
        if (n == std::string_view::npos) {
            return glue;
        }
        p = n + kColorCodeBytes;
        // A closing code at the end of the stretch can put the position past the end, where substr
        // would throw.
        if (p >= s.size()) {
            return glue;
        }
    }
}

// The value of a quoted attribute from `from`; `next` is where reading goes on, npos when the
// value had no terminator (the list ends).
std::string_view QuotedValue(std::string_view body, std::size_t from, std::size_t& next)
{
    const std::size_t open = body.find('"', from);
    if (open == std::string_view::npos) {
        next = std::string_view::npos;
        return body.substr(std::min(from, body.size()));
    }
    const std::size_t close = body.find('"', open + 1);
    if (close == std::string_view::npos) {
        next = std::string_view::npos;
        return body.substr(open + 1);
    }
    next = close + 1;
    return body.substr(open + 1, close - open - 1);
}

// The value of a blank-delimited attribute from `from`, as QuotedValue. Without a blank to start
// it there is no value.
std::string_view BlankValue(std::string_view body, std::size_t from, std::size_t& next)
{
    // The value starts behind the first blank after the '=', so "color= ff0000 " gives "ff0000".
    const std::size_t open = body.find_first_of(kBlanks, from);
    if (open == std::string_view::npos) {
        next = std::string_view::npos;
        return {};
    }
    const std::size_t close = body.find_first_of(kBlanks, open + 1);
    if (close == std::string_view::npos) {
        next = std::string_view::npos;
        return body.substr(open + 1);
    }
    next = close + 1;
    return body.substr(open + 1, close - open - 1);
}

void ReadAttributes(std::string_view body, SRichTextTag& tag)
{
    std::size_t at = 0;
    while (at < body.size()) {
        const std::size_t equals = body.find('=', at);
        if (equals == std::string_view::npos) {
            return;
        }
        const std::string_view name = TrimChars(body.substr(at, equals - at), kBlanks);
        if (name.empty()) {
            return;
        }
        // Reading goes on at least one character behind the '=', or at npos, which ends the loop,
        // so each pass makes progress.
        std::size_t next = equals + 1;
        // A font value is not stored, but it must be read so that the next name starts behind it;
        // the same holds for size below.
        if (name == "image" || name == "link" || name == "font") {
            const std::string_view value = QuotedValue(body, equals + 1, next);
            if (name == "image") {
                tag.image = TrimChars(value, " \t\"");
            } else if (name == "link") {
                tag.link = TrimChars(value, " \t\"");
                // A link sets its own colour, so a color attribute counts only when it comes after
                // the link.
                tag.red = kRichLinkRed;
                tag.green = kRichLinkGreen;
                tag.blue = kRichLinkBlue;
            }
        } else if (name == "color" || name == "size") {
            const std::string_view value = BlankValue(body, equals + 1, next);
            if (name == "color" && !value.empty()) {
                ReadColor(value, tag.red, tag.green, tag.blue);
            }
        }
        at = next;
    }
}

} // namespace

int AppendRichTextWords(
    std::string_view text, int glue, int red, int green, int blue, std::vector<SRichTextPiece>& pieces)
{
    const std::string_view t = TrimChars(text, kBlanks);
    std::size_t pos = 0;
    while (pos < t.size()) {
        const std::size_t d = t.find_first_of(kWordEnds, pos);
        std::string_view word = t.substr(pos, (d == std::string_view::npos ? t.size() : d) - pos);
        // An empty word means a separator stands right here. A newline directly behind a word only
        // ends that word, while one at the start or after another separator becomes a piece:
        // "a\n\nb" gives a, a newline and b.
        if (word.empty()) {
            if (t[pos] != '\n') {
                pos = d + 1;
                continue;
            }
            word = "\n";
        }
        // A lone carriage return adds no piece and leaves the glue for the next word.
        if (word != "\r") {
            pieces.push_back({ std::string(word), glue, red, green, blue });
            glue = 0;
        }
        if (d == std::string_view::npos) {
            break;
        }
        pos = d + 1;
    }
    // Still the value passed in when no piece was added, so the caller can hand it to the next
    // run.
    return glue;
}

std::vector<SRichTextPiece> ParseRichTextMarkup(std::string_view text)
{
    std::vector<SRichTextPiece> pieces;
    std::size_t pos = 0;
    while (true) {
        const std::size_t lt = std::min(text.find('<', pos), text.size());
        // The returned glue is not needed, since each stretch works out its own from its first
        // character.
        ParsePlainStretch(text.substr(pos, lt - pos), pieces);
        if (lt == text.size()) {
            return pieces;
        }
        const std::size_t end = std::min(text.find(kRichTextBlockEnd, lt), text.size());
        // The piece keeps its '<' but not the end mark. Without an end mark the block takes the
        // rest of the text, and the next pass finds an empty stretch and returns.
        pieces.push_back({ std::string(text.substr(lt, end - lt)), 1, 0, 0, 0, true });
        pos = std::min(end + kRichTextBlockEnd.size(), text.size());
    }
}

SRichTextTag ParseRichTextTag(std::string_view text)
{
    SRichTextTag tag;
    const std::size_t first = text.find_first_not_of(kBlanks);
    const std::string_view t = first == std::string_view::npos ? std::string_view {} : text.substr(first);
    // Text that does not open with '<' is display text as a whole, without its leading blanks.
    if (t.empty() || t.front() != '<') {
        tag.displayText = t;
        return tag;
    }
    const std::size_t bodyStart = std::min(t.find_first_not_of('<'), t.size());
    // Without a '>' the attributes run to the end of the text and no display text is set.
    const std::size_t bodyEnd = std::min(t.find('>', bodyStart), t.size());
    ReadAttributes(t.substr(bodyStart, bodyEnd - bodyStart), tag);
    if (bodyEnd < t.size()) {
        const std::string_view after = t.substr(bodyEnd + 1);
        tag.displayText = after.substr(0, after.find('<'));
    }
    return tag;
}
