/*
 * Calls the drawing and service methods of CMode against a headless device and checks what they
 * leave behind: quads in the renderer's lists, calls to the window manager, presented frames and a
 * screenshot file. The fixture points g_Renderer and the mode hooks at its own objects and clears
 * both before it lets the renderer and device go. A test that needs one more hook copies
 * ModeHooks(), changes a member and sets the whole struct, which keeps the recording windows in
 * place. Time comes from a manual clock, so fades and timeouts can be checked to the millisecond.
 */
#include "3dlib/3ddevice.h"
#include "3dlib/renderer.h"
#include "3dlib/trigtables.h"
#include "3dlib/zbuffervalue.h"
#include "appbase/appstate.h"
#include "appbase/mouse.h"
#include "appmode/actsprite.h"
#include "appmode/balloontext.h"
#include "appmode/mode.h"
#include "appmode/modehooks.h"
#include "appmode/modewindows.h"
#include "platform/device3d_headless.h"
#include "platform/display.h"
#include "platform/fs.h"
#include "platform/quitsignal.h"
#include "support/jpegdecode.h"
#include "support/manualclock.h"
#include "support/tempinstallroot.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 64;
constexpr int kHeight = 48;

// Keeps the last value passed to each setter. Its size is 40 by 20 whatever the text, so the
// expected placement follows from the 64 by 48 screen alone.
class CFakeBalloon final : public IBalloonText {
public:
    void SetColorCodes(bool on) override { colorCodes = on; }
    void SetText(std::string_view value, int wrap) override
    {
        text = value;
        wrapWidth = wrap;
    }
    void SetTextColor(std::uint32_t value) override { textColor = value; }
    void SetBackgroundColor(std::uint32_t value) override { background = value; }
    int Width() const override { return 40; }
    int Height() const override { return 20; }
    void Move(int toX, int toY) override
    {
        x = toX;
        y = toY;
    }

    bool colorCodes = false;
    std::string text;
    int wrapWidth = 0;
    std::uint32_t textColor = 0, background = 0;
    int x = 0, y = 0;
};

// The window manager's side, recorded.
class CRecordingWindows final : public IModeWindows {
public:
    void OnCursorAction(int action) override { log.push_back("action " + std::to_string(action)); }
    void OnCursorFrame(int frame) override { log.push_back("frame " + std::to_string(frame)); }
    IBalloonText* CreateBalloonText() override
    {
        // The vector holds pointers, so a balloon keeps its address when the vector grows. None is
        // removed, which lets a test go on reading a balloon after the mode has given it up.
        balloons.push_back(std::make_unique<CFakeBalloon>());
        log.push_back("create");
        return balloons.back().get();
    }
    void BringToFront(IBalloonText*) override { log.push_back("front"); }
    void PostDelete(IBalloonText* balloon) override
    {
        // Compares with the newest balloon, so at least one must have been created before this is
        // called.
        log.push_back(balloon == balloons.back().get() ? "delete" : "delete other");
    }
    void AddChatLine(std::string_view text, std::uint32_t color) override
    {
        chat.emplace_back(text);
        chatColor = color;
    }
    void DrawLogo(int x, int y) override
    {
        log.push_back("logo " + std::to_string(x) + " " + std::to_string(y));
        // Runs in the middle of FadeOut, while the box queued for the frame is still in the Screen
        // list, so a test can inspect the frame and move the clock.
        if (onLogo) {
            onLogo();
        }
    }

    std::vector<std::string> log;
    std::vector<std::unique_ptr<CFakeBalloon>> balloons;
    std::vector<std::string> chat;
    std::uint32_t chatColor = 0;
    std::function<void()> onLogo;
};

