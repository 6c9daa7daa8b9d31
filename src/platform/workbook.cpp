/*
 * Moves a workbook between a named file and memory, leaving the format itself to LoadFromBytes and
 * SaveToBytes.
 */
#include "platform/workbook.h"

#include "platform/fs.h"

#include <filesystem>
#include <system_error>

namespace plat {

bool Workbook::Load(std::string_view name)
{
    m_sheets.clear();
    const std::optional<std::filesystem::path> path = ResolvePath(name, PathUse::Read);
    std::error_code error;
    // The size is tested before reading, so an oversized file is never pulled into memory.
    if (!path || !std::filesystem::is_regular_file(*path, error)
        || std::filesystem::file_size(*path, error) > kMaxFileBytes || error) {
        return false;
    }
    const std::optional<std::vector<std::uint8_t>> bytes = ReadWholeFile(name);
    return bytes && LoadFromBytes(*bytes);
}

bool Workbook::Save(std::string_view name) const
{
    const std::optional<std::vector<std::uint8_t>> bytes = SaveToBytes();
    // A failed SaveToBytes ends here, before the file is touched.
    return bytes && WriteWholeFile(name, *bytes);
}

} // namespace plat
