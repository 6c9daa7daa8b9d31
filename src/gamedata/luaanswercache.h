#pragma once

#include "gamedata/luabridge.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// The answers of one script function, kept per argument list for as long as the bridge's
// scripts stay the same (CLuaBridge::ScriptGeneration). For the questions that drawing code
// asks for every character on every frame: a script call costs far more than the drawing it
// steers. The data scripts answer the same arguments the same way; a preset given back
// because a call failed is kept like any answer. Main thread only.
template <std::size_t N, class Answer>
class CLuaAnswerCache {
public:
    using Arguments = std::array<int, N>;

    // The kept answer for the arguments, else ask() (which calls the script through `lua`),
    // then kept. Without a bridge ask() runs every time and nothing is kept.
    template <class Ask>
    Answer Get(const CLuaBridge* lua, const Arguments& arguments, Ask&& ask)
    {
        if (!lua) {
            return ask();
        }
        const std::uint64_t generation = lua->ScriptGeneration();
        if (generation != m_generation || m_count >= kMaxAnswers) {
            m_slots.clear();
            m_count = 0;
            m_generation = generation;
        }
        if (const SSlot* kept = Find(arguments)) {
            return kept->answer;
        }
        const Answer answer = ask();
        // An answer given while the scripts changed under it is not kept.
        if (lua->ScriptGeneration() == generation) {
            Insert(SSlot { true, arguments, answer });
        }
        return answer;
    }

private:
    // Beyond this many argument lists the cache starts again, so that a long session with
    // many looks keeps it small. The table is open-addressed, its size a power of two, and
    // at most half full.
    static constexpr std::size_t kMaxAnswers = 4096;
    static constexpr std::size_t kFirstSlots = 16;

    struct SSlot {
        bool used = false;
        Arguments arguments {};
        Answer answer {};
    };

    std::size_t Home(const Arguments& arguments) const
    {
        std::uint64_t hash = 14695981039346656037ull;
        for (const int value : arguments) {
            hash = (hash ^ std::uint32_t(value)) * 1099511628211ull;
        }
        return std::size_t(hash ^ (hash >> 32)) & (m_slots.size() - 1);
    }
    // Element by element: a comparison of a few ints should not become a library call.
    static bool Same(const Arguments& a, const Arguments& b)
    {
        for (std::size_t i = 0; i < N; ++i) {
            if (a[i] != b[i]) {
                return false;
            }
        }
        return true;
    }
    const SSlot* Find(const Arguments& arguments) const
    {
        if (m_slots.empty()) {
            return nullptr;
        }
        for (std::size_t at = Home(arguments);; at = (at + 1) & (m_slots.size() - 1)) {
            const SSlot& slot = m_slots[at];
            if (!slot.used) {
                return nullptr;
            }
            if (Same(slot.arguments, arguments)) {
                return &slot;
            }
        }
    }
    void Insert(const SSlot& entry)
    {
        if (2 * (m_count + 1) > m_slots.size()) {
            std::vector<SSlot> old = std::move(m_slots);
            m_slots.assign(std::max(kFirstSlots, 2 * old.size()), SSlot {});
            m_count = 0;
            for (const SSlot& slot : old) {
                if (slot.used) {
                    Insert(slot);
                }
            }
        }
        std::size_t at = Home(entry.arguments);
        while (m_slots[at].used) {
            at = (at + 1) & (m_slots.size() - 1);
        }
        m_slots[at] = entry;
        ++m_count;
    }

    std::uint64_t m_generation = 0;
    std::vector<SSlot> m_slots;
    std::size_t m_count = 0;
};
