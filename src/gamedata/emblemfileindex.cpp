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

void CEmblemFileIndex::Load(std::vector<plat::FolderEntry> entries)
{
    m_loaded = true;
    std::erase_if(entries, [](const plat::FolderEntry& entry) { return entry.isFolder; });
    std::sort(entries.begin(), entries.end(), [](const plat::FolderEntry& a, const plat::FolderEntry& b) {
        return std::tie(a.modifiedUnix, a.name) < std::tie(b.modifiedUnix, b.name);
    });
    for (const plat::FolderEntry& entry : entries) {
        AddNewest(entry.name, std::numeric_limits<std::size_t>::max());
    }
}

std::vector<std::string> CEmblemFileIndex::TakePrefixed(std::string_view prefix)
{
    const std::string folded = FoldName(prefix);
    std::vector<std::string> taken;
    auto it = m_files.lower_bound(folded);
    while (it != m_files.end() && it->first.starts_with(folded)) {
        taken.push_back(std::move(it->second.name));
        m_byAge.erase(it->second.age);
        it = m_files.erase(it);
    }
    return taken;
}

std::vector<std::string> CEmblemFileIndex::AddNewest(std::string_view name, std::size_t limit)
{
    std::string key = FoldName(name);
    SFile& file = m_files[key];
    if (!file.name.empty()) {
        m_byAge.erase(file.age);
    }
    file.name = name;
    file.age = m_nextAge++;
    m_byAge.emplace(file.age, std::move(key));
    std::vector<std::string> dropped;
    while (m_files.size() > limit) {
        const auto oldest = m_byAge.begin();
        const auto listed = m_files.find(oldest->second);
        dropped.push_back(std::move(listed->second.name));
        m_files.erase(listed);
        m_byAge.erase(oldest);
    }
    return dropped;
}
