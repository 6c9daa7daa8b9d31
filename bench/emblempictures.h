#pragma once

#include "gamedata/guildmgr.h"
#include "support/bmpwriter.h"
#include "support/zlibcompressed.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

namespace bench {

// A guild's emblem file as the server and the downloads leave it: a 24 x 24 picture in a colour
// of the guild, compressed.
inline std::vector<std::uint8_t> EmblemFileBytes(int guild)
{
    constexpr int kSide = 24;
    const auto colour = std::uint32_t(guild) * 0x9E3779u & 0xFFFFFFu;
    std::vector<std::uint32_t> pixels(kSide * kSide, colour);
    for (int i = 0; i < kSide; ++i) {
        pixels[std::size_t(i * kSide + i)] = 0xFFFFFF; // a diagonal, so no picture is one flat colour
    }
    return ZlibCompressed(WriteBmp24(kSide, kSide, pixels));
}

// The emblems of the guilds `firstGuild` to `firstGuild + count - 1` at `version` as earlier
// downloads left them in the install root's emblem folder. Written straight to the disk, as a
// fixture; call it once the program knows its world, whose name the file names carry.
inline void WriteEmblemPictures(const std::filesystem::path& root, int firstGuild, int count, int version)
{
    const std::filesystem::path folder = root / std::string(CGuildMgr::kEmblemFolder);
    std::filesystem::create_directories(folder);
    for (int guild = firstGuild; guild < firstGuild + count; ++guild) {
        const std::vector<std::uint8_t> file = EmblemFileBytes(guild);
        std::ofstream(folder / CGuildMgr::MakeEmblemFileName(guild, version), std::ios::binary)
            .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    }
}

} // namespace bench
