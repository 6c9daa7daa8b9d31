// The party booking list: the shown rows built from advertisements, the pages and the rows
// held back, the alarm and its filters, and the region table read from the scripts.
#include "appbase/setupsettings.h"
#include "appbase/soundmgr.h"
#include "appbase/wave.h"
#include "gamedata/luabridge.h"
#include "platform/audio_null.h"
#include "resource/resmgr.h"
#include "state/clientstate.h"
#include "state/clientstatehooks.h"
#include "state/partybookinglist.h"
#include "support/numberedmsgtable.h"
#include "support/recordingmessagesink.h"
#include "support/tempinstallroot.h"
#include "support/wavewriter.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <climits>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace {

// Regions 2 and 3 with two maps and one map.
constexpr const char* kRegionScript = R"(
function queryRegionInfo(n)
  local names = { [2] = 'North', [3] = 'South' }
  return 0, names[n]
end
function queryMapInfo(r, m)
  local maps = { [2] = { 'n_a', 'n_b' }, [3] = { 's_a' } }
  local name = maps[r] and maps[r][m]
  return 0, 0, name, 1, 2, 3
end
)";

// A bridge with `source` run in it.
std::unique_ptr<CLuaBridge> ScriptBridge(const std::string& source)
{
    auto bridge = std::make_unique<CLuaBridge>();
    EXPECT_TRUE(bridge->Open());
    EXPECT_EQ(luaL_dostring(bridge->GetState(), source.c_str()), 0);
    // Drops whatever the chunk left on the stack, so the bridge is handed over with an empty one.
    lua_settop(bridge->GetState(), 0);
    return bridge;
}

// Packs the place into 16 bits, region in the high byte and map index in the low one: region 2,
// map 0 gives 0x0200, and region -1 gives 0xFF00. Regions count from 1, so 1 means the first
// region of the list's table, which the scripts number 2. In wantedJobs -1 marks an unused slot,
// while 0 is a real job id.
SPartyBookingEntry Record(std::int32_t key, std::int16_t level = 50, int region = 1, int map = 0)
{
    SPartyBookingEntry record;
    record.bookingId = key;
    record.name = "Adv" + std::to_string(key);
    record.level = level;
    record.map = static_cast<std::uint16_t>(((region & 0xFF) << 8) | (map & 0xFF));
    record.wantedJobs = { 0, -1, -1, -1, -1, -1 };
    return record;
}

// The keys come in ascending signed order, the order of the map.
std::vector<std::int32_t> Keys(const std::map<std::int32_t, SPartyBookingInfo>& rows)
{
    std::vector<std::int32_t> keys;
    for (const auto& [key, row] : rows) {
        keys.push_back(key);
    }
    return keys;
}

// The list window (169) as the list sees it; registered through the client state's hook
// while `open` is set. Its alarm box is its own business: it counts the rings asked of it.
class ListWindow final : public IPartyBookingListWindow {
public:
    bool MatchesFilter(const SPartyBookingEntry& entry) override { return entry.level >= minLevel; }
    void PlayNewEntryAlarm() override { ++alarms; }
    void Refresh() override { ++refreshes; }
    int minLevel = 0;
    int refreshes = 0;
    int alarms = 0;
};

// The hook lambdas capture nothing, so they reach the test's window and chat lines through these
// pointers. A null s_window stands for a closed window.
ListWindow* s_window = nullptr;
std::vector<std::string>* s_chat = nullptr;

class PartyBookingList : public ::testing::Test {
protected:
    void SetUp() override
    {
        LoadNumberedMsgTable(root);
        // Caps the upper end of the level text: level 95 shows as 95~99, not 95~110.
        g_clientState.m_maxBaseLevel = 99;
        s_chat = &chat;
        SClientStateHooks hooks;
        hooks.partyBookingListWindow = []() -> IPartyBookingListWindow* { return s_window; };
        hooks.addChatLine = [](std::string_view text, int kind, std::uint32_t color) {
            // Text, kind and color are joined into one string, so one comparison checks all three.
            s_chat->push_back(std::string(text) + "|" + std::to_string(kind) + "|" + std::to_string(color));
        };
        SetClientStateHooks(hooks);
        // The bridge is a temporary that is gone after this statement, so the list has to copy
        // what it reads from the scripts.
        list.LoadRegionTable(*ScriptBridge(kRegionScript));
    }
    void TearDown() override
    {
        SetClientStateHooks({});
        s_window = nullptr;
        s_chat = nullptr;
        // The sound manager was given waves, a member of the fixture, so it is destroyed here
        // while waves still exists. Tests that never started sound pass through this call too.
        CSoundMgr::DestroyInstance();
        LoadMsgStringTable();
    }

