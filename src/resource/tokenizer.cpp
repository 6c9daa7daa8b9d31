#include "resource/tokenizer.h"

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
        if (c == '/' && i + 1 < line.size() && line[i + 1] == '/') {
            return;
        }
        if (IsSpace(c)) {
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
