#include "sampleslotmachine.h"

#include "samplefiles.h"
#include "samplepaint.h"
#include "support/actwriter.h"
#include "support/sprwriter.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr std::uint16_t kSprVersion = 0x201;
constexpr std::uint16_t kActVersion = 0x205;
constexpr int kFrames = 8;
constexpr int kActions = 2;
constexpr int kWidth = 150;
constexpr int kHeight = 200;
constexpr std::int32_t kTrueColourImage = 1;
constexpr std::uint32_t kOpaque = 0xFF000000;

} // namespace

void AddSampleSlotMachine(CSampleFiles& files)
{
    SprWriter spr(kSprVersion);
    std::vector<ActWriter::SMotion> motions;
    for (int frame = 0; frame < kFrames; ++frame) {
        samplepaint::Pixels pixels = samplepaint::CaptionedButton(
            kWidth, kHeight, 0x8060A0 + static_cast<std::uint32_t>(frame) * 0x0C0804, std::to_string(frame));
        for (std::uint32_t& pixel : pixels) {
            pixel |= kOpaque;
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
    ActWriter act(kActVersion);
    for (int action = 0; action < kActions; ++action) {
        act.AddAction(motions);
    }
    files.AddArchive("data\\sprite\\collection_slotmachine.spr", spr.Build());
    files.AddArchive("data\\sprite\\collection_slotmachine.act", act.Build());
}
