/*
 * Keeps a list of unwanted words and finds or masks them in texts, ignoring ASCII case and leaving
 * item links alone. LoadMannerWords fills the shared g_MannerWords with lowercased words; until
 * then each text counts as free of them. Checks and filters both run ScanForWords on a lowercased
 * copy, which asks MatchAt at one character start after another. Lowercasing keeps the length, so
 * positions found in the copy also hold in the original text.
 */
#include "gamedata/mannerwords.h"

#include "gamedata/gamedatahooks.h"
#include "gamedata/texttablereader.h"
#include "platform/codepage.h"

#include <algorithm>
#include <cstring>

CMannerWords g_MannerWords;

namespace {

constexpr std::string_view kLinkOpen = "<iteml>";
constexpr std::string_view kLinkClose = "</iteml>";

// The first occurrence of `tag` at a character start at or after `from`.
std::size_t FindAtCharacter(int codePage, std::string_view text, std::string_view tag, std::size_t from)
{
    // Stepping by whole characters keeps a trail byte of a double-byte character from passing for
    // the start of the tag. Near the end compare takes fewer bytes, so it cannot read past the
    // text.
    for (std::size_t pos = from; pos < text.size(); pos = plat::CharNext(codePage, text, pos)) {
        if (text.compare(pos, tag.size(), tag) == 0) {
            return pos;
        }
    }
    return std::string_view::npos;
}

// Bucket number of a text of at least two bytes: "ab" gives 0x6162. The casts matter where char is
// signed, as a byte from 0x80 up would otherwise become a huge index.
std::size_t FirstTwoBytes(std::string_view text)
{
    return static_cast<std::size_t>(static_cast<std::uint8_t>(text[0])) << 8 | static_cast<std::uint8_t>(text[1]);
}

void LowerLetters(char* text, std::size_t size)
{
    const int codePage = LanguageCodePage();
    const std::string_view view(text, size);
    // Only character starts are tested, so a trail byte that happens to lie between 'A' and 'Z'
    // keeps its value and the character stays intact.
    for (std::size_t pos = 0; pos < size; pos = plat::CharNext(codePage, view, pos)) {
        if (text[pos] >= 'A' && text[pos] <= 'Z') {
            text[pos] = static_cast<char>(text[pos] + 32);
        }
    }
}

// Walks the lowercased copy of a text and reports every listed word outside item links to
// `onMatch(start, end, characters)`, which answers whether to go on. A match is passed over
// whole; without one the walk moves by one character.
template <class OnMatch> void ScanForWords(std::string_view lowered, OnMatch onMatch)
{
    const int codePage = LanguageCodePage();
    std::size_t nextOpen = 0;
    std::size_t nextClose = 0;
    bool searched = false;
    std::size_t cursor = 0;
    while (cursor < lowered.size()) {
        // Links that follow each other directly are all passed over.
        for (;;) {
            // A tag position is searched again only once the cursor has passed it, and npos stays,
            // since a tag not found from here is not found further on either.
            if (!searched || (nextOpen != std::string_view::npos && nextOpen < cursor)) {
                nextOpen = FindAtCharacter(codePage, lowered, kLinkOpen, cursor);
            }
            if (!searched || (nextClose != std::string_view::npos && nextClose < cursor)) {
                nextClose = FindAtCharacter(codePage, lowered, kLinkClose, cursor);
            }
            searched = true;
            // A link without a closing tag is not skipped; its text is scanned like any other.
            if (nextOpen != cursor || nextClose == std::string_view::npos) {
                break;
            }
            // In "<iteml>x</iteml>bad" the opening tag is at 0 and the closing one at 8, so the
            // scan resumes at 16.
            cursor = nextClose + kLinkClose.size();
        }
        if (cursor >= lowered.size()) {
            break;
        }
        const std::string* word = g_MannerWords.MatchAt(lowered, cursor);
        if (!word) {
            cursor = plat::CharNext(codePage, lowered, cursor);
            continue;
        }
        // The matched bytes are the word's, so stepping its characters in the copy lands
        // where the word ends.
        const std::size_t start = cursor;
        std::size_t characters = 0;
        for (std::size_t inWord = 0; inWord < word->size(); inWord = plat::CharNext(codePage, *word, inWord)) {
            cursor = plat::CharNext(codePage, lowered, cursor);
            ++characters;
        }
        if (!onMatch(start, cursor, characters)) {
            return;
        }
    }
}

// Masks the words of `text` and returns the masked text.
std::string Filtered(std::string_view text)
{
    std::string lowered(text);
    ToLowerAscii(lowered);
    std::string result(text);
    std::size_t removed = 0;
    ScanForWords(lowered, [&](std::size_t start, std::size_t end, std::size_t characters) {
        // Each character becomes one '*', so a double-byte one shrinks the result by a byte. After
        // one such match at 0, removed is 1 and a match at byte 4 of the copy is replaced at 3.
        result.replace(start - removed, end - start, characters, '*');
        removed += (end - start) - characters;
        return true;
    });
    return result;
}

} // namespace

