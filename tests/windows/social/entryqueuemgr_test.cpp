// The entry-queue manager: the queue list the scripts fill, the server's replies and the four
// requests.
#include "windows/social/entryqueuemgr.h"

#include "gamedata/guildinfo.h"
#include "gamedata/mainlua.h"
#include "infowindowtestsupport.h"
#include "interfacepictures.h"
#include "loginflowtestsupport.h"
#include "net/connection.h"
#include "nlib/replayblock.h"
#include "state/clientstate.h"
#include "state/clientstatehooks.h"
#include "state/mappropertymgr.h"
#include "support/mainluascope.h"
#include "support/manualclock.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/text/uitextviewer.h"
#include "windows/hud/uibuttonsofbasicwnd.h"
#include "windows/hud/uimenuiconwnd.h"
#include "windows/social/uientryqueuehelpwnd.h"
#include "windows/social/uientryqueuerequestwnd.h"
#include "windows/social/uientryqueuestandbywnd.h"
#include "windows/social/uientryqueuewnd.h"
#include "windows/windowsupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// A 17-argument call of AddEntryQueue with the id, the name and the display name given.
std::string AddCall(int id, const std::string& name, const std::string& displayName = "Shown")
{
    return "AddEntryQueue(" + std::to_string(id) + ", '" + name + "', '" + displayName
        + "', 3.9, 5, 1, 2, 3, 260, 2, 10, 20, 't1', 't2', 't3', 't4', 'img.bmp')\n";
}

Bytes Packet(std::initializer_list<std::uint8_t> head, std::size_t length)
{
    Bytes bytes(head);
    bytes.resize(length, 0);
    return bytes;
}

void Put(Bytes& bytes, std::size_t offset, std::string_view text)
{
    std::copy(text.begin(), text.end(), bytes.begin() + std::ptrdiff_t(offset));
}

class EntryQueueTest : public ::testing::Test {
protected:
    EntryQueueTest()
    {
        SetMainLuaFunction("AddEntryQueue", &LuaAddEntryQueue);
        lua = std::make_unique<MainLuaScope>();
        SetWindowPacketSender([this](std::span<const std::uint8_t> packet) { sent.emplace_back(packet.begin(), packet.end()); });
        SetWindowMsgBoxHook([this](const SWindowMsgBox& box) {
            boxes.emplace_back(box.text);
            return kMsgBoxAnswerClosed;
        });
    }
    ~EntryQueueTest() override
    {
        CEntryQueueMgr::DestroyInstance();
        SetWindowMsgBoxHook(nullptr);
        SetWindowPacketSender(nullptr);
        lua.reset();
        SetMainLuaFunction("AddEntryQueue", nullptr);
    }

    // Makes the manager with a list script that adds these calls.
    void Create(const std::string& calls)
    {
        ASSERT_EQ(lua->Run("function ReadEntryQueueList()\n" + calls + "end"), "");
        ASSERT_TRUE(CEntryQueueMgr::CreateInstance());
    }
    CEntryQueueMgr& Mgr() { return *g_EntryQueueMgr; }
    // The manager with queue 1 ("queue1", shown "One") and queue 2 in hand; windows 157, 209
    // and 210 can be made.
    void CreateWithQueues()
    {
        Create(AddCall(2, "queue2", "Two") + AddCall(1, "queue1", "One"));
        for (const int id : { 157, 209, 210 }) {
            host.factories[id] = [] { return static_cast<UIWindow*>(new InfoWndRecorder); };
        }
    }
    bool IsOpen(int id) { return host.GetWindow(id) != nullptr; }
    std::vector<SInfoWndCall> TakeLines()
    {
        std::vector<SInfoWndCall> lines = host.ChatLines();
        host.managerMessages.clear();
        return lines;
    }
    std::vector<std::string> TakeBoxes() { return std::exchange(boxes, {}); }

    LoginFlowMessageTable messages;
    InfoWndHost host;
    std::unique_ptr<MainLuaScope> lua;
    std::vector<Bytes> sent;
    std::vector<std::string> boxes;
};

