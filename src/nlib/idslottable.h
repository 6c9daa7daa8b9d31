#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// Borrowed objects by a 32-bit id, for look-ups made thousands of times a frame. Open addressing
// over a power-of-two slot array (a multiplicative hash and linear probing, at most half full):
// a look-up is one multiply and a short walk within a few cache lines, with no node per entry to
// miss in the cache. A removal moves the entries after it back into the gap, so a probe always
// ends at the first free slot. Not thread-safe; null is never filed.
template <class T> class NIdSlotTable {
public:
    // Files the object under the id unless an object holds that id already (the first one filed
    // keeps it).
    void Insert(std::uint32_t id, T* object) { File(id, object, false); }
    // Files the object under the id, in place of any object filed there before.
    void Assign(std::uint32_t id, T* object) { File(id, object, true); }
    // Forgets the id if that very object is filed under it.
    void Erase(std::uint32_t id, const T* object)
    {
        if (m_count == 0 || !object) {
            return;
        }
        std::size_t gap = SlotOf(id);
        if (m_slots[gap].object != object) {
            return;
        }
        const std::size_t mask = m_slots.size() - 1;
        // An entry after the gap whose probe starts at or before the gap (cyclically) moves into
        // it; one whose probe starts after the gap stays, since its probe never passes the gap.
        for (std::size_t at = (gap + 1) & mask; m_slots[at].object; at = (at + 1) & mask) {
            if (((at - Home(m_slots[at].id)) & mask) >= ((at - gap) & mask)) {
                m_slots[gap] = m_slots[at];
                gap = at;
            }
        }
        m_slots[gap] = {};
        --m_count;
    }
    // The object filed under the id, or null.
    T* Find(std::uint32_t id) const { return m_count == 0 ? nullptr : m_slots[SlotOf(id)].object; }
    // Forgets every entry and keeps the slots.
    void Clear()
    {
        if (m_count == 0) {
            return;
        }
        for (SSlot& slot : m_slots) {
            slot = {};
        }
        m_count = 0;
    }
    std::size_t Size() const { return m_count; }

private:
    struct SSlot {
        std::uint32_t id = 0;
        T* object = nullptr; // null: the slot is free
    };
    static constexpr unsigned kFirstBits = 6;

    std::size_t Home(std::uint32_t id) const { return std::size_t((id * 0x9E3779B1u) >> (32 - m_bits)); }
    // The slot of the id, or the free slot that ends its probe.
    std::size_t SlotOf(std::uint32_t id) const
    {
        const std::size_t mask = m_slots.size() - 1;
        std::size_t at = Home(id);
        while (m_slots[at].object && m_slots[at].id != id) {
            at = (at + 1) & mask;
        }
        return at;
    }
    void File(std::uint32_t id, T* object, bool replace)
    {
        if (!object) {
            return;
        }
        if (2 * (m_count + 1) > m_slots.size()) {
            Grow();
        }
        SSlot& slot = m_slots[SlotOf(id)];
        if (!slot.object) {
            ++m_count;
        } else if (!replace) {
            return;
        }
        slot = { id, object };
    }
    void Grow()
    {
        std::vector<SSlot> old = std::exchange(m_slots, {});
        m_bits = m_bits == 0 ? kFirstBits : m_bits + 1;
        m_slots.resize(std::size_t(1) << m_bits);
        m_count = 0;
        for (const SSlot& slot : old) {
            if (slot.object) {
                File(slot.id, slot.object, false);
            }
        }
    }

    std::vector<SSlot> m_slots;
    unsigned m_bits = 0;
    std::size_t m_count = 0;
};
