/*
 * A hash table with open addressing, in which a null actor marks a free slot. Insert and Find
 * start at SlotOf(id) and step one slot at a time, wrapping at the end, so entries may only leave
 * all together, through Clear: a single freed slot would cut off those filed behind it.
 */
#include "world/actoridindex.h"

#include <utility>

void CActorIdIndex::Insert(std::uint32_t id, CGameObject* actor)
{
    if (!actor) {
        return;
    }
    // At most half full, so that probes stay short and a free slot always ends them.
    if (2 * (m_count + 1) > m_slots.size()) {
        Grow();
    }
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t at = SlotOf(id);; at = (at + 1) & mask) {
        SSlot& slot = m_slots[at];
        if (!slot.actor) {
            slot = { id, actor };
            ++m_count;
            return;
        }
        if (slot.id == id) {
            return;
        }
    }
}

CGameObject* CActorIdIndex::Find(std::uint32_t id) const
{
    // Before the first Insert there may be no slots, and the mask below would wrap round.
    if (m_count == 0) {
        return nullptr;
    }
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t at = SlotOf(id);; at = (at + 1) & mask) {
        const SSlot& slot = m_slots[at];
        if (!slot.actor || slot.id == id) {
            return slot.actor;
        }
    }
}

void CActorIdIndex::Clear()
{
    if (m_count == 0) {
        return;
    }
    for (SSlot& slot : m_slots) {
        slot = {};
    }
    m_count = 0;
}

void CActorIdIndex::Grow()
{
    std::vector<SSlot> old = std::exchange(m_slots, {});
    m_bits = m_bits == 0 ? kFirstBits : m_bits + 1;
    m_slots.resize(std::size_t(1) << m_bits);
    // Insert counts the moved entries again.
    m_count = 0;
    for (const SSlot& slot : old) {
        if (slot.actor) {
            Insert(slot.id, slot.actor);
        }
    }
}