TEST_F(EntryQueueTest, TheScriptFillsEveryFieldOfARecord)
{
    Create(AddCall(7, "queue7", "Seven"));
    ASSERT_EQ(g_entryQueueList.size(), 1u);
    const SEntryQueueInfo& q = *g_entryQueueList.at(7);
    EXPECT_EQ(q.id, 7);
    EXPECT_EQ(q.name, "queue7");
    EXPECT_EQ(q.displayName, "Seven");
    EXPECT_EQ(q.memberLimit, 3); // 3.9 truncated
    EXPECT_EQ(q.secondCount, 5);
    EXPECT_EQ(q.reserved[0], 1);
    EXPECT_EQ(q.reserved[1], 2);
    EXPECT_EQ(q.reserved[2], 3);
    EXPECT_EQ(q.reserved[3], 4); // low 8 bits of 260
    EXPECT_EQ(q.ruleKind, 2);
    EXPECT_EQ(q.ruleValue1, 10);
    EXPECT_EQ(q.ruleValue2, 20);
    EXPECT_EQ(q.text1, "t1");
    EXPECT_EQ(q.text2, "t2");
    EXPECT_EQ(q.text3, "t3");
    EXPECT_EQ(q.text4, "t4");
    EXPECT_EQ(q.imageName, "img.bmp");
}

// Long texts are cut to 259 bytes without splitting a double-byte character; a duplicate id
// keeps its first record.
TEST_F(EntryQueueTest, LongTextsAreCutOnACharacterBoundaryAndDuplicatesKeepTheFirst)
{
    std::string pairs;
    for (int i = 0; i < 150; ++i) {
        pairs += "가";
    }
    Create(AddCall(1, "a" + pairs) + AddCall(2, "ab" + pairs) + AddCall(1, "second"));
    ASSERT_EQ(g_entryQueueList.size(), 2u);
    EXPECT_EQ(g_entryQueueList.at(1)->name.size(), 259u);
    EXPECT_EQ(g_entryQueueList.at(2)->name.size(), 258u);
    EXPECT_EQ(g_entryQueueList.at(2)->name.substr(256), "\xB0\xA1");
}

// A string where a number belongs raises inside the script and enters nothing; a missing list
// function still makes the manager; a manager made again holds no record of the last one.
TEST_F(EntryQueueTest, BadScriptsLeaveTheListCleanAndARemadeManagerHoldsNoStaleRecord)
{
    Create(AddCall(4, "four"));
    const std::string error = lua->Run("AddEntryQueue(5, 'five', 'Five', 'x', 5, 1, 2, 3, 4, 2, 10, 20, 't1', "
                                       "'t2', 't3', 't4', 'img.bmp')");
    EXPECT_NE(error.find("bad argument #4"), std::string::npos) << error;
    EXPECT_NE(lua->Run("AddEntryQueue(6, 'six')"), "");
    EXPECT_EQ(g_entryQueueList.size(), 1u);
    EXPECT_FALSE(CEntryQueueMgr::CreateInstance());

    Mgr().SetCurrentQueue(4);
    CEntryQueueMgr::DestroyInstance();
    EXPECT_TRUE(g_entryQueueList.empty());
    ASSERT_EQ(lua->Run("ReadEntryQueueList = nil"), "");
    ASSERT_TRUE(CEntryQueueMgr::CreateInstance());
    EXPECT_TRUE(g_entryQueueList.empty());
    EXPECT_EQ(Mgr().CurrentQueue(), nullptr);
    EXPECT_FALSE(Mgr().IsWaiting());
}


// Every reply result that shows a box, and those that show none.
TEST_F(EntryQueueTest, ReplyResultsShowTheirBoxes)
{
    CreateWithQueues();
    struct SCase {
        int reply; // 0: apply result, 1: cancel result, 2: reply result
        std::uint8_t result;
        const char* box; // null: none
    };
    const SCase cases[] = { { 0, 2, "m2100" }, { 0, 5, "m2103" }, { 0, 8, "m2106" }, { 0, 9, "m2108" },
        { 0, 10, "m2107" }, { 0, 15, "m2109" }, { 0, 0, nullptr }, { 0, 11, nullptr }, { 0, 14, nullptr },
        { 0, 16, nullptr }, { 1, 1, "m2110" }, { 1, 3, "m2111" }, { 1, 11, "m2112" }, { 1, 14, "m2113" },
        { 1, 0, nullptr }, { 2, 3, "m2111" }, { 2, 11, "m2112" }, { 2, 1, nullptr } };
    for (const SCase& c : cases) {
        IEntryQueuePackets& packets = Mgr();
        if (c.reply == 0) {
            packets.OnApplyResult(c.result, "queue1");
        } else if (c.reply == 1) {
            packets.OnCancelResult(c.result);
        } else {
            packets.OnReplyResult(c.result);
        }
        EXPECT_EQ(TakeBoxes(), c.box ? std::vector<std::string> { c.box } : std::vector<std::string> {})
            << c.reply << " " << int(c.result);
    }
}

