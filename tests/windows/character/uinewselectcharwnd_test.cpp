// The character selection window: its slot model, "CURSLOT", the arrow keys, choosing,
// moving, starting, deleting and what it does with the records when it opens.
#include "windows/character/uinewselectcharwnd.h"

#include "3dlib/dc.h"
#include "3dlib/dcbitmap.h"
#include "3dlib/surface.h"
#include "appbase/setupsettings.h"
#include "appmode/loginmodeview.h"
#include "gamedata/formatmsg.h"
#include "gamedata/msgstringtable.h"
#include "interfacepictures.h"
#include "loginflowtestsupport.h"
#include "platform/registry.h"
#include "state/clientstate.h"
#include "state/clientstatehooks.h"
#include "support/manualclock.h"
#include "ui/controls/uibmptextbutton.h"
#include "ui/controls/uislotbmpbutton.h"
#include "ui/controls/uistatictext.h"
#include "ui/window/uitextbackend.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using SelectCharWndPtr = std::unique_ptr<UINewSelectCharWnd, LoginFlowWindowDeleter>;

// The head-sprite look-up's correction of the hair style, as the resource tables make it.
std::string SelectCharHeadPath(int, int job, int, int* head)
{
    // The corrected style goes back through the pointer, which is how the window learns of it: 40
    // becomes 13 for an ordinary job, and 0 becomes 10 for a Doram job. Styles within the range,
    // and a null pointer, are left alone.
    if (head && CClientState::IsDoramJob(job) && (*head < 1 || *head > 10)) {
        *head = 10;
    } else if (head && !CClientState::IsDoramJob(job) && (*head < 0 || *head > 31)) {
        *head = 13;
    }
    return "head";
}

// The login mode as the selection window sees it: records by slot, the selected record and
// the slot menu's entries.
class SelectCharView final : public ILoginModeView {
public:
    // The view registers itself for as long as it lives, so a fixture needs no more than to hold
    // it as a member.
    SelectCharView() { SetLoginModeView(this); }
    ~SelectCharView() override { SetLoginModeView(nullptr); }
    int GetSubState() const override { return 7; }
    std::uint32_t GetStateStartMs() const override { return 0; }
    SCharacterRecord& SelectedCharacter() override { return selected; }
    // The pointer leads into the map. A std::map does not move its entries, so it stays valid
    // while other slots are added.
    const SCharacterRecord* FindCharacterInSlot(int slot) override
    {
        const auto found = records.find(slot);
        return found != records.end() ? &found->second : nullptr;
    }
    // The map is sorted by slot, so its last key is the highest one. Without records the answer is
    // -1, which makes "highest slot plus one" come out as 0.
    int GetHighestCharSlot() const override { return records.empty() ? -1 : records.rbegin()->first; }
    // The notices are recorded with their keep flag in the order of the calls, which is also the
    // order of the menu's entries.
    bool ShowCharNotice(char notice, bool keep) override
    {
        notices.emplace_back(notice, keep);
        return true;
    }
    void SetRecordHairStyle(int slot, int hairStyle) override
    {
        // at() throws for a slot without a record, so a write to a wrong slot fails the test
        // instead of quietly adding a character.
        records.at(slot).Set<std::int16_t>(SCharacterRecord::kLook1, std::int16_t(hairStyle));
    }
    void SetRecordName(int slot, std::string_view name) override { records.at(slot).SetName(name); }

    SCharacterRecord& Add(int slot, std::uint32_t charId, std::string_view name, int job = 0, int sex = 1)
    {
        // An existing record is reused: a second Add on a slot overwrites the fields below and
        // keeps the others, such as a deletion time. Style 5 lies within both ranges of
        // SelectCharHeadPath, so opening a window leaves it as it is. The returned reference lets
        // a test set further fields in the same statement.
        SCharacterRecord& record = records[slot];
        record.Set<std::uint32_t>(SCharacterRecord::kCharacterId, charId);
        record.Set<std::uint8_t>(SCharacterRecord::kSlot, std::uint8_t(slot));
        record.Set<std::int16_t>(SCharacterRecord::kJob, std::int16_t(job));
        record.Set<std::int16_t>(SCharacterRecord::kLook1, 5);
        record.Set<std::uint8_t>(SCharacterRecord::kSex, std::uint8_t(sex));
        record.SetName(name);
        return record;
    }

    SCharacterRecord selected;
    std::map<int, SCharacterRecord> records;
    std::vector<std::pair<char, bool>> notices;
};

