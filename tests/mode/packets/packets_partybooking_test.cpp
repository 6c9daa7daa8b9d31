/*
 * Delivers party booking packets and checks how the answers reach the booking data and the windows
 * 164, 168 and 169. The first fixture hooks in a recorder, so each handler's calls appear as text
 * in data.calls while window activity appears in the host's log, which Run returns. The second
 * fixture replaces the recorder with the real list behind its adapter and gives it region and map
 * names from Lua, so a packet can be followed down to the stored rows. Entry and Search build the
 * packets for both. The hooks hold plain pointers to fixture members, which must stay alive while
 * packets are delivered.
 */
#include "gamedata/luabridge.h"
#include "gamedata/serverlistlimits.h"
#include "mode/game/gamemodehooks.h"
#include "mode/game/handlerwindows.h"
#include "mode/game/partybookingdata.h"
#include "mode/game/partybookinglistdata.h"
#include "shopbookingfixture.h"
#include "state/clientstate.h"
#include "state/clientstatehooks.h"
#include "state/partybookinglist.h"
#include "ui/window/uiwindow.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <string>
#include <vector>

namespace {

// The booking list data, recording each call.
class RecordingBookingData final : public IPartyBookingData {
public:
    void SetEntries(std::span<const SPartyBookingEntry> entries, int moreFlag) override
    {
        std::string line = "entries";
        for (const SPartyBookingEntry& entry : entries) {
            line += " " + std::to_string(entry.bookingId) + ":" + entry.name;
        }
        calls.push_back(line + " more " + std::to_string(moreFlag));
    }
    void AddEntry(const SPartyBookingEntry& entry) override
    {
        // The last of the six wanted jobs is recorded because it shows that the whole record was
        // read at the right offsets.
        calls.push_back("add " + std::to_string(entry.bookingId) + " " + entry.name + " lv " + std::to_string(entry.level)
            + " map " + std::to_string(entry.map) + " job5 " + std::to_string(entry.wantedJobs[5]));
    }
    void RemoveEntry(std::int32_t bookingId) override { calls.push_back("remove " + std::to_string(bookingId)); }
    void SetWantedJobs(std::int32_t bookingId, const std::array<std::int16_t, 6>& jobs) override
    {
        calls.push_back("jobs " + std::to_string(bookingId) + " " + std::to_string(jobs[0]) + " "
            + std::to_string(jobs[5]));
    }
    void SetSearched() override { calls.push_back("searched"); }
    void SetMoreFlag(int moreFlag) override { calls.push_back("more " + std::to_string(moreFlag)); }
    void SetRegisterTime(std::uint32_t tickMs) override { calls.push_back("registered " + std::to_string(tickMs)); }

