#pragma once

#include "gamedata/iteminfo.h"
#include "windows/content/uitavineboxbase.h"
#include "windows/content/uitavineingredientlist.h"
#include "windows/content/uitavineingredientrow.h"

#include <cstdint>
#include <utility>
#include <vector>

class UITavineBoxWnd;

// A row of the Tavine box's list: its count falls as puts use it, and it is disabled while one
// more put cannot be taken from it (too few left, its refine outside the box's range, or one
// put already taken from this stack). A double click on a disabled row explains why.
class UIIngredientInfoWnd : public UITavineIngredientRow {
public:
    void OnLBtnDblClk(int x, int y) override;
    bool IsDisabled() const override { return m_disabled; }
    void SetDisabled(bool disabled) { m_disabled = disabled; }
    void AddCount(int count) { m_item.m_count += count; }

protected:
    void DrawIcon() override;
    std::uint32_t NameColor() const override;

private:
    bool m_disabled = false;
};

// The Tavine box's list: a row for every identified inventory item of a defined id that is
// not barred, a put taken from a row by message 104, and the reasons a disabled row gives.
class UITavineBox_IngredientListWnd : public UITavineIngredientList {
public:
    // 104 (inventory index): take one put from that row; -1 when refused.
    static constexpr int kUsePutMsg = 104;

    bool AddCandidate(int itemIndex) override;
    // The notice of a disabled row: 2898 (with the put count) for too few left, 2899 and 3644
    // for a refine below or above the range (false for those), else 3645 and 3646 as they
    // apply (true). False without the row or its definition.
    bool ExplainDisabled(int itemIndex);
    // A drop of a box slot (source 26) whose row comes back takes the item out of the box.
    void OnDropItem(int x, int y, SItemDragRecord* item) override;
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    UITavineBoxWnd* Box() const;

private:
    UIIngredientInfoWnd* FindInfoRow(int itemIndex) const;
    // One put of that row; -1 (with notice 2898) when too few are left, 0 otherwise.
    std::intptr_t UsePut(int itemIndex);
};

// The Tavine box (290): the server opens it for a box item; the box's script names the
// ingredients, their put counts, the refine range and how many puts the box needs; the player
// moves rows into up to ten slots and asks the server to make the box's product. Owned by the
// window manager; main thread only.
class UITavineBoxWnd : public UITavineBoxBase {
public:
    static constexpr int kWindowId = 290;
    static constexpr int kMakeButtonId = 486;
    static constexpr std::size_t kMaxChosen = 10;
    static constexpr std::uint16_t kMakeRequest = 0x0A4F;
    static constexpr std::uint16_t kClosePacket = 0x0A70;
    static constexpr const char* kScriptTable = "tblTavineDdukddakBox";

    UITavineBoxWnd();

    // The script's "add_ingredient" callback: a definition for the open box; nothing while
    // there is none.
    static void AddIngredientToOpenBox(int itemId, int count);

    // Names the box and asks its script for the ingredients, the refine range, the rows, the
    // need count and the need text.
    void SetBoxItem(std::int32_t boxItemId) override;
    void AddIngredient(int itemId, int count);
    // Puts the inventory item of that index into the box with that count; false when ten are
    // chosen, the index is chosen already or the inventory has no such item.
    bool AddChosenItem(int itemIndex, int count);
    // The top-left of chosen slot i; (0, 0) outside 0..n.
    std::pair<int, int> GetSlotPos(int i) const;
    // A copy of the chosen item whose slot holds the point; an empty record when none.
    SItemInfo HitTestChosen(int x, int y) const;
    bool HasRoomForPut() const { return int(m_chosen.size()) < m_needCount; }

    void OnCreate(int width, int height) override;
    void OnDestroy() override;
    void OnDraw() override;
    void OnProcess() override;
    void OnLBtnDown(int x, int y) override;
    void OnLBtnDblClk(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    void OnRBtnDown(int x, int y) override;
    void OnDropItem(int x, int y, SItemDragRecord* item) override;
    // 6: 486 the make request, 488 the selected row into the box (184 as every box); 104
    // (inventory index): the first chosen item of that index leaves the box.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    const std::vector<SItemInfo>& GetChosenItems() const { return m_chosen; }
    int GetNeedCount() const { return m_needCount; }
    UITavineBox_IngredientListWnd* GetList() const { return m_list; }

private:
    // The chosen slot under the point; -1 for none.
    int ChosenSlotAt(int x, int y) const;
    void RequestMake();
    void TakeSelectedRow();
    void RemoveChosen(int itemIndex);

    UITavineBox_IngredientListWnd* m_list = nullptr; // child
    std::vector<SItemInfo> m_chosen;
    int m_needCount = 0;
};
