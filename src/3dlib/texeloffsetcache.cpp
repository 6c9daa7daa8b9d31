/*
 * Keeps one record under a single registry key: a text that names a device and the two numbers
 * measured on it. Store writes all three, and Find returns the numbers only when the stored text
 * equals the one it is given. Both sides therefore need the text built the same way, which is what
 * DeviceName is for.
 */
#include "3dlib/texeloffsetcache.h"

#include "appbase/setupsettings.h"
#include "platform/registry.h"

#include <string_view>
#include <utility>
#include <vector>

namespace {

constexpr std::string_view kValueDevice = "Device";
constexpr std::string_view kValueU = "U";
constexpr std::string_view kValueV = "V";
constexpr std::uint32_t kSteps = 256;

std::string CacheKey()
{
    return ProgramSubkey("\\TexelOffset");
}

} // namespace

std::string CTexelOffsetCache::DeviceName(
    const std::string& renderer, const std::string& driver, std::uint32_t width, std::uint32_t height)
{
    return renderer + "\n" + driver + "\n" + std::to_string(width) + "x" + std::to_string(height);
}

std::optional<CTexelOffsetCache::SSteps> CTexelOffsetCache::Find(const std::string& device) const
{
    const std::string key = CacheKey();
    const auto stored = m_store.QueryValue(plat::RegRoot::Machine, key, kValueDevice);
    if (!stored || stored->type != plat::RegType::Text || stored->data != device) {
        return std::nullopt;
    }
    const auto u = m_store.QueryNumber32(plat::RegRoot::Machine, key, kValueU);
    const auto v = m_store.QueryNumber32(plat::RegRoot::Machine, key, kValueV);
    // Callers are promised steps below 256, so 255 passes while 256 counts as nothing stored, as
    // does a missing number.
    if (!u || !v || *u >= kSteps || *v >= kSteps) {
        return std::nullopt;
    }
    return SSteps { *u, *v };
}

bool CTexelOffsetCache::Store(const std::string& device, SSteps offset)
{
    const std::string key = CacheKey();
    const std::vector<std::pair<std::string, plat::RegValue>> values = {
        { std::string(kValueDevice), { plat::RegType::Text, device } },
        { std::string(kValueU), plat::Number32Value(offset.u) },
        { std::string(kValueV), plat::Number32Value(offset.v) },
    };
    // The key has to exist before its values are set; when creating it fails, the values are not
    // tried.
    return m_store.CreateKey(plat::RegRoot::Machine, key) && m_store.SetValues(plat::RegRoot::Machine, key, values);
}
