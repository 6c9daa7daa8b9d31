// The navigation window's picture of an NPC destination: an NPC whose extras name a job is
// drawn like a player character, as a still picture fitted into the box (background, garment,
// body and head with their palettes, headgears hung on the body's anchor); any other NPC keeps
// its own sprite, and missing layer files draw nothing.
#include "windows/content/uinavigationv4wnd.h"

#include "3dlib/dcbitmap.h"
#include "3dlib/texmgr.h"
#include "characterlayerbuildersfixture.h"
#include "infowindowtestsupport.h"
#include "resource/bitmapres.h"
#include "state/clientstate.h"
#include "support/bmpwriter.h"
#include "support/faketextbackend.h"
#include "ui/text/uibitmapeditctrl.h"
#include "world/navigationmgr.h"
#include "world/navimapentry.h"
#include "world/naviobject.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t kLightBlue = 0x8080FF;
constexpr std::uint32_t kGreen = 0x00FF00;
constexpr std::uint32_t kBlue = 0x0000FF;
constexpr std::uint32_t kYellow = 0xFFFF00;
constexpr std::uint32_t kCyan = 0x00FFFF;
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kOrange = 0xFF8000;
constexpr std::uint32_t kBackground = 0x00FF80;

// The box the search view draws an NPC into.
constexpr int kBoxX = 147;
constexpr int kBoxY = 45;
constexpr int kBoxSize = 116;

// The look of the test NPC: job, sex, head, headgears, garment and palettes, in extras order.
constexpr std::int32_t kJob = 1;
constexpr std::int32_t kSex = 0;
constexpr std::int32_t kHead = 2;
constexpr std::array<std::int32_t, 3> kGears { 5, 6, 7 };
constexpr std::int32_t kGarment = 17;
constexpr std::int32_t kBodyPalette = 3;
constexpr std::int32_t kHeadPalette = 4;

class NavigationNpcPictureTest : public CharacterLayerBuildersFixture {
protected:
    void SetUp() override
    {
        CharacterLayerBuildersFixture::SetUp();
        InstanceCResMgr().RegisterType("bmp", "texture\\", PrototypeOf<CBitmapRes>());
        auto map = std::make_unique<NaviMapEntry>(0, NaviMapEntry::kFieldMap, "prt_fild", "prt_fild display", 100, 100);
        m_map = map.get();
        g_NavigationMgr.Graph().AddMap(std::move(map));
        auto npc = std::make_unique<CNavi_Object>(100, 55, "Sword Master", "", m_map, 3, 4);
        m_npc = npc.get();
        m_map->AddNpc(std::move(npc));
    }
    void TearDown() override
    {
        m_window.reset();
        g_NavigationMgr.Reset(true);
        g_NavigationMgr.Graph().Clear();
        g_TexMgr.ReleaseAll();
        CharacterLayerBuildersFixture::TearDown();
    }

