#pragma once

#include "gamedata/iteminfo.h"
#include "windows/content/uitavineboxbase.h"
#include "windows/content/uitavineingredientlist.h"
#include "windows/content/uitavineingredientrow.h"

#include <cstdint>

// A row of the upgrade box's list: one item, never disabled, taken whole (put count 1). A
// double click asks the box to take it as the target.
class UITavineUpgradeBox_IngredientInfoWnd : public UITavineIngredientRow {
public:
    void OnLBtnDblClk(int x, int y) override;

protected:
    void DrawIcon() override;
};

// The upgrade box's list: a row for every identified inventory item of a defined id whose
// refine lies in the range and whose random options reach the minimum. A row taken as the
// target is hidden; a target given back gets a new row at the end.
class UITavineUpgradeBox_IngredientListWnd : public UITavineIngredientList {
public:
    // 31 (inventory index): the box gives the target back; 104: the box takes that row.
    static constexpr int kGiveBackMsg = 31;
    static constexpr int kTakeMsg = 104;

    bool AddCandidate(int itemIndex) override;
    // Hides the row of that index when it may become the target (telling notes 3645 and 3646
    // as they apply); false when it may not.
    bool TakeRow(int itemIndex);
    // A drop of the target slot (source 26) gives the target back.
    void OnDropItem(int x, int y, SItemDragRecord* item) override;
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    void SetMinOptionCount(int count) { m_minOptionCount = count; }
    int GetMinOptionCount() const { return m_minOptionCount; }

private:
    int m_minOptionCount = 0;
};

// The Tavine upgrade box (302): the server opens it for a box item; the box's script names the
// item ids it upgrades, the refine range and the random options the target needs; the player
// chooses one target and asks the server to upgrade it. Owned by the window manager; main
// thread only.
class UITavineUpgradeBoxWnd : public UITavineBoxBase {
public:
    static constexpr int kWindowId = 302;
    static constexpr int kMakeButtonId = 492;
    static constexpr int kSetBoxMsg = 23;
    static constexpr int kTakeTargetMsg = 31;
    static constexpr std::uint16_t kUpgradeRequest = 0x0AB6;
    static constexpr std::uint16_t kClosePacket = 0x0AB5;
    static constexpr const char* kScriptTable = "tblTavineUpgradeBox";

    UITavineUpgradeBoxWnd();

    // The script's "add_ingredient_tavine_upgrade_box" callback: a definition for the open
    // box; nothing while there is none.
    static void AddIngredientToOpenBox(int itemId);
    // Whether the point lies in the target slot.
    static bool IsInTargetSlot(int x, int y);

    void SetBoxItem(std::int32_t boxItemId) override;
    void AddIngredient(int itemId);
    bool HasTarget() const { return m_target.m_index != 0; }
    const SItemInfo& GetTarget() const { return m_target; }
    int GetMinOptionCount() const { return m_minOptionCount; }
    UITavineUpgradeBox_IngredientListWnd* GetList() const { return m_list; }

    void OnCreate(int width, int height) override;
    void OnDestroy() override;
    void OnDraw() override;
    void OnProcess() override;
    void OnLBtnDown(int x, int y) override;
    void OnLBtnDblClk(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    void OnRBtnDown(int x, int y) override;
    void OnDropItem(int x, int y, SItemDragRecord* item) override;
    // 6: 488 takes the selected row, 492 sends the upgrade request (184 as every box); 23 (box
    // item id): SetBoxItem; 31 (inventory index): take that item as the target; 104 (inventory
    // index): give the target back.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

private:
    void TakeTarget(int itemIndex);
    void GiveBackTarget(int itemIndex);
    void RequestUpgrade();

    UITavineUpgradeBox_IngredientListWnd* m_list = nullptr; // child
    SItemInfo m_target;
    int m_minOptionCount = 0;
};