    // A sound manager over the null output with the alarm's wave; the output counts plays.
    plat::NullAudio* StartSound()
    {
        const std::vector<std::uint8_t> wave = PcmWaveFile(50);
        root.WriteFile("data/wav/party_alarm.wav", std::string(wave.begin(), wave.end()));
        waves.RegisterType("wav", "wav\\", PrototypeOf<CWave>());
        SSetupSettings setup;
        setup.numSampleType = 0;
        setup.soundMode = CSoundMgr::kModeFlat;
        // A borrowed pointer: ownership leaves with the factory's result, so it must not be used
        // after TearDown destroys the sound manager. The factory sets it through a reference to
        // this local, so it has to run before CreateInstance returns.
        plat::NullAudio* audio = nullptr;
        EXPECT_TRUE(CSoundMgr::CreateInstance(
            setup,
            [&audio](const plat::AudioConfig& config) {
                auto made = std::make_unique<plat::NullAudio>(config);
                audio = made.get();
                return made;
            },
            waves));
        return audio;
    }

    TempInstallRoot root;
    CResMgr waves;
    std::vector<std::string> chat;
    CPartyBookingList list;
};

TEST_F(PartyBookingList, TheRegionTableIsKeptByPosition)
{
    // The scripts number the regions from 2, but the table keeps them by position, so North is
    // entry 0. The last three results of queryMapInfo, 1, 2 and 3, are packed with the first in
    // the lowest byte, which gives 0x030201.
    const std::vector<SBookingRegion> expected = {
        { "North", { { "n_a", 0x030201 }, { "n_b", 0x030201 } } },
        { "South", { { "s_a", 0x030201 } } },
    };
    EXPECT_EQ(list.Regions(), expected);
}

