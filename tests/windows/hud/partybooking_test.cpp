// The party booking windows: the search and its paging, the row actions, the recruitment form,
// the own advertisement's timer and the job list, with the packets they send.
#include "gamedata/formatmsg.h"
#include "gamedata/luabridge.h"
#include "gamedata/mainlua.h"
#include "gamedata/msgstringtable.h"
#include "infowindowtestsupport.h"
#include "net/packetlengthtable.h"
#include "platform/clock.h"
#include "state/clientstate.h"
#include "state/clientstatehooks.h"
#include "state/displaysettings.h"
#include "state/partybookinglist.h"
#include "support/numberedmsgtable.h"
#include "support/tempinstallroot.h"
#include "ui/controls/uicheckbox.h"
#include "ui/controls/uistatictext.h"
#include "ui/controls/uitextbutton.h"
#include "ui/lists/uicomboboxdefwnd.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/text/uieditctrl.h"
#include "ui/uihost.h"
#include "windows/hud/uiseekpartylistwnd.h"
#include "windows/hud/uiseekpartymbwnd.h"
#include "windows/hud/uiseekpartywnd.h"
#include "windows/windowsupport.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Regions 1 to 3 of the scripts, with maps.
constexpr const char* kBookingScript = R"(
function queryRegionInfo(n)
  local names = { 'Anywhere', 'North', 'South' }
  return 0, names[n]
end
function queryMapInfo(r, m)
  local maps = { { 'any' }, { 'n_a', 'n_b' }, { 's_a' } }
  local name = maps[r] and maps[r][m]
  return 0, 0, name, 1, 2, 3
end
function GetPartyBookingHelp(n) return 'help text' end
)";

// The level bound the fixture puts into the client state. The refusal texts for levels 0 and 99999
// are formatted with it, and the own advertisement's title ends at it: a lowest level of 170 is
// shown as 170~175.
constexpr int kMaxLevel = 175;

// Runs the booking windows on a fake host. Packets and message boxes are caught by hooks into
// `sent` and `boxes`, and the booking list lives in the global client state, so a test can fill it
// before it makes a window and inspect it afterwards.
class PartyBookingWndTest : public ::testing::Test {
protected:
    PartyBookingWndTest()
    {
        // The numbered texts have to be in place first, since both the windows and the expected
        // values read messages by id.
        LoadNumberedMsgTable(root);
        EXPECT_TRUE(lua.Open());
        EXPECT_EQ(luaL_dostring(lua.GetState(), kBookingScript), 0);
        // Running the chunk can leave results or an error text on the Lua stack. Emptying it lets
        // the bridge start from a known stack.
        lua_settop(lua.GetState(), 0);
        SetMainLuaBridge(&lua);
        g_clientState.m_maxBaseLevel = kMaxLevel;
        g_clientState.SetCharName("Me");
        // Reads the regions through the script's query functions, so the script must have run by
        // now. Both the search window and the form take their region lists from this table.
        g_clientState.m_partyBookingList.LoadRegionTable(lua);
        // The span only views the sender's buffer, so the bytes are copied before the call
        // returns.
        SetWindowPacketSender(
            [this](std::span<const std::uint8_t> packet) { sent.emplace_back(packet.begin(), packet.end()); });
        // Answers as if the box had been closed, so a refusal leaves its text in `boxes` and the
        // test runs on without waiting for input.
        SetWindowMsgBoxHook([this](const SWindowMsgBox& box) {
            boxes.emplace_back(box.text);
            return kMsgBoxAnswerClosed;
        });
        Factory<UISeekPartyListWnd>(550, 350);
        Factory<UISeekPartyMBWnd>(360, 350);
        Factory<UISeekPartyWnd>(152, 199);
        Factory<UIJobListWnd>(152, 199);
        Factory<UIPartyBookingHelpWnd>(320, 199);
    }
    // The hooks capture `this` and the bridge pointer refers to a member, so they are taken back
    // here, before the members are destroyed. The booking list, level bound and name are global
    // and would otherwise reach the next test.
    ~PartyBookingWndTest() override
    {
        SetWindowPacketSender(nullptr);
        SetWindowMsgBoxHook(nullptr);
        SetMainLuaBridge(nullptr);
        g_clientState.m_partyBookingList = CPartyBookingList {};
        g_clientState.m_maxBaseLevel = 0;
        g_clientState.SetCharName("");
        LoadMsgStringTable();
    }

