// The character selection and creation screens, the achievement window and its tracker, the
// cash shop, the attendance card, the item merge window, the social-network posting window and
// its capture overlay, the graphic settings, and the captcha and macro report windows, filled as
// the server, the login mode or the player fills them: through the game mode's packet handlers
// where a packet opens or fills the window, else through the operations its opener calls.
#include "galleryscene.h"
#include "galleryscenesupport.h"

#include "support/bytewriter.h"

#include "appmode/loginmodeview.h"
#include "mode/game/gamemode.h"
#include "mode/packets/wireencodings.h"
#include "platform/clock.h"
#include "state/characterrecord.h"
#include "state/clientstate.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uibmpradiobtn.h"
#include "ui/controls/uibmptextbutton.h"
#include "ui/controls/uicheckbox.h"
#include "ui/controls/uihairstylebutton.h"
#include "ui/controls/uiradiobtn.h"
#include "ui/controls/uislotbmpbutton.h"
#include "ui/controls/uitextbutton.h"
#include "ui/lists/uicomboboxdefwnd.h"
#include "ui/lists/uiscrollbar.h"
#include "ui/lists/uitabcontrol.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/text/uieditctrl.h"
#include "ui/text/uieditctrl2.h"
#include "ui/text/uidescriptrace.h"
#include "ui/text/uieditctrl_custom.h"
#include "ui/window/uiwindow.h"
#include "windows/character/mergeitemwnd.h"
#include "windows/character/uiachcontrols.h"
#include "windows/character/uiachievementwnd.h"
#include "windows/character/uiachtracingwnd.h"
#include "windows/character/uicaptchapreviewwnd.h"
#include "windows/character/uicaptcharegisterwnd.h"
#include "windows/character/uicashshopwnd.h"
#include "windows/character/uicheckattendancewnd.h"
#include "windows/character/uiconnecttwitterwnd.h"
#include "windows/character/uicontrolrectwnd.h"
#include "windows/character/uigraphicsettingwnd.h"
#include "windows/character/uimacrodetectorwnd.h"
#include "windows/character/uimacroreporterwnd.h"
#include "windows/character/uimacrouserinfownd.h"
#include "windows/character/uinewmakecharwnd.h"
#include "windows/character/uinewselectcharwnd.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using SetScene = std::function<UIWindow*(CGalleryStage& stage, std::string& why)>;

constexpr const char* kCharacterKind = "character selection and creation";
constexpr const char* kAchievementKind = "achievements";
constexpr const char* kShopKind = "cash shop, attendance and item merging";
constexpr const char* kSettingsKind = "settings and social posting";
constexpr const char* kReportKind = "captcha and macro reports";

void Add(std::vector<SGalleryScene>& scenes, const char* kind, int id, std::string state, SetScene set, int settle = 3)
{
    scenes.push_back(SGalleryScene { kind, id, std::move(state), std::move(set), settle });
}

template <class Window> Window* MakeAs(CGalleryStage& stage, int id, std::string& why, const char* what)
{
    auto* window = dynamic_cast<Window*>(stage.MakeWindow(id));
    if (!window) {
        why = std::string("the window factory made no ") + what;
    }
    return window;
}

template <class Window> Window* OpenAs(int id, std::string& why, const char* what)
{
    auto* window = dynamic_cast<Window*>(g_WindowMgr->GetWindow(id));
    if (!window) {
        why = what;
    }
    return window;
}

void Press(UIWindow& window, int buttonId, UIWindow* sender = nullptr, std::intptr_t value2 = 0)
{
    window.SendMsg(sender, 6, buttonId, value2, 0, 0);
}

template <class Control> Control* ChildOfClass(UIWindow& window)
{
    for (UIWindow* child : window.Children()) {
        if (auto* found = dynamic_cast<Control*>(child)) {
            return found;
        }
    }
    return nullptr;
}

// ---- the character list as the login mode keeps it ----

struct SGalleryCharacter {
    int slot;
    std::string name;
    int sex = 0;
    int hairStyle = 1;
    int hairColor = 0;
    int level = 1;
    std::string map = "sample01.rsw"; // as the login mode keeps it: the list's ".gat" made ".rsw"
    std::int64_t deleteInSeconds = 0; // 0: no deletion asked for; negative: the time has passed
};

