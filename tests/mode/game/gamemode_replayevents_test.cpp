/*
 * Builds replay event packets byte by byte, hands them to the game mode and checks what reached
 * the windows, the mode's fields and the global client state. The packet helpers nest: a payload
 * is put together first, then wrapped with its kind and length, so a case can bend a single byte
 * on purpose. The fixture registers logging windows with the host, where they are looked up by id.
 * Further cases cover replayed drops, the drop rules, fog texts and the replay clock, and many of
 * their steps build on the state the step before left.
 */
#include "actorworldpacketfixture.h"

#include "appmode/modemsg.h"
#include "gamedata/itemtable.h"
#include "mode/game/mapfog.h"
#include "mode/game/replaydrop.h"
#include "mode/game/replayeventwindows.h"
#include "net/packetwriter.h"
#include "net/replaymgr.h"
#include "state/clientstate.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/text/uieditctrl.h"
#include "ui/window/uiwindow.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using EventBytes = std::vector<std::uint8_t>;

// A window that logs the replayed events and the messages it is sent.
class CReplayEventWindow final : public UIWindow, public IReplayEventWindow {
public:
    // The log is held by reference, so the string list must outlive the window.
    explicit CReplayEventWindow(std::vector<std::string>& log, bool takesOwnMessages = false)
        : m_log(log)
        , m_takesOwnMessages(takesOwnMessages)
    {
    }
    std::intptr_t SendMsg(UIWindow*, int message, std::intptr_t v1, std::intptr_t v2, std::intptr_t v3,
        std::intptr_t v4) override
    {
        m_log.push_back("msg " + std::to_string(message) + " " + std::to_string(v1) + " " + std::to_string(v2) + " "
            + std::to_string(v3) + " " + std::to_string(v4));
        return 0;
    }
    void OnReplayEvent(int message, std::span<const std::int32_t, 4> values) override
    {
        // Without the flag the event is taken and dropped, and the log stays empty. With it the
        // values go on as an ordinary message: kind 913 with 321, 1, 2, 3, 4, 77 arrives as
        // message 77 and logs "msg 77 1 2 3 4".
        if (m_takesOwnMessages) {
            SendMsg(nullptr, message, values[0], values[1], values[2], values[3]);
        }
    }

private:
    std::vector<std::string>& m_log;
    bool m_takesOwnMessages;
};

// A 0x08AE packet of a kind around its payload.
EventBytes Event(std::uint16_t kind, const EventBytes& payload)
{
    CPacketWriter p(0x08AE, 6 + payload.size());
    p.U16(2, kind);
    // The length counts the six header bytes as well: five integers are 20 payload bytes, so the
    // field holds 26.
    p.U16(4, std::uint16_t(6 + payload.size()));
    EventBytes bytes = p.Take();
    std::copy(payload.begin(), payload.end(), bytes.begin() + 6);
    return bytes;
}

EventBytes I32s(std::initializer_list<std::int32_t> values)
{
    EventBytes out;
    for (const std::int32_t value : values) {
        // Low byte first: 300 becomes 2C 01 00 00. The unsigned cast lets a negative value be
        // shifted as its plain bit pattern.
        for (int shift = 0; shift < 32; shift += 8) {
            out.push_back(std::uint8_t(std::uint32_t(value) >> shift));
        }
    }
    return out;
}

EventBytes Text(std::string text, std::size_t field)
{
    // Cuts or pads to exactly the field: "Ann" in 25 bytes gets 22 zeros. A text as long as its
    // field gets no terminator.
    text.resize(field, '\0');
    return EventBytes(text.begin(), text.end());
}

