// The shortcut bar and the quick slots: hit tests, drops, using a slot, rows, cool-down pies
// and tooltips.
#include "windows/hud/uiquikslotwnd.h"
#include "windows/hud/uishortcutwnd.h"

#include "gamedata/gamedatahooks.h"
#include "gamedata/msgstringtable.h"
#include "gamedata/replayflag.h"
#include "infowindowtestsupport.h"
#include "net/replaymgr.h"
#include "state/clientstate.h"
#include "state/displaysettings.h"
#include "support/itemfixture.h"
#include "support/manualclock.h"
#include "support/statelua.h"
#include "support/tempinstallroot.h"
#include "ui/controls/itemdragrecord.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uicheckbox.h"
#include "ui/manager/uilayoutstore.h"
#include "ui/manager/windowmessages.h"
#include "windows/content/shortcutslots.h"
#include "windows/windowsupport.h"
#include "world/cooltimermgr.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// The skill ids are chosen for the rules they meet: Heal is an ordinary skill, the next shows its
// SP cost in percent, the homunculus one is left out by cool-down 577, and the mercenary one is
// covered by both 577 and 9999.
constexpr int kHeal = 28;
constexpr int kPercentSkill = 2039;
constexpr int kHomunSkill = 8005;
constexpr int kMercSkill = 8210;
constexpr int kBoundBox = 12802;

// The values behind the tooltip tests: a skill costs five times its level, so level 3 gives 15. No
// skill has a choosable level, and the second hotkey has a key name but no description.
constexpr const char* kScript = R"(
function GetSkillName(id) if id == 28 then return 'Heal' end return 'Skill' .. id end
function GetLevelUseSpAmount(id, level) return level * 5 end
function IsLevelUseSkill(id) return false end
function GetHotKey(page, index)
    if page == 1 and index == 0 then return 112, 0, 'F1', 'Shortcut 1' end
    if page == 1 and index == 1 then return 113, 0, 'F2', '' end
    return 0, 0, '', ''
end
)";

// A message table with the texts the windows format; every other id reads "m<id>".
void LoadShortcutMessages(const TempInstallRoot& root)
{
    const std::map<int, std::string> texts { { 183, "%s : %d ea" }, { 184, "%s %s : %d ea" }, { 1226, "open '%s'?" },
        { 2373, "bound box?" } };
    std::string table;
    // The file has no ids in it: a text's position is its id. So every id up to the count gets an
    // entry, as a skipped one would shift all those after it.
    for (int id = 0; id < kMsgStringCount; ++id) {
        const auto found = texts.find(id);
        table += (found != texts.end() ? found->second : "m" + std::to_string(id)) + "#";
    }
    root.WriteFile("data/msgStringTable.txt", table);
    SGameDataHooks hooks;
    // The service type hook is needed only while the table loads, so it is set before the load and
    // cleared right after it.
    hooks.serviceType = [] { return 1; };
    SetGameDataHooks(hooks);
    LoadMsgStringTable();
    SetGameDataHooks({});
}

// The icon name is derived from the id, so a drag of skill 28 can be recognised by "icon28".
// Passing 0 for both level and `valid` makes an empty record.
SSkillInfo Skill(int id, int level, int valid = 1)
{
    SSkillInfo record;
    record.m_valid = valid;
    record.m_skillId = id;
    record.m_level = level;
    record.m_idName = "icon" + std::to_string(id);
    return record;
}

SItemInfo BarItem(int index, const std::string& id, int type, int location = 0)
{
    // The amount is 4 throughout, which is the "4 ea" of the tooltips and the 4 in the expected
    // item drag.
    SItemInfo item = MakeItem(index, 4, id);
    item.m_itemType = type;
    item.m_location = location;
    // Identified by default, since the bar refuses unidentified items. The drop test clears this
    // for one item.
    item.m_isIdentified = 1;
    return item;
}

// A drag out of one of the windows. For a skill the index field carries the skill id. Kind 2 is
// used with no source slot, kind 7 comes from the bar and kind 16 from the quick slots.
SItemDragRecord SkillDrag(int kind, int skillId, int level, int slot)
{
    SItemDragRecord drag;
    drag.m_kind = kind;
    drag.m_index = skillId;
    drag.m_skillLevel = level;
    drag.m_slot = slot;
    drag.m_isSkill = 1;
    return drag;
}

// For an item the index field is its inventory index, not the item id that ends up in the slot.
SItemDragRecord ItemDrag(int kind, int index, int slot)
{
    SItemDragRecord drag;
    drag.m_kind = kind;
    drag.m_index = index;
    drag.m_slot = slot;
    return drag;
}

// A window that logs the messages it gets ("w23") into the log the mode messages go to.
template <class Window> class Logged final : public Window {
public:
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override
    {
        // Stays null while the window is created and laid out, so those messages are not recorded.
        // Noting the message before passing it on keeps the order right when handling it sends
        // further ones.
        if (log) {
            log->push_back("w" + std::to_string(message));
        }
        return Window::SendMsg(sender, message, value1, value2, value3, value4);
    }
    std::vector<std::string>* log = nullptr;
};

using BarPtr = std::unique_ptr<Logged<UIShortCutWnd>, InfoWndDeleter>;
using QuickPtr = std::unique_ptr<Logged<UIQuikSlotWnd>, InfoWndDeleter>;

// The elapsed time of a pie follows from these two times: ending at now + 5000 with a total of
// 10000 means that 5000 ms have passed.
SShortcutCooldown Cooldown(std::uint32_t id, std::uint32_t endMs, std::uint32_t totalMs)
{
    SShortcutCooldown cooldown;
    cooldown.id = id;
    cooldown.endMs = endMs;
    cooldown.totalMs = totalMs;
    return cooldown;
}

// A pie as if drawn earlier, so that a test can start with one in place. Bar slots lie 29 apart
// from x 16 and 33 apart from y 4, so slot 2 is at 74, 4.
SCooldownGauge Gauge(int skillId, int slot, int x, int y)
{
    SCooldownGauge gauge;
    gauge.place = { skillId, slot, x, y };
    gauge.totalMs = 10000;
    return gauge;
}

