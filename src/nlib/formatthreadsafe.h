#pragma once

#include <cstddef>

// Size of each thread's formatting buffer, terminator included; longer texts are cut.
constexpr std::size_t kFormatBufferBytes = 2048;

// printf-style formatting into the calling thread's own buffer, for building a message in
// one expression. The text stays valid until the same thread calls this again: use it at
// once or copy it. The format is checked at compile time; never pass a format that comes
// from data (a table, a packet, a script).
const char* FormatThreadSafe(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The text of a background work's result: the message, a line feed, then the source path
// and line as "path(line)". It has its own per-thread buffer.
const char* FormatWorkResultThreadSafe(int sourceLine, const char* sourcePath, const char* message);
