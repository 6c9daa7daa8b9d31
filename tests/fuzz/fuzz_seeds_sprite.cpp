// Seeds of the sprite and action file targets: every version, halved-size images, clips past
// the stored thousand.
#include "fuzz_seeds_sprite.h"

#include "support/actwriter.h"
#include "support/sprwriter.h"

#include <fstream>
#include <string>

namespace {

// Makes no folder itself, so the caller must have created it; a failed open is silent and leaves
// no seed.
void WriteSeed(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

} // namespace

void WriteSpriteSeeds(const std::filesystem::path& root)
{
    std::filesystem::create_directories(root / "spr");
    std::filesystem::create_directories(root / "act");
    std::vector<std::uint8_t> pixels(7 * 5);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        // Every third pixel is index 0, so the picture starts 0, 1, 2, 0, 4, 5, 0 and its zero
        // runs are broken up by other values.
        pixels[i] = static_cast<std::uint8_t>(i % 3 == 0 ? 0 : i);
    }
    // The counter runs on past the loop: seed0 to seed3 are the versions, seed4 is the coded image
    // below.
    int seed = 0;
    for (const std::uint16_t version : { 0x100, 0x101, 0x200, 0x201 }) {
        SprWriter writer(version);
        writer.AddPaletteImage(7, 5, pixels).AddPaletteImage(1, 1, { 0 }).SetPaletteEntry(1, 255, 0, 255);
        writer.AddColorImage(2, 2, { 0x80FF0000u, 0xFF00FF00u, 0x000000FFu, 0xFFFFFFFFu });
        WriteSeed(root / "spr" / ("seed" + std::to_string(seed++)), writer.Build());
    }
    // Each pair is a zero and its run length. One byte cannot count 300 pixels, so the row is
    // split into runs of 255 and 45.
    WriteSeed(root / "spr" / ("seed" + std::to_string(seed++)),
        SprWriter(0x201).AddCodedImage(300, 1, { 0, 255, 0, 45 }).Build());

    // Numbering starts again because these files have their own folder: seed0 to seed6 are the
    // versions, seed7 is the motion with 1002 clips.
    seed = 0;
    for (const std::uint16_t version : { 0x100, 0x200, 0x201, 0x202, 0x203, 0x204, 0x205 }) {
        ActWriter::SClip clip;
        clip.x = -12;
        clip.y = 30;
        clip.imageIndex = 1;
        clip.zoomX = 1.5f;
        clip.zoomY = 0.75f;
        clip.width = 33;
        clip.height = 20;
        ActWriter::SMotion motion;
        motion.clips = { clip, clip };
        motion.eventId = 0;
        motion.attachPoints = { { 1, 2, 3 } };
        ActWriter writer(version);
        // The second action is empty, so a reader also meets an action without motions.
        writer.AddAction({ motion, motion }).AddAction({}).AddEvent("atk").AddEvent("effect.wav");
        WriteSeed(root / "act" / ("seed" + std::to_string(seed++)), writer.Build());
    }
    ActWriter::SMotion many;
    many.clips.resize(1002);
    WriteSeed(root / "act" / ("seed" + std::to_string(seed++)), ActWriter(0x205).AddAction({ many }).Build());
}
