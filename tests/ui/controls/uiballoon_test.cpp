/*
 * Checks how text balloons wrap, measure, place and colour their lines, using a text backend that
 * records passes instead of drawing them. The fixture installs that backend's factory globally,
 * OnDraw then reaches it, and each TextOut call lands in one static log that the tests read back.
 * Every byte is 6 pixels wide, so expected sizes can be worked out by hand as text plus padding.
 * Shadow passes share the log, so tests pick out the text passes by x position, by colour or as
 * the last entry. Service hooks, name options, filtered words and the name font are global, and
 * the test that changes them puts them back.
 */
#include "appbase/clientinfo.h"
#include "gamedata/gamedatahooks.h"
#include "gamedata/mannerwords.h"
#include "resource/gifres.h"
#include "ui/controls/uiachballoontext.h"
#include "ui/controls/uicolortransballoontext.h"
#include "ui/controls/uinameballoontext.h"
#include "ui/controls/uitransballoontext.h"
#include "ui/controls/uiverticalnameballoontext.h"
#include "uicontroltestsupport.h"
#include "uitestsupport.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// One text pass as the font-aware fake drew it.
struct SBalloonPass {
    int x = 0;
    int y = 0;
    std::string text;
    std::uint32_t color = 0;
    int fontIndex = 0;
    int size = 0;
};

// A text job with 6-pixel bytes whose height tells the font apart: the size, plus 10 in font
// kind 22.
class FontKindTextBackend final : public UITextBackend {
public:
    // The balloon code creates its backends through Make, so a test never holds one. The static
    // log outlives them all and is the only way to see what was drawn, but it also survives from
    // test to test until it is cleared.
    static std::vector<SBalloonPass>& Log()
    {
        static std::vector<SBalloonPass> log;
        return log;
    }
    static std::unique_ptr<UITextBackend> Make(CDC&) { return std::make_unique<FontKindTextBackend>(); }

    // Keeps only the font kind and size; both are copied into each later pass and decide the
    // height GetTextExtent reports.
    void SelectFont(int fontIndex, int size, bool, bool) override
    {
        m_fontIndex = fontIndex;
        m_size = size;
    }
    void SetTextColor(std::uint32_t colorRef) override { m_color = colorRef; }
    void SetBkColor(std::uint32_t) override { }
    void SetBkOpaque(bool) override { }
    void TextOut(int x, int y, std::string_view text) override
    {
        Log().push_back({ x, y, std::string(text), m_color, m_fontIndex, m_size });
    }
    // Counts bytes, not characters: a two-byte character measures 12. Height is the selected size,
    // plus 10 in kind 22, so size 16 gives 26 there and 16 in other kinds, which shows which font
    // was used for measuring.
    STextSize GetTextExtent(std::string_view text) override
    {
        return { int(text.size()) * 6, m_size + (m_fontIndex == 22 ? 10 : 0) };
    }

private:
    int m_fontIndex = 0;
    int m_size = 12;
    std::uint32_t m_color = 0;
};

class BalloonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The log is static, so passes of an earlier test would otherwise be counted in this one.
        FontKindTextBackend::Log().clear();
        SetUITextBackend(&FontKindTextBackend::Make);
    }
    // The factory is global; passing null takes the fake out again so that tests outside this
    // fixture don't draw into its log.
    void TearDown() override { SetUITextBackend(nullptr); }
    // The passes drawn at x (the text passes of shadowed lines, not their shadows).
    static std::vector<SBalloonPass> PassesAt(int x)
    {
        std::vector<SBalloonPass> passes;
        for (const SBalloonPass& pass : FontKindTextBackend::Log()) {
            if (pass.x == x) {
                passes.push_back(pass);
            }
        }
        return passes;
    }
};

} // namespace

