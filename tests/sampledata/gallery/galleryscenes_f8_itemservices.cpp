// The item service windows as a map server opens and fills them: the refining window waiting,
// with an item and its materials, a material chosen, the blessing refused, the refine under way
// and its results; the Tavine box with its ingredient rows and chosen items, and the Tavine
// upgrade box with a target. The boxes' rules come from the sample scripts' tables.
#include "galleryscenes_f8.h"

#include "ui/manager/uiwindowmgr.h"
#include "ui/window/uiwindow.h"
#include "windows/content/uirefiningwnd.h"
#include "windows/content/uitavineboxwnd.h"
#include "windows/content/uitavineingredientlist.h"
#include "windows/content/uitavineingredientrow.h"
#include "windows/content/uitavineupgradeboxwnd.h"

#include <cstdint>
#include <string>
#include <vector>

namespace f8 {
namespace {

constexpr int kRefiningWnd = UIRefiningWnd::kWindowId;
constexpr int kBoxWnd = UITavineBoxWnd::kWindowId;
constexpr int kUpgradeBoxWnd = UITavineUpgradeBoxWnd::kWindowId;

// The knife to refine, refined 7 times and carried in the bag, and the materials and
// zeny the player carries.
constexpr std::int16_t kKnifeIndex = 10;
const std::vector<SInventoryItem> kRefineInventory = {
    { 2, 501, 0, 12 },
    { 3, 512, 0, 3 },
    { 4, 909, 0, 1 },
    { kKnifeIndex, 1201, 4, 1, 2, 0, 7 },
};

struct SMaterial {
    std::uint32_t itemId;
    std::uint8_t chance;
    std::uint32_t cost;
};

// The materials the server lists for the knife (0x0AA2), with the blessings it would take.
ByteWriter RefineMaterials(std::int16_t itemIndex, std::uint8_t blessings, const std::vector<SMaterial>& materials)
{
    ByteWriter packet;
    packet.U16(0x0AA2).U16(0).I16(itemIndex).U8(blessings);
    for (const SMaterial& material : materials) {
        packet.U32(material.itemId).U8(material.chance).U32(material.cost);
    }
    return packet;
}

const std::vector<SMaterial> kKnifeMaterials = { { 909, 90, 5000 }, { 512, 50, 20000 }, { 501, 100, 1000 } };

// The refining window as the server opens it (0x0AA0), with the knife put in and its materials
// listed.
UIRefiningWnd* RefineKnife(
    CGalleryStage& stage, std::uint8_t blessings, const std::vector<SInventoryItem>& inventory = kRefineInventory)
{
    FillInventory(stage, inventory);
    SetOwnMoney(stage, 150000);
    ByteWriter open;
    open.U16(0x0AA0);
    Receive(stage, open);
    Tell(kRefiningWnd, UIRefiningWnd::kPutItemMsg, kKnifeIndex);
    ReceiveVariable(stage, RefineMaterials(kKnifeIndex, blessings, kKnifeMaterials));
    return dynamic_cast<UIRefiningWnd*>(g_WindowMgr->GetWindow(kRefiningWnd));
}

// The player clicks material slot `slot` (47 pixels wide, 2 apart, from x 11 at y 55..107).
void ChooseSlot(UIRefiningWnd* refining, int slot)
{
    if (refining) {
        refining->OnLBtnUp(11 + 49 * slot + 20, 80);
    }
}

UIWindow* Refining(std::string& why)
{
    return Opened(kRefiningWnd, why);
}

void AddRefiningScenes(std::vector<SGalleryScene>& scenes)
{
    Add(scenes, kRefiningWnd, "opened", [](CGalleryStage& stage, std::string& why) {
        ByteWriter open;
        open.U16(0x0AA0);
        Receive(stage, open);
        return Refining(why);
    });
    Add(scenes, kRefiningWnd, "filled", [](CGalleryStage& stage, std::string& why) {
        RefineKnife(stage, 2);
        return Refining(why);
    });
    Add(scenes, kRefiningWnd, "selected", [](CGalleryStage& stage, std::string& why) {
        ChooseSlot(RefineKnife(stage, 2), 1);
        return Refining(why);
    });
    // The blessing slot clicked without blessings in the bag: the notice in the warning colour.
    Add(scenes, kRefiningWnd, "no-blessing", [](CGalleryStage& stage, std::string& why) {
        UIRefiningWnd* refining = RefineKnife(stage, 2);
        ChooseSlot(refining, 0);
        ChooseSlot(refining, 4);
        return Refining(why);
    });
    // Blessings in the bag: the blessing slot clicked puts them to use.
    Add(scenes, kRefiningWnd, "blessing-used", [](CGalleryStage& stage, std::string& why) {
        std::vector<SInventoryItem> inventory = kRefineInventory;
        inventory.push_back({ 6, UIRefiningWnd::kBlessingItemId, 3, 3 });
        UIRefiningWnd* refining = RefineKnife(stage, 2, inventory);
        ChooseSlot(refining, 1);
        ChooseSlot(refining, 4);
        return Refining(why);
    });
    Add(scenes, kRefiningWnd, "no-blessing-needed", [](CGalleryStage& stage, std::string& why) {
        ChooseSlot(RefineKnife(stage, 0), 0);
        return Refining(why);
    });
    // Refine pressed and the server's answer (0x0188, result 0 to 3) in: the waiting animation;
    // the server lists the knife's materials again while it plays.
    const auto refine = [](CGalleryStage& stage, std::int16_t outcome) {
        UIRefiningWnd* refining = RefineKnife(stage, 2);
        ChooseSlot(refining, 0);
        Tell(kRefiningWnd, 6, UIRefiningWnd::kRefineButtonId);
        ByteWriter result;
        result.U16(0x0188).I16(outcome).I16(kKnifeIndex).I16(8);
        Receive(stage, result);
        ReceiveVariable(stage, RefineMaterials(kKnifeIndex, 2, kKnifeMaterials));
        return refining;
    };
    Add(scenes, kRefiningWnd, "process", [refine](CGalleryStage& stage, std::string& why) {
        refine(stage, 0);
        return Refining(why);
    });
    // The results as the end of the waiting animation shows them: the again step, then the
    // result's state.
    struct SResult {
        const char* state;
        std::int16_t outcome;
        int result;
    };
    for (const SResult& shown : { SResult { "success", 0, 3 }, SResult { "destroyed", 1, 4 },
             SResult { "downgraded", 2, 5 }, SResult { "failed", 3, 6 } }) {
        Add(scenes, kRefiningWnd, shown.state, [refine, shown](CGalleryStage& stage, std::string& why) {
            if (UIRefiningWnd* refining = refine(stage, shown.outcome)) {
                refining->PrepareAgain();
                refining->SetRefineState(shown.result, 7);
            }
            return Refining(why);
        });
    }
}

// The box item, the stacks it takes and the other things the player carries.
constexpr std::uint32_t kBoxItem = 909;
const std::vector<SInventoryItem> kBoxInventory = {
    { 2, 501, 0, 12 },
    { 3, 512, 0, 1 },
    { 4, kBoxItem, 0, 1 },
    { 5, 501, 0, 1 },
    { 10, 1201, 4, 1, 2, 0, 3 },
    { 11, 1201, 4, 1, 2, 0, 9 },
    { 12, 2220, 5, 1, 256, 0, 0 },
};

// A box window as the server opens it for the box item: 0x0A4E for the Tavine box, 0x0AB4 for
// the upgrade box.
template <class Box> Box* OpenItemBox(CGalleryStage& stage, std::uint16_t packetId, int windowId)
{
    FillInventory(stage, kBoxInventory);
    ByteWriter open;
    open.U16(packetId).U32(kBoxItem);
    Receive(stage, open);
    return dynamic_cast<Box*>(g_WindowMgr->GetWindow(windowId));
}

UITavineBoxWnd* OpenBox(CGalleryStage& stage)
{
    return OpenItemBox<UITavineBoxWnd>(stage, 0x0A4E, kBoxWnd);
}

// The player double-clicks the first rows that can be put into the box.
void PutRows(UITavineBoxWnd* box, int puts)
{
    if (!box) {
        return;
    }
    const std::vector<UITavineIngredientRow*> rows = box->GetList()->GetRows();
    for (UITavineIngredientRow* row : rows) {
        if (puts > 0 && !row->IsDisabled()) {
            row->OnLBtnDblClk(10, 10);
            --puts;
        }
    }
}

UITavineUpgradeBoxWnd* OpenUpgradeBox(CGalleryStage& stage)
{
    return OpenItemBox<UITavineUpgradeBoxWnd>(stage, 0x0AB4, kUpgradeBoxWnd);
}

void AddBoxScenes(std::vector<SGalleryScene>& scenes)
{
    Add(scenes, kBoxWnd, "filled", [](CGalleryStage& stage, std::string& why) {
        OpenBox(stage);
        return Opened(kBoxWnd, why);
    });
    // The first row clicked: selected, and the move button may take it.
    Add(scenes, kBoxWnd, "selected", [](CGalleryStage& stage, std::string& why) {
        if (UITavineBoxWnd* box = OpenBox(stage); box && !box->GetList()->GetRows().empty()) {
            box->GetList()->GetRows().front()->OnLBtnUp(10, 10);
        }
        return Opened(kBoxWnd, why);
    });
    Add(scenes, kBoxWnd, "chosen", [](CGalleryStage& stage, std::string& why) {
        PutRows(OpenBox(stage), 2);
        return Opened(kBoxWnd, why);
    });
    // As many chosen as the box needs: the make button is offered.
    Add(scenes, kBoxWnd, "full", [](CGalleryStage& stage, std::string& why) {
        PutRows(OpenBox(stage), 10);
        return Opened(kBoxWnd, why);
    });
    // A disabled row double-clicked: its reason in the notice line.
    Add(scenes, kBoxWnd, "notice", [](CGalleryStage& stage, std::string& why) {
        if (UITavineBoxWnd* box = OpenBox(stage)) {
            for (UITavineIngredientRow* row : box->GetList()->GetRows()) {
                if (row->IsDisabled()) {
                    row->OnLBtnDblClk(10, 10);
                    break;
                }
            }
        }
        return Opened(kBoxWnd, why);
    });

    Add(scenes, kUpgradeBoxWnd, "filled", [](CGalleryStage& stage, std::string& why) {
        OpenUpgradeBox(stage);
        return Opened(kUpgradeBoxWnd, why);
    });
    Add(scenes, kUpgradeBoxWnd, "target", [](CGalleryStage& stage, std::string& why) {
        if (UITavineUpgradeBoxWnd* box = OpenUpgradeBox(stage); box && !box->GetList()->GetRows().empty()) {
            box->GetList()->GetRows().front()->OnLBtnDblClk(10, 10);
        }
        return Opened(kUpgradeBoxWnd, why);
    });
}

} // namespace

void AddItemServiceScenes(std::vector<SGalleryScene>& scenes)
{
    AddRefiningScenes(scenes);
    AddBoxScenes(scenes);
}

} // namespace f8
