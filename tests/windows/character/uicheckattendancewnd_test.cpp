// The attendance card: the days from the server's value, the tile grid's hit test, today's
// blinking tile, the check request, the reward tiles' balloon and information window, the
// stamps and the days left (dates in UTC).
#include "windows/character/uicheckattendancewnd.h"

#include "gamedata/checkattendancemgr.h"
#include "support/faketextbackend.h"
#include "support/itemtablescope.h"
#include "support/manualclock.h"
#include "support/scopedtimezone.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/manager/windowmessages.h"
#include "ui/uihost.h"
#include "windows/windowsupport.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// Records the item of every message 24 it gets (the item information window).
class ItemInfoRecorder final : public UIWindow {
public:
    // The item pointer travels as an integer in the first value and is read only during the call.
    // What the tests need is copied into a string, so the record stays usable after the sender's
    // item is gone.
    std::intptr_t SendMsg(
        UIWindow*, int message, std::intptr_t value1, std::intptr_t, std::intptr_t, std::intptr_t) override
    {
        if (message == 24) {
            const auto* item = reinterpret_cast<const SItemInfo*>(value1);
            shown.push_back(item->m_itemId + (item->m_isIdentified ? "/identified" : ""));
        }
        return 0;
    }
    // The window manager builds the recorder through its factory, so the tests have no handle on
    // it and read this shared list instead. It outlives each test, which is why the fixture's
    // constructor clears it.
    static inline std::vector<std::string> shown;
};

struct SBalloon {
    std::string text;
    int x = 0;
    int y = 0;
    bool operator==(const SBalloon&) const = default;
};

// A window manager on a 1024 x 768 screen with the attendance card registered, an attendance
// event of `days` rewards (day d gives the sword), the item information window recorded, sent
// requests and balloons recorded, a manual clock at 2024-06-03 12:00 UTC.
class CheckAttendanceWndTest : public ::testing::Test {
protected:
    static constexpr std::int64_t kNoonJune3 = 1717416000;

    // The order matters: the clock is set first, and the window manager must exist before the
    // screen size, window classes and hooks can be given to it. The card itself is made later by
    // Open, once a test has chosen its rewards.
    CheckAttendanceWndTest()
        : scopedClock(clock)
    {
        clock.SetUnixTime(kNoonJune3);
        UIWindowMgr::CreateInstance();
        SetUIHost(g_WindowMgr);
        g_WindowMgr->SetScreenSize(1024, 768);
        g_WindowMgr->RegisterWindowClass(
            UICheckAttendanceWnd::kWindowId, { [](int) -> UIWindow* { return new UICheckAttendanceWnd(); } });
        g_WindowMgr->RegisterWindowClass(12, { [](int) -> UIWindow* {
            auto* window = new ItemInfoRecorder;
            window->Create(100, 60);
            return window;
        } });
        // The present hooks are fetched, one is replaced and the whole set is put back, so the
        // manager's other hooks stay as they were.
        SWindowMgrHooks hooks = g_WindowMgr->Hooks();
        hooks.showBalloonText = [this](std::string_view text, int x, int y, std::uint32_t, bool) {
            balloons.push_back({ std::string(text), x, y });
        };
        g_WindowMgr->SetHooks(hooks);
        SetWindowPacketSender(
            [this](std::span<const std::uint8_t> bytes) { packets.emplace_back(bytes.begin(), bytes.end()); });
        // The global points into this fixture, so the destructor has to clear it before the member
        // goes.
        g_CheckAttendanceMgr = &manager;
        manager.SetPeriod(20240601, 20240606);
        ItemInfoRecorder::shown.clear();
    }
    // This body runs before the members are destroyed. The windows therefore go while the clock,
    // the item table and the fake text backend still exist, and no callback holding this fixture
    // is left behind.
    ~CheckAttendanceWndTest() override
    {
        SetWindowPacketSender(nullptr);
        UIWindowMgr::DestroyInstance();
        SetUIHost(nullptr);
        g_CheckAttendanceMgr = nullptr;
    }

    // Adds rewards for days 1 to `days` to the fixture's manager, then opens the card. Rewards
    // from an earlier call stay in the manager, so a test that wants a smaller table has to reset
    // it first.
    UICheckAttendanceWnd& Open(int days)
    {
        for (int day = 1; day <= days; ++day) {
            manager.AddReward(day, ItemTableScope::kSword, day);
        }
        auto* window = dynamic_cast<UICheckAttendanceWnd*>(g_WindowMgr->MakeWindow(UICheckAttendanceWnd::kWindowId));
        // The ASSERT macros need a function returning void, so a helper that returns a reference
        // can only use EXPECT here.
        EXPECT_NE(window, nullptr);
        return *window;
    }

