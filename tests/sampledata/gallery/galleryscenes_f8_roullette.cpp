// The roulette as the map server runs it: the board with its prizes after the state and the
// prize list, a slot won and waiting to be taken, and a spin under way.
#include "galleryscenes_f8.h"

#include "mode/game/roulettemodel.h"
#include "ui/manager/uiwindowmgr.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace f8 {
namespace {

constexpr int kRoulletteWnd = 269;
constexpr int kStages = 7;
constexpr std::uint8_t kNoColumn = 255;
constexpr std::int32_t kServerPrize = 2220;

// The sample items as prizes, two potions on the bottom stage and the hat at the top.
constexpr std::array<std::uint32_t, 5> kPrizeItems = { 501, 512, 909, 1201, 2220 };

// The state of the game (0x0A1A): its stage, the slot it stopped on and the three coins.
ByteWriter RoulletteState(std::uint8_t stage, std::uint8_t column, const std::array<std::int32_t, 3>& coins)
{
    ByteWriter packet;
    packet.U16(0x0A1A).U8(0).I32(1).U8(stage).U8(column).I32(kServerPrize);
    for (const std::int32_t coin : coins) {
        packet.I32(coin);
    }
    return packet;
}

// The prize list (0x0A1C): every slot of the seven stages, stage r holding 8 - r slots.
ByteWriter PrizeList()
{
    ByteWriter packet;
    packet.U16(0x0A1C).U16(0).I32(1);
    for (int stage = 0; stage < kStages; ++stage) {
        for (int column = 0; column < 8 - stage; ++column) {
            const std::size_t pick = std::size_t(stage + column) % kPrizeItems.size();
            const std::uint32_t item = stage == kStages - 1 ? kServerPrize : kPrizeItems[pick];
            packet.I16(std::int16_t(stage)).I16(std::int16_t(column)).U32(item).I16(std::int16_t(column + 1)).U16(0);
        }
    }
    return packet;
}

// The game as the launcher opens it: the state, the prize list asked for and received.
UIWindow* OpenRoullette(CGalleryStage& stage, std::uint8_t stageRow, std::uint8_t column,
    const std::array<std::int32_t, 3>& coins, std::string& why)
{
    AfterPicture(stage, [] {
        if (IRouletteModel* model = RouletteModel()) {
            model->SetStopSlot(0, false, false);
            model->Reset();
            model->ClearPrizes();
        }
    });
    Receive(stage, RoulletteState(stageRow, column, coins));
    ReceiveVariable(stage, PrizeList());
    return Opened(kRoulletteWnd, why);
}

} // namespace

void AddRoulletteScenes(std::vector<SGalleryScene>& scenes)
{
    Add(scenes, kRoulletteWnd, "filled", [](CGalleryStage& stage, std::string& why) {
        return OpenRoullette(stage, 0, kNoColumn, { 3, 12, 0 }, why);
    });
    Add(scenes, kRoulletteWnd, "no-coins", [](CGalleryStage& stage, std::string& why) {
        return OpenRoullette(stage, 0, kNoColumn, { 0, 0, 0 }, why);
    });
    // The game stopped on the fourth slot of the third stage: the prize waits to be taken.
    Add(scenes, kRoulletteWnd, "stopped", [](CGalleryStage& stage, std::string& why) {
        return OpenRoullette(stage, 2, 3, { 1, 4, 0 }, why);
    });
    // Start pressed and the server's spin result (0x0A20) in: the highlight runs.
    Add(scenes, kRoulletteWnd, "spinning", [](CGalleryStage& stage, std::string& why) {
        UIWindow* window = OpenRoullette(stage, 0, kNoColumn, { 3, 12, 0 }, why);
        ByteWriter spin;
        spin.U16(0x0A20).U8(0).I16(0).I16(3).I32(kServerPrize).I32(2).I32(12).I32(0);
        Receive(stage, spin);
        return window;
    });
}

} // namespace f8
