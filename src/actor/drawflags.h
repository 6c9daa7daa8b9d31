#pragma once

#include <cstdint>

// Render flags of the actors' sprite draws: blended additively, or drawn opaque.
inline constexpr std::uint32_t kAdditiveFlags = 5;
inline constexpr std::uint32_t kOpaqueFlags = 257;