    // Ends every drawn text with a bar, so a search for "day 5|" matches only at the end of a
    // text. The log is cleared first to keep out what was drawn before.
    static std::string Drawn(UICheckAttendanceWnd& window)
    {
        FakeTextBackend::Log().clear();
        window.OnDraw();
        std::string joined;
        for (const STextCall& call : FakeTextBackend::Log()) {
            joined += call.text + "|";
        }
        return joined;
    }

    // The value packs two things: the tens and above are the days attended, and the last digit
    // tells whether today is done. So 30 is three days with today open, and 31 is three days with
    // today done.
    static void SetDays(UICheckAttendanceWnd& window, std::intptr_t value)
    {
        window.SendMsg(nullptr, UICheckAttendanceWnd::kSetDaysMsg, value, 0, 0, 0);
    }

    // The top left corner of a tile in the window.
    static int TileX(int tile) { return 26 + 62 * (tile % 5); }
    // Tiles count from 0 in rows of five. Tile 8 is column 3 of row 1, so its corner is 26 + 62 *
    // 3 = 212 and 95 + 64 = 159.
    static int TileY(int tile) { return 95 + 64 * (tile / 5); }

    ScopedTimeZone zone { "UTC" };
    ManualClock clock;
    // Holds on to the clock above, so it must be declared after it: members are built in this
    // order and destroyed in reverse.
    ScopedClock scopedClock;
    ItemTableScope items { { { 3467, "day %d" }, { 3468, "check day %d" }, { 3469, "day %d done" } } };
    FakeTextScope text;
    CCheckAttendanceMgr manager;
    std::vector<std::vector<std::uint8_t>> packets;
    std::vector<SBalloon> balloons;
};

TEST_F(CheckAttendanceWndTest, TakesTheDaysAndTodaysStateFromTheServersValue)
{
    // With 20 rewards, 200 leaves today closed although its last digit is 0, because no day is
    // left to attend. The last row shows the same for an empty table.
    const struct {
        int days;
        std::intptr_t value;
        int attended;
        bool open;
    } cases[] = {
        { 20, 30, 3, true },
        { 20, 31, 3, false },
        { 20, 200, 20, false }, // every day attended
        { 20, 0, 0, true },
        { 20, -30, 0, true }, // clamped, never a negative tile
        { 20, 990, 99, false }, // beyond the table: the server's count, nothing left to attend
        { 0, 0, 0, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // Without the reset the 20 rewards of the earlier cases would remain and the case with no
        // rewards would find some. Assigning keeps the object's address, so the global pointer
        // stays valid.
        manager = CCheckAttendanceMgr();
        UICheckAttendanceWnd& window = Open(c.days);
        SetDays(window, c.value);
        EXPECT_EQ(window.GetAttendedDays(), c.attended);
        EXPECT_EQ(window.IsTodayOpen(), c.open);
        g_WindowMgr->DeleteWindow(UICheckAttendanceWnd::kWindowId);
    }
}

TEST_F(CheckAttendanceWndTest, FindsTilesButNotTheGapsBetweenThem)
{
    // The last column starts 62 * 4 = 248 to the right of the first, so 306 is its offset 58,
    // still inside, and 307 is outside. Downwards, 253 is 61 below the fourth row's top at 192,
    // just past that tile.
    const struct {
        int x, y, tile;
    } cases[] = {
        { 26, 95, 0 },
        { 25, 95, -1 },
        { 26 + 58, 95, 0 },
        { 26 + 60, 95, -1 }, // the gap after the first column
        { 88, 95, 1 },
        { 26 + 306, 95, 4 },
        { 26 + 307, 95, -1 },
        { 26, 95 + 60, 0 },
        { 26, 95 + 61, -1 },
        { 26, 95 + 64, 5 },
        { 26 + 62 * 4, 95 + 64 * 3 + 60, 19 },
        { 26, 95 + 253, -1 },
        { 26, 94, -1 },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UICheckAttendanceWnd::DayAt(c.x, c.y), c.tile) << c.x << ", " << c.y;
    }
}