// An accepted application toggles the stand-by window and still starts the waiting when it
// closes it; every cancel result adds the red line and forgets the queue, 1 and 14 end the
// waiting.
TEST_F(EntryQueueTest, ApplyAndCancelKeepTheWaitingAndTheQueueInStep)
{
    CreateWithQueues();
    IEntryQueuePackets& packets = Mgr();
    Mgr().SetCurrentQueue(1);
    packets.OnApplyResult(1, "a-name-longer-than-twenty-three");
    EXPECT_TRUE(IsOpen(209));
    EXPECT_TRUE(Mgr().IsWaiting());
    EXPECT_EQ(Mgr().LastQueueName(), "a-name-longer-than-twen");
    EXPECT_EQ(TakeLines(), (std::vector<SInfoWndCall> { { 0, "[One]m2099", 0x4763FF } }));
    Mgr().SetWaiting(false);
    packets.OnApplyResult(1, "queue1");
    EXPECT_FALSE(IsOpen(209));
    EXPECT_TRUE(Mgr().IsWaiting());
    EXPECT_EQ(TakeLines().size(), 1u);

    for (const std::uint8_t result : { 0, 3, 11 }) {
        Mgr().SetCurrentQueue(1);
        packets.OnCancelResult(result);
        EXPECT_TRUE(Mgr().IsWaiting()) << int(result);
        EXPECT_EQ(Mgr().CurrentQueueId(), std::nullopt);
        EXPECT_EQ(TakeLines(), (std::vector<SInfoWndCall> { { 0, "[One]m2114", 0x0000FF } })) << int(result);
    }
    for (const std::uint8_t result : { 1, 14 }) {
        host.MakeWindow(209);
        Mgr().SetWaiting(true);
        packets.OnCancelResult(result);
        EXPECT_FALSE(IsOpen(209)) << int(result);
        EXPECT_FALSE(Mgr().IsWaiting()) << int(result);
        EXPECT_EQ(TakeLines(), (std::vector<SInfoWndCall> { { 0, "[]m2114", 0x0000FF } })) << int(result);
    }
    TakeBoxes();
}

// The waiting reply opens the stand-by window, finds its queue by the exact name and closes the
// apply window; the offer toggles the request window; the reset forgets everything.
TEST_F(EntryQueueTest, WaitingOfferAndResetOpenAndCloseTheirWindows)
{
    CreateWithQueues();
    IEntryQueuePackets& packets = Mgr();
    host.MakeWindow(157);
    packets.OnWaiting("queue", 3);
    EXPECT_EQ(Mgr().CurrentQueueId(), std::nullopt);
    packets.OnWaiting("queue2", 3);
    EXPECT_EQ(Mgr().CurrentQueueId(), 2);
    EXPECT_TRUE(Mgr().IsWaiting());
    EXPECT_TRUE(IsOpen(209));
    EXPECT_FALSE(IsOpen(157));

    packets.OnReady("queue2", "offer");
    EXPECT_TRUE(IsOpen(210));
    EXPECT_EQ(Mgr().OfferName(), "offer");
    EXPECT_EQ(TakeLines(), (std::vector<SInfoWndCall> { { 0, "[Two]m2115", 0x4763FF } }));
    packets.OnReady("queue2", "offer");
    EXPECT_FALSE(IsOpen(210));
    EXPECT_TRUE(TakeLines().empty());

    packets.OnReset();
    EXPECT_EQ(Mgr().CurrentQueueId(), std::nullopt);
    EXPECT_FALSE(Mgr().IsWaiting());
    EXPECT_TRUE(TakeBoxes().empty());
}