    std::vector<std::string> calls;
};

// One object plays several windows. It gives the chosen jobs, takes the player's own jobs and logs
// redraws, so a test can install it under whichever window number the handler asks for.
class BookingTestWindow final : public UIWindow, public IBookingJobChoice, public IOwnBookingJobs {
public:
    explicit BookingTestWindow(CRecordingGameHost& host) : m_host(host) { }
    // The 9 after the first -1 is deliberate input: the handler passes on only 4 and 7, so the
    // list ends at the first -1 instead of skipping it.
    std::array<std::int16_t, 6> GetChosenJobs() const override { return { 4, 7, -1, 9, -1, -1 }; }
    void SetOwnWantedJobs(std::span<const std::int16_t> jobs) override
    {
        std::string line = "own jobs";
        for (const std::int16_t job : jobs) {
            line += " " + std::to_string(job);
        }
        m_host.Log(line);
    }
    void Invalidate() override { m_host.Log("redraw"); }

private:
    CRecordingGameHost& m_host;
};

class PartyBookingPacketsTest : public ShopBookingFixture {
protected:
    void SetUp() override
    {
        ShopBookingFixture::SetUp();
        SGameModeHooks hooks;
        hooks.partyBooking = &data;
        SetGameModeHooks(std::move(hooks));
    }
    static ByteWriter& Entry(ByteWriter& writer, std::int32_t id, const char* name)
    {
        // A record is 4 + 24 + 4 + 2 + 2 + 12 = 48 bytes, the size the page calculations below
        // rely on. Map 0x0203 is 515 in decimal, and the jobs are 10 to 14 followed by -1.
        writer.I32(id).Fixed(name, 24).I32(1700000000).I16(55).U16(0x0203);
        for (int n = 0; n < 6; ++n) {
            writer.I16(static_cast<std::int16_t>(n == 5 ? -1 : 10 + n));
        }
        return writer;
    }
    static ByteWriter Search(std::uint8_t more, int records, std::size_t extra)
    {
        ByteWriter packet;
        // The length is written as 0 because it is only known once the records and extra bytes are
        // in. The second writer puts in the real size and copies everything from byte 4 on, after
        // the old command and length.
        packet.U16(0x0805).U16(0).U8(more);
        for (int n = 0; n < records; ++n) {
            Entry(packet, 300 + n, n == 0 ? "Ann" : "Bo");
        }
        packet.Zeros(extra);
        std::vector<std::uint8_t> bytes = packet.Data();
        ByteWriter framed;
        framed.U16(0x0805).U16(static_cast<std::uint16_t>(bytes.size()));
        for (std::size_t n = 4; n < bytes.size(); ++n) {
            framed.U8(bytes[n]);
        }
        return framed;
    }