TEST_F(PartyBookingList, FormatEntryBuildsTheRowOrRefusesAPlaceOutsideTheTable)
{
    const char* zone = std::getenv("TZ");
    // Copied now, because setenv may invalidate the pointer that getenv returned.
    const std::string savedZone = zone ? zone : "";
    // The row shows local time, so the zone is fixed for the test. POSIX offsets count westward,
    // which puts UTC-9 nine hours ahead of UTC and makes the records' untouched time read 09 : 00.
    setenv("TZ", "UTC-9", 1);
    tzset();
    struct SCase {
        const char* what;
        SPartyBookingEntry record;
        bool valid;
        const char* levelText;
        const char* placeText;
    };
    SPartyBookingEntry jobs = Record(1, 5, 2, 0);
    jobs.wantedJobs = { 0, 7, -1, -1, -1, -1 };
    // The upper level is the level plus 15, held to the maximum, and both ends have two digits: 5
    // gives 05~20. North has maps 0 and 1, so index 2 is the first one refused. Region 3 is one
    // past the two in the table, and region 0 would be position -1.
    const SCase cases[] = {
        { "level near the maximum", Record(1, 95, 1, 1), true, "95~99", "North n_b" },
        { "low level, second region", jobs, true, "05~20", "South s_a" },
        { "map index at the region's size", Record(1, 50, 1, 2), false, "", "" },
        { "region beyond the names", Record(1, 50, 3, 0), false, "", "" },
        { "negative region", Record(1, 50, -1, 0), false, "", "" },
        { "region 0", Record(1, 50, 0, 0), false, "", "" },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<SPartyBookingInfo> row = list.FormatEntry(c.record);
        ASSERT_EQ(row.has_value(), c.valid);
        if (row) {
            EXPECT_EQ(row->key, 1);
            EXPECT_EQ(row->levelText, c.levelText);
            EXPECT_EQ(row->placeText, c.placeText);
            EXPECT_EQ(row->timeText, " 09 : 00 ");
            EXPECT_EQ(row->name, c.record.name);
            EXPECT_EQ(row->nameCopy, c.record.name);
            EXPECT_EQ(row->isMoreRow, 0);
        }
    }
    EXPECT_EQ(list.FormatEntry(jobs)->jobText, "m1711,m1631");
    if (zone) {
        setenv("TZ", savedZone.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
}

TEST_F(PartyBookingList, JobTextsAreCutOnACharacterBoundary)
{
    struct SCase {
        std::array<std::int16_t, 6> jobs;
        std::string text;
    };
    // Jobs 0 to 4 take their text from message 1711 plus the id, and the higher ids used here from
    // 1624 plus the id: 5 gives 1629 and 10 gives 1634. An unused slot between two jobs leaves no
    // empty item.
    const SCase cases[] = {
        { { -1, -1, -1, -1, -1, -1 }, "" },
        { { 4, -1, -1, -1, -1, -1 }, "m1715" },
        { { 5, 10, -1, 3, -1, -1 }, "m1629,m1634,m1714" },
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(CPartyBookingList::JobText(c.jobs), c.text);
    }
    // Six ids past the table give "NO MSG : <id>" each; the text stays within its room.
    const std::string huge = CPartyBookingList::JobText({ 30000, 30001, 30002, 30003, 30004, 30005 });
    EXPECT_LE(huge.size(), CPartyBookingList::kMaxJobTextBytes);
    EXPECT_NE(huge.back(), ',');
}

TEST_F(PartyBookingList, PagesEndWithAMoreRowWhileFurtherAdvertisementsExist)
{
    // The last record names region 9, which the table lacks, so it gives no row and does not move
    // m_lastKey past 15. The more-row then takes key 15 + 1 = 16, the same key as the refused
    // record.
    const SPartyBookingEntry page[] = { Record(10), Record(12), Record(15), Record(16, 50, 9, 0) };
    list.AddEntries(page, 1);
    EXPECT_EQ(Keys(list.Entries()), (std::vector<std::int32_t> { 10, 12, 15, 16 }))
        << "three entries and the more-row after the last valid key";
    EXPECT_EQ(list.Entries().at(16).isMoreRow, 1);
    EXPECT_TRUE(list.Entries().at(16).name.empty());
    EXPECT_EQ(list.m_lastKey, 15);

    // Level 70 would show as 70~85, so the old text 50~65 proves that the second record did not
    // replace the first.
    SPartyBookingEntry again = Record(10, 70);
    list.AddEntries(std::span(&again, 1), 1);
    EXPECT_EQ(list.Entries().at(10).levelText, "50~65") << "an existing key keeps its entry";

    // After the largest key the more-row lands on INT32_MIN, which sorts it first in the map. A
    // plain signed addition would overflow here, which is undefined in C++.
    list.m_lastKey = INT32_MAX - 1;
    SPartyBookingEntry last = Record(INT32_MAX);
    list.AddEntries(std::span(&last, 1), 1);
    EXPECT_EQ(list.Entries().at(INT32_MIN).isMoreRow, 1) << "the key after the largest wraps";
}

TEST_F(PartyBookingList, TheLastPageMovesElevenHeldBackEntriesAtATime)
{
    ListWindow window;
    s_window = &window;
    // No page has arrived yet, so m_more is still true and NotifyNew holds each record back.
    for (std::int32_t key = 100; key < 120; ++key) {
        list.NotifyNew(Record(key));
    }
    EXPECT_EQ(list.Pending().size(), 20u) << "held back while further pages exist";
    EXPECT_TRUE(list.Entries().empty());
    EXPECT_EQ(window.refreshes, 20);

    const SPartyBookingEntry page[] = { Record(1), Record(2) };
    // The 0 says that no page follows, which lets held-back rows move: 11 of the 20 go over and 9
    // stay. Because rows remain, a more-row is added all the same, at 2 + 1 = 3.
    list.AddEntries(page, 0);
    EXPECT_EQ(list.Pending().size(), 9u);
    // The first record moved 11; the more-row follows the page's last key because 9 remain.
    std::vector<std::int32_t> expected = { 1, 2, 3 };
    for (std::int32_t key = 100; key < 111; ++key) {
        expected.push_back(key);
    }
    EXPECT_EQ(Keys(list.Entries()), expected);
    EXPECT_EQ(list.Entries().at(3).isMoreRow, 1);
    // The result tells whether rows are still held back. One call moves at most 11, so these 9 fit
    // in it.
    EXPECT_FALSE(list.MovePending()) << "the 9 left all move, and none remains";
    EXPECT_TRUE(list.Pending().empty());
}

TEST_F(PartyBookingList, NewAdvertisementsAreShownHeldBackOrAnnounced)
{
    plat::NullAudio* audio = StartSound();
    ASSERT_NE(audio, nullptr);
    ListWindow window;
    window.minLevel = 40;
    s_window = &window;

    list.NotifyNew(Record(1, 30));
    EXPECT_TRUE(list.Entries().empty() && list.Pending().empty()) << "not fitting the window's search";
    list.NotifyNew(Record(2, 50));
    EXPECT_EQ(Keys(list.Pending()), (std::vector<std::int32_t> { 2 }));
    // With no further page to come, record 3 goes straight to the shown rows and takes the waiting
    // record 2 along.
    list.m_more = false;
    list.NotifyNew(Record(3, 50));
    EXPECT_EQ(Keys(list.Entries()), (std::vector<std::int32_t> { 2, 3 })) << "shown at once with the held-back one";
    EXPECT_EQ(window.refreshes, 3);
    EXPECT_EQ(window.alarms, 2) << "the open window rings, by its own box, for each fitting one";
    EXPECT_TRUE(audio->SamplesPlayed().empty()) << "the list itself announces nothing while the window is open";

    // With the window closed the list itself announces a record, by a sound and a chat line, if
    // its alarm and filters allow it.
    s_window = nullptr;
    struct SCase {
        const char* what;
        bool listReceived;
        bool alarm;
        std::int32_t levelFilter;
        std::int32_t mapFilter;
        std::int32_t jobFilter;
        bool announced;
    };
    // A filter of -1 is off. The record is level 70 at place 0x0101 and wants only job 0. A level
    // filter covers itself and 15 above: 60 reaches 75 and fits, 50 ends at 65 and does not. In
    // the last row each filter would refuse the record, but before a list has been received they
    // are not applied.
    const SCase cases[] = {
        { "no filters", true, true, -1, -1, -1, true },
        { "alarm off", true, false, -1, -1, -1, false },
        { "level 70 under filter 50", true, true, 50, -1, -1, false },
        { "level 70 within 15 of 60", true, true, 60, -1, -1, true },
        { "level 70 below filter 71", true, true, 71, -1, -1, false },
        { "another map", true, true, -1, 0x0102, -1, false },
        { "the same map", true, true, -1, 0x0101, -1, true },
        { "a job not wanted", true, true, -1, -1, 3, false },
        { "no list yet: no filtering", false, true, 50, 7, 3, true },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        chat.clear();
        // The output keeps its plays across cases, so only the difference belongs to this one.
        const std::size_t playsBefore = audio->SamplesPlayed().size();
        list.m_listReceived = c.listReceived;
        list.m_alarm = c.alarm;
        list.SetFilter(c.levelFilter, c.mapFilter, c.jobFilter);
        const std::size_t shown = list.Entries().size();
        list.NotifyNew(Record(50, 70, 1, 1));
        EXPECT_EQ(audio->SamplesPlayed().size() - playsBefore, c.announced ? 1u : 0u);
        EXPECT_EQ(chat, c.announced ? std::vector<std::string> { "m1753|14|16776960" } : std::vector<std::string> {});
        EXPECT_EQ(list.Entries().size(), shown) << "an announced record is not stored";
    }
}

TEST_F(PartyBookingList, UpdatesDeletionsAndTheReset)
{
    ListWindow window;
    s_window = &window;
    const SPartyBookingEntry page[] = { Record(1), Record(2) };
    // The 1 announces further pages, so a more-row appears at key 3 and record 9 is held back.
    list.AddEntries(page, 1);
    list.NotifyNew(Record(9));
    ASSERT_EQ(Keys(list.Pending()), (std::vector<std::int32_t> { 9 }));

    list.UpdateJobs(9, { 1, 2, -1, -1, -1, -1 });
    list.UpdateJobs(2, { 3, -1, -1, -1, -1, -1 });
    // Key 77 is in neither map, and the call must not create an entry for it.
    list.UpdateJobs(77, { 3, -1, -1, -1, -1, -1 });
    EXPECT_EQ(list.Pending().at(9).jobText, "m1712,m1713") << "held-back entries are found too";
    EXPECT_EQ(list.Entries().at(2).jobText, "m1714");

    list.EraseEntry(9);
    EXPECT_EQ(list.Pending().size(), 1u) << "EraseEntry touches the shown entries only";
    list.DeleteEntry(9);
    // Of the keys 1, 2 and the more-row's 3 only 1 goes; deleting an entry leaves the more-row in
    // place.
    list.DeleteEntry(1);
    EXPECT_TRUE(list.Pending().empty());
    EXPECT_EQ(Keys(list.Entries()), (std::vector<std::int32_t> { 2, 3 }));

    list.m_alarm = true;
    list.SetFilter(10, 20, 30);
    // Moved away from its starting value, so that the check after the reset can fail.
    list.m_more = false;
    list.Reset();
    EXPECT_TRUE(list.Entries().empty());
    EXPECT_TRUE(list.m_more);
    EXPECT_EQ(list.m_lastKey, -1);
    EXPECT_TRUE(list.m_alarm) << "the filters and the alarm stay";
    EXPECT_EQ(list.m_levelFilter, 10);
    EXPECT_EQ(list.Regions().size(), 2u);
}

TEST(PartyBookingRegions, BrokenScriptsEndTheScanWithOneBox)
{
    struct SCase {
        const char* what;
        const char* script;
        std::size_t regions;
        std::size_t mapsOfFirst;
        bool box;
    };
    // Regions are scanned from 2 and maps from 1, until a nil name. In the first case regions 2
    // and 4 stay, 3 is skipped for its error and 5 ends the scan. A script error or a reached
    // limit gives a box, but only one however many calls fail; a missing function gives none.
    const SCase cases[] = {
        { "a failing region is skipped",
            "function queryRegionInfo(n) if n == 3 then error('x') end if n < 5 then return 0, 'r' .. n end end\n"
            "function queryMapInfo(r, m) if m < 3 then return 0, 0, 'm', 0, 0, 0 end end\n",
            2, 2, true },
        { "a nil name ends the scan",
            "function queryRegionInfo(n) if n < 4 then return 0, 'r' end end\n"
            "function queryMapInfo(r, m) end\n",
            2, 0, false },
        { "scripts that never end stop at the limits",
            "function queryRegionInfo(n) return 0, 'r' end\n"
            "function queryMapInfo(r, m) return 0, 0, 'm', 0, 0, 0 end\n",
            kMaxBookingRegions, kMaxBookingMapsPerRegion, true },
        { "no functions at all", "", 0, 0, false },
        { "no map function", "function queryRegionInfo(n) if n == 2 then return 0, 'r' end end\n", 1, 0, false },
        { "always failing maps",
            "function queryRegionInfo(n) if n == 2 then return 0, 'r' end end\n"
            "function queryMapInfo(r, m) error('x') end\n",
            1, 0, true },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new sink for each case, so the count of boxes starts at 0.
        RecordingMessageSink boxes;
        ScopedMessageSink scopedBoxes { boxes };
        const std::vector<SBookingRegion> regions = LoadRegionTable(*ScriptBridge(c.script), 2);
        EXPECT_EQ(regions.size(), c.regions);
        // Calling front() on an empty vector is undefined, and the case without functions yields
        // no regions.
        EXPECT_EQ(regions.empty() ? 0u : regions.front().maps.size(), c.mapsOfFirst);
        EXPECT_EQ(boxes.Boxes().size(), c.box ? 1u : 0u);
    }
}

} // namespace
