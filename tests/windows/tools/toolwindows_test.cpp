// The monster information, bank, bargain-sale tool and talk-box trap windows: the monster
// record and its texts, the bank's amount steps, checks and requests, the bargain sale's input
// checks, wire and answer states, and the talk-box trap's hand-over to the game mode.
#include "windows/companions/uimonsterinfownd.h"
#include "windows/tools/uibanknewwnd.h"
#include "windows/tools/uibargainsaletoolwnd.h"
#include "windows/tools/uitalkboxtrapinputwnd.h"

#include "appmode/modemsg.h"
#include "gamedata/formatmsg.h"
#include "gamedata/msgstringtable.h"
#include "infowindowtestsupport.h"
#include "state/clientstate.h"
#include "support/bytewriter.h"
#include "support/manualclock.h"
#include "ui/controls/uibutton.h"
#include "ui/controls/uistatictext.h"
#include "ui/text/uieditctrl.h"
#include "ui/text/uitextviewer.h"
#include "windows/windowsupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <utility>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Base of the bank and bargain fixtures. It loads the message table, so expected texts can be
// fetched by number, and catches outgoing packets in sent.
class ToolWndTest : public ::testing::Test {
protected:
    ToolWndTest()
    {
        LoadMsgStringTable();
        // The span is just a view of the sender's bytes, so each packet is copied. The lambda
        // holds this fixture's address, which is why the destructor has to take the sender away
        // again.
        SetWindowPacketSender(
            [this](std::span<const std::uint8_t> packet) { sent.emplace_back(packet.begin(), packet.end()); });
        // Four different bytes, so an account id written in the wrong byte order would not match
        // the expected packets.
        g_clientState.m_accountId = 0x01020304;
    }
    // The sender, the account id and both balances are global and would otherwise carry over to
    // the next test. Members of derived fixtures, including their windows, are already gone when
    // this runs.
    ~ToolWndTest() override
    {
        SetWindowPacketSender(nullptr);
        g_clientState.m_accountId = 0;
        g_clientState.m_own.m_money = 0;
        g_clientState.m_own.m_bankBalance = 0;
    }
    // Message 6 with a button's id is how a window hears of a press. It goes straight to the
    // window, so it gets there even when the button itself is disabled.
    void Press(UIWindow& window, int id) { window.SendMsg(nullptr, 6, id, 0, 0, 0); }
    // Strips the chat lines down to their text; a test that checks a line's value reads it from
    // the host.
    std::vector<std::string> Lines()
    {
        std::vector<std::string> lines;
        for (const SInfoWndCall& line : host.ChatLines()) {
            lines.push_back(line.text);
        }
        return lines;
    }

    // Windows made in the tests or held by derived fixtures are destroyed before these members, so
    // the host and the view outlive them.
    InfoWndHost host;
    InfoWndGameView view;
    std::vector<Bytes> sent;
};

// Builds a record as it arrives on the wire. Job, size, race and element vary; level 42, hit
// points 123456, defence -7 and magic defence 33 are fixed and are expected as such by the
// decoding test.
Bytes MonsterRecord(std::int16_t job, std::int16_t size, std::uint16_t race, std::int16_t element)
{
    ByteWriter record;
    // The write order is the layout: 20 bytes in front, with the hit points as the one 32-bit
    // field, then nine single bytes, 29 in all. The lead word gets a conspicuous value so that it
    // would be noticed if it leaked into a field.
    record.U16(0xBEEF).I16(job).I16(42).I16(size).I32(123456).I16(-7).U16(race).I16(33).I16(element);
    for (int i = 1; i <= 9; ++i) {
        record.U8(std::uint8_t(i * 10));
    }
    return record.Data();
}

TEST_F(ToolWndTest, MonsterRecordDecodesItsFieldsAndIgnoresTheLeadWord)
{
    const Bytes bytes = MonsterRecord(1002, 1, 3, 23);
    // Has to hold before the next statement, because a span of fixed extent may be built only from
    // exactly that many bytes.
    ASSERT_EQ(bytes.size(), SMonsterInfo::kBytes);
    const SMonsterInfo info
        = SMonsterInfo::Decode(std::span<const std::uint8_t, SMonsterInfo::kBytes>(bytes.data(), SMonsterInfo::kBytes));
    EXPECT_EQ(info.job, 1002);
    EXPECT_EQ(info.level, 42);
    EXPECT_EQ(info.size, 1);
    EXPECT_EQ(info.hp, 123456);
    // A negative value shows that the field is read as signed.
    EXPECT_EQ(info.defence, -7);
    EXPECT_EQ(info.race, 3);
    EXPECT_EQ(info.magicDefence, 33);
    EXPECT_EQ(info.element, 23);
    // First and last value together show that the nine bytes are neither shifted nor cut short: 1
    // x 10 and 9 x 10.
    EXPECT_EQ(info.elementValues[0], 10);
    EXPECT_EQ(info.elementValues[8], 90);
}

