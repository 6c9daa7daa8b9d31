/*
 * Follows chat bans through their log: adding one puts it in memory and in ProhibitionLog.gd,
 * reading builds the list again from that file, and lifting one changes only the list in memory.
 * The fixture supplies two actors, a fixed clock, a temporary install root and hooks that record
 * message boxes. A second CClientState plays the next program start, so what it lists comes from
 * the file. The last test hands built bytes straight to ReadProhibitionLogBytes and needs no
 * fixture.
 */
#include "platform/fs.h"
#include "state/clientstate.h"
#include "state/clientstatehooks.h"
#include "state/prohibitionlogentry.h"
#include "support/bytewriter.h"
#include "support/manualclock.h"
#include "support/tempinstallroot.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// The hook lambdas capture nothing and reach the running fixture's members through these two
// pointers. SetUp sets them anew for each test, and TearDown removes the hooks that use them.
std::map<int, SActorView>* s_banWorld = nullptr;
std::vector<std::string>* s_banBoxes = nullptr;

// A record of the log file as the reader expects it.
void WriteBanRecord(ByteWriter& writer, std::string_view name, std::string_view server, int aid)
{
    // The stored length counts the closing zero: "Iris" is written as length 5 and five bytes.
    writer.U32(static_cast<std::uint32_t>(name.size() + 1)).Bytes(name).U8(0);
    writer.U32(static_cast<std::uint32_t>(server.size() + 1)).Bytes(server).U8(0);
    // Five fields of 4 bytes end the record, so "first" on "Iris" takes 10 + 9 + 20 = 39 bytes.
    writer.I32(aid).I32(aid + 1000).U32(60).I32(1).I32(2);
}

const std::vector<std::uint8_t>& BanBytes(const ByteWriter& writer)
{
    return writer.Data();
}

class ChatBanLog : public ::testing::Test {
protected:
    void SetUp() override
    {
        s_banWorld = &world;
        s_banBoxes = &boxes;
        // The second number is the character id that the log stores. Aid 9 is left out so that a
        // ban on an absent actor can be tried.
        world[5] = SActorView { 5, 500 };
        world[6] = SActorView { 6, 600 };
        SClientStateHooks hooks;
        hooks.findActor = [](int aid) {
            const auto found = s_banWorld->find(aid);
            return found != s_banWorld->end() ? std::optional(found->second) : std::nullopt;
        };
        hooks.actorName = [](int aid) { return "char" + std::to_string(aid); };
        hooks.showMsgBox = [](std::string_view text, std::string_view caption, int width, int height) {
            // Caption, size and text are joined into one string, so one comparison checks the
            // whole box.
            s_banBoxes->push_back(std::string(caption) + "|" + std::to_string(width) + "x" + std::to_string(height)
                + "|" + std::string(text));
        };
        SetClientStateHooks(hooks);
        // The hour is 13; the 5 before it does not reach the log's packed date or time.
        clock.SetLocalTime(plat::LocalTime { 2024, 5, 17, 5, 13, 45, 30, 0 });
    }
    void TearDown() override { SetClientStateHooks({}); }

    TempInstallRoot root;
    ManualClock clock;
    // Members are built in the order they are declared, so clock must stand above the object that
    // takes it.
    ScopedClock scopedClock { clock };
    std::map<int, SActorView> world;
    std::vector<std::string> boxes;
};

} // namespace

TEST_F(ChatBanLog, BansAreListedWrittenAndReadAtTheNextStart)
{
    CClientState state;
    // The world name has to be set before the bans are added, because it is stored with them as
    // the server name.
    state.m_worldName = "Iris";
    state.AddProhibitionLogEntry(5, 60);
    state.AddProhibitionLogEntry(5, 30);
    state.AddProhibitionLogEntry(9, 10); // not in the world
    EXPECT_EQ(state.m_prohibitionLog.size(), 2u);
    EXPECT_EQ(state.CountProhibitionsOfActor(5), 2);
    // Counting by aid first finds the actor's character id and keeps it here. A known actor
    // without bans gives 0, an aid not in the world gives -1.
    EXPECT_EQ(state.m_lastCountedCharId, 500);
    EXPECT_EQ(state.CountProhibitionsOfActor(6), 0);
    EXPECT_EQ(state.CountProhibitionsOfActor(9), -1);
    EXPECT_EQ(state.CountProhibitionsOfName("char5"), 2);

    CClientState restarted;
    restarted.m_worldName = "Other";
    restarted.ReadProhibitionLog();
    ASSERT_EQ(restarted.m_prohibitionLog.size(), 2u);
    const ProhibitionLogEntry& first = restarted.m_prohibitionLog[0];
    EXPECT_EQ(first.aid, 5);
    EXPECT_EQ(first.charId, 500);
    EXPECT_EQ(first.minutes, 60u);
    // Year, month and day share one integer, 16 bits up, 8 bits up and at the bottom; the time is
    // packed the same way, so 13:45:30 is 851968 + 11520 + 30 = 863518.
    EXPECT_EQ(first.date, 2024 << 16 | 5 << 8 | 17);
    EXPECT_EQ(first.time, 13 << 16 | 45 << 8 | 30);
    EXPECT_EQ(first.CharName(), "char5");
    EXPECT_EQ(first.ServerName(), "Iris");
    EXPECT_EQ(restarted.CountProhibitionsOfActor(5), 0) << "another server's bans are not counted";
}

