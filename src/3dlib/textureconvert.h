#pragma once

#include <cstddef>
#include <cstdint>

// The per-format conversions of CTexture::Update over one row of 32-bit ARGB pixels: `out`
// receives `count` texels converted from every `step`-th pixel of `in`. For format 2 `out`
// must hold the old texels, which key pixels keep. An unknown format writes nothing.
void ConvertTexelRow(
    std::uint32_t format, bool keyFlag, const std::uint32_t* in, std::size_t step, void* out, std::size_t count);
// Whether each of `count` texels of a format has full alpha. Format 2 has no alpha channel
// but a key texel, and never counts as opaque; an unknown format neither.
bool AreTexelsOpaque(std::uint32_t format, const void* texels, std::size_t count);