SCharacterRecord CharacterRecord(const SGalleryCharacter& character)
{
    SCharacterRecord record;
    record.Set<std::uint32_t>(SCharacterRecord::kCharacterId, 150001 + std::uint32_t(character.slot));
    record.Set<std::int64_t>(SCharacterRecord::kBaseExp, 1250LL * character.level * character.level);
    record.Set<std::int32_t>(SCharacterRecord::kHp, 40 + 11 * character.level);
    record.Set<std::int32_t>(SCharacterRecord::kMaxHp, 40 + 11 * character.level);
    record.Set<std::int16_t>(SCharacterRecord::kSp, std::int16_t(11 + 2 * character.level));
    record.Set<std::int16_t>(SCharacterRecord::kMaxSp, std::int16_t(11 + 2 * character.level));
    record.Set<std::int16_t>(SCharacterRecord::kJob, 0);
    record.Set<std::int16_t>(SCharacterRecord::kLook1, std::int16_t(character.hairStyle));
    record.Set<std::int16_t>(SCharacterRecord::kBaseLevel, std::int16_t(character.level));
    record.Set<std::int16_t>(SCharacterRecord::kLook8, std::int16_t(character.hairColor));
    record.SetName(character.name);
    for (std::size_t k = 0; k < 6; ++k) {
        record.bytes[SCharacterRecord::kStats + k] = std::uint8_t(1 + (character.level + int(k) * 3) % 9);
    }
    record.Set<std::uint8_t>(SCharacterRecord::kSlot, std::uint8_t(character.slot));
    std::copy(character.map.begin(), character.map.end(), record.bytes.begin() + SCharacterRecord::kMapName);
    if (character.deleteInSeconds != 0) {
        record.Set<std::uint32_t>(
            SCharacterRecord::kDeleteTime, std::uint32_t(plat::UnixTime() + character.deleteInSeconds));
    }
    record.Set<std::int32_t>(SCharacterRecord::kSlotMovesLeft, 1);
    record.Set<std::int32_t>(SCharacterRecord::kRenamesLeft, 1);
    record.Set<std::uint8_t>(SCharacterRecord::kSex, std::uint8_t(character.sex));
    return record;
}

// The login mode's side of the selection and creation screens: the account's characters by
// slot and the selected record. The walk stands in the map, where no login mode runs, so the
// scene registers this one for its picture.
class CGalleryCharacterList : public ILoginModeView {
public:
    explicit CGalleryCharacterList(const std::vector<SGalleryCharacter>& characters)
    {
        for (const SGalleryCharacter& character : characters) {
            m_records[character.slot] = CharacterRecord(character);
        }
    }

    int GetSubState() const override { return 0; }
    std::uint32_t GetStateStartMs() const override { return 0; }
    SCharacterRecord& SelectedCharacter() override { return m_selected; }
    const SCharacterRecord* FindCharacterInSlot(int slot) override
    {
        const auto found = m_records.find(slot);
        return found != m_records.end() ? &found->second : nullptr;
    }
    int GetHighestCharSlot() const override { return m_records.empty() ? -1 : m_records.rbegin()->first; }
    void SetRecordHairStyle(int slot, int hairStyle) override
    {
        if (const auto found = m_records.find(slot); found != m_records.end()) {
            found->second.Set<std::int16_t>(SCharacterRecord::kLook1, std::int16_t(hairStyle));
        }
    }
    void SetRecordName(int slot, std::string_view name) override
    {
        if (const auto found = m_records.find(slot); found != m_records.end()) {
            found->second.SetName(name);
        }
    }

private:
    std::map<int, SCharacterRecord> m_records;
    SCharacterRecord m_selected;
};

// The slot counts of the character server's list: normal, premium and billing slots, then
// the slots that may receive a new character and those shown open for one.
struct SSlotCounts {
    std::uint8_t normal;
    std::uint8_t premium;
    std::uint8_t billing;
    std::uint8_t valid;
    std::uint8_t open;
};

// Stands in for the login mode with the characters and slot counts until the picture is taken:
// for the windows that reach it directly and for the slot buttons, which ask the current mode
// (its message 8) for the record of a slot, and with the account's character count.
void ListCharacters(CGalleryStage& stage, const std::vector<SGalleryCharacter>& characters, SSlotCounts counts)
{
    constexpr int kSlotRecordModeMsg = 8;
    auto list = std::make_shared<CGalleryCharacterList>(characters);
    const std::array<std::uint8_t, 5> before = g_clientState.m_login.slotCounts;
    const int charactersBefore = g_clientState.m_charCount;
    g_clientState.m_login.slotCounts = { counts.normal, counts.premium, counts.billing, counts.valid, counts.open };
    g_clientState.m_charCount = int(characters.size());
    SetLoginModeView(list.get());
    const SWindowMgrHooks hooks = g_WindowMgr->Hooks();
    SWindowMgrHooks answering = hooks;
    answering.sendModeMsg = [list = list.get(), forward = hooks.sendModeMsg](int message, std::intptr_t value1,
                                std::intptr_t value2, std::intptr_t value3, std::intptr_t value4) -> std::intptr_t {
        if (message == kSlotRecordModeMsg) {
            return reinterpret_cast<std::intptr_t>(list->FindCharacterInSlot(int(value1)));
        }
        return forward ? forward(message, value1, value2, value3, value4) : 0;
    };
    g_WindowMgr->SetHooks(answering);
    stage.Keep(list);
    AfterPicture(stage, [before, charactersBefore, hooks] {
        g_WindowMgr->SetHooks(hooks);
        SetLoginModeView(nullptr);
        g_clientState.m_login.slotCounts = before;
        g_clientState.m_charCount = charactersBefore;
    });
}

// A full first page: characters of both sexes and hair styles, one with a name as long as the
// field holds, one whose deletion is asked for and one whose deletion time has passed; the
// last two rows are premium and billing slots, and a character stands on the second page.
std::vector<SGalleryCharacter> FullAccount()
{
    return {
        { 0, "Sample Hero", 0, 1, 0, 12 },
        { 1, "Brave Sampler", 1, 2, 3, 45 },
        { 2, "Wanderer of the Far Sea", 0, 2, 5, 99, "sample02.rsw" },
        { 3, "Leaving Soon", 1, 1, 0, 30, "sample01.rsw", 86400 },
        { 4, "Gone Tomorrow", 0, 1, 2, 7, "sample02.rsw", -60 },
        { 6, "Apprentice", 1, 2, 1, 3 },
        { 11, "Premium Pal", 0, 2, 4, 60 },
        { 20, "Second Page", 1, 1, 0, 15 },
    };
}