    RecordingBookingData data;
    BookingTestWindow window { host };
};

TEST_F(PartyBookingPacketsTest, RegistrationAnswerOpensTheOwnAdvertisement)
{
    EXPECT_EQ(Run(ByteWriter().U16(0x0803).U16(2)), (std::vector<std::string> { "box 메시지 280x120 m1941" }));
    EXPECT_EQ(Run(ByteWriter().U16(0x0803).U16(3)), (std::vector<std::string> { "box 메시지 280x120 m1826" }));
    // A refused registration must not set the register time.
    EXPECT_TRUE(data.calls.empty());
    EXPECT_EQ(Run(ByteWriter().U16(0x0803).U16(0)), (std::vector<std::string> { "make 164" }));
    host.windowObjects[164] = &window;
    host.windowObjects[168] = &window;
    // The chosen jobs are handed over before window 168 is deleted. Both successful answers record
    // the same time because the clock stands still between them.
    EXPECT_EQ(Run(ByteWriter().U16(0x0803).U16(0)),
        (std::vector<std::string> { "make 164", "own jobs 4 7", "delete 168" }));
    EXPECT_EQ(data.calls,
        (std::vector<std::string> {
            "registered " + std::to_string(clock.Ms32()), "registered " + std::to_string(clock.Ms32()) }));
}

TEST_F(PartyBookingPacketsTest, SearchAnswerReachesTheListOnlyWhileItIsOpen)
{
    // With no list window the answer only marks the search as done; its two records are dropped.
    EXPECT_TRUE(Run(Search(1, 2, 0)).empty());
    EXPECT_EQ(data.calls, (std::vector<std::string> { "searched" }));
    host.windowObjects[169] = &window;
    host.existingWindows = { 169 };
    data.calls.clear();

    // The header is 5 bytes and each record 48, so two records make 5 + 96 = 101.
    EXPECT_EQ(Search(1, 2, 0).Size(), 101u);
    EXPECT_EQ(Run(Search(1, 2, 0)), (std::vector<std::string> { "redraw" }));
    // An answer without records prints message 1827 and sets the more flag to 0, although the
    // packet says 1. The 47 bytes in the next packet are one short of a record: the data gets an
    // empty list with the flag as sent, and no message appears.
    EXPECT_EQ(Run(Search(1, 0, 0)), (std::vector<std::string> { "box 메시지 280x120 m1827", "redraw" }));
    EXPECT_EQ(Run(Search(1, 0, 47)), (std::vector<std::string> { "redraw" }));
    EXPECT_EQ(data.calls,
        (std::vector<std::string> {
            "searched", "entries 300:Ann 301:Bo more 1", "searched", "more 0", "searched", "entries more 1" }));
}

TEST_F(PartyBookingPacketsTest, DeletionAnswerFollowsItsResult)
{
    // Results 0 and 1 close window 164 silently, 2 only explains itself, and 3 does both, with the
    // message first. The result is signed, and -1 matches no case, so nothing happens.
    const std::pair<std::int16_t, std::vector<std::string>> cases[] = {
        { 0, { "delete 164" } },
        { 1, { "delete 164" } },
        { 2, { "box 메시지 280x120 m1828" } },
        { 3, { "box 메시지 280x120 m1829", "delete 164" } },
        { -1, {} },
    };
    for (const auto& [result, log] : cases) {
        EXPECT_EQ(Run(ByteWriter().U16(0x0807).I16(result)), log) << result;
    }
}

TEST_F(PartyBookingPacketsTest, ListChangesReachTheDataAndRedrawTheList)
{
    host.windowObjects[169] = &window;
    ByteWriter inserted;
    inserted.U16(0x0809);
    Entry(inserted, 77, "Cy");
    EXPECT_EQ(Run(inserted), (std::vector<std::string> { "redraw" }));
    ByteWriter jobs;
    jobs.U16(0x080A).I32(99).I16(3).I16(0).I16(0).I16(0).I16(0).I16(-1);
    EXPECT_EQ(Run(jobs), (std::vector<std::string> { "redraw" }));
    EXPECT_EQ(Run(ByteWriter().U16(0x080B).I32(99)), (std::vector<std::string> { "redraw" }));
    EXPECT_EQ(data.calls,
        (std::vector<std::string> { "add 77 Cy lv 55 map 515 job5 -1", "jobs 99 3 -1", "remove 99" }));

    // Without booking data only the window redraws.
    SetGameModeHooks({});
    EXPECT_EQ(Run(ByteWriter().U16(0x080B).I32(99)), (std::vector<std::string> { "redraw" }));
}

// The list window (169) as the booking list asks it: every advertisement fits its search; it
// counts the alarms it is asked to ring.
class FittingListWindow final : public IPartyBookingListWindow {
public:
    bool MatchesFilter(const SPartyBookingEntry&) override { return true; }
    void PlayNewEntryAlarm() override { ++alarms; }
    void Refresh() override { }
    int alarms = 0;
};
// Static storage lets the hook in SetUp return its address from a lambda that captures nothing.
FittingListWindow s_fittingListWindow;

// The client state's list behind the adapter, as the program wires it: regions 2 and 3 with
// maps 1 to 4, and an open list window that takes every advertisement.
class WiredBookingListTest : public PartyBookingPacketsTest {
protected:
    void SetUp() override
    {
        PartyBookingPacketsTest::SetUp();
        ASSERT_TRUE(lua.Open());
        // Both functions return nothing past their last entry, which is how the loader can tell
        // that the names have run out. A leading 0 comes before the values in each result.
        ASSERT_EQ(luaL_dostring(lua.GetState(),
                      "function queryRegionInfo(n) if n < 4 then return 0, 'r' .. n end end\n"
                      "function queryMapInfo(r, m) if m <= 4 then return 0, 0, 'm' .. m, 0, 0, 0 end end\n"),
            0);
        list.LoadRegionTable(lua);
        g_clientState.m_maxBaseLevel = 99;
        // The base SetUp has already hooked in the recorder; this second set replaces it, so
        // data.calls stays empty in these tests.
        SGameModeHooks hooks;
        hooks.partyBooking = &adapter;
        SetGameModeHooks(std::move(hooks));
        SClientStateHooks stateHooks;
        stateHooks.partyBookingListWindow = []() -> IPartyBookingListWindow* { return &s_fittingListWindow; };
        SetClientStateHooks(stateHooks);
        host.windowObjects[169] = &window;
        host.existingWindows = { 169 };
    }
    void TearDown() override
    {
        SetClientStateHooks({});
        PartyBookingPacketsTest::TearDown();
    }

