#include "sampleslotmachine.h"

#include "samplefiles.h"
#include "samplepaint.h"
#include "support/actwriter.h"
#include "support/sprwriter.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

// The file versions the other sample sprites are written in.
constexpr std::uint16_t kSampleSprVersion = 0x201;
constexpr std::uint16_t kSampleActVersion = 0x205;

} // namespace

void AddSampleSlotMachine(CSampleFiles& files)
{
    // The waiting action and the spinning one show the same reel of eight frames, each an
    // opaque 32-bit picture smaller than the 196 x 256 window that centres it.
    constexpr int kFrames = 8;
    constexpr int kActions = 2;
    constexpr int kWidth = 150;
    constexpr int kHeight = 200;
    constexpr std::int32_t kTrueColourImage = 1;
    SprWriter spr(kSampleSprVersion);
    std::vector<ActWriter::SMotion> motions;
    for (int frame = 0; frame < kFrames; ++frame) {
        samplepaint::Pixels pixels = samplepaint::CaptionedButton(
            kWidth, kHeight, 0x8060A0 + static_cast<std::uint32_t>(frame) * 0x0C0804, std::to_string(frame));
        for (std::uint32_t& pixel : pixels) {
            pixel |= 0xFF000000;
        }
        spr.AddColorImage(kWidth, kHeight, std::move(pixels));
        ActWriter::SClip clip;
        clip.imageIndex = frame;
        clip.kind = kTrueColourImage;
        clip.width = kWidth;
        clip.height = kHeight;
        ActWriter::SMotion motion;
        motion.clips.push_back(clip);
        motions.push_back(motion);
    }
    ActWriter act(kSampleActVersion);
    for (int action = 0; action < kActions; ++action) {
        act.AddAction(motions);
    }
    files.AddArchive("data\\sprite\\collection_slotmachine.spr", spr.Build());
    files.AddArchive("data\\sprite\\collection_slotmachine.act", act.Build());
}
