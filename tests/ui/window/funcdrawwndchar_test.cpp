#include "ui/window/funcdrawwndchar.h"

#include "3dlib/dcbitmap.h"
#include "support/characterlayerfixture.h"
#include "ui/window/uiwindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// Every layer's sheet has its own width, so a queued quad tells its layer: its drawn width is
// the image width less one.
constexpr int kBodyWidth = 8;
constexpr int kHeadWidth = 10;
constexpr int kRobeWidth = 18;
constexpr int kActionCount = 8;

constexpr const char* kWindowCharScripts = R"(
ROBE_TOP = false
PRIORITY = { [5] = 3, [6] = 1, [7] = 2, [200] = 1 }
function GetLayerPriority(dir, layer, id) return PRIORITY[id] or -1 end
function DrawOnTop(robe, sex, job, action, motion) return ROBE_TOP end
function OffsetItemPos_GetOffsetForDoram(id, dir, sex) DORAM_DIR = dir return 0, 0 end
)";

class WindowCharTest : public CharacterLayerFixture {
protected:
    void SetUp() override
    {
        CharacterLayerFixture::SetUp();
        ASSERT_EQ(RunLua(kWindowCharScripts), "");
        const CUIResourceMgr& names = *g_UIResourceMgr;
        // The body clip is drawn at twice its size; its anchor is (10, 20), the head's (4, 6),
        // every headgear's (0, 0).
        WriteLayer(names.GetBodyName(1, 0, 1, 0), names.GetBodyName(0, 0, 1, 0), kBodyWidth, 0, { 10, 20, 1 }, 2.0f);
        int style = 1;
        WriteLayer(names.GetHeadName(1, 0, 1, &style), names.GetHeadName(0, 0, 1, &style), kHeadWidth, 1, { 4, 6, 1 });
        for (const int id : { 5, 6, 7, 200 }) {
            const int width = id == 200 ? 20 : 6 + 2 * id;
            WriteLayer(names.GetAccessoryName(1, 0, 1, 1, id), names.GetAccessoryName(0, 0, 1, 1, id), width, 0,
                { 0, 0, 1 });
        }
        WriteLayer(names.GetRobeName(1, 0, 1, 17, false), names.GetRobeName(0, 0, 1, 17, false), kRobeWidth, 0,
            { 0, 0, 1 });
        WriteLayer(names.GetBodyName(1, 4218, 1, 0), names.GetBodyName(0, 4218, 1, 0), kBodyWidth, 0, { 0, 0, 1 });
        g_clientState.m_robe = 17;
        g_clientState.m_sex = 1;
        owner = std::make_unique<UIWindow>();
        owner->Create(200, 200);
    }
    void TearDown() override
    {
        UIWindow::Destroy(owner.release());
        g_clientState.m_robe = 0;
        g_clientState.m_sex = 0;
        CharacterLayerFixture::TearDown();
    }

    // One clip of `width` x 8 drawn as clip `clipIndex` (clip 0 is empty for the head), in
    // every action and three motions.
    void WriteLayer(const std::string& spr, const std::string& act, int width, int clipIndex,
        std::array<std::int32_t, 3> anchor, float zoom = 1.0f) const
    {
        WriteSprite(spr, RowSprite(std::uint16_t(width), 8));
        ActWriter::SClip clip;
        clip.width = width;
        clip.height = 8;
        clip.zoomX = clip.zoomY = zoom;
        ActWriter::SClip empty;
        empty.imageIndex = -1;
        std::vector<ActWriter::SClip> clips = clipIndex == 1 ? std::vector { empty, clip } : std::vector { clip };
        WriteSprite(act, TaggedAction(kActionCount, 3, 0, clips, { anchor }));
    }

    FuncDrawWNDChar Make(int robe, int altBody = 0, int accessory0 = 5, int accessory1 = 6, int job = 0,
        int motion = 0, int y = 100)
    {
        return FuncDrawWNDChar(
            owner.get(), 100, y, 1, job, 0, 1, accessory0, accessory1, 7, robe, 0, altBody, 0, 0, 0, motion, 0);
    }

    // Quad widths and left edges of what mode 1 queued, in order.
    struct SDrawn {
        int width;
        float x;
        float y;
    };
    std::vector<SDrawn> Drawn()
    {
        std::vector<SDrawn> drawn;
        for (const SQuadPrim* quad : owner->QueuedSprites()) {
            drawn.push_back({ int(std::lround(quad->quad[1].x - quad->quad[0].x)), quad->quad[0].x, quad->quad[0].y });
        }
        owner->FlushTextures();
        return drawn;
    }
    std::vector<int> DrawnWidths()
    {
        std::vector<int> widths;
        for (const SDrawn& d : Drawn()) {
            widths.push_back(d.width);
        }
        return widths;
    }

    std::unique_ptr<UIWindow> owner;
};