    CPartyBookingList list;
    CLuaBridge lua;
    // The adapter is built from list, so it has to be declared after it: members are constructed
    // in this order and destroyed in reverse.
    CPartyBookingListData adapter { list };
};

TEST_F(WiredBookingListTest, TheAnswersReachTheClientStatesListThroughTheAdapter)
{
    Run(Search(1, 2, 0));
    EXPECT_TRUE(list.m_listReceived);
    ASSERT_EQ(list.Entries().size(), 3u) << "two advertisements and the more-row";
    EXPECT_EQ(list.Entries().at(300).placeText, "r3 m4");
    // The more-row takes the key after the last advertisement, 301 + 1 = 302.
    EXPECT_EQ(list.Entries().at(302).isMoreRow, 1);

    ByteWriter inserted;
    inserted.U16(0x0809);
    Entry(inserted, 77, "Cy");
    Run(inserted);
    EXPECT_EQ(list.Pending().count(77), 1u) << "held back while further pages exist";
    EXPECT_EQ(s_fittingListWindow.alarms, 1) << "the open window is asked to ring for it";
    // Key 77 was only pending, so the removal has to look there as well as among the rows shown.
    Run(ByteWriter().U16(0x080B).I32(77));
    EXPECT_TRUE(list.Pending().empty());
}

// Pages of the longest answers and new advertisements of ever new keys fill each list to its
// bound and no further; the rows kept still change.
TEST_F(WiredBookingListTest, EachListStopsAtItsBound)
{
    // The length field is 16 bits wide, so a packet holds at most (65535 - 5) / 48 = 1365 records.
    constexpr std::size_t kPageRecords = (0xFFFF - 5) / 48;
    // The loop runs while the records already sent do not exceed the bound, so the last page
    // always carries the total past it.
    for (std::int32_t page = 0; page * kPageRecords <= kMaxPartyBookingEntries; ++page) {
        ByteWriter packet;
        packet.U16(0x0805).U16(0).U8(1);
        for (std::size_t n = 0; n < kPageRecords; ++n) {
            // Each page starts at its own multiple of 100000, far more than the 1365 records of a
            // page, so no key repeats and each record asks for a new row.
            Entry(packet, 100000 * (page + 1) + std::int32_t(n), "Bo");
        }
        Deliver(WithPacketLength(packet));
    }
    EXPECT_EQ(list.Entries().size(), kMaxPartyBookingEntries);
    // The pages had their more flag set, so new advertisements are held as pending. One more than
    // the bound is sent, and that last key must be refused rather than push out an older one.
    for (std::int32_t key = 1; key <= std::int32_t(kMaxPartyBookingEntries) + 1; ++key) {
        ByteWriter inserted;
        inserted.U16(0x0809);
        Entry(inserted, key, "Cy");
        Run(inserted);
    }
    EXPECT_EQ(list.Pending().size(), kMaxPartyBookingEntries);
    EXPECT_FALSE(list.Pending().contains(std::int32_t(kMaxPartyBookingEntries) + 1));
    // Key 100000 is the first record of the first page and so among the rows kept. The job 1 and
    // ten zero bytes make up the six 16-bit jobs, and a full list must still accept this change.
    Run(ByteWriter().U16(0x080A).I32(100000).I16(1).Zeros(10));
    EXPECT_EQ(list.Entries().at(100000).jobText, CPartyBookingList::JobText({ 1, 0, 0, 0, 0, 0 }));
}

} // namespace