constexpr SSlotCounts kFullAccountSlots { 9, 3, 3, 12, 12 };

UINewSelectCharWnd* MakeSelection(CGalleryStage& stage, std::string& why)
{
    return MakeAs<UINewSelectCharWnd>(stage, UINewSelectCharWnd::kWindowId, why, "character selection window");
}

// The player clicks the slot of the page at `index`.
void ChooseSlot(UINewSelectCharWnd& select, int index)
{
    Press(select, UINewSelectCharWnd::kSlotButton, select.SlotButton(index), 0);
}

void AddSelectionScenes(std::vector<SGalleryScene>& scenes)
{
    struct SChosen {
        const char* state;
        int index;
    };
    // The long name chosen, then a character whose deletion waits for its time, then one
    // whose time has come.
    for (const SChosen chosen : { SChosen { "full-long-name", 2 }, SChosen { "deletion-asked", 3 },
             SChosen { "deletion-due", 4 } }) {
        Add(scenes, kCharacterKind, UINewSelectCharWnd::kWindowId, chosen.state,
            [chosen](CGalleryStage& stage, std::string& why) -> UIWindow* {
                ListCharacters(stage, FullAccount(), kFullAccountSlots);
                UINewSelectCharWnd* select = MakeSelection(stage, why);
                if (select) {
                    ChooseSlot(*select, chosen.index);
                }
                return select;
            });
    }
    Add(scenes, kCharacterKind, UINewSelectCharWnd::kWindowId, "second-page",
        [](CGalleryStage& stage, std::string& why) -> UIWindow* {
            ListCharacters(stage, FullAccount(), kFullAccountSlots);
            UINewSelectCharWnd* select = MakeSelection(stage, why);
            if (select) {
                Press(*select, UINewSelectCharWnd::kPageRight);
                ChooseSlot(*select, 5);
            }
            return select;
        });
    // A new account: every slot waits for a character; the slot chosen last time stays chosen.
    Add(scenes, kCharacterKind, UINewSelectCharWnd::kWindowId, "no-characters",
        [](CGalleryStage& stage, std::string& why) -> UIWindow* {
            ListCharacters(stage, {}, SSlotCounts { 9, 0, 0, 9, 9 });
            return MakeSelection(stage, why);
        });
}

UINewMakeCharWnd* MakeCreation(CGalleryStage& stage, std::string& why)
{
    return MakeAs<UINewMakeCharWnd>(stage, UINewMakeCharWnd::kWindowId, why, "character creation window");
}

void AddCreationScenes(std::vector<SGalleryScene>& scenes)
{
    // The player picks the other sex, a hair style and a colour, turns the preview and types a
    // name.
    Add(scenes, kCharacterKind, UINewMakeCharWnd::kWindowId, "chosen",
        [](CGalleryStage& stage, std::string& why) -> UIWindow* {
            UINewMakeCharWnd* make = MakeCreation(stage, why);
            if (make) {
                Press(*make, UINewMakeCharWnd::kSexButton, make->SexButton(1 - make->GetSex()));
                Press(*make, UINewMakeCharWnd::kHairStyleButton, make->HairStyleButton(1));
                Press(*make, UINewMakeCharWnd::kColorButton, make->ColorButton(3), UINewMakeCharWnd::kColorGroup);
                Press(*make, UINewMakeCharWnd::kTurnLeft);
                make->NameEdit()->SetText("Newcomer");
            }
            return make;
        });
    Add(scenes, kCharacterKind, UINewMakeCharWnd::kWindowId, "long-name",
        [](CGalleryStage& stage, std::string& why) -> UIWindow* {
            UINewMakeCharWnd* make = MakeCreation(stage, why);
            if (make) {
                make->NameEdit()->SetText("Wanderer of the Far Sea");
            }
            return make;
        });
    // The Doram race: six hair styles, the other buttons empty.
    Add(scenes, kCharacterKind, UINewMakeCharWnd::kWindowId, "doram",
        [](CGalleryStage& stage, std::string& why) -> UIWindow* {
            const std::uint8_t before = g_clientState.m_isDoramMakeable;
            g_clientState.m_isDoramMakeable = 1;
            AfterPicture(stage, [before] { g_clientState.m_isDoramMakeable = before; });
            UINewMakeCharWnd* make = MakeCreation(stage, why);
            if (make) {
                Press(*make, UINewMakeCharWnd::kRaceButton, make->RaceButton(1));
            }
            return make;
        });
}

// ---- achievements ----

struct SAchievementState {
    std::int32_t id;
    std::uint8_t completed;
    std::array<std::int32_t, 10> counters {};
    std::int32_t completedAt = 0; // seconds since 1970
    std::uint8_t rewardReceived = 0;
};

