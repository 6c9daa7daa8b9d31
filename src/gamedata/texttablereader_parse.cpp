// The parsers of the text table readers: bytes in, fields out, no file and no global, so
// that they can be fuzzed alone.
#include "gamedata/texttablereader.h"

#include <limits>

namespace {

bool IsComment(const char* text)
{
    return text[0] == '/' && text[1] == '/';
}

} // namespace

void SplitHashDelimitedText(char* text, std::size_t sizeBytes, HashTableMode mode, std::vector<const char*>& fields)
{
    char* start = text;
    for (std::size_t i = 0; i < sizeBytes; ++i) {
        char& byte = text[i];
        if (byte == '\n') {
            start = &byte + 1;
        } else if (byte == '\r') {
            byte = '\0';
            if (mode != HashTableMode::Fields && *start != '\0' && !IsComment(start)) {
                fields.push_back(start);
            }
            start = &byte + 1;
        } else if (byte == '#' && !IsComment(start)) {
            byte = '\0';
            fields.push_back(start);
            if (mode == HashTableMode::BlockMarks) {
                fields.push_back(nullptr);
            }
            start = &byte + 1;
        }
    }
}

void ParseIntegerList(std::string_view text, std::vector<std::int32_t>& numbers)
{
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char byte = text[i];
        if (byte == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            while (i + 1 < text.size() && text[i + 1] != '\r' && text[i + 1] != '\n') {
                ++i;
            }
            start = i + 1;
        } else if (byte == '\t' || byte == ' ') {
            // Every separator ends a number: two in a row stand for a 0, which keeps the
            // records of a fixed count of numbers where their writer put them.
            numbers.push_back(ReadLeadingInt(text.substr(start, i - start)));
            start = i + 1;
        } else if (byte == '\r' || byte == '\n') {
            start = i + 1;
        }
    }
}

bool IsDigitText(std::string_view text)
{
    for (const char byte : text) {
        if (byte < '0' || byte > '9') {
            return false;
        }
    }
    return true;
}
