#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// Precompiled Lua 5.1 chunks, as the data archives carry them. A chunk records the width of
// the compiler's size_t in its header, and this program's data was compiled where it is 4
// bytes; the Lua library here loads only chunks of its own width (8). The translator
// rewrites a chunk from one width to the other: only the length fields of the strings
// change, every other field keeps its bytes.
//
// Layout (little-endian, int 4 bytes, instructions 4, numbers 8-byte doubles):
//   header   12 bytes: "\x1BLua", version 0x51, format 0, endianness 1, sizeof int 4,
//            sizeof size_t (4 or 8), sizeof instruction 4, sizeof number 8, integral 0
//   function source (string), line defined (int), last line defined (int), upvalue count,
//            parameter count, vararg flag, maximum stack size (one byte each),
//            code: count (int) and that many instructions,
//            constants: count (int), each a type byte and then nothing (nil, 0), a byte
//            (boolean, 1), a number (3) or a string (4),
//            nested functions: count (int) and that many functions,
//            line info: count (int) and that many ints,
//            local variables: count (int), each a name (string), start pc and end pc (ints),
//            upvalue names: count (int) and that many strings
//   string   length (size_t), then that many bytes ending with a zero; length 0 = no string

inline constexpr std::uint8_t kLuaChunkSignature = 0x1B;

// Whether the bytes are a precompiled chunk (its first byte is the escape character).
bool IsLuaChunk(std::span<const std::uint8_t> chunk);
// The size_t width the chunk's header records; 0 when the header is shorter than that.
std::size_t LuaChunkSizeTBytes(std::span<const std::uint8_t> chunk);

// The chunk rewritten for a size_t of `targetSizeTBytes` (4 or 8), also when it has that width
// already: every chunk goes through here before Lua's loader sees it. Empty when the header is
// not the layout above, a count or length runs past the bytes, functions nest deeper than
// Lua's own limit, or a string is too long for the target width. Bytes after the main
// function are dropped, as Lua's loader ignores them.
std::optional<std::vector<std::uint8_t>> TranslateLuaChunk(
    std::span<const std::uint8_t> chunk, std::size_t targetSizeTBytes);