    // Registers a maker under the window's own id. Width and height are captured by value because
    // the lambda runs later, when a test or another window asks the host for that id.
    template <class Window> void Factory(int width, int height)
    {
        host.factories[Window::kWindowId] = [width, height] {
            auto* window = new Window;
            window->Create(width, height);
            return window;
        };
    }
    // Creates the window through the host rather than directly, so that GetWindow finds it and the
    // windows under test can look each other up by id.
    template <class Window> Window& Make()
    {
        auto* window = dynamic_cast<Window*>(host.MakeWindow(Window::kWindowId));
        EXPECT_NE(window, nullptr);
        return *window;
    }
    // Imitates a button press: message 6 with the button's id as its first value, with no mouse
    // position needed.
    static void Press(UIWindow& window, int id) { window.SendMsg(nullptr, 6, id, 0, 0, 0); }
    // Moves the selection first and then reports it. The region, map, group and job boxes all
    // report with message 39, so the combo is passed as the sender to tell them apart.
    static void Choose(UIWindow& window, UIComboBoxDefWnd* combo, int position)
    {
        combo->SetCurSel(position);
        window.SendMsg(combo, 39, position, 0, 0, 0);
    }
    // An advertisement at level 50 that wants job 5 only; the other five job places hold -1 for
    // unused. The region sits in the high byte of `map` and the map in the low byte, so 1 << 8 is
    // region 1 with map 0.
    static SPartyBookingEntry Advert(std::int32_t key, const std::string& name)
    {
        SPartyBookingEntry record;
        record.bookingId = key;
        record.name = name;
        record.level = 50;
        record.map = 1 << 8;
        record.wantedJobs = { 5, -1, -1, -1, -1, -1 };
        return record;
    }

    // Members are destroyed in reverse order, so the host goes before the Lua bridge and the
    // install root declared ahead of it.
    TempInstallRoot root;
    CLuaBridge lua;
    InfoWndHost host;
    std::vector<Bytes> sent;
    std::vector<std::string> boxes;
};

// All rows run on the same window, so each search is compared with the one sent before it.
// Reordering the rows would change which of them count as repeated.
TEST_F(PartyBookingWndTest, FindSendsEachNewSearchOnce)
{
    UISeekPartyListWnd& list = Make<UISeekPartyListWnd>();
    ASSERT_EQ(list.Regions().size(), 3u) << "the search window's regions count from 1";
    struct Case {
        const char* level;
        int regionPos, mapPos, group, jobPos;
        std::string box;
        Bytes packet; // empty: nothing sent
    };
    // A search is 14 bytes, low byte first: id 0x0804, level, map and region bytes, job, a
    // four-byte key to continue from, and the count 10. Without a job group the job is 0xFFFF. An
    // empty level and "0" both mean level 0, which is why the second row sends nothing.
    const Case cases[] = {
        { "", 0, 0, 0, 0, "", { 0x04, 0x08, 0, 0, 0, 0, 0xFF, 0xFF, 0, 0, 0, 0, 10, 0 } },
        { "0", 0, 0, 0, 0, "", {} }, // the same search again
        { "99999", 0, 0, 0, 0, FormatMsg(2601, kMaxLevel), {} },
        { "12a", 0, 0, 0, 0, GetMsgString(1770), {} },
        { "40", 1, 1, 3, 2, "", { 0x04, 0x08, 40, 0, 1, 1, 13, 0, 0, 0, 0, 0, 10, 0 } },
        { "40", 0, 0, 1, 0, "", { 0x04, 0x08, 40, 0, 0, 0, 1, 0, 0, 0, 0, 0, 10, 0 } },
    };
    for (const Case& c : cases) {
        sent.clear();
        boxes.clear();
        list.LevelEdit()->SetText(c.level);
        // A map position counts within the chosen region and a job position within the chosen
        // group, so the region and the group are chosen first.
        Choose(list, list.RegionCombo(), c.regionPos);
        Choose(list, list.MapCombo(), c.mapPos);
        Choose(list, list.JobGroupCombo(), c.group);
        Choose(list, list.JobCombo(), c.jobPos);
        Press(list, UISeekPartyListWnd::kFindButton);
        // Compares the whole list, so a second box or an unexpected one fails as well as a missing
        // one.
        EXPECT_EQ(boxes, c.box.empty() ? std::vector<std::string> {} : std::vector<std::string> { c.box }) << c.level;
        EXPECT_EQ(sent, c.packet.empty() ? std::vector<Bytes> {} : std::vector<Bytes> { c.packet }) << c.level;
    }
    // The title describes the last search that was sent: level 40 and job 1, whose name is message
    // 1712.
    EXPECT_EQ(list.GetTitleText(), GetMsgString(1765) + std::string(" Level: 40 Job: ") + GetMsgString(1712));
    // The filters are kept in the shared booking list, not only in the window.
    EXPECT_EQ(g_clientState.m_partyBookingList.m_levelFilter, 40);
    EXPECT_EQ(g_clientState.m_partyBookingList.m_jobFilter, 1);
}