TEST_F(ToolWndTest, MonsterTextsExistOnlyInsideTheirTables)
{
    struct SCase {
        int element;
        std::optional<int> msg;
    };
    // The last digit picks the message from 414 on: 23 gives 414 + 3 = 417, 45 gives 414 + 5 =
    // 419, 29 gives 414 + 9 = 423. The digit alone is not enough, since 30 ends in 0 just as 0
    // does and has no text, and neither does a negative element.
    for (const SCase& c : { SCase { 23, 417 }, SCase { 45, 419 }, SCase { 0, 414 }, SCase { 29, 423 },
             SCase { 30, std::nullopt }, SCase { -3, std::nullopt } }) {
        EXPECT_EQ(UIMonsterInfoWnd::ElementMsg(c.element), c.msg) << c.element;
    }
    // Race 9 and size 2 are the last entries of their tables; one step further yields no value
    // instead of a read past the end.
    EXPECT_EQ(UIMonsterInfoWnd::RaceWord(9), "Dragon");
    EXPECT_EQ(UIMonsterInfoWnd::RaceWord(10), std::nullopt);
    EXPECT_EQ(UIMonsterInfoWnd::SizeMsg(2), 445);
    EXPECT_EQ(UIMonsterInfoWnd::SizeMsg(3), std::nullopt);
    // The name is cut at the hash, and a name without one comes back whole.
    EXPECT_EQ(UIMonsterInfoWnd::NameBeforeHash("Slime#12"), "Slime");
    EXPECT_EQ(UIMonsterInfoWnd::NameBeforeHash("Slime"), "Slime");
}

TEST_F(ToolWndTest, EachMonsterWindowKeepsItsOwnRecordAndTarget)
{
    // The target is taken over when a window is created, so changing it for the second window must
    // leave the first at 77001.
    view.monsterTarget = 77001;
    auto first = CreateInfoWindow<UIMonsterInfoWnd>(400, 200);
    view.monsterTarget = 77002;
    auto second = CreateInfoWindow<UIMonsterInfoWnd>(400, 200);
    Bytes record = MonsterRecord(1002, 0, 1, 3);
    first->SendMsg(nullptr, UIMonsterInfoWnd::kRecordMsg, reinterpret_cast<std::intptr_t>(record.data()), 0, 0, 0);
    record = MonsterRecord(1003, 2, 2, 4);
    second->SendMsg(nullptr, UIMonsterInfoWnd::kRecordMsg, reinterpret_cast<std::intptr_t>(record.data()), 0, 0, 0);
    // Overwriting the buffer after both messages shows that the windows decoded the record into
    // their own storage and did not keep the pointer.
    record.assign(record.size(), 0xFF);
    // A null record is ignored; the checks below still find the second window's earlier values.
    second->SendMsg(nullptr, UIMonsterInfoWnd::kRecordMsg, 0, 0, 0, 0);

    EXPECT_EQ(first->GetActorId(), 77001u);
    EXPECT_EQ(second->GetActorId(), 77002u);
    EXPECT_EQ(first->Info().job, 1002);
    EXPECT_EQ(second->Info().job, 1003);
    EXPECT_EQ(second->Info().size, 2);
    Press(*first, 167);
    // The window is deleted by pointer, not by id: both windows have the same id, and just the
    // pressed one may go.
    EXPECT_EQ(host.postDeleted, std::vector<UIWindow*> { first.get() });
}

