/*
 * Keeps measured extents in two generations, which bounds memory without tracking each entry's
 * age. When the newer map would pass its byte limit it becomes the older one, and the previous
 * older map is dropped; a hit in the older map moves the entry back to the newer.
 */
#include "platform/fontraster_internal.h"

namespace plat::text {
namespace {

// What an entry costs beside its text: the node, the string and the hash bucket.
constexpr std::size_t kEntryBytes = 96;

} // namespace

const TextExtent* ExtentCache::Find(std::string_view text, int codePage)
{
    if (const auto found = m_newer.find(text); found != m_newer.end()) {
        // A text is held for one code page at a time; Add under another replaces it.
        return found->second.codePage == codePage ? &found->second.extent : nullptr;
    }
    const auto found = m_older.find(text);
    if (found == m_older.end() || found->second.codePage != codePage) {
        return nullptr;
    }
    // Copied first, because extracting the node ends its life.
    const Entry entry = found->second;
    std::string key = std::move(m_older.extract(found).key());
    return &Keep(std::move(key), entry).extent;
}

void ExtentCache::Add(std::string_view text, int codePage, const TextExtent& extent)
{
    if (text.size() <= kMaxTextBytes) {
        Keep(std::string(text), Entry { codePage, extent });
    }
}

ExtentCache::Entry& ExtentCache::Keep(std::string text, const Entry& entry)
{
    const std::size_t bytes = text.size() + kEntryBytes;
    if (m_newerBytes + bytes > kGenerationBytes) {
        m_older = std::move(m_newer);
        m_newer = {};
        m_newerBytes = 0;
    }
    const auto [kept, added] = m_newer.insert_or_assign(std::move(text), entry);
    if (added) {
        m_newerBytes += bytes;
    }
    return kept->second;
}

} // namespace plat::text
