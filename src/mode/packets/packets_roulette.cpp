/*
 * Drives the roulette game from server packets: open, prize table, spin, prize taken, coin counts
 * and close. The handlers keep the game's state in the shared IRouletteModel and create, refresh
 * or delete its window through the host. Opening can take two packets: if the model has no prizes
 * yet, the open handler asks for them, and the window appears when the table arrives. Refusals are
 * printed to chat before the model is looked up, so they show even without one.
 */
#include "3dlib/renderer.h"
#include "gamedata/msgstringtable.h"
#include "gamedata/serverlistlimits.h"
#include "mode/game/gamemode.h"
#include "mode/game/gamemodehost.h"
#include "mode/game/roulettemodel.h"
#include "mode/packets/fixedpacket.h"
#include "mode/packets/gamepackettable.h"
#include "mode/packets/packetguard.h"
#include "mode/packets/packetview.h"
#include "ui/window/uiwindow.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr std::uint32_t kRouletteRefusedColor = 0x6464FF;
constexpr std::uint32_t kRouletteSpinColor = 0x64FFFF;
constexpr int kRouletteWnd = 269;
constexpr int kRouletteRefreshMsg = 60;
// The largest value of the one-byte column field in the open packet, meaning that no column has
// been drawn yet.
constexpr int kNoColumn = 255;
constexpr int kSpinX = 461;
constexpr std::size_t kPrizeHead = 8;
constexpr std::size_t kPrizeBytes = 12;

struct SRouletteOffsets {
    int x;
    int y;
};

// The board is laid out for 640 x 480 in the middle of the screen.
SRouletteOffsets RouletteOffsets()
{
    const int width = g_Renderer ? g_Renderer->Width() : 640;
    const int height = g_Renderer ? g_Renderer->Height() : 480;
    return { static_cast<int>(width * 0.5 - 320), static_cast<int>(height * 0.5 - 240) };
}

// Rows count upwards from the bottom, 40 units apart: row 0 is at 341 and row 3 at 221.
int RowY(int row)
{
    return 341 - row * 40;
}

// Returns 0 for every result without a message, which covers success as well as unknown codes. The
// caller still has to check the result; 3 is missing here because OnRecvRoulletteSpin accepts it
// as a spin.
int SpinFailureMsg(std::uint8_t result)
{
    switch (result) {
    case 1: return 2634;
    case 2: return 2635;
    case 4: return 2693;
    case 5: return 2700;
    default: return 0;
    }
}

int TakePrizeFailureMsg(std::uint8_t result)
{
    switch (result) {
    case 1: return 2636;
    case 2: return 2637;
    case 3: return 2638;
    default: return 0;
    }
}

void SetRouletteCoins(IRouletteModel& model, const CPacketView& packet, std::size_t at)
{
    for (int n = 0; n < IRouletteModel::kCoinCounters; ++n) {
        model.SetCoins(n, packet.I32(at + 4 * static_cast<std::size_t>(n)));
    }
}

const SGamePacketRow kRouletteRows[] = {
    { 0x0A1A, WholeOnly<[](CGameMode& mode, const CPacketView& packet) { mode.OnRecvRoulletteOpen(packet); }> },
    { 0x0A1C, [](CGameMode& mode, const CPacketView& packet) { mode.OnRecvRoulletteTable(packet); } },
    { 0x0A1E, WholeOnly<[](CGameMode& mode, const CPacketView& packet) { mode.OnRecvRoulletteClose(packet.U8(2)); }> },
    { 0x0A20, WholeOnly<[](CGameMode& mode, const CPacketView& packet) { mode.OnRecvRoulletteSpin(packet); }> },
    { 0x0A22, WholeOnly<[](CGameMode& mode, const CPacketView& packet) {
          mode.OnRecvRoulletteTakePrize(packet.U8(2), packet.I32(3));
      }> },
    { 0x0A33, WholeOnly<[](CGameMode& mode, const CPacketView& packet) {
          mode.OnRecvRoulletteCoins(packet.U8(2), packet.I32(3));
      }> },
};

} // namespace

std::span<const SGamePacketRow> RoulettePacketRows()
{
    return kRouletteRows;
}

// Leaves an existing window alone, so a repeated open or table packet does not make it again.
void CGameMode::OpenRouletteWindow()
{
    if (!m_host.HasWindow(kRouletteWnd)) {
        m_host.MakeWindow(kRouletteWnd);
    }
}

