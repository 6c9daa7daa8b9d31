#include "townshoproad.h"

#include "3dlib/renderer.h"
#include "actor/pc.h"
#include "mode/game/gamemode.h"
#include "platform/display.h"
#include "platform/inputevent.h"
#include "state/clientstate.h"
#include "ui/lists/uitabcontrol.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/text/uieditctrl.h"
#include "ui/window/uiframewnd.h"
#include "windows/dialogs/uichoosesellbuywnd.h"
#include "windows/dialogs/uichoosewnd.h"
#include "windows/dialogs/uisaydialogwnd.h"
#include "windows/items/shopwndsupport.h"
#include "windows/items/uiitemdropcntwnd.h"
#include "windows/items/uiitempurchasewnd.h"
#include "windows/items/uiitemshopwnd.h"
#include "windows/items/uiitemwnd.h"
#include "world/gameobject.h"
#include "world/view.h"
#include "world/world.h"

#include "sampletown.h"
#include "support/jpegdecode.h"
#include "townscreen.h"
#include "townsteps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace {

using T = SSampleTown;

constexpr int kInventoryWnd = 8;
// The basic information window, which shows the money.
constexpr int kBasicInfoWnd = 0;
constexpr int kEquipWnd = 10;
constexpr int kPotionsBought = 2;
// The count window that asks how many of a stack to move.
constexpr int kCountWnd = UIItemDropCntWnd::kWindowId;
// The inventory's and the equipment window's buttons of the basic information window.
constexpr int kInventoryButton = 177;
constexpr int kEquipButton = 178;
// A point on the inventory's equipment tab, the second of the tabs down its left side.
constexpr int kEquipTabX = 10;
constexpr int kEquipTabY = 100;
// The pointer rests on the keeper this far above its feet, for a few frames before the click.
constexpr int kKeeperPointHeight = 30;
constexpr std::uint32_t kPointFrames = 2;
// Frames from a click's release to the next click of the same action (OK after a row).
constexpr std::uint32_t kFollowUpFrames = 1;
constexpr std::uint32_t kBuyDragFrames = 4;
// Frames the screen is looked at after each step, and the least change of its screenshot.
constexpr std::uint32_t kShopLookFrames = 10;
constexpr double kShopMeanChange = 1.0;
// The own character's box on the screen around its feet: wide and tall enough for the hat.
constexpr int kOwnBoxHalfWidth = 40;
constexpr int kOwnBoxHeight = 180;
// The hat sprite's trim colour, which the character's belt wears too, and the pixels of it the
// hat adds at the least; the pixels of an item icon's colour in the equipment window. The hat's
// colour is matched closely: the road behind the character and the warp portal's light over it
// come within the looser tolerance of other checks.
constexpr std::uint32_t kHatColour = 0xC8AA3C;
constexpr int kHatTolerance = 20;
constexpr std::size_t kHatPixels = 250;
constexpr std::size_t kIconPixels = 100;

int ListedToBuy(int itemId)
{
    int listed = 0;
    for (int n = 0; n < g_clientState.GetPurchaseItemCount(); ++n) {
        const SItemInfo item = g_clientState.GetPurchaseItemAt(n);
        listed += item.ItemIdNumber() == itemId ? item.m_count : 0;
    }
    return listed;
}

int WornIn(int location)
{
    std::array<int, 3> slots {};
    CClientState::GetEquipSlotIds(location, slots);
    return g_clientState.GetEquipItem(slots[0]).ItemIdNumber();
}

UIEditCtrl* CountEdit()
{
    auto* count = dynamic_cast<UIItemDropCntWnd*>(ShownWindow(kCountWnd));
    return count && count->IsShown() ? count->CountEdit() : nullptr;
}

// The screen point of an actor of the map, `height` pixels above its feet.
std::optional<std::array<int, 2>> OnScreen(CGameMode& mode, const CGameObject* actor, int height)
{
    if (!actor || !mode.View()) {
        return std::nullopt;
    }
    const std::array<float, 3> at = actor->Position();
    float x = 0, y = 0, rhw = 0;
    g_Renderer->ProjectPoint(at.data(), mode.View()->ViewMatrix(), x, y, rhw);
    return std::array<int, 2> { int(x), int(y) - height };
}