// A text job that paints each text as a box of its colour, 6 pixels a byte and the font size
// high: once the window is composed, a text's pixels show whether anything covers it.
class InkTextBackend final : public UITextBackend {
public:
    explicit InkTextBackend(CDC& surface)
        : m_surface(surface)
    {
    }
    static std::unique_ptr<UITextBackend> Make(CDC& surface) { return std::make_unique<InkTextBackend>(surface); }

    void SelectFont(int, int size, bool, bool) override { m_size = size; }
    void SetTextColor(std::uint32_t colorRef) override { m_color = colorRef; }
    void SetBkColor(std::uint32_t) override { }
    void SetBkOpaque(bool) override { }
    void TextOut(int x, int y, std::string_view text) override
    {
        // "Far" at size 12 becomes a box 18 pixels wide and 12 high. The colour's low bytes go
        // into the pixel unchanged and the top byte is filled, so the box is opaque.
        const SRect box { x, y, x + 6 * int(text.size()), y + m_size };
        m_surface.Clear(&box, 0xFF000000u | m_color);
    }
    // The same 6 pixels a byte as in TextOut, so that what the window lays out by measuring
    // matches what gets painted.
    STextSize GetTextExtent(std::string_view text) override { return { 6 * int(text.size()), m_size }; }

private:
    CDC& m_surface;
    int m_size = 12;
    std::uint32_t m_color = 0;
};

// The members depend on their order: savedHooks is read before the constructor's body replaces the
// hooks, and clock has to exist before useClock refers to it.
class SelectCharWndTest : public ::testing::Test {
protected:
    SelectCharWndTest()
    {
        g_clientState.m_login = {};
        g_clientState.m_loginWndShown = 0;
        SClientStateHooks hooks = savedHooks;
        hooks.headPath = &SelectCharHeadPath;
        SetClientStateHooks(hooks);
        // A span does not own its bytes, so each packet is copied into the list during the call.
        // The sender captures the fixture, which is why the destructor removes it.
        SetWindowPacketSender(
            [this](std::span<const std::uint8_t> packet) { packets.emplace_back(packet.begin(), packet.end()); });
    }
    ~SelectCharWndTest() override
    {
        SetClientStateHooks(savedHooks);
        SetWindowPacketSender(nullptr);
        g_clientState.m_login = {};
        g_clientState.SetCharSex(0);
    }
    // The counts are stored as single bytes, in this order: normal, premium and billing slots,
    // then the valid and the open count.
    void SetSlots(int normal, int premium, int billing, int valid, int open)
    {
        g_clientState.m_login.slotCounts = { std::uint8_t(normal), std::uint8_t(premium), std::uint8_t(billing),
            std::uint8_t(valid), std::uint8_t(open) };
    }
    SelectCharWndPtr Open()
    {
        // Unlike in the creation window's tests, nothing is cleared here: boxes and mode messages
        // from the opening stay in the host, and the job and sex check relies on that.
        auto window = CreateLoginFlowWindow<UINewSelectCharWnd>(1024, 640);
        host.listed = window.get();
        return window;
    }
    // Empty when the value was never written, which lets a test tell "nothing written" from a
    // stored 0.
    std::optional<std::uint32_t> CurSlot() const
    {
        return plat::Registry().QueryNumber32(plat::RegRoot::Machine, kProgramKey, "CURSLOT");
    }
    // The number counts slots across pages: page 1, index 2 is 17. The window reads it while
    // opening, so it has to be written before Open().
    void WriteCurSlot(std::uint32_t value)
    {
        ASSERT_TRUE(plat::Registry().CreateKey(plat::RegRoot::Machine, kProgramKey));
        ASSERT_TRUE(plat::Registry().SetNumber32(plat::RegRoot::Machine, kProgramKey, "CURSLOT", value));
    }
    // Through the button, which sends what a real press sends (13 with 0 first on a left press).
    void Press(UINewSelectCharWnd& window, int index, std::intptr_t value = 0)
    {
        // 209 selects the right button here and is not passed on as such; other values give a left
        // press.
        if (value == 209) {
            window.SlotButton(index)->OnRBtnDown(10, 10);
        } else {
            window.SlotButton(index)->OnLBtnDown(10, 10);
        }
    }
    void Button(UINewSelectCharWnd& window, int id, std::intptr_t value = 0)
    {
        window.SendMsg(nullptr, 6, id, value, 0, 0);
    }
    // The whole list is searched, so the order of the messages and how often one was sent do not
    // matter.
    bool Sent(int message, std::intptr_t value1) const
    {
        for (const SLoginFlowModeMsg& sent : host.modeMessages) {
            if (sent.message == message && sent.value1 == value1) {
                return true;
            }
        }
        return false;
    }