    // A sprite of one palette image of width x height, every pixel index 1 in `rgb`.
    static std::vector<std::uint8_t> SolidSprite(std::uint16_t width, std::uint16_t height, std::uint32_t rgb)
    {
        SprWriter writer(0x201);
        writer.AddPaletteImage(width, height, std::vector<std::uint8_t>(std::size_t(width) * height, 1));
        writer.SetPaletteEntry(1, std::uint8_t(rgb >> 16), std::uint8_t(rgb >> 8), std::uint8_t(rgb));
        return writer.Build();
    }
    // One action of one motion: a clip of image 0 at (x, y), with the anchor when given.
    static std::vector<std::uint8_t> StillAction(int x, int y, std::vector<std::array<std::int32_t, 3>> anchors)
    {
        ActWriter::SClip clip;
        clip.x = x;
        clip.y = y;
        ActWriter::SMotion motion;
        motion.clips = { clip };
        motion.attachPoints = std::move(anchors);
        ActWriter writer(0x205);
        writer.AddAction({ motion });
        return writer.Build();
    }
    // A palette file whose entry 1 is `rgb`.
    static std::vector<std::uint8_t> PaletteFile(std::uint32_t rgb)
    {
        std::vector<std::uint8_t> bytes(1024, 0);
        bytes[4] = std::uint8_t(rgb >> 16);
        bytes[5] = std::uint8_t(rgb >> 8);
        bytes[6] = std::uint8_t(rgb);
        return bytes;
    }
    void WriteLayer(const std::string& actName, const std::string& sprName, const std::vector<std::uint8_t>& action,
        const std::vector<std::uint8_t>& sprite) const
    {
        WriteSprite(actName, action);
        WriteSprite(sprName, sprite);
    }
    // The layers of the test NPC's look. Body 8 x 232 (so the 116-pixel box halves it) with its
    // anchor at (0, 0); every other layer 8 x 8 hung on its own anchor; the garment 16 x 8,
    // 16 pixels below the feet. Body and head sprites are blue, their palette files light blue
    // and green.
    void WriteLook() const
    {
        const std::vector<std::array<std::int32_t, 3>> bodyAnchor { { 0, 0, 1 } };
        WriteLayer(g_clientState.GetBodyActName(kJob, kSex, 0, 0), g_clientState.GetBodySprName(kJob, kSex, 0, 0),
            StillAction(0, 0, bodyAnchor), SolidSprite(8, 232, kBlue));
        WriteResource(
            g_clientState.GetBodyPaletteName(kJob, kSex, kBodyPalette, 0, 0), "palette\\", PaletteFile(kLightBlue));
        int head = kHead;
        WriteLayer(g_clientState.GetHeadActName(kJob, kSex, &head), g_clientState.GetHeadSprName(kJob, kSex, &head),
            StillAction(0, 0, { { -16, -16, 1 } }), SolidSprite(8, 8, kBlue));
        WriteResource(g_clientState.GetHeadPaletteName(head, kJob, kSex, kHeadPalette), "palette\\",
            PaletteFile(kGreen));
        const std::array<std::array<std::int32_t, 3>, 3> gearAnchors { { { -32, -16, 1 }, { -48, -16, 1 },
            { -16, -48, 1 } } };
        const std::array<std::uint32_t, 3> gearColors { kYellow, kCyan, kBlue };
        for (std::size_t i = 0; i < kGears.size(); ++i) {
            WriteLayer(g_clientState.GetAccessoryActName(kJob, kSex, head, kGears[i]),
                g_clientState.GetAccessorySprName(kJob, kSex, head, kGears[i]), StillAction(0, 0, { gearAnchors[i] }),
                SolidSprite(8, 8, gearColors[i]));
        }
        WriteLayer(g_clientState.GetRobeActName(kJob, kSex, kGarment, false),
            g_clientState.GetRobeSprName(kJob, kSex, kGarment, false), StillAction(0, 16, {}),
            SolidSprite(16, 8, kWhite));
        const std::vector<std::uint8_t> background
            = WriteBmp24(20, 20, std::vector<std::uint32_t>(400, kBackground));
        m_root.WriteFile(std::filesystem::path(u8"data/texture/유저인터페이스/Anibackground.bmp"),
            std::string(background.begin(), background.end()));
    }
    void SetLook(std::int32_t job)
    {
        const std::int32_t extras[CNavi_Object::kExtraCount]
            = { job, kSex, kHead, kGears[0], kGears[1], kGears[2], kGarment, kBodyPalette, kHeadPalette };
        m_npc->SetExtras(extras);
    }
    // The window in its search view with the NPC as the destination, drawn once.
    const CDCBitmap& DrawWithNpcDestination()
    {
        m_window.reset(new UINavigationV4Wnd);
        m_window->Create(UINavigationV4Wnd::kFullWidth, UINavigationV4Wnd::kFullHeight);
        m_window->GetSearchEdit()->SetText("Sword Master");
        m_window->SendMsg(nullptr, 6, UINavigationV4Wnd::kSearchId, 0, 0, 0);
        m_window->ShowResultGroup(0);
        m_window->SelectGroupEntry(0);
        EXPECT_EQ(g_NavigationMgr.GetDestinationKind(), NaviDestination::kNpc);
        m_window->OnDraw();
        return *m_window->Surface();
    }
    // A pixel's colour with each channel snapped to 0, 0x80 or 0xFF (16-bit sprite textures
    // keep only the high bits).
    static std::uint32_t Rgb(const CDCBitmap& surface, int x, int y)
    {
        const std::uint32_t pixel = surface.At(x, y);
        std::uint32_t snapped = 0;
        for (const int shift : { 16, 8, 0 }) {
            const std::uint32_t channel = pixel >> shift & 0xFF;
            snapped |= (channel >= 0xC0 ? 0xFFu : channel >= 0x40 ? 0x80u : 0u) << shift;
        }
        return snapped;
    }
    // Every pixel of the rectangle has the colour, and the pixels just left of and above it
    // have not.
    static void ExpectRect(const CDCBitmap& surface, int x, int y, int width, int height, std::uint32_t rgb)
    {
        for (int row = y; row < y + height; ++row) {
            for (int col = x; col < x + width; ++col) {
                ASSERT_EQ(Rgb(surface, col, row), rgb) << "at " << col << ", " << row;
            }
        }
        EXPECT_NE(Rgb(surface, x - 1, y), rgb) << "left of " << x << ", " << y;
        EXPECT_NE(Rgb(surface, x, y - 1), rgb) << "above " << x << ", " << y;
    }
    // How many pixels of the NPC's box have the colour.
    static int CountInBox(const CDCBitmap& surface, std::uint32_t rgb)
    {
        int count = 0;
        for (int y = kBoxY; y < kBoxY + kBoxSize; ++y) {
            for (int x = kBoxX; x < kBoxX + kBoxSize; ++x) {
                count += Rgb(surface, x, y) == rgb ? 1 : 0;
            }
        }
        return count;
    }