// (slot, x, y) of each gauge of a record, in order.
std::vector<std::array<int, 3>> Places(const std::vector<SCooldownGauge>& gauges)
{
    std::vector<std::array<int, 3>> places;
    for (const SCooldownGauge& gauge : gauges) {
        places.push_back({ gauge.place.slot, gauge.place.x, gauge.place.y });
    }
    return places;
}

// Both windows work on the global client state, so the fixture empties and fills it for every
// test. It records what they send to the mode and the questions they ask, in order, with a clock
// that moves only when told to.
class ShortcutWndTest : public ::testing::Test {
protected:
    ShortcutWndTest()
    {
        // The table is indexed by skill id, and 3000 entries reach past 2039, the highest id whose
        // use level is set here. It must be sized before ResetState writes into it.
        g_clientState.m_skillUseLevels.assign(3000, 0);
        ResetState();
        g_screenWidth = 1024;
        g_screenHeight = 768;
        LoadShortcutMessages(root);
        EXPECT_EQ(lua.Error(), "");
        EXPECT_TRUE(CCooltimerMgr::CreateInstance());
        // A start well above 0 leaves room for end times that already lie in the past.
        clock.SetMs(100000);
        host.onModeMsg = [this](int message, std::intptr_t value1, std::intptr_t value2) {
            log.push_back("m" + std::to_string(message));
            if (message != 18) {
                // Message 113 shows its second value, the skill level; the others show their
                // first, the inventory index. So "113/3" is a skill at level 3 and "27/7" the item
                // at index 7.
                const std::intptr_t shown = message == 113 ? value2 : value1;
                uses.push_back(std::to_string(message) + "/" + std::to_string(shown));
            }
        };
        SetWindowMsgBoxHook([this](const SWindowMsgBox& box) {
            // As the window manager: while another modal box is open a question is answered
            // closed at once, without being shown.
            if (host.modalOpen) {
                // Returns before anything is recorded, so a question asked under another box
                // leaves no trace in `uses`.
                return kMsgBoxAnswerClosed;
            }
            uses.push_back("box " + std::string(box.text));
            // Runs after the question is shown and before it is answered, the moment at which a
            // packet could change the inventory.
            if (duringBox) {
                duringBox();
            }
            return boxAnswer;
        });
        Seed();
    }
    // The box hook captures `this`, so it goes first. The use levels are put back from the copy
    // taken when the fixture was built, because the state outlives the test.
    ~ShortcutWndTest() override
    {
        SetWindowMsgBoxHook(nullptr);
        CCooltimerMgr::DestroyInstance();
        ResetState();
        g_clientState.m_skillUseLevels = savedUseLevels;
        g_clientState.m_luaBridge.reset();
        LoadMsgStringTable();
    }

    // Static and without windows, so the table-driven tests can call it before each row as well.
    static void ResetState()
    {
        CClientState& state = g_clientState;
        state.m_shortcutBanks = {};
        state.m_shortcutBarPages = {};
        state.m_spareShortcuts = {};
        state.m_shortcutCooldowns.clear();
        state.m_shortcutIconPlaces.clear();
        state.m_quickSlotIconPlaces.clear();
        state.m_keyedValues.clear();
        state.m_skillInfoList.clear();
        state.m_homunSkillList.clear();
        state.m_mercSkillList.clear();
        state.m_itemList.clear();
        state.SetShortcutPage(0);
        // A use level of 0 means that none is chosen; a slot then shows the skill's own level.
        state.SetSkillUseLevel(kHeal, 0);
        state.SetSkillUseLevel(kPercentSkill, 0);
        state.m_own.m_param4 = 0;
    }

    // The skills, with chosen use levels for Heal and the percent skill so that their slots
    // keep their levels.
    static void Seed()
    {
        // Record 99 has both its first word and its level at 0 and counts as empty on the bar.
        // Skill 77 has no chosen use level and serves as a second skill.
        g_clientState.m_skillInfoList = { Skill(kHeal, 5), Skill(kPercentSkill, 3), Skill(99, 0, 0), Skill(77, 1) };
        g_clientState.m_homunSkillList = { Skill(kHomunSkill, 2) };
        g_clientState.m_mercSkillList = { Skill(kMercSkill, 2) };
        g_clientState.SetSkillUseLevel(kHeal, 1);
        g_clientState.SetSkillUseLevel(kPercentSkill, 1);
    }

    BarPtr Bar(int rows = 1)
    {
        BarPtr bar(new Logged<UIShortCutWnd>);
        bar->Create(290, 34);
        // The window gets the address of this member and StoreInfo writes back through it, so the
        // record must outlive the bar. The height decides the number of rows: 66 gives two.
        record = { 200, 300, 290, 33 * rows };
        bar->SendMsg(nullptr, kLayoutMsg, reinterpret_cast<std::intptr_t>(&record), 0, 0, 0);
        // Attached after the layout message, so the log starts with what the test itself causes.
        bar->log = &log;
        return bar;
    }
    QuickPtr Quick()
    {
        QuickPtr quick(new Logged<UIQuikSlotWnd>);
        quick->Create(80, 34);
        // The quick slots are laid out without a placement record.
        quick->SendMsg(nullptr, kLayoutMsg, 0, 0, 0, 0);
        quick->log = &log;
        return quick;
    }
    // Addresses the stored bank directly, past the row rotation and the chosen set, so a test can
    // tell a stored slot from the visible one that shows it.
    static SShortcutEntry& Stored(int slot, int set = 0) { return g_clientState.m_shortcutBanks[set][slot]; }
    void Clear()
    {
        log.clear();
        uses.clear();
    }

    // Copied by its initialiser, before the constructor's body overwrites the global table.
    std::vector<int> savedUseLevels = g_clientState.m_skillUseLevels;
    ManualClock clock;
    ScopedClock scopedClock { clock };
    TempInstallRoot root;
    InfoWndHost host;
    InfoWndGameView view;
    ScopedStateMainLua lua { g_clientState, kScript };
    SPlacementRecord record;
    std::vector<std::string> log; // the window's messages ("w23") and the mode's ("m18") in order
    std::vector<std::string> uses; // mode messages other than 18 ("27/7") and boxes
    // 170 answers yes and 171 no; 168 is a box closed without an answer.
    int boxAnswer = 170;
    std::function<void()> duringBox;
};