TEST_F(ToolWndTest, MonsterNameBalloonOnlyOverTheNameAndOnlyForLongNames)
{
    view.monsterTarget = 5;
    auto window = CreateInfoWindow<UIMonsterInfoWnd>(400, 200);
    // At the origin, window and screen coordinates are the same, so the hover points below can be
    // read either way.
    window->Move(0, 0);
    view.actorNames[5] = "Slime#12";
    // This point is over the name, but the short name raises no balloon.
    window->OnMouseHover(200, 35);
    EXPECT_TRUE(host.balloons.empty());
    const std::string longName(60, 'W');
    view.actorNames[5] = longName + "#3";
    // Each point misses the name on one side: x 160 and 260 at a good height, y 30 and 42 at a
    // good x. The long name is already set, so position is the sole reason for silence.
    for (const auto& [x, y] :
        { std::pair { 160, 35 }, std::pair { 260, 35 }, std::pair { 200, 30 }, std::pair { 200, 42 } }) {
        window->OnMouseHover(x, y);
    }
    EXPECT_TRUE(host.balloons.empty());
    // One pixel above the y 42 that missed. The balloon shows the long name without its "#3".
    window->OnMouseHover(200, 41);
    ASSERT_EQ(host.balloons.size(), 1u);
    EXPECT_EQ(host.balloons[0].text, longName);
}

// The window is made in the initializer list, after the base constructor has loaded the texts and
// set the account id.
class BankWndTest : public ToolWndTest {
protected:
    BankWndTest()
        : bank(CreateInfoWindow<UIBank_NewWnd>(280, 153))
    {
    }
    std::string Input() { return bank->Input()->GetText(); }
    // Sets the text directly, so a case can hold input such as "12a" or a number beyond the limit.
    void Type(std::string_view text) { bank->Input()->SetText(text); }

    std::unique_ptr<UIBank_NewWnd, InfoWndDeleter> bank;
};

TEST_F(BankWndTest, StepsStayInsideZeroAndTheLimit)
{
    struct SCase {
        const char* typed;
        int button;
        const char* result;
    };
    // Empty input counts as 0, and stepping down from 0 stays there. 2147483000 plus ten million
    // would pass the limit, so it ends at 2147483647. "12a" counts as 0 as a whole, not as 12,
    // hence 100000 and not 100012.
    for (const SCase& c :
        { SCase { "", UIBank_NewWnd::kDown, "0" }, SCase { "2147483647", UIBank_NewWnd::kUp, "2147483647" },
            SCase { "2147483000", UIBank_NewWnd::kPlus10m, "2147483647" },
            SCase { "12a", UIBank_NewWnd::kPlus100k, "100000" }, SCase { "5", UIBank_NewWnd::kPlus1m, "1000005" },
            SCase { "0", UIBank_NewWnd::kDown, "0" } }) {
        Type(c.typed);
        Press(*bank, c.button);
        EXPECT_EQ(Input(), c.result) << c.typed << " " << c.button;
    }
}

// The layout both bank requests share: id, account id, amount.
Bytes BankPacket(std::uint16_t id, std::uint32_t amount)
{
    ByteWriter packet;
    packet.U16(id).U32(0x01020304).U32(amount);
    return packet.Data();
}