    SClientStateHooks savedHooks = ClientStateHooks();
    // These two texts have a placeholder, so the tests can check the filled-in result and not just
    // which message was used.
    LoginFlowMessageTable messages { { { 823, "blocked until %s" }, { 2420, "slot %d code %d" } } };
    LoginFlowRegistry registry;
    LoginFlowHost host;
    SelectCharView view;
    ManualClock clock { 1000 };
    ScopedClock useClock { clock };
    std::vector<std::vector<std::uint8_t>> packets;
};

TEST_F(SelectCharWndTest, SlotModelFollowsTheCountsAndTheHighestCharacter)
{
    {
        // Without slots there are no pages either, yet the page text still starts at 1. The four
        // arrow keys must leave page and index at 0 and not touch "CURSLOT".
        SetSlots(0, 0, 0, 0, 0);
        auto window = Open();
        EXPECT_EQ(window->GetShownSlots(), 0);
        EXPECT_EQ(window->GetPageCount(), 0);
        EXPECT_EQ(window->GetSlotCapacity(), 0);
        EXPECT_EQ(window->PageText()->GetFullText(), "1 / 0");
        for (int key : { 18, 19, 20, 21 }) {
            window->SendMsg(nullptr, key, 0, 0, 0, 0);
            EXPECT_EQ(window->GetIndex(), 0) << key;
            EXPECT_EQ(window->GetPage(), 0) << key;
        }
        EXPECT_FALSE(CurSlot()) << "a refused key writes nothing";
        window->OnDraw();
        EXPECT_TRUE(window->QueuedSprites().empty());
    }
    // The three kinds add up to 12 slots, but the character in slot 20 raises the shown count to
    // 21. At 15 a page that takes two pages, so the capacity is 30.
    SetSlots(9, 3, 0, 12, 12);
    view.Add(20, 77, "Far");
    auto window = Open();
    EXPECT_EQ(window->GetShownSlots(), 21);
    EXPECT_EQ(window->GetPageCount(), 2);
    EXPECT_EQ(window->GetSlotCapacity(), 30);
    EXPECT_EQ(window->PageText()->GetFullText(), "1 / 2");
    // Slot 20 is index 5 of page 1, the first place of the second row. The check for null has to
    // stop the test here because the next lines use the pointer.
    ASSERT_NE(window->SlotView(20), nullptr);
    EXPECT_EQ(window->SlotView(20)->x, 90);
    EXPECT_EQ(window->SlotView(20)->y, 353);
    EXPECT_FALSE(window->IsSlotEmpty(20));

    window->OnDraw();
    for (int i = 0; i < 15; ++i) {
        // The valid count is 12, so the last three places of page 0 are disabled.
        EXPECT_EQ(window->SlotButton(i)->IsDisabled(), i >= 12) << "page 0, slot " << i;
    }
    Button(*window, UINewSelectCharWnd::kPageRight);
    EXPECT_EQ(window->GetPage(), 1);
    EXPECT_EQ(window->PageText()->GetFullText(), "2 / 2");
    window->OnDraw();
    for (int i = 0; i < 15; ++i) {
        // Slots 15 to 29 are beyond the valid count. Slot 20 stays usable because a character is
        // in it.
        EXPECT_EQ(window->SlotButton(i)->IsDisabled(), i != 5) << "page 1, slot " << 15 + i;
    }
    // The name is centred on x 88, so its left edge depends on the measured width. 195 is the
    // distance between rows, added once for the second row.
    const int width = window->GetTextWidth("Far", 0, 0, 12);
    EXPECT_EQ(window->NameLabel(5)->GetX(), 88 - width / 2);
    EXPECT_EQ(window->NameLabel(5)->GetY(), 195 + 189);
    EXPECT_EQ(window->NameLabel(5)->GetFullText(), "Far");
    EXPECT_EQ(window->NameLabel(4)->GetFullText(), "");
}

