#include "gamedata/emblemfileindex.h"

#include <algorithm>
#include <limits>
#include <tuple>

std::string CEmblemFileIndex::FoldName(std::string_view name)
{
    std::string folded(name);
    std::transform(folded.begin(), folded.end(), folded.begin(),
        [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return folded;
}

std::uint64_t CEmblemFileIndex::DiskBytes(std::uint64_t sizeBytes)
{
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
        AddNewest(entry.name, entry.sizeBytes, std::numeric_limits<std::uint64_t>::max());
    }
}

void CEmblemFileIndex::Erase(std::map<std::string, SFile>::iterator file)
{
    m_diskBytes -= file->second.diskBytes;
    m_byAge.erase(file->second.age);
    m_files.erase(file);
}

std::vector<std::string> CEmblemFileIndex::TakePrefixed(std::string_view prefix)
{
    const std::string folded = FoldName(prefix);
    std::vector<std::string> taken;
    auto it = m_files.lower_bound(folded);
    while (it != m_files.end() && it->first.starts_with(folded)) {
        taken.push_back(std::move(it->second.name));
        Erase(it++);
    }
    return taken;
}

std::vector<std::string> CEmblemFileIndex::AddNewest(
    std::string_view name, std::uint64_t sizeBytes, std::uint64_t budgetBytes)
{
    std::string key = FoldName(name);
    if (const auto listed = m_files.find(key); listed != m_files.end()) {
        Erase(listed);
    }
    const std::uint64_t age = m_nextAge++;
    const std::uint64_t diskBytes = DiskBytes(sizeBytes);
    m_files.emplace(key, SFile { std::string(name), age, diskBytes });
    m_byAge.emplace(age, std::move(key));
    m_diskBytes += diskBytes;
    std::vector<std::string> dropped;
    while (m_diskBytes > budgetBytes && m_byAge.size() > 1) {
        const auto oldest = m_files.find(m_byAge.begin()->second);
        dropped.push_back(std::move(oldest->second.name));
        Erase(oldest);
    }
    return dropped;
}
