/*
 * Splits arbitrary bytes as hash-delimited text in each of three modes, trapping on a field that
 * points outside the buffer, then parses the same bytes as an integer list.
 */
#include "gamedata/texttablereader.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Each mode gets a fresh copy, so nothing a split writes into its buffer reaches the next one.
    for (const HashTableMode mode :
        { HashTableMode::Fields, HashTableMode::FieldsAndLineEnds, HashTableMode::BlockMarks }) {
        // As the loader reads a file: its bytes and one terminating zero.
        const auto buffer = std::make_unique<char[]>(size + 1);
        std::memcpy(buffer.get(), data, size);
        buffer[size] = '\0';
        std::vector<const char*> fields;
        SplitHashDelimitedText(buffer.get(), size, mode, fields);
        for (const char* field : fields) {
            if (!field) {
                continue;
            }
            // buffer + size is allowed: it is the terminating zero, where an empty last field can
            // point.
            if (field < buffer.get() || field > buffer.get() + size) {
                __builtin_trap();
            }
            // With the zero at buffer[size], a field starting at offset 3 of 10 bytes can measure
            // 7 at most.
            if (std::strlen(field) > size) {
                __builtin_trap();
            }
        }
    }
    std::vector<std::int32_t> numbers;
    ParseIntegerList(std::string_view(reinterpret_cast<const char*>(data), size), numbers);
    return 0;
}
