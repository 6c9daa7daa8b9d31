// Composition of the window tree, render data and the drawing operations on window surfaces,
// on the headless device.
#include "3dlib/motion.h"
#include "3dlib/renderlist.h"
#include "3dlib/sprres.h"
#include "3dlib/trigtables.h"
#include "platform/devicetexture.h"
#include "resource/bitmapres.h"
#include "support/bmpwriter.h"
#include "support/manualclock.h"
#include "uitestsupport.h"

#include <gtest/gtest.h>

namespace {

// Checks how a window tree is composed into its root, how render-primitive windows turn their
// quads into a texture, and what the drawing calls leave on a surface. Tests that read pixels back
// run without a device; those that count draws or queued sprites use the HeadlessUi fixture and
// ask its device and renderer. The root of a tree sits in a pointer that ends in
// UIWindow::Destroy, while children come from a bare new and go to their parent through AddChild.
// A tree is built or changed first, then composed, and its counters and pixels are read before the
// next composition.
struct DrawWindowDeleter {
    void operator()(UIWindow* window) const { UIWindow::Destroy(window); }
};
using DrawWindowPtr = std::unique_ptr<UIWindow, DrawWindowDeleter>;

// OnDraw paints nothing and only counts, so a surface keeps what ClearDC or a copied child left
// there. That lets a test tell a window that was redrawn from one whose pixels were merely copied.
class CountingWindow : public UIWindow {
public:
    explicit CountingWindow(bool renderPrimitive = false)
        : UIWindow(renderPrimitive)
    {
    }
    void OnDraw() override { ++draws; }
    int draws = 0;
};

// Create comes before ClearDC because the fill needs a surface. The returned pointer is for
// looking and poking only; the tests never delete it themselves.
CountingWindow* Add(UIWindow& parent, int x, int y, int size, std::uint32_t color, bool renderPrimitive = false)
{
    auto* child = new CountingWindow(renderPrimitive);
    child->Create(size, size);
    child->Move(x, y);
    child->ClearDC(color);
    parent.AddChild(child);
    return child;
}

// The mask drops the alpha byte, so comparisons see the colour alone.
std::uint32_t Rgb(const UIWindow& window, int x, int y)
{
    return window.Surface()->At(x, y) & 0xFFFFFFu;
}

// The pixels of a surface as rows of '#' (the colour) and '.' (anything else).
std::vector<std::string> Picture(const UIWindow& window, std::uint32_t color)
{
    std::vector<std::string> rows;
    for (int y = 0; y < window.GetHeight(); ++y) {
        std::string row;
        for (int x = 0; x < window.GetWidth(); ++x) {
            // Unlike Rgb this compares all 32 bits, so a pixel of the right colour with another
            // alpha shows as '.'.
            row += window.Surface()->At(x, y) == color ? '#' : '.';
        }
        rows.push_back(row);
    }
    return rows;
}

} // namespace

TEST(UIWindowCompose, OnlyChangedPathsAreRecomposedAndForcePassesDown)
{
    // The tree is root > a > g > h with b as a's sibling. The nested windows all start at (0, 0),
    // so root pixel (1, 1) shows the deepest one, h, and (25, 25) shows b.
    DrawWindowPtr root(new CountingWindow);
    root->Create(40, 40);
    CountingWindow* a = Add(*root, 0, 0, 20, 0xFF0000FF);
    CountingWindow* g = Add(*a, 0, 0, 10, 0xFF00FF00);
    CountingWindow* h = Add(*g, 0, 0, 4, 0xFFFF0000);
    CountingWindow* b = Add(*root, 20, 20, 20, 0xFF00FFFF);
    EXPECT_FALSE(root->DoDraw(false)); // a top-level window reports no change to a parent
    // ClearDC takes red in the low byte, the surface holds blue there. So h's 0xFFFF0000 reads
    // back as 0x0000FF and b's 0xFF00FFFF as 0xFFFF00.
    EXPECT_EQ(Rgb(*root, 1, 1), 0x0000FFu); // h, copied up the tree
    EXPECT_EQ(Rgb(*root, 25, 25), 0xFFFF00u);

    // Pixels changed behind the tree's back show only where something is recomposed.
    h->ClearDC(0xFF123456);
    b->ClearDC(0xFF654321);
    EXPECT_FALSE(root->DoDraw(false));
    EXPECT_EQ(Rgb(*root, 1, 1), 0x0000FFu);
    // Four draws for four windows: the first pass drew each once and the second none, as nothing
    // had been invalidated.
    EXPECT_EQ(g->draws + a->draws + b->draws + h->draws, 4);

    // Only g is marked. Its repaint forces h to be copied again although h is clean, and the
    // result travels up through a to the root without a drawing itself.
    g->Invalidate();
    root->DoDraw(false);
    EXPECT_EQ(g->draws, 2);
    EXPECT_EQ(a->draws + b->draws + h->draws, 3);
    EXPECT_EQ(Rgb(*root, 1, 1), 0x563412u); // h copied again with force
    EXPECT_EQ(Rgb(*root, 25, 25), 0xFFFF00u); // b not recomposed
}