using ShortcutBarTest = ShortcutWndTest;

TEST_F(ShortcutBarTest, HitTestsSlotsRowsAndTheBandBelowARow)
{
    struct Case {
        int rows, x, y;
        int column, hoveredRow, currentRow;
    };
    // With columns 29 apart, column 0 ends at x 41 and column 1 starts at 44, leaving 42 and 43 as
    // the gap. Rows are 33 apart: row 0 is highlighted for y 4 to 30, and 31 and 32 are the band
    // below it. Row 1 therefore starts at 37.
    const Case cases[] = {
        { 1, 20, 3, -1, -1, 9 }, // above the slots; the current row is not touched
        { 1, 20, 4, 0, 0, 0 },
        { 1, 41, 10, 0, 0, 0 },
        { 1, 42, 10, -1, 0, 0 }, // the gap between slots
        { 1, 43, 10, -1, 0, 0 },
        { 1, 44, 10, 1, 0, 0 },
        { 1, 273, 10, 8, 0, 0 },
        { 1, 275, 10, -1, 0, 0 },
        { 1, 276, 10, -1, -1, 9 },
        { 1, 20, 30, 0, 0, 0 },
        { 1, 20, 31, 0, -1, 0 }, // the band keeps the slot but not the highlight
        { 1, 20, 33, -1, -1, 9 },
        { 2, 20, 36, 0, -1, 0 },
        { 2, 20, 37, 0, 1, 1 },
        { 4, 20, 128, 0, 3, 3 },
        { 4, 20, 131, 0, -1, 3 },
        { 4, 20, 132, -1, -1, 9 },
    };
    for (const Case& c : cases) {
        auto bar = Bar(c.rows);
        // 9 is no row of the bar, so finding it again proves that the hit test left the current
        // row alone.
        g_clientState.SetShortcutPage(9);
        EXPECT_EQ(bar->HitTestSlot(c.x, c.y), c.column) << c.rows << " rows at " << c.x << "," << c.y;
        EXPECT_EQ(bar->GetHoveredRow(), c.hoveredRow) << c.rows << " rows at " << c.x << "," << c.y;
        EXPECT_EQ(g_clientState.GetShortcutPage(), c.currentRow) << c.rows << " rows at " << c.x << "," << c.y;
    }
}

TEST_F(ShortcutBarTest, QuickSlotsHitTestTheirTwoSlots)
{
    auto quick = Quick();
    // Slot 0 reaches to x 30 and slot 1 runs from 33 to 58, with 31 and 32 between them. The rest
    // of the 80 wide window, right of slot 1, belongs to no slot.
    const std::vector<std::array<int, 3>> cases { { 0, 10, 0 }, { 30, 10, 0 }, { 31, 10, -1 }, { 32, 10, -1 },
        { 33, 10, 1 }, { 59, 1, -1 }, { 58, 23, 1 }, { 33, 24, -1 }, { 33, -1, -1 }, { -1, 10, -1 }, { 60, 10, -1 },
        { 79, 10, -1 }, { 80, 10, -1 }, { 100, 10, -1 } };
    for (const auto& [x, y, slot] : cases) {
        EXPECT_EQ(quick->HitTestSlot(x, y), slot) << x << "," << y;
    }
    EXPECT_EQ(UIQuikSlotWnd::GetSlotX(0), 5);
    EXPECT_EQ(UIQuikSlotWnd::GetSlotX(1), 34);
    // Indexes outside the two slots give -1 instead of a position.
    EXPECT_EQ(UIQuikSlotWnd::GetSlotX(2), -1);
    EXPECT_EQ(UIQuikSlotWnd::GetSlotX(-1), -1);
}

TEST_F(ShortcutBarTest, DropsWriteSlotsOrChangeNothing)
{
    // Of type 0, which the bar takes, so its refusal can only come from the missing
    // identification.
    SItemInfo unidentified = BarItem(10, "604", 0);
    unidentified.m_isIdentified = 0;
    const std::vector<SItemInfo> items { BarItem(2, "501", 0), BarItem(3, "2301", 4, 0), BarItem(4, "2302", 4, 16),
        BarItem(5, "1750", 10), BarItem(6, "600", 7), BarItem(7, "601", 18), BarItem(8, "602", 20), BarItem(9, "603", 3),
        unidentified };
    // Sits in slot 5 before each drop and shows whether the drop also reached a slot it should
    // leave alone.
    const SShortcutEntry untouched { 1, 77, 1 };
    struct Case {
        const char* what;
        SItemDragRecord drag;
        int x;
        SShortcutEntry slot0; // after the drop
        SShortcutEntry slot5;
        std::vector<std::string> log;
    };
    // A drop that is carried out sends the window message 23 and then ends the drag with mode
    // message 18. A refused one only ends the drag.
    const std::vector<std::string> done { "w23", "m18" };
    const std::vector<std::string> refused { "m18" };
    // x 20 is column 0 and x 280 lies outside the slots. Type 4 is taken only with a location set.
    // A skill dragged outside clears the slot it came from, but only for kind 7: slot 5 of kind 16
    // is a quick slot and must not empty bar slot 5.
    const Case cases[] = {
        { "skill onto slot 0", SkillDrag(2, kHeal, 3, -1), 20, { 1, kHeal, 3 }, untouched, done },
        { "empty skill record", SkillDrag(2, 99, 3, -1), 20, {}, untouched, refused },
        { "unknown skill", SkillDrag(2, 4242, 3, -1), 20, {}, untouched, refused },
        { "type 0", ItemDrag(1, 2, -1), 20, { 0, 501, 0 }, untouched, done },
        { "type 4 without location", ItemDrag(1, 3, -1), 20, {}, untouched, refused },
        { "type 4 with location", ItemDrag(1, 4, -1), 20, { 0, 2302, 0 }, untouched, done },
        { "type 10", ItemDrag(1, 5, -1), 20, { 0, 1750, 0 }, untouched, done },
        { "type 7", ItemDrag(1, 6, -1), 20, {}, untouched, refused },
        { "type 18", ItemDrag(1, 7, -1), 20, {}, untouched, refused },
        { "type 20", ItemDrag(1, 8, -1), 20, {}, untouched, refused },
        { "type 3", ItemDrag(1, 9, -1), 20, {}, untouched, refused },
        { "unidentified", ItemDrag(1, 10, -1), 20, {}, untouched, refused },
        { "source kind 6", ItemDrag(6, 2, -1), 20, {}, untouched, refused },
        { "not in the inventory", ItemDrag(1, 55, -1), 20, {}, untouched, refused },
        { "item outside the slots", ItemDrag(1, 2, -1), 280, {}, untouched, refused },
        { "skill out of bar slot 5", SkillDrag(7, 77, 1, 5), 280, {}, {}, done },
        { "skill from no slot outside", SkillDrag(7, 77, 1, -1), 280, {}, untouched, done },
        { "skill of quick slot 5 outside", SkillDrag(16, 77, 1, 5), 280, {}, untouched, done },
    };
    for (const Case& c : cases) {
        // Each row starts from fresh state, as a successful drop would otherwise leave its entry
        // in slot 0 for the next one.
        ResetState();
        Seed();
        g_clientState.m_itemList.assign(items.begin(), items.end());
        Stored(5) = untouched;
        auto bar = Bar();
        Clear();
        // A copy, because the window takes a pointer to a record it may change and the cases are
        // constant.
        SItemDragRecord drag = c.drag;
        bar->OnDropItem(c.x, 10, &drag);
        EXPECT_EQ(Stored(0), c.slot0) << c.what;
        EXPECT_EQ(Stored(5), c.slot5) << c.what;
        EXPECT_EQ(log, c.log) << c.what;
    }
}