// A point on the inventory's first tab, its items.
std::optional<std::array<int, 2>> ItemTab()
{
    auto* inventory = dynamic_cast<UIItemWnd*>(ShownWindow(kInventoryWnd));
    UITabControl* tabs = inventory ? inventory->TabStrip() : nullptr;
    if (!tabs || tabs->GetTabCount() == 0) {
        return std::nullopt;
    }
    int x = tabs->GetWidth() / 2;
    int y = tabs->GetTabLength(0) / 2;
    tabs->GetGlobalCoor(x, y);
    return std::array<int, 2> { x, y };
}

void DragToBuy(CTownSession& session, int itemId)
{
    const auto from = SlotOf(UIItemShopWnd::kWindowId, itemId);
    const auto to = CentreOf(ShownWindow(UIItemPurchaseWnd::kWindowId));
    if (!from || !to) {
        session.Note("the shop or the purchase window does not show item " + std::to_string(itemId));
        return;
    }
    session.Drag(*from, *to, kBuyDragFrames);
}

// A step of the shop: looked at briefly, with its change measured by the mean.
STownStep& AddShopStep(CTownSession& session, STownStep step)
{
    step.lookFrames = kShopLookFrames;
    step.change.mean = kShopMeanChange;
    return session.Add(std::move(step));
}

} // namespace

