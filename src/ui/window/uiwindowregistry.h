#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class UIWindow;

// The live windows by serial, for the look-ups that the actors and the window manager make for
// thousands of windows every frame. Open addressing over a power-of-two slot array (a
// multiplicative hash and linear probing, at most half full): a look-up is one multiply and a
// short walk within a few cache lines, with no node per entry to miss in the cache. A removal
// moves the entries after it back into the gap, so a probe always ends at the first free slot.
// Main thread only; it borrows the windows.
class UIWindowRegistry {
public:
    // Files the window under the serial, in place of any window filed there before.
    void Insert(std::uint32_t serial, UIWindow* window);
    // Forgets the serial if that very window is filed under it (after a wrap of the serial count
    // another window may hold it).
    void Erase(std::uint32_t serial, const UIWindow* window);
    // The window filed under the serial, or null.
    UIWindow* Find(std::uint32_t serial) const;
    std::size_t Size() const { return m_count; }

private:
    struct SSlot {
        std::uint32_t serial = 0;
        UIWindow* window = nullptr; // null: the slot is free
    };
    static constexpr unsigned kFirstBits = 6;

    std::size_t Home(std::uint32_t serial) const { return std::size_t((serial * 0x9E3779B1u) >> (32 - m_bits)); }
    // The slot of the serial, or of the free slot that ends its probe.
    std::size_t SlotOf(std::uint32_t serial) const;
    void Grow();

    std::vector<SSlot> m_slots;
    unsigned m_bits = 0;
    std::size_t m_count = 0;
};