void CGameMode::OnRecvRoulletteOpen(const CPacketView& packet)
{
    const std::uint8_t result = packet.U8(2);
    if (result == 1) {
        m_host.AddChatLine(GetMsgString(2632), kRouletteRefusedColor);
    }
    IRouletteModel* model = RouletteModel();
    if (result != 0 || !model) {
        return;
    }
    // The open packet holds row and column as single bytes and its coins start at 13. The spin
    // packet uses 16-bit fields and starts them at 11, so the offsets cannot be shared.
    const int row = packet.U8(7);
    const int column = packet.U8(8);
    model->SetGame(packet.I32(3));
    model->SetStage(row);
    model->SetServerPrize(packet.I32(9));
    SetRouletteCoins(*model, packet, 13);
    model->SetStopSlot(column, column != kNoColumn, false);
    if (column != kNoColumn) {
        const SRouletteOffsets offsets = RouletteOffsets();
        // Each row is shifted one 36-unit step to the right of the row below: column 2 in row 3
        // gives (2 + 3) * 36 + 173 = 353.
        model->SetHighlight((column + row) * 36 + 173, RowY(row), offsets.x, offsets.y);
    }
    if (model->IsPrizeTableEmpty()) {
        // The size of 2 leaves room only for the packet id, so the writer adds nothing. The window
        // is not opened here but in OnRecvRoulletteTable.
        SendFixedPacket(0x0A1B, 2, [](CPacketWriter&) { });
    } else {
        OpenRouletteWindow();
    }
}

// The packet gives the whole table, which replaces the one before; only the whole entries the
// packet holds are read.
void CGameMode::OnRecvRoulletteTable(const CPacketView& packet)
{
    IRouletteModel* model = RouletteModel();
    if (!model) {
        return;
    }
    model->ClearPrizes();
    const std::size_t count = std::min(packet.RecordCount(kPrizeHead, kPrizeBytes), kMaxRoulettePrizes);
    for (std::size_t n = 0; n < count; ++n) {
        const std::size_t at = kPrizeHead + n * kPrizeBytes;
        // Uses the first 10 bytes of each 12-byte entry; the last two are not read.
        model->AddPrize(packet.I16(at), packet.I16(at + 2), packet.I32(at + 4), packet.I16(at + 8));
    }
    // The open handler may have set the prize and stop slot while the table was still empty, so
    // both are set again from the model's own values now that the prizes are in.
    model->SetServerPrize(model->GetServerPrize());
    if (model->IsStopSlotValid()) {
        model->SetStopSlot(model->GetStopColumn(), true, false);
    }
    OpenRouletteWindow();
}

void CGameMode::OnRecvRoulletteClose(std::uint8_t result)
{
    if (result == 1) {
        m_host.AddChatLine(GetMsgString(2633), kRouletteRefusedColor);
        return;
    }
    if (result != 0) {
        return;
    }
    // The model is reset whether or not the window exists, so the next open starts from a fresh
    // state.
    if (IRouletteModel* model = RouletteModel()) {
        model->Reset();
    }
    if (m_host.HasWindow(kRouletteWnd)) {
        m_host.DeleteWindow(kRouletteWnd);
    }
}

void CGameMode::OnRecvRoulletteSpin(const CPacketView& packet)
{
    const std::uint8_t result = packet.U8(2);
    if (const int msg = SpinFailureMsg(result); msg != 0) {
        m_host.AddChatLine(GetMsgString(msg), kRouletteSpinColor);
        // A failed spin also signals the window, unlike the other refusals here, which only print
        // a line.
        m_host.MarkRouletteWnd();
        return;
    }
    IRouletteModel* model = RouletteModel();
    if ((result != 0 && result != 3) || !model) {
        return;
    }
    const int row = packet.I16(3);
    model->SetStage(row);
    model->SetServerPrize(packet.I32(7));
    SetRouletteCoins(*model, packet, 11);
    // Result 3 spins like result 0 and differs only in the last argument. The second is false
    // here, where the open handler passes true for a drawn column.
    model->SetStopSlot(packet.I16(5), false, result == 3);
    const SRouletteOffsets offsets = RouletteOffsets();
    // Comes last, so the stage, prize, coins and stop slot are all in place when the spin starts.
    // The start x is fixed and only the height follows the row.
    model->StartSpin(kSpinX, RowY(row), offsets.x, offsets.y);
}

void CGameMode::OnRecvRoulletteTakePrize(std::uint8_t result, std::int32_t itemId)
{
    if (const int msg = TakePrizeFailureMsg(result); msg != 0) {
        m_host.AddChatLine(GetMsgString(msg), kRouletteRefusedColor);
        return;
    }
    IRouletteModel* model = RouletteModel();
    if (result != 0 || !model) {
        return;
    }
    model->SetServerPrize(itemId);
    model->SetStopSlot(0, false, false);
    model->Reset();
    if (m_host.HasWindow(kRouletteWnd)) {
        m_host.SendWindowMsg(kRouletteWnd, kRouletteRefreshMsg);
    }
}

void CGameMode::OnRecvRoulletteCoins(std::uint8_t counter, std::int32_t value)
{
    IRouletteModel* model = RouletteModel();
    if (!model) {
        return;
    }
    // The counter is unsigned, so the upper bound is enough. An unknown counter changes nothing,
    // but the window is still refreshed.
    if (counter < IRouletteModel::kCoinCounters) {
        model->SetCoins(counter, value);
    }
    if (m_host.HasWindow(kRouletteWnd)) {
        m_host.SendWindowMsg(kRouletteWnd, kRouletteRefreshMsg);
    }
}