TEST_F(PartyBookingWndTest, NextPageAndRowActions)
{
    CPartyBookingList& bookings = g_clientState.m_partyBookingList;
    // The last argument says that further pages exist, which adds a third row behind the two
    // advertisements.
    bookings.AddEntries(std::vector<SPartyBookingEntry> { Advert(1, "Me"), Advert(2, "Other") }, 1);
    ASSERT_EQ(bookings.Entries().size(), 3u) << "two advertisements and the row for further pages";
    UISeekPartyListWnd& list = Make<UISeekPartyListWnd>();
    EXPECT_FALSE(list.IsScrollable()) << "fewer than six entries do not scroll";
    // Message 7 returns the resulting scroll position. A list this short stays at 0 although two
    // rows were asked for.
    EXPECT_EQ(list.SendMsg(nullptr, 7, 2, 0, 0, 0), 0);

    // Rows start at y 120 and are 40 high, so y 130, 170 and 210 hit rows 0, 1 and 2. The first
    // advertiser bears the character's own name, so the row is selected but no message goes out.
    list.OnLBtnDblClk(100, 130); // own entry
    EXPECT_EQ(list.GetSelected(), 0);
    EXPECT_TRUE(host.managerMessages.empty());
    list.OnLBtnDblClk(100, 170);
    EXPECT_EQ(host.managerMessages, (std::vector<SInfoWndCall> { { 14, "Other", 0 } }));

    list.OnLBtnDblClk(100, 210); // the more-row: the next page from the last key
    // The key field holds 2, the id of the last advertisement. Level 0 and job 0xFFFF stand there
    // because no search was made.
    EXPECT_EQ(sent, (std::vector<Bytes> { { 0x04, 0x08, 0, 0, 0, 0, 0xFF, 0xFF, 2, 0, 0, 0, 10, 0 } }));
    EXPECT_EQ(bookings.Entries().size(), 2u) << "the more-row is gone";

    sent.clear();
    // Set by hand, as no server answer arrives in the test to say that the last page was reached.
    bookings.m_more = false;
    Press(list, UISeekPartyListWnd::kMoreButton);
    EXPECT_TRUE(sent.empty()) << "without further pages the held-back entries are shown instead";
}