TEST_F(BalloonTest, TransparentBalloonLaysOutItsLines)
{
    UITransBalloonText balloon;
    balloon.Create(8, 8);
    EXPECT_FALSE(balloon.IsHitTestable());
    // The result is the number of lines, and an empty text makes none.
    EXPECT_EQ(balloon.SetText("", 35), 0);
    EXPECT_EQ(balloon.SetText("abc", 35), 1);
    EXPECT_EQ(balloon.GetLines(), std::vector<std::string> { "abc" });
    // Three bytes of 6 make 18, plus 12 of horizontal padding; the one line of 12 gets 8 of
    // vertical padding.
    EXPECT_EQ(balloon.GetWidth(), 18 + 12);
    EXPECT_EQ(balloon.GetHeight(), 12 + 8);

    balloon.Move(40, 50);
    balloon.SetBackdropColor(0x80000000);
    SBackdropBox box;
    ASSERT_TRUE(balloon.GetBackdropBox(box));
    // The box takes the position from Move and the balloon's own size, 18 + 12 by 12 + 8.
    EXPECT_EQ((std::vector<int> { box.x, box.y, box.width, box.height }), (std::vector<int> { 40, 50, 30, 20 }));
    EXPECT_EQ(box.color, 0x80000000u);

    // Style 3 measures line heights in font kind 22 and draws in size 12.
    balloon.SetFontStyle(3);
    // The size is set again after each style change before the height is read. Here 16 + 10 = 26
    // shows that the measuring was done in kind 22; under style 1 the same size gives plain 16.
    balloon.SetFontSize(16);
    EXPECT_EQ(balloon.GetHeight(), 4 + 26 + 4);
    balloon.SetFontStyle(1);
    balloon.SetFontSize(16);
    EXPECT_EQ(balloon.GetHeight(), 4 + 16 + 4);
    balloon.SetFontStyle(3);
    balloon.OnDraw();
    // Text starts at x = 6, half of the 12 pixels of horizontal padding. The pass reports size 12
    // although 16 was set, since style 3 fixes the drawing size.
    const std::vector<SBalloonPass> drawn = PassesAt(6);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].fontIndex, 22);
    EXPECT_EQ(drawn[0].size, 12);
}

TEST_F(BalloonTest, LineColoursFallBackToTheTextColour)
{
    UITransBalloonText balloon;
    balloon.Create(8, 8);
    balloon.SetTextColor(0xABCDEF);
    // Colour 0 stands for no colour of its own, so this line is drawn in the balloon's text
    // colour.
    balloon.SetStringList("one", 0);
    balloon.AddStringItem("two", 0x123456);
    balloon.AddStringItem("three", 0);
    // Index -1 means the last line, so "three" becomes "last" and keeps its fallback colour. Index
    // 7 is past the end and changes nothing, which is why three lines are still drawn and none
    // reads "none".
    balloon.ReplaceLine("last", -1);
    balloon.ReplaceLine("none", 7);
    balloon.OnDraw();
    const std::vector<SBalloonPass> drawn = PassesAt(6);
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ((std::vector<std::uint32_t> { drawn[0].color, drawn[1].color, drawn[2].color }),
        (std::vector<std::uint32_t> { 0xABCDEF, 0x123456, 0xABCDEF }));
    // Rows start at the top padding of 4 and advance by 16, the 12 of the font plus a gap of 4.
    EXPECT_EQ((std::vector<int> { drawn[0].y, drawn[1].y, drawn[2].y }), (std::vector<int> { 4, 20, 36 }));
    EXPECT_EQ(drawn[2].text, "last");

    // A text set anew is drawn in the text colour, and a line added after it keeps its own.
    FontKindTextBackend::Log().clear();
    // A limit of 5 breaks the text into "alpha" and "beta". Both must take the text colour, so no
    // colour of the former lines, such as 0x123456 on the second, may survive SetText.
    balloon.SetText("alpha beta", 5);
    balloon.AddStringItem("gamma", 0x654321);
    balloon.OnDraw();
    const std::vector<SBalloonPass> redrawn = PassesAt(6);
    ASSERT_EQ(redrawn.size(), 3u);
    EXPECT_EQ((std::vector<std::uint32_t> { redrawn[0].color, redrawn[1].color, redrawn[2].color }),
        (std::vector<std::uint32_t> { 0xABCDEF, 0xABCDEF, 0x654321 }));

    FontKindTextBackend::Log().clear();
    UIColorTransBalloonText colored;
    colored.Create(40, 20);
    colored.AddStringItem("first", 0);
    colored.AddStringItem("second", 0);
    colored.OnDraw();
    // Two lines were added but a single pass is expected in the whole log: the first line, without
    // a shadow. Its colour 0 falls back to white here.
    ASSERT_EQ(FontKindTextBackend::Log().size(), 1u);
    EXPECT_EQ(FontKindTextBackend::Log()[0].text, "first");
    EXPECT_EQ(FontKindTextBackend::Log()[0].color, 0xFFFFFFu);
}

TEST_F(BalloonTest, AchievementBannerCentresItsLines)
{
    UIAchBalloonText banner;
    banner.Create(100, 100);
    banner.SetFontKind(12); // not a style: unchanged
    EXPECT_EQ(banner.GetFontKind(), 0);
    banner.SetFontKind(2);
    EXPECT_EQ(banner.GetFontKind(), 20);
    // With a limit of 4 each word gets a line of its own, three in all.
    banner.SetText("aaaa bbbb cccc", 4);
    ASSERT_EQ(banner.GetLines().size(), 3u);
    EXPECT_EQ(banner.GetWidth(), 100); // it keeps the size it was given
    banner.OnDraw();
    std::vector<int> ys;
    for (const SBalloonPass& pass : FontKindTextBackend::Log()) {
        if (pass.color == 0xFFFFFFu) { // the text passes, not the shadows
            ys.push_back(pass.y);
        }
    }
    // h = 12, y0 = (100 - 3 * 16 + 4) / 2 = 28.
    EXPECT_EQ(ys, (std::vector<int> { 28, 40, 56 }));
}

