#pragma once

#include <cstdint>

// An actor's server id. It reads as the plain number; every change of a value counts in one
// generation for the whole process, so that the world's index of actors by id knows when it
// must be rebuilt (an actor takes another id when it is reused, dies or becomes the own
// character, and the actor code writes ids in many places). Main thread only.
class CServerId {
public:
    constexpr CServerId() = default;
    constexpr CServerId(std::int32_t id)
        : m_id(id)
    {
    }
    constexpr CServerId(const CServerId&) = default;
    CServerId& operator=(const CServerId& other) { return *this = other.m_id; }
    CServerId& operator=(std::int32_t id)
    {
        if (id != m_id) {
            m_id = id;
            ++s_generation;
        }
        return *this;
    }
    constexpr operator std::int32_t() const { return m_id; }

    // Moves on whenever any server id changes.
    static std::uint32_t Generation() { return s_generation; }

private:
    std::int32_t m_id = 0;
    static inline std::uint32_t s_generation = 0;
};
