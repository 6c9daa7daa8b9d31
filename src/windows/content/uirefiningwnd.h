#pragma once

#include "gamedata/iteminfo.h"
#include "mode/game/contentwindows.h"
#include "mode/game/handlerwindows.h"
#include "nlib/mstimer.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uirefining_notice.h"
#include "ui/window/uiframewnd.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// One refining choice as the server lists it (9 bytes on the wire: item id, chance, cost).
struct SRefineMaterial {
    std::uint32_t itemId = 0;
    std::uint8_t chance = 0; // percent; 100 or more: no risk
    std::uint32_t cost = 0;
    bool operator==(const SRefineMaterial&) const = default;
};

// The refine button (167): its caption and, while it may be pressed, the chosen cost.
class UIRefining_BtnRefining : public UIBitmapButton {
public:
    void OnDraw() override;
    // Disabling lets go of the mouse capture first: the button disappears under the mouse.
    void SetEnable(bool enable) override;
    void SetCost(int cost);
    int GetCost() const { return m_cost; }

private:
    int m_cost = 0;
};

// The return button (502), in the success or the fail look.
class UIRefining_BtnReturn : public UIBitmapButton {
public:
    void OnDraw() override;
    void SetSuccessLook(bool success);
    bool HasSuccessLook() const { return m_successLook; }

private:
    bool m_successLook = true;
};

// The again button (503): the refine repeated with the same material, its chance and cost.
class UIRefining_BtnAgain : public UIBitmapButton {
public:
    void OnDraw() override;
    void SetEnable(bool enable) override;
    void SetSuccessLook(bool success);
    bool HasSuccessLook() const { return m_successLook; }
    void SetCost(int cost);
    int GetCost() const { return m_cost; }
    void SetChance(int chance) { m_chance = chance; }
    int GetChance() const { return m_chance; }

private:
    int m_cost = 0;
    bool m_successLook = true;
    int m_chance = 0;
};

// The refining window (295): an item dropped in, the server's materials for it, the choice of
// material and blessing, the refine request, the animation while the server decides, the
// result and the way back (return, again). Owned by the window manager; main thread only.
class UIRefiningWnd : public UIFrameWnd, public IRefineMaterialWindow, public IRefiningResult, public IRefiningWindow {
public:
    static constexpr int kWindowId = 295;
    // A bitmap of the window's folder.
    static std::string BitmapName(std::string_view file);
    static constexpr int kRefineButtonId = 167;
    static constexpr int kCancelButtonId = 168;
    static constexpr int kReturnButtonId = 502;
    static constexpr int kAgainButtonId = 503;
    static constexpr int kPutItemMsg = 23;
    static constexpr int kBlessingItemId = 6635;
    static constexpr int kMaxSlots = 5;
    static constexpr std::uint16_t kPutItemRequest = 0x0AA1;
    static constexpr std::uint16_t kRefineRequest = 0x0AA3;
    static constexpr std::uint16_t kCloseRequest = 0x0AA4;
    // The drag source kind of the window's own item.
    static constexpr int kDragSourceKind = 28;

    enum EState { kWait = 0, kReady = 1, kProcess = 2, kSuccess = 3, kDestroyed = 4, kDowngraded = 5, kFailed = 6 };

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    void OnProcess() override;
    void OnDropItem(int x, int y, SItemDragRecord* item) override;
    void OnLBtnDown(int x, int y) override;
    void OnLBtnDblClk(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    void OnLBtnUp(int x, int y) override;
    void OnRBtnDown(int /*x*/, int /*y*/) override { }
    void OnRBtnUp(int x, int y) override;
    // 6: 167 and 503 refine, 168 and 184 close, 502 returns; 23 (inventory index) puts an
    // item in.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    // The server's materials for the item of that index (0xFFFF: none) and the blessings a
    // refine of it takes; the records are copied (at most `count`, as many as the bytes hold).
    void SetRefineItem(
        std::uint16_t itemIndex, std::span<const std::uint8_t> records, std::size_t count, std::uint8_t value) override;
    void SetResultStep(int stage, int step) override { SetRefineState(stage, step); }
    void ForgetChosenItem() override { ClearItem(); }

    // States 0..6; others are ignored.
    void SetRefineState(int state, int result);
    void ClearItem();
    // After the process animation: the re-sent item, materials and blessing for Again.
    void PrepareAgain();
    // The cost of the chosen material, 0 without an item or a valid choice.
    int GetSelectedCost() const;
    // The material slot (0..4) under a point of the slot row, -1 elsewhere (gaps included).
    static int SlotFromPoint(int x, int y);

    // The material records of a 0x0AA2 body: `count` 9-byte records, cut to what the bytes hold.
    static std::vector<SRefineMaterial> ReadMaterials(std::span<const std::uint8_t> records, std::size_t count);

    int GetState() const { return m_state; }
    int GetResult() const { return m_result; }
    int GetFrame() const { return m_frame; }
    int GetChosenMaterial() const { return m_chosenMaterial; }
    bool IsBlessingUsed() const { return m_blessingUsed; }
    int GetBlessingsNeeded() const { return m_blessingsNeeded; }
    bool IsRequestPending() const { return m_requestPending; }
    const SItemInfo& GetItem() const { return m_item; }
    const std::vector<SRefineMaterial>& GetMaterials() const { return m_materials; }
    UIRefining_BtnRefining* GetRefineButton() const { return m_refineButton; }
    UIRefining_BtnReturn* GetReturnButton() const { return m_returnButton; }
    UIRefining_BtnAgain* GetAgainButton() const { return m_againButton; }
    UIRefining_Notice* GetNotice() const { return m_notice; }

private:
    // How many of that item the inventory holds, over all its stacks.
    static int HeldCount(int itemId);
    bool HasItem() const;
    bool IsChosenValid() const;
    std::string MakeDisplayName(const SItemInfo& item);
    void PutItem(int index);
    void RequestRefine();
    void ChooseSlot(int slot);
    void Return();
    void ShowReadyButtons();
    void Warn(int msgId, std::uint32_t durationMs);
    void DrawSlotCount(int slotLeft, const std::string& text);
    void DrawSlots();
    void DrawHeadline();

    UIRefining_BtnRefining* m_refineButton = nullptr; // children
    UIRefining_BtnReturn* m_returnButton = nullptr;
    UIRefining_BtnAgain* m_againButton = nullptr;
    UIRefining_Notice* m_notice = nullptr;
    int m_state = kWait;
    int m_result = 7;
    SMsTimer m_frameTimer;
    int m_frame = 0;
    int m_chosenMaterial = -1;
    std::vector<SRefineMaterial> m_materials;
    bool m_blessingUsed = false;
    int m_blessingsNeeded = 0;
    SItemInfo m_item;
    bool m_requestPending = false;
    std::vector<SRefineMaterial> m_nextMaterials;
    int m_nextBlessingsNeeded = 0;
    SItemInfo m_nextItem;
};