// The sample achievements' progress as the server's list gives it when the map is entered:
// counters under way, two completed with the reward taken or waiting, and the summary values.
void ReceiveAchievementList(CGalleryStage& stage)
{
    const std::vector<SAchievementState> states = {
        { 100001, 0, { 63, 1 } },
        { 100003, 0, { 30 } },
        { 100004, 0, { 2 } },
        { 100006, 1, { 1 }, 1704103200, 1 },
        { 100007, 1, { 1 }, 1706781600, 0 },
        { 100011, 1, { 1 }, 1709287200, 1 },
        { 100101, 1, { 1 }, 1701424800, 1 },
    };
    ByteWriter packet;
    packet.U16(0x0A23).U16(0).U32(std::uint32_t(states.size())).I32(125).I16(3).I32(40).I32(100);
    for (const SAchievementState& state : states) {
        packet.I32(state.id).U8(state.completed);
        for (const std::int32_t counter : state.counters) {
            packet.I32(counter);
        }
        packet.I32(state.completedAt).U8(state.rewardReceived);
    }
    ReceiveVariable(stage, packet);
}

UIAchievementWnd* MakeAchievements(CGalleryStage& stage, std::string& why)
{
    ReceiveAchievementList(stage);
    return MakeAs<UIAchievementWnd>(stage, UIAchievementWnd::kWindowId, why, "achievement window");
}

// The pins the scene put on the tracker go again after the picture.
void UnpinAfterPicture(CGalleryStage& stage)
{
    AfterPicture(stage, [] { g_clientState.m_trackedAchievements.clear(); });
}

void AddAchievementScenes(std::vector<SGalleryScene>& scenes)
{
    Add(scenes, kAchievementKind, UIAchievementWnd::kWindowId, "summary",
        [](CGalleryStage& stage, std::string& why) -> UIWindow* { return MakeAchievements(stage, why); });
    struct SList {
        const char* state;
        int group;
        int subGroup;
        std::int32_t selected; // -1: the list's own first entry
        int listMode;
        int tabSteps = 0; // wheel steps that scroll the sub-tabs down
    };
    // The first sub-group's list, more than fits, with a counted achievement chosen; a
    // completed one whose reward waits; the long name; the group with six sub-groups, whose
    // tabs the player scrolls down a step to its fourth; the list of what is still to do.
    for (const SList list : { SList { "group-list", 1, 0, 100001, 0 }, SList { "reward-waiting", 1, 0, 100007, 0 },
             SList { "long-name", 1, 0, 100002, 0 }, SList { "scrolled-tabs", 2, 3, -1, 0, 1 },
             SList { "not-done", 1, -1, -1, 1 } }) {
        Add(scenes, kAchievementKind, UIAchievementWnd::kWindowId, list.state,
            [list](CGalleryStage& stage, std::string& why) -> UIWindow* {
                UIAchievementWnd* achievements = MakeAchievements(stage, why);
                if (!achievements) {
                    return nullptr;
                }
                if (list.listMode != 0) {
                    UIAchUpperWnd* upper = achievements->GetUpper();
                    upper->SendMsg(upper->GetRadio(list.listMode), 6, UIAchUpperWnd::kRadioId, 0, 0, 0);
                }
                achievements->SendMsg(achievements->GetTabs(), UIAchievementWnd::kTabChosenMsg, list.group,
                    list.subGroup, 0, 0);
                for (int step = 0; step < list.tabSteps; ++step) {
                    achievements->GetTabs()->OnWheel(-1);
                }
                if (list.selected != -1) {
                    achievements->SelectAchievement(list.selected);
                }
                // The player pins the first listed achievement.
                UIAchListWnd* rows = achievements->GetList();
                rows->SendMsg(nullptr, 6, 0, 0, 0, 0);
                UnpinAfterPicture(stage);
                return achievements;
            });
    }
}

// The player pins achievements in the list: one under way, one completed, one unfolded.
UIAchTracingWnd* PinAchievements(CGalleryStage& stage, std::string& why)
{
    UIAchievementWnd* achievements = MakeAchievements(stage, why);
    if (!achievements) {
        return nullptr;
    }
    UnpinAfterPicture(stage);
    achievements->SendMsg(nullptr, UIAchievementWnd::kTabChosenMsg, 1, 0, 0, 0);
    UIAchListWnd* rows = achievements->GetList();
    // The completed ones stand first in the list.
    for (const int row : { 0, 2, 3 }) {
        rows->SendMsg(nullptr, 6, row, 0, 0, 0);
    }
    g_WindowMgr->DeleteWindow(UIAchievementWnd::kWindowId);
    return OpenAs<UIAchTracingWnd>(UIAchTracingWnd::kWindowId, why, "pinning made no tracker");
}

void AddTrackerScenes(std::vector<SGalleryScene>& scenes)
{
    Add(scenes, kAchievementKind, UIAchTracingWnd::kWindowId, "pinned",
        [](CGalleryStage& stage, std::string& why) -> UIWindow* { return PinAchievements(stage, why); });
    Add(scenes, kAchievementKind, UIAchTracingWnd::kWindowId, "unfolded",
        [](CGalleryStage& stage, std::string& why) -> UIWindow* {
            UIAchTracingWnd* tracker = PinAchievements(stage, why);
            // The player clicks every title: each entry shows its condition lines.
            if (tracker) {
                for (std::size_t entry = 0; entry < g_clientState.m_trackedAchievements.size(); ++entry) {
                    tracker->SendMsg(tracker->GetTitleButton(int(entry)), UITextButton::kLeftClickMsg,
                        UIAchTracingWnd::kTitleButton, g_clientState.m_trackedAchievements[entry].id, 0, 0);
                }
            }
            return tracker;
        });
}