namespace {

// Builds a name card from texts by position; slots that are not given keep their defaults. The
// list must not be longer than the card's text array, as the loop doesn't check. The cases below
// show the slots: 0 is the name, 1 follows it in brackets, 2 and 3 form the guild line, 4 is a
// title before the name and 5 a line on top.
SNameCardView Card(std::vector<std::string> texts, int group = 0)
{
    SNameCardView card;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        card.texts[i] = texts[i];
    }
    card.group = group;
    return card;
}

} // namespace

TEST_F(BalloonTest, NameCardLines)
{
    // Filtered words are global; this one turns "a bad one" into "a *** one" in the last case and
    // is cleared at the end of the test.
    g_MannerWords.Add("bad");
    struct SCase {
        const char* name;
        SNameCardView card;
        bool cut;
        bool altLayout;
        int service;
        std::vector<std::string> lines;
        // The longest line at 6 per byte plus 8, but at least 32. "Gd [Mr]" has 7 bytes: 42 + 8 =
        // 50. "Al" would give 20 and is raised to 32. The Korean brackets take two bytes each, so
        // that line has 8 bytes and gives 56.
        int textWidth;
    };
    const SCase cases[] = {
        { "only a name", Card({ "Al" }), false, false, 1, { "Al" }, 32 },
        { "cut at #", Card({ "Name#12" }), true, false, 1, { "Name" }, 32 },
        { "no # to cut", Card({ "Name12" }), true, false, 1, { "Name12" }, 44 },
        { "party and guild", Card({ "Al", "Pt", "Gd", "Mr" }), false, false, 1, { "Al (Pt)", "Gd [Mr]" }, 50 },
        { "Korean brackets", Card({ "Al", "Pt" }), false, false, 0, { "Al『Pt』" }, 56 },
        { "title and top line", Card({ "Al", "", "", "", "Sir", "Top" }), false, false, 1, { "Top", "[Sir] Al" }, 56 },
        { "alternate, empty fourth", Card({ "Al", "", "", "", "", "Top" }), false, true, 1, { "Top", "Al" }, 32 },
        { "filtered title", Card({ "Al", "", "", "a bad one" }), false, true, 1, { "a *** one", "Al" }, 62 },
    };
    for (const SCase& c : cases) {
        // Options and hooks are global and must be set before SetNameCard, which builds the lines
        // from them.
        SetNameBalloonOptions(c.altLayout, false);
        SGameDataHooks hooks;
        // Service 0 is tested by leaving the hook empty. The plus sign turns the lambda into a
        // function pointer, without which the two branches would have no common type.
        hooks.serviceType = c.service ? +[] { return 1; } : nullptr;
        SetGameDataHooks(hooks);
        UINameBalloonText balloon;
        balloon.SetNameCard(c.card, c.cut, 0);
        EXPECT_EQ(balloon.GetLines(), c.lines) << c.name;
        EXPECT_EQ(balloon.GetTextWidth(), c.textWidth) << c.name;
        // Without an emblem or a mark the balloon is exactly as wide as its text part.
        EXPECT_EQ(balloon.GetWidth(), c.textWidth) << c.name;
        // Each line takes 14, the font size 12 plus 2, and 6 is added once: one line gives 20, two
        // give 34.
        EXPECT_EQ(balloon.GetHeight(), 14 * int(c.lines.size()) + 6) << c.name;
    }
    SetGameDataHooks({});
    SetNameBalloonOptions(false, false);
    g_MannerWords.Clear();
}

// The name font of the settings (13 in the services 0 and 6) measures and draws the lines; the
// balloon's own font size of 12 gives their height and spacing.
TEST_F(BalloonTest, TheNameFontDrawsTheLinesAndTheBalloonSizeSpacesThem)
{
    // The settings are handed out as const, so the test writes through a cast into the shared
    // object. The old value is restored on the last line; the checks between are EXPECTs, so a
    // failed one doesn't skip that.
    int& nameFont = const_cast<SClientInfo&>(GetClientInfo()).nameBalloonFontHeight;
    const int savedNameFont = std::exchange(nameFont, 13);
    UINameBalloonText balloon;
    balloon.SetText("Name");
    // Still 12 + 8 with a name font of 13: the height comes from the balloon's own size.
    EXPECT_EQ(balloon.GetHeight(), 12 + 8);
    balloon.SetNameCard(Card({ "Al", "", "", "", "", "Top" }), false, 0);
    EXPECT_EQ(balloon.GetLines(), (std::vector<std::string> { "Top", "Al" }));
    EXPECT_EQ(balloon.GetHeight(), 14 * 2 + 6);
    balloon.OnDraw();
    std::vector<int> rows;
    for (const SBalloonPass& pass : PassesAt(4)) {
        // Keeps the text passes by colour. They are drawn in size 13, yet the rows are 14 apart,
        // which is the balloon's 12 plus 2.
        if (pass.color == balloon.GetTextColor()) {
            EXPECT_EQ(pass.size, 13) << pass.text;
            rows.push_back(pass.y);
        }
    }
    EXPECT_EQ(rows, (std::vector<int> { 4, 4 + 14 }));

    UIVerticalNameBalloonText column;
    column.SetText("abc");
    EXPECT_EQ(column.GetWidth(), 12 + 8);
    nameFont = savedNameFont;
}

