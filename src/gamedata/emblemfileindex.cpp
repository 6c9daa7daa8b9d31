/*
 * Keeps a folder's files in two maps, by folded name and by age, plus a running total of their
 * disk room. Load feeds its sorted listing through AddNewest, so a file's age is its order of
 * insertion. Entries leave through Erase, which keeps both maps and the total in step.
 */
#include "gamedata/emblemfileindex.h"

#include "resource/namekey.h"

#include <algorithm>
#include <limits>
#include <tuple>

namespace {

bool StartsFolded(std::string_view name, std::string_view start)
{
    return name.size() >= start.size() && std::equal(start.begin(), start.end(), name.begin(), [](char a, char b) {
        return SNameKey::LowerAscii(a) == SNameKey::LowerAscii(b);
    });
}

} // namespace

std::string CEmblemFileIndex::FoldName(std::string_view name)
{
    std::string folded(name);
    std::transform(folded.begin(), folded.end(), folded.begin(), &SNameKey::LowerAscii);
    return folded;
}

std::uint64_t CEmblemFileIndex::DiskBytes(std::uint64_t sizeBytes)
{
    // Dividing first avoids the overflow of adding to a huge size: 4097 bytes give 1 + 1 blocks,
    // so 8192, and 0 bytes give 4096.
    return std::max<std::uint64_t>(1, sizeBytes / kBlockBytes + (sizeBytes % kBlockBytes != 0)) * kBlockBytes;
}

void CEmblemFileIndex::Load(std::vector<plat::FolderEntry> entries)
{
    m_loaded = true;
    std::erase_if(entries, [](const plat::FolderEntry& entry) { return entry.isFolder; });
    std::sort(entries.begin(), entries.end(), [](const plat::FolderEntry& a, const plat::FolderEntry& b) {
        return std::tie(a.modifiedUnix, a.name) < std::tie(b.modifiedUnix, b.name);
    });
    for (const plat::FolderEntry& entry : entries) {
        // The unlimited budget means no listed file is dropped here.
        AddNewest(entry.name, entry.sizeBytes, std::numeric_limits<std::uint64_t>::max());
    }
}

void CEmblemFileIndex::Erase(Files::iterator file)
{
    m_diskBytes -= file->second.diskBytes;
    m_byAge.erase(file->second.age);
    // Last, because the two lines above read the entry through this iterator.
    m_files.erase(file);
}

std::vector<std::string> CEmblemFileIndex::TakePrefixed(std::string_view prefix)
{
    std::vector<std::string> taken;
    // Folded order puts names sharing a prefix side by side, so the scan can stop at the first
    // mismatch.
    auto it = m_files.lower_bound(prefix);
    while (it != m_files.end() && StartsFolded(it->first, prefix)) {
        taken.push_back(it->first);
        Erase(it++);
    }
    return taken;
}

std::vector<std::string> CEmblemFileIndex::AddNewest(
    std::string_view name, std::uint64_t sizeBytes, std::uint64_t budgetBytes)
{
    if (const auto listed = m_files.find(name); listed != m_files.end()) {
        // emplace below would leave an existing entry unchanged, so the old one must go first.
        Erase(listed);
    }
    const std::uint64_t age = m_nextAge++;
    const std::uint64_t diskBytes = DiskBytes(sizeBytes);
    m_byAge.emplace(age, m_files.emplace(std::string(name), SFile { age, diskBytes }).first);
    m_diskBytes += diskBytes;
    std::vector<std::string> dropped;
    // The size check spares the new file even when it alone exceeds the budget. With a budget of
    // 8192 and two one-block files listed, a third makes 12288 and pushes out the oldest.
    while (m_diskBytes > budgetBytes && m_byAge.size() > 1) {
        const Files::iterator oldest = m_byAge.begin()->second;
        dropped.push_back(oldest->first);
        Erase(oldest);
    }
    return dropped;
}

std::optional<std::string> CEmblemFileIndex::Find(std::string_view name) const
{
    const auto found = m_files.find(name);
    return found == m_files.end() ? std::nullopt : std::optional(found->first);
}

bool CEmblemFileIndex::SFoldedLess::operator()(std::string_view a, std::string_view b) const
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return static_cast<unsigned char>(SNameKey::LowerAscii(x))
            < static_cast<unsigned char>(SNameKey::LowerAscii(y));
    });
}
