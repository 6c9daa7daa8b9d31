/*
 * Checks that a sprite object bound to an action file and an image file answers with the right
 * texture, size and place for a clip. The fixture starts a headless renderer and registers both
 * file types with the process's resource manager; the test writes small files into a temporary
 * install root, loads them by name and binds the results. The same action data is later bound to a
 * second image file, so a clip that found no image before finds one.
 */
#include "appmode/resactsprite.h"

#include "3dlib/3ddevice.h"
#include "3dlib/actres.h"
#include "3dlib/renderer.h"
#include "3dlib/sprres.h"
#include "3dlib/texture.h"
#include "platform/device3d_headless.h"
#include "platform/display.h"
#include "resource/errorbox.h"
#include "resource/resmgr.h"
#include "support/actwriter.h"
#include "support/headlessrendererfixture.h"
#include "support/sprwriter.h"
#include "support/tempinstallroot.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The process's device on a headless window with a renderer, and an action file with its
// sprite file loaded through the process's resource manager.
class ResActSpriteTest : public HeadlessRendererFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(StartHeadlessRenderer(64, 48));
        SetErrorBox([](const std::string&) {});
        CResMgr& manager = InstanceCResMgr();
        manager.RegisterType("act", "sprite\\", PrototypeOf<CActRes>());
        manager.RegisterType("spr", "sprite\\", PrototypeOf<CSprRes>());
    }
    void TearDown() override
    {
        // The sprite resources hold textures, so they are released while the renderer is still
        // running.
        InstanceCResMgr().UnloadAll();
        SetErrorBox(nullptr);
        StopHeadlessRenderer();
    }

    void Write(const std::string& name, const std::vector<std::uint8_t>& bytes) const
    {
        // The folder matches the prefix given to RegisterType, which is what lets the test load by
        // bare file name.
        m_root.WriteFile("data/sprite/" + name, std::string(bytes.begin(), bytes.end()));
    }

    TempInstallRoot m_root;
};

} // namespace

TEST_F(ResActSpriteTest, ClipsCarryTheirImagesTexturesAndPlaces)
{
    Write("pointer.spr",
        SprWriter(0x201)
            .AddPaletteImage(6, 4, std::vector<std::uint8_t>(24, 3))
            .SetPaletteEntry(3, 255, 255, 255)
            .Build());
    Write("glow.spr", SprWriter(0x200).AddColorImage(4, 2, std::vector<std::uint32_t>(8, 0xFF00FF00u)).Build());
    // Four clips for four outcomes: a palette image, a 32-bit image (kind 1), no image at all (-1)
    // and an index past the images in the file (9).
    ActWriter::SClip palette;
    palette.x = -3;
    palette.y = -2;
    palette.imageIndex = 0;
    palette.mirror = 1;
    palette.zoomX = 2.0f;
    palette.width = 6;
    palette.height = 4;
    ActWriter::SClip color = palette;
    color.kind = 1;
    color.mirror = 0;
    ActWriter::SClip none = palette;
    none.imageIndex = -1;
    ActWriter::SClip absent = palette;
    absent.imageIndex = 9;
    ActWriter::SMotion motion;
    motion.clips = { palette, color, none, absent };
    const std::vector<std::uint8_t> act = ActWriter(0x205).AddAction({ motion, motion }).Build();
    Write("pointer.act", act);

    CResMgr& manager = InstanceCResMgr();
    CResActSprite sprite;
    sprite.Bind(manager.GetAs<CActRes>("pointer.act"), manager.GetAs<CSprRes>("pointer.spr"));
    EXPECT_EQ(sprite.FrameCount(0), 2);
    EXPECT_EQ(sprite.FrameCount(1), 0);
    EXPECT_EQ(sprite.ClipCount(0, 1), 4);

    SActSpriteClip out;
    ASSERT_TRUE(sprite.GetClip(0, 1, 0, out));
    EXPECT_NE(out.texture, nullptr); // a page of the sprite texture cache
    EXPECT_LT(out.u0, out.u1);
    EXPECT_EQ(out.width, 6);
    EXPECT_EQ(out.height, 4);
    // With width 6 and zoom 2 this is (-3 - 6) / 2 = -9 / 2, which integer division cuts to -4.
    EXPECT_EQ(out.offsetX, (-3 - 3 * 2) / 2); // converted from the centre by the reader
    EXPECT_EQ(out.zoomX, 2.0f);
    EXPECT_TRUE(out.mirrored);
    SActSpriteClip again;
    ASSERT_TRUE(sprite.GetClip(0, 0, 0, again));
    EXPECT_EQ(again.texture, out.texture); // found in the cache the second time
    EXPECT_EQ(again.u0, out.u0);

    EXPECT_FALSE(sprite.GetClip(0, 0, 1, out)); // pointer.spr has no 32-bit image
    // Index -1, index 9 and clip 7 of a four-clip motion each give false.
    EXPECT_FALSE(sprite.GetClip(0, 0, 2, out));
    EXPECT_FALSE(sprite.GetClip(0, 0, 3, out));
    EXPECT_FALSE(sprite.GetClip(0, 0, 7, out));

    Write("glow.act", act);
    const CSprRes* glow = manager.GetAs<CSprRes>("glow.spr");
    ASSERT_NE(glow, nullptr);
    sprite.Bind(manager.GetAs<CActRes>("glow.act"), glow);
    ASSERT_TRUE(sprite.GetClip(0, 0, 1, out));
    EXPECT_EQ(out.texture, glow->GetImage(CSprRes::kColorImages, 0)->texture.get());
    // The clip was copied from the palette one and still says width 6; the 4 comes from the image
    // itself.
    EXPECT_EQ(out.width, 4);
    EXPECT_FALSE(out.mirrored);
}
