#include "windows/charpreview.h"

#include "support/characterlayerfixture.h"
#include "ui/window/uiwindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// The body's picture is 8 pixels wide in its first clip; the head's is 10 wide in its second,
// behind an empty first clip, as the game's head files keep it.
constexpr int kPreviewBodyWidth = 8;
constexpr int kPreviewHeadWidth = 10;

class CharPreviewTest : public CharacterLayerFixture {
protected:
    void SetUp() override
    {
        CharacterLayerFixture::SetUp();
        WriteLayer("preview_body", kPreviewBodyWidth, false);
        WriteLayer("preview_head", kPreviewHeadWidth, true);
        owner = std::make_unique<UIWindow>();
        owner->Create(100, 100);
    }
    void TearDown() override
    {
        UIWindow::Destroy(owner.release());
        CharacterLayerFixture::TearDown();
    }

    void WriteLayer(const std::string& stem, int width, bool secondClip) const
    {
        WriteSprite(stem + ".spr", RowSprite(std::uint16_t(width), 8));
        ActWriter::SClip clip;
        clip.width = width;
        clip.height = 8;
        ActWriter::SClip empty;
        empty.imageIndex = -1;
        WriteSprite(stem + ".act",
            TaggedAction(1, 1, 0, secondClip ? std::vector { empty, clip } : std::vector { clip }, { { 0, 0, 1 } }));
    }

    // The drawn widths of the queued pictures, in order.
    std::vector<int> DrawnWidths()
    {
        std::vector<int> widths;
        for (const SQuadPrim* quad : owner->QueuedSprites()) {
            widths.push_back(int(std::lround(quad->quad[1].x - quad->quad[0].x)) + 1);
        }
        owner->FlushTextures();
        return widths;
    }

    std::unique_ptr<UIWindow> owner;
};

// The skill window and the creation windows draw the body and then the head: each layer takes
// the clip of its own index, so the head shows over the body rather than nothing.
TEST_F(CharPreviewTest, EachLayerDrawsTheClipOfItsIndex)
{
    const SCharPreviewLayer body { "preview_body.act", "preview_body.spr", "" };
    const SCharPreviewLayer head { "preview_head.act", "preview_head.spr", "" };
    const CMotion* bodyMotion = nullptr;
    DrawCharPreviewLayer(*owner, 0, body, "", 0, 0, 50, 80, nullptr, &bodyMotion);
    DrawCharPreviewLayer(*owner, 1, head, "", 0, 0, 50, 80, bodyMotion, nullptr);
    EXPECT_EQ(DrawnWidths(), (std::vector<int> { kPreviewBodyWidth, kPreviewHeadWidth }));
    // A body file read as a head layer has no second clip and draws nothing.
    DrawCharPreviewLayer(*owner, 1, body, "", 0, 0, 50, 80, nullptr, nullptr);
    EXPECT_EQ(DrawnWidths(), std::vector<int> {});
}

} // namespace