TEST_F(BankWndTest, AmountsAreCheckedInSixtyFourBitsBeforeAnythingIsSent)
{
    constexpr int kMax = 2147483647;
    // A refusal is reported twice with different messages: line goes to the chat and notice stays
    // in the window. An empty input, for instance, gives 2779 and 2781.
    struct SCase {
        int money;
        std::int64_t balance;
        std::string typed;
        int button;
        int line; // 0: accepted
        int notice;
        std::uint32_t amount;
    };
    // The word that stands for the largest possible amount; the cases type it where a number would
    // go.
    const std::string max = GetMsgString(2778);
    // The word resolves to the smaller of what is there and what still fits: 100 in hand and room
    // for 47 deposits 47, and room for 647 withdraws 647 out of 5000. With money at limit - 1,
    // withdrawing 2 gives a sum of limit + 1, which would overflow 32 bits and so has to be
    // compared in 64.
    const SCase cases[] = {
        { 100, kMax - 47, max, UIBank_NewWnd::kDeposit, 0, 0, 47 },
        { kMax - 647, 5000, max, UIBank_NewWnd::kWithdraw, 0, 0, 647 },
        { 0, 10, max, UIBank_NewWnd::kDeposit, 2770, 2780, 0 },
        { 5, kMax, max, UIBank_NewWnd::kDeposit, 2787, 2783, 0 },
        { 5, 0, max, UIBank_NewWnd::kWithdraw, 2770, 2780, 0 },
        { 100, 100, "12a3", UIBank_NewWnd::kDeposit, 2488, 2782, 0 },
        { 100, 100, "0", UIBank_NewWnd::kDeposit, 2769, 2784, 0 },
        { 100, 100, "", UIBank_NewWnd::kWithdraw, 2779, 2781, 0 },
        { 100, 100, "2147483648", UIBank_NewWnd::kDeposit, 2768, 2783, 0 },
        { 100, 100, "101", UIBank_NewWnd::kDeposit, 2456, 2785, 0 },
        { 100, 100, "101", UIBank_NewWnd::kWithdraw, 2455, 2786, 0 },
        { kMax - 1, 100, "2", UIBank_NewWnd::kWithdraw, 2459, 2787, 0 },
        { 100, kMax - 1, "2", UIBank_NewWnd::kDeposit, 2787, 2783, 0 },
        { 100, 100, "60", UIBank_NewWnd::kDeposit, 0, 0, 60 },
    };
    for (const SCase& c : cases) {
        // One window serves all cases, so the logs are emptied for each. The notice is left alone.
        host.managerMessages.clear();
        sent.clear();
        g_clientState.m_own.m_money = c.money;
        g_clientState.m_own.m_bankBalance = c.balance;
        Type(c.typed);
        Press(*bank, c.button);
        const std::string label = c.typed + " " + std::to_string(c.button);
        // The input is emptied whether the request was sent or refused.
        EXPECT_EQ(Input(), "") << label;
        if (c.line == 0) {
            const std::uint16_t id = c.button == UIBank_NewWnd::kDeposit ? 0x09A7 : 0x09A9;
            EXPECT_EQ(sent, std::vector<Bytes> { BankPacket(id, c.amount) }) << label;
            // The final case follows several refusals, so this also shows that an accepted request
            // removes the old notice.
            EXPECT_EQ(bank->GetNotice(), "") << label;
            EXPECT_TRUE(Lines().empty()) << label;
        } else {
            EXPECT_TRUE(sent.empty()) << label;
            EXPECT_EQ(Lines(), std::vector<std::string> { GetMsgString(c.line) }) << label;
            EXPECT_EQ(host.ChatLines().at(0).value, 0x0000FF) << label;
            EXPECT_EQ(bank->GetNotice(), GetMsgString(c.notice)) << label;
        }
    }
}

TEST_F(BankWndTest, TheMaxWordIsNeverCutByTheTypingLimit)
{
    // The limit of 10 is the number of digits in 2147483647. It applies to typing; the word put in
    // by the button has to arrive whole, or it would not be recognised when the amount is checked.
    Press(*bank, UIBank_NewWnd::kMax);
    EXPECT_EQ(Input(), GetMsgString(2778));
    EXPECT_EQ(bank->Input()->GetMaxLength(), 10);
    Press(*bank, UIBank_NewWnd::kCloseButtonId);
    EXPECT_EQ(host.deletedIds, std::vector<int> { UIBank_NewWnd::kWindowId });
}

// The manual clock is in force before the tool is made, because members are initialised in the
// order they are declared.
class BargainWndTest : public ToolWndTest {
protected:
    BargainWndTest()
        : scope(clock)
        , tool(CreateInfoWindow<UIBargainSaleToolWnd>(390, 280))
    {
        // The hour is the fifth number, so this is 1 December 2024, 10:00. The form has no field
        // for a year, and the request test expects 2024 from here.
        clock.SetLocalTime({ 2024, 12, 1, 0, 10, 0, 0, 0 });
    }
    // Fills the lines from the first on. Lines beyond the list keep their text, so a list with one
    // empty string clears just the name.
    void Fill(std::initializer_list<const char*> texts)
    {
        int line = 0;
        for (const char* text : texts) {
            tool->Line(line++)->SetText(text);
        }
    }
    // Kind 0 answers a search with the item's id, where 0 means nothing was found. Kind 1 answers
    // an add and kind 2 a delete, and for both of them 0 means success.
    void Answer(int kind, std::intptr_t a, std::intptr_t b = 0)
    {
        tool->SendMsg(nullptr, UIBargainSaleToolWnd::kAnswerMsg, kind, a, b, 0);
    }
    std::vector<std::string> Results() const { return tool->Viewer()->GetItems(); }
    // The rows joined again: long lines are wrapped at 60 bytes.
    std::string ResultText() const
    {
        std::string text;
        for (const std::string& row : Results()) {
            text += row;
        }
        return text;
    }
    // Begins after the name, which is not part of the lock. One open line is enough for false, so
    // a false result does not prove that all of them are open.
    bool DetailsLocked() const
    {
        for (int line = UIBargainSaleToolWnd::kCount; line < UIBargainSaleToolWnd::kLineCount; ++line) {
            if (!tool->Line(line)->IsDisabled()) {
                return false;
            }
        }
        return true;
    }