TEST_F(PartyBookingWndTest, HitTestEdgesAndFilter)
{
    CPartyBookingList& bookings = g_clientState.m_partyBookingList;
    std::vector<SPartyBookingEntry> adverts;
    // Eight advertisements against five drawn rows make the list scroll. The flag 0 below adds no
    // row for further pages.
    for (int key = 1; key <= 8; ++key) {
        adverts.push_back(Advert(key, "A" + std::to_string(key)));
    }
    bookings.AddEntries(adverts, 0);
    UISeekPartyListWnd& list = Make<UISeekPartyListWnd>();
    struct Case {
        int x, y, index;
    };
    // The rows cover x 20 to 530 and y 120 to 319, both ends included. The index is (y - 120) /
    // 40, so 159 still gives 0, 160 gives 1 and 319 gives 4.
    const Case cases[] = { { 19, 130, -1 }, { 20, 130, 0 }, { 530, 130, 0 }, { 531, 130, -1 }, { 100, 119, -1 },
        { 100, 120, 0 }, { 100, 159, 0 }, { 100, 160, 1 }, { 100, 319, 4 }, { 100, 320, -1 }, { 100, 321, -1 } };
    for (const Case& c : cases) {
        EXPECT_EQ(list.HitTestEntry(c.x, c.y), c.index) << c.x << "," << c.y;
    }
    EXPECT_TRUE(list.IsScrollable());
    EXPECT_EQ(list.SendMsg(nullptr, 7, 2, 0, 0, 0), 2);
    EXPECT_EQ(list.HitTestEntry(100, 130), 2) << "scrolled by two rows";
    list.OnLBtnDown(100, 300);
    // y 300 is drawn row 4, and the scroll position 2 makes it entry 6.
    ASSERT_EQ(list.GetSelected(), 6) << "the last row drawn";
    list.OnLBtnDown(100, 320);
    EXPECT_EQ(list.GetSelected(), -1) << "no row is drawn below the fifth";
    // Draws the scrolled list with nothing selected; the call only has to run through.
    list.OnDraw();

    // This entry is not in the list. It is used to ask the filter directly, with one property
    // changed at a time.
    SPartyBookingEntry entry = Advert(9, "X");
    EXPECT_TRUE(list.MatchesFilter(entry)) << "no search yet";
    list.LevelEdit()->SetText("45");
    // With the job position left at the start, group 2 searches for job 5.
    Choose(list, list.JobGroupCombo(), 2);
    Press(list, UISeekPartyListWnd::kFindButton);
    EXPECT_TRUE(list.MatchesFilter(entry)) << "level 50 within 45..60, job 5";
    // One above the upper end: a search for 45 accepts levels up to 45 + 15 = 60.
    entry.level = 61;
    EXPECT_FALSE(list.MatchesFilter(entry));
    entry.level = 50;
    // The level fits again here, so the refusal can only come from the job.
    entry.wantedJobs = { 6, -1, -1, -1, -1, -1 };
    EXPECT_FALSE(list.MatchesFilter(entry));
}

TEST_F(PartyBookingWndTest, OnlyTheTitleAndFieldLabelsOfTheListCastShadows)
{
    UISeekPartyListWnd& list = Make<UISeekPartyListWnd>();
    int plain = 0;
    for (const UIWindow* child : list.Children()) {
        if (const auto* text = dynamic_cast<const UIStaticText*>(child)) {
            // The y positions include the window's own, so that is subtracted before comparing.
            // Labels less than 100 below the window's top belong to the title and the fields.
            const bool aboveTheColumns = text->GetY() - list.GetY() < 100;
            EXPECT_EQ(text->HasShadow(), aboveTheColumns) << text->GetFullText();
            plain += aboveTheColumns ? 0 : 1;
        }
    }
    // The count also keeps the loop honest: if no label below the fields were found, the shadow
    // checks alone would still pass.
    EXPECT_EQ(plain, 5) << "the talk label and the four column headers";
}

