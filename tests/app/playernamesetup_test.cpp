// A ranking list from the map server (0x0AF6) through the game data services and the real name
// dictionary: the ranking waits for the names it lacks and the dictionary asks the server for
// each of them (0x0369), so the list prints with the names once they arrive.
#include "app/gamedataservices.h"

#include "appbase/timescheduler.h"
#include "appmode/schedulehooks.h"
#include "gamedata/gamedatahooks.h"
#include "gamedata/playernamedictionary.h"
#include "mode/gamemodepacketfixture.h"
#include "support/bytewriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Surrounds the packet fixture with the scheduler and name dictionary singletons, and redirects
// two global hooks so that a test can read the requests sent in s_sent and the printed chat in
// lines.
class PlayerNameSetup : public GameModePacketFixture {
protected:
    void SetUp() override
    {
        GameModePacketFixture::SetUp();
        clock.SetUnixTime(kStartSec);
        ASSERT_TRUE(CTimeScheduler::CreateInstance());
        ASSERT_TRUE(CPlayerNameDictionary::CreateInstance());
        // The current hooks are copied and one member is changed, so the others keep their values
        // when the set is installed.
        SGameDataHooks dataHooks = GameDataHooks();
        dataHooks.sendPacket = [](std::span<const std::uint8_t> packet) {
            s_sent.emplace_back(packet.begin(), packet.end());
        };
        SetGameDataHooks(dataHooks);
        s_sent.clear();
        SScheduleHooks scheduleHooks = ScheduleHooks();
        // This captures the fixture itself, so TearDown has to clear the hook before the object
        // goes away.
        scheduleHooks.addChatLine = [this](std::string_view text, std::uint32_t) { lines.emplace_back(text); };
        SetScheduleHooks(std::move(scheduleHooks));
    }
    void TearDown() override
    {
        SScheduleHooks scheduleHooks = ScheduleHooks();
        scheduleHooks.addChatLine = nullptr;
        SetScheduleHooks(std::move(scheduleHooks));
        SGameDataHooks dataHooks = GameDataHooks();
        dataHooks.sendPacket = nullptr;
        SetGameDataHooks(dataHooks);
        CPlayerNameDictionary::DestroyInstance();
        CTimeScheduler::DestroyInstance();
        GameModePacketFixture::TearDown();
    }

    static constexpr std::int64_t kStartSec = 1700000000;
    static inline std::vector<Bytes> s_sent;
    // The timed tasks' chat lines.
    std::vector<std::string> lines;
};

TEST_F(PlayerNameSetup, ARankingAsksForEveryNameItLacksAndPrintsThemWhenTheyArrive)
{
    CGameDataServices services;
    // Id 11 is known beforehand, which leaves only 12 and 13 to be asked for.
    g_PlayerNameDictionary->AddName(11, "Ari");
    ByteWriter ranking;
    ranking.U16(0x0AF6).U16(0).U32(11).U32(12).U32(13);
    // Seven zero ids fill the list up to ten places; they cause no name requests.
    for (int id = 3; id < 10; ++id) {
        ranking.U32(0);
    }
    // Points run from 100 for the first place down to 91 for the tenth.
    for (int place = 0; place < 10; ++place) {
        ranking.I32(100 - place);
    }
    ranking.I32(7);
    Deliver(ranking.Data());
    ASSERT_EQ(lines.size(), 1u) << "the ranking waits for two names";

    // Three rounds for two missing names also show that neither is asked for twice.
    for (int frame = 0; frame < 3; ++frame) {
        g_PlayerNameDictionary->ProcessRequests();
    }
    // Packet id and player id are little-endian: 0x0369 becomes 0x69, 0x03 and 12 becomes 12, 0,
    // 0, 0.
    EXPECT_EQ(s_sent, (std::vector<Bytes> { { 0x69, 0x03, 12, 0, 0, 0 }, { 0x69, 0x03, 13, 0, 0, 0 } }));

    g_PlayerNameDictionary->AddName(12, "Bo");
    g_PlayerNameDictionary->AddName(13, "Cy");
    // The waiting lines come from timed tasks, so the clock has to advance before each Process
    // call.
    for (const std::int64_t sec : { kStartSec + 1, kStartSec + 2 }) {
        clock.SetUnixTime(sec);
        g_TimeScheduler->Process();
    }
    // One line was there already and 14 follow; the first place stands at index 2.
    ASSERT_EQ(lines.size(), 1u + 14u);
    EXPECT_EQ(lines[2], "[  1 ] Ari  :   100 POINT");
    EXPECT_EQ(lines[3], "[  2 ] Bo  :    99 POINT");
    EXPECT_EQ(lines[4], "[  3 ] Cy  :    98 POINT");
}

} // namespace