// An action sprite of fixed clips; a clip without a texture name draws nothing.
class CFakeSprite final : public IActSprite {
public:
    int FrameCount(int action) const override { return action == 1 ? 6 : 4; }
    int ClipCount(int, int) const override { return int(clips.size()); }
    bool GetClip(int action, int frame, int index, SActSpriteClip& out) override
    {
        asked.push_back({ action, frame });
        // The clip is filled in even when the result is false, so the caller has to go by the
        // result to skip it. The index must be below ClipCount().
        out = clips[std::size_t(index)].first;
        return clips[std::size_t(index)].second;
    }

    std::vector<std::pair<SActSpriteClip, bool>> clips;
    std::vector<std::pair<int, int>> asked;
};

// Sets the cursor offset from inside a derived class, as a real mode would.
class CServiceMode : public CMode {
public:
    void SetCursorOffset(int x, int y)
    {
        m_cursorOffsetX = x;
        m_cursorOffsetY = y;
    }
};

class ModeServices : public ::testing::Test {
protected:
    void SetUp() override
    {
        BuildTrigTables();
        m_window = plat::CreateWindow(plat::WindowBackend::Headless, plat::WindowOptions { "", 0, 0, kWidth, kHeight });
        // The factory has to be in place before Init, which makes the device through it. Ownership
        // passes to the caller; m_headless just keeps a view of the object for counting presents
        // and draws.
        m_device.SetDeviceFactory([this](plat::Window&, int width, int height, std::string*) {
            auto made = std::make_unique<plat::HeadlessDevice3D>(width, height);
            m_headless = made.get();
            return made;
        });
        const SDeviceGuid guid {};
        ASSERT_EQ(m_device.Init(m_window.get(), nullptr, &guid, nullptr, kInitBackBuffer), kD3dOk);
        m_renderer = std::make_unique<CRenderer>(m_device);
        m_renderer->SetScreenSize(kWidth, kHeight);
        g_Renderer = m_renderer.get();
        SModeHooks hooks;
        hooks.windows = &m_windows;
        SetModeHooks(hooks);
    }
    void TearDown() override
    {
        // The globals are cleared first, so nothing reaches the renderer or m_windows through them
        // once the fixture's objects are gone. The renderer was built on m_device and therefore
        // goes before the device is released.
        SetModeHooks({});
        g_Renderer = nullptr;
        m_renderer.reset();
        m_device.ReleaseAll();
    }

    std::size_t ScreenCount() const { return m_renderer->QueuedCount(RenderList::Screen); }
    const SQuadPrim& ScreenQuad(std::size_t index) const
    {
        // The cast holds as long as the Screen list contains nothing but quads. The index must be
        // below ScreenCount(), which the tests assert before they look at a quad.
        return *static_cast<const SQuadPrim*>(
            static_cast<const SRenderPrim*>(m_renderer->QueuedEntry(RenderList::Screen, index)));
    }

    // Declared before m_scopedClock, which refers to it, so it is also destroyed later.
    ManualClock m_clock { 5000 };
    ScopedClock m_scopedClock { m_clock };
    std::unique_ptr<plat::Window> m_window;
    C3dDevice m_device;
    plat::HeadlessDevice3D* m_headless = nullptr;
    std::unique_ptr<CRenderer> m_renderer;
    CRecordingWindows m_windows;
    CServiceMode m_mode;
};

struct SCorner {
    float x, y, u, v;
};

// Corners come in the order top left, top right, bottom left, bottom right of the unrotated quad.
// Positions get a small tolerance because they pass through float zooms and rotation; texture
// coordinates, depth and colour must match exactly. One z, rhw and colour applies to all four
// corners.
void ExpectCorners(const SQuadPrim& quad, const SCorner (&expected)[4], std::uint32_t argb, float z, float rhw)
{
    for (int i = 0; i < 4; ++i) {
        const D3DTLVERTEX& v = quad.quad[i];
        EXPECT_NEAR(v.x, expected[i].x, 1e-4f) << "corner " << i;
        EXPECT_NEAR(v.y, expected[i].y, 1e-4f) << "corner " << i;
        EXPECT_EQ(v.u, expected[i].u) << "corner " << i;
        EXPECT_EQ(v.v, expected[i].v) << "corner " << i;
        EXPECT_EQ(v.z, z);
        EXPECT_EQ(v.rhw, rhw);
        EXPECT_EQ(v.diffuse, argb);
    }
}