// Stores the word as given, so callers lowercase it first. A duplicate is dropped and the earlier
// entry keeps its index.
void CMannerWords::Add(std::string word)
{
    if (word.empty()) {
        return;
    }
    const auto index = static_cast<std::uint32_t>(m_words.size());
    if (word.size() == 1) {
        std::uint32_t& slot = m_oneByteWord[static_cast<std::uint8_t>(word[0])];
        if (slot != kNone) {
            return;
        }
        slot = index;
    } else {
        // The 65536 buckets are made with the first longer word; MatchAt checks for their absence.
        if (m_byFirstTwoBytes.empty()) {
            m_byFirstTwoBytes.resize(256 * 256);
        }
        std::vector<std::uint32_t>& bucket = m_byFirstTwoBytes[FirstTwoBytes(word)];
        if (std::any_of(bucket.begin(), bucket.end(), [&](std::uint32_t listed) { return m_words[listed] == word; })) {
            return;
        }
        // Indexes only grow, so each bucket stays in ascending order, which MatchAt relies on to
        // stop early.
        bucket.push_back(index);
    }
    m_words.push_back(std::move(word));
}

// The lookup tables hold indexes into m_words, so all three have to be emptied together.
void CMannerWords::Clear()
{
    m_words.clear();
    m_oneByteWord.fill(kNone);
    m_byFirstTwoBytes.clear();
}

// Among the words that fit here the one added first wins, not the longest: with "ab" added before
// "abc", the text "abc" is masked as "**c". The pointer refers to the list's own entry and does
// not outlive a Clear.
const std::string* CMannerWords::MatchAt(std::string_view text, std::size_t pos) const
{
    if (pos >= text.size()) {
        return nullptr;
    }
    const std::string_view rest = text.substr(pos);
    std::uint32_t first = m_oneByteWord[static_cast<std::uint8_t>(rest[0])];
    if (rest.size() > 1 && !m_byFirstTwoBytes.empty()) {
        for (const std::uint32_t index : m_byFirstTwoBytes[FirstTwoBytes(rest)]) {
            // Later entries cannot beat the one-byte word already found. Without one, first is
            // kNone, which has to compare above every real index.
            if (index > first) {
                break;
            }
            if (rest.starts_with(m_words[index])) {
                first = index;
                break;
            }
        }
    }
    return first != kNone ? &m_words[first] : nullptr;
}

// Adds to the words already listed rather than replacing them, and adds whatever fields were read
// even when the result is false.
bool LoadMannerWords(std::string_view fileName)
{
    TableBufferList owner;
    std::vector<const char*> fields;
    const bool loaded = LoadHashDelimitedTable(owner, fields, fileName, HashTableMode::FieldsAndLineEnds);
    for (const char* field : fields) {
        std::string word(field);
        // Skips empty fields and those of only spaces and tabs; a kept word retains its
        // surrounding blanks.
        if (word.find_first_not_of(" \t") != std::string::npos) {
            g_MannerWords.Add(std::move(ToLowerAscii(word)));
        }
    }
    return loaded;
}

char* ToLowerAscii(char* text)
{
    LowerLetters(text, std::strlen(text));
    return text;
}

std::string& ToLowerAscii(std::string& text)
{
    LowerLetters(text.data(), text.size());
    return text;
}

bool IsFreeOfMannerWords(std::string_view text)
{
    std::string lowered(text);
    ToLowerAscii(lowered);
    bool free = true;
    ScanForWords(lowered, [&free](std::size_t, std::size_t, std::size_t) {
        free = false;
        // One match settles the answer, so the scan stops here.
        return false;
    });
    return free;
}

bool HasMannerWord(std::string_view text)
{
    return !IsFreeOfMannerWords(text);
}

void FilterMannerWords(char* buffer)
{
    if (!buffer) {
        return;
    }
    const std::string result = Filtered(buffer);
    // Fits in place with its terminator, because a mask has at most one '*' per byte it replaces.
    std::memcpy(buffer, result.c_str(), result.size() + 1);
}

void FilterMannerWords(std::string& text)
{
    text = Filtered(text);
}
