/*
 * Checks two sprite-drawn buttons against resource files generated for the test at hand. The
 * fixture registers the resource types, WriteSprite puts a matching btn.spr and btn.act on disk,
 * and a button then finds both through one name, so the files have to be written before the name
 * is set. The tests draw into the button's own surface and either read pixels back through Rgb or
 * ask for the animation frame.
 */
#include "3dlib/actres.h"
#include "3dlib/paletteres.h"
#include "3dlib/sprres.h"
#include "support/actwriter.h"
#include "support/sprwriter.h"
#include "ui/controls/uiheadsprbutton.h"
#include "ui/controls/uispritebutton.h"
#include "uicontroltestsupport.h"
#include "uitestsupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr std::uint32_t kRedArgb = 0xFFFF0000u;
constexpr std::uint32_t kGreenArgb = 0xFF00FF00u;
// As the 4-bit channels of their textures give them back.
constexpr std::uint32_t kRedShown = 0xF00000u;
// A channel of 0xFF keeps its upper four bits, so full green reads back as 0xF0 once Rgb has
// dropped the alpha byte.
constexpr std::uint32_t kGreenShown = 0x00F000u;

// A sprite of a 4 x 4 red and a 2 x 2 green true-colour image, and an action whose one
// action has two motions: clip 0 the red image, clip 1 the green one `greenX` to its right.
class SpriteButtonTest : public HeadlessUi {
protected:
    void SetUp() override
    {
        HeadlessUi::SetUp();
        CResMgr& manager = InstanceCResMgr();
        manager.RegisterType("act", "sprite\\", PrototypeOf<CActRes>());
        manager.RegisterType("spr", "sprite\\", PrototypeOf<CSprRes>());
        manager.RegisterType("pal", "palette\\", PrototypeOf<CPaletteRes>());
    }
    void WriteSprite(int greenX) const
    {
        const std::vector<std::uint8_t> spr = SprWriter(0x201)
                                                  .AddColorImage(4, 4, std::vector<std::uint32_t>(16, kRedArgb))
                                                  .AddColorImage(2, 2, std::vector<std::uint32_t>(4, kGreenArgb))
                                                  .Build();
        ActWriter::SClip red;
        red.kind = 1;
        ActWriter::SClip green = red;
        green.imageIndex = 1;
        green.x = greenX;
        ActWriter::SMotion motion;
        // The order matters: the first clip anchors the other one in UISpriteButton, and the
        // second is the one UIHeadsprButton draws.
        motion.clips = { red, green };
        // Two equal motions give the animation two frames to alternate between.
        const std::vector<std::uint8_t> act = ActWriter(0x205).AddAction({ motion, motion }).Build();
        m_files.root.WriteFile("data/sprite/btn.spr", std::string(spr.begin(), spr.end()));
        m_files.root.WriteFile("data/sprite/btn.act", std::string(act.begin(), act.end()));
    }
    static std::uint32_t Rgb(const UIWindow& window, int x, int y)
    {
        // Rows follow each other without padding, so (9, 3) in a 10-pixel window is pixel 39. The
        // caller keeps x and y inside the window.
        return window.Surface()->Pixels()[std::size_t(y * window.GetWidth() + x)] & 0xFFFFFFu;
    }

    UIBitmapFiles m_files;
};

} // namespace

TEST_F(SpriteButtonTest, ClipsArePlacedAroundClipZeroAndCutToTheButton)
{
    WriteSprite(6);
    UISpriteButton button;
    button.Create(10, 10);
    // The extension handed in is replaced, so one name yields both the sprite and the action file.
    button.SetSprName("btn.xyz");
    EXPECT_EQ(button.GetSprName(), "btn.spr");
    EXPECT_EQ(button.GetActName(), "btn.act");
    EXPECT_EQ(button.GetImageWidth(0, 0), 4);
    EXPECT_EQ(button.GetImageHeight(0, 0), 4);
    button.ClearDC(0xFF000000);
    button.OnDraw();
    // Clip 0 centred at (3, 3); clip 1 at 5 + 6 - 2 = 9, its second column cut off.
    EXPECT_EQ(Rgb(button, 2, 3), 0u);
    EXPECT_EQ(Rgb(button, 3, 3), kRedShown);
    EXPECT_EQ(Rgb(button, 6, 6), kRedShown);
    EXPECT_EQ(Rgb(button, 9, 3), kGreenShown);
    // The green image covers rows 3 and 4, so row 5 is background again.
    EXPECT_EQ(Rgb(button, 9, 5), 0u);

    UIHeadsprButton head;
    head.Create(10, 10);
    head.SetSprName("btn.spr");
    head.ClearDC(0xFF000000);
    head.OnDraw(); // clip 1 only, at (0, 0)
    EXPECT_EQ(Rgb(head, 0, 0), kGreenShown);
    EXPECT_EQ(Rgb(head, 1, 1), kGreenShown);
    EXPECT_EQ(Rgb(head, 2, 2), 0u);
}

TEST_F(SpriteButtonTest, AnimationAdvancesPerDrawOnlyWhenItDraws)
{
    WriteSprite(0);
    UISpriteButton button;
    button.Create(10, 10);
    button.SetAnimate(true);
    // Too short to carry an extension, so the stored name ends up empty.
    button.SetSprName("no");
    EXPECT_EQ(button.GetSprName(), "");
    button.SetSprName("missing.spr");
    button.OnDraw();
    EXPECT_EQ(button.GetFrame(), 0);

    button.SetSprName("btn.spr");
    std::vector<int> frames;
    for (int draw = 0; draw < 3; ++draw) {
        button.OnDraw();
        frames.push_back(button.GetFrame());
    }
    EXPECT_EQ(frames, (std::vector<int> { 1, 0, 1 }));
    // The frame is 1 here. The draw that meets the missing action puts both numbers back to 0 and
    // does not advance, or the frame would read 1.
    button.SetAction(5); // beyond the actions: back to the start
    button.OnDraw();
    EXPECT_EQ(button.GetAction(), 0);
    EXPECT_EQ(button.GetFrame(), 0);
}
