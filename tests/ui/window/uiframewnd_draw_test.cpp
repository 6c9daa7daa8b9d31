// The frame windows' drawing helpers and decorations, checked on the window surface with
// solid fixture bitmaps and the fake text job.
#include "3dlib/dcbitmap.h"
#include "gamedata/iteminfo.h"
#include "nlib/replayblock.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uicheckbox.h"
#include "ui/window/uiframewnd.h"
#include "uicontroltestsupport.h"
#include "uitestsupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// The three values differ from each other and from black, so one pixel shows which chip a drawing
// helper read. The fixture fills the rest of the chip bitmap with kChipFill, so a read from a
// neighbouring position comes back as the fill colour.
constexpr std::uint32_t kChipFill = 0x123456; // colour chip (2, 2)
constexpr std::uint32_t kChipFrame = 0x654321; // colour chip (14, 6)
constexpr std::uint32_t kChipText = 0x0A0B0C; // colour chip (22, 2)

// Lets a unique_ptr hold a frame while its end still goes through UIWindow::Destroy instead of a
// plain delete.
struct DecorWindowDeleter {
    void operator()(UIWindow* window) const { UIWindow::Destroy(window); }
};

// A frame window of the given size whose surface starts black.
std::unique_ptr<UIFrameWnd, DecorWindowDeleter> MakeDecorFrame(int width, int height)
{
    std::unique_ptr<UIFrameWnd, DecorWindowDeleter> frame(new UIFrameWnd);
    frame->Create(width, height);
    // Create has to come first, since it gives the window the surface that is cleared here. Opaque
    // black reads as 0 through DecorPixel, so an expected 0 means that nothing was drawn there.
    frame->ClearDC(0xFF000000);
    return frame;
}

// Masks off the top byte, so expectations are plain 0xRRGGBB values whatever alpha the drawing
// left behind. The coordinates are the window's own.
std::uint32_t DecorPixel(const UIWindow& window, int x, int y)
{
    return window.Surface()->At(x, y) & 0xFFFFFFu;
}

// One pixel a case expects.
struct SDecorPixel {
    int x = 0;
    int y = 0;
    std::uint32_t rgb = 0;
};

// Gives each case a fixture directory with a colour chip bitmap and a text backend that logs calls
// instead of rendering them. Both are members, so they are in place before a test body makes its
// first frame.
class FrameDecorTest : public ::testing::Test {
protected:
    FrameDecorTest()
    {
        std::vector<std::uint32_t> chips(30 * 10, kChipFill);
        // Pixels are stored row by row, so (x, y) sits at y * 30 + x: (14, 6) is index 194 and
        // (22, 2) is index 82.
        chips[6 * 30 + 14] = kChipFrame;
        chips[2 * 30 + 22] = kChipText;
        files.WritePixels("colorchip.bmp", 30, 10, chips);
    }

    // Returns a copy, so clearing the log afterwards leaves a result already taken unchanged.
    std::vector<STextCall> Texts() const { return FakeTextBackend::Log(); }

    UIBitmapFiles files;
    FakeTextScope text;
};

} // namespace