    InfoWndHost m_host;
    FakeTextScope m_text;
    NaviMapEntry* m_map = nullptr;
    CNavi_Object* m_npc = nullptr;
    std::unique_ptr<UINavigationV4Wnd, InfoWndDeleter> m_window;
};

} // namespace

TEST_F(NavigationNpcPictureTest, AnNpcWithAJobIsAStillPlayerPictureFittedIntoTheBox)
{
    WriteLook();
    SetLook(kJob);
    const CDCBitmap& surface = DrawWithNpcDestination();
    // The 232-pixel body fits the 116-pixel box at half size, centred across: its feet stand
    // at the box's top, 56 pixels in.
    const int feetX = kBoxX + (kBoxSize - 4) / 2;
    const int feetY = kBoxY;
    ExpectRect(surface, feetX, feetY, 4, 116, kLightBlue);
    // The garment lies under the body: only its right half shows.
    ExpectRect(surface, feetX + 4, feetY + 8, 4, 4, kWhite);
    // Head and headgears hang on the body's anchor, the distances halved with the picture.
    ExpectRect(surface, feetX + 8, feetY + 8, 4, 4, kGreen);
    ExpectRect(surface, feetX + 16, feetY + 8, 4, 4, kYellow);
    ExpectRect(surface, feetX + 24, feetY + 8, 4, 4, kCyan);
    ExpectRect(surface, feetX + 8, feetY + 24, 4, 4, kBlue);
    // The 20 x 20 background is centred on the feet, 10 pixels lower.
    ExpectRect(surface, feetX - 10, feetY, 10, 20, kBackground);
    EXPECT_NE(Rgb(surface, feetX - 10, feetY + 20), kBackground);
}

TEST_F(NavigationNpcPictureTest, WithoutAJobOrWithoutItsFilesNoPlayerPictureIsDrawn)
{
    WriteLook();
    // The NPC's own sprite, found by its value's job name.
    const std::vector<std::string> jobNames = g_clientState.m_jobNames;
    g_clientState.m_jobNames.assign(std::size_t(m_npc->GetValue()) + 1, "");
    const std::string ownName = "guard";
    g_clientState.m_jobNames.back() = ownName;
    WriteSprite("npc\\" + ownName + ".spr", SolidSprite(8, 8, kOrange));
    WriteSprite("npc\\" + ownName + ".act", StillAction(0, 0, {}));
    const struct {
        const char* what;
        std::int32_t job;
        int ownPixels;
        int bodyPixels;
    } cases[] = {
        { "job 0: the NPC's own sprite", 0, 64, 0 },
        { "a job: the player picture", kJob, 0, 4 * 116 },
        { "a job without body files: nothing", 2, 0, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetLook(c.job);
        const CDCBitmap& surface = DrawWithNpcDestination();
        EXPECT_EQ(CountInBox(surface, kOrange), c.ownPixels);
        EXPECT_EQ(CountInBox(surface, kLightBlue), c.bodyPixels);
        EXPECT_EQ(CountInBox(surface, kBackground) > 0, c.ownPixels + c.bodyPixels > 0);
    }
    g_clientState.m_jobNames = jobNames;
}
