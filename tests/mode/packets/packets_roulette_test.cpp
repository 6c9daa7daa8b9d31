/*
 * Checks how the roulette packets drive a model and the host: opening, the prize table, spins,
 * prize taking, coin updates and closing. A test model is installed for each test and records what
 * the handlers tell it, while host.log records sends, windows and chat. Opening depends on the
 * table: while the model has no prizes, an accepted opening only requests them, and the table's
 * arrival then makes the window. Once the prizes are held, an opening makes the window at once.
 */
#include "gamedata/msgstringtable.h"
#include "itempacketfixture.h"
#include "mode/game/roulettemodel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A roulette model that keeps what it is told and records each call.
class RouletteTestModel final : public IRouletteModel {
public:
    void Reset() override { calls.push_back("reset"); }
    void ClearPrizes() override { prizes.clear(); }
    void AddPrize(int row, int column, int itemId, int count) override
    {
        // Each prize becomes "row,column:itemxcount", so the last entry of a full table reads
        // "5,6:641x1".
        prizes.push_back(std::to_string(row) + "," + std::to_string(column) + ":" + std::to_string(itemId) + "x"
            + std::to_string(count));
    }
    bool IsPrizeTableEmpty() const override { return prizes.empty(); }
    void SetGame(int gameNumber) override { game = gameNumber; }
    void SetStage(int row) override { stage = row; }
    void SetServerPrize(int itemId) override
    {
        prize = itemId;
        calls.push_back("prize " + std::to_string(itemId));
    }
    int GetServerPrize() const override { return prize; }
    void SetStopSlot(int column, bool valid, bool second) override
    {
        stopColumn = column;
        stopValid = valid;
        calls.push_back("stop " + std::to_string(column) + " " + std::to_string(valid) + " " + std::to_string(second));
    }
    int GetStopColumn() const override { return stopColumn; }
    bool IsStopSlotValid() const override { return stopValid; }
    // The counter is used as an index just as it comes, so a caller must pass one from 0 to
    // kCoinCounters - 1.
    void SetCoins(int counter, int value) override { coins[counter] = value; }
    void SetHighlight(int x, int y, int offsetX, int offsetY) override
    {
        calls.push_back("highlight " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(offsetX)
            + " " + std::to_string(offsetY));
    }
    // The last two arguments are left out of the record, so no test here depends on them.
    void StartSpin(int x, int y, int, int) override
    {
        calls.push_back("spin " + std::to_string(x) + " " + std::to_string(y));
    }

    // Holds resets, prizes, stops, highlights and spins in the order they came. The other setters
    // add nothing here, so tests check them through the fields below or through prizes.
    std::vector<std::string> calls;
    std::vector<std::string> prizes;
    int game = 0;
    int stage = 0;
    int prize = 0;
    int stopColumn = 0;
    bool stopValid = false;
    int coins[kCoinCounters] {};
};

class RoulettePacketsTest : public ItemPacketFixture {
protected:
    void SetUp() override
    {
        ItemPacketFixture::SetUp();
        // The model is registered by address and belongs to the fixture, so TearDown must
        // unregister it before the fixture goes away.
        SetRouletteModel(&model);
    }
    void TearDown() override
    {
        SetRouletteModel(nullptr);
        ItemPacketFixture::TearDown();
    }
    static std::vector<std::uint8_t> Open(std::uint8_t result, std::uint8_t row, std::uint8_t column)
    {
        ByteWriter packet;
        // The game number is always 77 and the prize item 501; the last three values are the coin
        // counters 0, 1 and 2, so counter 2 ends up as 30.
        packet.U16(0x0A1A).U8(result).I32(77).U8(row).U8(column).I32(501).I32(10).I32(20).I32(30);
        return packet.Data();
    }
    // A prize table of `entries` 12-byte entries and some further bytes (row n / 7, column n % 7, item 600 + n).
    static ByteWriter Table(int entries, std::size_t extraBytes = 0)
    {
        ByteWriter body;
        // Four bytes come before the entries; a reader that took them as part of the first entry
        // would shift every row and column.
        body.Zeros(4);
        for (int n = 0; n < entries; ++n) {
            body.I16(static_cast<std::int16_t>(n / 7)).I16(static_cast<std::int16_t>(n % 7)).I32(600 + n).I16(1).Zeros(2);
        }
        body.Zeros(extraBytes);
        return ListPacket(0x0A1C, body);
    }
    RouletteTestModel model;
};