TEST_F(ShortcutBarTest, DropsGoIntoTheChosenSetAtTheCurrentRow)
{
    g_clientState.SetKeyedValue(CClientState::kChosenShortcutSetKey, 1);
    // The row offset is kept per set, so set 1 is rotated by one row while set 0 stays as it is.
    g_clientState.m_shortcutBarPages[1] = 1;
    auto bar = Bar(2);
    SItemDragRecord drag = SkillDrag(2, kHeal, 2, -1);
    bar->OnDropItem(20, 40, &drag); // column 0 of row 1, which shows stored row 2 of set 1
    // Visible row 1 plus the offset 1 is stored row 2, and 2 * 9 + 0 = 18.
    EXPECT_EQ(Stored(18, 1), (SShortcutEntry { 1, kHeal, 2 }));
    EXPECT_EQ(Stored(9, 0), SShortcutEntry {});
    // Visible slot 9 gives the address of the stored entry itself, not of a copy.
    EXPECT_EQ(bar->Slot(9), &Stored(18, 1));
}

TEST_F(ShortcutBarTest, QuickSlotsRefuseAnyEmptyWordAndKeepTheirOwnSlots)
{
    // The first word is 0 but the level is 3, so the two windows disagree about whether the record
    // is empty.
    g_clientState.m_skillInfoList.push_back(Skill(50, 3, 0));
    g_clientState.m_spareShortcuts[1] = { 1, 77, 1 };
    auto quick = Quick();
    auto bar = Bar();
    SItemDragRecord drag = SkillDrag(2, 50, 3, -1);
    quick->OnDropItem(10, 10, &drag);
    EXPECT_EQ(g_clientState.m_spareShortcuts[0], SShortcutEntry {}) << "a record with its first word 0";
    bar->OnDropItem(20, 10, &drag);
    EXPECT_EQ(Stored(0), (SShortcutEntry { 1, 50, 3 })) << "the bar refuses only both words 0";

    Clear();
    // Slot 1 already holds skill 77; the drop replaces it.
    drag = SkillDrag(2, kHeal, 4, -1);
    quick->OnDropItem(40, 10, &drag);
    EXPECT_EQ(g_clientState.m_spareShortcuts[1], (SShortcutEntry { 1, kHeal, 4 }));
    EXPECT_EQ(log, (std::vector<std::string> { "w23", "m18" }));
    EXPECT_EQ(quick->Slot(1), (SShortcutEntry { 1, kHeal, 4 }));
    g_clientState.SetSkillUseLevel(kHeal, 0);
    quick->SendMsg(nullptr, UIQuikSlotWnd::kRefreshMsg, 0, 0, 0, 0);
    // Only the shown entry changes to level 5. The stored one keeps level 4, as the check after
    // the next drop shows.
    EXPECT_EQ(quick->Slot(1), (SShortcutEntry { 1, kHeal, 5 })) << "no use level chosen: the skill's level shows";
    g_clientState.SetSkillUseLevel(kHeal, 1);

    // x 70 is outside the slots, which would clear the source slot. Kind 7 names a slot of the
    // bar, so quick slot 1 must survive; kind 16 with the same number clears it.
    drag = SkillDrag(7, kHeal, 4, 1); // bar slot 1 is no quick slot
    quick->OnDropItem(70, 10, &drag);
    EXPECT_EQ(g_clientState.m_spareShortcuts[1], (SShortcutEntry { 1, kHeal, 4 }));
    drag = SkillDrag(16, kHeal, 4, 1);
    quick->OnDropItem(70, 10, &drag);
    EXPECT_EQ(g_clientState.m_spareShortcuts[1], SShortcutEntry {});
}