// The four requests byte for byte; without a queue in hand their names are zeros. A decline
// ends the waiting, an entry does not.
TEST_F(EntryQueueTest, RequestsAreSentWithTheirTableLengths)
{
    CreateWithQueues();
    Mgr().SetOfferName("offer-name-longer-than-23-bytes");
    Mgr().SetCurrentQueue(1);
    Mgr().SetWaiting(true);
    Mgr().SendApply(CEntryQueueMgr::kApplyGuild, "queue1");
    Mgr().SendCancel();
    Mgr().SendAnswer(CEntryQueueMgr::kAnswerEnter);
    EXPECT_TRUE(Mgr().IsWaiting());
    Mgr().SendQueueRequest();
    Mgr().SetCurrentQueue(std::nullopt);
    Mgr().SendAnswer(CEntryQueueMgr::kAnswerDecline);
    EXPECT_FALSE(Mgr().IsWaiting());
    Mgr().SendCancel();

    Bytes apply = Packet({ 0xD7, 0x08, 4, 0 }, 28);
    Put(apply, 4, "queue1");
    Bytes cancel = Packet({ 0xDA, 0x08 }, 26);
    Put(cancel, 2, "queue1");
    Bytes enter = Packet({ 0xE0, 0x08, 1 }, 51);
    Put(enter, 3, "queue1");
    Put(enter, 27, "offer-name-longer-than-");
    Bytes request = Packet({ 0x0A, 0x09 }, 26);
    Put(request, 2, "queue1");
    Bytes decline = Packet({ 0xE0, 0x08, 2 }, 51);
    Put(decline, 27, "offer-name-longer-than-");
    const Bytes emptyCancel = Packet({ 0xDA, 0x08 }, 26);
    EXPECT_EQ(sent, (std::vector<Bytes> { apply, cancel, enter, request, decline, emptyCancel }));
}

// The battle-field buttons of the menu icon bar and of the basic interface: the apply window
// opens and closes as the other windows of the bars do; while waiting, the queue is asked.
TEST_F(EntryQueueTest, TheBattleFieldButtonsToggleTheApplyWindowOrAskForTheQueue)
{
    constexpr int kBattleButton = 359;
    CreateWithQueues();
    SetEntryQueueRequest(&Mgr());
    const auto menuBar = CreateInfoWindow<UIMenuIconWnd>(220, 197);
    const auto buttons = CreateInfoWindow<UIButtonsOfBasicWnd>(220, 30);
    for (UIWindow* bar : std::initializer_list<UIWindow*> { menuBar.get(), buttons.get() }) {
        SCOPED_TRACE(typeid(*bar).name());
        Mgr().SetWaiting(false);
        bar->SendMsg(nullptr, 6, kBattleButton, 0, 0, 0);
        EXPECT_TRUE(IsOpen(157));
        bar->SendMsg(nullptr, 6, kBattleButton, 0, 0, 0);
        EXPECT_FALSE(IsOpen(157));

        Mgr().SetCurrentQueue(1);
        Mgr().SetWaiting(true);
        sent.clear();
        bar->SendMsg(nullptr, 6, kBattleButton, 0, 0, 0);
        EXPECT_FALSE(IsOpen(157));
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0][0], 0x0A);
        EXPECT_EQ(sent[0][1], 0x09);
    }
    SetEntryQueueRequest(nullptr);
}

// The requests the queue, quest and status windows send take these lengths from the table.
TEST(WindowRequestLengths, MatchThePacketLayouts)
{
    const std::pair<std::uint16_t, int> lengths[] = { { 0x08D7, 28 }, { 0x08DA, 26 }, { 0x08E0, 51 },
        { 0x090A, 26 }, { 0x02B6, 7 }, { 0x0A16, 26 }, { 0x0A19, 2 } };
    for (const auto& [id, length] : lengths) {
        EXPECT_EQ(CConnection::GetPacketSize(id), length) << std::hex << id;
    }
}