TEST_F(HeadlessUi, RenderPrimitiveWindowsRenderTheirQuadsAndChildrenIntoTheirTexture)
{
    DrawWindowPtr root(new CountingWindow(true));
    root->Create(64, 32);
    root->SetColorQuad(64, 32, 0xFFFF0000);
    // The second colour quad takes the place of the first; were it added, the size would be 2 and
    // the target would see one draw more.
    root->SetColorQuad(64, 32, 0xFF00FF00);
    EXPECT_EQ(root->Quads().size(), 1u);
    CountingWindow* child = Add(*root, 8, 8, 8, 0xFF0000FF);
    ComposeTopLevel(*root);
    ASSERT_NE(root->WindowTexture(), nullptr);
    EXPECT_EQ(TargetDraws(), 2); // the colour quad and the child
    // However many draws went into its texture, the window reaches the screen list as one entry.
    EXPECT_EQ(m_renderer->QueuedCount(RenderList::Screen), 1u);

    ComposeTopLevel(*root);
    EXPECT_EQ(TargetDraws(), 0); // nothing changed

    child->Invalidate(); // passes the mark to the render-primitive parent
    EXPECT_TRUE(root->IsDirty());
    ComposeTopLevel(*root);
    EXPECT_EQ(TargetDraws(), 2);
}

TEST_F(HeadlessUi, ForcedRenderPrimitiveChildDrawsTheQuadsItKeeps)
{
    // The root is an ordinary window and the panel below it a render-primitive one, so force has
    // to cross from one kind to the other.
    DrawWindowPtr root(new CountingWindow);
    root->Create(64, 64);
    auto* panel = new CountingWindow(true);
    panel->Create(32, 32);
    root->AddChild(panel);
    // The texture asked for here ends up as no quad of its own: below, Quads()[0] is the colour
    // quad and a single draw reaches the target.
    panel->AddTexture(0, 0, "missing.bmp", 0xFFFFFFFF, 0, 0);
    panel->SetColorQuad(32, 32, 0x80FFFFFF);
    ComposeTopLevel(*root);
    // The first frame is finished here, so the second composition can draw only from what the
    // panel itself still holds.
    m_renderer->DrawScene();

    // The parent repaints, so force reaches the clean panel, which renders again from the quad
    // it kept across frames.
    root->Invalidate();
    ComposeTopLevel(*root);
    EXPECT_EQ(TargetDraws(), 1);
    EXPECT_EQ(panel->Quads()[0].vertex[3].diffuse, 0x80FFFFFFu);
    // Vertex 3 lies on the quad's right edge, hence x equals the panel's width of 32.
    EXPECT_EQ(panel->Quads()[0].vertex[3].x, 32.0f);
}