// The four texture edges have four different values, 0.25, 0.5, 0.75 and 1.0, so an exchanged edge
// shows up in the comparison.
SActSpriteClip Clip(int width, int height, int offsetX, int offsetY, float zoomX, float zoomY, bool mirrored)
{
    SActSpriteClip clip;
    clip.u0 = 0.25f;
    clip.v0 = 0.5f;
    clip.u1 = 0.75f;
    clip.v1 = 1.0f;
    clip.width = width;
    clip.height = height;
    clip.offsetX = offsetX;
    clip.offsetY = offsetY;
    clip.zoomX = zoomX;
    clip.zoomY = zoomY;
    clip.mirrored = mirrored;
    return clip;
}

} // namespace

TEST_F(ModeServices, ActSpriteClipsBecomeQuadsPlacedZoomedMirroredAndRotated)
{
    CFakeSprite sprite;
    sprite.clips = {
        { Clip(10, 6, -5, -3, 1, 1, false), true },
        { Clip(10, 6, -5, -3, 1, 1, false), false }, // no image: skipped
        { Clip(4, 2, 1, 2, 2, 0.5f, true), true },
    };
    // An edge is the clip's offset times its own zoom times the call's zoom, and half a pixel is
    // added at the end: 100 - 7.5 + 0.5 = 93.0. The far edge is the offset plus the size less one,
    // so a clip 10 wide spans 9 x 1.5 = 13.5, from 93.0 to 106.5.
    m_mode.DrawActSprite(100, 50, sprite, 3, 2, 1.5f, 0, 0x80FFFFFFu, 0x201);
    ASSERT_EQ(ScreenCount(), 2u);
    const float z = 0.000001f, rhw = 0.999999f;
    // left = -5 x 1.5, right = (10 - 5 - 1) x 1.5, top = -3 x 1.5, bottom = (6 - 3 - 1) x 1.5.
    ExpectCorners(ScreenQuad(0),
        { { 93.0f, 46.0f, 0.25f, 0.5f }, { 106.5f, 46.0f, 0.75f, 0.5f }, { 93.0f, 53.5f, 0.25f, 1.0f },
            { 106.5f, 53.5f, 0.75f, 1.0f } },
        0x80FFFFFFu, z, rhw);
    // Mirrored: left and right exchanged; zoom 2 across, 0.5 down.
    ExpectCorners(ScreenQuad(1),
        { { 100 + 12.0f + 0.5f, 51.5f + 0.5f, 0.25f, 0.5f }, { 103.5f, 52.0f, 0.75f, 0.5f },
            { 112.5f, 50 + 2.25f + 0.5f, 0.25f, 1.0f }, { 103.5f, 52.75f, 0.75f, 1.0f } },
        0x80FFFFFFu, z, rhw);
    // The action and frame reach the sprite unchanged.
    EXPECT_EQ(sprite.asked.front(), std::make_pair(3, 2));

    // 90 degrees: (dx, dy) becomes (-dy, dx), and the mirror flag is not applied.
    m_renderer->ResetLists();
    sprite.clips = { { Clip(4, 2, 1, 2, 2, 0.5f, true), true } };
    // For the first corner (dx, dy) is (2, 1), which turns to (-1, 2); added to (100, 50) with the
    // half pixel it gives (99.5, 52.5). The half pixel is added after the rotation.
    m_mode.DrawActSprite(100, 50, sprite, 0, 0, 1.0f, 90, 0xFFFFFFFFu, 0x201);
    ASSERT_EQ(ScreenCount(), 1u);
    // left 2, right 8, top 1, bottom 1.5.
    ExpectCorners(ScreenQuad(0),
        { { 99.5f, 52.5f, 0.25f, 0.5f }, { 99.5f, 58.5f, 0.75f, 0.5f }, { 99.0f, 52.5f, 0.25f, 1.0f },
            { 99.0f, 58.5f, 0.75f, 1.0f } },
        0xFFFFFFFFu, z, rhw);

    // Other flags choose other lists.
    m_renderer->ResetLists();
    // 0x201 put the quads in the Screen list; the same call with 0x1 puts its quad in Blended.
    m_mode.DrawActSprite(0, 0, sprite, 0, 0, 1.0f, 0, 0xFFFFFFFFu, 0x1);
    EXPECT_EQ(ScreenCount(), 0u);
    EXPECT_EQ(m_renderer->QueuedCount(RenderList::Blended), 1u);
}