TEST_F(WindowCharTest, OrderFollowsTheGarmentRuleAndTheHeadgearPriorities)
{
    // Headgear ids: 3 shows accessory 2 (view 7), 4 accessory 1 (view 6), 5 accessory 0.
    EXPECT_EQ(Make(17).BuildLayerOrder(), (std::vector<int> { 0, 1, 2, 4, 3, 5 }));
    ASSERT_EQ(RunLua("ROBE_TOP = true"), "");
    EXPECT_EQ(Make(17).BuildLayerOrder(), (std::vector<int> { 1, 7, 2, 4, 3, 5 }));
    EXPECT_EQ(Make(0).BuildLayerOrder(), (std::vector<int> { 1, 2, 4, 3, 5 }));
    // A priority of -1 counts like any other; a shared one keeps the first of 3, 4, 5.
    ASSERT_EQ(RunLua("PRIORITY = { [6] = 1, [5] = 1 }"), "");
    EXPECT_EQ(Make(0).BuildLayerOrder(), (std::vector<int> { 1, 2, 3, 4 }));

    // Drawn as quads (widths less one): garment, body (twice as wide), head, gear.
    ASSERT_EQ(RunLua("ROBE_TOP = false\nPRIORITY = { [5] = 3, [6] = 1, [7] = 2 }"), "");
    Make(17).Draw(1);
    EXPECT_EQ(DrawnWidths(), (std::vector<int> { 17, 14, 9, 17, 19, 15 }));
}

TEST_F(WindowCharTest, AlternateBodyDropsTheGarmentAndScalesTheAnchor)
{
    Make(17).Draw(1);
    const std::vector<SDrawn> plain = Drawn();
    Make(17, 1).Draw(1);
    const std::vector<SDrawn> alt = Drawn();
    ASSERT_EQ(plain.size(), 6u);
    ASSERT_EQ(alt.size(), 5u);
    EXPECT_EQ(alt[0].width, 14); // the body first: no garment
    // The head's clip offset is (-5, -4) in both; against the body anchor it moves by
    // 10 - 4 = 6, with the alternate body by trunc(10 / 2 - 4) = 1.
    EXPECT_FLOAT_EQ(plain[2].x - alt[1].x, 5.0f);
    EXPECT_FLOAT_EQ(plain[2].y - alt[1].y, 20.0f - 6.0f - (10.0f - 6.0f));
}

TEST_F(WindowCharTest, HiddenHeadAndRaisedGear)
{
    // The bottom headgear 331 hides the head; the other gear is still drawn.
    Make(0, 0, 331).Draw(1);
    EXPECT_EQ(DrawnWidths(), (std::vector<int> { 14, 17, 19 }));

    // View 200 in the middle slot is drawn 4 pixels higher while the own character is female.
    Make(0, 0, 5, 200).Draw(1);
    const std::vector<SDrawn> male = Drawn();
    g_clientState.m_sex = 0;
    Make(0, 0, 5, 200).Draw(1);
    const std::vector<SDrawn> female = Drawn();
    ASSERT_EQ(male.size(), female.size());
    const auto gear200 = [](const std::vector<SDrawn>& drawn) {
        for (const SDrawn& d : drawn) {
            if (d.width == 19 && d.x > 0) {
                return d.y;
            }
        }
        return -1.0f;
    };
    EXPECT_FLOAT_EQ(gear200(male) - gear200(female), 4.0f);
}

TEST_F(WindowCharTest, SurfaceModeCutsAtTheTopEdge)
{
    // The body's clip starts 4 rows above the feet and 4 columns left of them (column 97 is
    // the body's alone). Feet at y 1: its top row lies 3 rows above the window, and rows 3
    // to 7 of the image are drawn from row 0; feet at y 4 draw it whole from row 0.
    const auto column = [&](int feetY) {
        owner->ClearDC(0);
        Make(0, 0, 0, 0, 0, 0, feetY).Draw(0);
        std::vector<std::uint32_t> pixels;
        for (int y = 0; y < 8; ++y) {
            pixels.push_back(owner->Surface()->At(97, y));
        }
        return pixels;
    };
    const std::vector<std::uint32_t> cut = column(1);
    const std::vector<std::uint32_t> whole = column(4);
    for (int y = 0; y < 5; ++y) {
        EXPECT_EQ(cut[std::size_t(y)], whole[std::size_t(y + 3)]) << y;
    }
    EXPECT_NE(whole[0], whole[3]);
}

TEST_F(WindowCharTest, DoramOffsetDirectionFollowsTheMotion)
{
    struct Case {
        int motion;
        int direction;
    };
    for (const Case c : { Case { 2, 7 }, Case { 1, 1 }, Case { 0, 0 } }) {
        ASSERT_EQ(RunLua("DORAM_DIR = -1"), "");
        Make(0, 0, 0, 0, 4218, c.motion).Draw(1);
        EXPECT_EQ(LuaGlobal("DORAM_DIR"), c.direction) << c.motion;
        owner->FlushTextures();
    }
}

TEST_F(WindowCharTest, PairsAndRefresh)
{
    FuncDrawWNDChar drawer = Make(17);
    EXPECT_FALSE(drawer.GetLayerPair(1).IsValid());
    drawer.LoadLayerSprites(drawer.BuildLayerOrder());
    EXPECT_TRUE(drawer.GetLayerPair(1).IsValid());
    EXPECT_TRUE(drawer.GetLayerPair(0).IsValid());
    EXPECT_FALSE(drawer.GetLayerPair(6).IsValid());
    EXPECT_FALSE(drawer.RobeOnTop());
    ASSERT_EQ(RunLua("ROBE_TOP = true"), "");
    drawer.RefreshRobeRules();
    EXPECT_TRUE(drawer.RobeOnTop());
}

} // namespace
