// The program on the sample data set, in its login screen, on each of its two devices (the
// recording device of a headless window and the OpenGL device of a window of SDL's off-screen
// driver): a release of Print Screen, the one key event the window system delivers for it,
// saves one screenshot, and that screenshot carries the stamp line in the bottom-left corner,
// white over a black outline, placed by the screen's height.
#include "3dlib/renderer.h"
#include "3dlib/screentext.h"
#include "app/client.h"
#include "appbase/appstate.h"
#include "appmode/mode.h"
#include "appmode/modemgr.h"
#include "platform/inputevent.h"
#include "platform/msgbox.h"
#include "platform/registry.h"
#include "platform/virtualkey.h"

#include "sampledataset.h"
#include "samplemanifest.h"
#include "sampleroad.h"
#include "support/jpegdecode.h"
#include "support/recordingmessagesink.h"
#include "support/tempinstallroot.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// The key is released once the login screen has been drawn a few times and its fade from black
// is over, so the frame before the screenshot and the screenshot's own differ only by the stamp.
// The run closes the window after them.
constexpr std::uint32_t kShotFrame = 6;
constexpr int kMostFrames = 5000;

// Whether the login mode runs with its screen no longer fading.
bool LoginScreenSettled()
{
    const CMode* login = g_modeMgr.GetMode(CModeMgr::kLoginMode);
    return login && g_modeMgr.GetModeType() == CModeMgr::kLoginMode && !login->IsFading();
}

struct SBackBuffer {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels; // 0x00RRGGBB, rows from the top

    std::uint32_t At(int x, int y) const { return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
};

// The back buffer as the frame before left it; empty when it cannot be read.
SBackBuffer CopyBackBuffer()
{
    SBackBuffer copy;
    if (!g_Renderer || !g_Renderer->LockBackBuffer()) {
        return copy;
    }
    copy.width = g_Renderer->BackBufferWidth();
    copy.height = g_Renderer->BackBufferHeight();
    const int pitch = g_Renderer->BackBufferPitch() / 4;
    for (int y = 0; y < copy.height; ++y) {
        for (int x = 0; x < copy.width; ++x) {
            copy.pixels.push_back(g_Renderer->BackBufferPixels()[y * pitch + x] & 0xFFFFFFu);
        }
    }
    g_Renderer->UnlockBackBuffer();
    return copy;
}

// The frames around the screenshot: the one before it, unstamped, and its own, with the stamp.
struct SShotFrames {
    SBackBuffer before;
    SBackBuffer stamped;
    int exitCode = -1;
};

SShotFrames TakeOneScreenshot(plat::WindowBackend backend)
{
    static SShotFrames s_frames;
    static std::uint32_t s_frame;
    static std::uint32_t s_shotFrame;
    // The frames drawn since the fade ended: the back buffer holds the last frame drawn.
    static std::uint32_t s_settledFrames;
    s_frames = {};
    s_frame = 0;
    s_shotFrame = 0;
    s_settledFrames = 0;
    RecordingMessageSink boxes;
    const ScopedMessageSink scopedBoxes(boxes);
    SClientEnvironment environment;
    environment.windowBackend = backend;
    environment.audioBackend = plat::AudioBackend::Null;
    environment.maxFrames = kMostFrames;
    environment.onFrame = [](plat::Window& window) {
        ++s_frame;
        s_settledFrames = LoginScreenSettled() ? s_settledFrames + 1 : 0;
        if (s_shotFrame == 0 && s_frame >= kShotFrame && s_settledFrames >= 2) {
            s_shotFrame = s_frame;
            s_frames.before = CopyBackBuffer();
            window.Inject(plat::InputEvent::Key(false, plat::VK_SNAPSHOT, false, '\0'));
        } else if (s_shotFrame != 0 && s_frame == s_shotFrame + 1) {
            s_frames.stamped = CopyBackBuffer();
            window.Inject(plat::InputEvent::Of(plat::InputEvent::Kind::CloseRequested));
        }
    };
    s_frames.exitCode = RunClient(environment);
    return s_frames;
}

bool IsWhite(std::uint32_t rgb)
{
    return rgb == 0xFFFFFFu;
}

class ScreenshotStamp : public testing::TestWithParam<plat::WindowBackend> {
protected:
    void SetUp() override
    {
        std::string error;
        SSampleManifest manifest;
        ASSERT_TRUE(WriteSampleDataSet(manifest, m_root.Path(), error)) << error;
        ASSERT_EQ(chdir(m_root.Path().c_str()), 0);
        plat::UseRegistryFile(m_root.Path() / "registry.json");
    }
    // The window's close left the quit flag set, as it stays until the process ends.
    void TearDown() override { g_app = SAppState {}; }