// Gives each of the nine 14 x 14 pieces its own colour, so the colour of a pixel names the piece
// that ended on top there. That makes the drawing order testable as well as the placement.
TEST_F(FrameDecorTest, NinePieceBoxes)
{
    const struct {
        const char* piece;
        std::uint32_t rgb;
    } pieces[] = { { "lu", 0xA00001 }, { "ru", 0xA00002 }, { "ld", 0xA00003 }, { "rd", 0xA00004 }, { "mu", 0xB00001 },
        { "md", 0xB00002 }, { "lm", 0xB00003 }, { "rm", 0xB00004 }, { "bg", 0xC00000 } };
    for (const auto& piece : pieces) {
        files.Write(std::string("sysbox_") + piece.piece + ".bmp", 14, 14, piece.rgb);
    }
    struct Case {
        const char* name;
        std::function<void(UIFrameWnd&)> draw;
        std::vector<SDecorPixel> expected;
    };
    // With 14-pixel corners, a 28-pixel box leaves no room for edges. At 30 pixels the gap is 2: a
    // whole edge tile starts at x = 14, and the right corner at x = 16 covers all but its first
    // two columns. In the 40-pixel skin box the inside spans 14 to 25; its tiles run on to 27 or
    // beyond, and the border from 26 hides the excess. The last flag picks the "bg" tiles or the
    // plain chip colour.
    const Case cases[] = {
        { "corners only at 28", [](UIFrameWnd& w) { w.DrawSysBox(0, 0, 28, 28); },
            { { 0, 0, 0xA00001 }, { 14, 0, 0xA00002 }, { 0, 14, 0xA00003 }, { 27, 27, 0xA00004 }, { 28, 0, 0 },
                { 0, 28, 0 } } },
        { "a partial tile rounds up", [](UIFrameWnd& w) { w.DrawSysBox(0, 0, 30, 30); },
            { { 14, 0, 0xB00001 }, { 15, 0, 0xB00001 }, { 16, 0, 0xA00002 }, { 15, 29, 0xB00002 }, { 0, 15, 0xB00003 },
                { 29, 15, 0xB00004 }, { 14, 14, kChipFill }, { 16, 16, 0xA00004 } } },
        { "zero sizes take the window's", [](UIFrameWnd& w) { w.DrawSysBox(0, 0, 0, 0); },
            { { 59, 59, 0xA00004 }, { 30, 30, kChipFill }, { 30, 0, 0xB00001 }, { 59, 30, 0xB00004 } } },
        { "skin box: the border overwrites the tiled inside",
            [](UIFrameWnd& w) { w.DrawSkinBox(nullptr, 0, 0, 40, 40, true); },
            { { 14, 14, 0xC00000 }, { 25, 25, 0xC00000 }, { 26, 14, 0xB00004 }, { 14, 26, 0xB00002 } } },
        { "skin box: negative sizes take the window's, plain inside",
            [](UIFrameWnd& w) { w.DrawSkinBox(nullptr, 0, 0, -1, -5, false); },
            { { 59, 59, 0xA00004 }, { 30, 30, kChipFill } } },
        { "skin box with another prefix", [](UIFrameWnd& w) { w.DrawSkinBox("none_", 0, 0, 0, 0, false); },
            { { 0, 0, 0 }, { 30, 30, kChipFill } } },
    };
    for (const Case& c : cases) {
        // A new frame for each case, because pixels left by an earlier box would satisfy or spoil
        // the next case's expectations.
        auto frame = MakeDecorFrame(60, 60);
        c.draw(*frame);
        for (const SDecorPixel& p : c.expected) {
            EXPECT_EQ(DecorPixel(*frame, p.x, p.y), p.rgb) << c.name << " at " << p.x << "," << p.y;
        }
    }

    // A box narrower than its corners fills nothing inside: negative sizes draw no box.
    auto frame = MakeDecorFrame(20, 20);
    frame->DrawBox(5, 5, -3, 10, 0xFFFFFFFF);
    frame->DrawBox(5, 5, 10, -3, 0xFFFFFFFF);
    EXPECT_EQ(DecorPixel(*frame, 5, 5), 0u);
    // x = 2 is 5 - 3, where a box with its negative width turned round would begin.
    EXPECT_EQ(DecorPixel(*frame, 2, 5), 0u);
}

// Checks position, order and colour of the count texts through the log, at 6 pixels a byte. The
// outlined form puts "999" at x = 24 but "1000" at 10, the icon's own x.
TEST_F(FrameDecorTest, ItemCountsAreOutlinedAndPlacedByTheirWidth)
{
    auto frame = MakeDecorFrame(100, 60);
    SItemInfo item;
    item.m_itemId = "501"; // no icon bitmap: the count is still drawn
    // Turns the log into strings such as "999@24,35:b", with w for white, b for black and ? for
    // another colour, then empties it. Each call therefore reports just what was drawn since the
    // previous one.
    const auto drawn = [this] {
        std::vector<std::string> out;
        for (const STextCall& call : Texts()) {
            out.push_back(call.text + "@" + std::to_string(call.x) + "," + std::to_string(call.y) + ":"
                + (call.color == 0xFFFFFF ? "w"
                        : call.color == 0 ? "b"
                                          : "?"));
        }
        FakeTextBackend::Log().clear();
        return out;
    };

    item.m_count = 999;
    frame->DrawItemIconWithCount(10, 20, &item, false, false);
    // The outline is the same text in white, one pixel right, left, down and up. The black text
    // has to come last, or the white copies would cover it.
    EXPECT_EQ(drawn(),
        (std::vector<std::string> { "999@25,35:w", "999@23,35:w", "999@24,36:w", "999@24,34:w", "999@24,35:b" }));
    item.m_count = 1000;
    frame->DrawItemIconWithCount(10, 20, &item, false, false);
    EXPECT_EQ(drawn().back(), "1000@10,35:b");
    item.m_count = 7;
    frame->DrawItemIconWithCount(10, 20, &item, false, true);
    // With the last flag set there is a single black text and no outline, 16 pixels right of and
    // 20 below the given point. The two-character "-1" further down lands on the same x, so this
    // position doesn't depend on the width.
    EXPECT_EQ(drawn(), (std::vector<std::string> { "7@26,40:b" }));

    // Here a count has to be above zero to be drawn. DrawItemIconTinted below has a different
    // rule: it leaves out 0 but does draw -1.
    for (int count : { 0, -1 }) {
        item.m_count = count;
        frame->DrawItemIconWithCount(10, 20, &item, false, false);
        EXPECT_TRUE(drawn().empty()) << count;
    }
    item.m_count = -1;
    frame->DrawItemIconTinted(0, 10, 20, &item, true, true);
    EXPECT_EQ(drawn(), (std::vector<std::string> { "-1@26,40:b" }));
    item.m_count = 0;
    frame->DrawItemIconTinted(0, 10, 20, &item, true, true);
    EXPECT_TRUE(drawn().empty());
}

