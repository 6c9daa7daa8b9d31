// The device object over the recording device: start-up and its error codes, the display
// format code the renderer gets, the pixel layout conversions and the texture-size rules.
#include "3dlib/3ddevice.h"
#include "3dlib/projectionmatrix.h"
#include "3dlib/renderer.h"
#include "3dlib/texeloffsetcache.h"
#include "loggingdevice.h"
#include "rendererfixture.h"
#include "platform/registry.h"
#include "support/recordingmessagesink.h"
#include "support/tempinstallroot.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// Runs C3dDevice on a headless 320 by 240 window with a factory that wraps a headless device in a
// LoggingDevice. Tests steer the factory through m_caps and m_factoryFails and read back the size
// it was asked for.
class DeviceStartUp : public testing::Test {
protected:
    void SetUp() override
    {
        // Device settings such as TexelOffset are process-wide, so they are reset before and after
        // each test.
        ResetDeviceGlobals();
        m_window = plat::CreateWindow(plat::WindowBackend::Headless, plat::WindowOptions { "", 0, 0, 320, 240 });
        ASSERT_NE(m_window, nullptr);
        m_device.SetDeviceFactory([this](plat::Window&, int width, int height, std::string* error) {
            m_asked = { width, height };
            if (m_factoryFails) {
                *error = "no device";
                return std::unique_ptr<plat::Device3D>();
            }
            auto logging = std::make_unique<LoggingDevice>(plat::CreateHeadlessDevice3D(width, height));
            // Off by default, so the calls made during Init do not fill the log.
            logging->SetLogging(false);
            // The capabilities are copied when the device is made, so a test has to change m_caps
            // before it calls Init.
            logging->MutableCaps() = m_caps;
            // Borrowed from the device that C3dDevice takes over; each successful Init points it
            // at the new one.
            m_log = logging.get();
            return std::unique_ptr<plat::Device3D>(std::move(logging));
        });
        m_caps = plat::CreateHeadlessDevice3D(1, 1)->Caps();
    }
    void TearDown() override
    {
        m_device.ReleaseAll();
        ResetDeviceGlobals();
    }

    // Declared before m_device, so it is destroyed after the device that was given it.
    std::unique_ptr<plat::Window> m_window;
    C3dDevice m_device;
    plat::DeviceCaps m_caps;
    LoggingDevice* m_log = nullptr;
    bool m_factoryFails = false;
    std::pair<int, int> m_asked;
    const SDeviceGuid m_guid {};
};

TEST_F(DeviceStartUp, InitFailuresReturnTheirCodeAndLeaveTheDeviceReadyForAnotherTry)
{
    const SDisplayModeRequest mode { 800, 600, 16, 0 };
    struct Case {
        plat::Window* window;
        const SDeviceGuid* guid;
        const SDisplayModeRequest* mode;
        std::uint32_t flags;
        bool factoryFails;
        std::int32_t code;
    };
    // A missing mode is an error together with flags 7, the full-screen start. Other tests pass no
    // mode with flags 6, the windowed start, and succeed.
    const Case cases[] = {
        { nullptr, &m_guid, &mode, 6, false, kD3dErrInvalidArg },
        { m_window.get(), nullptr, &mode, 6, false, kD3dErrInvalidArg },
        { m_window.get(), &m_guid, nullptr, 7, false, kD3dErrInvalidArg },
        { m_window.get(), &m_guid, &mode, 7, true, kD3dErrCreateDevice },
    };
    for (const Case& c : cases) {
        m_factoryFails = c.factoryFails;
        EXPECT_EQ(m_device.Init(c.window, nullptr, c.guid, c.mode, c.flags), c.code);
        EXPECT_EQ(m_device.Device(), nullptr);
        // The second Init runs on the same object with good arguments, which shows that the failed
        // one left nothing behind to block it.
        m_factoryFails = false;
        ASSERT_EQ(m_device.Init(m_window.get(), nullptr, &m_guid, &mode, 7), kD3dOk);
        EXPECT_NE(m_device.Device(), nullptr);
        m_device.ReleaseAll();
    }
    // The last round ended in ReleaseAll, so there is nothing to present to.
    EXPECT_EQ(m_device.Present(false), kD3dErrNoPrimary);
}