// Left alone, the offer is declined from the frame step between 19.0 and 19.1 s after the
// window opened (1 ms frames, a clock that starts at 0); OK enters instead.
TEST_F(EntryQueueTest, TheRequestWindowDeclinesByItselfAfterNineteenSeconds)
{
    ManualClock clock(0);
    ScopedClock scopedClock(clock);
    CreateWithQueues();
    Mgr().SetCurrentQueue(1);
    Mgr().SetOfferName("offer");
    Mgr().SetWaiting(true);
    host.MakeWindow(209);
    auto* request = new UIEntryQueueRequestWnd;
    request->Init();
    host.windows[UIEntryQueueRequestWnd::kWindowId] = request;
    std::uint32_t declinedAt = 0;
    while (IsOpen(210) && clock.Ms32() < 30000) {
        request->OnProcess();
        declinedAt = clock.Ms32();
        clock.AdvanceMs(1);
    }
    EXPECT_GE(declinedAt, 19000u);
    EXPECT_LT(declinedAt, 19100u);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0][2], CEntryQueueMgr::kAnswerDecline);
    EXPECT_FALSE(IsOpen(209));
    EXPECT_FALSE(Mgr().IsWaiting());
    EXPECT_TRUE(TakeLines().empty());

    Mgr().SetWaiting(true);
    request = new UIEntryQueueRequestWnd;
    request->Init();
    host.windows[UIEntryQueueRequestWnd::kWindowId] = request;
    request->SendMsg(nullptr, 6, UIEntryQueueRequestWnd::kOkButton, 0, 0, 0);
    EXPECT_FALSE(IsOpen(210));
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1][2], CEntryQueueMgr::kAnswerEnter);
    EXPECT_TRUE(Mgr().IsWaiting());
    EXPECT_EQ(TakeLines(), (std::vector<SInfoWndCall> { { 0, "m2132", 0x64FFFF } }));
}

// The waiting reply fills the stand-by window; its cancel button asks the server and stays,
// its close button leaves the character waiting.
TEST_F(EntryQueueTest, TheStandByWindowShowsTheWaitAndCancelsThroughTheServer)
{
    CreateWithQueues();
    host.factories[209] = [] {
        auto* window = new UIEntryQueueStandByWnd;
        window->Init();
        return static_cast<UIWindow*>(window);
    };
    Mgr().OnWaiting("queue2", 12);
    auto* standBy = dynamic_cast<UIEntryQueueStandByWnd*>(host.GetWindow(209));
    ASSERT_NE(standBy, nullptr);
    EXPECT_EQ(standBy->GetQueueName(), "queue2");
    EXPECT_EQ(standBy->GetFirst(), 8); // member limit 3 + second count 5
    EXPECT_EQ(standBy->GetSecond(), 12);
    EXPECT_EQ(standBy->GetLine(0), "m2136");

    Mgr().OnWaiting("queue2", -1);
    EXPECT_EQ(standBy->GetSecond(), -1) << "the place is a signed number";

    standBy->SendMsg(nullptr, 6, UIEntryQueueStandByWnd::kCancelWaitingButton, 0, 0, 0);
    EXPECT_TRUE(IsOpen(209));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0][0], 0xDA);
    standBy->SendMsg(nullptr, 6, UIEntryQueueStandByWnd::kCloseButton, 0, 0, 0);
    EXPECT_FALSE(IsOpen(209));
    EXPECT_TRUE(Mgr().IsWaiting());
}

// The request, stand-by and help windows take their buttons from the interface folder, and
// their viewers wrap lines at 38 bytes.
TEST_F(EntryQueueTest, QueueDialogsTakeInterfaceButtonsAndWrapAt38Bytes)
{
    const LoginFlowMessageTable formats({ { 2126, "%s" } });
    const InterfacePictures pictures;
    for (const char* name : { "btn_ok.bmp", "btn_cancel.bmp", "cancel_waiting.bmp", "btn_close.bmp" }) {
        pictures.Write(name, 40, 20);
    }
    Create(AddCall(1, "queue1", std::string(45, 'a')));
    Mgr().SetCurrentQueue(1);
    std::unique_ptr<UIEntryQueueRequestWnd, LoginFlowWindowDeleter> request(new UIEntryQueueRequestWnd);
    request->Init();
    std::unique_ptr<UIEntryQueueStandByWnd, LoginFlowWindowDeleter> standBy(new UIEntryQueueStandByWnd);
    standBy->Init();
    std::unique_ptr<UIEntryQueueHelpWnd, LoginFlowWindowDeleter> help(new UIEntryQueueHelpWnd);
    help->Create(280, 280);
    const auto buttons = [](const UIWindow& window) {
        std::vector<std::string> names;
        for (const UIWindow* child : window.Children()) {
            if (const auto* button = dynamic_cast<const UIBitmapButton*>(child); button && button->GetId() <= 1) {
                names.push_back(button->GetBitmapName(0));
            }
        }
        return names;
    };
    EXPECT_EQ(buttons(*request),
        (std::vector<std::string> { "유저인터페이스\\btn_ok.bmp", "유저인터페이스\\btn_cancel.bmp" }));
    EXPECT_EQ(buttons(*standBy),
        (std::vector<std::string> { "유저인터페이스\\cancel_waiting.bmp", "유저인터페이스\\btn_close.bmp" }));
    EXPECT_EQ(buttons(*help), (std::vector<std::string> { "유저인터페이스\\btn_close.bmp" }));

    const UITextViewer* viewer = nullptr;
    for (UIWindow* child : request->Children()) {
        viewer = viewer ? viewer : dynamic_cast<const UITextViewer*>(child);
    }
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->GetItems().front(), std::string(38, 'a'));
}

