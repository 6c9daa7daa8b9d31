// The render-device table: which devices are offered with which modes, the result codes and
// the table's limit.
#include "state/renderdevices.h"

#include "platform/codepage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One list for all tests. The installed source reads it at each enumeration, so a test can refill
// it through this reference without setting the source again.
std::vector<plat::DeviceInfo>& RenderDevicesFake()
{
    static std::vector<plat::DeviceInfo> devices;
    return devices;
}

std::vector<plat::DisplayMode> RenderDevicesFakeModes()
{
    // Out of order on purpose, so that sorted results must come from the code under test. No
    // device in these tests supports the 24-bit mode.
    return { { 1024, 768, 32 }, { 800, 600, 24 }, { 1024, 768, 16 }, { 640, 480, 16 } };
}

plat::DeviceInfo RenderDevice(std::string description, bool secondary, bool hardware, std::vector<int> depths)
{
    plat::DeviceInfo device;
    device.description = std::move(description);
    if (secondary) {
        // One byte other than zero is enough to give the device a driver GUID, which makes it a
        // secondary one.
        device.driverGuid[3] = 7;
    }
    device.deviceGuid[0] = 1;
    device.hardware = hardware;
    device.renderDepths = std::move(depths);
    return device;
}

// A negative answer refuses the device; the lambda returning 0 in the test below accepts.
int RenderDevicesRejectAll(const plat::DeviceInfo&)
{
    return -1;
}

class RenderDevicesTest : public ::testing::Test {
protected:
    RenderDevicesTest()
    {
        SetRenderDeviceSource({ [] { return RenderDevicesFake(); }, &RenderDevicesFakeModes });
    }
    ~RenderDevicesTest() override
    {
        // The device table, the source and the fake list all outlive the fixture, so each is reset
        // for the next test.
        FreeRenderDeviceList();
        SetRenderDeviceSource({});
        RenderDevicesFake().clear();
    }
};

TEST_F(RenderDevicesTest, OffersThePrimaryDevicesAndTheSecondaryHardwareOnes)
{
    RenderDevicesFake() = { RenderDevice("Primary software", false, false, { 16, 32 }),
        RenderDevice("Second card", true, true, { 32 }), RenderDevice("Second software", true, false, { 16, 32 }) };
    EXPECT_EQ(EnumerateRenderDevices([](const plat::DeviceInfo&) { return 0; }), 0);
    // All three devices count as enumerated, but the secondary software one is not offered, which
    // leaves two.
    EXPECT_EQ(GetEnumeratedDeviceCount(), 3u);
    ASSERT_EQ(GetRenderDeviceCount(), 2u);
    const auto list = GetRenderDeviceList();
    EXPECT_EQ(list[0].description, "Primary software");
    EXPECT_FALSE(list[0].hasDriverGuid);
    const std::vector<plat::DisplayMode> primary = list[0].modes;
    ASSERT_EQ(primary.size(), 3u) << "no 24-bit mode for a device of 16 and 32 bits";
    EXPECT_EQ(primary[0].width, 640);
    EXPECT_EQ(primary[1].bitsPerPixel, 16);
    EXPECT_EQ(primary[2].bitsPerPixel, 32);
    EXPECT_EQ(list[1].description, "Second card");
    ASSERT_EQ(list[1].modes.size(), 1u);
    EXPECT_EQ(list[1].modes[0].bitsPerPixel, 32);

    // Both devices have 1024x768 at 32 bits, yet the joint list holds three modes and not four.
    // Demanding strictly less than zero below checks the order and rules out duplicates.
    const std::vector<plat::DisplayMode> all = GetRenderDeviceModes();
    ASSERT_EQ(all.size(), 3u);
    for (std::size_t i = 1; i < all.size(); ++i) {
        EXPECT_LT(CompareDisplayModes(all[i - 1], all[i]), 0);
    }

    // Freeing twice must work. It drops the modes but keeps the entries, so the count is still 2.
    FreeRenderDeviceList();
    FreeRenderDeviceList();
    EXPECT_TRUE(GetRenderDeviceList()[0].modes.empty());
    EXPECT_EQ(GetRenderDeviceCount(), 2u);
}

TEST_F(RenderDevicesTest, ResultCodesAndTheTableLimit)
{
    // No device at all and no device accepted have separate codes. A null callback accepts every
    // device, as the full table below shows.
    EXPECT_EQ(EnumerateRenderDevices(nullptr), kRenderDevicesNone);
    EXPECT_LT(kRenderDevicesNone, 0);

    RenderDevicesFake() = { RenderDevice("Any", false, true, { 32 }) };
    EXPECT_EQ(EnumerateRenderDevices(&RenderDevicesRejectAll), kRenderDevicesNoneAccepted);
    EXPECT_EQ(GetEnumeratedDeviceCount(), 1u);
    EXPECT_EQ(GetRenderDeviceCount(), 0u);

    // One device beyond the limit is still counted as enumerated but not stored, and the call
    // reports success all the same.
    RenderDevicesFake().assign(kMaxRenderDevices + 1, RenderDevice(std::string(50, 'd'), false, true, { 32 }));
    EXPECT_EQ(EnumerateRenderDevices(nullptr), 0);
    EXPECT_EQ(GetEnumeratedDeviceCount(), kMaxRenderDevices + 1);
    EXPECT_EQ(GetRenderDeviceCount(), kMaxRenderDevices);
    EXPECT_EQ(GetRenderDeviceList()[0].description, std::string(kDescriptionBytes, 'd'));

    // A two-byte character across the limit is left out whole.
    const int codePage = plat::AnsiCodePage();
    // In code page 949 the bytes B0 A1 form one character. After 38 letters it takes bytes 39 and
    // 40, so a cut by bytes alone would leave half of it.
    plat::SetAnsiCodePage(949);
    RenderDevicesFake() = { RenderDevice(std::string(38, 'k') + "\xB0\xA1", false, true, { 32 }) };
    EXPECT_EQ(EnumerateRenderDevices(nullptr), 0);
    EXPECT_EQ(GetRenderDeviceList()[0].description, std::string(38, 'k'));
    plat::SetAnsiCodePage(codePage);
}

TEST(RenderDevicesCompare, OrdersByWidthHeightThenDepth)
{
    struct SRow {
        plat::DisplayMode a, b;
        int sign;
    };
    // In the first row the narrower mode comes first although its height and depth are greater: a
    // later field counts only when the earlier ones are equal.
    for (const SRow& row :
        { SRow { { 800, 600, 32 }, { 1024, 480, 16 }, -1 }, SRow { { 800, 600, 32 }, { 800, 480, 32 }, 1 },
            SRow { { 800, 600, 16 }, { 800, 600, 32 }, -1 }, SRow { { 800, 600, 16 }, { 800, 600, 16 }, 0 } }) {
        const int result = CompareDisplayModes(row.a, row.b);
        // Only the sign of the result is compared, so the function may return any size of number.
        EXPECT_EQ((result > 0) - (result < 0), row.sign);
    }
}

} // namespace
