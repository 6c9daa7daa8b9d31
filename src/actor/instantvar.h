#pragma once

#include <cstdint>
#include <map>

// Small values kept on a render object by key (key 3: a status colour that a status word must
// not reset). Absent keys read 0. Owned by its object.
class CInstantVar {
public:
    std::int64_t Get(std::int32_t key) const
    {
        const auto it = m_values.find(key);
        return it == m_values.end() ? 0 : it->second;
    }
    // Inserts the key with the value, or replaces the value of a key that is there.
    void SetValue(std::int32_t key, std::int64_t value) { m_values[key] = value; }
    void Clear() { m_values.clear(); }
    bool IsEmpty() const { return m_values.empty(); }

private:
    std::map<std::int32_t, std::int64_t> m_values;
};