TEST_F(HeadlessUi, AFailedTargetSwitchKeepsThePictureAndReportsSuccess)
{
    std::vector<SUIQuad> quads(1);
    std::unique_ptr<CTexture> texture;
    ASSERT_TRUE(RenderQuadsToTexture(16, 16, quads, texture));
    // Kept to prove that a failed call leaves the very same texture object in place instead of
    // making a new one.
    CTexture* before = texture.get();
    EXPECT_EQ(TargetDraws(), 1);
    Device().SetRenderTargetFails(true);
    EXPECT_TRUE(RenderQuadsToTexture(16, 16, quads, texture));
    EXPECT_EQ(texture.get(), before);
    EXPECT_EQ(TargetDraws(), 0);
    // Switched off again so that the refusal below comes from the width of 0 alone. An empty size
    // is the one case here that returns false; device failures return true and keep the old
    // picture.
    Device().SetRenderTargetFails(false);
    EXPECT_FALSE(RenderQuadsToTexture(0, 16, quads, texture));
    Device().SetBeginSceneFails(true);
    EXPECT_TRUE(RenderQuadsToTexture(16, 16, quads, texture));
    // The scene has to begin before anything is cleared. Clearing first would wipe the kept
    // picture with nothing drawn to replace it.
    EXPECT_EQ(Device().Clears(), 0); // the picture is not cleared away either
    Device().SetBeginSceneFails(false);
}

TEST_F(HeadlessUi, TheWindowTextureIsOpaqueOnlyWhenTheQuadsLeaveEveryPixelFullyOpaque)
{
    // Each quad starts at (0, 0) and is 16 high, the full height of the 32 x 16 target, so only
    // its right edge decides how much it covers.
    const auto quad = [](float right, std::uint32_t argb) {
        SUIQuad made;
        made.Set(0, 0, right, 16, 0, 0, 0, 0, argb);
        return made;
    };
    const SUIQuad whole = quad(32, 0xFF102030u), half = quad(16, 0xFF102030u), glass = quad(32, 0x80102030u);
    struct SCase {
        const char* what;
        std::vector<SUIQuad> quads;
        bool opaque;
    };
    // Order matters: translucent glass under a covering opaque quad does no harm, but the same
    // glass drawn last takes the opaqueness away. A half-width opaque quad cannot earn the flag,
    // yet it does not spoil it either.
    const SCase cases[] = {
        { "nothing drawn", {}, false },
        { "an opaque quad over all", { whole }, true },
        { "over half only", { half }, false },
        { "glass under the opaque quad", { glass, whole }, true },
        { "glass over it", { whole, glass }, false },
        { "more opaque drawing over it", { whole, half }, true },
    };
    for (const SCase& c : cases) {
        // A new texture for each case, so no flag or picture carries over from the case before.
        std::unique_ptr<CTexture> texture;
        ASSERT_TRUE(RenderQuadsToTexture(32, 16, c.quads, texture)) << c.what;
        EXPECT_EQ(texture->IsOpaque(), c.opaque) << c.what;
    }
}

TEST_F(HeadlessUi, TheWindowTextureIsKeptWhileItFitsAndMadeAgainWhenTheWindowOutgrowsIt)
{
    std::vector<SUIQuad> quads(1);
    std::unique_ptr<CTexture> texture;
    ASSERT_TRUE(RenderQuadsToTexture(20, 10, quads, texture));
    // The texture is wider than the window: 20 pixels are used out of 32. Code that maps the
    // picture has to go by the used size, not by Width().
    EXPECT_EQ(texture->Width(), 32u);
    EXPECT_EQ(texture->UsedWidth(), 20u);
    EXPECT_EQ(texture->DeviceTexture()->Levels(), 1u); // drawn into level 0 only
    const CTexture* first = texture.get();
    // 30 x 16 still fits the 32-wide texture, so the object stays and only its used size changes.
    // At 40 it no longer fits.
    ASSERT_TRUE(RenderQuadsToTexture(30, 16, quads, texture));
    EXPECT_EQ(texture.get(), first);
    EXPECT_EQ(texture->UsedWidth(), 30u);
    EXPECT_EQ(texture->UsedHeight(), 16u);
    ASSERT_TRUE(RenderQuadsToTexture(40, 16, quads, texture));
    EXPECT_GE(texture->Width(), 40u);
    EXPECT_EQ(texture->UsedWidth(), 40u);
}

