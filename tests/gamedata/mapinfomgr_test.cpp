#include "gamedata/mapinfomgr.h"
#include "gamedata/mapnamebanner.h"
#include "gamedata/msgstringtable.h"
#include "scopedhooks.h"
#include "tablemgrtest.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// The banners the map tests build: their texts, and how many frames each still draws.
struct SMapBannerLog {
    std::vector<SMapNameBannerTexts> built;
    // Copied into each banner as it is built; changing it later does not affect one already made.
    int framesLeft = 2;
    int drawn = 0;
    int deleted = 0;
};
SMapBannerLog s_mapBanners;

class SCountingMapBanner : public IMapNameBanner {
public:
    explicit SCountingMapBanner(int frames)
        : m_frames(frames)
    {
    }
    // Counting deletions here shows when the manager lets go of a banner it owns.
    ~SCountingMapBanner() override { ++s_mapBanners.deleted; }
    bool Draw() override
    {
        ++s_mapBanners.drawn;
        // The counter is tested before it drops, so a banner made with 2 answers true twice and
        // false on its third draw.
        return m_frames-- > 0;
    }

private:
    int m_frames;
};

std::unique_ptr<IMapNameBanner> MakeCountingMapBanner(const SMapNameBannerTexts& texts)
{
    s_mapBanners.built.push_back(texts);
    return std::make_unique<SCountingMapBanner>(s_mapBanners.framesLeft);
}

class MapInfoMgr : public TableMgrTest {
protected:
    // The log is shared by all tests of the fixture, so each one starts with it reset.
    MapInfoMgr() { s_mapBanners = {}; }

    bool Load(std::string_view rows)
    {
        // Appends a main that answers failure with a message, so every loading test also shows
        // that this answer is ignored.
        WriteScript("System/mapInfo_true.lub", std::string(rows) + "\nfunction main() return false, 'ignored' end");
        return maps.Init();
    }

    CMapInfoMgr maps;
};

TEST_F(MapInfoMgr, DisplayNamesFromTheTableAndTheScript)
{
    // Set before loading, to show that the script replaces the record it names and leaves the
    // other in place.
    maps.SetMapDisplayName("prontera.rsw", "Old name", false);
    maps.SetMapDisplayName("izlude.rsw", "Island", false);
    ASSERT_TRUE(Load(R"(
        AddMapDisplayName('prontera.rsw', 'Capital', true)
        AddMapSignName('geffen.rsw', 'Small', 'Large')
        AddMapDisplayName('1@tower.rsw', 'Tower', false)
        AddMapDisplayName('x1@tower.rsw', 'Longer', false)
        AddMapDisplayName('abc@x', 'Short', false))"))
        << "what main answers is not looked at";
    EXPECT_TRUE(sink.Boxes().empty());
    EXPECT_EQ(maps.GetMapDisplayName("prontera.rsw"), "Capital");
    EXPECT_TRUE(maps.FindMapInfo("prontera.rsw")->bannerFlag);
    EXPECT_EQ(maps.GetMapDisplayName("izlude.rsw"), "Island") << "records of the table stay";
    EXPECT_EQ(maps.GetMapDisplayName("geffen.rsw"), "") << "a record without a display name";
    EXPECT_EQ(maps.GetMapDisplayName("nowhere.rsw"), GetMsgString(187));
    EXPECT_EQ(maps.DefaultText(), GetMsgString(187));
    EXPECT_EQ(maps.GetMapDisplayName("0011@tower.rsw"), "Tower");
    EXPECT_EQ(maps.GetMapDisplayName("zzz1@tower.rsw"), "Tower");
    EXPECT_EQ(maps.GetMapDisplayName("x0011@tower.rsw"), "Longer")
        << "the three characters that begin four before the last '@' go, the one before it stays";
    EXPECT_EQ(maps.GetMapDisplayName("abc@x"), "Short") << "a last '@' at index 3 keeps the name";
    EXPECT_EQ(maps.FindMapInfo("Prontera.rsw"), nullptr) << "byte for byte";
}

TEST_F(MapInfoMgr, AScriptThatCannotRunIsReported)
{
    // The row is added before the error is raised, and it stays in the table although Init fails.
    WriteScript("System/mapInfo_true.lub", "AddMapDisplayName('a.rsw', 'A', false) error('broken')");
    EXPECT_FALSE(maps.Init());
    ASSERT_EQ(BoxTexts("CMapInfoMgr").size(), 1u);
    EXPECT_NE(sink.Boxes()[0].text.find("broken"), std::string::npos);
    EXPECT_EQ(maps.GetMapDisplayName("a.rsw"), "A");
}

TEST_F(MapInfoMgr, TheBannerShowsForBannerMapsAndEndsWhenItsDrawingEnds)
{
    const ScopedGameDataHooks hooks([] {
        SGameDataHooks set;
        set.makeMapNameBanner = &MakeCountingMapBanner;
        return set;
    }());
    ASSERT_TRUE(Load(R"(
        AddMapDisplayName('banner.rsw', 'B', true)
        AddMapSignName('banner.rsw', 'small', 'large')
        AddMapBackgroundBmp('banner.rsw', 'sky')
        AddMapDisplayName('plain.rsw', 'P', true)
        AddMapDisplayName('quiet.rsw', 'Q', false))"));
    maps.ShowMapNameBanner("banner.rsw");
    ASSERT_EQ(s_mapBanners.built.size(), 1u);
    EXPECT_EQ(s_mapBanners.built[0].pictureName, "sky");
    EXPECT_EQ(s_mapBanners.built[0].smallLine, "small");
    EXPECT_EQ(s_mapBanners.built[0].largeLine, "large");
    // First of the banner's three draws. The two below use up the rest: the second still answers
    // true, the third false, and the manager then deletes the banner.
    maps.DrawMapNameBanner();
    maps.ShowMapNameBanner("quiet.rsw");
    maps.ShowMapNameBanner("unknown.rsw");
    EXPECT_TRUE(maps.HasBanner()) << "a map without the banner flag leaves the fading banner";
    maps.DrawMapNameBanner();
    maps.DrawMapNameBanner();
    EXPECT_FALSE(maps.HasBanner());
    EXPECT_EQ(s_mapBanners.deleted, 1);

    // This map has the banner flag but neither sign texts nor a picture, so every field of the
    // banner falls back to its default.
    maps.ShowMapNameBanner("plain.rsw");
    ASSERT_EQ(s_mapBanners.built.size(), 2u);
    EXPECT_EQ(s_mapBanners.built[1].pictureName, "noname");
    EXPECT_EQ(s_mapBanners.built[1].smallLine, "");
    EXPECT_EQ(s_mapBanners.built[1].largeLine, GetMsgString(187)) << "empty sign texts show the default text large";
    maps.ShowMapNameBanner("banner.rsw");
    // One deletion came from the first banner running out, the second from "plain.rsw" being
    // replaced before it was drawn.
    EXPECT_EQ(s_mapBanners.deleted, 2) << "a new banner replaces the old one";
}

TEST_F(MapInfoMgr, WithoutARendererNoBannerIsBuilt)
{
    // The flag is set, so the missing factory hook is the only reason no banner appears.
    maps.SetMapDisplayName("banner.rsw", "B", true);
    maps.ShowMapNameBanner("banner.rsw");
    EXPECT_FALSE(maps.HasBanner());
    // Drawing with no banner present must do nothing.
    maps.DrawMapNameBanner();
}

} // namespace
