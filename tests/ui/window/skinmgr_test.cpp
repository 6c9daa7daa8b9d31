/*
 * Runs the skin manager against a temporary install root: it lists folders and archives under
 * "skin", selects one by name or index, unpacks archives on demand and maps interface image names
 * to the skin's copies. The fixture creates the global manager and installs the hooks through
 * which path resolving learns of the game mode, looks up files and has the current skin prepared.
 * Tests set the chosen name before loading the list, since loading turns the name into an index.
 * The colour chip test at the end needs no manager.
 */
#include "ui/window/skinmgr.h"

#include "gamedata/gamedatahooks.h"
#include "gamedata/msgstringtable.h"
#include "support/zipwriter.h"
#include "uicontroltestsupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// A skin manager over a temporary install root whose interface images resolve through it as
// in the game mode.
class SkinMgrTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(CSkinMgr::CreateInstance());
        SGameDataHooks hooks;
        // The flag is static, so the hook needs no captured fixture and a test can leave the game
        // mode halfway through.
        hooks.isGameModeRunning = [] { return s_gameMode; };
        hooks.resourceExists = [](std::string_view name) { return InstanceCResMgr().IsExistFromString(name); };
        hooks.prepareCurrentSkin = [] { return g_SkinMgr->PrepareCurrentSkin(); };
        SetGameDataHooks(hooks);
        // Set for every test, because the static flag outlives the fixture and one test leaves it
        // false.
        s_gameMode = true;
    }
    void TearDown() override
    {
        // The hooks go first: one of them dereferences the global manager, which the next line
        // destroys.
        SetGameDataHooks({});
        CSkinMgr::DestroyInstance();
    }
    // Puts the archive where the manager looks for skins; call it before LoadSkinList, or the list
    // won't contain it.
    void WriteZip(const std::string& name, const ZipWriter& zip) const
    {
        const std::vector<std::uint8_t> bytes = zip.Build();
        m_files.root.WriteFile("skin/" + name, std::string(bytes.begin(), bytes.end()));
    }
    CSkinMgr& Skins() { return *g_SkinMgr; }

    static bool s_gameMode;
    UIBitmapFiles m_files;
};

bool SkinMgrTest::s_gameMode = false;

} // namespace

TEST_F(SkinMgrTest, ListsFoldersAndZipFiles)
{
    m_files.root.MakeFolder("skin/Blue");
    // The upper-case extension still marks an archive and is cut from the skin's name. The two
    // plain files below must not be listed.
    m_files.root.WriteFile("skin/Red.ZIP", "");
    m_files.root.WriteFile("skin/readme.txt", "");
    m_files.root.WriteFile("skin/README", "");
    Skins().SetChosenSkinName("Red");
    Skins().LoadSkinList();
    ASSERT_EQ(Skins().GetSkinCount(), 2u);
    EXPECT_EQ(Skins().GetSkinName(0), "Blue");
    EXPECT_EQ(Skins().GetSkinName(1), "Red");
    EXPECT_EQ(Skins().GetSkinFolder(0), "..\\..\\skin\\Blue\\");
    // An archive already answers with its unpack folder, although nothing has been unpacked yet.
    EXPECT_EQ(Skins().GetSkinFolder(1), "..\\..\\_tmpskin_\\Red\\");
    EXPECT_FALSE(Skins().IsZipped(0));
    EXPECT_TRUE(Skins().IsZipped(1));
    EXPECT_EQ(Skins().GetCurIndex(), 1);
    EXPECT_EQ(Skins().GetCurSkinName(), "Red");

    // Names match byte for byte; a name that matches nothing is the built-in look.
    Skins().SetChosenSkinName("red");
    Skins().LoadSkinList();
    EXPECT_EQ(Skins().GetCurIndex(), -1);
    EXPECT_EQ(Skins().GetCurSkinName(), "<Basic Skin>");
    EXPECT_EQ(Skins().GetCurSkinPath(), "<Basic Skin>");
    // An index beyond the list gives the built-in name instead of failing.
    EXPECT_EQ(Skins().GetSkinName(7), "<Basic Skin>");

    // The last of several matches wins: the folder "Red" lists before "Red.ZIP".
    m_files.root.MakeFolder("skin/Red");
    Skins().SetChosenSkinName("Red");
    Skins().LoadSkinList();
    ASSERT_EQ(Skins().GetSkinCount(), 3u);
    EXPECT_EQ(Skins().GetCurIndex(), 2);
    EXPECT_TRUE(Skins().IsZipped(2));
}

TEST_F(SkinMgrTest, ChangingTheSkinDropsCachedBitmaps)
{
    m_files.root.MakeFolder("skin/Blue");
    m_files.root.MakeFolder("skin/Green");
    m_files.Write("a.bmp", 2, 2, 0x123456);
    Skins().LoadSkinList();
    const auto cacheBitmap = [] { return InstanceCResMgr().GetFromString("유저인터페이스\\a.bmp") != nullptr; };
    ASSERT_TRUE(cacheBitmap());
    // The count includes the bitmap just loaded, so one entry less at the end means that this
    // bitmap was dropped.
    const std::size_t cached = InstanceCResMgr().CachedCount();
    Skins().SetCurSkin(-1); // unchanged
    EXPECT_EQ(InstanceCResMgr().CachedCount(), cached);
    // The list holds only indices 0 and 1; anything beyond leaves the selection as it was.
    Skins().SetCurSkin(5); // names no skin
    EXPECT_EQ(Skins().GetCurIndex(), -1);
    Skins().SetCurSkin(1);
    EXPECT_EQ(Skins().GetCurIndex(), 1);
    EXPECT_EQ(InstanceCResMgr().CachedCount(), cached - 1);
}

