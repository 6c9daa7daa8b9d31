/*
 * Hands the address to OpenUrlUtf8 and returns its answer unchanged.
 */
#include "platform/browsercontrol.h"

#include "platform/shell.h"

namespace plat {

bool ExternalBrowserControl::Navigate(std::string_view urlUtf8)
{
    return OpenUrlUtf8(urlUtf8);
}

} // namespace plat