// ---- the inventory, as the item list packets give it ----

struct SGalleryStack {
    std::int16_t index;
    std::uint32_t itemId;
    std::int16_t count;
};

// The newest list of the other items (0x0991, 34-byte records), all identified.
void ReceiveStacks(CGalleryStage& stage, const std::vector<SGalleryStack>& stacks)
{
    ByteWriter packet;
    packet.U16(0x0991).U16(0);
    for (const SGalleryStack& stack : stacks) {
        packet.I16(stack.index).U32(stack.itemId).U8(0).I16(stack.count).U32(0).Zeros(16).U32(0).U8(1);
    }
    ReceiveVariable(stage, packet);
    AfterPicture(stage, [] { g_clientState.RemoveNonEquipItems(); });
}

// Stacks of the same items side by side, as a merge offer finds them.
const std::vector<SGalleryStack> kSplitStacks = {
    { 2, 501, 12 },
    { 3, 512, 30 },
    { 4, 909, 7 },
    { 5, 501, 3 },
    { 6, 909, 1 },
    { 7, 512, 5 },
    { 8, 501, 40 },
    { 9, 909, 20 },
};

CMergeItemWnd* OfferMerge(CGalleryStage& stage, std::string& why, std::vector<std::uint16_t> indexes)
{
    ReceiveStacks(stage, kSplitStacks);
    ByteWriter packet;
    packet.U16(0x096D).U16(0);
    for (const std::uint16_t index : indexes) {
        packet.U16(index);
    }
    ReceiveVariable(stage, packet);
    return OpenAs<CMergeItemWnd>(CMergeItemWnd::kWindowId, why, "the merge offer made no merge window");
}

void AddMergeScenes(std::vector<SGalleryScene>& scenes)
{
    // The potions checked; then more stacks than the grid shows, scrolled.
    Add(scenes, kShopKind, CMergeItemWnd::kWindowId, "checked", [](CGalleryStage& stage, std::string& why) -> UIWindow* {
        CMergeItemWnd* merge = OfferMerge(stage, why, { 2, 3, 4, 5, 6, 7, 8 });
        if (merge) {
            for (const int cell : { 0, 3, 6 }) {
                const int columns = merge->GetColumns();
                merge->OnLBtnDown(10 + 35 * (cell % columns) + 15, 20 + 35 * (cell / columns) + 12);
            }
        }
        return merge;
    });
    Add(scenes, kShopKind, CMergeItemWnd::kWindowId, "scrolled", [](CGalleryStage& stage, std::string& why) -> UIWindow* {
        std::vector<std::uint16_t> indexes;
        for (int round = 0; round < 3; ++round) {
            for (const SGalleryStack& stack : kSplitStacks) {
                indexes.push_back(std::uint16_t(stack.index));
            }
        }
        CMergeItemWnd* merge = OfferMerge(stage, why, indexes);
        if (merge) {
            merge->OnWheel(-1);
        }
        return merge;
    });
}

// ---- the attendance card ----

void AddAttendanceScenes(std::vector<SGalleryScene>& scenes)
{
    struct SDays {
        const char* state;
        std::int32_t value; // attended days x 10, + 1 once today is attended
    };
    // Three days attended and today open (its tile blinks); today attended; every day attended.
    for (const SDays days : { SDays { "today-open", 30 }, SDays { "today-attended", 31 }, SDays { "all-attended", 200 } }) {
        Add(scenes, kShopKind, UICheckAttendanceWnd::kWindowId, days.state,
            [days](CGalleryStage& stage, std::string& why) -> UIWindow* {
                stage.Receive(ByteWriter().U16(0x0AE2).U8(7).I32(days.value).Data());
                return OpenAs<UICheckAttendanceWnd>(
                    UICheckAttendanceWnd::kWindowId, why, "the opening packet made no attendance card");
            });
    }
}

// ---- the cash shop ----

struct SCashGood {
    std::uint32_t itemId;
    std::int32_t price;
};

void ReceiveCashTab(CGalleryStage& stage, std::int16_t tab, const std::vector<SCashGood>& goods)
{
    ByteWriter packet;
    packet.U16(0x08CA).U16(0).I16(std::int16_t(goods.size())).I16(tab);
    for (const SCashGood& good : goods) {
        packet.U32(good.itemId).I32(good.price);
    }
    ReceiveVariable(stage, packet);
}