TEST_F(PartyBookingWndTest, RecruitmentFormRefusalsAndRegistration)
{
    UISeekPartyMBWnd& form = Make<UISeekPartyMBWnd>();
    ASSERT_EQ(form.Regions().size(), 2u) << "the form's regions count from 2";
    // Clears all 63 boxes before checking the given ones, because the form keeps its checks from
    // one case to the next.
    const auto check = [&form](std::initializer_list<int> codes) {
        for (int code = 1; code <= 63; ++code) {
            form.JobBox(code)->SetCheckQuiet(0);
        }
        for (const int code : codes) {
            form.JobBox(code)->SetCheckQuiet(1);
        }
    };
    struct Case {
        std::initializer_list<int> jobs;
        const char* level;
        std::string box;
    };
    // Unlike the search, the form refuses an empty level and level 0. Seven jobs are one more than
    // an advertisement can hold, and the refusal text names the number checked.
    const Case cases[] = {
        { {}, "50", GetMsgString(1768) },
        { { 1, 2, 3, 4, 5, 6, 7 }, "50", FormatMsg(1769, 7) },
        { { 1 }, "0", FormatMsg(2601, kMaxLevel) },
        { { 1 }, "", FormatMsg(2601, kMaxLevel) },
        { { 1 }, "5x", GetMsgString(1770) },
    };
    for (const Case& c : cases) {
        boxes.clear();
        check(c.jobs);
        form.LevelEdit()->SetText(c.level);
        Press(form, UISeekPartyMBWnd::kOkButton);
        EXPECT_EQ(boxes, std::vector<std::string> { c.box }) << c.level;
    }
    EXPECT_TRUE(sent.empty());

    // The codes are given out of order on purpose: the packet and GetChosenJobs both have to list
    // them ascending.
    check({ 63, 1, 30, 12 });
    form.LevelEdit()->SetText("20");
    Choose(form, form.RegionCombo(), 1);
    Press(form, UISeekPartyMBWnd::kOkButton);
    // 18 bytes: id 0x0802, level 20, map 0, region 2, then six job places of two bytes with 0xFFFF
    // for unused ones. Region position 1 gives 2 because the form's list starts one region later
    // than the search's.
    const Bytes registration { 0x02, 0x08, 20, 0, 0, 2, 1, 0, 12, 0, 30, 0, 63, 0, 0xFF, 0xFF, 0xFF, 0xFF };
    EXPECT_EQ(sent, std::vector<Bytes> { registration }) << "jobs in code order over the groups";
    EXPECT_EQ(form.GetChosenJobs(), (std::array<std::int16_t, 6> { 1, 12, 30, 63, -1, -1 }));

    sent.clear();
    // The same button acts differently while the own advertisement's window exists: it closes that
    // window and sends no second registration.
    Make<UISeekPartyWnd>();
    Press(form, UISeekPartyMBWnd::kOkButton);
    EXPECT_TRUE(sent.empty()) << "an open recruitment is closed instead";
    EXPECT_EQ(host.GetWindow(UISeekPartyWnd::kWindowId), nullptr);
}

