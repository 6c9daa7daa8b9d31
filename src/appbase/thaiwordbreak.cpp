/*
 * Cuts code page 874 text into segments by walking it from left to right. BreakText asks RunAt for
 * the length of the run at each position, and RunAt hands a run that starts with a Thai byte to
 * ThaiRunAt, which weighs the words the lexicon finds there. JoinsPrevious then decides whether
 * the run extends the last segment or opens a new one. These steps share the byte classes that the
 * constructor fills in, and the word search needs a loaded lexicon, which BreakText sees to.
 */
#include "appbase/thaiwordbreak.h"

#include <algorithm>

namespace {

// Both ends are included, and `classes` is a union of the header's class bits: 0x10002 for the
// digits is kDigit with kLetterOrDigit.
struct SClassRange {
    std::uint8_t first;
    std::uint8_t last;
    std::uint32_t classes;
};

// Byte values of code page 874 and their classes; bytes not listed have none.
constexpr SClassRange kClassRanges[] = {
    { 0x20, 0x20, 0x1000000 },
    { 0xA0, 0xA0, 0x1000000 },
    { 0x21, 0x27, 0x400 },
    { 0x2A, 0x2D, 0x400 },
    { 0x2F, 0x2F, 0x400 },
    { 0x3A, 0x3B, 0x400 },
    { 0x3D, 0x3D, 0x400 },
    { 0x40, 0x40, 0x400 },
    { 0x5C, 0x5C, 0x400 },
    { 0x5E, 0x60, 0x400 },
    { 0x7C, 0x7C, 0x400 },
    { 0x7E, 0x7E, 0x400 },
    { 0x85, 0x85, 0x400 },
    { 0x95, 0x97, 0x400 },
    { 0xDC, 0xDC, 0x400 },
    { 0xDF, 0xDF, 0x400 },
    { 0xEF, 0xEF, 0x400 },
    { 0xF9, 0xFA, 0x400 },
    { 0x28, 0x28, 0x10 },
    { 0x3C, 0x3C, 0x10 },
    { 0x5B, 0x5B, 0x10 },
    { 0x7B, 0x7B, 0x10 },
    { 0x29, 0x29, 0x20 },
    { 0x3E, 0x3E, 0x20 },
    { 0x5D, 0x5D, 0x20 },
    { 0x7D, 0x7D, 0x20 },
    { 0x2E, 0x2E, 0x404 },
    { 0x30, 0x39, 0x10002 },
    { 0x3F, 0x3F, 0x40 },
    { 0x41, 0x5A, 0x100002 },
    { 0x61, 0x7A, 0x200002 },
    { 0x80, 0x80, 0x20001 },
    { 0x90, 0x90, 0x20001 },
    { 0xA1, 0xCE, 0x20001 },
    { 0x81, 0x84, 0x101 },
    { 0xD4, 0xD9, 0x101 },
    { 0xFB, 0xFD, 0x101 },
    { 0x86, 0x89, 0x8101 },
    { 0x8B, 0x8E, 0x8101 },
    { 0x9B, 0x9E, 0x8101 },
    { 0xE8, 0xEB, 0x8101 },
    { 0x8A, 0x8A, 0x4101 },
    { 0x8F, 0x8F, 0x4101 },
    { 0x98, 0x9A, 0x4101 },
    { 0x9F, 0x9F, 0x4101 },
    { 0xD1, 0xD1, 0x4101 },
    { 0xDA, 0xDA, 0x4101 },
    { 0xE7, 0xE7, 0x4101 },
    { 0xEC, 0xEE, 0x4101 },
    { 0x91, 0x91, 0x414 },
    { 0x93, 0x93, 0x414 },
    { 0x92, 0x92, 0x424 },
    { 0x94, 0x94, 0x424 },
    { 0xCF, 0xCF, 0x201 },
    { 0xD0, 0xD0, 0x2001 },
    { 0xD2, 0xD3, 0x2001 },
    { 0xE5, 0xE5, 0x2001 },
    { 0xDB, 0xDB, 0x2000000 },
    { 0xE0, 0xE4, 0x1001 },
    { 0xE6, 0xE6, 0x1 },
    { 0xF0, 0xF8, 0x10001 },
};

// As the length after a candidate that uses up the text, this outscores every other split, whose
// two parts can add up to no more than the text itself.
constexpr std::size_t kEmptyText = 1000;
// Word ends arrive shortest first, so past this limit it is the longer ones that are dropped.
constexpr std::size_t kMaxCandidates = 100;
constexpr std::size_t kMaxSegmentBytes = 255;
// This byte has no entry in the class table, so JoinsPrevious has to compare the value itself.
constexpr std::uint8_t kRepeatedSyllable = 0xDD;
// Its classes include kCannotBegin, so ThaiRunAt needs a separate test to stop before it;
// JoinsPrevious then still adds it to the segment.
constexpr std::uint8_t kSilentMark = 0xEC;

std::uint8_t ByteAt(std::string_view text, std::size_t at)
{
    return static_cast<std::uint8_t>(text[at]);
}

} // namespace

