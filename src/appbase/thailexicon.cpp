/*
 * Keeps a word list as a build tree for adding words and as a packed byte trie for lookup and
 * storage. AddWord changes only the tree and the counts; Pack turns the tree into m_data, which
 * FindEntry reads and FileBytes writes out behind a header. LoadBytes fills m_data straight from a
 * file and leaves the tree empty. After adding words, Pack must run before FileBytes, or the
 * header counts and the packed data disagree.
 */
#include "appbase/thailexicon.h"

#include "nlib/bytereader.h"

#include <algorithm>

namespace {

constexpr std::uint16_t kFileMagic = 767;
constexpr std::uint8_t kFileVersion = 2;
constexpr std::size_t kWordCountAt = 260;
constexpr std::size_t kEntryBytes = 3;
constexpr std::uint8_t kWordBit = 0x80;
constexpr std::uint8_t kEndBit = 0x40;
constexpr std::uint8_t kLeaf = kWordBit | kEndBit;
constexpr std::uint8_t kChainWordEnd = 2;
constexpr std::uint8_t kChainDescends = 4;
// Must stay below kFirstCharacter: a record's first byte under 0x20 is a chain length, any other
// is a character.
constexpr std::size_t kMaxChain = 31;
// An entry has 22 bits for an offset, since the top two bits of its first byte are flags.
constexpr std::size_t kMaxOffset = 0x3FFFFF;
constexpr std::uint8_t kFirstCharacter = 0x20;

void PutU32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        out[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

} // namespace

struct CThaiLexicon::SBuildNode {
    std::uint8_t character = 0;
    bool isWord = false;
    // Sorted by character.
    std::vector<std::unique_ptr<SBuildNode>> children;
};

// Writes the build tree depth first; records follow their list, so every offset is known
// when its entry is patched.
struct CThaiLexicon::SPacker {
    using Children = std::vector<std::unique_ptr<SBuildNode>>;

    bool PackList(const Children& list, bool pathIsWord);
    bool PackRecord(const SBuildNode& node, bool isLast);
    bool PackChain(const SBuildNode& first);

    std::vector<std::uint8_t> out;
};

CThaiLexicon::CThaiLexicon()
    : m_root(std::make_unique<SBuildNode>())
{
}

CThaiLexicon::~CThaiLexicon() = default;

void CThaiLexicon::Clear()
{
    m_root = std::make_unique<SBuildNode>();
    m_wordCount = 0;
    m_nodeCount = 0;
    m_data.clear();
    m_loaded = false;
}

bool CThaiLexicon::LoadBytes(std::span<const std::uint8_t> file)
{
    Clear();
    NByteReader reader(file);
    reader.Seek(kWordCountAt);
    const std::uint32_t words = reader.ReadU32();
    const std::uint32_t nodes = reader.ReadU32();
    const std::uint32_t check = reader.ReadU32();
    const std::uint32_t length = reader.ReadU32();
    // The size test comes before the subtraction below, which would wrap around for a file shorter
    // than the header. The checksum ties the counts together: 3 words and 10 nodes need 16.
    if (reader.Failed() || file.size() < kHeaderBytes || nodes + 2 * words != check) {
        return false;
    }
    // The packed trie must be all there before anything walks it.
    if (length > file.size() - kHeaderBytes) {
        return false;
    }
    m_data.assign(file.begin() + kHeaderBytes, file.begin() + kHeaderBytes + length);
    m_wordCount = words;
    m_nodeCount = nodes;
    m_loaded = true;
    return true;
}

bool CThaiLexicon::FindEntry(std::size_t listOffset, std::uint8_t character, std::size_t& record) const
{
    // An entry is three bytes, flags and offset high part first: 81 02 03 (hex) has the word bit
    // and points to 0x010203. Entries that point outside the data are skipped, and the walk ends
    // at the end bit or the end of the data.
    for (std::size_t entry = listOffset; Has(entry) && !(m_data[entry] & kEndBit); entry += kEntryBytes) {
        if (!Has(entry + 2)) {
            return false;
        }
        const std::size_t target = static_cast<std::size_t>(m_data[entry] & 0x3F) << 16
            | static_cast<std::size_t>(m_data[entry + 1]) << 8 | m_data[entry + 2];
        if (!Has(target)) {
            continue;
        }
        const bool isChain = m_data[target] < kFirstCharacter;
        if (isChain && !Has(target + 1)) {
            continue;
        }
        if (m_data[isChain ? target + 1 : target] == character) {
            record = target;
            return true;
        }
    }
    return false;
}

bool CThaiLexicon::IsWord(std::string_view text) const
{
    text = text.substr(0, text.find('\0'));
    bool isWord = false;
    // The last length reported wins, here and in LongestMatch, so word ends must come shortest
    // first.
    ForEachWordEnd(text, [&](std::size_t length) { isWord = length == text.size(); });
    return isWord && !text.empty();
}

std::size_t CThaiLexicon::LongestMatch(std::string_view text) const
{
    std::size_t longest = 0;
    ForEachWordEnd(text, [&](std::size_t length) { longest = length; });
    return longest;
}

bool CThaiLexicon::AddWord(std::string_view word)
{
    if (word.empty()) {
        return false;
    }
    SBuildNode* node = m_root.get();
    for (const char byte : word) {
        // Unsigned, so that Thai bytes above 0x7F pass the control character test and sort after
        // ASCII.
        const auto character = static_cast<std::uint8_t>(byte);
        if (character < kFirstCharacter) {
            return false;
        }
        auto& children = node->children;
        // Keeping the children sorted makes the packed bytes independent of the order in which
        // words are added.
        auto at = std::lower_bound(children.begin(), children.end(), character,
            [](const std::unique_ptr<SBuildNode>& child, std::uint8_t c) { return child->character < c; });
        if (at == children.end() || (*at)->character != character) {
            auto made = std::make_unique<SBuildNode>();
            made->character = character;
            at = children.insert(at, std::move(made));
            ++m_nodeCount;
        }
        node = at->get();
    }
    if (node->isWord) {
        return false;
    }
    node->isWord = true;
    ++m_wordCount;
    return true;
}

// The word bit on a list tells whether the path leading to it is a word. The entries are reserved
// first and filled in as each record is appended. The word "ab" alone packs to 00 00 04 40 02 61
// 62 02 (hex): an entry pointing to 4, the end byte, then a chain of two characters with the word
// flag after b.
bool CThaiLexicon::SPacker::PackList(const Children& list, bool pathIsWord)
{
    const std::uint8_t wordBit = pathIsWord ? kWordBit : 0;
    const std::size_t entries = out.size();
    out.resize(out.size() + list.size() * kEntryBytes, 0);
    out.push_back(wordBit | kEndBit);
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::size_t offset = out.size();
        if (offset > kMaxOffset) {
            return false;
        }
        // Taken anew in each round, because PackRecord grows `out` and may move its storage.
        std::uint8_t* entry = out.data() + entries + i * kEntryBytes;
        entry[0] = static_cast<std::uint8_t>(wordBit | (offset >> 16));
        entry[1] = static_cast<std::uint8_t>(offset >> 8);
        entry[2] = static_cast<std::uint8_t>(offset);
        if (!PackRecord(*list[i], i + 1 == list.size())) {
            return false;
        }
    }
    return true;
}