TEST_F(ShortcutBarTest, DroppedSkillsTakeTheirRunningGauges)
{
    const std::uint32_t end = clock.Ms32() + 5000;
    g_clientState.m_shortcutCooldowns = { Cooldown(kHeal, end, 10000), Cooldown(77, end, 10000) };
    // These references point into the cool-down records, so they hold only while no record is
    // added or removed. Both records end in the future, so none is dropped here.
    auto& heal = g_clientState.m_shortcutCooldowns.front().shortcutGauges;
    auto& other = g_clientState.m_shortcutCooldowns.back().shortcutGauges;
    heal = { Gauge(kHeal, 2, 74, 4) };
    other = { Gauge(77, 4, 132, 4) };
    auto bar = Bar(2);

    SItemDragRecord drag = SkillDrag(7, kHeal, 3, 2);
    bar->OnDropItem(140, 10, &drag); // slot 4, same row
    // Within a row the pie moves along with the skill: slot 4 lies at 16 + 4 * 29 = 132.
    EXPECT_EQ(Places(heal), (std::vector<std::array<int, 3>> { { 4, 132, 4 } }));
    EXPECT_TRUE(other.empty()) << "the target's old gauge goes";

    drag = SkillDrag(7, kHeal, 3, 4);
    bar->OnDropItem(140, 40, &drag); // slot 13, the next row
    // Across rows the old pie stays and the target gets a new one, one row lower at y 4 + 33 = 37.
    EXPECT_EQ(Places(heal), (std::vector<std::array<int, 3>> { { 4, 132, 4 }, { 13, 132, 37 } }));
    EXPECT_EQ(heal.back().totalMs, 10000u);
    // Worked out from the record, as the total of 10000 less the 5000 still to run.
    EXPECT_EQ(heal.back().elapsedMs, 5000u);

    drag = SkillDrag(7, kHeal, 3, 13);
    bar->OnDropItem(280, 10, &drag);
    // Dropped outside the slots, so the pie of the slot it came from goes and the one on slot 4
    // remains.
    EXPECT_EQ(Places(heal), (std::vector<std::array<int, 3>> { { 4, 132, 4 } }));

    g_clientState.m_shortcutCooldowns.front().quickSlotGauges = { Gauge(kHeal, 0, 5, 5) };
    auto quick = Quick();
    drag = SkillDrag(16, kHeal, 3, 0);
    quick->OnDropItem(40, 10, &drag);
    EXPECT_EQ(Places(g_clientState.m_shortcutCooldowns.front().quickSlotGauges),
        (std::vector<std::array<int, 3>> { { 1, 34, 5 } }));
    // This drag names no source slot, so there is no pie that could move to the target.
    drag = SkillDrag(2, kHeal, 3, -1);
    quick->OnDropItem(40, 10, &drag);
    EXPECT_TRUE(g_clientState.m_shortcutCooldowns.front().quickSlotGauges.empty())
        << "a gauge that cannot move goes; the quick slots never make one";
}

TEST_F(ShortcutBarTest, ASkillPlacedAgainOnItsPageTakesTheGaugeOfTheSlotItLeaves)
{
    g_clientState.m_shortcutCooldowns = { Cooldown(kHeal, clock.Ms32() + 5000, 10000) };
    auto& heal = g_clientState.m_shortcutCooldowns.front().shortcutGauges;
    // The drag below names no source slot, so the pie can only be found through the copy of Heal
    // on slot 0.
    heal = { Gauge(kHeal, 0, 16, 4) };
    Stored(0) = { 1, kHeal, 3 };
    auto bar = Bar();

    // Heal's level cannot be chosen, so the copy on slot 0 goes, and its pie with it.
    SItemDragRecord drag = SkillDrag(2, kHeal, 3, -1);
    bar->OnDropItem(80, 10, &drag); // slot 2
    EXPECT_EQ(Stored(0), SShortcutEntry {});
    EXPECT_EQ(Stored(2), (SShortcutEntry { 1, kHeal, 3 }));
    EXPECT_EQ(Places(heal), (std::vector<std::array<int, 3>> { { 2, 74, 4 } }));
}

// Message 41 on the bar and on the quick slots, slot 0 holding `entry`.
struct UseCase {
    const char* what;
    SShortcutEntry entry;
    std::vector<std::string> bar;
    // Listed apart because the two windows follow different rules for the same entry.
    std::vector<std::string> quick;
    int answer = 170;
    std::int64_t useLock = 0;
    int conduct = 0; // status value 4: negative while a ban lasts
    bool modalOpen = false; // another message box is open
};

TEST_F(ShortcutBarTest, UsingASlotOnTheBarAndOnTheQuickSlots)
{
    SItemInfo box = BarItem(11, "12802", 2);
    // Its wear location equals the place it can be worn at, so it counts as worn.
    SItemInfo worn = BarItem(13, "1750", 10, 0x8000);
    worn.m_wearLocation = 0x8000;
    const std::vector<SItemInfo> items { BarItem(7, "501", 0), box, BarItem(12, "601", 18), worn, BarItem(14, "2302", 5, 16) };
    // The box hook puts "box " before the text; item 2 of the list is 601, the one of type 18.
    const std::string openText = "box open '" + items[2].GetFullName() + "'?";
    // The bar obeys the use lock and the skill's level and asks before using a bound box; on
    // message 41 the quick slots do none of these. Both ask for type 18 and both refuse it during
    // a ban. For worn ammunition the quick slots send message 20 with another item's index before
    // message 87.
    const UseCase cases[] = {
        { "skill", { 1, kHeal, 3 }, { "113/3" }, { "113/3" } },
        { "skill while locked", { 1, kHeal, 3 }, {}, { "113/3" }, 170, 1 },
        { "skill above its level", { 1, kHeal, 6 }, {}, { "113/6" } },
        { "item type 0", { 0, 501, 0 }, { "27/7" }, { "27/7" } },
        { "bound box, yes", { 0, kBoundBox, 0 }, { "box bound box?", "27/11" }, { "27/11" } },
        { "bound box, no", { 0, kBoundBox, 0 }, { "box bound box?" }, { "27/11" }, 171 },
        { "bound box, box closed", { 0, kBoundBox, 0 }, { "box bound box?" }, { "27/11" }, 168 },
        { "bound box, another box open", { 0, kBoundBox, 0 }, { "27/11" }, { "27/11" }, 170, 0, 0, true },
        { "type 18, another box open", { 0, 601, 0 }, {}, {}, 170, 0, 0, true },
        { "type 18, yes", { 0, 601, 0 }, { openText, "27/12" }, { openText, "27/12" } },
        { "type 18, no", { 0, 601, 0 }, { openText }, { openText }, 171 },
        { "type 18, blocked", { 0, 601, 0 }, {}, {}, 170, 0, -1 },
        { "worn ammunition", { 0, 1750, 0 }, { "87/13" }, { "20/15", "87/13" } },
        { "wearable", { 0, 2302, 0 }, { "19/14" }, { "19/14" } },
        { "not in the inventory", { 0, 999, 0 }, {}, {} },
    };
    for (const UseCase& c : cases) {
        ResetState();
        Seed();
        g_clientState.m_itemList.assign(items.begin(), items.end());
        g_clientState.m_own.m_param4 = c.conduct;
        boxAnswer = c.answer;
        host.modalOpen = c.modalOpen;
        Stored(0) = c.entry;
        g_clientState.m_spareShortcuts[0] = c.entry;
        auto bar = Bar();
        auto quick = Quick();
        // ResetState clears the keyed values, so the lock is set after it, once for both windows.
        g_clientState.SetKeyedValue(kSlotUseLockKey, c.useLock);
        Clear();
        bar->SendMsg(nullptr, UIShortCutWnd::kUseSlotMsg, 0, 0, 0, 0);
        EXPECT_EQ(uses, c.bar) << "bar: " << c.what;
        // Emptied between the two, so the quick slots' result is not mixed with the bar's.
        Clear();
        quick->SendMsg(nullptr, UIQuikSlotWnd::kUseSlotMsg, 0, 0, 0, 0);
        EXPECT_EQ(uses, c.quick) << "quick slot: " << c.what;
    }
}