// The box is 70 x 16, covering x 5 to 74 and y 6 to 21. "HP:45" is 5 bytes or 30 pixels wide, so
// 40 pixels are spare and the text starts 20 in, at x = 25.
TEST_F(FrameDecorTest, LabelValueBoxCentresItsText)
{
    auto frame = MakeDecorFrame(100, 40);
    frame->DrawLabelValueBox(5, 6, "HP", 45, 0x0000FF, 0x00FF00);
    ASSERT_EQ(Texts().size(), 1u);
    EXPECT_EQ(Texts()[0].text, "HP:45");
    EXPECT_EQ(Texts()[0].x, 5 + (70 - 30) / 2);
    EXPECT_EQ(Texts()[0].y, 8);
    EXPECT_EQ(Texts()[0].color, 0x0C0B0Au); // the chip as a GDI colour
    // The colour arguments are GDI values with red in the low byte, so 0x0000FF comes out as the
    // red pixel 0xFF0000. It colours the one-pixel outline; the second colour fills the inside
    // from (6, 7).
    EXPECT_EQ(DecorPixel(*frame, 5, 6), 0xFF0000u);
    EXPECT_EQ(DecorPixel(*frame, 74, 21), 0xFF0000u);
    EXPECT_EQ(DecorPixel(*frame, 6, 7), 0x00FF00u);
    EXPECT_EQ(DecorPixel(*frame, 75, 6), 0u);
}

// The caps are 20 pixels wide, so the span between them is the width less 40 and goes negative for
// narrow bars. The expected pixels fix both the number of tiles and which piece lies on top.
TEST_F(FrameDecorTest, TitleBarTilesBetweenItsCaps)
{
    struct Case {
        const char* name;
        int width;
        int middleWidth;
        std::vector<SDecorPixel> expected;
    };
    constexpr std::uint32_t left = 0x110000, right = 0x220000, middle = 0x330000;
    // At width 35 the right cap starts at x = 15, yet the tile shows from 20 to 29, so tiles go
    // over the cap. At width 25 the right cap starts at 5 and lies over the left one. Width 0
    // means the window's 80: six 7-pixel tiles cover 20 to 61, two pixels into the cap that starts
    // at 60.
    const Case cases[] = {
        { "span -5: one tile over the right cap", 35, 10, { { 20, 0, middle }, { 29, 0, middle }, { 30, 0, right } } },
        { "span -15: no tile", 25, 10, { { 20, 0, right }, { 4, 0, left } } },
        { "one-pixel tiles fill the span", 60, 1, { { 20, 0, middle }, { 39, 0, middle }, { 40, 0, right } } },
        { "width 0 takes the window's", 0, 7, { { 79, 0, right }, { 62, 0, right }, { 61, 0, middle } } },
    };
    files.Write("basic_interface/titlebar_left.bmp", 20, 17, left);
    files.Write("basic_interface/titlebar_right.bmp", 20, 17, right);
    for (const Case& c : cases) {
        // The middle tile is rewritten under the same name with another width, so the loaded
        // bitmaps must be dropped first or a pass could still use the previous tile.
        InstanceCResMgr().UnloadAll();
        files.Write("basic_interface/titlebar_mid.bmp", c.middleWidth, 17, middle);
        auto frame = MakeDecorFrame(80, 40);
        EXPECT_EQ(frame->DrawTitleBar(false, "Ti", c.width), 17) << c.name;
        for (const SDecorPixel& p : c.expected) {
            EXPECT_EQ(DecorPixel(*frame, p.x, p.y), p.rgb) << c.name << " at " << p.x;
        }
    }
    // The log runs on through all the cases, so the first two entries belong to the first one: the
    // white shadow, then the black title one pixel up and to the left.
    const std::vector<STextCall> texts = Texts();
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts[0].x, 19);
    EXPECT_EQ(texts[0].y, 4);
    EXPECT_EQ(texts[0].color, 0xFFFFFFu);
    EXPECT_EQ(texts[1].x, 18);
    EXPECT_EQ(texts[1].y, 3);
    EXPECT_EQ(texts[1].color, 0u);

    // Without the middle tile the bar answers 0 and the title goes above the window.
    InstanceCResMgr().UnloadAll();
    // The file is removed after the unload, so that the tile can't come from a bitmap still in
    // memory.
    std::filesystem::remove(files.root.Path() / u8"data/texture/유저인터페이스/basic_interface/titlebar_mid.bmp");
    FakeTextBackend::Log().clear();
    auto frame = MakeDecorFrame(80, 40);
    EXPECT_EQ(frame->DrawTitleBar(false, "Ti", 0), 0);
    // Entry 1 is the title itself, after its shadow. Its y follows the tile's height: 17 - 14 = 3
    // with the tile, 0 - 14 = -14 without.
    EXPECT_EQ(Texts().at(1).y, -14);
}