    TempInstallRoot m_root;
};

TEST_P(ScreenshotStamp, OnePrintScreenReleaseSavesOneScreenshotStampedInTheBottomLeftCorner)
{
    const SShotFrames frames = TakeOneScreenshot(GetParam());
    ASSERT_EQ(frames.exitCode, kExitNormal);
    const SBackBuffer& before = frames.before;
    const SBackBuffer& stamped = frames.stamped;
    ASSERT_FALSE(before.pixels.empty());
    ASSERT_EQ(stamped.width, before.width);
    ASSERT_EQ(stamped.height, before.height);

    // The stamp's rows: its line starts 16 pixels above the bottom, one more with the outline.
    const STextSize line = MeasureScreenText("2026/12/31/Wednesday  23: 59: 59", 0, 12, false);
    ASSERT_GT(line.cx, 100);
    const int top = stamped.height - 16;
    int white = 0, whiteBefore = 0, changedOutside = 0;
    for (int y = stamped.height / 2; y < stamped.height; ++y) {
        for (int x = 0; x < stamped.width / 2; ++x) {
            const bool inLine = y >= top - 1 && y <= top + line.cy && x >= 3 && x <= 5 + line.cx;
            if (inLine) {
                white += IsWhite(stamped.At(x, y)) ? 1 : 0;
                whiteBefore += IsWhite(before.At(x, y)) ? 1 : 0;
            } else {
                changedOutside += stamped.At(x, y) != before.At(x, y) ? 1 : 0;
            }
        }
    }
    EXPECT_GT(white, whiteBefore + 40) << "the white line of the stamp";
    EXPECT_EQ(changedOutside, 0) << "the bottom-left quarter changed outside the stamp's line";

    // One file for one release, holding what the back buffer held.
    const auto shots = RoadScreenshots(m_root.Path());
    ASSERT_EQ(shots.size(), 1u);
    const std::string name = shots[0].filename().string();
    EXPECT_TRUE(name.starts_with("screen")) << name; // its number counts on through the process
    SDecodedJpeg image;
    ASSERT_TRUE(DecodeJpeg(ReadFileBytes(shots[0]), image));
    ASSERT_EQ(image.width, stamped.width);
    ASSERT_EQ(image.height, stamped.height);
    int nearWhite = 0;
    for (int y = top; y < top + line.cy; ++y) {
        for (int x = 4; x < 4 + line.cx; ++x) {
            nearWhite += IsWhite(stamped.At(x, y)) && NearColor(image.At(x, y), 0xFFFFFF, 64) ? 1 : 0;
        }
    }
    EXPECT_GT(nearWhite, white / 2) << "the stamp in the saved file";
}

INSTANTIATE_TEST_SUITE_P(Devices, ScreenshotStamp,
    testing::Values(plat::WindowBackend::Headless, plat::WindowBackend::Sdl),
    [](const testing::TestParamInfo<plat::WindowBackend>& info) {
        return info.param == plat::WindowBackend::Sdl ? std::string("OpenGl") : std::string("Headless");
    });

} // namespace
