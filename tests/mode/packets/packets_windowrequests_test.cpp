/*
 * Checks packets and game mode calls that feed the bank, storage, guild storage log, quest,
 * equipment and shortcut windows. A test delivers raw bytes or calls the game mode directly, then
 * looks at the global client state and at the host log, where window creation, messages, chat
 * lines and sends appear in order. Because that state outlives a test, the fixture's TearDown
 * resets each part used here. Several tests run as one sequence, so later packets rely on what
 * earlier ones left behind.
 */
#include "actorworldpacketfixture.h"
#include "gamedata/formatmsg.h"
#include "gamedata/msgstringtable.h"
#include "gamedata/renewquestmgr.h"
#include "support/bytewriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace {

class WindowRequestPacketsTest : public ActorWorldPacketFixture {
protected:
    void TearDown() override
    {
        g_clientState.m_own = SOwnStatusValues {};
        g_clientState.m_storageAccess = SStorageAccess {};
        g_clientState.m_guildStorageLog.Clear();
        g_clientState.ClearStorageList();
        g_clientState.m_jobNamesAlt.clear();
        g_clientState.m_shortcutBanks = {};
        g_clientState.m_spareShortcuts = {};
        g_clientState.m_shortcutBarPages = {};
        // Runs after every test, also after those that never created the quest manager.
        CRenewQuestMgr::DestroyInstance();
        ActorWorldPacketFixture::TearDown();
    }
    // Looks the text up in the loaded table instead of spelling it out, so a case checks the
    // message number and colour, not the wording.
    std::string Red(int msgId) const { return "chat 0000FF kind 0 " + std::string(GetMsgString(msgId)); }
    // Keeps the entries that start with the prefix, in log order. "box " therefore does not match
    // "replacing box ", which has to be asked for separately.
    std::vector<std::string> Lines(std::string_view prefix) const
    {
        std::vector<std::string> lines;
        for (const std::string& line : host.log) {
            if (line.rfind(prefix, 0) == 0) {
                lines.push_back(line);
            }
        }
        return lines;
    }
    // One record is 93 bytes, and the fields must stay in this order because the reader finds them
    // by position. The tests check the 3 as the count, "Ann" as the first text and the date as the
    // second.
    static std::vector<std::uint8_t> LogRecord(std::uint8_t kind, const char* when, std::uint32_t itemId = 501)
    {
        return ByteWriter()
            .I32(1)
            .U32(itemId)
            .I32(3)
            .U8(kind)
            .I32(0)
            .Zeros(8)
            .U8(1)
            .I16(0)
            .Zeros(16)
            .Fixed("Ann", 24)
            .Fixed(when, 24)
            .U8(0)
            .Data();
    }
    // The count is passed apart from the records so that a test can claim more than it sends. The
    // length field starts as 0 and is filled in once all records are written.
    void StorageLog(std::int16_t result, std::int16_t count, const std::vector<std::vector<std::uint8_t>>& records)
    {
        ByteWriter packet;
        packet.U16(0x09DA).U16(0).I16(result).I16(count);
        for (const auto& record : records) {
            packet.Bytes(std::string_view(reinterpret_cast<const char*>(record.data()), record.size()));
        }
        Deliver(WithPacketLength(packet.Data()));
    }
    static std::vector<std::string> Times(const std::vector<SGuildStorageLogEntry>& entries)
    {
        std::vector<std::string> times;
        for (const SGuildStorageLogEntry& entry : entries) {
            times.push_back(entry.secondText);
        }
        return times;
    }
};

