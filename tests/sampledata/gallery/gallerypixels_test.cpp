// Three windows of the gallery held against what their pictures must show, pixel by pixel: the
// login window's two captions stand in the middle of their buttons, the whisper window fills its
// translucent panel and title strip behind its surface and writes its title where it belongs,
// and the basic information window's money line ends five pixels from its right edge. The
// gallery draws them on the sample road as it draws every window.
#include "galleryrun.h"

#include "support/tempinstallroot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace {

constexpr int kLoginWnd = 3;
constexpr int kWhisperWnd = 67;
constexpr int kBasicInfoWnd = 0;

// The bounding box of the pixels inside `area` that `wanted` picks; nothing when none does.
template <class Pick>
std::optional<SGalleryRect> BoxOf(const SGalleryPicture& picture, const SGalleryRect& area, Pick wanted)
{
    int left = area.x + area.width, top = area.y + area.height, right = area.x - 1, bottom = area.y - 1;
    for (int y = area.y; y < area.y + area.height; ++y) {
        for (int x = area.x; x < area.x + area.width; ++x) {
            if (wanted(picture.At(x, y))) {
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right < left) {
        return std::nullopt;
    }
    return SGalleryRect { left, top, right - left + 1, bottom - top + 1 };
}

std::array<int, 3> Channels(std::uint32_t argb)
{
    return { int(argb >> 16 & 0xFF), int(argb >> 8 & 0xFF), int(argb & 0xFF) };
}

bool IsDark(std::uint32_t argb)
{
    const std::array<int, 3> c = Channels(argb);
    return c[0] + c[1] + c[2] < 3 * 96;
}

bool IsWhite(std::uint32_t argb)
{
    const std::array<int, 3> c = Channels(argb);
    return std::ranges::all_of(c, [](int v) { return v > 220; });
}

// The backdrop's colour at a screen point: the checkerboard's light squares where the square
// numbers of x and y add up to an even number.
std::uint32_t BackdropAt(int x, int y)
{
    return (x / kBackdropSquare + y / kBackdropSquare) % 2 == 0 ? kBackdropLight : kBackdropDark;
}

// `over` laid on `under` with the alpha of `over` (0xAARRGGBB), as the device blends a box.
std::array<double, 3> Blend(std::array<double, 3> under, std::uint32_t over)
{
    const double alpha = double(over >> 24) / 255.0;
    const std::array<int, 3> top = Channels(over);
    for (std::size_t i = 0; i < 3; ++i) {
        under[i] = double(top[i]) * alpha + under[i] * (1.0 - alpha);
    }
    return under;
}

void ExpectColourNear(std::uint32_t seen, const std::array<double, 3>& expected, const std::string& where)
{
    const std::array<int, 3> c = Channels(seen);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(c[i], expected[i], 3.0) << where << ", channel " << i;
    }
}

class GalleryPixels : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_folder = std::make_unique<TempInstallRoot>();
        SGalleryOptions options;
        options.out = s_folder->Path() / "gallery";
        std::filesystem::create_directories(options.out);
        options.onlyIds = { kLoginWnd, kWhisperWnd, kBasicInfoWnd };
        options.keepShots = true;
        s_walk = std::make_unique<CGalleryWalk>(options, AllGalleryScenes());
        s_run = RunGallery(*s_walk);
    }
    static void TearDownTestSuite()
    {
        s_walk.reset();
        s_folder.reset();
    }

    // The picture of the window id's "made" scene.
    static const SGalleryShot* Made(int windowId)
    {
        for (const SGalleryEntry& entry : s_walk->Entries()) {
            if (entry.windowId == windowId && entry.state == "made" && !entry.onRoad) {
                const auto found = s_walk->Shots().find(entry.stem);
                return found != s_walk->Shots().end() ? &found->second : nullptr;
            }
        }
        return nullptr;
    }

    static inline std::unique_ptr<TempInstallRoot> s_folder;
    static inline std::unique_ptr<CGalleryWalk> s_walk;
    static inline SGalleryRun s_run;
};

