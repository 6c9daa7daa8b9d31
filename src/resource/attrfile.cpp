/*
 * Checks a cell attribute file step by step, from magic to version to size, and copies the cells
 * only when all of them are present. Each failure returns at once with its status, with the sizes
 * still 0 and no cells.
 */
#include "resource/attrfile.h"

#include "nlib/bytereader.h"

#include <cstring>

SAttrFile ParseAttrFile(std::span<const std::uint8_t> bytes)
{
    SAttrFile file;
    NByteReader reader(bytes);
    char magic[4] = {};
    reader.ReadBytes(magic, sizeof(magic));
    if (std::memcmp(magic, "VXAT", 4) != 0) {
        file.status = SAttrFile::Status::BadMagic;
        return file;
    }
    const std::uint8_t major = reader.ReadU8();
    const std::uint8_t minor = reader.ReadU8();
    if (reader.Failed()) {
        file.status = SAttrFile::Status::BadSize;
        return file;
    }
    if (major != 1 || minor > 2) {
        file.status = SAttrFile::Status::UnsupportedVersion;
        return file;
    }
    const std::int32_t width = reader.ReadI32();
    const std::int32_t height = reader.ReadI32();
    if (reader.Failed() || width < 0 || height < 0) {
        file.status = SAttrFile::Status::BadSize;
        return file;
    }
    const std::uint64_t count = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
    // Two non-negative 32-bit sizes cannot overflow the 64-bit product, and dividing the bytes
    // left avoids a second one. A 10 x 10 grid needs 2000 bytes; with 1990 left, 99 is below 100
    // and the file is refused. Extra bytes at the end are accepted.
    if (count > reader.Remaining() / sizeof(CAttrCell)) {
        file.status = SAttrFile::Status::BadSize;
        return file;
    }
    file.cells.resize(static_cast<std::size_t>(count));
    for (CAttrCell& cell : file.cells) {
        cell.h00 = reader.ReadF32();
        cell.h10 = reader.ReadF32();
        cell.h01 = reader.ReadF32();
        cell.h11 = reader.ReadF32();
        cell.type = reader.ReadI32();
    }
    file.width = width;
    file.height = height;
    file.status = SAttrFile::Status::Ok;
    return file;
}