TEST_F(WindowRequestPacketsTest, BankBalanceTogglesTheBankWindowAndAnswersPrintTheirMessages)
{
    Deliver(ByteWriter().U16(0x09A6).U32(5).U32(1).U16(0).Data());
    // The balance comes as two 32-bit halves, low half first: 5 + 1 * 2^32 = 0x100000005.
    EXPECT_EQ(g_clientState.m_own.m_bankBalance, 0x100000005);
    // The host does not add the window by itself. Marking it as open makes the second balance
    // packet delete window 275, where the first one created it.
    host.existingWindows.insert(275);
    Deliver(ByteWriter().U16(0x09A6).U32(6).U32(0).U16(0).Data());
    EXPECT_EQ(g_clientState.m_own.m_bankBalance, 6);
    EXPECT_NE(std::find(host.log.begin(), host.log.end(), "make 275"), host.log.end());
    EXPECT_NE(std::find(host.log.begin(), host.log.end(), "delete 275"), host.log.end());

    struct Case {
        std::uint16_t id;
        std::uint16_t result;
        int msgId;
    };
    // Result codes without a text of their own fall back to 2454, as 9 does for 0x09A8 and 5 for
    // 0x09AA.
    const Case cases[] = { { 0x09A8, 1, 2454 }, { 0x09A8, 2, 2456 }, { 0x09A8, 3, 2465 }, { 0x09A8, 4, 2489 },
        { 0x09A8, 9, 2454 }, { 0x09AA, 1, 2455 }, { 0x09AA, 2, 2454 }, { 0x09AA, 3, 2489 }, { 0x09AA, 4, 2454 },
        { 0x09AA, 5, 2454 }, { 0x09A6, 2, 3031 }, { 0x09A6, 1, 2454 } };
    for (const Case& c : cases) {
        host.log.clear();
        if (c.id == 0x09A6) {
            Deliver(ByteWriter().U16(c.id).U32(1).U32(1).U16(c.result).Data());
        } else {
            Deliver(ByteWriter().U16(c.id).U16(c.result).U32(1).U32(1).I32(1).Data());
        }
        EXPECT_EQ(Chat(), (std::vector<std::string> { Red(c.msgId) })) << c.id << " " << c.result;
    }
    // The failed answers all carried 0x100000001 as their balance, so an unchanged 6 shows that a
    // failure never writes it. The success that follows sets balance and money together.
    EXPECT_EQ(g_clientState.m_own.m_bankBalance, 6);
    Deliver(ByteWriter().U16(0x09AA).U16(0).U32(7).U32(0).I32(900).Data());
    EXPECT_EQ(g_clientState.m_own.m_bankBalance, 7);
    EXPECT_EQ(g_clientState.m_own.m_money, 900);
}

TEST_F(WindowRequestPacketsTest, StorageAccessResultsAndTheClosingBox)
{
    Deliver(ByteWriter().U16(0x09BB).I16(1).I16(5).Data());
    EXPECT_TRUE(Chat().empty());
    Deliver(ByteWriter().U16(0x09BB).I16(1).I16(0).Data());
    Deliver(ByteWriter().U16(0x09BB).I16(0).I16(0).Data());
    Deliver(ByteWriter().U16(0x09BB).I16(3).I16(0).Data());
    Deliver(ByteWriter().U16(0x09BB).I16(7).I16(0).Data());
    // The chat is read once over all the answers so far, so the three messages must come in this
    // order.
    EXPECT_EQ(Chat(), (std::vector<std::string> { Red(2501), Red(2496), Red(2498) }));
    EXPECT_EQ(g_clientState.m_storageAccess.secondStorage, 1);
    EXPECT_EQ(g_clientState.m_storageAccess.lockFlag, 1);

    SItemInfo stored;
    stored.m_index = 3;
    stored.m_count = 1;
    // An item is put into the list, and the two access flags are still 1 from the answers above,
    // so the checks after closing show that the packet really clears them.
    g_clientState.m_storageList.push_back(stored);
    host.existingWindows.insert(33);
    host.log.clear();
    Deliver(ByteWriter().U16(0x09BF).I16(2).Data());
    EXPECT_EQ(Lines("replacing box "),
        (std::vector<std::string> { "replacing box 메시지 280x120 " + std::string(GetMsgString(2549)) }));
    EXPECT_NE(std::find(host.log.begin(), host.log.end(), "window 33 msg 6"), host.log.end());
    EXPECT_NE(std::find(host.log.begin(), host.log.end(), "delete 33"), host.log.end());
    EXPECT_TRUE(g_clientState.m_storageList.empty());
    EXPECT_EQ(g_clientState.m_storageAccess.secondStorage, 0);
    EXPECT_EQ(g_clientState.m_storageAccess.lockFlag, 0);

    host.log.clear();
    // Result 1 closes window 33 without a message box, whereas result 2 explained itself in one.
    Deliver(ByteWriter().U16(0x09BF).I16(1).Data());
    EXPECT_TRUE(Lines("box ").empty());
    EXPECT_TRUE(Lines("replacing box ").empty());
    EXPECT_EQ(Lines("delete "), (std::vector<std::string> { "delete 33" }));
}