// The apply window lists one row per display name (the lower id), shows the values of the
// queue in hand, refuses by the party and guild checks in order, and after a yes applies for
// the queue it finds again by id.
TEST_F(EntryQueueTest, TheApplyWindowChecksThenAppliesForTheQueueFoundAgain)
{
    LoginFlowMessageTable formats({ { 2150, "%d+%d" }, { 2153, "%d..%d" }, { 2152, "=%d" } });
    Create(AddCall(5, "five", "Same") + AddCall(3, "three", "Same") + AddCall(9, "nine", "Other")
        + "AddEntryQueue(12, 'twelve', 'Rule', 2, 0, 0, 0, 0, 0, 3, 7, 8, 'a', 'b', 'c', 'd', 'e.bmp')\n");
    host.factories[UIEntryQueueWnd::kWindowId] = [] { return static_cast<UIWindow*>(new UIEntryQueueWnd); };
    host.MakeWindow(UIEntryQueueWnd::kWindowId);
    auto& apply = dynamic_cast<UIEntryQueueWnd&>(*host.GetWindow(UIEntryQueueWnd::kWindowId));
    apply.Create(350, 350);
    EXPECT_EQ(apply.List()->GetItems(), (std::vector<std::string> { "Same", "Other", "Rule" }));
    EXPECT_EQ(apply.List()->GetQueueId(0), 3);
    EXPECT_EQ(Mgr().CurrentQueueId(), 3);
    EXPECT_EQ(apply.GetValueText(2), "3+5");
    apply.SendMsg(nullptr, UIEntryQueueListBox::kRowChosenMsg, 0, 2, 0, 0);
    EXPECT_EQ(Mgr().CurrentQueueId(), 12);
    EXPECT_EQ(apply.GetValueText(3), "7..8");
    EXPECT_EQ(apply.GetValueText(1), "d");
    apply.SendMsg(nullptr, UIEntryQueueListBox::kRowChosenMsg, 0, 7, 0, 0);
    EXPECT_EQ(Mgr().CurrentQueueId(), 12);

    // Party: none, not the leader, more online members than the limit (2), then allowed.
    SMemberInfo member;
    member.m_valid = 1;
    struct SCase {
        int button;
        std::function<void()> arrange;
        const char* box;
    };
    const SCase cases[] = {
        { UIEntryQueueWnd::kPartyButton, [] {}, "m2157" },
        { UIEntryQueueWnd::kPartyButton, [&] { for (const char* name : { "a", "b", "c" }) { member.m_name = name; g_clientState.m_partyList.push_back(member); } }, "m2158" },
        { UIEntryQueueWnd::kPartyButton, [] { g_clientState.m_isPartyLeader = 1; }, "m2159" },
        { UIEntryQueueWnd::kPartyButton, [] { g_clientState.m_partyList.back().m_isOffline = 1; }, "m2147" },
        { UIEntryQueueWnd::kGuildButton, [] {}, "m2160" },
        { UIEntryQueueWnd::kGuildButton, [] { g_GuildInfo.m_guildId = 4; }, "m2161" },
        { UIEntryQueueWnd::kGuildButton, [] { g_GuildInfo.m_isMaster = 1; g_GuildInfo.m_onlineMemberCount = 3; }, "m2162" },
        { UIEntryQueueWnd::kGuildButton, [] { g_GuildInfo.m_onlineMemberCount = 2; }, "m2148" },
        { UIEntryQueueWnd::kAloneButton, [] {}, "m2146" },
    };
    for (const SCase& c : cases) {
        c.arrange();
        TakeBoxes();
        apply.SendMsg(nullptr, 6, c.button, 0, 0, 0);
        const std::vector<std::string> asked = TakeBoxes();
        ASSERT_EQ(asked.size(), 1u) << c.box;
        EXPECT_NE(asked[0].find(c.box), std::string::npos) << asked[0];
    }
    EXPECT_TRUE(sent.empty()); // every box was closed, none said yes

    int answers = 0;
    SetWindowMsgBoxHook([&](const SWindowMsgBox& box) {
        ++answers;
        EXPECT_EQ(std::string(box.text), "Rule m2146");
        return answers == 1 ? kMsgBoxAnswerYes : (Mgr().OnReset(), kMsgBoxAnswerYes);
    });
    apply.SendMsg(nullptr, 6, UIEntryQueueWnd::kAloneButton, 0, 0, 0);
    apply.SendMsg(nullptr, 6, UIEntryQueueWnd::kAloneButton, 0, 0, 0);
    ASSERT_EQ(sent.size(), 1u); // the reset inside the second box leaves nothing to apply for
    Bytes expected = Packet({ 0xD7, 0x08, 1, 0 }, 28);
    Put(expected, 4, "twelve");
    EXPECT_EQ(sent[0], expected);

    g_clientState.m_partyList.clear();
    g_clientState.m_isPartyLeader = 0;
    g_GuildInfo.m_guildId = 0;
    g_GuildInfo.m_isMaster = 0;
    g_GuildInfo.m_onlineMemberCount = 0;
}

