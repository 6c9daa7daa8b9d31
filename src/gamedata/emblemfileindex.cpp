#include "gamedata/emblemfileindex.h"

#include <algorithm>
#include <limits>
#include <tuple>

namespace {

char Folded(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool StartsFolded(std::string_view name, std::string_view start)
{
    return name.size() >= start.size()
        && std::equal(start.begin(), start.end(), name.begin(), [](char a, char b) { return Folded(a) == Folded(b); });
}

} // namespace

std::string CEmblemFileIndex::FoldName(std::string_view name)
{
    std::string folded(name);
    std::transform(folded.begin(), folded.end(), folded.begin(), Folded);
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
    std::vector<std::string> taken;
    auto it = m_files.lower_bound(prefix);
    while (it != m_files.end() && StartsFolded(it->first, prefix)) {
        m_byAge.erase(it->second);
        taken.push_back(it->first);
        it = m_files.erase(it);
    }
    return taken;
}

std::vector<std::string> CEmblemFileIndex::AddNewest(std::string_view name, std::size_t limit)
{
    if (const auto listed = m_files.find(name); listed != m_files.end()) {
        m_byAge.erase(listed->second);
        m_files.erase(listed);
    }
    const std::uint64_t age = m_nextAge++;
    m_byAge.emplace(age, m_files.emplace(std::string(name), age).first);
    std::vector<std::string> dropped;
    while (m_files.size() > limit) {
        const auto oldest = m_byAge.begin();
        dropped.push_back(oldest->second->first);
        m_files.erase(oldest->second);
        m_byAge.erase(oldest);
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
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
        [](char x, char y) { return static_cast<unsigned char>(Folded(x)) < static_cast<unsigned char>(Folded(y)); });
}