TEST_F(WindowRequestPacketsTest, GuildStorageLogPagesSortAndSplitOnTheLastPage)
{
    StorageLog(0, 2, { LogRecord(1, "2024-01-02"), LogRecord(2, "2024-03-01") });
    // Result 0 means that more pages follow, so its records are only collected. Window 253 is made
    // when result 1 brings the last page.
    EXPECT_TRUE(Lines("make ").empty());
    // A count beyond the records present reads only those present.
    StorageLog(0, 9, { LogRecord(2, "2024-02-01") });
    StorageLog(1, 1, { LogRecord(1, "2023-12-31") });
    // A reference to the live log, so the checks further down see what later packets change.
    const SGuildStorageLog& log = g_clientState.m_guildStorageLog;
    // The dates arrive out of order over three pages and end up newest first. The lists by kind
    // keep that order, with kind 1 in one and the rest in the other.
    EXPECT_EQ(Times(log.all), (std::vector<std::string> { "2024-03-01", "2024-02-01", "2024-01-02", "2023-12-31" }));
    EXPECT_EQ(Times(log.kindOne), (std::vector<std::string> { "2024-01-02", "2023-12-31" }));
    EXPECT_EQ(Times(log.otherKinds), (std::vector<std::string> { "2024-03-01", "2024-02-01" }));
    EXPECT_EQ(Lines("make "), (std::vector<std::string> { "make 253" }));
    EXPECT_EQ(log.all.front().count, 3);
    EXPECT_EQ(log.all.front().firstText, "Ann");

    // A second last page rebuilds the kind lists from the whole log.
    StorageLog(1, 0, {});
    // The page had no records, so the four entries are split again into two and two; appending
    // instead would give four in each list.
    EXPECT_EQ(log.kindOne.size(), 2u);
    EXPECT_EQ(log.otherKinds.size(), 2u);

    StorageLog(2, 0, {});
    EXPECT_TRUE(log.all.empty() && log.kindOne.empty() && log.otherKinds.empty());
    StorageLog(5, 0, {});
    EXPECT_EQ(Chat(), (std::vector<std::string> { Red(2543), Red(1816) }));
}

