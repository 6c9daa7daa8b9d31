/*
 * Runs packets and replay records for account plans, books, server-opened windows, the buying
 * store, progress bars and chat room titles through the game mode, and checks what reaches the
 * player. Packets go through Run, which clears the logs, delivers the bytes and returns the host's
 * lines; replay records are handed straight to the mode's OnReplay methods. Plan texts come from a
 * static function that is given the time, so they need no packet. Windows and actors are replaced
 * by probes that count calls or keep texts, and the client state the tests change is global, so
 * the fixture resets it.
 */
#include "appbase/language.h"
#include "infopacketfixture.h"
#include "mode/game/handlerwindows.h"
#include "support/bytewriter.h"
#include "ui/controls/chatroominfo.h"
#include "ui/window/uiwindow.h"
#include "world/world.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr std::int32_t kPlanEnd = 1893579630; // 2030-01-02 10:20:30 UTC
// The present lies between the two plan dates, so kPlanEnd is still running and kPlanPast has
// expired.
constexpr std::int64_t kPlanNow = 1700000000;
constexpr std::int32_t kPlanPast = 1600000000;
constexpr std::uint32_t kRoomOwnerId = 2000009;

// The buying store's set-up window: whether its button was added.
class BuyingStoreProbeWnd final : public UIWindow, public IBuyingStoreButton {
public:
    // Counted and not just flagged, so a test can tell that a blocked set-up added no further
    // button.
    void AddBuyingStoreButton() override { ++buttons; }
    int buttons = 0;
};

// An actor that keeps the titles of the chat rooms shown over it.
class RoomTitleProbeActor final : public CGameActor {
public:
    // The id is stored as the actor's m_gid, so that the room record's owner id can lead to this
    // actor.
    explicit RoomTitleProbeActor(std::uint32_t id) { m_gid = static_cast<std::int32_t>(id); }
    bool OnProcess() override { return true; }
    std::intptr_t SendMsg(CGameObject*, int message, std::intptr_t v1, std::intptr_t, std::intptr_t,
        std::intptr_t) override
    {
        // The first value carries a pointer to the room info. The title is kept as a string of its
        // own, so the test does not rely on that pointer after the call.
        if (message == AMSG_CHATROOM_TITLE) {
            titles.push_back(reinterpret_cast<const SChatRoomInfo*>(v1)->title);
        }
        return 0;
    }
    std::vector<std::string> titles;
};

class AccountPlanPacketsTest : public InfoPacketFixture {
protected:
    void SetUp() override
    {
        InfoPacketFixture::SetUp();
        // This must follow the base set-up, which creates the install root and loads a table of
        // plain "m<number>" texts. The two formats replace the texts used for service 3.
        LoadMessages({ { 1124, "days %d" }, { 1125, "%d:%02d:%02d" } });
        language = CreateLanguage(SLanguageConfig {});
        g_Language = language.get();
    }
    void TearDown() override
    {
        // The global is only a borrowed pointer; the language object belongs to the fixture and
        // goes away with it, so the pointer must not outlive the test.
        g_Language = nullptr;
        g_clientState.m_buyShopSlotCount = 0;
        g_clientState.m_own.m_progressBarFlag = 0;
        InfoPacketFixture::TearDown();
    }
    static std::vector<std::uint8_t> Book(std::int32_t id, std::int32_t page)
    {
        return ByteWriter().U16(0x0294).I32(id).I32(page).Data();
    }
    // The fields before the title take 2 + 2 + 4 + 4 + 2 + 2 + 1 = 17 bytes, so a correct length
    // field is 17 plus the title's size. It is passed separately so that a test can make it lie.
    static std::vector<std::uint8_t> RoomRecord(std::uint16_t lengthField, std::string_view title)
    {
        return ByteWriter()
            .U16(201)
            .U16(lengthField)
            .U32(kRoomOwnerId)
            .U32(42)
            .I16(20)
            .I16(3)
            .U8(1)
            .Bytes(title)
            .Data();
    }

    std::unique_ptr<CLanguage> language;
};