TEST_F(DeviceStartUp, BackBufferSizeAndDefaultStates)
{
    // Differs from the window's 320 by 240, so the size passed to the factory tells which source
    // was used.
    const SDisplayModeRequest mode { 800, 600, 16, 0 };
    ASSERT_EQ(m_device.Init(m_window.get(), nullptr, &m_guid, &mode, 7), kD3dOk);
    EXPECT_EQ(m_asked, std::make_pair(800, 600)); // full screen: the mode's size
    EXPECT_TRUE(m_device.IsFullScreen());
    EXPECT_EQ(m_device.BitCount(), 32u); // a 16-bit wish still gets the 32-bit back buffer
    m_device.ReleaseAll();
    ASSERT_EQ(m_device.Init(m_window.get(), nullptr, &m_guid, &mode, 6), kD3dOk);
    EXPECT_EQ(m_asked, std::make_pair(320, 240)); // windowed: the client size
    EXPECT_FALSE(m_device.IsFullScreen());

    using plat::RenderState;
    using plat::StageState;
    // No renderer has been created in this test, so these are the states Init itself leaves on the
    // device.
    const plat::Device3D& d = *m_device.Device();
    EXPECT_EQ(d.GetRenderState(RenderState::CullMode), 1u);
    EXPECT_EQ(d.GetRenderState(RenderState::ZFunc), 4u);
    EXPECT_EQ(d.GetRenderState(RenderState::AlphaFunc), 7u);
    EXPECT_EQ(d.GetRenderState(RenderState::AlphaRef), 240u);
    EXPECT_EQ(d.GetRenderState(RenderState::ColorKeyEnable), 1u);
    EXPECT_EQ(d.GetRenderState(RenderState::SrcBlend), 5u);
    EXPECT_EQ(d.GetRenderState(RenderState::DestBlend), 6u);
    EXPECT_EQ(d.GetStageState(0, StageState::ColorArg2), std::uint32_t(plat::kArgDiffuse));
    EXPECT_EQ(d.GetStageState(0, StageState::AlphaOp), 4u);
    EXPECT_EQ(d.GetStageState(1, StageState::ColorOp), 18u);
    EXPECT_EQ(d.GetStageState(1, StageState::AlphaOp), 1u);
    EXPECT_EQ(d.GetStageState(1, StageState::TexCoordIndex), 1u);
    EXPECT_EQ(d.GetStageState(2, StageState::ColorOp), 1u);
    EXPECT_EQ(d.GetStageState(0, StageState::MinFilter), 3u);
    EXPECT_EQ(d.GetStageState(1, StageState::MagFilter), 3u);
    EXPECT_EQ(d.GetStageState(0, StageState::AddressV), 3u);
    EXPECT_EQ(d.GetStageState(1, StageState::AddressU), 4u);
    EXPECT_EQ(d.GetStageState(1, StageState::BorderColor), 0xFF000000u);
}

TEST_F(DeviceStartUp, RendererGetsTheDisplayCodeOfThePixelLayout)
{
    struct Case {
        std::uint32_t bits, red, green, blue;
        std::int32_t code;
        const char* message;
    };
    // The third row swaps the red and blue masks of the first: it keeps code 2 but brings a
    // message. The last row has the masks of the 32-bit row, so the bit count alone makes it
    // unsupported.
    const Case cases[] = {
        { 16, 0xF800, 0x07E0, 0x001F, 2, nullptr },
        { 16, 0x7C00, 0x03E0, 0x001F, 3, nullptr },
        { 16, 0x001F, 0x07E0, 0xF800, 2, "BGR 565 MODE. NOT SUPPORTED" },
        { 32, 0xFF0000, 0xFF00, 0xFF, 4, nullptr },
        { 24, 0xFF0000, 0xFF00, 0xFF, -1, "NOT SUPPORTED MODE" },
    };
    for (const Case& c : cases) {
        ASSERT_EQ(m_device.Init(m_window.get(), nullptr, &m_guid, nullptr, 6), kD3dOk);
        // Replaces the layout after Init and before the renderer is made, as the renderer's code
        // is expected to follow it.
        m_device.SetDisplayLayout(c.bits, c.red, c.green, c.blue, 0);
        RecordingMessageSink sink;
        // Catches message boxes for this round, so they can be counted and compared.
        ScopedMessageSink scoped(sink);
        CRenderer* renderer = m_device.CreateRenderer();
        // A renderer is expected even for a layout that is reported as unsupported.
        ASSERT_NE(renderer, nullptr);
        EXPECT_EQ(renderer->PixelFormat(), c.code);
        EXPECT_EQ(renderer->Width(), 320);
        const auto boxes = sink.Boxes();
        if (c.message) {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].text, c.message);
            EXPECT_EQ(boxes[0].caption, "Error");
        } else {
            EXPECT_TRUE(boxes.empty());
        }
        m_device.DeleteRenderer(renderer);
        m_device.ReleaseAll();
    }
}

