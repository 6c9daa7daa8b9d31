/*
 * Keeps shaped texts in two generations, keyed by the text and checked against the code page. New
 * entries and those found in the older map go to the newer one; when its byte count would pass the
 * limit, it becomes the older map and the previous older entries are dropped.
 */
#include "platform/fontraster_internal.h"

namespace plat::text {
namespace {

// What an entry costs beside its text and its glyphs: the node, the string and the hash
// bucket.
constexpr std::size_t kEntryBytes = 96;

} // namespace

const ShapedText* ShapeCache::Find(std::string_view text, int codePage)
{
    if (const auto found = m_newer.find(text); found != m_newer.end()) {
        return found->second.codePage == codePage ? &found->second.shaped : nullptr;
    }
    const auto found = m_older.find(text);
    if (found == m_older.end() || found->second.codePage != codePage) {
        return nullptr;
    }
    // Taken out of the map first, because Keep may replace m_older while the entry is on its way.
    auto node = m_older.extract(found);
    return &Keep(std::move(node.key()), std::move(node.mapped())).shaped;
}

const ShapedText* ShapeCache::Add(std::string_view text, int codePage, ShapedText shaped)
{
    if (text.size() > kMaxTextBytes) {
        return nullptr;
    }
    return &Keep(std::string(text), Entry { codePage, std::move(shaped) }).shaped;
}

ShapeCache::Entry& ShapeCache::Keep(std::string text, Entry entry)
{
    const std::size_t bytes = text.size() + kEntryBytes + entry.shaped.glyphs.size() * sizeof(PlacedGlyph);
    if (m_newerBytes + bytes > kGenerationBytes) {
        m_older = std::move(m_newer);
        m_newer = {};
        m_newerBytes = 0;
    }
    const auto [kept, added] = m_newer.insert_or_assign(std::move(text), std::move(entry));
    if (added) {
        m_newerBytes += bytes;
    }
    return kept->second;
}

} // namespace plat::text
