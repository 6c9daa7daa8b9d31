// The quest window and the quest detail window with the quests a map server lists for the
// player (0x09F8): the sample scripts' walk around the pond with the hunts of the sample field
// the server counts for it (in progress, complete, none), the scripts' other quests in progress
// and on hold, and the recommended quests of the scripts.
#include "galleryscenes_f8.h"

#include "gamedata/renewquestmgr.h"
#include "platform/clock.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/window/uiwindow.h"
#include "windows/content/uirenewdetailquestinfownd.h"
#include "windows/content/uirenewquestwnd.h"

#include <cstdint>
#include <string>
#include <vector>

namespace f8 {
namespace {

constexpr int kQuestWnd = 321;
constexpr int kDetailWnd = 322;
constexpr std::uint32_t kPondWalk = 1001;
constexpr std::uint32_t kReedBeetles = 1002;
constexpr std::uint32_t kKeepersErrand = 1003;
constexpr std::uint32_t kNightWatch = 1004;
constexpr std::uint32_t kFieldMonster = 1101;
constexpr std::int32_t kDay = 24 * 3600;

struct SHunt {
    std::uint32_t monster;
    std::int16_t minLevel;
    std::int16_t maxLevel;
    std::int16_t count;
    std::int16_t goal;
    const char* name;
};

struct SQuest {
    std::uint32_t id;
    std::uint8_t active;
    std::int32_t endsIn; // seconds from now; 0 for no end
    std::vector<SHunt> hunts;
};

// The pond walk's hunts as the server counts them: two in progress (one bounded by levels)
// with a deadline, or one done.
const SQuest kPondWalkHunting = { kPondWalk, 1, 3 * kDay,
    { { kFieldMonster, 0, 0, 3, 10, "Moss Beetle" }, { kFieldMonster, 5, 20, 0, 5, "Moss Beetle" } } };
const SQuest kPondWalkDone = { kPondWalk, 1, 0, { { kFieldMonster, 0, 0, 2, 2, "Moss Beetle" } } };
const SQuest kPondWalkPlain = { kPondWalk, 1, 0, {} };

// The player's quests: the pond walk, two more in progress and a watch put on hold.
const std::vector<SQuest> kQuests = {
    kPondWalkHunting,
    { kReedBeetles, 1, 0, {} },
    { kKeepersErrand, 1, 0, {} },
    { kNightWatch, 0, 7 * kDay, {} },
};

// The quest list (0x09F8) with 44-byte hunt records.
ByteWriter QuestList(const std::vector<SQuest>& quests)
{
    ByteWriter packet;
    packet.U16(0x09F8).U16(0).U32(std::uint32_t(quests.size()));
    const std::int32_t now = std::int32_t(plat::UnixTime());
    for (const SQuest& quest : quests) {
        packet.U32(quest.id).U8(quest.active).I32(now).I32(quest.endsIn ? now + quest.endsIn : 0);
        packet.I16(std::int16_t(quest.hunts.size()));
        for (std::size_t n = 0; n < quest.hunts.size(); ++n) {
            const SHunt& hunt = quest.hunts[n];
            packet.I32(std::int32_t(quest.id * 10 + n)).U32(0).U32(hunt.monster).I16(hunt.minLevel).I16(hunt.maxLevel);
            packet.I16(hunt.count).I16(hunt.goal).Fixed(hunt.name, 24);
        }
    }
    return packet;
}

// The player's quests as the server lists them; gone again after the picture.
void ListQuests(CGalleryStage& stage, const std::vector<SQuest>& quests)
{
    AfterPicture(stage, [] {
        if (g_RenewQuestMgr) {
            g_RenewQuestMgr->ClearOngoingQuests();
        }
    });
    ReceiveVariable(stage, QuestList(quests));
}

// The quest window as the player opens it, on a tab.
UIWindow* OpenQuestWindow(CGalleryStage& stage, int tab, std::string& why)
{
    ListQuests(stage, kQuests);
    stage.MakeWindow(kQuestWnd);
    if (tab != UIRenewQuestWnd::kOngoingTab) {
        Tell(kQuestWnd, UIRenewQuestWnd::kTabMsg, tab);
    }
    return Opened(kQuestWnd, why);
}

// One quest in the detail window, as the quest window's row or the quest tracker shows it.
UIWindow* ShowDetail(CGalleryStage& stage, const SQuest& quest, int recommended, std::string& why)
{
    ListQuests(stage, { quest });
    const std::uint32_t key = quest.id;
    auto* detail = dynamic_cast<UIRenewDetailQuestInfoWnd*>(stage.MakeWindow(kDetailWnd));
    if (!detail) {
        return Opened(kDetailWnd, why);
    }
    detail->ShowQuest(key, recommended);
    return detail;
}

} // namespace

void AddQuestScenes(std::vector<SGalleryScene>& scenes)
{
    Add(scenes, kQuestWnd, "filled", [](CGalleryStage& stage, std::string& why) {
        return OpenQuestWindow(stage, UIRenewQuestWnd::kOngoingTab, why);
    });
    // The second row clicked: it is selected and its quest shows in the detail window.
    Add(scenes, kQuestWnd, "selected", [](CGalleryStage& stage, std::string& why) {
        UIWindow* window = OpenQuestWindow(stage, UIRenewQuestWnd::kOngoingTab, why);
        if (window) {
            window->OnLBtnDown(120, 24 + 46 + 20);
            window->OnLBtnUp(120, 24 + 46 + 20);
        }
        return window;
    });
    Add(scenes, kQuestWnd, "pressed", [](CGalleryStage& stage, std::string& why) {
        UIWindow* window = OpenQuestWindow(stage, UIRenewQuestWnd::kOngoingTab, why);
        if (window) {
            window->OnLBtnDown(120, 24 + 20);
        }
        return window;
    });
    Add(scenes, kQuestWnd, "recommended", [](CGalleryStage& stage, std::string& why) {
        return OpenQuestWindow(stage, UIRenewQuestWnd::kRecommendedTab, why);
    });
    Add(scenes, kQuestWnd, "on-hold", [](CGalleryStage& stage, std::string& why) {
        return OpenQuestWindow(stage, UIRenewQuestWnd::kOnHoldTab, why);
    });

    Add(scenes, kDetailWnd, "filled", [](CGalleryStage& stage, std::string& why) {
        return ShowDetail(stage, kPondWalkHunting, 0, why);
    });
    Add(scenes, kDetailWnd, "complete", [](CGalleryStage& stage, std::string& why) {
        return ShowDetail(stage, kPondWalkDone, 0, why);
    });
    Add(scenes, kDetailWnd, "no-hunt", [](CGalleryStage& stage, std::string& why) {
        return ShowDetail(stage, kPondWalkPlain, 0, why);
    });
    Add(scenes, kDetailWnd, "recommended", [](CGalleryStage& stage, std::string& why) {
        return ShowDetail(stage, kPondWalkPlain, 1, why);
    });
}

} // namespace f8