TEST_F(DeviceStartUp, CapabilitiesSetTheProcessWideFlags)
{
    struct Case {
        int stages;
        bool addColor, trilinearWanted, linearMipLinear;
        std::uint8_t canAddColor;
        std::uint32_t descFlags, caps;
    };
    // Adding colour needs the capability and more than one stage: row two lacks the stages, row
    // three the capability. The mipmap flags need the filter both wanted and supported: row two
    // does not want it, row three cannot do it.
    const Case cases[] = {
        { 3, true, true, true, 1, 0x20000, 0x400008 },
        { 1, true, false, true, 0, 0, 0 },
        { 2, false, true, false, 0, 0, 0 },
    };
    for (const Case& c : cases) {
        m_caps.textureStages = c.stages;
        m_caps.modulateAlphaAddColor = c.addColor;
        m_caps.linearMipLinear = c.linearMipLinear;
        ASSERT_EQ(m_device.Init(m_window.get(), nullptr, &m_guid, nullptr, 6), kD3dOk);
        m_device.SetTrilinearFilter(c.trilinearWanted);
        std::unique_ptr<CRenderer> renderer(m_device.CreateRenderer());
        EXPECT_EQ(CanModulateAlphaAddColor, c.canAddColor);
        EXPECT_EQ(TextureMipmapFlags.descFlags.load(), c.descFlags);
        EXPECT_EQ(TextureMipmapFlags.caps.load(), c.caps);
        // The renderer goes before the device it was created from.
        renderer.reset();
        m_device.ReleaseAll();
    }
}

TEST_F(DeviceStartUp, AFailedCalibrationFallsBackToTheOffsetOfTheDevicesKindWithOneLine)
{
    // The recording device draws nothing, so no offset reproduces the checker; with a failing
    // scene nothing is drawn at all. Neither is kept in the settings store.
    TempInstallRoot root;
    plat::RegistryStore store(root.Path() / "registry.json");
    m_device.SetSettingsStore(&store);
    // Makes the device count as measurable, so a calibration is tried. The fallback offsets differ
    // from the default 0.5 and from each other, so a swap of u and v would show.
    m_caps.texelOffsetMeasurable = true;
    m_caps.texelOffsetU = 0.25f;
    m_caps.texelOffsetV = 0.75f;
    for (const bool sceneFails : { false, true }) {
        ASSERT_EQ(m_device.Init(m_window.get(), nullptr, &m_guid, nullptr, 6), kD3dOk);
        m_log->SetBeginSceneFails(sceneFails);
        // Back to the default, as the round before left the fallback offset here.
        TexelOffset = {};
        EXPECT_FALSE(m_device.CalibrateTexelOffset());
        EXPECT_EQ(TexelOffset.u, 0.5f) << "a failed measurement leaves the offset as it was";
        testing::internal::CaptureStderr();
        // Creating the renderer tries the calibration again by itself, and this time the failure
        // ends in the fallback offset and one line on stderr.
        std::unique_ptr<CRenderer> renderer(m_device.CreateRenderer());
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(TexelOffset.u, 0.25f);
        EXPECT_EQ(TexelOffset.v, 0.75f);
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
        EXPECT_NE(log.find("texel offset could not be measured on \"headless\""), std::string::npos) << log;
        // A new cache over the same store finds no entry for this device name and size, so the
        // fallback was not saved as a measurement.
        EXPECT_FALSE(CTexelOffsetCache(store).Find(CTexelOffsetCache::DeviceName("headless", "", 320, 240)));
        renderer.reset();
        m_device.ReleaseAll();
    }
    // The store is local to this test, while m_device lives on until TearDown.
    m_device.SetSettingsStore(nullptr);

    // The recording device itself is never measured: its kind's offset, without a word.
    m_caps = plat::CreateHeadlessDevice3D(1, 1)->Caps();
    ASSERT_EQ(m_device.Init(m_window.get(), nullptr, &m_guid, nullptr, 6), kD3dOk);
    m_log->TakeLog();
    // Switched on after Init, so the log checked below covers the creation of the renderer.
    m_log->SetLogging(true);
    testing::internal::CaptureStderr();
    std::unique_ptr<CRenderer> renderer(m_device.CreateRenderer());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(TexelOffset.u, 0.5f);
    for (const std::string& line : m_log->Log()) {
        // rfind with position 0 matches at the start of the line only, so this rejects lines that
        // begin with "Draw".
        EXPECT_EQ(line.rfind("Draw", 0), std::string::npos) << "nothing drawn: " << line;
    }
}