TEST_F(SelectCharWndTest, PremiumAndBillingSlotsShowTheirLabelsOverTheSlotPictures)
{
    InterfacePictures pictures;
    // The slots need real pictures here, since the test is about labels being visible on top of
    // them and not hidden below.
    for (const char* name : { "img_slot_normal.bmp", "img_slot2_normal.bmp", "img_slot_lock.bmp" }) {
        pictures.Write(std::string("select_character_ver3/") + name, 161, 197);
    }
    // Set before the window opens, so that its texts are painted as coloured boxes.
    SetUITextBackend(&InkTextBackend::Make);
    // Slot 4 (the first row's last) is a premium slot, slot 5 (the second row's first) a
    // billing slot.
    SetSlots(4, 1, 1, 6, 6);
    auto window = Open();
    window->Invalidate();
    window->DoDraw(true);
    // Counts the pixels that are exactly red, without regard to the top byte. The right and bottom
    // edges are not included.
    const auto redPixels = [&window](int left, int top, int right, int bottom) {
        int count = 0;
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) {
                count += (window->Surface()->Pixels()[std::size_t(y * window->GetWidth() + x)] & 0xFFFFFFu) == 0xFF0000u;
            }
        }
        return count;
    };
    // The top left corner of a slot's picture: five columns 157 apart and rows 195 apart. Slot 4
    // lies at 638, 21 and slot 5 at 10, 216.
    const auto boxOf = [](int index) { return std::pair { (index % 5) * 157 + 10, (index / 5) * 195 + 21 }; };
    for (const int index : { 0, 1, 2, 3, 4, 5, 6 }) {
        const auto [x, y] = boxOf(index);
        // The label's place is the upper right part of the picture, 35 by 28 pixels, ending at the
        // picture's width of 161.
        const int label = redPixels(x + 126, y + 29, x + 161, y + 57);
        if (index == 4 || index == 5) {
            EXPECT_GT(label, 0) << "the label of slot " << index;
        } else {
            EXPECT_EQ(label, 0) << "slot " << index << " is a normal one";
        }
    }
    // Slot 4's picture ends at 638 + 161 = 799, so red in the strip to the right of it would mean
    // that its label sticks out.
    EXPECT_EQ(redPixels(799, 0, 809, 640), 0) << "the labels end at the slot area's edge";
    // A press on a label reaches the slot button below it.
    const auto [x, y] = boxOf(4);
    // HitTest takes screen coordinates, hence the window's position is added. The point lies
    // inside the label's place measured above.
    EXPECT_EQ(window->HitTest(window->GetX() + x + 130, window->GetY() + y + 33), window->SlotButton(4));
    SetUITextBackend(nullptr);
}

TEST_F(SelectCharWndTest, CurSlotOpensTheRememberedSlotAndClicksWriteIt)
{
    SetSlots(30, 0, 0, 30, 30);
    {
        auto window = Open();
        EXPECT_EQ(window->GetPage(), 0);
        EXPECT_EQ(window->GetIndex(), 0);
    }
    WriteCurSlot(47); // page 3 is beyond the two pages; the index 47 mod 15 stays
    view.Add(2, 11, "Chosen");
    view.Add(22, 12, "Other");
    auto window = Open();
    EXPECT_EQ(window->GetPage(), 0);
    EXPECT_EQ(window->GetIndex(), 2);
    EXPECT_EQ(window->GetChosenSlot(), 2);

    Button(*window, UINewSelectCharWnd::kPageRight);
    EXPECT_EQ(window->GetChosenSlot(), 2) << "paging keeps the chosen slot";
    EXPECT_EQ(CurSlot(), 47u) << "paging writes nothing";
    // The start goes by the chosen slot 2, although page 1 is on display and has no such slot.
    Button(*window, UINewSelectCharWnd::kStartButton);
    EXPECT_EQ(g_clientState.GetCharName(), "Chosen");
    EXPECT_TRUE(Sent(0, 10002));

    auto again = Open();
    Button(*again, UINewSelectCharWnd::kPageRight);
    // Button 7 on page 1 is slot 15 + 7 = 22, and that slot number is what gets stored and
    // selected.
    Press(*again, 7);
    EXPECT_EQ(CurSlot(), 22u);
    EXPECT_EQ(view.selected.Get<std::uint8_t>(SCharacterRecord::kSlot), 22);
    EXPECT_TRUE(again->SlotButton(7)->IsSelected());
    // The buttons are shared by the pages, so index 2 must lose the mark it had from the slot
    // chosen at opening.
    EXPECT_FALSE(again->SlotButton(2)->IsSelected());
}

// One key press: the slot count, the place it starts from, the key, the expected place, and
// whether the new slot is written to "CURSLOT".
struct SArrowRow {
    const char* name;
    int total;
    int page;
    int index;
    int key;
    int wantPage;
    int wantIndex;
    bool written;
};

