// The skill windows and the item services as the server's lists fill them: the own skills in
// the tree and in the list (learnt, not learnt, a raise pending), the homunculus's and the
// mercenary's skills, the crafting list, its additive window and its result, the repair and the
// refine lists with a chosen line, and a pet's evolution with its materials.
#include "galleryscenes_f5.h"

#include "support/bytewriter.h"

#include "state/clientstate.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/window/uiwindow.h"

#include <list>

namespace galleryf5 {

namespace {

constexpr const char* kKind = "skills and item services";
constexpr int kSkillTreeWnd = 37;
constexpr int kHomunSkillWnd = 114;
constexpr int kMercSkillWnd = 126;
constexpr int kMakeListWnd = 79;
constexpr int kMakeProcessWnd = 80;
constexpr int kMakeResultWnd = 81;
constexpr int kRepairWnd = 107;
constexpr int kRefineWnd = 111;
constexpr int kPetEvolutionWnd = 261;
constexpr int kMiniButton = 185;
constexpr int kOkButton = 167;
constexpr int kNextLineMsg = 19;
constexpr int kTargetMsg = 40;
constexpr int kEvolutionMsg = 142;
constexpr int kSkillPointCode = 12;
// The sample pet eggs: the pet and the pet it evolves into.
constexpr int kPetEgg = 9001;
constexpr int kEvolvedEgg = 9002;

struct SSkill {
    int id;
    std::uint32_t targetKind;
    int level;
    int sp;
    bool upgradable;
};

// The sample skills as the server lists them: learnt at several levels, one not learnt yet.
constexpr SSkill kOwnSkills[] = {
    { 747, 16, 5, 24, true },
    { 16, 1, 3, 12, true },
    { 362, 2, 0, 40, true },
    { 748, 0, 10, 0, false },
};

// The homunculus's and the mercenary's skills of the sample.
constexpr SSkill kHomunSkills[] = {
    { 8001, 16, 3, 20, true },
    { 8002, 0, 1, 0, true },
    { 8006, 1, 0, 15, true },
};
constexpr SSkill kMercSkills[] = {
    { 8201, 1, 2, 10, false },
    { 8207, 16, 1, 30, false },
};

// A skill list (0x010F own, 0x0235 homunculus, 0x029D mercenary): id, target kind, level, SP,
// range, the name (not read), upgradable.
template <std::size_t N> Bytes SkillList(std::uint16_t id, const SSkill (&skills)[N])
{
    ByteWriter body;
    for (const SSkill& skill : skills) {
        body.U16(static_cast<std::uint16_t>(skill.id)).U32(skill.targetKind).I16(static_cast<std::int16_t>(skill.level));
        body.I16(static_cast<std::int16_t>(skill.sp)).I16(1).Zeros(24).U8(skill.upgradable ? 1 : 0);
    }
    return Variable(id, body.Data());
}

// The own skills and skill points, with the road's own put back after the picture.
void OwnSkills(CGalleryStage& stage, int points)
{
    const std::list<SSkillInfo> skillsBefore = g_clientState.m_skillInfoList;
    const auto pointsBefore = g_clientState.m_own.m_param12;
    const auto viewBefore = g_clientState.m_isSimpleSkillWnd;
    AfterPicture(stage, [skillsBefore, pointsBefore, viewBefore] {
        g_clientState.m_skillInfoList = skillsBefore;
        g_clientState.m_own.m_param12 = pointsBefore;
        g_clientState.m_isSimpleSkillWnd = viewBefore;
    });
    Bytes packets = SkillList(0x010F, kOwnSkills);
    Append(packets, ByteWriter().U16(0x00B0).U16(kSkillPointCode).I32(points).Data());
    stage.Receive(packets);
}

UIWindow* SkillTree(CGalleryStage& stage, int points, std::string& why)
{
    OwnSkills(stage, points);
    return Made(stage, kSkillTreeWnd, why);
}

// The point of a tree cell's icon (seven cells to a row, 68 pixels apart, rows 56 apart).
constexpr int CellX(int cell)
{
    return 76 + 68 * (cell % 7) + 10;
}

constexpr int CellY(int cell)
{
    return 44 + 56 * (cell / 7) + 6;
}

// The sample tree's cells: the third skill, which needs the first two, and the fourth.
constexpr int kSanctumCell = 8;
constexpr int kGloryCell = 9;

void AddSkillTreeScenes(std::vector<SGalleryScene>& scenes)
{
    Add(scenes, kKind, kSkillTreeWnd, "filled", [](CGalleryStage& stage, std::string& why) {
        return SkillTree(stage, 7, why);
    });
    // The mouse over the fourth skill: the skill it needs is marked with its level.
    Add(scenes, kKind, kSkillTreeWnd, "needed", [](CGalleryStage& stage, std::string& why) -> UIWindow* {
        UIWindow* tree = SkillTree(stage, 7, why);
        if (tree) {
            tree->OnMouseHover(CellX(kGloryCell), CellY(kGloryCell));
        }
        return tree;
    });
    // A click on the third skill, not learnt yet: it rises to level 1, pending.
    Add(scenes, kKind, kSkillTreeWnd, "pending", [](CGalleryStage& stage, std::string& why) -> UIWindow* {
        UIWindow* tree = SkillTree(stage, 7, why);
        if (tree) {
            tree->OnMouseHover(CellX(kSanctumCell), CellY(kSanctumCell));
            tree->OnLBtnUp(CellX(kSanctumCell), CellY(kSanctumCell));
        }
        return tree;
    });
    Add(scenes, kKind, kSkillTreeWnd, "list", [](CGalleryStage& stage, std::string& why) -> UIWindow* {
        UIWindow* tree = SkillTree(stage, 7, why);
        if (tree) {
            Press(*tree, kMiniButton);
        }
        return tree;
    });
    // The list view after the second row's raise button: the level pending in its colour.
    Add(scenes, kKind, kSkillTreeWnd, "list-pending", [](CGalleryStage& stage, std::string& why) -> UIWindow* {
        UIWindow* tree = SkillTree(stage, 7, why);
        if (tree) {
            Press(*tree, kMiniButton);
            Press(*tree, 223);
        }
        return tree;
    });
}

// A companion's skill window with its skills listed; the homunculus has points to raise them.
UIWindow* CompanionSkills(CGalleryStage& stage, int windowId, std::string& why)
{
    const std::list<SSkillInfo> homunBefore = g_clientState.m_homunSkillList;
    const std::list<SSkillInfo> mercBefore = g_clientState.m_mercSkillList;
    const auto pointsBefore = g_clientState.m_homun.m_skillPoints;
    AfterPicture(stage, [homunBefore, mercBefore, pointsBefore] {
        g_clientState.m_homunSkillList = homunBefore;
        g_clientState.m_mercSkillList = mercBefore;
        g_clientState.m_homun.m_skillPoints = pointsBefore;
    });
    // The homunculus's information packet gives its points.
    g_clientState.m_homun.m_skillPoints = 4;
    Bytes packets = SkillList(0x0235, kHomunSkills);
    Append(packets, SkillList(0x029D, kMercSkills));
    stage.Receive(packets);
    return Made(stage, windowId, why);
}

void AddCompanionSkillScenes(std::vector<SGalleryScene>& scenes)
{
    for (const int id : { kHomunSkillWnd, kMercSkillWnd }) {
        Add(scenes, kKind, id, "filled",
            [id](CGalleryStage& stage, std::string& why) { return CompanionSkills(stage, id, why); });
    }
    Add(scenes, kKind, kHomunSkillWnd, "selected", [](CGalleryStage& stage, std::string& why) -> UIWindow* {
        UIWindow* window = CompanionSkills(stage, kHomunSkillWnd, why);
        if (window) {
            window->OnRBtnDown(150, 17 + 32 + 16);
        }
        return window;
    });
}

// The crafting list (0x018D): 16-byte entries, the item id first.
Bytes MakeList()
{
    ByteWriter body;
    for (const int id : { kPotionId, kKnifeId, kHatId, kAppleId }) {
        body.I32(id).Zeros(12);
    }
    return Variable(0x018D, body.Data());
}

// The repair and refine lists (0x01FC, 0x0221): 23-byte entries of the entry index, the item
// id and the item's further data.
Bytes ServiceList(std::uint16_t id)
{
    ByteWriter body;
    int index = 5;
    for (const int itemId : { kKnifeId, kHatId, kKnifeId }) {
        body.I16(static_cast<std::int16_t>(index++)).I32(itemId).Zeros(17);
    }
    return Variable(id, body.Data());
}

// A list window opened by its packet, with its second line chosen.
UIWindow* ServiceWindow(CGalleryStage& stage, const Bytes& list, int windowId, bool choose, std::string& why)
{
    stage.Receive(list);
    UIWindow* window = Opened(windowId, why);
    if (window && choose) {
        window->SendMsg(nullptr, kNextLineMsg, 0, 0, 0, 0);
        window->SendMsg(nullptr, kNextLineMsg, 0, 0, 0, 0);
    }
    return window;
}

void AddItemServiceScenes(std::vector<SGalleryScene>& scenes)
{
    struct SList {
        int windowId;
        std::uint16_t packetId;
    };
    static constexpr SList kLists[] = { { kRepairWnd, 0x01FC }, { kRefineWnd, 0x0221 } };
    Add(scenes, kKind, kMakeListWnd, "filled", [](CGalleryStage& stage, std::string& why) {
        return ServiceWindow(stage, MakeList(), kMakeListWnd, false, why);
    });
    Add(scenes, kKind, kMakeListWnd, "selected", [](CGalleryStage& stage, std::string& why) {
        return ServiceWindow(stage, MakeList(), kMakeListWnd, true, why);
    });
    for (const SList& list : kLists) {
        Add(scenes, kKind, list.windowId, "filled", [list](CGalleryStage& stage, std::string& why) {
            return ServiceWindow(stage, ServiceList(list.packetId), list.windowId, false, why);
        });
        Add(scenes, kKind, list.windowId, "selected", [list](CGalleryStage& stage, std::string& why) {
            return ServiceWindow(stage, ServiceList(list.packetId), list.windowId, true, why);
        });
    }
    // The list's OK on the knife opens the additive window.
    Add(scenes, kKind, kMakeProcessWnd, "filled", [](CGalleryStage& stage, std::string& why) -> UIWindow* {
        UIWindow* list = ServiceWindow(stage, MakeList(), kMakeListWnd, true, why);
        if (list) {
            Press(*list, kOkButton);
        }
        return Opened(kMakeProcessWnd, why);
    });
    for (const int success : { 1, 0 }) {
        Add(scenes, kKind, kMakeResultWnd, success ? "success" : "failure",
            [success](CGalleryStage& stage, std::string& why) -> UIWindow* {
                UIWindow* result = Made(stage, kMakeResultWnd, why);
                if (result) {
                    result->SendMsg(nullptr, kTargetMsg, kKnifeId, success, 0, 0);
                }
                return result;
            });
    }
}

void AddPetEvolutionScenes(std::vector<SGalleryScene>& scenes)
{
    Add(scenes, kKind, kPetEvolutionWnd, "filled", [](CGalleryStage& stage, std::string& why) -> UIWindow* {
        AfterPicture(stage, [] { ClearItemLists(); });
        stage.Receive(ItemList(kInventoryKind, { Stack(2, kPotionId, kHealingType, 25), Stack(3, kAppleId, kHealingType, 2) }));
        UIWindow* window = Made(stage, kPetEvolutionWnd, why);
        if (window) {
            window->SendMsg(nullptr, kEvolutionMsg, kPetEgg, kEvolvedEgg, 0, 0);
        }
        return window;
    });
}

} // namespace

void AddSkillScenes(std::vector<SGalleryScene>& scenes)
{
    AddSkillTreeScenes(scenes);
    AddCompanionSkillScenes(scenes);
    AddItemServiceScenes(scenes);
    AddPetEvolutionScenes(scenes);
}

} // namespace galleryf5
