#include "ui/window/uiwindowregistry.h"

#include <utility>

std::size_t UIWindowRegistry::SlotOf(std::uint32_t serial) const
{
    const std::size_t mask = m_slots.size() - 1;
    std::size_t at = Home(serial);
    while (m_slots[at].window && m_slots[at].serial != serial) {
        at = (at + 1) & mask;
    }
    return at;
}

void UIWindowRegistry::Insert(std::uint32_t serial, UIWindow* window)
{
    if (!window) {
        return;
    }
    // At most half full, so that probes stay short and a free slot always ends them.
    if (2 * (m_count + 1) > m_slots.size()) {
        Grow();
    }
    SSlot& slot = m_slots[SlotOf(serial)];
    if (!slot.window) {
        ++m_count;
    }
    slot = { serial, window };
}

void UIWindowRegistry::Erase(std::uint32_t serial, const UIWindow* window)
{
    if (m_count == 0) {
        return;
    }
    std::size_t gap = SlotOf(serial);
    if (m_slots[gap].window != window || !window) {
        return;
    }
    const std::size_t mask = m_slots.size() - 1;
    // Each entry after the gap whose probe starts at or before the gap (cyclically) moves into
    // it; one whose probe starts after the gap stays, since its probe never passes the gap.
    for (std::size_t at = (gap + 1) & mask; m_slots[at].window; at = (at + 1) & mask) {
        const std::size_t home = Home(m_slots[at].serial);
        if (((at - home) & mask) >= ((at - gap) & mask)) {
            m_slots[gap] = m_slots[at];
            gap = at;
        }
    }
    m_slots[gap] = {};
    --m_count;
}

UIWindow* UIWindowRegistry::Find(std::uint32_t serial) const
{
    return m_count == 0 ? nullptr : m_slots[SlotOf(serial)].window;
}

void UIWindowRegistry::Grow()
{
    std::vector<SSlot> old = std::exchange(m_slots, {});
    m_bits = m_bits == 0 ? kFirstBits : m_bits + 1;
    m_slots.resize(std::size_t(1) << m_bits);
    m_count = 0;
    for (const SSlot& slot : old) {
        if (slot.window) {
            Insert(slot.serial, slot.window);
        }
    }
}
