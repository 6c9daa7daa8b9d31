#pragma once

#include <filesystem>

namespace plat {

// The folder that holds the running executable: the default install root. Empty when the
// system cannot tell.
std::filesystem::path ExecutableFolder();

} // namespace plat
