#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace plat {
class RegistryStore;
}

// The texel offset measured last, kept in the settings store with the device it was measured
// on (renderer, driver and screen size), so a start on the same device skips the measurement
// and a changed device measures again. Offsets are kept in 1/256 texel, the measurement's
// step. Main thread only.
class CTexelOffsetCache {
public:
    // The offset in 1/256 texel steps, each below 256.
    struct SSteps {
        std::uint32_t u = 0;
        std::uint32_t v = 0;
    };

    explicit CTexelOffsetCache(plat::RegistryStore& store)
        : m_store(store)
    {
    }

    // The device as the cache names it.
    static std::string DeviceName(const std::string& renderer, const std::string& driver, std::uint32_t width,
        std::uint32_t height);

    // The offset stored for `device`; nothing when another device was measured last, nothing
    // was stored, or the stored values are out of range (an edited file).
    std::optional<SSteps> Find(const std::string& device) const;
    // Replaces what is stored; false when the settings file cannot be written.
    bool Store(const std::string& device, SSteps offset);

private:
    plat::RegistryStore& m_store;
};