// Rows are stacked by the caps' height of 8, not by the middle tile's 6, which is what the call
// returns. Two rows in a 40-pixel window start at y = 32 and y = 24, leaving y = 23 black. Four
// 5-pixel tiles fill x 10 to 29 between the caps.
TEST_F(FrameDecorTest, ButtonBarRowsStackUpFromTheBottom)
{
    files.Write("basic_interface/btnbar_left3.bmp", 10, 8, 0x110000);
    files.Write("basic_interface/btnbar_right3.bmp", 10, 8, 0x220000);
    files.Write("basic_interface/btnbar_mid3.bmp", 5, 6, 0x330000);
    // Set 0 has no number in its file names. Just its left cap is supplied, so the last call can
    // show that a cap is drawn even when the middle tile is absent and the answer is 0.
    files.Write("basic_interface/btnbar_left.bmp", 10, 8, 0x440000);
    auto frame = MakeDecorFrame(40, 40);
    EXPECT_EQ(frame->DrawButtonBar(3, 0, 2), 6);
    EXPECT_EQ(DecorPixel(*frame, 0, 39), 0x110000u);
    EXPECT_EQ(DecorPixel(*frame, 0, 24), 0x110000u);
    EXPECT_EQ(DecorPixel(*frame, 0, 23), 0u);
    EXPECT_EQ(DecorPixel(*frame, 39, 32), 0x220000u);
    EXPECT_EQ(DecorPixel(*frame, 10, 32), 0x330000u);
    EXPECT_EQ(DecorPixel(*frame, 29, 24), 0x330000u);
    EXPECT_EQ(DecorPixel(*frame, 30, 24), 0x220000u);

    auto empty = MakeDecorFrame(40, 40);
    EXPECT_EQ(empty->DrawButtonBar(3, 0, 0), 6) << "no rows: nothing drawn, the tile's height answered";
    EXPECT_EQ(DecorPixel(*empty, 0, 39), 0u);
    EXPECT_EQ(empty->DrawButtonBar(0, 0, 1), 0) << "set 0 has no middle tile here";
    EXPECT_EQ(DecorPixel(*empty, 0, 39), 0x440000u);
}

TEST_F(FrameDecorTest, BodyBackgroundUsesTheSkinColoursOrAnImage)
{
    auto frame = MakeDecorFrame(40, 40);
    // An empty image name selects the chip colours. The body starts at y = 17, so row 16, which
    // belongs to the title bar, has to stay black.
    frame->DrawBackground(17, 0, "");
    EXPECT_EQ(DecorPixel(*frame, 0, 16), 0u);
    EXPECT_EQ(DecorPixel(*frame, 0, 25), kChipFrame) << "the outline's left edge";
    EXPECT_EQ(DecorPixel(*frame, 20, 19), kChipFill) << "the fill covers the top band";
    EXPECT_EQ(DecorPixel(*frame, 20, 38), kChipFill);

    files.Write("body.bmp", 40, 10, 0x0F0F0F);
    auto imaged = MakeDecorFrame(40, 40);
    imaged->DrawBackground(17, 0, "유저인터페이스\\body.bmp");
    EXPECT_EQ(DecorPixel(*imaged, 0, 17), 0x0F0F0Fu);
    // The image is 10 rows high and covers y 17 to 26. Row 27 stays black, so the image is neither
    // repeated nor stretched, and the skin colours are not drawn beneath it.
    EXPECT_EQ(DecorPixel(*imaged, 0, 27), 0u);
}

