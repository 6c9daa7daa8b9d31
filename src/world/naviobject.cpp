/*
 * Holds one node of the navigation graph together with its outgoing passes, and answers look-ups
 * over them. Both searches walk the passes in insertion order and return a pointer into m_passes,
 * so adding, erasing or clearing passes can leave that pointer dangling.
 */
#include "world/naviobject.h"

#include "world/navilink.h"

#include <algorithm>

CNavi_Object::CNavi_Object(std::int32_t kind, std::int32_t value, std::string name, std::string name2,
    NaviMapEntry* map, std::int32_t x, std::int32_t y)
    : m_kind(kind)
    , m_value(value)
    , m_name(std::move(name))
    , m_name2(std::move(name2))
    , m_map(map)
    , m_x(x)
    , m_y(y)
{
}

std::int32_t CNavi_Object::GetValue() const
{
    // A monster word of 0x000503E9 gives 0x03E9, that is 1001; its upper 5 comes from
    // GetUpperValue.
    return IsMonster() ? static_cast<std::int32_t>(static_cast<std::uint32_t>(m_value) & 0xFFFFu) : m_value;
}

std::int32_t CNavi_Object::GetUpperValue() const
{
    // Shifting as unsigned keeps the sign out: a word of -1 gives 65535, not -1.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(m_value) >> 16);
}

void CNavi_Object::GetPos(std::int32_t& x, std::int32_t& y) const
{
    x = m_x;
    y = m_y;
}

bool CNavi_Object::SetId(std::int32_t id)
{
    if (m_id != kNoId) {
        return false;
    }
    m_id = id;
    return true;
}

void CNavi_Object::SetKind(std::int32_t)
{
    m_kind = kDefaultKind;
}

void CNavi_Object::ErasePass(std::size_t position)
{
    if (position < m_passes.size()) {
        // Later passes move down one position, so positions taken before this call are off by one.
        m_passes.erase(m_passes.begin() + static_cast<std::ptrdiff_t>(position));
    }
}

const NaviPass* CNavi_Object::FindPassByPos(std::int32_t x, std::int32_t y) const
{
    const auto found = std::find_if(m_passes.begin(), m_passes.end(), [&](const NaviPass& pass) {
        std::int32_t px = 0;
        std::int32_t py = 0;
        if (pass.target) {
            pass.target->GetPos(px, py);
        }
        // Without the target test a pass with no target would match a search for (0, 0).
        return pass.target && px == x && py == y;
    });
    return found == m_passes.end() ? nullptr : &*found;
}

const NaviPass* CNavi_Object::FindPassByDest(std::int32_t x, std::int32_t y) const
{
    const auto found = std::find_if(m_passes.begin(), m_passes.end(), [&](const NaviPass& pass) {
        // The cast gives null for a plain object and for a null target, so both are passed over.
        const auto* link = dynamic_cast<const CNavi_Link*>(pass.target);
        return link && link->GetDestX() == x && link->GetDestY() == y;
    });
    return found == m_passes.end() ? nullptr : &*found;
}

void CNavi_Object::SetExtras(const std::int32_t (&extras)[kExtraCount])
{
    std::copy(std::begin(extras), std::end(extras), std::begin(m_extras));
}
