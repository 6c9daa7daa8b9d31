#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

// The Thai word list of the word breaker: a dictionary of words (bytes of code page 874)
// packed into one block as a trie and searched in place. The same class builds the block
// from a word list and writes the lexicon file. Owned by the word breaker; main thread only.
//
// Lexicon file, little-endian: a 280-byte header, then the packed trie.
//   0   256  reserved, zero
//   256 2    767
//   258 1    2
//   259 1    0
//   260 4    word count W
//   264 4    node count N
//   268 4    check value N + 2W
//   272 4    length L of the packed trie
//   276 1    1
//   277 3    0
//   280 L    packed trie
//
// Packed trie (offsets are byte offsets into it; word characters are 0x20 or above, counts
// and flags below):
// - A child list is a run of 3-byte entries and one end byte. Entry: byte 0 = W x 0x80 +
//   bits 21-16 of the target's offset (bit 0x40 clear), then bits 15-8 and 7-0. End byte:
//   W x 0x80 + 0x40. W is 1 when the path to the list is a word. The root list is at 0.
// - An entry's target is a node record: either one character followed by its child list
//   (0xC0, an empty list with W = 1, for a leaf), or a chain of single-child characters:
//   a count n (2 to 31), then n characters, each optionally followed by a flag byte: 2 a
//   word ends after it, 4 the chain ends and the character's child list follows, 6 both.
// - Siblings are in ascending byte order; their records follow the list's end byte in that
//   order, each followed by the records of its own children.
class CThaiLexicon {
public:
    static constexpr std::size_t kHeaderBytes = 280;

    CThaiLexicon();
    ~CThaiLexicon();
    CThaiLexicon(const CThaiLexicon&) = delete;
    CThaiLexicon& operator=(const CThaiLexicon&) = delete;

    // Takes a whole lexicon file. False, with the lexicon left empty, when the header is short
    // or its check value is wrong, or the packed trie is shorter than the header says.
    bool LoadBytes(std::span<const std::uint8_t> file);
    // Reads a lexicon file through the file manager (`dataFolder`: the name is below "data\").
    bool LoadFile(std::string_view name, bool dataFolder = false);
    bool IsLoaded() const { return m_loaded; }

    // Whether the text is a word of the lexicon; false for the empty text. A text stops at
    // its first zero byte.
    bool IsWord(std::string_view text) const;
    // The length of the longest word the text begins with; 0 when none.
    std::size_t LongestMatch(std::string_view text) const;
    // Calls onWord(length) for every length at which a word that begins the text ends, from
    // the shortest up. The walk never reads outside the packed trie, whatever its bytes.
    template <class OnWord> void ForEachWordEnd(std::string_view text, OnWord&& onWord) const;

    // Building. AddWord is false for an empty word, a word already present or a byte below
    // 0x20 (which the packed form cannot hold).
    bool AddWord(std::string_view word);
    // Packs the words added so far into the trie, replacing what was loaded. False when the
    // trie would need offsets beyond 22 bits.
    bool Pack();
    // The header and the packed trie as one file. False when nothing is packed or the write
    // failed.
    bool WriteFile(std::string_view name) const;
    // The file bytes WriteFile writes.
    std::vector<std::uint8_t> FileBytes() const;

    std::span<const std::uint8_t> PackedData() const { return m_data; }
    std::uint32_t WordCount() const { return m_wordCount; }
    std::uint32_t NodeCount() const { return m_nodeCount; }

private:
    struct SBuildNode;
    struct SPacker;

    // One step of a walk: reads the list at `listOffset` for the entry whose record begins
    // with `character`; the record's offset, or nothing.
    bool FindEntry(std::size_t listOffset, std::uint8_t character, std::size_t& record) const;
    bool Has(std::size_t offset) const { return offset < m_data.size(); }
    void Clear();

    std::unique_ptr<SBuildNode> m_root;
    std::uint32_t m_wordCount = 0;
    std::uint32_t m_nodeCount = 0;
    std::vector<std::uint8_t> m_data;
    bool m_loaded = false;
};

template <class OnWord> void CThaiLexicon::ForEachWordEnd(std::string_view text, OnWord&& onWord) const
{
    text = text.substr(0, text.find('\0'));
    std::size_t list = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t record = 0;
        if (!FindEntry(list, static_cast<std::uint8_t>(text[at]), record)) {
            return;
        }
        if (m_data[record] >= 0x20) {
            ++at;
            if (!Has(record + 1)) {
                return;
            }
            if (m_data[record + 1] & 0x80) {
                onWord(at);
            }
            list = record + 1;
            continue;
        }
        // A chain: each character must match the text in turn.
        const std::size_t count = m_data[record];
        std::size_t cursor = record + 1;
        bool descended = false;
        for (std::size_t i = 0; i < count && at < text.size(); ++i) {
            if (!Has(cursor) || m_data[cursor] != static_cast<std::uint8_t>(text[at])) {
                return;
            }
            ++at;
            ++cursor;
            std::uint8_t flag = 0;
            if (Has(cursor) && m_data[cursor] < 0x20) {
                flag = m_data[cursor++];
            }
            if (flag & 2) {
                onWord(at);
            }
            if (flag & 4) {
                list = cursor;
                descended = true;
                break;
            }
        }
        if (!descended) {
            return;
        }
    }
}