// The map's property 19 refuses before the timed state 668, and both before the button's own
// checks; without a game mode the timed state refuses nothing.
TEST_F(EntryQueueTest, TheMapAndTheTimedStateRefuseFirst)
{
    Create(AddCall(1, "one", "One"));
    host.factories[UIEntryQueueWnd::kWindowId] = [] { return static_cast<UIWindow*>(new UIEntryQueueWnd); };
    auto& apply = dynamic_cast<UIEntryQueueWnd&>(*host.MakeWindow(UIEntryQueueWnd::kWindowId));
    apply.Create(350, 350);
    ASSERT_TRUE(CMapPropertyMgr::CreateInstance());
    g_MapPropertyMgr->SetProperty(g_clientState.m_mapNumber, 19, 1);
    auto view = std::make_unique<InfoWndGameView>();
    view->timedStates = { 668 };
    struct SCase {
        const char* what;
        std::function<void()> arrange;
        const char* box;
    };
    const SCase cases[] = {
        { "map first", [] {}, "m2155" },
        { "then the timed state", [] { g_MapPropertyMgr->SetProperty(g_clientState.m_mapNumber, 19, 0); }, "m2156" },
        { "then the party", [&] { view->timedStates.clear(); }, "m2157" },
        { "no game mode", [&] { view->timedStates = { 668 }; view.reset(); }, "m2157" },
    };
    for (const SCase& c : cases) {
        c.arrange();
        TakeBoxes();
        apply.SendMsg(nullptr, 6, UIEntryQueueWnd::kPartyButton, 0, 0, 0);
        const std::vector<std::string> asked = TakeBoxes();
        ASSERT_EQ(asked.size(), 1u) << c.what;
        EXPECT_EQ(asked[0], c.box) << c.what;
    }
    CMapPropertyMgr::DestroyInstance();
}

// Without any queue the party and guild checks still refuse, up to the member-limit checks,
// which need a queue; past them nothing is asked and nothing is sent.
TEST_F(EntryQueueTest, WithoutAQueueTheChecksStopBeforeTheMemberLimits)
{
    Create("");
    host.factories[UIEntryQueueWnd::kWindowId] = [] { return static_cast<UIWindow*>(new UIEntryQueueWnd); };
    auto& apply = dynamic_cast<UIEntryQueueWnd&>(*host.MakeWindow(UIEntryQueueWnd::kWindowId));
    apply.Create(350, 350);
    SMemberInfo member;
    member.m_valid = 1;
    struct SCase {
        int button;
        std::function<void()> arrange;
        std::vector<std::string> boxes;
    };
    const SCase cases[] = {
        { UIEntryQueueWnd::kPartyButton, [] {}, { "m2157" } },
        { UIEntryQueueWnd::kPartyButton, [&] { g_clientState.m_partyList.push_back(member); }, { "m2158" } },
        { UIEntryQueueWnd::kPartyButton, [] { g_clientState.m_isPartyLeader = 1; }, {} },
        { UIEntryQueueWnd::kGuildButton, [] {}, { "m2160" } },
        { UIEntryQueueWnd::kGuildButton, [] { g_GuildInfo.m_guildId = 4; }, { "m2161" } },
        { UIEntryQueueWnd::kGuildButton, [] { g_GuildInfo.m_isMaster = 1; }, {} },
    };
    for (const SCase& c : cases) {
        c.arrange();
        TakeBoxes();
        apply.SendMsg(nullptr, 6, c.button, 0, 0, 0);
        EXPECT_EQ(TakeBoxes(), c.boxes) << c.button;
    }
    EXPECT_TRUE(sent.empty());
    g_clientState.m_partyList.clear();
    g_clientState.m_isPartyLeader = 0;
    g_GuildInfo.m_guildId = 0;
    g_GuildInfo.m_isMaster = 0;
}