TEST_F(SkinMgrTest, ZippedSkinUnpacksOnceAndResolvesImages)
{
    // The length is given because the image bytes contain zeros, at which a C string would end. 58
    // is 54 bytes of headers plus one 3-byte pixel padded to a 4-byte row.
    WriteZip("Red.zip",
        ZipWriter()
            .Add("basic_interface/btn.bmp", std::string(reinterpret_cast<const char*>(WriteBmp24(1, 1, { 1 }).data()), 58))
            .Add("../escape.txt", "x"));
    // A planted unpack folder from an earlier run is not used.
    m_files.root.WriteFile("_tmpskin_/Red/basic_interface/btn.bmp", "planted");
    Skins().SetChosenSkinName("Red");
    Skins().LoadSkinList();
    // Loading the list clears the planted folder and doesn't unpack anything itself.
    EXPECT_FALSE(fs::exists(m_files.root.Path() / "_tmpskin_"));

    // Resolving the name is what triggers the unpacking, through the prepareCurrentSkin hook.
    const std::string resolved = ResolveUIImagePath("유저인터페이스\\basic_interface\\btn.bmp");
    EXPECT_EQ(resolved, "..\\..\\_tmpskin_\\Red\\basic_interface\\btn.bmp");
    EXPECT_TRUE(Skins().IsUnpacked(0));
    // The planted text has 7 bytes, so a size of 58 proves that the file came from the archive.
    EXPECT_EQ(fs::file_size(m_files.root.Path() / "_tmpskin_/Red/basic_interface/btn.bmp"), 58u);
    // The entry that climbs out with ".." must not appear in the root or beside the skin's folder.
    EXPECT_FALSE(fs::exists(m_files.root.Path() / "escape.txt"));
    EXPECT_FALSE(fs::exists(m_files.root.Path() / "_tmpskin_/escape.txt"));

    // Unpacked once: a file removed from the copy is not brought back.
    fs::remove(m_files.root.Path() / "_tmpskin_/Red/basic_interface/btn.bmp");
    Skins().PrepareSkin();
    EXPECT_FALSE(fs::exists(m_files.root.Path() / "_tmpskin_/Red/basic_interface/btn.bmp"));
    // With the copy gone, the name falls back to the original path.
    EXPECT_EQ(ResolveUIImagePath("유저인터페이스\\basic_interface\\btn.bmp"), "유저인터페이스\\basic_interface\\btn.bmp");

    // Only interface images have skin copies.
    m_files.root.WriteFile("_tmpskin_/Red/icons/a.bmp", "");
    // A file of that name does exist in the skin's folder, so only the path's prefix can keep it
    // from being used.
    EXPECT_EQ(ResolveUIImagePath("texture\\dummy1\\icons\\a.bmp"), "texture\\dummy1\\icons\\a.bmp");

    s_gameMode = false; // outside the game mode the name stays
    EXPECT_EQ(ResolveUIImagePath("유저인터페이스\\basic_interface\\x.bmp"), "유저인터페이스\\basic_interface\\x.bmp");
}

TEST_F(SkinMgrTest, ShutDownRemovesTheUnpackFolderWithoutFollowingLinks)
{
    m_files.root.WriteFile("keep/precious.txt", "mine");
    m_files.root.MakeFolder("_tmpskin_/Red");
    // A recursive delete that followed this link would empty "keep"; only the link itself may go.
    fs::create_directory_symlink(m_files.root.Path() / "keep", m_files.root.Path() / "_tmpskin_/Red/link");
    CSkinMgr::DestroyInstance();
    EXPECT_FALSE(fs::exists(m_files.root.Path() / "_tmpskin_"));
    EXPECT_TRUE(fs::exists(m_files.root.Path() / "keep/precious.txt"));
    // Puts a manager back for TearDown to destroy, and shows that one can be created again after a
    // shutdown.
    ASSERT_TRUE(CSkinMgr::CreateInstance());
}

TEST(ColorChip, PixelsAndTheOutsideColour)
{
    const UIBitmapFiles files;
    std::vector<std::uint32_t> pixels(32 * 8, 0x000000);
    // Row 2, column 2 of a 32-pixel-wide image is index 66; its colour splits into 0x10, 0x20 and
    // 0x30.
    pixels[2 * 32 + 2] = 0x102030;
    files.WritePixels("colorchip.bmp", 32, 8, pixels);
    int red = -1, green = -1, blue = -1;
    GetColorChipRGB(2, 2, red, green, blue);
    EXPECT_EQ((std::vector<int> { red, green, blue }), (std::vector<int> { 0x10, 0x20, 0x30 }));
    // The point lies outside the 32 x 8 image and yields pure red, rather than leaving the earlier
    // values in place.
    GetColorChipRGB(100, 100, red, green, blue);
    EXPECT_EQ((std::vector<int> { red, green, blue }), (std::vector<int> { 255, 0, 0 }));
}
