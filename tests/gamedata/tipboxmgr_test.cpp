/*
 * Covers the tip box manager from its Lua script to the picture layout, the search and the random
 * pick. The fixture replaces the image size look-ups and the random source with functions that
 * read two variables, s_tipImage and s_tipDraw, which a test sets before it selects a tip.
 * Selecting a tip lays out its picture at once, so later changes to the tip or the image show only
 * after another selection. The fixture's destructor takes the replacements out again.
 */
#include "gamedata/tipboxmgr.h"
#include "scopedhooks.h"
#include "tablemgrtest.h"

#include <string>
#include <vector>

namespace {

// The one image the tip tests' resource hooks know: its name (".bmp" or ".spr") and size.
struct STipTestImage {
    std::string name;
    int width = 0;
    int height = 0;
};
// Shared by the hook below and the tests. An empty name, the state after each test, stands for an
// image that cannot be found.
STipTestImage s_tipImage;

// Must match the full path with its extension, so a test also fixes which file name the manager
// builds.
bool TipImageSize(std::string_view name, int& width, int& height)
{
    if (name != s_tipImage.name) {
        return false;
    }
    width = s_tipImage.width;
    height = s_tipImage.height;
    return true;
}

// What the random source returns next. The fixture does not reset it, so a test that draws sets it
// first.
int s_tipDraw = 0;

class TipBoxMgr : public TableMgrTest {
protected:
    TipBoxMgr()
    {
        SGameDataHooks hooks;
        hooks.bitmapSize = &TipImageSize;
        // One function can serve both look-ups because the extension in the name tells a bitmap
        // from a sprite.
        hooks.spriteFrameSize = &TipImageSize;
        SetGameDataHooks(hooks);
        CTipBoxMgr::SetRandomSource([] { return s_tipDraw; });
    }
    // Hooks and random source are global and would otherwise stay in force for later tests.
    ~TipBoxMgr() override
    {
        SetGameDataHooks({});
        CTipBoxMgr::SetRandomSource(nullptr);
        s_tipImage = {};
    }

    // Writes the source form, the one the manager tries first.
    bool Load(std::string_view rows) { return LoadRows(tips, "System/tipbox.lua", rows); }