TEST_F(CheckAttendanceWndTest, TodaysTileBlinksEveryTenthOfASecondUntilPressed)
{
    UICheckAttendanceWnd& window = Open(20);
    SetDays(window, 30);
    std::vector<int> looks;
    // The samples sit on both sides of each change: 99 and 199 must still show the old look, 100
    // and 200 the new one.
    for (std::uint32_t ms : { 0u, 99u, 100u, 199u, 200u }) {
        clock.SetMs(ms);
        window.OnProcess();
        looks.push_back(window.GetTileLook());
    }
    EXPECT_EQ(looks, (std::vector<int> { 0, 0, 1, 1, 0 }));
    // Across the 32-bit wrap the blinking goes on.
    for (const auto& [ms, look] :
        { std::pair { 0xFFFFFF9Bu, 1 }, std::pair { 0xFFFFFFFFu, 0 }, std::pair { 120u, 1 } }) {
        // 0xFFFFFF9B lies 100 ms before 0xFFFFFFFF, and 120 comes 121 ms after that once the
        // counter has wrapped, so one change is due at each step.
        clock.SetMs(ms);
        window.OnProcess();
        EXPECT_EQ(window.GetTileLook(), look) << ms;
    }

    // With three days attended, today is tile 3, since tiles count from 0. The press replaces the
    // blinking with look 2, which later ticks must not overwrite.
    window.OnLBtnDown(TileX(3) + 5, TileY(3) + 5);
    EXPECT_EQ(window.GetTileLook(), 2);
    clock.SetMs(150);
    window.OnProcess();
    EXPECT_EQ(window.GetTileLook(), 2);
    // A message 34 keeps the pressed look.
    SetDays(window, 30);
    EXPECT_EQ(window.GetTileLook(), 2);
}

TEST_F(CheckAttendanceWndTest, SendsTheCheckRequestOnlyFromTodaysTileWhileOpen)
{
    UICheckAttendanceWnd& window = Open(20);
    SetDays(window, 30);
    // Tile 2 is the last attended day. Pressing and releasing it must neither send a request nor
    // give today's tile the pressed look.
    window.OnLBtnDown(TileX(2) + 5, TileY(2) + 5);
    window.OnLBtnUp(TileX(2) + 5, TileY(2) + 5);
    EXPECT_TRUE(packets.empty());
    EXPECT_EQ(window.GetTileLook(), 0);
    window.OnLBtnDown(TileX(3) + 5, TileY(3) + 5);
    window.OnLBtnUp(TileX(3) + 5, TileY(3) + 5);
    ASSERT_EQ(packets.size(), 1u);
    // These two bytes are the whole request, so it names neither the day nor the tile.
    EXPECT_EQ(packets[0], (std::vector<std::uint8_t> { 0xEF, 0x0A }));

    SetDays(window, 31);
    window.OnLBtnDown(TileX(3) + 5, TileY(3) + 5);
    window.OnLBtnUp(TileX(3) + 5, TileY(3) + 5);
    // This sends the tile's message directly, without the mouse handlers. The count staying at one
    // shows that a day already done is refused on this path too.
    window.SendMsg(nullptr, kButtonMsg, UICheckAttendanceWnd::kTodayTileMsgValue, 3, 0, 0);
    EXPECT_EQ(packets.size(), 1u);

    // The OK button removes the window, so `window` must not be used after this and the manager is
    // asked instead.
    window.SendMsg(nullptr, kButtonMsg, UICheckAttendanceWnd::kOkButtonId, 0, 0, 0);
    EXPECT_EQ(g_WindowMgr->GetWindow(UICheckAttendanceWnd::kWindowId), nullptr);
}

TEST_F(CheckAttendanceWndTest, ShowsTheRewardsNameAndInformationOnlyForTilesWithARewardDay)
{
    // Seven rewards cover tiles 0 to 6, so tile 8 is a real tile without a reward.
    UICheckAttendanceWnd& window = Open(7);
    const int windowX = window.GetX();
    const int windowY = window.GetY();
    EXPECT_EQ(windowX, (1024 - 488) / 2);
    EXPECT_EQ(windowY, (768 - 413) / 2);
    window.OnMouseHover(TileX(8) + 5, TileY(8) + 5);
    window.OnRBtnDown(TileX(8) + 5, TileY(8) + 5);
    window.OnMouseHover(TileX(2) + 60, TileY(2) + 5); // in a gap
    EXPECT_TRUE(balloons.empty());
    EXPECT_TRUE(ItemInfoRecorder::shown.empty());

    window.OnMouseHover(TileX(3) + 5, TileY(3) + 6);
    // The hover position is relative to the window and the balloon's is on the screen, 20 pixels
    // higher. Here x is 212 + 5 + 268 = 485 and y is 95 + 6 + 177 - 20 = 258.
    EXPECT_EQ(balloons, (std::vector<SBalloon> { { "Sword", TileX(3) + 5 + windowX, TileY(3) + 6 + windowY - 20 } }));
    window.OnRBtnDown(TileX(3) + 5, TileY(3) + 6);
    EXPECT_EQ(ItemInfoRecorder::shown, (std::vector<std::string> { "1101/identified" }));
}

