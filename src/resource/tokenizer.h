#pragma once

#include <istream>
#include <string>
#include <string_view>
#include <vector>

// CTokenizer splits a line of a text table into words at white space; "//" ends the line.
// Used by one reader at a time.
class CTokenizer {
public:
    static constexpr std::size_t kMaxWordBytes = 1023;
    static constexpr std::size_t kMaxLineBytes = 1023;

    // Replaces the words with those of `line`. A word written directly before "//" is
    // dropped with the comment; longer words are cut to kMaxWordBytes.
    void Split(std::string_view line);
    // Reads one line (cut to kMaxLineBytes) and splits it. False at the end of the stream.
    bool ReadLine(std::istream& in);

    const std::vector<std::string>& Words() const { return m_words; }
    // A word of the current line. An index outside the line shows the error box "Error in
    // CTokenizer :: operator []", then one box per word of the line, and gives an empty word.
    const std::string& operator[](std::size_t index) const;

private:
    std::vector<std::string> m_words;
};