// The shop's lists as the server sends them at the opening: nine goods on the first tab, a
// few on the second, and two special sales under way (one sold out), then the balances.
UICashShopWnd* OpenCashShop(CGalleryStage& stage, std::string& why)
{
    AfterPicture(stage, [] {
        for (CClientState::ItemList& list : g_clientState.m_cashShopTabs) {
            list.clear();
        }
    });
    ReceiveCashTab(stage, 0,
        { { 12100, 100 }, { 12101, 1500 }, { 12102, 4800 }, { 12103, 250 }, { 501, 20 }, { 512, 15 }, { 909, 30 },
            { 1201, 900 }, { 2220, 1200 }, { 12104, 300 } });
    ReceiveCashTab(stage, 1, { { 12102, 4800 }, { 2220, 1200 } });
    ReceiveCashTab(stage, 8, { { 12101, 990 }, { 12103, 150 } });
    for (const std::uint32_t item : { 12101U, 12103U }) {
        stage.Receive(ByteWriter().U16(0x09B2).U32(item).U32(5400).Data());
    }
    stage.Receive(ByteWriter().U16(0x09C4).U32(12101).U32(17).Data());
    stage.Receive(ByteWriter().U16(0x09C4).U32(12103).U32(0).Data());
    stage.Receive(ByteWriter().U16(0x0A2B).U32(5200).U32(800).U32(0).Data());
    return OpenAs<UICashShopWnd>(UICashShopWnd::kWindowId, why, "the opening packet made no cash shop");
}

// The player adds goods of the shown page to the cart, the first one twice.
void FillCart(UICashShopWnd& shop, std::initializer_list<int> slots)
{
    for (const int slot : slots) {
        UICashShopWnd_Item* item = shop.Slots().at(std::size_t(slot));
        item->SendMsg(item->AddButton(), 6, UICashShopWnd_Item::kAddButton, 0, 0, 0);
    }
}

void SelectCashTab(UICashShopWnd& shop, int tab)
{
    Press(shop, UICashShopWnd::kTabButton, shop.TabButton(tab));
}

void AddCashShopScenes(std::vector<SGalleryScene>& scenes)
{
    Add(scenes, kShopKind, UICashShopWnd::kWindowId, "filled", [](CGalleryStage& stage, std::string& why) -> UIWindow* {
        UICashShopWnd* shop = OpenCashShop(stage, why);
        if (shop) {
            SelectCashTab(*shop, 0);
            FillCart(*shop, { 0, 0, 2, 4, 8 });
        }
        return shop;
    });
    // A full cart of eight goods, scrolled to its end, with points to spend.
    Add(scenes, kShopKind, UICashShopWnd::kWindowId, "full-cart", [](CGalleryStage& stage, std::string& why) -> UIWindow* {
        UICashShopWnd* shop = OpenCashShop(stage, why);
        if (shop) {
            SelectCashTab(*shop, 0);
            FillCart(*shop, { 0, 1, 2, 3, 4, 5, 6, 7 });
            shop->Cart()->OnWheel(-1);
            shop->Cart()->OnWheel(-1);
            shop->PointsBox()->SetText("300");
        }
        return shop;
    });
    Add(scenes, kShopKind, UICashShopWnd::kWindowId, "second-page", [](CGalleryStage& stage, std::string& why) -> UIWindow* {
        UICashShopWnd* shop = OpenCashShop(stage, why);
        if (shop) {
            SelectCashTab(*shop, 0);
            Press(*shop, UICashShopWnd::kNextPageButton);
        }
        return shop;
    });
    Add(scenes, kShopKind, UICashShopWnd::kWindowId, "special-sale", [](CGalleryStage& stage, std::string& why) -> UIWindow* {
        UICashShopWnd* shop = OpenCashShop(stage, why);
        if (shop) {
            SelectCashTab(*shop, UICashShopWnd::kSpecialTab);
        }
        return shop;
    });
    Add(scenes, kShopKind, UICashShopWnd::kWindowId, "searched", [](CGalleryStage& stage, std::string& why) -> UIWindow* {
        UICashShopWnd* shop = OpenCashShop(stage, why);
        if (shop) {
            shop->SearchBox()->SetText("Sample");
            Press(*shop, UICashShopWnd::kSearchButton);
        }
        return shop;
    });
}

// ---- the graphic settings ----

UIGraphicSettingWnd* MakeSettings(CGalleryStage& stage, std::string& why)
{
    return MakeAs<UIGraphicSettingWnd>(stage, UIGraphicSettingWnd::kWindowId, why, "graphic settings window");
}

void ShowSecondTab(UIGraphicSettingWnd& settings)
{
    if (auto* tabs = ChildOfClass<UITabControl>(settings)) {
        tabs->SelectTab(1);
    }
}

void AddSettingsScenes(std::vector<SGalleryScene>& scenes)
{
    Add(scenes, kSettingsKind, UIGraphicSettingWnd::kWindowId, "second-tab",
        [](CGalleryStage& stage, std::string& why) -> UIWindow* {
            UIGraphicSettingWnd* settings = MakeSettings(stage, why);
            if (settings) {
                ShowSecondTab(*settings);
            }
            return settings;
        });
    // The player lowers the sprite detail: the apply button shows.
    Add(scenes, kSettingsKind, UIGraphicSettingWnd::kWindowId, "changed",
        [](CGalleryStage& stage, std::string& why) -> UIWindow* {
            UIGraphicSettingWnd* settings = MakeSettings(stage, why);
            if (settings) {
                ShowSecondTab(*settings);
                settings->SendMsg(settings->GetBar(UIGraphicSettingWnd::EBar::Sprite), 11, 0, 0, 0, 0);
            }
            return settings;
        });
}

// ---- social posting ----

UIConnectTwitterWnd* MakePosting(CGalleryStage& stage, std::string& why)
{
    return MakeAs<UIConnectTwitterWnd>(stage, UIConnectTwitterWnd::kWindowId, why, "posting window");
}

