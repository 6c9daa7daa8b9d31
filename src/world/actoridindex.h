#pragma once

#include <cstdint>
#include <vector>

class CGameObject;

// The world's actors by server id, for the packet handlers that name an actor in nearly every
// packet. Open addressing over a power-of-two slot array (a multiplicative hash and linear
// probing): a look-up is one multiply and, at most half full, a short walk within a few cache
// lines, with no node per entry. It only grows; the world rebuilds it rather than removing an
// entry, so no slot ever needs a deletion mark.
class CActorIdIndex {
public:
    // Files the actor under its id unless an actor holds that id already (the first one filed
    // keeps it). A null actor is not filed.
    void Insert(std::uint32_t id, CGameObject* actor);
    // The actor filed under the id, or null.
    CGameObject* Find(std::uint32_t id) const;
    // Forgets every entry and keeps the slots.
    void Clear();
    std::size_t Size() const { return m_count; }

private:
    struct SSlot {
        std::uint32_t id = 0;
        CGameObject* actor = nullptr; // null: the slot is free
    };
    static constexpr unsigned kFirstBits = 6;

    std::size_t SlotOf(std::uint32_t id) const { return std::size_t((id * 0x9E3779B1u) >> (32 - m_bits)); }
    void Grow();

    std::vector<SSlot> m_slots;
    unsigned m_bits = 0;
    std::size_t m_count = 0;
};
