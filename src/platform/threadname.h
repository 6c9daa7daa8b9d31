#pragma once

#include <string_view>

namespace plat {

// Names the calling thread for debuggers, `ps -L` and /proc. The system keeps at most 15
// bytes; a longer name is cut.
void SetCurrentThreadName(std::string_view name);

} // namespace plat