    ManualClock clock;
    ScopedClock scope;
    std::unique_ptr<UIBargainSaleToolWnd, InfoWndDeleter> tool;
};

TEST_F(BargainWndTest, InputsAreCheckedInOrderAndNothingIsSentOnAFailure)
{
    // An item has to be found first, so that the refusals below come from the input and not from a
    // missing item.
    Answer(0, 501, 1000);
    struct SCase {
        std::initializer_list<const char*> lines; // name, count, month, day, hour, minute, duration
        int msg;
    };
    // The fifth case fixes the order: the hour is empty and the minute is 99, and the empty field
    // is reported with 2509 before the range error 2510. A duration of 70000 fails because the
    // request has 16 bits for it, at most 65535.
    const SCase cases[] = {
        { { "Apple", "0", "1", "1", "1", "1", "1" }, 2508 },
        { { "Apple", "abc", "1", "1", "1", "1", "1" }, 2508 },
        { { "Apple", "5", "13", "1", "1", "1", "1" }, 2510 },
        { { "Apple", "5", "1", "0", "1", "1", "1" }, 2510 },
        { { "Apple", "5", "1", "1", "", "99", "1" }, 2509 },
        { { "Apple", "5", "1", "1", "1", "60", "1" }, 2510 },
        { { "Apple", "5", "1", "1", "1", "1", "0" }, 2511 },
        { { "Apple", "5", "1", "1", "1", "1", "70000" }, 2511 },
    };
    for (const SCase& c : cases) {
        Fill(c.lines);
        // Emptied before each press, so the single row expected below is this case's message.
        tool->Viewer()->ResetContent();
        Press(*tool, UIBargainSaleToolWnd::kAdd);
        ASSERT_EQ(Results().size(), 1u);
        EXPECT_EQ(Results()[0], GetMsgString(c.msg)) << *std::next(c.lines.begin(), 1);
    }
    EXPECT_TRUE(sent.empty());

    // The accepted edges, midnight as 0:00 and the largest duration. It also proves that the same
    // setup does send when the input is good.
    Fill({ "Apple", "5", "1", "1", "0", "0", "65535" });
    Press(*tool, UIBargainSaleToolWnd::kAdd);
    EXPECT_EQ(sent.size(), 1u);

    sent.clear();
    // Clears the name and leaves the rest, so the search is refused for the name alone.
    Fill({ "" });
    tool->Viewer()->ResetContent();
    Press(*tool, UIBargainSaleToolWnd::kSearch);
    EXPECT_EQ(Results(), std::vector<std::string> { GetMsgString(2512) });
    EXPECT_TRUE(sent.empty());
}

TEST_F(BargainWndTest, RequestsGoOutExactly)
{
    // No item has been found yet, so the delete request carries item id 0.
    Press(*tool, UIBargainSaleToolWnd::kDelete);
    Fill({ "Red_Potion" });
    Press(*tool, UIBargainSaleToolWnd::kSearch);
    // The id is above 2147483647, so it would turn negative if it were handled as a signed 32-bit
    // number on the way to the packet.
    Answer(0, std::intptr_t { 3000000000u }, 50);
    Fill({ "Red_Potion", "7", "12", "31", "23", "0", "2" });
    Press(*tool, UIBargainSaleToolWnd::kAdd);
    Press(*tool, UIBargainSaleToolWnd::kCloseButtonId);

    const std::int64_t start = 1735686000; // 2024-12-31 23:00 UTC
    ByteWriter remove, search, add, close;
    remove.U16(0x09B0).U32(0x01020304).U32(0);
    // The length counts the whole packet: 2 + 2 + 4 + 10 letters = 18, with no terminating zero
    // after the name.
    search.U16(0x09AC).U16(18).U32(0x01020304).Bytes("Red_Potion");
    // Item id, count, start and duration follow the account id; the duration takes two bytes where
    // the others take four.
    add.U16(0x0A3D).U32(0x01020304).U32(3000000000u).U32(7).U32(std::uint32_t(start)).U16(2);
    close.U16(0x09BC).U32(0x01020304);
    EXPECT_EQ(sent, (std::vector<Bytes> { remove.Data(), search.Data(), add.Data(), close.Data() }));
    EXPECT_EQ(tool->GetStartTime(), start);
}