TEST_F(ModeServices, TextureRectangleIsOneQuadAtItsDepthRotatedAboutItsCentre)
{
    // The edges are used as given, without the half pixel that sprite clips get. The depth goes
    // into rhw unchanged and into z through GetZBufferValue. A null texture still queues a quad.
    m_mode.DrawTextureRect({ 10, 20, 50, 40 }, 0, 0.5f, 0xCDFFFFFFu, nullptr, 0, 0, 1, 1);
    m_mode.DrawTextureRect({ 10, 20, 50, 40 }, 90, 0.0999f, 0xFFFFFFFFu, nullptr, 0.25f, 0, 0.5f, 1);
    ASSERT_EQ(ScreenCount(), 2u);
    ExpectCorners(ScreenQuad(0), { { 10, 20, 0, 0 }, { 50, 20, 1, 0 }, { 10, 40, 0, 1 }, { 50, 40, 1, 1 } },
        0xCDFFFFFFu, GetZBufferValue(0.5f), 0.5f);
    // Centre (30, 30); the corner (-20, -10) turns to (10, -20).
    ExpectCorners(ScreenQuad(1),
        { { 40, 10, 0.25f, 0 }, { 40, 50, 0.5f, 0 }, { 20, 10, 0.25f, 1 }, { 20, 50, 0.5f, 1 } }, 0xFFFFFFFFu,
        GetZBufferValue(0.0999f), 0.0999f);
}

TEST_F(ModeServices, CursorIsDrawnAtTheMousePlusItsOffsetAndReportedToTheWindows)
{
    m_mode.DrawMouseCursor(); // no cursor sprite: nothing
    EXPECT_EQ(ScreenCount(), 0u);

    // Static because the hook's lambda captures nothing and has to find the sprite by itself.
    static CFakeSprite s_cursor;
    s_cursor.clips = { { Clip(2, 2, 0, 0, 1, 1, false), true } };
    SModeHooks hooks = ModeHooks();
    hooks.cursorSprite = [] { return static_cast<IActSprite*>(&s_cursor); };
    SetModeHooks(hooks);

    // The action is set before the clock moves, since the cursor's frame counts from this moment.
    m_mode.SetCursorAction(1);
    m_mode.SetCursorAction(1); // the same action: not reported again
    g_mouse.SetX(30);
    g_mouse.SetY(40);
    m_mode.SetCursorOffset(-2, 3);
    // 202 ms at 96 ms a frame is 2 whole frames; action 1 has 6, so the end is not reached.
    m_clock.AdvanceMs(96 * 2 + 10); // divisor 4: frame 2
    m_mode.DrawMouseCursor();
    ASSERT_EQ(ScreenCount(), 1u);
    const D3DTLVERTEX& topLeft = ScreenQuad(0).quad[0];
    // 30 - 2 + 0.5 across, and 40 + 3 + 0.5 down on the next line: mouse, offset, then the half
    // pixel of a sprite clip.
    EXPECT_EQ(topLeft.x, 28.5f);
    EXPECT_EQ(topLeft.y, 43.5f);
    EXPECT_EQ(topLeft.diffuse, 0xFAFFFFFFu);
    EXPECT_EQ(s_cursor.asked.back(), std::make_pair(1, 2));
    const std::vector<std::string> log = { "action 1", "frame 2" };
    // The repeated SetCursorAction(1) left no second entry.
    EXPECT_EQ(m_windows.log, log);
}