TEST_F(WindowRequestPacketsTest, QuestsAddedKeepHeldQuestsAndNameTheirHunts)
{
    ASSERT_TRUE(CRenewQuestMgr::CreateInstance());
    // Longer than a hunt name may be, so that the cut from 60 to 50 characters shows.
    g_clientState.m_jobNamesAlt[4010] = std::string(60, 'j');
    const auto hunt = [](std::uint32_t monster, const char* name) {
        return ByteWriter().I32(-2).U32(9).U32(monster).I16(1).I16(2).I16(3).Fixed(name, 24).Data();
    };
    // Three hunt records follow whatever the hunt count says, so a test can pass a count that does
    // not fit. Here 5 is stored as 3 and -1 as 0.
    const auto quest = [&](std::uint32_t id, std::uint8_t active, std::int32_t end, std::int16_t hunts) {
        ByteWriter packet;
        packet.U16(0x09F9).U32(id).U8(active).U32(0).I32(end).I16(hunts);
        for (const auto& record : { hunt(1002, "Poring"), hunt(4250, "x"), hunt(4010, "y") }) {
            packet.Bytes(std::string_view(reinterpret_cast<const char*>(record.data()), record.size()));
        }
        Deliver(packet.Data());
    };
    quest(11, 1, 1700000000, 5);
    const SOngoingQuestInfo* added = g_RenewQuestMgr->FindOngoingQuestInfo(11);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->state, 1);
    // 1700000000 seconds after the start of 1970 is 14 November 2023, 22:13:20 in UTC, so the
    // expected hour does not depend on the local time zone.
    EXPECT_EQ((std::array<int, 5> { added->endYear, added->endMonth, added->endDay, added->endHour, added->endMinute }),
        (std::array<int, 5> { 2023, 11, 14, 22, 13 }));
    EXPECT_EQ(added->huntCount, 3);
    // Monster 1002 keeps the name from the packet. For 4250 a message text replaces it, and for
    // 4010 the job name does, so "x" and "y" never show.
    EXPECT_EQ(std::string(added->huntMonsterNames[0].data()), "Poring");
    EXPECT_EQ(std::string(added->huntMonsterNames[1].data()), GetMsgString(3559));
    EXPECT_EQ(std::string(added->huntMonsterNames[2].data()), std::string(50, 'j'));
    EXPECT_EQ(added->huntIds[0], -2);
    EXPECT_EQ(added->huntMinLevels[0], 1);
    EXPECT_EQ(added->huntCounts[0], 3);
    EXPECT_EQ(Lines("make "), (std::vector<std::string> { "make 143" }));
    EXPECT_EQ(Chat(), (std::vector<std::string> { "chat 00FFFF kind 18 " + std::string(GetMsgString(1374)) }));

    // A held quest changes only its flag.
    host.log.clear();
    quest(11, 0, 0, 1);
    EXPECT_EQ(g_RenewQuestMgr->FindOngoingQuestInfo(11)->state, 0);
    // The second packet said one hunt and an end time of 0, yet the three stored hunts stay.
    EXPECT_EQ(g_RenewQuestMgr->FindOngoingQuestInfo(11)->huntCount, 3);
    EXPECT_TRUE(Lines("make ").empty());

    quest(12, 1, 0, -1);
    const SOngoingQuestInfo* none = g_RenewQuestMgr->FindOngoingQuestInfo(12);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->huntCount, 0);
    EXPECT_EQ(none->endHour, 0);
    // Without hunts the slots hold their marks for "unused": the any-monster value and a level of
    // -1.
    EXPECT_EQ(none->huntMonsterIds[0], kAnyHuntMonster);
    EXPECT_EQ(none->huntMinLevels[0], -1);

    // The newer packet carries 64-bit hunt ids.
    ByteWriter v2;
    v2.U16(0x0B0C).U32(13).U8(1).U32(0).I32(0).I16(1);
    // With the 64-bit id a record takes 8 + 4 + 4 + 3 * 2 + 24 = 46 bytes, so the 92 zeros fill
    // the two unused records.
    v2.U64(0x100000002).U32(9).U32(1002).I16(4).I16(5).I16(6).Fixed("Lunatic", 24).Zeros(92);
    Deliver(v2.Data());
    const SOngoingQuestInfo* wide = g_RenewQuestMgr->FindOngoingQuestInfo(13);
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(wide->huntIds[0], 0x100000002);
    EXPECT_EQ(wide->huntCounts[0], 6);
    EXPECT_EQ(std::string(wide->huntMonsterNames[0].data()), "Lunatic");
}

TEST_F(WindowRequestPacketsTest, WearAndTakeOffAnswersLiftTheRequestLockAcrossTheWrap)
{
    mode->lastItemActionTime = 5;
    Deliver(ByteWriter().U16(0x0999).U16(9).U32(2).U16(0).U8(1).Data());
    Deliver(ByteWriter().U16(0x0999).U16(9).U32(2).U16(0).U8(2).Data());
    Deliver(ByteWriter().U16(0x0999).U16(9).U32(2).U16(0).U8(3).Data());
    // The lock is lifted by moving the stored time back by the full waiting period, so the next
    // request may go out at once. If the clock is still below that period the stored time wraps
    // past zero, and the unsigned subtraction gives the same distance anyway.
    EXPECT_EQ(plat::Ms32() - mode->lastItemActionTime, CGameMode::kItemThrottleMs);
    Deliver(ByteWriter().U16(0x099A).U16(9).U32(0).U8(0).Data());
    Deliver(ByteWriter().U16(0x099A).U16(9).U32(2).U8(1).Data());
    EXPECT_EQ(plat::Ms32() - mode->lastUnequipTime, CGameMode::kItemThrottleMs);
    EXPECT_EQ(Chat(),
        (std::vector<std::string> { "chat 0000FF kind 6 " + std::string(GetMsgString(1953)),
            "chat 0000FF kind 6 " + std::string(GetMsgString(372)),
            "chat 0000FF kind 6 " + std::string(GetMsgString(1953)) }));
}

