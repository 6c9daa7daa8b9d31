#pragma once

#include <string>
#include <string_view>

// Server kinds of the start-up configuration that choose a service settings file.
inline constexpr int kServerPrimary = 0;
inline constexpr int kServerTest = 1;
inline constexpr int kServerLocal = 2;

// The service settings script of a service type and server kind (the Korean service's plain
// file is "Lua Files\service_korea\ExternalSettings_kr"); the launch tag picks the Korean
// development variants.
// Empty for a service type that has no settings file.
std::string ExternalSettingsFile(int serviceType, int serverType, std::string_view launchTag);
