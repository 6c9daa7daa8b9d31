/*
 * Formats text into per-thread buffers, a separate set for each function, so the result of
 * FormatThreadSafe can be passed as the message to FormatWorkResultThreadSafe without being
 * overwritten while it is read.
 */
#include "nlib/formatthreadsafe.h"

#include "nlib/threadsafebuffer.h"

#include <cstdarg>
#include <cstdio>

const char* FormatThreadSafe(const char* format, ...)
{
    static ThreadSafeBuffer buffers(kFormatBufferBytes);
    char* text = buffers.Get();
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, buffers.GetSize(), format, args);
    va_end(args);
    return text;
}

const char* FormatWorkResultThreadSafe(int sourceLine, const char* sourcePath, const char* message)
{
    static ThreadSafeBuffer buffers(kFormatBufferBytes);
    char* text = buffers.Get();
    std::snprintf(text, buffers.GetSize(), "%s\n%s(%d)", message, sourcePath, sourceLine);
    return text;
}