TEST_F(HeadlessUi, DrawTextureCornersAndFlush)
{
    BuildTrigTables();
    CSprImg image;
    // The image is 10 wide inside a texture 16 wide, so its right edge lies at u = 10 / 16, which
    // the check on corner 3 expects.
    image.image.width = 10;
    image.image.height = 8;
    image.texture = std::make_unique<CTexture>(16, 8, kTexFormat4444);
    CSprClip clip;
    clip.x = -5;
    clip.y = -4;
    clip.kind = CSprRes::kColorImages;

    struct SCase {
        int angle;
        std::uint32_t mirror;
        float topLeftX, topLeftY, topRightX;
    };
    // The child's origin is (90 + 10, 40 + 10) = (100, 50), and the clip puts the image's left top
    // at (95, 46). Unrotated, the corners move half a pixel inward: x runs from 95.5 to 104.5, and
    // mirroring swaps the two. At 90 degrees the offset (-5, -4) turns into (4, -5), and half a
    // pixel added on both axes gives (104.5, 45.5).
    const SCase cases[] = {
        { 0, 0, 95.5f, 46.5f, 104.5f }, { 0, 1, 104.5f, 46.5f, 95.5f }, // mirrored
        { 90, 0, 104.5f, 45.5f, 104.5f }, // rotated about (100, 50)
        { 90, 1, 104.5f, 45.5f, 104.5f }, // rotated, not mirrored
    };
    DrawWindowPtr root(new UIWindow);
    root->Create(50, 50);
    root->Move(90, 40);
    auto* child = new UIWindow;
    child->Create(10, 10);
    child->Move(10, 10);
    root->AddChild(child);
    for (const SCase& c : cases) {
        clip.mirror = c.mirror;
        child->DrawTexture(0, 0, nullptr, nullptr, &image, &clip, 1.0f, c.angle, 0xFFFFFFFF, nullptr, 1.0f);
        ASSERT_EQ(root->QueuedSprites().size(), 1u); // queued on the root
        // This refers into the root's queue, so the corner checks have to come before
        // FlushTextures empties it.
        const SQuadPrim& quad = *root->QueuedSprites()[0];
        EXPECT_NEAR(quad.quad[0].x, c.topLeftX, 1e-3) << c.angle << " " << c.mirror;
        EXPECT_NEAR(quad.quad[0].y, c.topLeftY, 1e-3) << c.angle << " " << c.mirror;
        EXPECT_NEAR(quad.quad[1].x, c.topRightX, 1e-3) << c.angle << " " << c.mirror;
        EXPECT_EQ(quad.texture, image.texture.get());
        EXPECT_FLOAT_EQ(quad.quad[3].u, 10.0f / 16.0f);
        root->FlushTextures();
        EXPECT_TRUE(root->QueuedSprites().empty());
        EXPECT_EQ(m_renderer->QueuedCount(RenderList::Screen), 1u);
        // Without this the next case would find its own sprite and the earlier ones in the screen
        // list, and the count of 1 would fail.
        m_renderer->ResetLists();
    }
}