TEST_F(BalloonTest, EmblemPrefersAGifTwin)
{
    const UIBitmapFiles files;
    // The emblem lookup goes through the resource manager, which needs the gif type registered for
    // the twin to be found.
    InstanceCResMgr().RegisterType("gif", "texture\\", PrototypeOf<CGifRes>());
    files.Write("emblem.bmp", 24, 24, 0x112233);
    files.Write("emblem.gif", 24, 24, 0x112233); // only its existence counts here
    files.Write("plain.bmp", 24, 24, 0x112233);
    UINameBalloonText balloon;
    balloon.SetText("Name");
    EXPECT_EQ(balloon.GetTextWidth(), 32);
    EXPECT_EQ(balloon.GetHeight(), 20);
    balloon.SetEmblem("유저인터페이스\\emblem.bmp", 0);
    EXPECT_EQ(balloon.GetEmblemName(), "유저인터페이스\\emblem.gif");
    // The emblem is 24 wide and adds 25 to the text part. The height becomes the larger of the
    // text's 20 and the emblem's 24.
    EXPECT_EQ(balloon.GetWidth(), 32 + 25);
    EXPECT_EQ(balloon.GetHeight(), 24);
    balloon.SetEmblem("유저인터페이스\\plain.bmp", 0);
    EXPECT_EQ(balloon.GetEmblemName(), "유저인터페이스\\plain.bmp");
    balloon.SetEmblem("유저인터페이스\\missing.bmp", 0);
    // A file that can't be found clears the name, so the emblem set before it doesn't stay.
    EXPECT_EQ(balloon.GetEmblemName(), "");
    balloon.SetEmblem("", 1); // framed: room for the frame even without an emblem
    // The frame adds 4 both ways to the room of a plain emblem: 25 + 4 = 29 across and 24 + 4 = 28
    // down.
    EXPECT_EQ(balloon.GetWidth(), 32 + 29);
    EXPECT_EQ(balloon.GetHeight(), 28);

    UIVerticalNameBalloonText column;
    column.SetText("abc");
    EXPECT_EQ(column.GetWidth(), 12 + 8);
    // The column stacks its three bytes at 12 each and adds 8; its width is that of a single
    // 12-pixel cell plus 8.
    EXPECT_EQ(column.GetColumnHeight(), 36 + 8);
    column.SetEmblemColumn("");
    EXPECT_EQ(column.GetEmblemName(), "");
}

TEST_F(BalloonTest, NameBalloonPutsItsTextBehindTheMarkOrTheEmblem)
{
    const UIBitmapFiles files;
    files.Write("montype_boss.bmp", 10, 30, 0x112233);
    files.Write("plain.bmp", 24, 24, 0x445566);
    UINameBalloonText balloon;
    balloon.SetNameCard(Card({ "Al" }), false, 1);
    // The mark's 10 pixels are added to the minimum text width of 32, and its height of 30 exceeds
    // the text's 20.
    EXPECT_EQ(balloon.GetWidth(), 10 + 32);
    EXPECT_EQ(balloon.GetHeight(), 30);
    balloon.OnDraw();
    // The text pass comes after its shadow, so the last entry is the text itself: margin 4 plus
    // the mark's width.
    EXPECT_EQ(FontKindTextBackend::Log().back().x, 4 + 10);

    balloon.SetNameCard(Card({ "Al" }), false, 2); // its mark is missing: no room for it
    EXPECT_EQ(balloon.GetWidth(), 32);
    balloon.SetNameCard(Card({ "Al" }, 7), false, 1); // a grouped monster shows no mark
    EXPECT_EQ(balloon.GetWidth(), 32);

    balloon.SetNameCard(Card({ "Al" }), false, 1);
    // With a mark and an emblem both set, the text starts 28 behind the margin. The mark's 10
    // pixels are not added on top, so the emblem takes its place.
    balloon.SetEmblem("유저인터페이스\\plain.bmp", 0);
    FontKindTextBackend::Log().clear();
    balloon.OnDraw();
    EXPECT_EQ(FontKindTextBackend::Log().back().x, 4 + 28);
}