TEST_F(SelectCharWndTest, ArrowKeysMoveAcrossPagesAndStopAtTheEdges)
{
    // Left and right move by one slot, up and down by a row of five. Down from page 1, index 12 is
    // slot 27 + 5 = 32, so page 2, index 2. Down from slot 12 of 16 would be 17, past the end, and
    // is refused.
    const SArrowRow rows[] = {
        { "right off the page", 20, 0, 14, 21, 1, 0, true },
        { "down past the total", 16, 0, 12, 19, 0, 12, false },
        { "down from page 1 onto page 2", 50, 1, 12, 19, 2, 2, true },
        { "left at the first slot", 20, 0, 0, 20, 0, 0, false },
        { "up onto the previous page", 30, 1, 2, 18, 0, 12, true },
    };
    for (const SArrowRow& row : rows) {
        SCOPED_TRACE(row.name);
        SetSlots(row.total, 0, 0, row.total, row.total);
        WriteCurSlot(std::uint32_t(row.page * 15 + row.index));
        auto window = Open();
        ASSERT_EQ(window->GetPage(), row.page);
        // Cleared after the opening, so that the list holds just what the key press deletes.
        host.deletedIds.clear();
        window->SendMsg(nullptr, row.key, 0, 0, 0, 0);
        EXPECT_EQ(window->GetPage(), row.wantPage);
        EXPECT_EQ(window->GetIndex(), row.wantIndex);
        // This holds for the refused moves as well: the menu closes before the target is checked.
        EXPECT_EQ(host.deletedIds, std::vector<int> { 18 }) << "the slot menu goes first";
        // After a refused key the stored number is still the one written before the opening.
        EXPECT_EQ(
            CurSlot(), std::uint32_t(row.written ? row.wantPage * 15 + row.wantIndex : row.page * 15 + row.index));
        if (row.written) {
            EXPECT_EQ(view.selected.Get<std::uint8_t>(SCharacterRecord::kSlot), row.wantPage * 15 + row.wantIndex);
            EXPECT_TRUE(window->SlotButton(row.wantIndex)->IsSelected());
        }
    }
    SetSlots(20, 0, 0, 20, 20);
    WriteCurSlot(3);
    auto window = Open();
    // The same key would move from 3 to 4 without the modal box.
    host.modalOpen = true;
    window->SendMsg(nullptr, 21, 0, 0, 0, 0);
    EXPECT_EQ(window->GetIndex(), 3) << "ignored while a modal box runs";
}

TEST_F(SelectCharWndTest, OutOfRangeIndicesFromMessagesAreIgnored)
{
    SetSlots(15, 0, 0, 15, 15);
    auto window = Open();
    // A page has the indices 0 to 14. Both the choosing message and the request for the creation
    // window get values on either side of that range, and neither may change the index or make a
    // window.
    for (std::intptr_t bad : { -1, 15, 17, 1000 }) {
        window->SendMsg(nullptr, 13, bad, 0, 0, 0);
        Button(*window, UINewSelectCharWnd::kOpenCreation, bad);
        EXPECT_EQ(window->GetIndex(), 0) << bad;
    }
    EXPECT_TRUE(host.madeIds.empty());
}

TEST_F(SelectCharWndTest, RightPressBuildsTheSlotMenuAndMovingSendsTheMove)
{
    SetSlots(15, 0, 0, 15, 15);
    // The counters decide what the menu offers: slot 3 has moves left but no rename, slot 5 a
    // rename but no move.
    view.Add(3, 31, "Mover").Set<std::int32_t>(SCharacterRecord::kSlotMovesLeft, 2);
    view.Add(5, 51, "Renamer").Set<std::int32_t>(SCharacterRecord::kRenamesLeft, 1);
    auto window = Open();

    Press(*window, 3, 209);
    EXPECT_EQ(view.notices, (std::vector<std::pair<char, bool>> { { '-', false } }));
    Button(*window, UINewSelectCharWnd::kMarkMove);
    EXPECT_EQ(window->GetMoveSource(), 3);
    view.notices.clear();
    Press(*window, 3, 209);
    // With slot 3 marked as the source, a right press on it has nothing to offer, so no notice is
    // shown.
    EXPECT_TRUE(view.notices.empty()) << "the move source is the chosen slot";

    Press(*window, 5, 209);
    // The first entry comes with keep false and the second with keep true, so the second joins the
    // menu instead of replacing the first.
    EXPECT_EQ(view.notices, (std::vector<std::pair<char, bool>> { { '.', false }, { '/', true } }));

    Press(*window, 14);
    host.answers = { 171 };
    Button(*window, UINewSelectCharWnd::kMoveHere);
    EXPECT_TRUE(packets.empty()) << "no sends nothing";
    // Refusing the question also ends the move, so the source has to be marked again before the
    // second try below.
    EXPECT_EQ(window->GetMoveSource(), -1);

    Press(*window, 3);
    Button(*window, UINewSelectCharWnd::kMarkMove);
    Press(*window, 14);
    host.answers = { kMsgBoxAnswerYes };
    Button(*window, UINewSelectCharWnd::kMoveHere);
    ASSERT_EQ(packets.size(), 1u);
    // The numbers are two bytes each with the low byte first: after the packet's own number 0x08D4
    // come source slot 3 and target slot 14 (0x0E).
    EXPECT_EQ(packets[0], (std::vector<std::uint8_t> { 0xD4, 0x08, 0x03, 0x00, 0x0E, 0x00, 0x02, 0x00 }));
    EXPECT_EQ(window->GetMoveSource(), -1);
    EXPECT_EQ(host.boxes.back().text, GetMsgString(2016));
}