// A button takes the largest width and the largest height among its images, each on its own: 11 x
// 11 and 12 x 10 give 12 x 11. The system buttons are placed from the right edge, at 280 - 14 =
// 266 and 280 - 28 = 252.
TEST_F(FrameDecorTest, SystemAndImageButtonsArePlacedAndSized)
{
    files.Write("basic_interface/sys_close_off.bmp", 11, 11, 0x010101);
    files.Write("basic_interface/sys_close_on.bmp", 12, 10, 0x020202);
    files.Write("stem_out.bmp", 30, 20, 0x030303);
    files.Write("stem_press.bmp", 32, 18, 0x040404);
    auto frame = MakeDecorFrame(280, 100);
    UIBitmapButton* close = frame->MakeCloseButton("ESC", 0);
    EXPECT_EQ(close->GetX(), 266);
    EXPECT_EQ(close->GetY(), 3);
    EXPECT_EQ(close->GetId(), UIFrameWnd::kCloseButtonId);
    EXPECT_EQ(close->GetWidth(), 12);
    EXPECT_EQ(close->GetHeight(), 11);
    EXPECT_EQ(close->GetToolTip(), "ESC");
    UIBitmapButton* mini = frame->MakeMiniButton("Alt+A", 0);
    EXPECT_EQ(mini->GetX(), 252);
    EXPECT_EQ(mini->GetId(), UIFrameWnd::kMiniButtonId);
    EXPECT_EQ(mini->GetWidth(), 0) << "all images missing: 0 x 0";
    EXPECT_EQ(frame->MakeBaseButton()->GetId(), UIWindow::kDefaultId);

    EXPECT_EQ(frame->MakeImageButton(300, 5, 6, nullptr, "tip"), nullptr);
    // The close, mini and base buttons are the three children; the call with a null stem returned
    // null and added none.
    EXPECT_EQ(frame->Children().size(), 3u);
    UIBitmapButton* image = frame->MakeImageButton(300, 5, 6, "stem", "tip");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetBitmapName(UIBitmapButton::kNormal), "유저인터페이스\\stem_out.bmp");
    // There is no "stem_over.bmp", so that state keeps an empty name while the two images found
    // still set the size.
    EXPECT_EQ(image->GetBitmapName(UIBitmapButton::kOver), "");
    EXPECT_EQ(image->GetBitmapName(UIBitmapButton::kPressed), "유저인터페이스\\stem_press.bmp");
    EXPECT_EQ(image->GetWidth(), 32);
    EXPECT_EQ(image->GetHeight(), 20);
    EXPECT_EQ(image->GetX(), 5);
    EXPECT_EQ(image->GetId(), 300);

    files.Write("checkbox_1.bmp", 13, 13, 0x050505);
    files.Write("checkbox_0.bmp", 13, 13, 0x060606);
    UICheckBox* box = frame->MakeCheckBox(200, 13, 13, "ab", 40, 50, true, nullptr);
    EXPECT_EQ(box->GetCheck(), 1);
    EXPECT_EQ(box->GetId(), 200);
    EXPECT_EQ(box->GetX(), 40);
    // The 13-pixel box, a 3-pixel gap and the two bytes of "ab" at 6 pixels each.
    EXPECT_EQ(box->GetWidth(), 13 + 3 + 12) << "widened by the label";
}