TEST_F(ShortcutBarTest, AnItemGoneDuringTheQuestionIsNotUsed)
{
    g_clientState.m_itemList = { BarItem(11, "12802", 2), BarItem(12, "601", 18) };
    Stored(0) = { 0, kBoundBox, 0 };
    Stored(1) = { 0, 601, 0 };
    auto bar = Bar();
    // A packet handled in the box's frames uses the item up.
    duringBox = [] { g_clientState.m_itemList.pop_front(); };
    // The answer is yes, but by then item 11 is gone. Only the question may appear: the item has
    // to be looked up again after the box returns.
    bar->SendMsg(nullptr, UIShortCutWnd::kUseSlotMsg, 0, 0, 0, 0);
    EXPECT_EQ(uses, (std::vector<std::string> { "box bound box?" }));
    Clear();
    duringBox = [] { g_clientState.m_itemList.clear(); };
    bar->SendMsg(nullptr, UIShortCutWnd::kUseSlotMsg, 1, 0, 0, 0);
    // One entry means that the question was asked and no use followed. The text is compared by its
    // start only, as the item's name is not at hand any more.
    ASSERT_EQ(uses.size(), 1u);
    EXPECT_EQ(uses[0].rfind("box open", 0), 0u);
}

TEST_F(ShortcutBarTest, RowsFollowButtonsLayoutAndRotation)
{
    auto bar = Bar(2);
    EXPECT_EQ(bar->GetRowCount(), 2) << "a record 66 high";
    EXPECT_EQ(bar->GetHeight(), 66);
    // The button for fewer rows is enabled as long as more than one row is shown, and disabled at
    // one.
    EXPECT_FALSE(bar->FewerRowsButton()->IsDisabled());

    bar->SendMsg(nullptr, kButtonMsg, UIShortCutWnd::kFewerRowsId, 0, 0, 0);
    EXPECT_EQ(bar->GetRowCount(), 1);
    EXPECT_EQ(bar->GetHeight(), 33);
    EXPECT_TRUE(bar->FewerRowsButton()->IsDisabled());
    bar->SendMsg(nullptr, kButtonMsg, UIShortCutWnd::kFewerRowsId, 0, 0, 0);
    EXPECT_EQ(bar->GetRowCount(), 1);
    // Three presses lead from one row to four, which is 4 * 33 = 132 high.
    for (int press = 0; press < 3; ++press) {
        bar->SendMsg(nullptr, kButtonMsg, UIShortCutWnd::kMoreRowsId, 0, 0, 0);
    }
    EXPECT_EQ(bar->GetRowCount(), 4);
    EXPECT_EQ(bar->GetHeight(), 132);
    EXPECT_FALSE(bar->MoreRowsButton()->IsDisabled());
    bar->SendMsg(nullptr, kButtonMsg, UIShortCutWnd::kMoreRowsId, 0, 0, 0);
    EXPECT_EQ(bar->GetRowCount(), 1) << "past four rows the bar starts again at one, hidden";
    // The host only records the request to hide, so the window's own flag is set by hand to let
    // the next press find it hidden.
    bar->SetShow(0);
    bar->SendMsg(nullptr, kButtonMsg, UIShortCutWnd::kMoreRowsId, 0, 0, 0);
    EXPECT_EQ(bar->GetRowCount(), 1) << "pressed while hidden, the bar only shows";
    EXPECT_EQ(host.shownWindows, (std::vector<SInfoWndCall> { { 36, "", 0 }, { 36, "", 1 } }));

    const std::uint32_t end = clock.Ms32() + 5000;
    // The second record has already ended. It stands last so that its removal leaves the reference
    // into the first one valid.
    g_clientState.m_shortcutCooldowns = { Cooldown(kHeal, end, 10000), Cooldown(77, clock.Ms32() - 1, 10000) };
    auto& heal = g_clientState.m_shortcutCooldowns.front().shortcutGauges;
    heal = { Gauge(kHeal, 0, 16, 4), Gauge(kHeal, 10, 45, 37) };
    // Steps count modulo four. A rotation that comes to nothing returns early, so even the ended
    // record stays.
    bar->SendMsg(nullptr, UIShortCutWnd::kRotateRowsMsg, 4, 0, 0, 0);
    EXPECT_EQ(g_clientState.m_shortcutBarPages[0], 0) << "four steps are none";
    EXPECT_EQ(g_clientState.m_shortcutCooldowns.size(), 2u);
    bar->SendMsg(nullptr, UIShortCutWnd::kRotateRowsMsg, 5, 0, 0, 0);
    EXPECT_EQ(g_clientState.m_shortcutBarPages[0], 1) << "five steps are one";
    EXPECT_EQ(g_clientState.m_shortcutCooldowns.size(), 1u) << "the ended record is gone";
    // The pies follow their rows up by one: slot 10 becomes slot 1 at y 4, and slot 0 wraps to the
    // last row as slot 27, at y 4 + 3 * 33 = 103.
    EXPECT_EQ(Places(heal), (std::vector<std::array<int, 3>> { { 27, 16, 103 }, { 1, 45, 4 } }));
    Stored(9) = { 1, kHeal, 2 };
    Stored(0) = { 1, 77, 1 };
    // Three steps from offset 1 make 4, which is 0 again, so this undoes the rotation above.
    bar->SendMsg(nullptr, UIShortCutWnd::kRotateRowsMsg, 3, 0, 0, 0);
    EXPECT_EQ(g_clientState.m_shortcutBarPages[0], 0);
    bar->SendMsg(nullptr, UIShortCutWnd::kRotateRowsMsg, 1, 0, 0, 0);
    EXPECT_EQ(bar->Slot(0), &Stored(9)) << "row offset 1: visible 0 shows stored 9";
    // Visible row 3 plus the offset 1 wraps to stored row 0.
    EXPECT_EQ(bar->Slot(27), &Stored(0)) << "and visible 27 stored 0";
    bar->SendMsg(nullptr, UIShortCutWnd::kRotateRowsMsg, 1, 7, 0, 0);
    EXPECT_EQ(g_clientState.m_shortcutBarPages[0], 1) << "no such set";
}