// The replay snapshot writes the manager's and the two windows' values through the link and
// puts them back; without the windows only the manager's values change.
TEST_F(EntryQueueTest, TheReplayLinkRoundTripsTheQueueAndItsWindows)
{
    CreateWithQueues();
    host.factories[UIEntryQueueWnd::kWindowId] = [] {
        auto* window = new UIEntryQueueWnd;
        window->Create(350, 350);
        return static_cast<UIWindow*>(window);
    };
    host.factories[UIEntryQueueStandByWnd::kWindowId] = [] {
        auto* window = new UIEntryQueueStandByWnd;
        window->Init();
        return static_cast<UIWindow*>(window);
    };
    SClientStateHooks hooks = ClientStateHooks();
    hooks.entryQueue = g_EntryQueueMgr;
    SetClientStateHooks(hooks);
    IEntryQueueLink& link = Mgr();

    link.Select(99);
    EXPECT_EQ(link.SelectedId(), std::nullopt);
    EXPECT_EQ(link.QueueWndValue(), std::nullopt);
    EXPECT_EQ(link.StandByWnd(), std::nullopt);
    link.SetQueueWndValue(1);
    link.SetStandByWnd(1, 2, "none");
    link.Select(1);
    link.SetFlag(1);
    link.SetFirstText("a-queue-name-longer-than-23-bytes");
    link.SetSecondText(std::string("offer\0rest", 10));
    EXPECT_EQ(link.FirstText(), "a-queue-name-longer-tha");
    EXPECT_EQ(link.SecondText(), "offer");

    auto& apply = dynamic_cast<UIEntryQueueWnd&>(*host.MakeWindow(UIEntryQueueWnd::kWindowId));
    apply.List()->SendMsg(nullptr, 40, 1, 0, 0, 0);
    auto& standBy = dynamic_cast<UIEntryQueueStandByWnd&>(*host.MakeWindow(UIEntryQueueStandByWnd::kWindowId));
    standBy.SetInfo("queue2", 8, 12);
    link.Select(2);
    const std::vector<std::uint8_t> section = g_clientState.MakeReplayEntryQueueSection();

    link.Select(1);
    link.SetFlag(0);
    link.SetFirstText("");
    link.SetSecondText("");
    apply.List()->SendMsg(nullptr, 40, 0, 0, 0, 0);
    standBy.SetInfo("", 0, 0);
    EXPECT_GT(g_clientState.ReadReplayEntryQueueSection(section), 0);
    EXPECT_EQ(link.SelectedId(), 2);
    EXPECT_EQ(link.Flag(), 1);
    EXPECT_TRUE(Mgr().IsWaiting());
    EXPECT_EQ(link.FirstText(), "a-queue-name-longer-tha");
    EXPECT_EQ(link.SecondText(), "offer");
    EXPECT_EQ(apply.GetValueText(0), "Two"); // message 135 showed row 1's queue
    EXPECT_EQ(standBy.GetQueueName(), "queue2");
    EXPECT_EQ(standBy.GetFirst(), 8);
    EXPECT_EQ(standBy.GetSecond(), 12);

    // A recorded id the queue table lacks keeps the selection.
    std::vector<std::uint8_t> unknown;
    MakeReplayBlock(unknown, 6500, {});
    MakeReplayValueBlock(unknown, 6511, std::int32_t { 99 });
    MakeReplayBlock(unknown, 6501, {});
    EXPECT_GT(g_clientState.ReadReplayEntryQueueSection(unknown), 0);
    EXPECT_EQ(link.SelectedId(), 2);

    hooks.entryQueue = nullptr;
    SetClientStateHooks(hooks);
}

} // namespace