TEST_F(DeviceStartUp, TextureSizesArePowersOfTwoWithinTheLimits)
{
    m_caps.maxTextureWidth = m_caps.maxTextureHeight = 2048;
    m_caps.maxTextureAspect = 8;
    ASSERT_EQ(m_device.Init(m_window.get(), nullptr, &m_guid, nullptr, 6), kD3dOk);
    struct Case {
        std::uint32_t w, h, fitW, fitH;
    };
    // 300 by 20 rounds up to 512 by 32, and the aspect limit then raises the short side to 512 / 8
    // = 64; the long side is not reduced. 3000 would round up to 4096 and is held at 2048, and a
    // size of 0 becomes 1.
    const Case cases[] = {
        { 300, 20, 512, 64 },
        { 3000, 3000, 2048, 2048 },
        { 0, 1, 1, 1 },
        { 1024, 2, 1024, 128 }, // aspect 8 at most
        { 2, 1024, 128, 1024 },
        { 256, 256, 256, 256 },
    };
    for (const Case& c : cases) {
        // FitTextureSize changes its arguments in place, so the row's own values are kept for the
        // message.
        std::uint32_t w = c.w, h = c.h;
        m_device.FitTextureSize(w, h);
        EXPECT_EQ(w, c.fitW) << c.w << "x" << c.h;
        EXPECT_EQ(h, c.fitH) << c.w << "x" << c.h;
    }
}

TEST(C3dDevicePixels, PaletteAndLayoutConversions)
{
    // Four bytes per entry. The first and third, close to full red and blue without green, are
    // expected to become 0, while 253, 0, 255 stays opaque. In the last, 8, 16 and 24 shifted
    // right by 3 give 1, 2 and 3 under the 0x8000 bit.
    const std::uint8_t palette[] = { 255, 2, 255, 0, 253, 0, 255, 0, 254, 3, 254, 9, 8, 16, 24, 0 };
    std::uint32_t out[4] = {};
    C3dDevice::ConvertPalette(out, palette, 4);
    EXPECT_EQ(out[0], 0u);
    EXPECT_EQ(out[1], 0x8000u | (31u << 10) | 31u);
    EXPECT_EQ(out[2], 0u);
    EXPECT_EQ(out[3], 0x8000u | (1u << 10) | (2u << 5) | 3u);

    // Never initialised: the packing depends on the display layout alone.
    C3dDevice device;
    device.SetDisplayLayout(16, 0xF800, 0x07E0, 0x001F, 0);
    EXPECT_EQ(device.PackColor(255, 255, 255), 0xFFFFu);
    // Five, six and five bits: 0x80 >> 3 = 0x10, 0x40 >> 2 = 0x10 and 0x08 >> 3 = 1.
    EXPECT_EQ(device.PackColor(0x80, 0x40, 0x08), (0x10u << 11) | (0x10u << 5) | 0x01u);
    // Unpacking shifts back without filling the low bits, so full red is 0xF8 and full green 0xFC,
    // not 0xFF.
    EXPECT_EQ(device.PixelRed(0xF800), 0xF8u);
    EXPECT_EQ(device.PixelGreen(0x07E0), 0xFCu);
    EXPECT_EQ(device.PixelBlue(0x0001), 0x08u);
    device.SetDisplayLayout(32, 0xFF0000, 0xFF00, 0xFF, 0);
    EXPECT_EQ(device.PackColor(0x12, 0x34, 0x56), 0x123456u);
    // The top byte lies outside the three masks and does not affect the result.
    EXPECT_EQ(device.PixelGreen(0xFF123456u), 0x34u);
}