TEST_F(ShortcutBarTest, TheSetSwitchChoosesTheOtherSetAndDropsThePies)
{
    Stored(0, 1) = { 1, kHeal, 2 };
    auto bar = Bar();
    g_clientState.m_shortcutCooldowns = { Cooldown(kHeal, clock.Ms32() + 5000, 10000) };
    g_clientState.m_shortcutCooldowns.front().shortcutGauges = { Gauge(kHeal, 0, 16, 4) };
    g_clientState.m_shortcutCooldowns.front().quickSlotGauges = { Gauge(kHeal, 0, 5, 5) };
    // The pies belong to the slots of the set that was shown, so the switch removes them. The
    // cool-down record stays, and so do the pies of the quick slots, which belong to no set.
    bar->SendMsg(nullptr, kButtonMsg, UIShortCutWnd::kSetSwitchId, 1, 0, 0);
    EXPECT_EQ(g_clientState.GetKeyedValue(CClientState::kChosenShortcutSetKey), 1);
    EXPECT_EQ(bar->SetSwitch()->GetCheck(), 1);
    EXPECT_EQ(bar->Slot(0), &Stored(0, 1));
    EXPECT_TRUE(g_clientState.m_shortcutCooldowns.front().shortcutGauges.empty());
    EXPECT_EQ(g_clientState.m_shortcutCooldowns.front().quickSlotGauges.size(), 1u);
    bar->SendMsg(nullptr, kButtonMsg, UIShortCutWnd::kSetSwitchId, 0, 0, 0);
    EXPECT_EQ(g_clientState.GetKeyedValue(CClientState::kChosenShortcutSetKey), 0);
}

TEST_F(ShortcutBarTest, PiesCoverTheirGroupsAndEndWithTheirRecords)
{
    // The ids 577 and 9999 stand for groups of skills, while the last record is for one skill and
    // has already ended.
    g_clientState.m_shortcutCooldowns = { Cooldown(577, clock.Ms32() + 4000, 8000),
        Cooldown(9999, clock.Ms32() + 2000, 2000), Cooldown(kPercentSkill, clock.Ms32() - 1, 1000) };
    Stored(0) = { 1, kHeal, 1 };
    Stored(1) = { 1, kHomunSkill, 1 };
    Stored(2) = { 1, kMercSkill, 1 };
    Stored(3) = { 1, kPercentSkill, 1 };
    Stored(9) = { 1, kHeal, 1 }; // on row 1, beyond the one row shown
    auto bar = Bar();
    bar->OnDraw();
    // Taken after the first draw, which removes the ended last record. Only then is the 9999
    // record at the back.
    const auto& general = g_clientState.m_shortcutCooldowns.front().shortcutGauges;
    const auto& companion = g_clientState.m_shortcutCooldowns.back().shortcutGauges;
    EXPECT_EQ(g_clientState.m_shortcutCooldowns.size(), 2u) << "the ended record is removed";
    // Slot 9 holds Heal too but gets no pie, because its row is not shown.
    EXPECT_EQ(Places(general), (std::vector<std::array<int, 3>> { { 0, 16, 4 }, { 2, 74, 4 }, { 3, 103, 4 } }))
        << "577 covers every skill outside the homunculus range";
    // The mercenary skill on slot 2 falls under both records and so carries two pies.
    EXPECT_EQ(Places(companion), (std::vector<std::array<int, 3>> { { 1, 45, 4 }, { 2, 74, 4 } }));
    EXPECT_EQ(general.front().elapsedMs, 4000u);
    // Three pies of the general record and two of the companion one, each with its own timer.
    EXPECT_EQ(g_CooltimerMgr->WindowList().size(), 5u);
    bar->OnDraw();
    EXPECT_EQ(general.size(), 3u) << "one pie per slot and record";

    // Ends the 9999 record, which had 2000 ms left, while 577 still has 1000.
    clock.AdvanceMs(3000);
    ASSERT_TRUE(CReplayMgr::CreateInstance());
    g_ReplayPlaying = true;
    bar->OnDraw(); // the replay's clock (0) decides, not the ended wall clock
    EXPECT_EQ(g_clientState.m_shortcutCooldowns.size(), 2u);
    g_ReplayPlaying = false;
    CReplayMgr::DestroyInstance();
    // Back on the wall clock, this draw drops the 9999 record. The reference `companion` must not
    // be used from here on.
    bar->OnDraw();
    EXPECT_EQ(g_clientState.m_shortcutCooldowns.size(), 1u);

    g_clientState.m_spareShortcuts[1] = { 1, kHomunSkill, 1 };
    g_clientState.m_shortcutCooldowns.push_back(Cooldown(9999, clock.Ms32() + 2000, 2000));
    auto quick = Quick();
    quick->OnDraw();
    EXPECT_EQ(Places(g_clientState.m_shortcutCooldowns.back().quickSlotGauges),
        (std::vector<std::array<int, 3>> { { 1, 34, 5 } }));
    // Only the filled quick slot gets an icon place.
    EXPECT_EQ(g_clientState.m_quickSlotIconPlaces.size(), 1u);
}

