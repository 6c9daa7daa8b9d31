/*
 * Fills the archive's effect folder from two tables: each level clip goes in beside the flat
 * texture whose name it is built from, and the lens flashes go in as textures alone.
 */
#include "samplelevelup.h"

#include "samplefiles.h"
#include "sampleskills.h"
#include "support/tgawriter.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr const char* kEffectTextures = "data\\texture\\effect\\";
constexpr int kSide = 32;

struct SLevelClip {
    const char* clip;
    const char* texture;
    std::uint32_t colour;
};

// Gold for a base level, green for a job level, violet for a level lost.
constexpr std::array<SLevelClip, 3> kLevelClips { {
    { "angel.str", "sample_levelup.tga", 0xC0F0C040 },
    { "JobLvUP.str", "sample_joblevelup.tga", 0xC040E070 },
    { "devil.str", "sample_leveldown.tga", 0xC09040D0 },
} };
constexpr std::array<const char*, 2> kLensFlashes { "lens1.tga", "lens2.tga" };
constexpr std::uint32_t kLensColour = 0x80FFFFE0;

// Fills a picture of kSide by kSide, 1024 pixels, with one colour whose top byte is the alpha:
// 0xC0F0C040 is gold at 192 of 255.
std::vector<std::uint8_t> FlatTga(std::uint32_t colour)
{
    return WriteTga(kSide, kSide, 32, std::vector<std::uint32_t>(std::size_t(kSide * kSide), colour));
}

} // namespace

void AddSampleLevelUpEffects(CSampleFiles& files)
{
    const std::string folder = kEffectTextures;
    for (const SLevelClip& level : kLevelClips) {
        files.AddArchive(folder + level.texture, FlatTga(level.colour));
        // The clip is given the texture's bare name, without the folder that the texture's archive
        // entry carries.
        files.AddArchive(folder + level.clip, SampleClipOf(level.texture));
    }
    for (const char* lens : kLensFlashes) {
        files.AddArchive(folder + lens, FlatTga(kLensColour));
    }
}
