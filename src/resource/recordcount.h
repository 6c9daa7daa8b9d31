#pragma once

#include "nlib/bytereader.h"

#include <cstddef>
#include <cstdint>

// Treats the rest of the file as missing: the reader moves to the end and is marked failed
// (a skip past the end is the reader's way of marking it).
inline void EndReading(NByteReader& reader)
{
    reader.Seek(reader.Size());
    reader.Skip(1);
}

// Reads a u32 count of records that follow, each at least `minRecordBytes` long. A count the
// rest of the file cannot hold is taken as the end of the file: the answer is 0 and the reader
// ends failed, at the end, so every later read reads zeros instead of records built from the
// wrong bytes. The count is never trusted for an allocation before this check.
inline std::uint32_t ReadRecordCount(NByteReader& reader, std::size_t minRecordBytes)
{
    const std::uint32_t count = reader.ReadU32();
    if (count > reader.Remaining() / minRecordBytes) {
        EndReading(reader);
        return 0;
    }
    return count;
}