TEST_F(WindowRequestPacketsTest, OpenUiRequestsRankingAndPositionMarks)
{
    Deliver(ByteWriter().U16(0x0A38).U8(0).Data());
    host.existingWindows.insert(251);
    // Window 251 is open by now, so this second request of kind 0 sends nothing and one send
    // remains in the log.
    Deliver(ByteWriter().U16(0x0A38).U8(0).Data());
    Deliver(ByteWriter().U16(0x0A38).U8(1).Data());
    Deliver(ByteWriter().U16(0x0A38).U8(2).Data());
    Deliver(ByteWriter().U16(0x0A38).U8(3).Data());
    Deliver(ByteWriter().U16(0x0A38).U8(4).Data());
    // After the packet id come the bytes 81 84 1E 00, which are 2000001 with the lowest byte
    // first.
    EXPECT_EQ(Lines("send "), (std::vector<std::string> { "send AB 09 81 84 1E 00" }));
    EXPECT_EQ(Lines("make "), (std::vector<std::string> { "make 281", "make 284", "make 286" }));

    Deliver(ByteWriter().U16(0x09C1).U32(40).I16(10).I16(11).Data());
    // A second position for the same id 40 must leave its mark in place.
    Deliver(ByteWriter().U16(0x09C1).U32(40).I16(12).I16(13).Data());
    EXPECT_TRUE(mode->HasPositionPing(40));
}

TEST_F(WindowRequestPacketsTest, ShortcutListsAndQuestMarks)
{
    std::array<std::uint8_t, CGameMode::kShortcutListBytes> data {};
    // An entry has its first value in one byte, the second from byte 1 on and the third from byte
    // 5 on, which gives { 1, 28, 3 }. The spare shortcuts start at byte 252 in the same layout.
    data[0] = 1;
    data[1] = 28;
    data[5] = 3;
    data[252] = 2;
    data[253] = 7;
    host.existingWindows.insert(36);
    std::vector<std::intptr_t> values;
    host.onWindowMsg = [&values](int, int, std::intptr_t v1, std::intptr_t v2, std::intptr_t, std::intptr_t) {
        values.push_back(v1);
        values.push_back(v2);
    };
    // Bar 0 is put on page 1 beforehand so that the calls meet a page other than the default.
    g_clientState.m_shortcutBarPages[0] = 1;
    mode->ApplyShortcutList(2, data, 0);
    EXPECT_EQ(g_clientState.m_shortcutBanks[0][0], (SShortcutEntry { 1, 28, 3 }));
    EXPECT_EQ(g_clientState.m_spareShortcuts[0], (SShortcutEntry { 2, 7, 0 }));
    mode->ApplyShortcutList(2, data, 2);
    // Both calls together send two messages, and the second value of each repeats the call's last
    // argument, 0 and then 2.
    EXPECT_EQ(values, (std::vector<std::intptr_t> { 5, 0, 6, 2 }));
    EXPECT_EQ(g_clientState.m_shortcutBanks[1][0], SShortcutEntry {});

    host.existingWindows.insert(273);
    host.log.clear();
    mode->OnRecvQuestMark(9, 1, 2, 0, 0);
    mode->OnRecvQuestMark(5, 3, 4, 1, 2);
    // Clears what the two marks logged on arrival, so only the resend is compared. Mark 9 came
    // with zeros as its last two arguments and is not sent again.
    host.log.clear();
    mode->ResendQuestMarks();
    // The minimap drops the markers it shows, then gets the one mark with an icon.
    EXPECT_EQ(host.log, (std::vector<std::string> { "window 273 msg 469", "window 273 msg 468" }));
}

} // namespace
