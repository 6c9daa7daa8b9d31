#include "appbase/startupvalues.h"
#include "gamemodepacketfixture.h"
#include "mode/packets/gamepackettable.h"
#include "net/packetlengthtable.h"
#include "support/loopbackpeer.h"
#include "support/tempinstallroot.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

namespace {

// Random framed packets through the pump into a game mode with every handler that exists:
// the ids the pump knows and others, lengths as the table frames them (some variable ones
// shorter than their fields), bodies of random bytes. Run under the sanitizers in CI: no
// crash, no hang, no report. Map-server moves are pointed at a closed local port.
class GamePacketStormTest : public GameModePacketFixture {
protected:
    void TearDown() override
    {
        g_clientState.m_own = SOwnStatusValues {};
        g_clientState.m_mapSession = SMapSessionValues {};
        g_clientState.m_mapName.fill('\0');
        g_clientState.m_showCameraInfo = 0;
        g_clientState.m_mapNumber = 0;
        g_startup.loginFirstSubState = 0;
        GameModePacketFixture::TearDown();
    }

    // Handlers that write files (the package log) write them here.
    const TempInstallRoot root;

    void Storm();
};

void GamePacketStormTest::Storm()
{
    LoopbackPeer closed;
    const std::uint16_t closedPort = closed.Port();
    closed.CloseListener();
    std::vector<std::uint16_t> ids(IndexedGamePacketIds().begin(), IndexedGamePacketIds().end());
    ids.insert(ids.end(), IgnoredGamePacketIds().begin(), IgnoredGamePacketIds().end());
    std::mt19937 random(2024);
    for (int frame = 0; frame < 200; ++frame) {
        std::vector<std::uint8_t> bytes;
        for (int packet = 0; packet < 20; ++packet) {
            const std::uint16_t id = random() % 8 == 0 ? std::uint16_t(random()) : ids[random() % ids.size()];
            const SPacketInfo info = CPacketLengthTable::GetInfo(id);
            const std::size_t length = info.kind == 1 ? std::size_t(info.length) : 4 + random() % 300;
            const std::size_t at = bytes.size();
            bytes.resize(at + length);
            for (std::size_t i = at; i < bytes.size(); ++i) {
                bytes[i] = std::uint8_t(random());
            }
            bytes[at] = std::uint8_t(id);
            bytes[at + 1] = std::uint8_t(id >> 8);
            if (info.kind != 1) {
                bytes[at + 2] = std::uint8_t(length);
                bytes[at + 3] = std::uint8_t(length >> 8);
            }
            if ((id == 0x0092 || id == 0x0AC7) && length >= 28) {
                const std::uint8_t loopback[6] = { 127, 0, 0, 1, std::uint8_t(closedPort), std::uint8_t(closedPort >> 8) };
                std::copy(std::begin(loopback), std::end(loopback), bytes.begin() + std::ptrdiff_t(at + 22));
            }
        }
        ASSERT_TRUE(host.connection.InjectReceived(bytes));
        mode->ProcessPackets();
        host.connection.ResetReceiveQueues();
        host.log.clear();
    }
}

// Random packets change the client state's globals in ways no tear-down can list, so the storm
// runs in a child process and the tests after it start from the state they expect.
TEST_F(GamePacketStormTest, RandomFramedPacketsNeverCrashOrHang)
{
    EXPECT_EXIT(
        {
            Storm();
            std::exit(HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
