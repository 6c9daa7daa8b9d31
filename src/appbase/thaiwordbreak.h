#pragma once

#include "appbase/thailexicon.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

// Breaks Thai text (code page 874), which has no spaces between words, into segments with
// the help of the lexicon. Owned by the Thai language object, which loads it at start-up;
// nothing else asks it yet. Main thread only.
class CThaiWordBreak {
public:
    // Character classes of code page 874, one set of bits per byte value.
    static constexpr std::uint32_t kThai = 0x1;
    static constexpr std::uint32_t kLetterOrDigit = 0x2;
    static constexpr std::uint32_t kOpeningQuote = 0x4;
    static constexpr std::uint32_t kOpeningBracket = 0x10;
    static constexpr std::uint32_t kClosingBracket = 0x20;
    static constexpr std::uint32_t kQuestionMark = 0x40;
    static constexpr std::uint32_t kCannotBegin = 0x100; // written above or below the character before it
    static constexpr std::uint32_t kThaiVowelOrMark = 0x200;
    static constexpr std::uint32_t kPunctuation = 0x400;
    static constexpr std::uint32_t kLeadingVowel = 0x1000;
    static constexpr std::uint32_t kFollowingVowel = 0x2000;
    static constexpr std::uint32_t kOtherMark = 0x4000;
    static constexpr std::uint32_t kToneMark = 0x8000;
    static constexpr std::uint32_t kDigit = 0x10000;
    static constexpr std::uint32_t kConsonant = 0x20000;
    static constexpr std::uint32_t kCapital = 0x100000;
    static constexpr std::uint32_t kSmall = 0x200000;
    static constexpr std::uint32_t kSpace = 0x1000000;
    static constexpr std::uint32_t kSpecial = 0x2000000;
    // BreakText flag: letters, digits and punctuation stay together as one kind.
    static constexpr unsigned kJoinPunctuation = 2;
    static constexpr std::string_view kLexiconName = "..\\ftwrk.lex";

    CThaiWordBreak();

    // Replaces the lexicon by the one of "..\ftwrk.lex" below the data folder. True when the
    // lexicon object exists, which it always does; IsLoaded tells whether the file was read.
    bool Load();
    bool IsLoaded() const { return m_lexicon && m_lexicon->IsLoaded(); }
    CThaiLexicon& Lexicon() { return *m_lexicon; }

    // The length of the longest word at the start of `text` (it ends at the first zero byte);
    // 1000 for an empty text, 0 when no word begins there.
    std::size_t LongestMatch(std::string_view text) const;
    // Cuts the text (up to its first zero byte) into segments and returns their lengths, each
    // at most 255 (a longer segment is cut); at most `maxSegments` of them. Without a lexicon
    // it is loaded once more; empty when that fails too.
    std::vector<std::uint8_t> BreakText(std::string_view text, std::size_t maxSegments, unsigned flags);

    std::uint32_t ClassOf(std::uint8_t byte) const { return m_classes[byte]; }

private:
    std::size_t RunAt(std::string_view text, std::size_t at, unsigned flags) const;
    std::size_t ThaiRunAt(std::string_view text, std::size_t at) const;
    bool JoinsPrevious(std::string_view text, std::size_t at, unsigned flags) const;

    std::unique_ptr<CThaiLexicon> m_lexicon;
    std::array<std::uint32_t, 256> m_classes {};
};