TEST_F(AccountPlanPacketsTest, PlanTextsByKindTimeAndRemainingSeconds)
{
    struct Case {
        int service;
        std::int32_t kind;
        std::int32_t end;
        std::int32_t remaining;
        std::string text;
    };
    // For service 0 the kind is a set of bits: 0x8003 holds 1 for the premium plan and 2 for "Exp
    // UP", while 0x20, 0x40 and 0x80 put the PC room grades in front. For service 1, kind 100
    // depends on which times are left: end and remaining give the mixed plan, the end alone the
    // flat one, remaining seconds alone the hourly one. 3725 seconds are 1 hour, 2 minutes and 5
    // seconds. A remaining time of -1 gives no time text even when the end lies ahead.
    const Case cases[] = {
        { 0, 0x8061, kPlanEnd, 0, "(PC방-실버) (PC방-골드) 프리미엄 정액 요금제 (종료일시 : 2030/01/02 )" },
        { 0, 0x8011, kPlanEnd, 3725, "프리미엄 정액 요금제 + Advanced Package" },
        { 0, 0x800F, kPlanEnd, 3725,
            "프리미엄 정액 요금제 + Exp UP + Item UP + Death Down (종료일시 : 2030/01/02 , 남은시간 : 1 시간 2 분 5 초)" },
        { 0, 0x8003, kPlanPast, 61, "프리미엄 정액 요금제 + Exp UP (남은시간 : 0 시간 1 분 1 초)" },
        { 0, 0x8003, kPlanEnd, -1, "프리미엄 정액 요금제 + Exp UP" },
        { 0, 0x80A0, kPlanEnd, 0, "(PC방-실버) (PC방-스페셜) " },
        { 1, 100, kPlanEnd, 3725, "귀하는 혼합요금제 사용자 입니다. (종료일시 : 2030/01/02 , 남은시간 : 1 시간 2 분 5 초)" },
        { 1, 100, kPlanEnd, 0, "귀하는 정액요금제 사용자 입니다. (종료일시 : 2030 년 01 월 02 일 10 시 20 분 30 초)" },
        { 1, 100, kPlanEnd, -1, "" },
        { 1, 100, kPlanPast, 3725, "귀하는 정량요금제 사용자 입니다. (남은시간 : 1 시간 2 분 5 초)" },
        { 1, 100, kPlanPast, 0, "" },
        { 1, 1000, 0, 0, "PC방의 요금제 정보는 요청할 수 없습니다." },
        { 1, 10000, 0, 0, "귀하는 Pelume 2시간 무료요금제 사용자 입니다." },
        { 1, 7, 0, 0, "과금정보 요청에 실패 했습니다." },
        { 3, 1, 86400, 0, "days 2" },
        { 3, 2, 0, 3725, "1:02:05" },
        { 3, 7, 0, 0, "" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CGameMode::BuildAccountPlanText(c.service, c.kind, c.end, c.remaining, kPlanNow), c.text)
            << c.service << " " << c.kind << " " << c.remaining;
    }
}

TEST_F(AccountPlanPacketsTest, AnEmptyPlanTextStillAddsALine)
{
    Info().serviceType = 1;
    // The packet brings no present time, so the clock is set to make kPlanPast an expired end.
    clock.SetUnixTime(kPlanNow);
    // The line has the colour and then nothing: an empty plan text is still sent to the chat.
    EXPECT_EQ(Run(ByteWriter().U16(0x01C1).I32(100).I32(kPlanPast).I32(0).Data()),
        std::vector<std::string> { "chat FFFFFF " });
}