TEST_F(FrameDecorTest, TextSplitsAtNewlinesAndNeverInsideACharacter)
{
    auto frame = MakeDecorFrame(10, 10);
    struct Case {
        const char* name;
        std::string text;
        int width;
        bool split;
        std::vector<std::string> lines;
    };
    // A width of 18 holds three bytes. A text that fits answers false but is still delivered as a
    // line, and the empty line between two newlines is kept. In the double-byte case 12 pixels
    // would hold "a" and one more byte, but that byte is half a character, so the line ends after
    // "a".
    const Case cases[] = {
        { "fits", "abc", 18, false, { "abc" } },
        { "two newlines", "aaaa\n\nbb", 24, true, { "aaaa", "", "bb" } },
        { "by width", "abcdefg", 18, true, { "abc", "def", "g" } },
        { "double byte", "a\xB0\xA1\xB0\xA1", 12, true, { "a", "\xB0\xA1", "\xB0\xA1" } },
    };
    for (const Case& c : cases) {
        // The call appends to the vector it is given. Had it cleared the vector, the erase below
        // would remove a real line and the comparison would fail.
        std::vector<std::string> lines { "kept" };
        EXPECT_EQ(frame->SplitTextToLines(c.text, c.width, lines), c.split) << c.name;
        lines.erase(lines.begin());
        EXPECT_EQ(lines, c.lines) << c.name;
    }
}

// The block is a 16-bit id, a 32-bit payload length and the payload, low byte first. 22303 is
// 0x571F, hence 0x1F, 0x57. The length leaves out the six header bytes, so three payload bytes
// give 3.
TEST(ReplayStateBlock, HeaderThenPayload)
{
    EXPECT_EQ(MakeReplayBlock(22303, {}), (std::vector<std::uint8_t> { 0x1F, 0x57, 0, 0, 0, 0 }));
    const std::uint8_t payload[] = { 7, 8, 9 };
    EXPECT_EQ(MakeReplayBlock(0x0102, payload), (std::vector<std::uint8_t> { 2, 1, 3, 0, 0, 0, 7, 8, 9 }));
}

// The numbers 1, 2 and 3 map to the normal, over and pressed images. The width of 22 comes from
// the second image and the height of 12 from the third, so no single image has the button's size.
TEST_F(FrameDecorTest, NumberedButtonsTakeTheirThreeImagesAndTheLargestSize)
{
    files.Write("minimap/memo_ready_1.bmp", 20, 10, 0x010101);
    files.Write("minimap/memo_ready_2.bmp", 22, 9, 0x020202);
    files.Write("minimap/memo_ready_3.bmp", 18, 12, 0x030303);
    auto frame = MakeDecorFrame(280, 100);
    EXPECT_EQ(frame->MakeNumberedButton(339, 1, 2, nullptr, "tip", true), nullptr);
    UIBitmapButton* button = frame->MakeNumberedButton(339, 160, 77, "minimap\\memo_ready", "tip", true);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetBitmapName(UIBitmapButton::kNormal), "유저인터페이스\\minimap\\memo_ready_1.bmp");
    EXPECT_EQ(button->GetBitmapName(UIBitmapButton::kOver), "유저인터페이스\\minimap\\memo_ready_2.bmp");
    EXPECT_EQ(button->GetBitmapName(UIBitmapButton::kPressed), "유저인터페이스\\minimap\\memo_ready_3.bmp");
    EXPECT_EQ(button->GetWidth(), 22);
    EXPECT_EQ(button->GetHeight(), 12);
    EXPECT_EQ(button->GetX(), 160);
    EXPECT_EQ(button->GetY(), 77);
    EXPECT_EQ(button->GetId(), 339);
    EXPECT_EQ(button->GetToolTip(), "tip");
    EXPECT_EQ(frame->Children().size(), 1u);
    // Unlike a null stem, a stem without image files still yields a button; its bitmap names are
    // simply empty.
    UIBitmapButton* bare = frame->MakeNumberedButton(340, 0, 0, "plain", nullptr, false);
    EXPECT_EQ(bare->GetBitmapName(UIBitmapButton::kNormal), "") << "plain_1.bmp does not exist";
}

// The last two arguments are the left and right ends of the span, and the result is |left + right
// - text width| / 2. For "abcd" that is (300 - 24) / 2 = 138, and (300 - 32) / 2 = 134 in bold. A
// text wider than the span can make the difference negative, and the absolute value turns -15 into
// 15.
TEST_F(FrameDecorTest, CenteredTextXIsHalfTheSpareWidth)
{
    auto frame = MakeDecorFrame(100, 100);
    // Six pixels a byte, eight when bold (a weight above 400).
    EXPECT_EQ(frame->GetCenteredTextX("abcd", 12, 400, 100, 200), 138);
    EXPECT_EQ(frame->GetCenteredTextX("abcd", 12, 700, 100, 200), 134);
    EXPECT_EQ(frame->GetCenteredTextX("abcdefghij", 12, 400, 10, 20), 15) << "wider than the span: |60 - 30| / 2";
}