void AddShopRoad(CTownSession& session, SShopRoadSeen& seen)
{
    const std::string keeper = std::to_string(T::kKeeperId);
    AddShopStep(session,
        { .name = "click the shop keeper",
            .actions = { [](CTownSession& s) {
                const auto at = OnScreen(s.Mode(), s.World().GetAnyActorByAID(T::kKeeperId), kKeeperPointHeight);
                if (!at) {
                    s.Note("the keeper is not in view");
                    return;
                }
                // The pointer rests on the keeper for a few frames first, so the keeper is what
                // it points at when the button goes down.
                s.Then([at](plat::Window& window) {
                    window.Inject(plat::InputEvent::Pointer(plat::InputEvent::Kind::MouseMove, (*at)[0], (*at)[1]));
                });
                s.Wait(kPointFrames);
                s.ClickAt(at, "the keeper");
            } },
            .done = [] { return FindControl(UISayDialogWnd::kWindowId, UISayDialogWnd::kNextButton) != nullptr; },
            .windowId = UISayDialogWnd::kWindowId,
            .requests = { "contact npc " + keeper + " kind 1" } });
    AddShopStep(session,
        { .name = "next page",
            .actions = { [](CTownSession& s) {
                s.ClickAt(CentreOf(FindControl(UISayDialogWnd::kWindowId, UISayDialogWnd::kNextButton)),
                    "the next button");
            } },
            .done = [] { return ListRows(UIChooseWnd::kWindowId).find('|') != std::string::npos; },
            .windowId = UIChooseWnd::kWindowId,
            .requests = { "npc next " + keeper } });
    // The first row is selected with a click, then OK is pressed.
    AddShopStep(session,
        { .name = "choose the shop",
            .actions = { [](CTownSession& s) {
                s.ClickAt(FirstRowOf(UIChooseWnd::kWindowId), "the menu's first row");
                s.Wait(kFollowUpFrames);
                s.ClickAt(CentreOf(FindControl(UIChooseWnd::kWindowId, UIChooseWnd::kOkButton)), "the menu's OK");
            } },
            .done = [] { return ShownWindow(UIChooseSellBuyWnd::kWindowId) != nullptr; },
            .windowId = UIChooseSellBuyWnd::kWindowId,
            .requests = { "npc choice " + keeper + " 1" } });
    AddShopStep(session,
        { .name = "choose to buy",
            .actions = { [](CTownSession& s) {
                s.ClickAt(CentreOf(FindControl(UIChooseSellBuyWnd::kWindowId, UIChooseSellBuyWnd::kBuyButton)),
                    "the buy button");
            } },
            .done = [] { return SlotOf(UIItemShopWnd::kWindowId, T::kHeadgearId).has_value(); },
            .windowId = UIItemShopWnd::kWindowId,
            .requests = { "shop buy " + keeper } });
    // The potions dragged ask how many: the count typed into the count window's line.
    AddShopStep(session,
        { .name = "drag the potions into the purchase list",
            .actions = { [](CTownSession& s) { DragToBuy(s, T::kPotionId); } },
            .done = [] { return CountEdit() != nullptr; },
            .windowId = kCountWnd });
    AddShopStep(session,
        { .name = "type the count",
            .actions = { [](CTownSession& s) {
                s.ClickAt(CentreOf(CountEdit()), "the count window's edit line");
                s.Wait(kFollowUpFrames);
                s.Type(std::to_string(kPotionsBought));
            } },
            .done =
                [] {
                    UIEditCtrl* edit = CountEdit();
                    return edit && edit->GetText() == std::to_string(kPotionsBought);
                },
            .windowId = kCountWnd });
    AddShopStep(session,
        { .name = "take the potions",
            .actions = { [](CTownSession& s) {
                s.ClickAt(CentreOf(FindControl(kCountWnd, UIItemDropCntWnd::kOkButton)), "the count window's OK");
            } },
            .done = [] { return ListedToBuy(T::kPotionId) == kPotionsBought; },
            .windowId = UIItemPurchaseWnd::kWindowId });
    for (const int itemId : { T::kWeaponId, T::kHeadgearId }) {
        AddShopStep(session,
            { .name = "drag item " + std::to_string(itemId) + " into the purchase list",
                .actions = { [itemId](CTownSession& s) { DragToBuy(s, itemId); } },
                .done = [itemId] { return ListedToBuy(itemId) == 1; },
                .windowId = UIItemPurchaseWnd::kWindowId });
    }
    AddShopStep(session,
        { .name = "buy",
            .actions = { [&seen](CTownSession& s) {
                seen.potionsBefore = HeldCount(T::kPotionId);
                s.ClickAt(CentreOf(FindControl(UIItemPurchaseWnd::kWindowId, shopwnd::kButtonOk)),
                    "the purchase window's OK");
            } },
            .done = [] { return HeldCount(T::kHeadgearId) == 1 && g_clientState.m_own.m_money < T::kMoney; },
            .windowId = kBasicInfoWnd,
            .requests = { "buy " + std::to_string(T::kPotionId) + " count " + std::to_string(kPotionsBought),
                "buy " + std::to_string(T::kWeaponId) + " count 1", "buy " + std::to_string(T::kHeadgearId) + " count 1" },
            .note =
                [&seen] {
                    seen.potionsAfter = HeldCount(T::kPotionId);
                    seen.moneyAfterBuying = g_clientState.m_own.m_money;
                    return "potions " + std::to_string(seen.potionsAfter) + ", money "
                        + std::to_string(seen.moneyAfterBuying);
                } });
    // The equipment window first: the inventory opens over the basic window's buttons.
    AddShopStep(session,
        { .name = "open the equipment window",
            .actions = { [](CTownSession& s) { s.ClickAt(CentreOf(FindButton(kEquipButton)), "the equipment button"); } },
            .done = [] { return ShownWindow(kEquipWnd) != nullptr; },
            .windowId = kEquipWnd });
    AddShopStep(session,
        { .name = "open the inventory",
            .actions = { [](CTownSession& s) {
                s.ClickAt(CentreOf(FindButton(kInventoryButton)), "the inventory button");
            } },
            .done = [] { return SlotOf(kInventoryWnd, T::kPotionId).has_value(); },
            .windowId = kInventoryWnd });
    AddShopStep(session,
        { .name = "show the inventory's equipment tab",
            .actions = { [](CTownSession& s) {
                const std::optional<SScreenRect> inventory = WindowRect(kInventoryWnd);
                s.ClickAt(inventory ? std::optional(std::array { inventory->left + kEquipTabX, inventory->top + kEquipTabY })
                                    : std::nullopt,
                    "the equipment tab");
            } },
            .done = [] { return SlotOf(kInventoryWnd, T::kWeaponId).has_value(); },
            .windowId = kInventoryWnd });
    const std::array<std::array<int, 2>, 2> worn { { { T::kWeaponId, T::kWeaponLocation },
        { T::kHeadgearId, T::kHeadgearLocation } } };
    for (const auto& [itemId, location] : worn) {
        STownStep& wear = AddShopStep(session,
            { .name = "wear item " + std::to_string(itemId),
                .actions = { [itemId](CTownSession& s) {
                    s.DoubleClickAt(SlotOf(kInventoryWnd, itemId), "item " + std::to_string(itemId));
                } },
                .done = [itemId, location] { return WornIn(location) == itemId; },
                .windowId = kEquipWnd,
                .requests = { "location " + std::to_string(location) + "\n" } });
        if (itemId != T::kHeadgearId) {
            continue;
        }
        // The hat's screenshot waits for the own character to wear it in the map too: the look
        // change follows the wear result in a packet of its own.
        wear.done = [&session, itemId, location] {
            const auto* own = dynamic_cast<const CPc*>(session.World().Player());
            return WornIn(location) == itemId && own && own->m_topAccessory == T::kHeadgearLook;
        };
        // The look the own character shows once both are worn, and where it stands on the screen.
        wear.note = [&session, &seen] {
            const auto* own = dynamic_cast<const CPc*>(session.World().Player());
            const auto feet = OnScreen(session.Mode(), own, 0);
            if (!own || !feet) {
                return std::string("the own character is not in view");
            }
            seen.topLook = own->m_topAccessory;
            seen.weaponLook = own->m_weapon;
            seen.ownBox = { (*feet)[0] - kOwnBoxHalfWidth, (*feet)[1] - kOwnBoxHeight, (*feet)[0] + kOwnBoxHalfWidth,
                (*feet)[1] };
            return "looks " + std::to_string(seen.weaponLook) + ", " + std::to_string(seen.topLook);
        };
    }
}