TEST_F(PartyBookingWndTest, OwnAdvertisementTimerAndJobList)
{
    CPartyBookingList& bookings = g_clientState.m_partyBookingList;
    // Close enough to the level bound that the range in the title has to stop at 175.
    bookings.m_ownMinLevel = 170;
    bookings.SetRecruitedJobs(std::vector<std::int16_t> { 5, 1, 30, 7, 8, 9, 10 });
    EXPECT_EQ(bookings.m_recruitedJobs.size(), 6u) << "at most six";
    bookings.SetRecruitedJobs(std::vector<std::int16_t> { 5, -1, 30 });
    // The 30 behind the -1 is not read, and the six jobs stored before are replaced rather than
    // added to.
    EXPECT_EQ(bookings.m_recruitedJobs.size(), 1u) << "up to the first negative code";
    bookings.SetRecruitedJobs(std::vector<std::int16_t> { 30, 1 });

    // The tick is set back five seconds before the window exists. The real clock runs on during
    // the test, so the check asks for at least 5000.
    bookings.m_registerTickMs = plat::Ms32() - 5000;
    UISeekPartyWnd& own = Make<UISeekPartyWnd>();
    EXPECT_GE(own.GetElapsedMs(), 5000u) << "the time since the registration, not since the window";
    EXPECT_EQ(own.GetTitleText(), GetMsgString(1754) + std::string(" - 170~175"));
    // 60 hours, 1 minute and 1 second: the hours start again at 60, not at 24, which would give
    // 12:01:01.
    EXPECT_EQ(UISeekPartyWnd::FormatElapsed(60u * 3600 * 1000 + 61 * 1000), "00:01:01");
    // Both numbers are padded to two digits, and the first one appears in the folder as well as in
    // the file name.
    EXPECT_EQ(UISeekPartyWnd::PictureName(2, 17),
        "유저인터페이스\\basic_interface\\seekparty\\type_02\\seekparty_달기린_02_17.bmp");

    Press(own, UISeekPartyWnd::kRewriteButton);
    auto* jobs = dynamic_cast<UIJobListWnd*>(host.GetWindow(UIJobListWnd::kWindowId));
    ASSERT_NE(jobs, nullptr);
    ASSERT_NE(jobs->JobBoxes()[1], nullptr);
    // The jobs were set as 30, 1 but are kept in a map ordered by code, so box 0 is job 1 and box
    // 1 is job 30.
    EXPECT_EQ(jobs->JobBoxes()[0]->GetCaption(), GetMsgString(1712)) << "code order: the role first";
    jobs->JobBoxes()[0]->SetCheckQuiet(0);
    jobs->JobBoxes()[1]->SetCheckQuiet(0);
    Press(*jobs, UIJobListWnd::kOkButton);
    // With every box cleared, OK shows a message and sends nothing, so an advertisement cannot be
    // left without a job.
    EXPECT_EQ(boxes, std::vector<std::string> { GetMsgString(1767) });
    EXPECT_TRUE(sent.empty());
    ASSERT_EQ(host.GetWindow(UIJobListWnd::kWindowId), jobs) << "it stays open";

    jobs->JobBoxes()[1]->SetCheckQuiet(1);
    Press(*jobs, UIJobListWnd::kOkButton);
    // Each job keeps its place in the six: job 1 was unchecked, so place 0 holds 0xFFFF and 30
    // stays in place 1.
    EXPECT_EQ(sent,
        (std::vector<Bytes> { { 0x08, 0x08, 0xFF, 0xFF, 30, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF } }));
    // The unchecked job stays in the map as false instead of being removed, so the list can offer
    // it again.
    EXPECT_EQ(bookings.m_recruitedJobs, (std::map<std::int16_t, bool> { { 1, false }, { 30, true } }));
    EXPECT_EQ(host.GetWindow(UIJobListWnd::kWindowId), nullptr);

    sent.clear();
    Press(own, UISeekPartyWnd::kCancelButton);
    EXPECT_EQ(sent, (std::vector<Bytes> { { 0x06, 0x08 } }));
    EXPECT_EQ(host.GetWindow(UISeekPartyWnd::kWindowId), &own) << "the server's answer closes it";
}

// Gives the chat hook below, a lambda without captures, a place to write to. The lines outlive a
// single test, so the test clears them before use.
std::vector<std::string>& AlarmLines()
{
    static std::vector<std::string> lines;
    return lines;
}

TEST_F(PartyBookingWndTest, NewEntryAlarmFollowsItsBox)
{
    AlarmLines().clear();
    // Starts from the hooks in force and changes a single one, so the others keep working.
    SClientStateHooks hooks = ClientStateHooks();
    hooks.addChatLine = [](std::string_view text, int, std::uint32_t) { AlarmLines().emplace_back(text); };
    SetClientStateHooks(hooks);
    UISeekPartyListWnd& list = Make<UISeekPartyListWnd>();
    list.PlayNewEntryAlarm();
    EXPECT_TRUE(AlarmLines().empty());
    list.AlarmBox()->SetCheckQuiet(1);
    list.PlayNewEntryAlarm();
    EXPECT_EQ(AlarmLines(), std::vector<std::string> { GetMsgString(1753) });
    // The box's state reaches the shared booking list when the window is closed with OK, not when
    // the box is changed quietly above.
    Press(list, UISeekPartyListWnd::kOkButton);
    EXPECT_TRUE(g_clientState.m_partyBookingList.m_alarm) << "closing keeps the box's state";
    // The hooks are global, so the line collector is taken out again before the test ends.
    hooks.addChatLine = nullptr;
    SetClientStateHooks(hooks);
}