TEST_F(BargainWndTest, AnswersMoveTheWindowThroughItsStates)
{
    // Before any answer there is no item, so the detail lines are locked and adding is off.
    EXPECT_TRUE(DetailsLocked());
    EXPECT_FALSE(tool->IsAddEnabled());
    Fill({ "Apple" });
    Answer(0, 501, 1200);
    EXPECT_FALSE(DetailsLocked());
    EXPECT_TRUE(tool->IsAddEnabled());
    EXPECT_EQ(tool->ItemIdText()->GetFullText(), "501");

    Fill({ "Apple", "3", "12", "31", "23", "0", "2" });
    Press(*tool, UIBargainSaleToolWnd::kAdd);
    Answer(1, 0);
    // The long text is wrapped into several rows, so it is the joined text that is compared next.
    EXPECT_GT(Results().size(), 2u);
    // The end is worked out from the start: 31 December 23:00 plus 2 hours is 1 January 01:00,
    // across the turn of the year.
    EXPECT_EQ(ResultText(), FormatMsg(2514, "Apple", 1200, 3, 12, 31, 23, 0, 1, 1, 1, 0) + GetMsgString(2515));
    EXPECT_TRUE(DetailsLocked());
    // Success locks the lines but keeps what they say, and deleting becomes possible.
    EXPECT_EQ(tool->Line(UIBargainSaleToolWnd::kCount)->GetText(), "3");
    EXPECT_TRUE(tool->IsDeleteEnabled());

    tool->Viewer()->ResetContent();
    // The two failures add one row each. The delete that succeeds then names the item and takes
    // the window back to its empty state, as the checks below show.
    Answer(1, 2);
    Answer(2, 1);
    Answer(2, 0);
    EXPECT_EQ(
        Results(), (std::vector<std::string> { GetMsgString(2517), GetMsgString(2518), FormatMsg(2519, "Apple") }));
    EXPECT_EQ(tool->Line(UIBargainSaleToolWnd::kName)->GetText(), "");
    EXPECT_EQ(tool->Line(UIBargainSaleToolWnd::kCount)->GetText(), "");
    EXPECT_EQ(tool->ItemIdText()->GetFullText(), "");
    EXPECT_FALSE(tool->IsAddEnabled());
    EXPECT_FALSE(tool->IsDeleteEnabled());
    EXPECT_EQ(tool->GetStartTime(), 0);

    Fill({ "Pear", "4" });
    Answer(0, 501);
    tool->Viewer()->ResetContent();
    // A search that finds nothing locks the lines and clears the details even though an item was
    // found just before.
    Answer(0, 0);
    EXPECT_EQ(ResultText(), GetMsgString(2513));
    EXPECT_TRUE(DetailsLocked());
    EXPECT_EQ(tool->Line(UIBargainSaleToolWnd::kCount)->GetText(), "");
    EXPECT_FALSE(tool->IsAddEnabled());
}

// Add and delete are always in sight: without an item they are drawn disabled, not hidden.
TEST_F(BargainWndTest, TheItemButtonsStayInSightWhileDisabled)
{
    // Picks the two buttons from the children by id, which is also what makes the cast to a button
    // valid.
    const auto buttons = [this] {
        std::vector<std::pair<int, bool>> looks; // shown, disabled
        for (UIWindow* child : tool->Children()) {
            if (child->GetId() == UIBargainSaleToolWnd::kAdd || child->GetId() == UIBargainSaleToolWnd::kDelete) {
                looks.emplace_back(child->IsShown(), static_cast<UIButton*>(child)->IsDisabled());
            }
        }
        return looks;
    };
    const std::vector<std::pair<int, bool>> disabled { { 1, true }, { 1, true } };
    const std::vector<std::pair<int, bool>> enabled { { 1, false }, { 1, false } };
    EXPECT_EQ(buttons(), disabled);
    Answer(0, 501, 1200);
    EXPECT_EQ(buttons(), enabled);
    Answer(0, 0);
    EXPECT_EQ(buttons(), disabled);
    // The item is found again first, so the disabled look at the end is the work of the delete
    // answer and not left from the failed search.
    Answer(0, 501, 1200);
    Answer(2, 0);
    EXPECT_EQ(buttons(), disabled);
}