TEST_F(GalleryPixels, TheLoginButtonsCaptionsStandInTheMiddleOfTheirButtons)
{
    ASSERT_TRUE(s_run.finished) << s_run.context;
    const SGalleryShot* shot = Made(kLoginWnd);
    ASSERT_NE(shot, nullptr);
    int buttons = 0;
    for (const SGalleryChild& child : shot->children) {
        if (child.className != "UIBmpTextButton") {
            continue;
        }
        ++buttons;
        SCOPED_TRACE("the button at " + std::to_string(child.x) + ", " + std::to_string(child.y));
        // The caption's dark pixels, inside the button's frame.
        const SGalleryRect inside { child.rect.x + 3, child.rect.y + 3, child.rect.width - 6, child.rect.height - 6 };
        const std::optional<SGalleryRect> caption = BoxOf(shot->screen, inside, IsDark);
        ASSERT_TRUE(caption.has_value()) << "no caption drawn";
        const int captionMiddleX = caption->x + caption->width / 2;
        const int buttonMiddleX = child.rect.x + child.rect.width / 2;
        const int captionMiddleY = caption->y + caption->height / 2;
        const int buttonMiddleY = child.rect.y + child.rect.height / 2;
        EXPECT_NEAR(captionMiddleX, buttonMiddleX, 2);
        EXPECT_NEAR(captionMiddleY, buttonMiddleY, 2);
    }
    EXPECT_EQ(buttons, 2);
}

TEST_F(GalleryPixels, TheWhisperWindowFillsItsPanelAndTitleStripAndWritesItsTitleAtTheTop)
{
    ASSERT_TRUE(s_run.finished) << s_run.context;
    const SGalleryShot* shot = Made(kWhisperWnd);
    ASSERT_NE(shot, nullptr);
    const SGalleryRect& window = shot->rect;
    // Behind the surface's transparent history box the panel is black at alpha 0x66; in the
    // title strip, right of the title and left of the close button, the strip's colour lies on
    // the panel.
    const int panelX = window.x + window.width / 2, panelY = window.y + window.height / 2;
    const std::uint32_t backdrop = BackdropAt(panelX, panelY);
    const std::array<int, 3> b = Channels(backdrop);
    ExpectColourNear(shot->screen.At(panelX, panelY),
        Blend({ double(b[0]), double(b[1]), double(b[2]) }, 0x66000000u), "the panel");
    const int stripX = window.x + window.width - 40, stripY = window.y + 12;
    const std::array<int, 3> s = Channels(BackdropAt(stripX, stripY));
    ExpectColourNear(shot->screen.At(stripX, stripY),
        Blend(Blend({ double(s[0]), double(s[1]), double(s[2]) }, 0x66000000u), 0x449EB6E4u), "the title strip");
    // The title "With  Walker" in white from (10, 3).
    const std::optional<SGalleryRect> title
        = BoxOf(shot->screen, { window.x + 2, window.y + 1, window.width / 2, 16 }, IsWhite);
    ASSERT_TRUE(title.has_value()) << "no white title";
    EXPECT_GE(title->x - window.x, 10);
    EXPECT_LE(title->x - window.x, 12);
    EXPECT_GE(title->y - window.y, 3);
    EXPECT_LE(title->y - window.y, 7);
}

TEST_F(GalleryPixels, TheBasicInformationWindowsMoneyLineEndsFivePixelsFromItsRightEdge)
{
    ASSERT_TRUE(s_run.finished) << s_run.context;
    const SGalleryShot* shot = Made(kBasicInfoWnd);
    ASSERT_NE(shot, nullptr);
    const SGalleryRect& window = shot->rect;
    ASSERT_EQ(window.height, 134) << "the full face";
    // The money and weight line at y 116, right-aligned at width - 5, in black on the window's
    // light background.
    const std::optional<SGalleryRect> line
        = BoxOf(shot->screen, { window.x + window.width / 2, window.y + 116, window.width / 2 - 1, 15 }, IsDark);
    ASSERT_TRUE(line.has_value()) << "no money text";
    const int right = line->x + line->width;
    EXPECT_GE(right, window.x + window.width - 8);
    EXPECT_LE(right, window.x + window.width - 5);
}

} // namespace