TEST_F(CheckAttendanceWndTest, StampsTheAttendedDaysWithTheLastCompleteOnceTodayIsDone)
{
    UICheckAttendanceWnd& window = Open(20);
    SetDays(window, 31);
    EXPECT_EQ(window.StampName(0), "유저인터페이스\\check_attendance\\bt_slot_off.tga");
    EXPECT_EQ(window.StampName(1), "유저인터페이스\\check_attendance\\bt_slot_off.tga");
    // The complete stamp belongs to the last attended tile and only while today is done. With the
    // value 30 below, the same tile falls back to the plain stamp.
    EXPECT_EQ(window.StampName(2), "유저인터페이스\\check_attendance\\bt_slot_complete.tga");
    EXPECT_EQ(window.StampName(3), "");
    SetDays(window, 30);
    EXPECT_EQ(window.StampName(2), "유저인터페이스\\check_attendance\\bt_slot_off.tga");
    // The hit test answers -1 for no tile, and that index must give an empty name as well.
    EXPECT_EQ(window.StampName(-1), "");
}

TEST_F(CheckAttendanceWndTest, DrawsTheDaysLeftOnlyBeforeTheEndAndTheStatusByTodaysState)
{
    const struct {
        std::int32_t endDate;
        int daysLeft;
    } cases[] = {
        { 20240606, 2 }, // 2 days and 12 hours
        { 20240607, 3 },
        { 20240603, 0 }, // already passed
        { 20240101, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.endDate);
        manager.SetPeriod(20240601, c.endDate);
        UICheckAttendanceWnd& window = Open(5);
        EXPECT_EQ(window.GetDaysLeft(), c.daysLeft);
        const std::string drawn = Drawn(window);
        // Both sides are truth values: the number must be drawn exactly when days are left, so a 0
        // is never shown. The bars on both sides keep a digit inside a longer text from matching.
        EXPECT_EQ(drawn.find("|" + std::to_string(c.daysLeft) + "|") != std::string::npos, c.daysLeft > 0) << drawn;
        g_WindowMgr->DeleteWindow(UICheckAttendanceWnd::kWindowId);
    }
    // Nine hours east of UTC at 05:00 on the 4th: one day and 19 hours to the 6th's midnight
    // are two calendar days there.
    clock.SetUtcOffsetSec(9 * 3600);
    clock.SetUnixTime(1717444800); // 2024-06-03 20:00 UTC
    manager.SetPeriod(20240601, 20240606);
    EXPECT_EQ(Open(5).GetDaysLeft(), 2);
    g_WindowMgr->DeleteWindow(UICheckAttendanceWnd::kWindowId);
    UICheckAttendanceWnd& window = Open(5);
    // Two days attended with today open makes day 3 the one to check. The five rewards bound the
    // labels, so day 5 is drawn and day 6 is not.
    SetDays(window, 20);
    std::string drawn = Drawn(window);
    EXPECT_NE(drawn.find("check day 3|"), std::string::npos) << drawn;
    EXPECT_NE(drawn.find("day 5|"), std::string::npos) << drawn;
    EXPECT_EQ(drawn.find("day 6|"), std::string::npos) << drawn;
    SetDays(window, 21);
    drawn = Drawn(window);
    EXPECT_NE(drawn.find("day 2 done|"), std::string::npos) << drawn;
    SetDays(window, 71); // more days than the table's five, as a newer event than the data has
    drawn = Drawn(window);
    EXPECT_NE(drawn.find("day 7 done|"), std::string::npos) << drawn;
    // The status counts seven days, but the stamps stop at the table's five. Tile 4 is not the
    // last attended day, which would be tile 6, so it gets the plain stamp.
    EXPECT_EQ(window.StampName(4), "유저인터페이스\\check_attendance\\bt_slot_off.tga");
    EXPECT_EQ(window.StampName(5), "") << "no stamp past the card's tiles";
}

} // namespace
