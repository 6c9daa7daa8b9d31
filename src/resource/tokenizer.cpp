/*
 * Cuts text lines into words that are kept until the next call. ReadLine fetches a line and limits
 * its length, Split rebuilds the word list in one pass, and operator[] looks words up, so a
 * reference to a word must not be held across the next line.
 */
#include "resource/tokenizer.h"

#include "resource/errorbox.h"

namespace {

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

} // namespace

void CTokenizer::Split(std::string_view line)
{
    m_words.clear();
    std::string word;
    bool inWord = true;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (!inWord) {
            if (IsSpace(c)) {
                continue;
            }
            inWord = true;
        }
        // Returning here skips the final push, so "ab //c" gives ab but "ab//c" gives no word. A
        // single slash is an ordinary character.
        if (c == '/' && i + 1 < line.size() && line[i + 1] == '/') {
            return;
        }
        if (IsSpace(c)) {
            // At index 0 the word is still empty; at a later index it holds at least one byte.
            if (i > 0) {
                m_words.push_back(std::move(word));
            }
            word.clear();
            inWord = false;
        } else if (word.size() < kMaxWordBytes) {
            word += c;
        }
    }
    if (!word.empty()) {
        m_words.push_back(std::move(word));
    }
}

bool CTokenizer::ReadLine(std::istream& in)
{
    std::string line;
    if (!std::getline(in, line)) {
        m_words.clear();
        return false;
    }
    if (line.size() > kMaxLineBytes) {
        line.resize(kMaxLineBytes);
    }
    Split(line);
    return true;
}

const std::string& CTokenizer::operator[](std::size_t index) const
{
    if (index < m_words.size()) {
        return m_words[index];
    }
    // The boxes show the whole line, a word at a time, so the author can find it in the file.
    ShowErrorBox("Error in CTokenizer :: operator []");
    for (const std::string& word : m_words) {
        ShowErrorBox(word);
    }
    // Static, because the returned reference must outlive the call.
    static const std::string empty;
    return empty;
}