TEST_F(ModeServices, FadeInDarkensLessEachFrameFor255Ms)
{
    // Static because the captureless hook below must reach it. It is set to 0 here so that a
    // repeated run of the test starts from the same count.
    static int s_musicFades;
    s_musicFades = 0;
    SModeHooks hooks = ModeHooks();
    hooks.fadeInMusic = [] { ++s_musicFades; };
    SetModeHooks(hooks);

    m_mode.StartFadeIn();
    struct SStep {
        std::uint32_t advanceMs;
        std::uint32_t alpha; // 0: no box
    };
    // The alpha is 255 less the milliseconds since StartFadeIn. The advances add up to 0, 100, 254
    // and 255 ms, so the last step hits the first moment at which no box is queued.
    const SStep steps[] = { { 0, 255 }, { 100, 155 }, { 154, 1 }, { 1, 0 } };
    for (const SStep& step : steps) {
        m_clock.AdvanceMs(step.advanceMs);
        m_renderer->ResetLists();
        m_mode.DrawFadeIn();
        if (step.alpha == 0) {
            EXPECT_EQ(ScreenCount(), 0u);
            continue;
        }
        ASSERT_EQ(ScreenCount(), 1u) << step.alpha;
        const SQuadPrim& box = ScreenQuad(0);
        EXPECT_EQ(box.quad[0].diffuse, step.alpha << 24);
        // Corner 3 is the bottom right, so the box reaches the far edges of the screen.
        EXPECT_EQ(box.quad[3].x, float(kWidth));
        EXPECT_EQ(box.quad[3].y, float(kHeight));
    }
    // One call for the whole fade, though DrawFadeIn ran four times.
    EXPECT_EQ(s_musicFades, 1);
}

TEST_F(ModeServices, FadeOutPresentsDarkerFramesWithTheLogoUntil255Ms)
{
    static int s_musicFades;
    s_musicFades = 0;
    SModeHooks hooks = ModeHooks();
    hooks.fadeOutMusic = [] { ++s_musicFades; };
    SetModeHooks(hooks);
    std::vector<std::uint32_t> alphas;
    // FadeOut loops until its time is up, and this callback is what moves the clock inside it.
    // Without the advance the elapsed time would stay at 0 and the loop would not end.
    m_windows.onLogo = [&] {
        // The first frame's box has alpha 0 and is not queued.
        alphas.push_back(ScreenCount() == 0 ? 0 : ScreenQuad(0).quad[0].diffuse >> 24);
        m_clock.AdvanceMs(60); // the frame takes its time
    };
    m_mode.DrawTextureRect({ 0, 0, 1, 1 }, 0, 0.5f, 0, nullptr, 0, 0, 1, 1); // left over: dropped
    m_mode.FadeOut(true);
    // The alpha is the elapsed time at the start of a frame. After the fifth frame 300 ms have
    // passed, which is beyond 255, so there is no sixth.
    const std::vector<std::uint32_t> expected = { 0, 60, 120, 180, 240 };
    EXPECT_EQ(alphas, expected);
    EXPECT_EQ(m_headless->Presents(), 5);
    // The logo's place counts from the lower right corner. On this small screen that gives -128
    // and -74, and the negative values are passed on as they are.
    EXPECT_EQ(m_windows.log.front(), "logo " + std::to_string(kWidth - 192) + " " + std::to_string(kHeight - 122));
    EXPECT_EQ(m_headless->Draws().size(), 1u); // the last frame drew its box only
    EXPECT_EQ(s_musicFades, 1);

    // A window closed by the player fades as well.
    alphas.clear();
    g_app.quitRequested = true;
    m_mode.FadeOut(true);
    g_app.quitRequested = false;
    EXPECT_EQ(alphas, expected);
    // Presents() counts from the start of the test: five frames for each of the two fades.
    EXPECT_EQ(m_headless->Presents(), 10);
    EXPECT_EQ(s_musicFades, 2);

    // Under a quit signal's deadline the mode ends without the fade's frames (the music still
    // fades): the exit code tells the frames presented.
    alphas.clear();
    // The statement runs in a child process, so neither the signal nor the third music fade
    // reaches this one, where the count stays at 2. The signal must be caught before it is raised,
    // or SIGTERM would end the child at once. Code 0 needs both no new frame and a third music
    // fade; 100 is added if the music count is wrong.
    EXPECT_EXIT(
        {
            plat::CatchQuitSignals();
            plat::EnforceQuitDeadline(60000);
            std::raise(SIGTERM);
            m_mode.FadeOut(true);
            std::exit(m_headless->Presents() - 10 + (s_musicFades == 3 ? 0 : 100));
        },
        testing::ExitedWithCode(0), "");
}