TEST(ProjectionMatrix, PerspectiveOrRefusal)
{
    SMatrix44 m;
    ASSERT_TRUE(BuildProjectionMatrix(m, 0.2617994f, 0.75f, 10.0f, 1500.0f));
    // The angle is 15 degrees in radians, so h is about 7.596 and the x scale 0.75 times that.
    const float h = 1.0f / std::tan(0.2617994f / 2);
    EXPECT_NEAR(m[0][0], 0.75f * h, 1e-3);
    EXPECT_NEAR(m[1][1], h, 1e-3);
    // With w equal to z, these terms map the near plane to depth 0 and the far plane to 1: at z =
    // 1500, (1500 - 10) * 1500 / 1490 = 1500, divided by 1500.
    EXPECT_NEAR(m[2][2], 1500.0f / 1490.0f, 1e-6);
    EXPECT_EQ(m[2][3], 1.0f);
    EXPECT_NEAR(m[3][2], -1500.0f / 1490.0f * 10.0f, 1e-4);
    EXPECT_EQ(m[0][1], 0.0f);
    EXPECT_EQ(m[3][3], 0.0f);
    // Refused because the planes are only 0.005 apart; the next call is refused for its tiny
    // angle. The exact limits are not pinned down here.
    EXPECT_FALSE(BuildProjectionMatrix(m, 0.2617994f, 0.75f, 10.0f, 10.005f));
    EXPECT_FALSE(BuildProjectionMatrix(m, 0.01f, 0.75f, 10.0f, 1500.0f));
}

using RendererScreen = HeadlessRenderer;

TEST_F(RendererScreen, ScreenSizeSetsTheProjectionFields)
{
    m_renderer->SetScreenSize(800, 600);
    EXPECT_EQ(m_renderer->CenterX(), 400);
    EXPECT_EQ(m_renderer->CenterY(), 300);
    EXPECT_EQ(m_renderer->HalfWidth(), 400);
    EXPECT_FLOAT_EQ(m_renderer->Aspect(), 0.75f);
    // Half the height times the cotangent of 7.5 degrees: 300 * 7.5958 = 2278.73. The x value is
    // the same, as 400 * 0.75 is also 300.
    EXPECT_NEAR(m_renderer->ProjectionY(), 2278.73, 0.01);
    EXPECT_FLOAT_EQ(m_renderer->ProjectionX(), m_renderer->ProjectionY());
    EXPECT_FLOAT_EQ(m_renderer->FarSlopeY(), float(std::tan(1.4398963451385498)));
    EXPECT_FLOAT_EQ(m_renderer->FarSlopeX(), m_renderer->FarSlopeY() * 0.75f);
    // 800 / 1.25 = 640 and 600 / 1.25 = 480, so the scales are relative to 640 by 480.
    EXPECT_FLOAT_EQ(m_renderer->GetScaleX(), 1.25f);
    EXPECT_FLOAT_EQ(m_renderer->GetWidthRatio(), 1.25f);
    EXPECT_FLOAT_EQ(m_renderer->GetScaleY(), 1.25f);
    // Odd sizes round down: 1023 / 2 = 511 and 767 / 2 = 383.
    m_renderer->SetScreenSize(1023, 767);
    EXPECT_EQ(m_renderer->CenterX(), 511);
    EXPECT_EQ(m_renderer->HalfHeight(), 383);
}

TEST_F(RendererScreen, ClearsAndTheOtherNamesReachTheDevice)
{
    m_renderer->SetBackgroundColor(0x00203040u);
    // Clears colour to opaque black even though a background colour is set; that colour appears in
    // the log for ClearToBackground alone.
    m_renderer->Clear(true);
    m_renderer->Clear(false);
    m_renderer->ClearToBackground();
    m_device.OnWindowMove();
    EXPECT_EQ(m_renderer->BorrowVertices(3)[0].specular, 0xFF000000u);
    const float direction[3] = { 1, 2, 3 }, diffuse[3] = { 10, 20, 30 }, ambient[3] = { 4, 5, 6 };
    m_renderer->SetLight(direction, diffuse, ambient);
    // The direction is negated, and each colour gets 255 as its fourth component.
    const plat::DirectionalLight light { { -1, -2, -3 }, { 10, 20, 30, 255 }, { 4, 5, 6, 255 }, true };
    EXPECT_EQ(Headless().GetDirectionalLight(), light) << "light 0 of the device travels against the direction";
    // The match is exact and in order, so borrowing vertices and setting the light must leave no
    // entry. The last entry comes from OnWindowMove.
    EXPECT_THAT(m_log->TakeLog(),
        testing::ElementsAreArray(
            { "Clear colour FF000000 depth", "Clear depth", "Clear colour 00203040 depth", "Present wait" }));
    EXPECT_EQ(m_device.Release(), kD3dOk);
    EXPECT_EQ(m_device.Device(), nullptr);
}

} // namespace