TEST_F(PartyBookingWndTest, HelpWindowShowsTheScriptText)
{
    UIPartyBookingHelpWnd& help = Make<UIPartyBookingHelpWnd>();
    EXPECT_NE(help.Viewer(), nullptr);
    Press(help, UIFrameWnd::kCloseButtonId);
    EXPECT_EQ(host.deletedIds, std::vector<int> { UIPartyBookingHelpWnd::kWindowId });
}

// Unlike the fixture's Factory, this does not call Create: here the window manager under test
// gives the new window its size and place.
template <class Window> void RegisterBookingClass()
{
    g_WindowMgr->RegisterWindowClass(Window::kWindowId, { [](int) -> UIWindow* { return new Window(); } });
}

// The booking windows as the window manager makes them on a fresh layout: wholly on the
// screen, at their usual place (510, 360) wherever that fits.
TEST(PartyBookingPlacement, FreshWindowsOpenWhollyOnTheScreen)
{
    // The usual place is pulled back just far enough to fit. A 550 wide window on a 1024 wide
    // screen goes to 1024 - 550 = 474, while on 1280 it fits at 510. On 800 x 600 a 360 x 350
    // window goes to 440, 250.
    const struct {
        int screenWidth, screenHeight, id, x, y;
    } cases[] = {
        { 1024, 768, UISeekPartyListWnd::kWindowId, 474, 360 },
        { 1024, 768, UISeekPartyMBWnd::kWindowId, 510, 360 },
        { 1024, 768, UISeekPartyWnd::kWindowId, 510, 360 },
        { 1024, 768, UIJobListWnd::kWindowId, 510, 360 },
        { 1280, 1024, UISeekPartyListWnd::kWindowId, 510, 360 },
        { 800, 600, UISeekPartyListWnd::kWindowId, 250, 250 },
        { 800, 600, UISeekPartyMBWnd::kWindowId, 440, 250 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "window " << c.id << " on " << c.screenWidth << " x " << c.screenHeight);
        g_screenWidth = c.screenWidth;
        g_screenHeight = c.screenHeight;
        // A new manager for each case, so that no placement from an earlier case is remembered.
        UIWindowMgr::CreateInstance();
        SetUIHost(g_WindowMgr);
        g_WindowMgr->SetScreenSize(c.screenWidth, c.screenHeight);
        RegisterBookingClass<UISeekPartyListWnd>();
        RegisterBookingClass<UISeekPartyMBWnd>();
        RegisterBookingClass<UISeekPartyWnd>();
        RegisterBookingClass<UIJobListWnd>();
        if (const UIWindow* window = g_WindowMgr->MakeWindow(c.id)) {
            EXPECT_EQ(std::pair(window->GetX(), window->GetY()), std::pair(c.x, c.y));
            EXPECT_LE(window->GetX() + window->GetWidth(), c.screenWidth);
            EXPECT_LE(window->GetY() + window->GetHeight(), c.screenHeight);
        } else {
            // Reports the failure without leaving the loop, so that the manager is still destroyed
            // and the host pointer cleared below.
            ADD_FAILURE() << "not made";
        }
        UIWindowMgr::DestroyInstance();
        SetUIHost(nullptr);
    }
    // The screen size is global, so tests that run later get the usual 1024 x 768 back.
    g_screenWidth = 1024;
    g_screenHeight = 768;
}

TEST(PartyBookingPackets, LengthsComeFromTheTable)
{
    // The lengths include the two bytes of the id, so 0x0802 with 18 and 0x0804 and 0x0808 with 14
    // match the packets the window tests above expect.
    const std::pair<std::uint16_t, int> fixed[] = { { 0x0802, 18 }, { 0x0804, 14 }, { 0x0806, 2 }, { 0x0808, 14 },
        { 0x0838, 2 }, { 0x083B, 2 }, { 0x083C, 14 } };
    for (const auto& [id, length] : fixed) {
        EXPECT_EQ(CPacketLengthTable::GetInfo(id), (SPacketInfo { 1, length })) << id;
    }
    // Only the kind is checked here: it is 0, where the ids listed above have 1.
    EXPECT_EQ(CPacketLengthTable::GetInfo(0x0835).kind, 0);
}

} // namespace