TEST_F(ModeServices, BalloonIsPlacedInsideTheScreenAndExpires100MsAfterItsLastShow)
{
    // Empty text returns 0 and makes no window.
    EXPECT_EQ(m_mode.ShowBalloonText("", 0, 0, 0, false), 0);
    EXPECT_TRUE(m_windows.log.empty());

    EXPECT_EQ(m_mode.ShowBalloonText("hi_there_you", -50, -50, 0x00112233u, true), 1);
    ASSERT_EQ(m_windows.balloons.size(), 1u);
    const CFakeBalloon& balloon = *m_windows.balloons[0];
    // Underscores in the text become spaces.
    EXPECT_EQ(balloon.text, "hi there you");
    EXPECT_EQ(balloon.wrapWidth, 35);
    // Red and blue trade places: 0x11 and 0x33 are exchanged, and 0x22 stays in the middle.
    EXPECT_EQ(balloon.textColor, 0x00332211u);
    EXPECT_EQ(balloon.background, 0x88000000u);
    EXPECT_TRUE(balloon.colorCodes);
    // -50 is brought in to -3, the furthest the balloon may reach past the left and top edges.
    EXPECT_EQ(balloon.x, -3);
    EXPECT_EQ(balloon.y, -3);

    // Shown again each frame: the same window comes to the front and stays; the far corner
    // keeps it 3 pixels past the edges at most.
    for (int frame = 0; frame < 5; ++frame) {
        // Five rounds take 300 ms, but a show restarts the 100 ms count, and just 60 ms pass
        // before the next update.
        m_clock.AdvanceMs(60);
        m_mode.UpdateBalloonText();
        m_mode.ShowBalloonText("x", 1000, 1000, 0, false);
    }
    EXPECT_EQ(m_windows.balloons.size(), 1u);
    // 64 - 40 + 3 = 27 across and 48 - 20 + 3 = 31 down.
    EXPECT_EQ(balloon.x, kWidth - 40 + 3);
    EXPECT_EQ(balloon.y, kHeight - 20 + 3);
    // The last show was 99 ms ago here, and the balloon is still there; one more millisecond makes
    // it exactly 100 and it goes.
    m_clock.AdvanceMs(99);
    m_mode.UpdateBalloonText();
    EXPECT_NE(m_mode.GetBalloonText(), nullptr);
    m_clock.AdvanceMs(1);
    m_mode.UpdateBalloonText();
    EXPECT_EQ(m_mode.GetBalloonText(), nullptr);
    // The first show creates the window without bringing it to the front; the five repeats do that
    // and create nothing.
    EXPECT_EQ(
        m_windows.log, (std::vector<std::string> { "create", "front", "front", "front", "front", "front", "delete" }));

    m_mode.ShowBalloonText("y", 0, 0, 0, false);
    m_mode.RemoveBalloonText();
    m_mode.RemoveBalloonText(); // nothing left to remove
    EXPECT_EQ(m_mode.GetBalloonText(), nullptr);
    EXPECT_EQ(m_windows.log.back(), "delete");
    // Once a balloon has expired, the next show makes a second window instead of reviving the old
    // one.
    EXPECT_EQ(m_windows.balloons.size(), 2u);
}

