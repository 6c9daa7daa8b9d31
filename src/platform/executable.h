#pragma once

#include <filesystem>

namespace plat {

// The folder that holds the running executable: the default install root. Empty when the
// system cannot tell.
std::filesystem::path ExecutableFolder();
// The running executable itself; empty when the system cannot tell.
std::filesystem::path ExecutablePath();

} // namespace plat