void AddPostingScenes(std::vector<SGalleryScene>& scenes)
{
    // The player picks a part of the screen: the overlay with the area dragged so far.
    Add(scenes, kSettingsKind, UIControlRectWnd::kWindowId, "picking",
        [](CGalleryStage& stage, std::string& why) -> UIWindow* {
            UIConnectTwitterWnd* posting = MakePosting(stage, why);
            if (!posting) {
                return nullptr;
            }
            Press(*posting, UIConnectTwitterWnd::kCapturePartButtonId);
            auto* overlay = OpenAs<UIControlRectWnd>(UIControlRectWnd::kWindowId, why, "the capture button made no overlay");
            if (overlay) {
                overlay->OnLBtnDown(300, 200);
                overlay->OnMouseMove(640, 460);
            }
            return overlay;
        },
        40);
    // The part picked is written and shown in the window, with a text typed.
    Add(scenes, kSettingsKind, UIConnectTwitterWnd::kWindowId, "captured",
        [](CGalleryStage& stage, std::string& why) -> UIWindow* {
            UIConnectTwitterWnd* posting = MakePosting(stage, why);
            if (!posting) {
                return nullptr;
            }
            Press(*posting, UIConnectTwitterWnd::kCapturePartButtonId);
            if (auto* overlay = OpenAs<UIControlRectWnd>(UIControlRectWnd::kWindowId, why, "no overlay")) {
                overlay->OnLBtnDown(200, 150);
                overlay->OnMouseMove(584, 438);
                overlay->OnLBtnUp(584, 438);
            }
            return posting;
        });
}

// ---- captcha pictures and the macro reports ----

// The sample set's captcha picture, compressed as the server sends it.
std::vector<std::uint8_t> CompressedCaptcha()
{
    std::ifstream file("captcha/sample_captcha.bmp", std::ios::binary);
    const std::vector<std::uint8_t> bytes { std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>() };
    uLongf size = compressBound(uLong(bytes.size()));
    std::vector<std::uint8_t> packed(size);
    if (bytes.empty() || compress(packed.data(), &size, bytes.data(), uLong(bytes.size())) != Z_OK) {
        return {};
    }
    packed.resize(size);
    return packed;
}

constexpr std::array<std::uint8_t, 4> kCaptchaKey { 0x51, 0x4D, 0x43, 0x01 };

// The picture's pieces of at most 1024 bytes, each in its packet.
void ReceiveCaptchaPieces(CGalleryStage& stage, std::uint16_t packetId, const std::vector<std::uint8_t>& picture)
{
    for (std::size_t at = 0; at < picture.size(); at += 1024) {
        ByteWriter packet;
        packet.U16(packetId).U16(0);
        for (const std::uint8_t byte : kCaptchaKey) {
            packet.U8(byte);
        }
        const std::size_t end = std::min(picture.size(), at + 1024);
        packet.Bytes(std::string_view(reinterpret_cast<const char*>(picture.data() + at), end - at));
        ReceiveVariable(stage, packet);
    }
}

ByteWriter& WithKey(ByteWriter& packet)
{
    for (const std::uint8_t byte : kCaptchaKey) {
        packet.U8(byte);
    }
    return packet;
}

// The server puts a captcha to the player: the picture, then the challenge of 90 seconds with
// three attempts.
UIMacroDetectorWnd* ChallengeMacro(CGalleryStage& stage, std::string& why)
{
    const std::vector<std::uint8_t> picture = CompressedCaptcha();
    if (picture.empty()) {
        why = "the sample set's captcha picture cannot be read";
        return nullptr;
    }
    ByteWriter start;
    start.U16(0x0A58).U16(std::uint16_t(picture.size()));
    stage.Receive(WithKey(start).Data());
    ReceiveCaptchaPieces(stage, 0x0A59, picture);
    stage.Receive(ByteWriter().U16(0x0A5B).U8(3).I32(90000).Data());
    return OpenAs<UIMacroDetectorWnd>(UIMacroDetectorWnd::kWindowId, why, "the picture made no macro detector");
}

// Players standing in the field whom the server lists as suspects; one with a name longer than
// its row.
constexpr std::uint32_t kFirstSuspect = 2000101;
constexpr int kSuspects = 13;

std::string SuspectName(int n)
{
    return n == 1 ? std::string("먼바다에서온방랑모험가") : "Suspect " + std::to_string(n + 1);
}

void PlaceSuspects(CGalleryStage& stage)
{
    for (int n = 0; n < kSuspects; ++n) {
        const std::uint32_t id = kFirstSuspect + std::uint32_t(n);
        ByteWriter appear;
        appear.U16(0x007C).U8(0).U32(id).I16(150).Zeros(6).I16(1).I16(0).I16(0).I16(0).Zeros(12).U8(0).U8(n % 2);
        for (const std::uint8_t byte : EncodePosDir(40 + n % 5, 38 + n / 5, 0)) {
            appear.U8(byte);
        }
        appear.U8(0).U8(0).I16(1);
        stage.Receive(appear.Data());
        stage.Receive(ByteWriter().U16(0x0095).U32(id).Fixed(SuspectName(n), 24).Data());
    }
    AfterPicture(stage, [mode = &stage.Mode()] {
        CGalleryStage leaving(*mode);
        for (int n = 0; n < kSuspects; ++n) {
            leaving.Receive(ByteWriter().U16(0x0080).U32(kFirstSuspect + std::uint32_t(n)).U8(0).Data());
        }
    });
}

