#pragma once

#include <cstdint>

// An actor's server id. It reads as the plain number. The world's index of actors by id must
// be rebuilt when the id of an actor it holds changes (an actor takes another id when it is
// reused, dies or becomes the own character, and the actor code writes ids in many places), so
// every change of a listed id, one that the world has filed in its list of actors, counts in
// one generation for the whole process. Ids of actors still being set up or already dropped
// are not listed and change freely: a map full of new actors does not rebuild the index once
// per actor. Main thread only.
class CServerId {
public:
    constexpr CServerId() = default;
    constexpr CServerId(std::int32_t id)
        : m_id(id)
    {
    }
    // A copy is a plain id: only the world lists an id, and it does so on the actor's own.
    constexpr CServerId(const CServerId& other)
        : m_id(other.m_id)
    {
    }
    // Takes the other's id only; this id stays listed or not.
    CServerId& operator=(const CServerId& other) { return *this = other.m_id; }
    CServerId& operator=(std::int32_t id)
    {
        if (id != m_id) {
            m_id = id;
            if (m_listed) {
                ++s_generation;
            }
        }
        return *this;
    }
    constexpr operator std::int32_t() const { return m_id; }

    void SetListed(bool listed) { m_listed = listed; }
    bool IsListed() const { return m_listed; }

    // Moves on whenever a listed server id changes.
    static std::uint32_t Generation() { return s_generation; }

private:
    std::int32_t m_id = 0;
    bool m_listed = false;
    static inline std::uint32_t s_generation = 0;
};
