#pragma once

#include <array>
#include <climits>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The forbidden words of the service ("manner.txt"), which names, titles and chat lines are
// checked against and masked with '*'. Letters A to Z match in either case; texts are stepped
// by characters in the language's code page, so a double-byte character is never split and
// its bytes are never changed; item links ("<ITEML>" ... "</ITEML>") are left alone. Main
// thread only.
class CMannerWords {
public:
    CMannerWords() { m_oneByteWord.fill(kNone); }

    // Appends a word (already lowercased); an empty word, or one already listed, is skipped:
    // an identical earlier word always matches first, so reloading changes no result.
    void Add(std::string word);
    void Clear();
    const std::vector<std::string>& Words() const { return m_words; }

    // The first listed word that the text starts with at `pos`, or null.
    const std::string* MatchAt(std::string_view text, std::size_t pos) const;

private:
    static constexpr std::uint32_t kNone = UINT32_MAX;

    std::vector<std::string> m_words; // in the order they were read
    // Only candidates are compared: the one-byte word of each byte, and the longer words by
    // their first two bytes, each bucket in list order (made with the first such word).
    std::array<std::uint32_t, 256> m_oneByteWord;
    std::vector<std::vector<std::uint32_t>> m_byFirstTwoBytes;
};

extern CMannerWords g_MannerWords;

// Reads the '#'-table (the language folder's copy first) and appends every field that holds
// more than blanks and tabs, lowercased; leading blanks stay part of the word. False when the
// file does not open.
bool LoadMannerWords(std::string_view fileName);

// Lower-cases the single-byte letters A to Z in place, stepping by characters of the
// language's code page; returns the text.
char* ToLowerAscii(char* text);
std::string& ToLowerAscii(std::string& text);

// Whether the text holds no listed word outside item links; the empty text is free.
bool IsFreeOfMannerWords(std::string_view text);
bool HasMannerWord(std::string_view text);

// Replaces every listed word by one '*' per character (so the text never grows). The buffer
// form works in place on a NUL-terminated text; a null buffer is left alone.
void FilterMannerWords(char* buffer);
void FilterMannerWords(std::string& text);