TEST_F(SelectCharWndTest, StartEntersTheWorldOrTakesTheOtherPaths)
{
    // Of the 15 slots 10 are valid, so the empty slot 4 used below can still take a new character.
    SetSlots(15, 0, 0, 10, 10);
    view.Add(0, 100, "Plain", 0, 99);
    // The clock is set to 1000 below, so this deletion is still pending.
    view.Add(1, 101, "Pending").Set<std::uint32_t>(SCharacterRecord::kDeleteTime, 5000);
    view.Add(2, 102, "Blocked");
    // The list's text is exactly 20 bytes, as the server's field holds it without a zero.
    g_clientState.m_login.blockedCharacters.push_back({ 102, "2026-12-31 23:59:59." });
    g_clientState.m_login.accountSex = 1;
    clock.SetUnixTime(1000);

    {
        WriteCurSlot(2);
        auto window = Open();
        Button(*window, UINewSelectCharWnd::kStartButton);
        ASSERT_EQ(host.boxes.size(), 1u);
        EXPECT_EQ(host.boxes[0].text, FormatMsg(823, std::string("2026-12-31 23:59:59.")));
        EXPECT_EQ(host.boxes[0].text, "blocked until 2026-12-31 23:59:59.");
        // A refused start must not leave the window busy, or the player could not go on to choose
        // another character.
        EXPECT_FALSE(window->IsBusy());
        EXPECT_FALSE(Sent(0, 10002));
    }
    {
        WriteCurSlot(1);
        auto window = Open();
        Button(*window, UINewSelectCharWnd::kStartButton);
        EXPECT_FALSE(window->IsBusy());
        EXPECT_FALSE(Sent(0, 10002)) << "a pending deletion cannot start";
    }
    {
        WriteCurSlot(4);
        auto window = Open();
        Button(*window, UINewSelectCharWnd::kStartButton);
        EXPECT_EQ(host.madeIds, std::vector<int> { 278 }) << "an empty slot below the valid count opens creation";
    }
    WriteCurSlot(1);
    auto window = Open();
    Press(*window, 0);
    // The window opened with slot 1 chosen. The press before this one moves the choice to slot 0,
    // and the start then goes by that choice.
    window->SendMsg(window->SlotButton(0), 6, UINewSelectCharWnd::kStartButton, 0, 0, 0); // the double click
    EXPECT_TRUE(Sent(0, 10002));
    EXPECT_EQ(g_clientState.GetCharName(), "Plain");
    // The sex is resolved at the start and stored in the client state; the destructor sets it back
    // for the next test.
    EXPECT_EQ(g_clientState.GetCharSex(), 1) << "sex 99 is the account's";
    EXPECT_TRUE(window->IsBusy());
}

// The button's own press sends 13 with 0 before its click, so the first slot of a page is
// "already" the index while another slot is the chosen one.
TEST_F(SelectCharWndTest, PressOnAnEmptyFirstSlotChoosesItAndOpensCreation)
{
    SetSlots(30, 0, 0, 30, 30);
    view.Add(1, 101, "Second");
    view.Add(2, 102, "Third");
    // In both rows index 0 of the visible page is not the chosen slot. Comparing the index alone
    // would take the press for a repeated one, so the window has to compare whole slot numbers.
    const struct {
        const char* name;
        std::uint32_t curSlot;
        bool pageRight;
        int wantSlot;
    } rows[] = {
        { "another slot of the page chosen", 1, false, 0 },
        { "a slot of the page before chosen", 2, true, 15 },
    };
    for (const auto& row : rows) {
        host.madeIds.clear();
        WriteCurSlot(row.curSlot);
        auto window = Open();
        if (row.pageRight) {
            Button(*window, UINewSelectCharWnd::kPageRight);
        }
        // On the second row's page this is slot 15, while slot 2 of the page before is still the
        // chosen one.
        Press(*window, 0);
        EXPECT_EQ(window->GetChosenSlot(), row.wantSlot) << row.name;
        EXPECT_EQ(CurSlot(), std::uint32_t(row.wantSlot)) << row.name;
        EXPECT_EQ(host.madeIds, std::vector<int> { 278 }) << row.name;
    }
}