TEST_F(ShortcutBarTest, TooltipsNameKeySkillAndItem)
{
    g_clientState.m_itemList = { BarItem(7, "501", 0) };
    const std::string itemName = g_clientState.m_itemList.front().GetFullName();
    Stored(0) = { 1, kHeal, 3 };
    Stored(1) = { 1, kPercentSkill, 1 };
    Stored(2) = { 0, 501, 0 };
    auto bar = Bar();
    bar->Move(200, 300);
    // One point in each of columns 0 to 3; the last of them is empty.
    for (const int x : { 20, 50, 80, 110 }) {
        bar->OnMouseHover(x, 10);
    }
    g_clientState.m_spareShortcuts = { SShortcutEntry { 1, kHeal, 3 }, SShortcutEntry { 0, 501, 0 } };
    auto quick = Quick();
    quick->Move(500, 600);
    quick->OnMouseHover(10, 10);
    quick->OnMouseHover(40, 10);
    // Each balloon stands one left of its slot and 17 above the window: 200 + 16 - 1 = 215 and 300
    // - 17 = 283. The leading space remains where the key text is empty. The cost is 3 * 5 = 15
    // for Heal and 1 * 5 for the percent skill.
    EXPECT_EQ(host.balloons,
        (std::vector<SInfoWndCall> { { 215, "F1 Heal Use Lv 3 (Sp : 15)", 283 },
            { 244, " Skill2039 Use Lv 1 (Sp : 5%)", 283 }, { 273, " " + itemName + " : 4 ea", 283 },
            { 504, "Heal Use Lv 3 (Sp : 15)", 583 }, { 533, itemName + " : 4 ea", 583 } }))
        << "hotkey 2 has no description, so no key text; an empty slot without key text shows nothing";
    // The empty slot shows no balloon but is still remembered as hovered.
    EXPECT_EQ(bar->GetHoveredColumn(), 3);
}

TEST_F(ShortcutBarTest, TheBarStaysBelowTheTopEdge)
{
    auto bar = Bar();
    bar->Move(40, -20);
    EXPECT_EQ(bar->GetX(), 40);
    // Only the top edge limits the move: -20 becomes 0 while x stays as asked.
    EXPECT_EQ(bar->GetY(), 0);
    bar->StoreInfo();
    // StoreInfo writes into the record handed over with the layout message, including the height
    // of the single row.
    EXPECT_EQ(record, (SPlacementRecord { 40, 0, 290, 33 }));
}

TEST_F(ShortcutBarTest, SlotsStartDragsAndDoubleClicksUseThem)
{
    g_clientState.m_itemList = { BarItem(7, "501", 0) };
    Stored(0) = { 1, kHeal, 3 };
    Stored(1) = { 0, 501, 0 };
    // Above Heal's level 5, so pressing this slot must not start a drag.
    Stored(2) = { 1, kHeal, 9 };
    auto bar = Bar();
    bar->OnLBtnDown(20, 10);
    bar->OnLBtnDown(50, 10);
    bar->OnLBtnDown(80, 10);
    g_clientState.m_spareShortcuts[0] = { 1, kHeal, 2 };
    auto quick = Quick();
    quick->OnLBtnDown(10, 10);
    // A skill drag lists source kind, skill id, icon, level and slot; an item drag lists source
    // kind, item id, amount and slot. The kinds 7 and 16 are the ones the drop tests use for the
    // bar and the quick slots.
    EXPECT_EQ(view.calls,
        (std::vector<std::string> {
            "skill drag 7 28 icon28 3 0", "item drag 7 501 4 1", "skill drag 16 28 icon28 2 0" }))
        << "a slot above the skill's level starts nothing";

    bar->OnLBtnDblClk(20, 10);
    quick->OnLBtnDblClk(10, 10);
    EXPECT_EQ(uses, (std::vector<std::string> { "113/3", "113/2" }));
    Clear();
    // A double click on a quick slot obeys the lock, although message 41 sent to it directly does
    // not.
    g_clientState.SetKeyedValue(kSlotUseLockKey, 1);
    quick->OnLBtnDblClk(10, 10);
    EXPECT_TRUE(uses.empty());
}

TEST_F(ShortcutBarTest, ValuesOutsideTheSlotsChangeNothing)
{
    Stored(0) = { 1, kHeal, 3 };
    g_clientState.m_spareShortcuts[0] = { 1, kHeal, 3 };
    auto bar = Bar();
    auto quick = Quick();
    // The values just outside each range: nine columns end at 8 and four rows at 3.
    for (const auto& [column, row] : std::vector<std::array<int, 2>> { { 9, 0 }, { -1, 0 }, { 0, 4 }, { 0, -1 } }) {
        bar->SendMsg(nullptr, UIShortCutWnd::kUseSlotMsg, column, row, 0, 0);
    }
    for (const int slot : { 2, -1 }) {
        quick->SendMsg(nullptr, UIQuikSlotWnd::kUseSlotMsg, slot, 0, 0, 0);
    }
    bar->SendMsg(nullptr, UIShortCutWnd::kRotateRowsMsg, 1, 2, 0, 0);
    // A negative step is ignored. Taken modulo four, -3 would otherwise be a rotation by one.
    bar->SendMsg(nullptr, UIShortCutWnd::kRotateRowsMsg, -3, 0, 0, 0);
    // A layout message without a record keeps the present row count.
    bar->SendMsg(nullptr, kLayoutMsg, 0, 0, 0, 0);
    EXPECT_TRUE(uses.empty());
    EXPECT_EQ(g_clientState.m_shortcutBarPages, (std::array<int, 2> { 0, 0 }));
    EXPECT_EQ(bar->GetRowCount(), 1);

    Clear();
    bar->OnDropItem(20, 10, nullptr);
    quick->OnDropItem(10, 10, nullptr);
    EXPECT_EQ(log, (std::vector<std::string> { "m18", "m18" })) << "no drag record only ends the drag";
    EXPECT_EQ(Stored(0), (SShortcutEntry { 1, kHeal, 3 }));
}

} // namespace
