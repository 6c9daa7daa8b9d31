/*
 * Reads the running program's path from the kernel's /proc/self/exe link; a failed read gives an
 * empty path, whose parent is empty too.
 */
#include "platform/executable.h"

#include <system_error>

namespace plat {

std::filesystem::path ExecutablePath()
{
    std::error_code error;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : exe;
}

std::filesystem::path ExecutableFolder()
{
    return ExecutablePath().parent_path();
}

} // namespace plat