TEST(BargainStartTime, UsesTheDaylightSavingRuleOfTheChosenDate)
{
    const char* old = std::getenv("TZ");
    // Copied because the pointer from getenv may no longer be valid once setenv has changed the
    // variable; afterwards the pointer is used just to tell whether there was a value.
    const std::string saved = old ? old : "";
    setenv("TZ", "Europe/Berlin", 1);
    tzset();
    // Summer time (UTC+2) on the chosen date, whatever the season is now.
    EXPECT_EQ(plat::SystemClock().FromLocal({ 2024, 7, 1, 0, 12, 0, 0, 0 }), 1719828000);
    // Winter time is UTC+1, so noon is 11:00 UTC, while noon in July is 10:00 UTC.
    EXPECT_EQ(plat::SystemClock().FromLocal({ 2024, 1, 1, 0, 12, 0, 0, 0 }), 1704106800);
    // Across the change: 01:00 + 2 h is 04:00 summer time.
    const std::int64_t start = plat::SystemClock().FromLocal({ 2024, 3, 31, 0, 1, 0, 0, 0 });
    // The start, 01:00 winter time, is 00:00 UTC. Two hours later it is 02:00 UTC, and with summer
    // time in force that reads 04:00.
    EXPECT_EQ(plat::SystemClock().LocalTimeAt(start + 7200).hour, 4);
    // A variable that was not set is removed again instead of being left as an empty string; tzset
    // then makes the C library take up the restored zone.
    if (old) {
        setenv("TZ", saved.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
}

TEST_F(ToolWndTest, TalkboxTrapHandsItsOwnRecordAndTextToTheGameMode)
{
    // The game mode reads message 131 as the ground-skill text record.
    std::vector<SGroundSkillTextRequest> requests;
    // The request is copied during the call, text included, so the checks do not depend on the
    // window's record lasting. The cast is limited to the message that carries one.
    host.onModeMsg = [&](int message, std::intptr_t value1, std::intptr_t) {
        if (message == GMSG_REQ_GROUND_SKILL_TEXT) {
            requests.push_back(*reinterpret_cast<const SGroundSkillTextRequest*>(value1));
        }
    };
    auto first = CreateInfoWindow<UITalkboxTrapInputWnd>(280, 120);
    auto second = CreateInfoWindow<UITalkboxTrapInputWnd>(280, 120);
    // The order is skill, cell x, cell y, level. The two records differ in cell and level, so a
    // mix-up between the windows would show.
    const std::int32_t firstRecord[4] = { 125, 10, 20, 5 };
    const std::int32_t secondRecord[4] = { 125, 30, 40, 3 };
    first->SendMsg(nullptr, 68, reinterpret_cast<std::intptr_t>(firstRecord), 0, 0, 0);
    second->SendMsg(nullptr, 68, reinterpret_cast<std::intptr_t>(secondRecord), 0, 0, 0);
    second->Input()->SetText("hello");

    // Neither id belongs to an action here: nothing is sent and the window stays.
    Press(*first, 169);
    Press(*first, 0);
    EXPECT_TRUE(host.modeMessages.empty());
    EXPECT_TRUE(host.postDeleted.empty());
    // Closes without sending. The deletion is merely posted, so the second window still exists and
    // can be used again below.
    Press(*second, 168);
    EXPECT_TRUE(host.modeMessages.empty());
    // An empty text is accepted and sent as it is.
    Press(*first, 167);
    second->Input()->SetText("hello");
    second->SendMsg(nullptr, 0, 0, 0, 0, 0); // Enter presses OK
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].skillId, 125);
    EXPECT_EQ(requests[0].cellX, 10);
    EXPECT_EQ(requests[0].level, 5);
    EXPECT_EQ(requests[0].text, "");
    EXPECT_EQ(requests[1].cellY, 40);
    EXPECT_EQ(requests[1].text, "hello");
    // Three closings in order: the second window by 168, the first by 167, and the second again by
    // Enter.
    EXPECT_EQ(host.postDeleted, (std::vector<UIWindow*> { second.get(), first.get(), second.get() }));
}

} // namespace