TEST_F(AccountPlanPacketsTest, BooksOpenOnlyWhenTheirFileExists)
{
    // Each book exists in one folder only, so the result of a request shows which folder was
    // searched.
    root->WriteFile("data/book/123.txt", "a book");
    root->WriteFile("data/english/book/125.txt", "another book");
    language->ChooseUserLanguage(0x0409, "english\\");
    std::vector<std::string> opened;
    // The first value is read as text because the window gets the book's number as a string. The
    // lambda refers to a local of the test; the fixture's tear-down drops it.
    host.onWindowMsg = [&](int id, int message, std::intptr_t v1, std::intptr_t v2, std::intptr_t v3, std::intptr_t) {
        opened.push_back(std::to_string(id) + " " + std::to_string(message) + " "
            + reinterpret_cast<const char*>(v1) + " " + std::to_string(v2) + " " + std::to_string(v3));
    };
    const std::vector<std::string> missing { "manager msg 3", "chat 0000FF 책이 없습니다" };

    Info().serviceType = 1;
    EXPECT_EQ(Run(Book(123, 4)), (std::vector<std::string> { "make 106", "window 106 msg 94" }));
    // Window, message, book "123", 270 and the requested page 4. This is checked before the later
    // requests add entries.
    EXPECT_EQ(opened, std::vector<std::string> { "106 94 123 270 4" });
    // Service 1 does not look in the language folder, where book 125 is.
    EXPECT_EQ(Run(Book(125, 1)), missing);

    Info().serviceType = 10;
    EXPECT_EQ(Run(Book(125, 1)), (std::vector<std::string> { "make 106", "window 106 msg 94" }));
    EXPECT_EQ(Run(Book(123, 1)), missing) << "service 10 reads the language folder only";
}

TEST_F(AccountPlanPacketsTest, TheServerOpensAndTogglesWindows)
{
    // Id 0 opens the window without an actor; any other id used here has to belong to one in view.
    EXPECT_EQ(Run(ByteWriter().U16(0x01D4).U32(0).Data()), (std::vector<std::string> { "make 100", "window 100 msg 28" }));
    EXPECT_EQ(Run(ByteWriter().U16(0x01D4).U32(kActorWorldStrangerId).Data()),
        (std::vector<std::string> { "make 100", "window 100 msg 28" }));
    EXPECT_TRUE(Run(ByteWriter().U16(0x01D4).U32(999).Data()).empty()) << "not in view";

    EXPECT_EQ(Run(ByteWriter().U16(0x09B5).Data()), std::vector<std::string> { "make 252" });
    // Once the host reports window 252 as existing, the same packet deletes it instead of making
    // it.
    host.existingWindows.insert(252);
    EXPECT_EQ(Run(ByteWriter().U16(0x09B5).Data()), std::vector<std::string> { "delete 252" });
}

TEST_F(AccountPlanPacketsTest, TheBuyingStoreSetUpOpensOnlyWhenNothingBlocksIt)
{
    BuyingStoreProbeWnd setUp;
    // The host hands out this probe as window 174, so the button call lands on it.
    host.windowObjects[174] = &setUp;
    EXPECT_EQ(Run(ByteWriter().U16(0x0810).U8(1).Data()), std::vector<std::string> { "make 174" });
    // The slot count is held between 2 and 5: a request for 1 gives 2, and one for 9 gives 5.
    EXPECT_EQ(g_clientState.m_buyShopSlotCount, 2);
    EXPECT_EQ(setUp.buttons, 1);
    Run(ByteWriter().U16(0x0810).U8(9).Data());
    EXPECT_EQ(g_clientState.m_buyShopSlotCount, 5);

    // The bytes of packet id 0x0815, low byte first, sent to the server when the set-up cannot go
    // ahead.
    const std::string close = "send 15 08";
    for (const int blocking : { 27, 28, 41 }) {
        // Assigning replaces the whole set, so each round has exactly one blocking window.
        host.existingWindows = { blocking };
        EXPECT_EQ(Run(ByteWriter().U16(0x0810).U8(3).Data()),
            (std::vector<std::string> { "box 메시지 280x120 m587", close }))
            << blocking;
        // The count is taken over before the windows are checked, so it changes even though the
        // set-up is refused.
        EXPECT_EQ(g_clientState.m_buyShopSlotCount, 3);
    }
    host.existingWindows.clear();
    mode->Drag().m_kind = 1;
    // A drag is refused without a message box, unlike an open window.
    EXPECT_EQ(Run(ByteWriter().U16(0x0810).U8(4).Data()), std::vector<std::string> { close });
    EXPECT_EQ(g_clientState.m_buyShopSlotCount, 3) << "a drag ends the set-up before anything changes";
    mode->ClearDrag();
    // Only the two unblocked requests reached the window.
    EXPECT_EQ(setUp.buttons, 2);
}