CThaiWordBreak::CThaiWordBreak()
    : m_lexicon(std::make_unique<CThaiLexicon>())
{
    for (const SClassRange& range : kClassRanges) {
        // The counter is wider than a byte, so a range ending at 0xFF would end too. Entries
        // assign rather than merge, so ranges must not overlap.
        for (unsigned byte = range.first; byte <= range.last; ++byte) {
            m_classes[byte] = range.classes;
        }
    }
}

std::size_t CThaiWordBreak::LongestMatch(std::string_view text) const
{
    // Cutting first makes a text that starts with a zero byte count as empty, giving 1000 where
    // the lexicon would give 0.
    text = text.substr(0, text.find('\0'));
    return text.empty() ? kEmptyText : m_lexicon->LongestMatch(text);
}

// With flags 0, "ab, c" gives 4 and 1: the comma runs on with the letters and the space stays with
// the run before it. With kJoinPunctuation it gives 2, 2 and 1.
std::vector<std::uint8_t> CThaiWordBreak::BreakText(std::string_view text, std::size_t maxSegments, unsigned flags)
{
    text = text.substr(0, text.find('\0'));
    if (text.empty() || maxSegments == 0) {
        return {};
    }
    if (!IsLoaded()) {
        Load();
    }
    if (!IsLoaded()) {
        return {};
    }
    std::vector<std::size_t> segments;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t run = RunAt(text, at, flags);
        // JoinsPrevious reads the byte before `at`, so it must not be asked for the first run.
        if (!segments.empty() && JoinsPrevious(text, at, flags)) {
            segments.back() += run;
        } else {
            segments.push_back(run);
        }
        // A run is at least one byte long, which is what ends this loop.
        at += run;
    }
    // Lengths are single bytes; a longer segment goes out in parts.
    std::vector<std::uint8_t> lengths;
    for (std::size_t segment : segments) {
        // A segment of 300 goes out as 255 and 45. Once `maxSegments` lengths are out, the rest of
        // the text is dropped.
        while (segment > 0 && lengths.size() < maxSegments) {
            const std::size_t part = std::min(segment, kMaxSegmentBytes);
            lengths.push_back(static_cast<std::uint8_t>(part));
            segment -= part;
        }
    }
    return lengths;
}

std::size_t CThaiWordBreak::RunAt(std::string_view text, std::size_t at, unsigned flags) const
{
    const std::uint32_t first = ClassOf(ByteAt(text, at));
    std::size_t end = at + 1;
    // Line ends have no class, so without the pair test CR and LF would become two segments.
    if (first & kThai) {
        end = at + ThaiRunAt(text, at);
    } else if (text[at] == '\r' && end < text.size() && text[end] == '\n') {
        ++end;
    } else {
        // Punctuation runs on with letters and digits by default, but with brackets and question
        // marks under kJoinPunctuation. A byte in neither group leaves `group` 0 and stands alone.
        const std::uint32_t together = flags & kJoinPunctuation ? kLetterOrDigit : kLetterOrDigit | kPunctuation;
        const std::uint32_t marks
            = kOpeningBracket | kClosingBracket | kQuestionMark | (flags & kJoinPunctuation ? kPunctuation : 0);
        const std::uint32_t group = first & together ? together : first & marks ? marks : 0;
        while (group && end < text.size() && (ClassOf(ByteAt(text, end)) & group)) {
            ++end;
        }
    }
    // Spaces go to the run before them, so a later run does not start with one.
    while (end < text.size() && (ClassOf(ByteAt(text, end)) & kSpace)) {
        ++end;
    }
    return end - at;
}