TEST(UIWindowSurface, BoxesAreClippedAndOutlinesHaveTheirShapes)
{
    constexpr std::uint32_t kInk = 0xFF00FF00; // the same as a GDI colour and as a pixel
    struct SCase {
        const char* name;
        // The four drawing methods share one signature, so a member pointer lets a single table
        // run them all.
        void (UIWindow::*draw)(int, int, int, int, std::uint32_t);
        int x, y, w, h;
        std::vector<std::string> picture;
    };
    // The clipped box spans columns -3 to 1 and rows 6 to 14, of which columns 0 and 1 and rows 6
    // and 7 exist. The round outline and the round box step in by the same amounts, 3, 1, 1 and 0
    // pixels from the top row down, and mirror that below.
    const SCase cases[] = {
        { "box clipped", &UIWindow::DrawBox, -3, 6, 5, 9,
            { "..........", "..........", "..........", "..........", "..........", "..........", "##........",
                "##........" } },
        { "box beyond the width", &UIWindow::DrawBox, 8, 0, 5, 1,
            { "........##", "..........", "..........", "..........", "..........", "..........", "..........",
                ".........." } },
        { "outline", &UIWindow::DrawBoxLine, 1, 1, 4, 3,
            { "..........", ".####.....", ".#..#.....", ".####.....", "..........", "..........", "..........",
                ".........." } },
        { "round outline", &UIWindow::DrawRoundBoxLine, 0, 0, 10, 8,
            { "...####...", ".##....##.", ".#......#.", "#........#", "#........#", ".#......#.", ".##....##.",
                "...####..." } },
        { "round box", &UIWindow::DrawRoundBox, 0, 0, 10, 8,
            { "...####...", ".########.", ".########.", "##########", "##########", ".########.", ".########.",
                "...####..." } },
    };
    for (const SCase& c : cases) {
        UIWindow window;
        window.Create(10, 8);
        (window.*c.draw)(c.x, c.y, c.w, c.h, kInk);
        EXPECT_EQ(Picture(window, kInk), c.picture) << c.name;
    }
    UIWindow bare;
    bare.DrawBox(0, 0, 5, 5, kInk); // no surface: nothing
}

TEST(UIWindowSurface, KeyedBitmapsSkipMagentaAndCarryTheirAlphaFlag)
{
    const std::vector<std::uint32_t> pixels { 0x00FF0000, 0x00FF00FF, 0x0000FF00, 0x000000FF };
    CBitmapRes bitmap;
    const std::vector<std::uint8_t> file = WriteBmp24(2, 2, pixels);
    ASSERT_TRUE(bitmap.LoadFromBuffer("texture\\a.bmp", file, false));
    UIWindow window;
    window.Create(4, 4);
    window.ClearDC(0xFF00FFFF);
    // Set beforehand so that the check after DrawBitmap shows the bitmap's own flag replacing the
    // surface's.
    window.Surface()->SetAlpha(true);
    window.DrawBitmap(1, 1, &bitmap, true);
    EXPECT_EQ(window.Surface()->HasAlpha(), bitmap.HasAlpha());
    EXPECT_EQ(Rgb(window, 1, 1), 0xFF0000u);
    EXPECT_EQ(Rgb(window, 2, 1), 0xFFFF00u); // the magenta pixel left the old one
    window.DrawBitmap(0, 0, nullptr, true);
}

TEST_F(HeadlessUi, TexturedTitleBarQuadsAndTheFadeTowardsATarget)
{
    DrawWindowPtr bar(new CountingWindow(true));
    bar->Create(200, 17);
    bar->MakeTexturedTitleBar("Title", true);
    ASSERT_EQ(bar->Quads().size(), 2u);
    EXPECT_EQ(bar->Quads()[0].vertex[0].x, 0.0f);
    EXPECT_EQ(bar->Quads()[0].vertex[0].y, 0.0f);
    EXPECT_EQ(bar->Quads()[1].vertex[0].x, 3.0f);
    EXPECT_EQ(bar->Quads()[1].vertex[0].y, 3.0f);
    ASSERT_EQ(bar->Children().size(), 2u);
    EXPECT_EQ(bar->Children()[0]->GetX(), 17);
    EXPECT_EQ(bar->Children()[1]->GetX(), 16);

    // The clock starts 128 ms before its 32-bit count wraps, so 160 ms take it past zero to 32.
    // That is 10 steps of 16 ms, and 255 - 10 = 245.
    ManualClock clock(0xFFFFFF80u);
    ScopedClock installed(clock);
    // SetFadeTarget and StartFade have to behave alike. Only the first round crosses the wrap; the
    // second starts from 32.
    for (const bool alias : { false, true }) {
        bar->SetAlpha(255);
        alias ? bar->SetFadeTarget(0) : bar->StartFade(0);
        clock.AdvanceMs(160);
        // Nothing is composed between the clock's advance and this read, so GetColor works out the
        // faded alpha, its top byte, when asked.
        EXPECT_EQ(bar->GetColor() >> 24, 245u) << "one step per 16 ms, across the clock's wrap";
    }
}
