#pragma once

#include "gamedata/luabridge.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <unordered_map>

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
        if (lua->ScriptGeneration() != m_generation || m_answers.size() >= kMaxAnswers) {
            m_answers.clear();
        }
        if (const auto it = m_answers.find(arguments); it != m_answers.end()) {
            return it->second;
        }
        const Answer answer = ask();
        // The call may have run script code that changed the scripts (a raw state handed out).
        m_generation = lua->ScriptGeneration();
        m_answers.emplace(arguments, answer);
        return answer;
    }

private:
    // Beyond this many argument lists the cache starts again, so that a long session with
    // many looks keeps it small.
    static constexpr std::size_t kMaxAnswers = 4096;

    struct SHash {
        std::size_t operator()(const Arguments& arguments) const
        {
            std::uint64_t hash = 14695981039346656037ull;
            for (const int value : arguments) {
                hash = (hash ^ std::uint32_t(value)) * 1099511628211ull;
            }
            return std::size_t(hash ^ (hash >> 29));
        }
    };

    std::uint64_t m_generation = 0;
    std::unordered_map<Arguments, Answer, SHash> m_answers;
};