std::size_t CThaiWordBreak::ThaiRunAt(std::string_view text, std::size_t at) const
{
    const std::string_view rest = text.substr(at);
    std::vector<std::size_t> candidates;
    m_lexicon->ForEachWordEnd(rest, [&](std::size_t length) {
        // A word end followed by a mark written above or below is no place to cut: the mark would
        // lose its character.
        const bool markFollows = length < rest.size() && (ClassOf(ByteAt(rest, length)) & kCannotBegin);
        if (!markFollows && candidates.size() < kMaxCandidates) {
            candidates.push_back(length);
        }
    });

    std::size_t chosen = 0;
    if (candidates.size() > 1) {
        // The run that leaves the longest word after it; on a tie the more even split.
        std::size_t bestScore = 0;
        std::size_t bestLarger = 0;
        // Longest first, so a full tie goes to the shorter run. With candidates 3 and 5, where a
        // word of 4 follows the 3 and none follows the 5, the scores are 7 and 6 and 3 is chosen.
        for (auto it = candidates.rbegin(); it != candidates.rend(); ++it) {
            const std::size_t length = *it;
            const std::size_t next = LongestMatch(rest.substr(length));
            // A following match of 0 or 1 counts as 1, so a lone character earns no more than no
            // word at all.
            const std::size_t score = next < 2 ? length + 1 : length + next;
            const std::size_t larger = std::max(length, next);
            if (chosen == 0 || score > bestScore || (score == bestScore && larger <= bestLarger)) {
                chosen = length;
                bestScore = score;
                bestLarger = larger;
            }
        }
    } else if (candidates.size() == 1) {
        chosen = candidates.front();
        if (chosen < rest.size() && m_lexicon->LongestMatch(rest.substr(chosen)) == 0) {
            // No word follows: a shorter start may let a word run past this one's end.
            for (std::size_t start = 1; start < chosen; ++start) {
                // For a word of 5, a word of 4 starting at 2 reaches 6, so the run is cut to 2 and
                // that word is found next.
                if (start + m_lexicon->LongestMatch(rest.substr(start)) > chosen) {
                    chosen = start;
                    break;
                }
            }
        }
    }
    // A choice of 1 also goes on to the code below, so that a single character still takes its
    // marks along.
    if (chosen > 1) {
        return chosen;
    }
    // One character with the marks and following vowels written with it.
    std::size_t end = 1;
    while (end < rest.size() && ByteAt(rest, end) != kSilentMark
        && (ClassOf(ByteAt(rest, end)) & (kCannotBegin | kFollowingVowel))) {
        ++end;
    }
    return end;
}

// Precondition: `at` is above 0. It looks only at the bytes on either side of the cut, not at the
// whole runs.
bool CThaiWordBreak::JoinsPrevious(std::string_view text, std::size_t at, unsigned flags) const
{
    const std::uint8_t before = ByteAt(text, at - 1);
    const std::uint32_t previous = ClassOf(before);
    const std::uint32_t current = ClassOf(ByteAt(text, at));
    if (before == kRepeatedSyllable || (current & kSpace)) {
        return true;
    }
    if ((previous & kThai) && ((current & (kCannotBegin | kFollowingVowel)) || text[at] == '.')) {
        return true;
    }
    // The space test comes after the Thai one and before the rest, so a space keeps the bracket
    // and punctuation rules below from joining across it.
    if (previous & kSpace) {
        return false;
    }
    // Here like joins like, so "(ab)" stays three segments.
    if (flags & kJoinPunctuation) {
        constexpr std::uint32_t marks = kPunctuation | kOpeningBracket | kClosingBracket | kQuestionMark;
        return ((previous & kLetterOrDigit) && (current & kLetterOrDigit)) || ((previous & marks) && (current & marks))
            || ((previous & kLeadingVowel) && (current & kThai));
    }
    // Closing marks cling to what precedes them and an opening bracket to what follows, so "(ab)"
    // becomes one segment of 4.
    return (current & (kClosingBracket | kQuestionMark | kPunctuation)) || (previous & kOpeningBracket)
        || ((previous & kLeadingVowel) && (current & kThai))
        || ((previous & kPunctuation) && (current & kLetterOrDigit));
}