bool CThaiLexicon::SPacker::PackRecord(const SBuildNode& node, bool isLast)
{
    // Only the last entry of a list may become a chain; the others take the character and list
    // form even with a single child.
    if (isLast && node.children.size() == 1) {
        return PackChain(node);
    }
    out.push_back(node.character);
    if (node.children.empty()) {
        out.push_back(kLeaf);
        return true;
    }
    return PackList(node.children, node.isWord);
}

bool CThaiLexicon::SPacker::PackChain(const SBuildNode& first)
{
    std::vector<const SBuildNode*> path { &first };
    while (path.back()->children.size() == 1 && path.size() < kMaxChain) {
        path.push_back(path.back()->children.front().get());
    }
    out.push_back(static_cast<std::uint8_t>(path.size()));
    for (const SBuildNode* node : path) {
        out.push_back(node->character);
        std::uint8_t flag = node->isWord ? kChainWordEnd : 0;
        if (node == path.back() && !node->children.empty()) {
            flag |= kChainDescends;
        }
        // A flag byte is written only when non-zero; its values stay below 0x20, so it cannot be
        // taken for the next character.
        if (flag) {
            out.push_back(flag);
        }
    }
    const SBuildNode& last = *path.back();
    // A run longer than 31 characters ends here with the descend flag, and its rest continues in a
    // new list.
    return last.children.empty() || PackList(last.children, last.isWord);
}

bool CThaiLexicon::Pack()
{
    SPacker packer;
    packer.out.reserve(static_cast<std::size_t>(m_nodeCount) * 10 + 1);
    // Fails when a record would start beyond kMaxOffset; m_data then keeps its earlier contents.
    if (!packer.PackList(m_root->children, false)) {
        return false;
    }
    m_data = std::move(packer.out);
    m_loaded = true;
    return true;
}

std::vector<std::uint8_t> CThaiLexicon::FileBytes() const
{
    std::vector<std::uint8_t> file;
    file.reserve(kHeaderBytes + m_data.size());
    file.resize(kHeaderBytes, 0);
    file[256] = static_cast<std::uint8_t>(kFileMagic & 0xFF);
    file[257] = static_cast<std::uint8_t>(kFileMagic >> 8);
    file[258] = kFileVersion;
    PutU32(file, kWordCountAt, m_wordCount);
    PutU32(file, kWordCountAt + 4, m_nodeCount);
    // The same sum LoadBytes checks; PutU32 writes it low byte first.
    PutU32(file, kWordCountAt + 8, m_nodeCount + 2 * m_wordCount);
    PutU32(file, kWordCountAt + 12, static_cast<std::uint32_t>(m_data.size()));
    file[276] = 1;
    file.insert(file.end(), m_data.begin(), m_data.end());
    return file;
}