TEST_F(ChatBanLog, LiftingABanTakesTheLatestEntryOffTheListOnly)
{
    CClientState state;
    state.AddProhibitionLogEntry(5, 60);
    state.AddProhibitionLogEntry(5, 40);
    // The three calls meet three outcomes, in the order of the boxes below. 30 is less than the 40
    // minutes of the latest entry, so nothing goes; 40 is enough and removes that entry; aid 7 has
    // no entry at all.
    state.RemoveProhibitionLogEntry(5, 30);
    state.RemoveProhibitionLogEntry(5, 40);
    state.RemoveProhibitionLogEntry(7, 40);
    ASSERT_EQ(state.m_prohibitionLog.size(), 1u);
    EXPECT_EQ(state.m_prohibitionLog[0].minutes, 60u);
    EXPECT_EQ(boxes,
        (std::vector<std::string> {
            "메시지|280x120|채팅 로그 삭제 안함 : 마이너스 된 시간이 기존의 채팅 금지 시간보다 짧습니다.",
            "메시지|280x120|채팅 로그 삭제 성공",
            "메시지|280x120|채팅 로그 삭제 실패 : 채팅 금지를 준 기록이 없습니다." }));
    CClientState restarted;
    restarted.ReadProhibitionLog();
    EXPECT_EQ(restarted.m_prohibitionLog.size(), 2u) << "the file keeps both";

    // The full rewrite, which no flow of the game calls, writes the list and its listing.
    state.WriteProhibitionLog();
    CClientState rewritten;
    rewritten.ReadProhibitionLog();
    // The rewrite takes the list in memory, so the lifted ban now leaves the file as well.
    EXPECT_EQ(rewritten.m_prohibitionLog.size(), 1u);
    const auto listing = plat::ReadWholeFile("ProhibitionLog.txt");
    ASSERT_TRUE(listing);
    EXPECT_EQ(std::string(listing->begin(), listing->end()),
        "char5 -  - 5 - 500 - 60분채금\t2024년 5월 17일\t13시 45분 30초\r\n");
}

TEST_F(ChatBanLog, AppendingKeepsTheOldRecordsBytes)
{
    ByteWriter old;
    old.U32(1);
    WriteBanRecord(old, "first", "Iris", 1);
    root.WriteFile("ProhibitionLog.gd",
        std::string_view(reinterpret_cast<const char*>(old.Data().data()), old.Data().size()));
    CClientState state;
    // This state never read the old file, so its list lacks "first". The record can survive only
    // if adding appends to the file instead of writing the list over it.
    state.AddProhibitionLogEntry(6, 15);
    const auto bytes = plat::ReadWholeFile("ProhibitionLog.gd");
    ASSERT_TRUE(bytes);
    // The count is stored low byte first, so its first byte turns from 1 to 2. The 39 bytes after
    // the count must stay as they were.
    EXPECT_EQ((*bytes)[0], 2);
    EXPECT_TRUE(std::equal(old.Data().begin() + 4, old.Data().end(), bytes->begin() + 4));
    const auto entries = ReadProhibitionLogBytes(*bytes);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1].CharName(), "char6");
}

TEST(ChatBanLogFile, MalformedFilesKeepTheRecordsBeforeTheFault)
{
    // The count and the number of records are given apart so that the header can disagree with
    // what follows.
    const auto withRecords = [](std::uint32_t count, int good) {
        ByteWriter writer;
        writer.U32(count);
        for (int i = 0; i < good; ++i) {
            WriteBanRecord(writer, "name", "server", i);
        }
        return writer;
    };
    struct Case {
        const char* fault;
        ByteWriter bytes;
        std::size_t kept;
    };
    std::vector<Case> cases;
    cases.push_back({ "good", withRecords(2, 2), 2 });
    cases.push_back({ "empty file", ByteWriter {}, 0 });
    cases.push_back({ "truncated count", ByteWriter {}.U8(1).U8(0), 0 });
    // The count is only an upper limit: reading stops when the bytes run out. Memory must not be
    // reserved by it either, as the next case claims over four billion records.
    cases.push_back({ "lying count", withRecords(1000000, 2), 2 });
    cases.push_back({ "huge count", withRecords(0xFFFFFFFFu, 1), 1 });
    ByteWriter truncated = withRecords(3, 2);
    // Five bytes are announced and two are there.
    truncated.U32(5).Bytes("na");
    cases.push_back({ "truncated record", truncated, 2 });
    // Length 0 leaves no room for the closing zero, and 0x80000000 turns negative in a signed
    // 32-bit integer. The 40 bytes that follow are enough for 33, so that case does not fail for
    // lack of data.
    for (const std::uint32_t length : { 0u, 33u, 0x80000000u }) {
        ByteWriter bad = withRecords(3, 1);
        bad.U32(length).Bytes(std::string(40, 'a'));
        cases.push_back({ "bad name length", bad, 1 });
    }
    ByteWriter noZero = withRecords(2, 1);
    // The rest of this record is complete, so the missing zero is the only reason to refuse it.
    noZero.U32(4).Bytes("abcd").U32(2).Bytes("s").U8(0).I32(1).I32(2).I32(3).I32(4).I32(5);
    cases.push_back({ "name without its zero", noZero, 1 });
    ByteWriter badServer = withRecords(2, 1);
    // The name is good here; the fault lies in the second length, which has nothing after it.
    badServer.U32(2).Bytes("a").U8(0).U32(40);
    cases.push_back({ "bad server name length", badServer, 1 });
    for (const Case& c : cases) {
        EXPECT_EQ(ReadProhibitionLogBytes(BanBytes(c.bytes)).size(), c.kept) << c.fault;
    }
    const auto named = ReadProhibitionLogBytes(BanBytes(withRecords(1, 1)));
    ASSERT_EQ(named.size(), 1u);
    EXPECT_EQ(named[0].CharName(), "name");
    EXPECT_EQ(named[0].charId, 1000);
}
