#pragma once

// The client's own key under the registry store's machine root; the mode's saved values live
// in keys below it.
inline constexpr const char* kClientRegistryKey = "Software\\Holvane\\QuenmarkOnline";