TEST_F(SelectCharWndTest, DeletionRequestsCancelsAndCarriesOut)
{
    SetSlots(15, 0, 0, 15, 15);
    // The four bytes of the id differ, so the packets below show their order: 0x01020304 goes out
    // as 04 03 02 01.
    view.Add(0, 0x01020304, "Gone");
    view.Add(1, 0x0A0B0C0D, "Locked");
    g_clientState.m_login.blockedCharacters.push_back({ 0x0A0B0C0D, "later" });
    auto window = Open();

    Button(*window, UINewSelectCharWnd::kDeleteRequest);
    Button(*window, UINewSelectCharWnd::kDeleteCancel);
    ASSERT_EQ(packets.size(), 2u);
    EXPECT_EQ(packets[0], (std::vector<std::uint8_t> { 0x27, 0x08, 0x04, 0x03, 0x02, 0x01 }));
    EXPECT_EQ(packets[1], (std::vector<std::uint8_t> { 0x2B, 0x08, 0x04, 0x03, 0x02, 0x01 }));

    Press(*window, 1);
    Button(*window, UINewSelectCharWnd::kDeleteButton);
    ASSERT_EQ(host.boxes.size(), 1u);
    // A blocked character gets the box with its end time, and no question about the deletion
    // follows.
    EXPECT_EQ(host.boxes[0].text, "blocked until later");

    Press(*window, 0);
    host.answers = { 171 };
    Button(*window, UINewSelectCharWnd::kDeleteButton);
    // Deleting takes two steps, a question and then the e-mail prompt. Answering no (171) ends it
    // before the prompt.
    EXPECT_EQ(host.emailPrompts, 0);

    host.answers = { kMsgBoxAnswerYes };
    host.emailAnswer = kMsgBoxAnswerClosed; // also the answer when the program quits
    // Message 33 starts the same deletion as the button does.
    window->SendMsg(nullptr, 33, 0, 0, 0, 0);
    EXPECT_EQ(host.emailPrompts, 1);
    EXPECT_FALSE(Sent(0, 10010));
    // A closed prompt counts as a refusal: no request goes out, and the window stays open and
    // usable.
    EXPECT_FALSE(window->IsBusy());
    EXPECT_TRUE(host.posted.empty());

    host.answers = { kMsgBoxAnswerYes };
    host.emailAnswer = 167;
    Button(*window, UINewSelectCharWnd::kDeleteButton);
    // With both steps confirmed the request goes out and the window is posted.
    EXPECT_TRUE(Sent(0, 10010));
    EXPECT_EQ(host.posted, std::vector<UIWindow*> { window.get() });

    // A box answered after the window went away sends nothing.
    host.modeMessages.clear();
    host.listed = nullptr;
    host.answers = { kMsgBoxAnswerYes };
    Button(*window, UINewSelectCharWnd::kDeleteButton);
    // The count was already 2 from the confirmed deletion, so no further prompt came up: the
    // window checks that it is still listed right after the first question.
    EXPECT_EQ(host.emailPrompts, 2);
    EXPECT_TRUE(host.modeMessages.empty());
}

TEST_F(SelectCharWndTest, DeletionButtonsFollowTheDeletionTime)
{
    SetSlots(15, 0, 0, 15, 15);
    clock.SetUnixTime(2000);
    struct SRow {
        std::uint32_t deleteTime;
        bool requestActive, cancelShown, deleteShown;
    };
    // The clock stands at 2000. Without a deletion time a request is possible; 3000 is still to
    // come, so it can just be cancelled; 1500 has passed, so the character can also be deleted.
    for (const SRow& row :
        { SRow { 0, true, false, false }, SRow { 3000, false, true, false }, SRow { 1500, false, true, true } }) {
        SCOPED_TRACE(row.deleteTime);
        view.Add(0, 9, "Timed").Set<std::uint32_t>(SCharacterRecord::kDeleteTime, row.deleteTime);
        auto window = Open();
        EXPECT_TRUE(window->DeleteRequestButton()->IsShown());
        EXPECT_EQ(!window->DeleteRequestButton()->IsDisabled(), row.requestActive);
        EXPECT_EQ(bool(window->DeleteCancelButton()->IsShown()), row.cancelShown);
        EXPECT_EQ(bool(window->DeleteButton()->IsShown()), row.deleteShown);
        // The figure's action shows a requested deletion, whether or not its time has passed.
        EXPECT_EQ(window->SlotView(0)->action, row.deleteTime != 0 ? 16 : 0);
    }
    // A pending deletion shows the delete button once its time passes.
    view.Add(0, 9, "Timed").Set<std::uint32_t>(SCharacterRecord::kDeleteTime, 2500);
    auto window = Open();
    EXPECT_FALSE(window->DeleteButton()->IsShown());
    clock.SetUnixTime(2600);
    // No message arrives when the time runs out. The window compares the times while drawing, so
    // the button appears with the next draw.
    window->OnDraw();
    EXPECT_TRUE(window->DeleteButton()->IsShown());
}

