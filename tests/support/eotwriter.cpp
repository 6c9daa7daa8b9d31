#include "support/eotwriter.h"

#include "support/bytewriter.h"

#include <string>

std::vector<std::uint8_t> MakeEot(const std::vector<std::uint8_t>& ttf, EotData data)
{
    ByteWriter header;
    header.U32(0); // total size, patched below
    header.U32(static_cast<std::uint32_t>(ttf.size()));
    header.U32(0x00010000); // version
    const bool scrambled = data == EotData::XorScrambled;
    header.U32(scrambled ? 0x10000000 : 0); // flags
    for (int i = 0; i < 10; ++i) {
        header.U8(0); // PANOSE
    }
    header.U8(1); // charset: default
    header.U8(0); // italic
    header.U32(400); // weight
    header.U16(0); // embedding permissions: installable
    header.U16(0x504C); // magic
    for (int i = 0; i < 4 + 2 + 1 + 4; ++i) { // unicode ranges, code-page ranges, checksum, reserved
        header.U32(0);
    }
    for (int name = 0; name < 4; ++name) { // padding, then family, style, version and full names
        header.U16(0);
        header.U16(2);
        header.U16('A');
    }
    std::string font(ttf.begin(), ttf.end());
    if (scrambled) {
        for (char& byte : font) {
            byte = static_cast<char>(byte ^ 0x50);
        }
    }
    header.Bytes(font);
    header.PatchU32(0, static_cast<std::uint32_t>(header.Size()));
    return header.Data();
}
