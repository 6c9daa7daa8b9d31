#pragma once

#include <string>
#include <typeinfo>

// The readable name of a type ("CQenEffect", "UIItemStoreWnd"), for logs and reports; the
// compiler's own name when it cannot be read.
std::string TypeName(const std::type_info& type);
