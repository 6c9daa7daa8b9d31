// The whole game mode with the program's own windows under random map-server traffic. Each round
// first opens the shop, the vending shop, the buying store and the roulette board through the
// packets that open them, then sends random packets through the pump, half of them the list
// and notice packets those windows show, the others of any handled id: the lists reach real
// windows that size, fill and scroll themselves. No crash, no hang, and in the sanitizer build
// no report. QUEN_WHOLE_MODE_FUZZ_ROUNDS and QUEN_WHOLE_MODE_FUZZ_SEED make a longer hunt.
#include "app/windowmgrsetup.h"
#include "mode/game/gamemode.h"
#include "mode/game/roulettemodel.h"
#include "mode/gamemodeflood.h"
#include "mode/randommappackets.h"
#include "net/network.h"
#include "net/qenconnection.h"
#include "support/bytewriter.h"
#include "support/tempinstallroot.h"
#include "ui/manager/uiwindowmgr.h"
#include "windows/content/roullettemgr.h"
#include "windows/content/uiroullettewnd.h"
#include "windows/items/uiitemshopwnd.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr unsigned long kWindowsFuzzRounds = 300;
constexpr unsigned long kWindowsFuzzSeed = 20261216;
constexpr int kWindowsFuzzPacketsPerRound = 24;
// The windows the opening packets make: the shop, the vending shop's list, the buying store's
// list and the roulette board.
constexpr int kVendingListWnd = 43;
constexpr int kBuyingStoreListWnd = 177;
constexpr int kOpenedWindows[]
    = { UIItemShopWnd::kWindowId, kVendingListWnd, kBuyingStoreListWnd, UIRoulletteWnd::kWindowId };
// The lists and notices of those windows: goods lists, vending and buying-store lists, the own
// shop's list, the sale notices the logs append, and the roulette's table, state and spins.
constexpr std::uint16_t kWindowListIds[]
    = { 0x00C6, 0x09D5, 0x0133, 0x0800, 0x0136, 0x0137, 0x09E5, 0x0818, 0x081B, 0x09E6, 0x0A1A, 0x0A1C, 0x0A20 };

// The packets that open the four windows, each with one record.
std::vector<std::uint8_t> OpeningPackets()
{
    std::vector<std::uint8_t> bytes;
    const auto add = [&bytes](const std::vector<std::uint8_t>& packet) {
        bytes.insert(bytes.end(), packet.begin(), packet.end());
    };
    // A shop's goods: list price, deal price, type, item id.
    add(WithPacketLength(ByteWriter().U16(0x00C6).U16(0).I32(1200).I32(1000).U8(0).I32(501)));
    // A vendor's list: vendor and shop ids, then one 63-byte record.
    add(WithPacketLength(ByteWriter().U16(0x0133).U16(0).U32(7).U32(8).I32(100).I16(1).I16(2).U8(0).I32(502).Zeros(50)));
    // A buying store's list: owner, store, limit, then price, count, type and item id.
    add(WithPacketLength(ByteWriter().U16(0x0818).U16(0).U32(9).U32(10).I32(100000).I32(50).I16(3).U8(0).I32(503)));
    // The roulette's table of one prize, then the state that opens the board on it.
    add(WithPacketLength(ByteWriter().U16(0x0A1C).U16(0).U32(0).I16(0).I16(0).I32(601).I16(1).U16(0)));
    add(ByteWriter().U16(0x0A1A).U8(0).I32(7).U8(1).U8(255).I32(601).I32(3).I32(10).I32(0).Data());
    return bytes;
}

// The rounds; the number of rounds in which an opening packet left its window unmade.
int RunWindowsRounds(unsigned long seed)
{
    const TempInstallRoot root;
    if (!CRoulletteMgr::CreateInstance() || !CreateWindowMgr()) {
        return -1;
    }
    SetRouletteModel(g_RoulletteMgr);
    g_WindowMgr->SetScreenSize(1024, 768);
    RandomMapPackets packets(seed);
    auto state = std::make_unique<SGameModeOverWindows>();
    const std::vector<std::uint16_t> anyIds = WholeModeFuzzIds(state->mode.Packets());
    const std::vector<std::uint8_t> opening = OpeningPackets();
    int unopened = 0;
    const unsigned long rounds = WholeModeFuzzSetting("QUEN_WHOLE_MODE_FUZZ_ROUNDS", kWindowsFuzzRounds);
    for (unsigned long round = 0; round < rounds; ++round) {
        InstanceCQenConnection().InjectReceived(opening);
        state->mode.ProcessPackets();
        for (const int id : kOpenedWindows) {
            unopened += g_WindowMgr->GetWindow(id) == nullptr ? 1 : 0;
        }
        std::vector<std::uint8_t> bytes;
        for (int n = 0; n < kWindowsFuzzPacketsPerRound; ++n) {
            packets.Append(bytes, n % 2 == 0 ? packets.Pick(kWindowListIds) : packets.Pick(anyIds), {});
        }
        InstanceCQenConnection().InjectReceived(bytes);
        state->mode.ProcessPackets();
        g_WindowMgr->OnProcess(SMouseFrame {});
        if (!state->mode.IsRunning()) {
            InstanceCQenConnection().ResetReceiveQueues();
            state = std::make_unique<SGameModeOverWindows>();
        }
    }
    return unopened;
}

} // namespace

TEST(WholeModeWindowsFuzz, RandomListsReachTheOpenShopVendingBuyingStoreAndRouletteWindows)
{
    const unsigned long seed = WholeModeFuzzSetting("QUEN_WHOLE_MODE_FUZZ_SEED", kWindowsFuzzSeed);
    SCOPED_TRACE("QUEN_WHOLE_MODE_FUZZ_SEED=" + std::to_string(seed));
    // The rounds change the process's client state and windows at random, so they run in a
    // child of their own and leave nothing to the tests after them.
    EXPECT_EXIT(std::exit(RunWindowsRounds(seed) == 0 ? 0 : 1), ::testing::ExitedWithCode(0), "");
}