TEST_F(SelectCharWndTest, OpeningChecksTheJobsSexAndCorrectsHairStyles)
{
    SetSlots(15, 0, 0, 15, 15);
    // Both styles lie outside their ranges in SelectCharHeadPath: 40 is above 31, and 0 is below
    // the Doram jobs' lowest style 1.
    view.Add(0, 1, "Human", 0).Set<std::int16_t>(SCharacterRecord::kLook1, 40);
    view.Add(1, 2, "Doram", 4218).Set<std::int16_t>(SCharacterRecord::kLook1, 0);
    {
        auto window = Open();
        // The corrected styles are written back to the login mode's records, not just used for the
        // picture.
        EXPECT_EQ(view.records.at(0).Get<std::int16_t>(SCharacterRecord::kLook1), 13);
        EXPECT_EQ(view.records.at(1).Get<std::int16_t>(SCharacterRecord::kLook1), 10);
        EXPECT_TRUE(host.boxes.empty());
    }
    // Job 20 does not go with sex 1. The box names the slot and the code 40001, and the mode gets
    // message 2.
    view.Add(2, 3, "Broken", 20, 1);
    view.Add(3, 4, "After");
    auto window = Open();
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, FormatMsg(2420, 2, 40001));
    EXPECT_EQ(host.boxes[0].text, "slot 2 code 40001");
    EXPECT_TRUE(Sent(2, 0));
    // Slot 3 has a valid record but comes after the broken one, so the window no longer takes it
    // in.
    EXPECT_TRUE(window->IsSlotEmpty(3)) << "the loop stops";
}

TEST_F(SelectCharWndTest, RenameSuccessRenamesTheChosenRecord)
{
    SetSlots(15, 0, 0, 15, 15);
    view.Add(4, 44, "OldName");
    WriteCurSlot(4);
    auto window = Open();
    // The new name reaches the window through the login state; the message itself carries none. It
    // is applied because the id there is that of the chosen character in slot 4.
    g_clientState.m_login.renameCharId = 44;
    g_clientState.m_login.renameNewName = "NewName";
    Button(*window, UINewSelectCharWnd::kRenamed);
    EXPECT_EQ(view.records.at(4).GetName(), "NewName");
    // The label changes at once, without the window being opened again.
    EXPECT_EQ(window->NameLabel(4)->GetFullText(), "NewName");

    g_clientState.m_login.renameCharId = 45; // another character's rename
    g_clientState.m_login.renameNewName = "Wrong";
    Button(*window, UINewSelectCharWnd::kRenamed);
    EXPECT_EQ(view.records.at(4).GetName(), "NewName");
}

TEST_F(SelectCharWndTest, FactoryStepAndButtonSwitches)
{
    SetSlots(15, 0, 0, 15, 15);
    auto window = Open();
    // The two buttons are shown first so that the factory step has something to hide.
    window->EnableButton(UINewSelectCharWnd::kMakeButton);
    window->EnableButton(UINewSelectCharWnd::kDeletePasswordButton);
    EXPECT_TRUE(window->MakeButton()->IsShown());
    UINewSelectCharWnd::OnMadeByFactory(*window, UINewSelectCharWnd::kWindowId);
    EXPECT_FALSE(window->MakeButton()->IsShown());
    EXPECT_FALSE(window->DeletePasswordButton()->IsShown());
    g_clientState.m_accountId = 0x11223344;
    Button(*window, UINewSelectCharWnd::kAccountRequest);
    ASSERT_EQ(packets.size(), 1u);
    // The account id follows the packet's own number 0x08C5 with its low byte first.
    EXPECT_EQ(packets[0], (std::vector<std::uint8_t> { 0xC5, 0x08, 0x44, 0x33, 0x22, 0x11 }));

    // Every message is ignored while the creation window exists.
    UINewSelectCharWnd other;
    // It is enough that a window is found under the id 278, so its type does not matter here.
    host.windowsById[278] = &other;
    Button(*window, UINewSelectCharWnd::kAccountRequest);
    EXPECT_EQ(packets.size(), 1u);
    // The host outlives the local window, so its pointer is taken out before the test ends. The
    // account id is reset here because the fixture's destructor does not do it.
    host.windowsById.clear();
    g_clientState.m_accountId = 0;
}

} // namespace