TEST_F(AccountPlanPacketsTest, TheProgressBarRecordShowsOverThePlayer)
{
    mode->OnReplayProgressBar(ByteWriter().U16(203).U32(0).U32(7).Data());
    // The record gives seconds and the actor gets milliseconds: 7 becomes 7000.
    EXPECT_EQ(actorLog, std::vector<std::string> { "msg 82 7000 0 0 0" });
    EXPECT_EQ(g_clientState.m_own.m_progressBarFlag, 1);

    actorLog.clear();
    mode->OnReplayProgressBar(ByteWriter().U16(203).U32(0).U32(0xFFFFFFFF).Data());
    // 0xFFFFFFFF seconds times 1000 does not fit, so the time is held at the largest signed 32-bit
    // value.
    EXPECT_EQ(actorLog, std::vector<std::string> { "msg 82 2147483647 0 0 0" }) << "the longest bar";

    actorLog.clear();
    // Cleared by hand, as the 1 left by the earlier records would hide whether this one sets it.
    g_clientState.m_own.m_progressBarFlag = 0;
    // A fresh world has no player, so neither the message nor the flag may follow.
    mode->SetWorld(std::make_unique<CWorld>());
    mode->OnReplayProgressBar(ByteWriter().U16(203).U32(0).U32(7).Data());
    EXPECT_TRUE(actorLog.empty());
    EXPECT_EQ(g_clientState.m_own.m_progressBarFlag, 0) << "no player";
}

// The title runs to the record's length field, but never past the record's own end, and is
// cut to 60 bytes without splitting a character.
TEST_F(AccountPlanPacketsTest, TheChatRoomRecordTrustsItsLengthOnlyWithinTheRecord)
{
    // The world owns the actor; the pointer stays usable as long as this world is in place.
    auto* owner = static_cast<RoomTitleProbeActor*>(
        mode->World()->AddActor(std::make_unique<RoomTitleProbeActor>(kRoomOwnerId)));
    // The single leading letter puts the two-byte characters at odd offsets, so a cut at 60 would
    // split the 30th. The title must end after the 29th: 1 + 2 * 29 = 59 bytes.
    std::string korean = "a";
    for (int n = 0; n < 35; ++n) {
        korean += "가";
    }
    struct Case {
        std::uint16_t lengthField;
        std::string title;
        std::string shown;
    };
    // In turn: an exact length, one that cuts the title to three bytes, one far beyond the record,
    // one smaller than the 17 bytes before the title, which must give an empty title, and one for
    // the 60-byte limit.
    const Case cases[] = {
        { 17 + 5, "Trade", "Trade" },
        { 17 + 3, "Trade", "Tra" },
        { 900, "Trade", "Trade" },
        { 4, "Trade", "" },
        { static_cast<std::uint16_t>(17 + korean.size()), korean, korean.substr(0, 59) },
    };
    for (const Case& c : cases) {
        owner->titles.clear();
        const std::vector<std::uint8_t> record = RoomRecord(c.lengthField, c.title);
        // A heap copy of exactly the record, so that a read past it is caught.
        const auto copy = std::make_unique<std::uint8_t[]>(record.size());
        std::copy(record.begin(), record.end(), copy.get());
        mode->OnReplayChatRoomTitle(std::span<const std::uint8_t>(copy.get(), record.size()));
        // Comparing the whole list also shows that one record sends exactly one title, even an
        // empty one.
        EXPECT_EQ(owner->titles, std::vector<std::string> { c.shown }) << c.lengthField;
    }
    EXPECT_EQ(mode->chatRoomOwners.at(42), kRoomOwnerId);

    mode->chatRoomOwners.clear();
    // Only 12 bytes, ending after the room id, with a length field of 22. The owner is still
    // stored under the room, although the record has no title and no actor has id 77.
    mode->OnReplayChatRoomTitle(ByteWriter().U16(201).U16(22).U32(77).U32(43).Data());
    EXPECT_EQ(mode->chatRoomOwners.at(43), 77u) << "an owner out of view is still remembered";
}

} // namespace