    CTipBoxMgr tips;
};

TEST_F(TipBoxMgr, TheSourceScriptWinsOverTheCompiledOne)
{
    // Neither form exists yet, so both attempts fail but a single box appears.
    EXPECT_FALSE(tips.Init());
    EXPECT_EQ(BoxTexts("TipBox"), std::vector<std::string> { "cannot open System/tipbox.lub" })
        << "the second failure is the one shown";
    WriteScript("System/tipbox.lub", "AddTip(1, 'compiled', 1, '') function main() return true, 'good' end");
    WriteScript("System/tipbox.lua", "AddTip(1, 'source' broken");
    ASSERT_TRUE(tips.Init()) << "a source that does not compile falls back to the compiled form";
    EXPECT_EQ(tips.GetTip(1).title, "compiled");
    // A second manager starts without the row "compiled", so its title can come only from the
    // source script.
    CTipBoxMgr fresh;
    WriteScript("System/tipbox.lua", "AddTip(1, 'source', 1, '') function main() return true, 'good' end");
    ASSERT_TRUE(fresh.Init());
    EXPECT_EQ(fresh.GetTip(1).title, "source");
    // Still the box of the first Init: falling back from a broken source shows nothing.
    EXPECT_EQ(sink.Boxes().size(), 1u);
}

TEST_F(TipBoxMgr, RowsBuildTipsAndPages)
{
    // Pages may come before the AddTip of their id; both calls fill the same tip. In the raw
    // string, Lua reads 'a\\nb' as a backslash and an n, which the manager turns into a line
    // break. The second AddPageEx has kind -1 and leaves no mark.
    ASSERT_TRUE(Load(R"(
        AddPage(3, 'a\\nb')
        AddPage(3, 12)
        AddTip(3, 'Title', 1.9, 'pic')
        AddImgcoord(3, 5.7, 150)
        AddPageEx(3, 6, 1, 10, 20, 30, 40, 2.5)
        AddPageEx(3, -1, 1, 10, 20, 30, 40, 2.5)
        AddTip(4, 'Hidden', 2, ''))"));
    const STipData& tip = tips.GetTip(3);
    EXPECT_EQ(tip.title, "Title");
    EXPECT_TRUE(tip.listed) << "1.9 is truncated to 1";
    EXPECT_EQ(tip.imageName, "pic");
    EXPECT_EQ(tip.pages, (std::vector<std::string> { "a\nb", "12" }));
    EXPECT_EQ(tip.imageSlot, 5);
    EXPECT_EQ(tip.imageScale, 150);
    ASSERT_EQ(tip.marks.size(), 1u);
    EXPECT_EQ(tip.marks[0].kind, 6);
    EXPECT_EQ(tip.marks[0].y2, 40);
    EXPECT_FLOAT_EQ(tip.marks[0].factor, 2.5f);
    EXPECT_FALSE(tips.GetTip(4).listed);
    EXPECT_EQ(tips.GetTip(99).title, "") << "an unknown id reads as the empty tip";
}

// Slots 1 to 9 run through a grid of three by three, and the picture is centred in its cell.
// Column centres are 40, 120 and 200, and rows are 320 / 3 apart starting at 70.33, so slot 5 with
// an empty picture sits at 120, 177. Slot 0 falls one column to the left, at -40.
TEST_F(TipBoxMgr, ImagesAreLaidOutInTheirGridCell)
{
    struct SCase {
        const char* imageName;
        int slot;
        int scale;
        STipTestImage image;
        int kind;
        float x, y, width, height;
        int clipX, clipY;
    };
    const std::string bitmap = "유저인터페이스\\tip\\map";
    // Two sprites are pushed back from the far edges: in slot 9 a height of 100 ends at 320, so y
    // is 220, and in slot 3 a width of 300 ends at 240, so x is -60. Bitmaps are cut at the near
    // edges instead: 40 - 200 / 2 = -60 is moved to x 1 with 61 clipped, and 70.33 - 240 / 2 =
    // -49.67 to y 17 with 66 clipped.
    const SCase cases[] = {
        { "star", 5, 100, { "sprite\\star.spr", 0, 0 }, 1, 120, 177, 0, 0, 0, 0 },
        { "star", 1, 100, { "sprite\\star.spr", 0, 0 }, 1, 40, 70.33333f, 0, 0, 0, 0 },
        { "star", 0, 100, { "sprite\\star.spr", 0, 0 }, 1, -40, 70.33333f, 0, 0, 0, 0 },
        { "star", 9, 100, { "sprite\\star.spr", 10, 100 }, 1, 195, 220, 10, 100, 0, 0 },
        { "star", 3, 50, { "sprite\\star.spr", 600, 10 }, 1, -60, 67.83333f, 300, 5, 0, 0 },
        { bitmap.c_str(), 1, 100, { bitmap + ".bmp", 200, 50 }, 0, 1, 45.33333f, 200, 50, 61, 0 },
        { bitmap.c_str(), 1, 200, { bitmap + ".bmp", 10, 120 }, 0, 30, 17, 20, 240, 0, 66 },
    };
    for (const SCase& c : cases) {
        CTipBoxMgr manager;
        // Tip creates the entry when the id is new, so no script is needed.
        STipData& tip = manager.Tip(1);
        tip.imageName = c.imageName;
        tip.imageSlot = c.slot;
        tip.imageScale = c.scale;
        // Set before SelectTip, which asks for the size while it lays out the picture.
        s_tipImage = c.image;
        manager.SelectTip(1);
        const std::string where = std::string(c.imageName) + " slot " + std::to_string(c.slot);
        EXPECT_EQ(manager.ImageKind(), c.kind) << where;
        EXPECT_FLOAT_EQ(manager.ImageX(), c.x) << where;
        EXPECT_FLOAT_EQ(manager.ImageY(), c.y) << where;
        EXPECT_FLOAT_EQ(manager.ImageWidth(), c.width) << where;
        EXPECT_FLOAT_EQ(manager.ImageHeight(), c.height) << where;
        EXPECT_EQ(manager.ClipX(), c.clipX) << where;
        EXPECT_EQ(manager.ClipY(), c.clipY) << where;
        EXPECT_FLOAT_EQ(manager.ImageFactor(), static_cast<float>(c.scale) / 100) << where;
    }
}

TEST_F(TipBoxMgr, AnImageThatCannotBeHadOrPlacedIsNotDrawn)
{
    STipData& tip = tips.Tip(1);
    tip.imageName = "star";
    tip.imageSlot = 5;
    tip.imageScale = 100;
    s_tipImage = { "sprite\\star.spr", 10, 10 };
    tips.SelectTip(1);
    ASSERT_EQ(tips.ImageKind(), CTipBoxMgr::kImageSprite);
    // The size look-up now fails for the same tip, and selecting it again must discard the earlier
    // layout.
    s_tipImage = {};
    tips.SelectTip(1);
    EXPECT_EQ(tips.ImageKind(), CTipBoxMgr::kImageNone) << "no stale picture of the previous layout";
    EXPECT_EQ(tips.ImagePath(), "sprite\\star");

    tip.imageName = "유저인터페이스\\huge";
    // At this scale 30000 becomes 600,000,000,000, far beyond an int.
    tip.imageScale = 2'000'000'000;
    s_tipImage = { "유저인터페이스\\huge.bmp", 30000, 30000 };
    tips.SelectTip(1);
    EXPECT_EQ(tips.ImageKind(), CTipBoxMgr::kImageNone) << "a clip beyond the int range";

    // The huge scale is still set. Sprites are not clipped in the cases above, so here the size of
    // the picture itself is what does not fit.
    tip.imageName = "star";
    s_tipImage = { "sprite\\star.spr", 30000, 30000 };
    tips.SelectTip(1);
    EXPECT_EQ(tips.ImageKind(), CTipBoxMgr::kImageNone) << "a picture beyond the int range";
}

TEST_F(TipBoxMgr, SelectionAndSearch)
{
    ASSERT_TRUE(Load(R"(
        AddTip(2, 'Cooking basics', 1, '') AddPage(2, 'one') AddPage(2, 'two')
        AddTip(5, 'Fishing', 1, '') AddPageEx(5, 1, 0, 0, 0, 0, 0, 0)
        AddTip(7, 'Cooking secrets', 0, '')
        AddTip(1200, 'Cooking masters', 1, ''))"));
    // Tip 7 also begins with "Cooking" but is not listed, so the search leaves it out.
    EXPECT_EQ(tips.SearchTips("Cooking"), (std::vector<std::int32_t> { 2, 1200 }));
    EXPECT_EQ(tips.SearchTips("").size(), 3u) << "an empty text matches every listed tip";
    EXPECT_TRUE(tips.SearchTips("cooking").empty()) << "case-sensitive";
    // Reflects the latest search, the lower-case one that found nothing.
    EXPECT_FALSE(tips.HasSearchResults());

    // The draw is reduced to the number of candidates: with two of them, even draws pick tip 2 and
    // odd ones tip 5. Tip 1200 can be searched for but is not drawn, and the unlisted tip 7 is out
    // as well.
    for (s_tipDraw = 0; s_tipDraw < 6; ++s_tipDraw) {
        const STipData& picked = tips.SelectRandomTip();
        EXPECT_EQ(picked.title, s_tipDraw % 2 == 0 ? "Cooking basics" : "Fishing");
        EXPECT_EQ(tips.Results(), (std::vector<std::int32_t> { 2, 5 }));
    }
    tips.SelectTip(2);
    EXPECT_FALSE(tips.IsLastPage());
    // Pages count from 0, so page 1 is the last of tip 2.
    tips.SetCurrentPage(1);
    EXPECT_TRUE(tips.IsLastPage());
    EXPECT_FALSE(tips.HasMarks());
    tips.SelectTip(404);
    EXPECT_EQ(tips.CurrentTip().title, "Cooking basics") << "an unknown id keeps the current tip";
    // The failed selection still went back from page 1 to the first page.
    EXPECT_EQ(tips.CurrentPage(), 0);
    tips.SelectTip(5);
    EXPECT_TRUE(tips.HasMarks());
}

TEST_F(TipBoxMgr, ARandomPickWithoutCandidatesShowsNothing)
{
    // Neither tip can be drawn, one being unlisted and the other having an id of 1000. With no
    // candidates there is nothing to reduce the draw of 7 by, so the pick must end before that
    // step.
    ASSERT_TRUE(Load("AddTip(3, 'Unlisted', 0, 'star') AddTip(1000, 'Late', 1, 'star')"));
    s_tipDraw = 7;
    const STipData& picked = tips.SelectRandomTip();
    EXPECT_EQ(picked.title, "");
    EXPECT_EQ(tips.ImageKind(), CTipBoxMgr::kImageNone);
    EXPECT_FALSE(tips.HasSearchResults());
}

TEST_F(TipBoxMgr, SearchStepsByCharacters)
{
    // "\xB0\xA1" is one CP949 character whose second byte is not a match start.
    SGameDataHooks hooks = GameDataHooks();
    // Changes a copy of the current hooks, so the fixture's image functions stay in place.
    hooks.languageCodePage = [] { return 949; };
    SetGameDataHooks(hooks);
    // The literal is split because b is a hex digit and would otherwise be read as part of the
    // \xA1 escape.
    tips.Tip(1) = { "\xB0\xA1" "b", true, "", {}, 0, 0, {} };
    EXPECT_TRUE(tips.SearchTips("\xA1").empty());
    // The search steps over the two-byte character as a whole and then finds the b behind it.
    EXPECT_EQ(tips.SearchTips("b").size(), 1u);
}

} // namespace