TEST_F(ModeServices, ScreenshotIsStampedWrittenNumberedAndReported)
{
    TempInstallRoot root;
    static std::vector<std::string> s_text;
    s_text.clear();
    SModeHooks hooks = ModeHooks();
    hooks.screenShotOwner = [] { return SScreenShotOwner { 120, "Al/ce" }; };
    hooks.textOutScreen = [](int x, int y, std::string_view text, std::uint32_t color) {
        s_text.push_back(
            std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(color) + " " + std::string(text));
    };
    SetModeHooks(hooks);
    // The fourth value is the weekday: 6 comes out as Saturday in the stamp. The next three are
    // the hour, minute and second.
    m_clock.SetLocalTime(plat::LocalTime { 2024, 3, 9, 6, 7, 8, 9, 0 });

    m_mode.SaveScreenShot(); // not requested: nothing
    EXPECT_TRUE(s_text.empty());

    // Gives the whole picture one known colour, which is looked for again in the decoded file.
    m_device.ClearTargetAndZ(0x00C08040u);
    const char name[] = "boss:";
    // The name travels as a pointer inside the integer argument, so the array has to be alive
    // while the message is handled.
    m_mode.SendMsg(CMode::MM_SCREENSHOT, reinterpret_cast<std::intptr_t>(name));
    m_mode.SaveScreenShot();
    // Saving uses up the request and the name, so the next shot starts without a prefix.
    EXPECT_FALSE(m_mode.IsScreenShotRequested());
    EXPECT_TRUE(m_mode.GetScreenShotName().empty());
    // The stamp is drawn five times. Entries 0 and 3 are black and one pixel off, to the right and
    // above; the last is white at the true position, so it has to come after them to lie on top.
    ASSERT_EQ(s_text.size(), 5u);
    const std::string stamp = "2024/03/09/Saturday  07: 08: 09     DQK";
    EXPECT_EQ(s_text[0], "5,32 0 " + stamp);
    EXPECT_EQ(s_text[3], "4,31 0 " + stamp);
    EXPECT_EQ(s_text[4], "4,32 16777215 " + stamp);

    // The line names the file with the install folder, as the player finds it on the disk.
    const std::string folder = plat::InstallRootName() + "\\ScreenShot\\";
    // The colon of "boss:" and the slash of "Al/ce" both become underscores, since neither may
    // stand in a Windows file name. The rest is the word screen and a number of three digits.
    const std::string first = folder + "boss_screenAl_ce000.jpg";
    ASSERT_EQ(m_windows.chat.size(), 1u);
    EXPECT_EQ(m_windows.chat[0], first + " is Saved.");
    EXPECT_EQ(m_windows.chatColor, 0x00FF00u);
    const auto bytes = plat::ReadWholeFile(first);
    ASSERT_TRUE(bytes.has_value());
    SDecodedJpeg image;
    ASSERT_TRUE(DecodeJpeg(*bytes, image));
    EXPECT_EQ(image.width, kWidth);
    // JPEG loses some precision, so the colour is compared with a tolerance. The text hook just
    // records its calls, so no stamp covers this pixel.
    EXPECT_TRUE(NearColor(image.At(20, 20), 0xC08040));

    // The next one takes the next free number.
    root.WriteFile("ScreenShot/screenAl_ce001.jpg", "an earlier run's");
    // Without a name the prefix is empty. screenAl_ce000.jpg does not exist, because the first
    // shot was saved under boss_, yet the number does not fall back to 000; 001 is taken by the
    // file above, which leaves 002.
    m_mode.SendMsg(CMode::MM_SCREENSHOT);
    m_mode.SaveScreenShot();
    ASSERT_EQ(m_windows.chat.size(), 2u);
    EXPECT_EQ(m_windows.chat[1], folder + "screenAl_ce002.jpg is Saved.");
}