TEST_F(RoulettePacketsTest, OpeningAsksForTheTableFirstAndTheTableOpensTheWindow)
{
    // With no prizes held yet, the opening stores its values and sends 0x0A1B but makes no window.
    // Column 255 is passed on as a stop that is not valid.
    Deliver(Open(0, 2, 255));
    EXPECT_EQ(model.calls, (std::vector<std::string> { "prize 501", "stop 255 0 0" }));
    EXPECT_EQ(model.game, 77);
    EXPECT_EQ(model.stage, 2);
    EXPECT_EQ(model.coins[2], 30);
    EXPECT_EQ(host.log, (std::vector<std::string> { "send 1B 0A" }));

    host.log.clear();
    model.calls.clear();
    // The table makes the window the opening put off and sets the stored prize 501 again. No
    // highlight follows, because the stop kept from column 255 is not valid.
    DeliverPacket(Table(42));
    EXPECT_EQ(model.prizes.size(), 42u);
    EXPECT_EQ(model.prizes[41], "5,6:641x1");
    EXPECT_EQ(model.calls, (std::vector<std::string> { "prize 501" }));
    EXPECT_EQ(host.log, (std::vector<std::string> { "make 269" }));

    host.log.clear();
    model.calls.clear();
    // The prizes are now held, so no request goes out and the window is made directly. Row 1,
    // column 3 is a valid stop and gets its highlight at 317, 301.
    Deliver(Open(0, 1, 3));
    EXPECT_EQ(model.calls, (std::vector<std::string> { "prize 501", "stop 3 1 0", "highlight 317 301 0 0" }));
    EXPECT_EQ(host.log, (std::vector<std::string> { "make 269" }));

    host.log.clear();
    Deliver(Open(1, 0, 0));
    // Result 1 printed the single expected line; result 2 adds nothing to the log.
    Deliver(Open(2, 0, 0));
    EXPECT_EQ(host.log, (std::vector<std::string> { "chat 6464FF " + std::string(GetMsgString(2632)) }));
}

TEST_F(RoulettePacketsTest, AShortTableAddsOnlyItsWholeEntries)
{
    DeliverPacket(Table(3, 11)); // a fourth entry cut one byte short
    EXPECT_EQ(model.prizes.size(), 3u);
}

TEST_F(RoulettePacketsTest, EachTableReplacesTheOneBeforeAndHoldsAtMost42Entries)
{
    // The full table sent before each case makes leftovers visible: without replacement, 5 entries
    // would leave 47 and 0 would leave 42. The 60-entry case shows the cap.
    const struct {
        int entries;
        std::size_t kept;
    } cases[] = { { 42, 42 }, { 42, 42 }, { 60, 42 }, { 5, 5 }, { 0, 0 } };
    for (const auto& c : cases) {
        DeliverPacket(Table(42));
        DeliverPacket(Table(c.entries));
        EXPECT_EQ(model.prizes.size(), c.kept) << c.entries << " entries";
    }
}

TEST_F(RoulettePacketsTest, SpinsTakingsCoinsAndClosingFollowTheirResults)
{
    const auto spin = [](std::uint8_t result) {
        ByteWriter packet;
        packet.U16(0x0A20).U8(result).I16(2).I16(4).I32(505).I32(1).I32(2).I32(3);
        return packet.Data();
    };
    // Results 0 and 3 both store the prize and start a spin; they differ in the last stop value,
    // which is 1 for result 3.
    Deliver(spin(0));
    Deliver(spin(3));
    EXPECT_EQ(model.calls,
        (std::vector<std::string> { "prize 505", "stop 4 0 0", "spin 461 261", "prize 505", "stop 4 0 1",
            "spin 461 261" }));
    EXPECT_EQ(model.coins[0], 1);

    struct SCase {
        std::vector<std::uint8_t> packet;
        std::vector<std::string> log;
    };
    const std::string cyan = "chat 64FFFF ";
    const std::string red = "chat 6464FF ";
    // Results 1 and 5 print different messages and make the roulette ready again, while 6 does
    // nothing visible.
    const SCase cases[] = {
        { spin(1), { cyan + GetMsgString(2634), "roulette ready" } },
        { spin(5), { cyan + GetMsgString(2700), "roulette ready" } },
        { spin(6), {} },
        { { 0x22, 0x0A, 2, 1, 0, 0, 0 }, { red + GetMsgString(2637) } },
        { { 0x22, 0x0A, 0, 1, 0, 0, 0 }, { "window 269 msg 60" } },
        { { 0x33, 0x0A, 7, 9, 0, 0, 0 }, { "window 269 msg 60" } },
        { { 0x1E, 0x0A, 1 }, { red + GetMsgString(2633) } },
        { { 0x1E, 0x0A, 0 }, { "delete 269" } },
    };
    host.existingWindows = { 269 };
    for (const SCase& c : cases) {
        host.log.clear();
        Deliver(c.packet);
        EXPECT_EQ(host.log, c.log) << int(c.packet[0]) << " " << int(c.packet[2]);
    }
    EXPECT_EQ(model.coins[0], 1); // counter 7 stored nothing
    // The spins that stored a prize stored 505, so this 1 comes from the four-byte value in the
    // 0x0A22 packets.
    EXPECT_EQ(model.prize, 1);
    EXPECT_EQ(model.calls.back(), "reset");
}

TEST_F(RoulettePacketsTest, WithoutARouletteOnlyTheLinesShow)
{
    SetRouletteModel(nullptr);
    // An accepted opening and a table do nothing without a model: no request is sent and no window
    // is made. Only the refused opening prints its line.
    Deliver(Open(0, 0, 1));
    Deliver(Open(1, 0, 1));
    DeliverPacket(Table(2));
    EXPECT_EQ(host.log, (std::vector<std::string> { "chat 6464FF " + std::string(GetMsgString(2632)) }));
}

} // namespace