EventBytes Join(std::initializer_list<EventBytes> parts)
{
    EventBytes out;
    for (const EventBytes& part : parts) {
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

class ReplayEventsTest : public ActorWorldPacketFixture {
protected:
    void SetUp() override
    {
        ActorWorldPacketFixture::SetUp();
        // Only 321 passes events on to its own message handler; the other three swallow them. The
        // host gets raw pointers, while the vector keeps ownership.
        for (const int id : { 41, 174, 321, 500 }) {
            windows.push_back(std::make_unique<CReplayEventWindow>(windowLog[id], id == 321));
            host.windowObjects[id] = windows.back().get();
        }
    }
    void TearDown() override
    {
        // The client state is global, so items and a shop title left here would still be there for
        // the next test.
        g_clientState.ClearInventoryAndEquipment();
        g_clientState.m_own.m_myShopTitle.clear();
        ActorWorldPacketFixture::TearDown();
    }

    // The windows keep references to their lines: only the lines are cleared.
    void ClearWindowLogs()
    {
        for (auto& entry : windowLog) {
            entry.second.clear();
        }
    }

    // Windows hold references into this map. A std::map does not move its entries when a lookup
    // adds a new id, and being declared before the windows it is destroyed after them.
    std::map<int, std::vector<std::string>> windowLog;
    std::vector<std::unique_ptr<CReplayEventWindow>> windows;
};

TEST_F(ReplayEventsTest, WindowEventsReachTheirWindowsAsRecorded)
{
    // Kind 900 carries a window id and four values and arrives as message 6. For window 41 the
    // value 167 comes out as 168, while window 174 gets 166 unchanged and nothing for 167. Kind
    // 913 puts the message number last, and only a window that forwards events logs it. Id 999 has
    // no window, so nothing may happen.
    const struct {
        EventBytes packet;
        int window;
        std::vector<std::string> expected;
    } cases[] = {
        { Event(900, I32s({ 41, 167, 2, 3, 4 })), 41, { "msg 6 168 2 3 4" } },
        { Event(900, I32s({ 174, 167, 2, 3, 4 })), 174, {} },
        { Event(900, I32s({ 174, 166, 2, 3, 4 })), 174, { "msg 6 166 2 3 4" } },
        { Event(900, I32s({ 999, 1, 2, 3, 4 })), 999, {} },
        { Event(913, I32s({ 321, 1, 2, 3, 4, 77 })), 321, { "msg 77 1 2 3 4" } },
        { Event(913, I32s({ 500, 1, 2, 3, 4, 77 })), 500, {} },
        { Event(913, I32s({ 41, 1, 2, 3, 4, 6 })), 41, {} },
    };
    for (const auto& c : cases) {
        ClearWindowLogs();
        mode->ApplyReplayWindowEvent(c.packet);
        EXPECT_EQ(windowLog[c.window], c.expected) << c.window;
        // Every kind one byte short of its payload does nothing.
        EventBytes cut(c.packet.begin(), c.packet.end() - 1);
        // The length byte is lowered along with the packet, 26 to 25 for kind 900. Otherwise the
        // length mismatch alone could refuse the packet and the payload size would go untested.
        // These sizes fit in one byte, so the high byte stays 0.
        cut[4] = std::uint8_t(cut.size());
        ClearWindowLogs();
        mode->ApplyReplayWindowEvent(cut);
        EXPECT_TRUE(windowLog[c.window].empty());
    }
    ClearWindowLogs();
    EventBytes lying = Event(900, I32s({ 41, 1, 2, 3, 4 }));
    // The packet is 26 bytes long but now claims 40.
    lying[4] = 40;
    mode->ApplyReplayWindowEvent(lying);
    EXPECT_TRUE(windowLog[41].empty()) << "the length field must be the packet's";
}

TEST_F(ReplayEventsTest, ModeFieldsAndWindowsFollowTheEvents)
{
    mode->ApplyReplayWindowEvent(Event(903, I32s({ 12 })));
    EXPECT_EQ(mode->exchangeOfferedCount, 12);

    // Six integers come before the text: title length 3, password length 2, two more values, the
    // member limit 20 and the room id 9. The text has no separator, so "teaab" is split by the
    // lengths into "tea" and "ab".
    mode->ApplyReplayWindowEvent(Event(904, Join({ I32s({ 3, 2, 1, 4, 20, 9 }), Text("teaab", 5) })));
    EXPECT_EQ(mode->CurrentChatRoom().title, "tea");
    EXPECT_EQ(mode->CurrentChatRoom().password, "ab");
    EXPECT_EQ(mode->CurrentChatRoom().memberLimit, 20);
    EXPECT_EQ(mode->CurrentChatRoom().roomId, 9);
    // The title length 300 runs past the five text bytes, so the whole event is dropped and the
    // room from the step before stays.
    mode->ApplyReplayWindowEvent(Event(904, Join({ I32s({ 300, 0, 1, 1, 1, 1 }), Text("x", 5) })));
    EXPECT_EQ(mode->CurrentChatRoom().title, "tea") << "a title longer than the packet";

    // The second field is filled to its last byte with no zero, so the reader has to stop at 223
    // characters by itself.
    mode->ApplyReplayWindowEvent(Event(906, Join({ Text("Ann", 25), Text(std::string(223, 'w'), 223) })));
    EXPECT_EQ(mode->lastWhisperName, "Ann");
    EXPECT_EQ(mode->lastWhisperText, std::string(223, 'w')) << "an unterminated field stays inside itself";

    // The title is taken over only when the leading integer is 174; 22 leaves it empty.
    mode->ApplyReplayWindowEvent(Event(907, Join({ I32s({ 22, 0 }), Text("not mine", 100) })));
    EXPECT_EQ(g_clientState.m_own.m_myShopTitle, "");
    mode->ApplyReplayWindowEvent(Event(907, Join({ I32s({ 174, 0 }), Text("cheap", 100) })));
    EXPECT_EQ(g_clientState.m_own.m_myShopTitle, "cheap");

    // One log collects all of these events, so the final list proves both what happens and what
    // does not: 33 is not made, 251 is not deleted, and kinds 899 and 915 leave no entry.
    host.log.clear();
    for (const int id : { 8, 33, 203 }) {
        mode->ApplyReplayWindowEvent(Event(909, I32s({ id })));
    }
    for (const int id : { 251, 30 }) {
        mode->ApplyReplayWindowEvent(Event(914, I32s({ id })));
    }
    mode->ApplyReplayWindowEvent(Event(899, I32s({ 8 })));
    mode->ApplyReplayWindowEvent(Event(915, I32s({ 8 })));
    EXPECT_EQ(host.log, (std::vector<std::string> { "make 8", "make 203", "delete 30" }));
}

TEST_F(ReplayEventsTest, OnlyTheRecordedSkillUseIsPlayedBack)
{
    host.log.clear();
    // Each of the first two events has just one of the two values right, 69 or 10000. The window
    // appears only when both match.
    mode->ApplyReplayWindowEvent(Event(905, I32s({ 42, 10000, 5, 1 })));
    mode->ApplyReplayWindowEvent(Event(905, I32s({ 69, 28, 5, 1 })));
    EXPECT_EQ(host.Count("make 91"), 0);
    mode->ApplyReplayWindowEvent(Event(905, I32s({ 69, 10000, 5, 1 })));
    EXPECT_EQ(host.Count("make 91"), 1) << "the capture window of skill 10000";
}

TEST_F(ReplayEventsTest, EditTextsGoToTheWindowsEditFields)
{
    std::vector<std::string> log;
    CReplayEventWindow window(log);
    std::array<UIEditCtrl*, 3> edits {};
    for (UIEditCtrl*& edit : edits) {
        edit = new UIEditCtrl;
        edit->SetText("old");
        window.AddChild(edit);
    }
    host.windowObjects[60] = &window;
    // After window id 60 comes the number of fields, 3, then a length before each text: 0, 5 with
    // "abcde", 0. A length of 0 leaves its field alone instead of emptying it, so the outer two
    // keep "old".
    mode->ApplyReplayWindowEvent(Event(902, Join({ I32s({ 60, 3, 0, 5 }), Text("abcde", 5), I32s({ 0 }) })));
    EXPECT_EQ(edits[0]->GetText(), "old");
    EXPECT_EQ(edits[1]->GetText(), "abcde");
    EXPECT_EQ(edits[2]->GetText(), "old");
    // The window is a local of this test, so the host must forget its pointer before it goes out
    // of scope.
    host.windowObjects.erase(60);
}

TEST_F(ReplayEventsTest, AReplayedDropRestoresTheDragAndEndsIt)
{
    SReplayDrop drop;
    drop.windowId = 22;
    drop.x = 3;
    drop.y = 4;
    drop.drag.m_kind = 4;
    drop.drag.m_count = 2;
    drop.drag.m_itemName = "501";
    drop.drag.m_itemType = 6;
    drop.drag.m_optionCount = 2;
    // Filling the second option rather than the first shows that the decoder steps through the
    // option entries.
    drop.drag.m_options[1].m_id = 9;
    const EventBytes record = EncodeReplayDrop(drop);
    ASSERT_EQ(record.size(), kReplayDropBytes);
    const std::optional<SReplayDrop> decoded = DecodeReplayDrop(record);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->drag.m_itemName, "501");
    EXPECT_EQ(decoded->drag.m_options[1].m_id, 9);
    EventBytes sixOptions = record;
    // An option count of 6 does not refuse the record; it decodes with no options.
    sixOptions[372] = 6;
    EXPECT_EQ(DecodeReplayDrop(sixOptions)->drag.m_optionCount, 0);
    // The record still announces two options after losing its last 25 bytes. The length is
    // rewritten in both bytes, since the size is above 255, so that only the missing options can
    // be the reason for refusal.
    EventBytes cut(record.begin(), record.end() - 25);
    cut[4] = std::uint8_t(cut.size());
    cut[5] = std::uint8_t(cut.size() >> 8);
    EXPECT_FALSE(DecodeReplayDrop(cut)) << "two options that are not there";

    GetItemTable()[501].m_identifiedName = "Apple";
    host.existingWindows = { 22, 33 };
    std::vector<std::string> prices;
    // The message carries a pointer in its first value. The text is copied into the list at once,
    // so the pointer need not stay valid after the call.
    host.onWindowMsg = [&prices](int id, int message, std::intptr_t v1, std::intptr_t, std::intptr_t, std::intptr_t) {
        if (id == 33 && message == 29) {
            prices.emplace_back(reinterpret_cast<const char*>(v1));
        }
    };
    host.log.clear();
    // An encoded drop is a complete packet with its own header, so it goes in without the event
    // helper. The item id "501" is looked up in the item table and reaches window 33 as "Apple".
    mode->ApplyReplayWindowEvent(record);
    EXPECT_EQ(mode->keepDragInReplay, 1);
    EXPECT_EQ(prices, (std::vector<std::string> { "Apple" }));
    EXPECT_NE(host.Find("drop on 22 3 4"), -1);

    prices.clear();
    mode->Drag().m_itemName = "77777";
    drop.drag.m_itemName = "77777";
    mode->ApplyReplayWindowEvent(EncodeReplayDrop(drop));
    EXPECT_TRUE(prices.empty()) << "an unknown item id sends nothing";

    // With the same count of 2, window 22 left the mark at 1 and window 36 takes it back to 0.
    drop.windowId = 36;
    mode->ApplyReplayWindowEvent(EncodeReplayDrop(drop));
    EXPECT_EQ(mode->keepDragInReplay, 0);

    // One item: only the stacking windows decide, and only for some item types.
    drop.drag.m_count = 1;
    // On window 23, item types 3 and 7 set the mark, while type 5 leaves it as it was. That is why
    // type 5 runs twice, from 0 and from 1: a single run could not tell "unchanged" from
    // "cleared". Window 8 does not set it.
    const struct {
        int window;
        int itemType;
        int kind;
        int before;
        int after;
    } stacks[] = { { 23, 3, 3, 0, 1 }, { 23, 7, 3, 0, 1 }, { 23, 5, 3, 0, 0 }, { 23, 5, 3, 1, 1 },
        { 8, 3, 6, 0, 0 } };
    for (const auto& s : stacks) {
        drop.windowId = s.window;
        drop.drag.m_itemType = s.itemType;
        drop.drag.m_kind = s.kind;
        mode->keepDragInReplay = s.before;
        mode->PlayReplayDrop(EncodeReplayDrop(drop));
        EXPECT_EQ(mode->keepDragInReplay, s.after) << s.window << " " << s.itemType;
    }
    GetItemTable().erase(501);
    mode->keepDragInReplay = 0;
}

TEST_F(ReplayEventsTest, DropTableAndInventoryServices)
{
    // Whether a drop is taken depends on the window and the drag kind together: 22 takes kind 4
    // but not 6, and 318 takes 6.
    EXPECT_TRUE(CGameMode::CanDropOnWindow(22, 4));
    EXPECT_FALSE(CGameMode::CanDropOnWindow(22, 6));
    EXPECT_TRUE(CGameMode::CanDropOnWindow(318, 6));
    EXPECT_FALSE(CGameMode::CanDropOnWindow(319, 4));
    // The shops' move-all box, which the shop windows set in the window manager, refuses drops
    // on the item shop and the sale cart.
    UIWindowMgr windows;
    // The global pointer is lent to a local manager and has to be put back before that manager is
    // destroyed. The checks in between are EXPECTs, so a failure still reaches the restore.
    UIWindowMgr* const previous = g_WindowMgr;
    g_WindowMgr = &windows;
    windows.SetShopMoveAll(1);
    EXPECT_FALSE(CGameMode::CanDropOnWindow(22, 4));
    EXPECT_TRUE(CGameMode::CanDropOnWindow(160, 4));
    g_WindowMgr = previous;

    EXPECT_FALSE(mode->HasReviveItem());
    SItemInfo item;
    item.SetItemId(25310);
    item.m_count = 1;
    g_clientState.AddItem(item, false);
    EXPECT_TRUE(CGameMode::HoldsItem(25310));
    EXPECT_TRUE(mode->HasInventoryItem(item));
    // The item window asks the same service: an entry whose count ran out is no item held.
    SItemInfo spent;
    spent.SetItemId(7621);
    spent.m_index = 5;
    spent.m_count = 0;
    g_clientState.AddItem(spent, false);
    EXPECT_FALSE(mode->HasInventoryItem(spent));
    EXPECT_TRUE(mode->HasReviveItem());
    // The inventory is the same as a line before, so the map flag alone turns the answer to false.
    mode->World()->m_mapFlagB = 1;
    EXPECT_FALSE(mode->HasReviveItem()) << "a restricted map";

    mode->Drag().m_kind = 1;
    mode->Drag().m_itemName = "Apple";
    EXPECT_EQ(mode->GetDraggedName(), "Apple");
    // Kind 2 takes the name from the equipment slot. The drag still holds "Apple" from kind 1, so
    // an empty result proves that the item name is not used.
    mode->Drag().m_kind = 2;
    mode->Drag().m_slot = 3;
    EXPECT_EQ(mode->GetDraggedName(), "") << "nothing equipped there";
    mode->ClearDrag();

    host.existingWindows = { 34 };
    g_clientState.m_own.m_hp = 50;
    g_clientState.m_own.m_maxHp = 80;
    host.log.clear();
    // The refresh reaches two places: window 34, which gets message 6 because it exists, and the
    // list entry of the player's own id with 50 of 80.
    mode->RefreshOwnHpDisplays();
    EXPECT_EQ(host.log, (std::vector<std::string> { "window 34 msg 6", "listed 2000001 50 80" }));
    g_clientState.m_own.m_hp = 0;
    g_clientState.m_own.m_maxHp = 0;
}

TEST(MapFog, TextsBecomeTheFogValues)
{
    const std::vector<std::string> texts { "10", "300", "0xFF808080", "0.5" };
    // The texts are read by position: start, end, colour, density.
    const std::optional<SMapFog> fog = ParseMapFog(texts);
    ASSERT_TRUE(fog);
    EXPECT_EQ(fog->start, 10.0f);
    EXPECT_EQ(fog->end, 300.0f);
    EXPECT_EQ(fog->color, 0xFF808080u);
    EXPECT_EQ(fog->density, 0.5f);
    // Fewer than four texts, or a number that is not finite, gives no fog at all rather than a
    // partly filled one.
    EXPECT_FALSE(ParseMapFog(std::vector<std::string> { "10", "300", "0x1" }));
    EXPECT_FALSE(ParseMapFog(std::vector<std::string> { "inf", "300", "0x1", "1" }));
    // A character that is no hex digit counts as 0, so "0xZZ0000FF" gives 000000FF. Of more than
    // eight digits the last eight remain: 123456789ABC gives 56789ABC.
    const struct {
        const char* text;
        std::uint32_t color;
    } colors[] = { { "0xZZ0000FF", 0x000000FF }, { "0x123456789ABC", 0x56789ABC }, { "0", 0 }, { "0x", 0 },
        { "0xff", 0xFF } };
    for (const auto& c : colors) {
        EXPECT_EQ(ParseFogColor(c.text), c.color) << c.text;
    }
}

TEST_F(ReplayEventsTest, PauseAndResumeMoveTheReplayClock)
{
    ASSERT_TRUE(CReplayMgr::CreateInstance());
    clock.SetMs(1000);
    g_ReplayMgr->StartClock();
    const std::uint32_t base = g_ReplayMgr->GetTimeBase();
    g_ReplayMgr->SetMode(CReplayMgr::kLoaded);
    clock.SetMs(2000);
    // No mark has been set yet, so the pause only restarts the clock at the current 2000.
    mode->SendMsg(GMSG_REPLAY_PAUSE);
    EXPECT_FALSE(mode->replayPauseMark);
    EXPECT_EQ(g_ReplayMgr->GetTimeBase(), 2000u) << "restarted, nothing added";
    EXPECT_NE(base, 2000u);
    clock.SetMs(3000);
    mode->SendMsg(GMSG_REPLAY_RESUME);
    ASSERT_TRUE(mode->replayPauseMark);
    EXPECT_EQ(*mode->replayPauseMark, 3000u);
    clock.SetMs(4500);
    // The mark was set at 3000 and it is now 4500, so 1500 is added to the base of 2000, giving
    // 3500.
    mode->SendMsg(GMSG_REPLAY_PAUSE);
    EXPECT_EQ(g_ReplayMgr->GetTimeBase(), 3500u) << "the time since the mark is added";

    CReplayMgr::DestroyInstance();
}

} // namespace