void AddShopTidyUp(CTownSession& session)
{
    AddShopStep(session,
        { .name = "show the inventory's items",
            .actions = { [](CTownSession& s) { s.ClickAt(ItemTab(), "the item tab"); } },
            .done = [] { return SlotOf(kInventoryWnd, T::kPotionId).has_value(); },
            .windowId = kInventoryWnd });
    for (const int windowId : { kInventoryWnd, kEquipWnd }) {
        AddShopStep(session,
            { .name = "close window " + std::to_string(windowId),
                .actions = { [windowId](CTownSession& s) {
                    s.ClickAt(CentreOf(FindControl(windowId, UIFrameWnd::kCloseButtonId)), "the close button");
                } },
                .done = [windowId] { return ShownWindow(windowId) == nullptr; },
                .windowId = windowId });
    }
}

void ExpectShopRoad(const CTownSession& session, const SShopRoadSeen& seen, const std::vector<SDecodedJpeg>& shots,
    const std::string& log, const std::string& context)
{
    EXPECT_EQ(session.SeenOf("next page").rows, "Shop | Leave") << context;
    // The bought items are held and the money dropped by their price.
    const int spent = kPotionsBought * T::kPotionPrice + T::kWeaponPrice + T::kHeadgearPrice;
    EXPECT_NE(log.find("money " + std::to_string(T::kMoney - spent)), std::string::npos) << context;
    EXPECT_EQ(seen.potionsAfter - seen.potionsBefore, kPotionsBought) << context;
    EXPECT_EQ(seen.moneyAfterBuying, T::kMoney - spent) << context;
    // The worn ones show in the equipment window's slots with their icons' colours.
    const STownStepSeen& hat = session.SeenOf("wear item " + std::to_string(T::kHeadgearId));
    ASSERT_TRUE(hat.rect && hat.shot > 0 && hat.shot < shots.size()) << context;
    const SDecodedJpeg& last = shots[hat.shot];
    EXPECT_GT(PixelsNearInside(last, *hat.rect, T::kWeaponColour), kIconPixels) << context;
    EXPECT_GT(PixelsNearInside(last, *hat.rect, T::kHeadgearColour), kIconPixels) << context;
    // The character in the map shows the weapon's class and the hat, which the screenshot
    // after the hat shows on its head and the one before does not.
    EXPECT_EQ(seen.weaponLook, T::kWeaponLook) << context;
    EXPECT_EQ(seen.topLook, T::kHeadgearLook) << context;
    EXPECT_GT(PixelsNearInside(last, seen.ownBox, kHatColour, kHatTolerance),
        PixelsNearInside(shots[hat.shot - 1], seen.ownBox, kHatColour, kHatTolerance) + kHatPixels)
        << context;
}