// The server opens the reporter and lists the suspects.
UIMacroReporterWnd* OpenReporter(CGalleryStage& stage, std::string& why, int suspects)
{
    PlaceSuspects(stage);
    stage.Receive(ByteWriter().U16(0x0AE2).U8(3).I32(0).Data());
    ByteWriter list;
    list.U16(0x0A6D).U16(0);
    for (int n = 0; n < suspects; ++n) {
        list.U32(kFirstSuspect + std::uint32_t(n));
    }
    ReceiveVariable(stage, list);
    auto* reporter = OpenAs<UIMacroReporterWnd>(UIMacroReporterWnd::kWindowId, why, "the request made no reporter");
    AfterPicture(stage, [] { g_WindowMgr->Layout().MacroReportEntries().clear(); });
    return reporter;
}

void AddCaptchaScenes(std::vector<SGalleryScene>& scenes)
{
    // The server asks for a captcha; the player picks the sample picture and types its answer.
    Add(scenes, kReportKind, UICaptchaRegisterWnd::kWindowId, "picture-chosen",
        [](CGalleryStage& stage, std::string& why) -> UIWindow* {
            stage.Receive(ByteWriter().U16(0x0AE2).U8(2).I32(0).Data());
            auto* captcha = OpenAs<UICaptchaRegisterWnd>(UICaptchaRegisterWnd::kWindowId, why, "the request made no register window");
            if (captcha) {
                UIComboBoxDefWnd* files = captcha->GetFileBox();
                files->SetCurSel(0);
                captcha->SendMsg(files, UIComboBoxDefWnd::kChoiceMsg, 0, 0, 0, 0);
                captcha->GetAnswer()->SetText("SAMPLE");
            }
            return captcha;
        });
    Add(scenes, kReportKind, UICaptchaPreviewWnd::kWindowId, "received",
        [](CGalleryStage& stage, std::string& why) -> UIWindow* {
            const std::vector<std::uint8_t> picture = CompressedCaptcha();
            ByteWriter start;
            start.U16(0x0A6A).I32(0).U16(std::uint16_t(picture.size()));
            stage.Receive(WithKey(start).Data());
            ReceiveCaptchaPieces(stage, 0x0A6B, picture);
            return OpenAs<UICaptchaPreviewWnd>(UICaptchaPreviewWnd::kWindowId, why, "the announcement made no preview");
        });
    Add(scenes, kReportKind, UIMacroDetectorWnd::kWindowId, "challenged",
        [](CGalleryStage& stage, std::string& why) -> UIWindow* { return ChallengeMacro(stage, why); });
    // A wrong answer: the server repeats the challenge with two attempts left.
    Add(scenes, kReportKind, UIMacroDetectorWnd::kWindowId, "second-attempt",
        [](CGalleryStage& stage, std::string& why) -> UIWindow* {
            UIMacroDetectorWnd* detector = ChallengeMacro(stage, why);
            if (detector) {
                detector->GetAnswerEdit()->SetText("SAMPEL");
                stage.Receive(ByteWriter().U16(0x0A5B).U8(2).I32(45000).Data());
            }
            return detector;
        });
    Add(scenes, kReportKind, UIMacroReporterWnd::kWindowId, "listed",
        [](CGalleryStage& stage, std::string& why) -> UIWindow* { return OpenReporter(stage, why, 4); });
    // More suspects than rows, scrolled down; the area kind chosen and the reporting switched on.
    Add(scenes, kReportKind, UIMacroReporterWnd::kWindowId, "full-area",
        [](CGalleryStage& stage, std::string& why) -> UIWindow* {
            UIMacroReporterWnd* reporter = OpenReporter(stage, why, kSuspects);
            if (reporter) {
                reporter->OnWheel(-1);
                Press(*reporter, UIMacroReporterWnd::kRadioId, reporter->GetRadio(1), 1);
                reporter->GetActiveBox()->SetCheck(1);
            }
            return reporter;
        });
    // The player clicks a listed name: the user information opens beside the row.
    Add(scenes, kReportKind, UIMacroUserInfoWnd::kWindowId, "shown",
        [](CGalleryStage& stage, std::string& why) -> UIWindow* {
            UIMacroReporterWnd* reporter = OpenReporter(stage, why, 4);
            if (!reporter) {
                return nullptr;
            }
            reporter->SendMsg(reporter->GetNameButton(1), UIMacroReporterWnd::kNameClickMsg, kFirstSuspect + 1, 0, 0, 0);
            return OpenAs<UIMacroUserInfoWnd>(UIMacroUserInfoWnd::kWindowId, why, "the name click made no user information");
        });
}

} // namespace

void AddF7Scenes(std::vector<SGalleryScene>& scenes)
{
    AddSelectionScenes(scenes);
    AddCreationScenes(scenes);
    AddAchievementScenes(scenes);
    AddTrackerScenes(scenes);
    AddAttendanceScenes(scenes);
    AddCashShopScenes(scenes);
    AddMergeScenes(scenes);
    AddSettingsScenes(scenes);
    AddPostingScenes(scenes);
    AddCaptchaScenes(scenes);
}
