// The first half of a session in the sample town, played through the game windows: the scripted
// player of the sample road clicks the shop keeper, reads its two pages, chooses its shop from
// the menu, buys two potions (typing their count), the knife and the hat, opens the inventory and
// wears the knife and the hat. Each step is checked three ways: the server's log names the
// request with its fields, the window the step works on is open with its rows, and the screenshot
// taken after the step differs from the one before it inside that window's rectangle.
#include "3dlib/renderer.h"
#include "actor/pc.h"
#include "app/client.h"
#include "mode/gamemode.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/inputevent.h"
#include "platform/virtualkey.h"
#include "state/clientstate.h"
#include "ui/uieditctrl.h"
#include "ui/uilistbox.h"
#include "ui/uiwindowmgr.h"
#include "windows/uichoosesellbuywnd.h"
#include "windows/uichoosewnd.h"
#include "windows/uiequipwnd.h"
#include "windows/uiitembasewnd.h"
#include "windows/uiitemdropcntwnd.h"
#include "windows/uiitempurchasewnd.h"
#include "windows/uiitemshopwnd.h"
#include "windows/uisaydialogwnd.h"
#include "windows/uitipboxwnd.h"
#include "world/gameobject.h"
#include "world/view.h"
#include "world/world.h"

#include "sampleroad.h"
#include "sampletown.h"
#include "support/jpegdecode.h"
#include "support/recordingmessagesink.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t kSettleFrames = 60;
// Frames a step's answer is waited for before the step counts as failed.
constexpr std::uint32_t kAnswerFrames = 600;
// Frames between the answer and the screenshot: the windows have drawn it by then.
constexpr std::uint32_t kShowFrames = 10;
constexpr std::uint32_t kRoadFrames = 8000;
constexpr int kInventoryWnd = 8;
// The basic information window, which shows the money.
constexpr int kBasicInfoWnd = 0;
constexpr int kEquipWnd = 10;
constexpr int kPotionsBought = 2;
// The hat sprite's trim colour, which the character's belt wears too, and the pixels of it the
// hat adds at the least.
constexpr std::uint32_t kHatColour = 0xC8AA3C;
constexpr std::size_t kHatPixels = 250;
// The count window that asks how many of a stack to move.
constexpr int kCountWnd = 15;
// Frames the pointer rests on an actor before the click.
constexpr std::uint32_t kPointFrames = 3;
constexpr std::uint32_t kHumanGapMs = 500;
// A point inside a list box's first row, from the box's corner.
constexpr int kRowInsetX = 20;
constexpr int kRowInsetY = 7;
// The tip box's close button, inside the box.
constexpr int kTipboxCloseX = 425;
constexpr int kTipboxCloseY = 346;
// The inventory's and the equipment window's buttons of the basic information window.
constexpr int kInventoryButton = 177;
constexpr int kEquipButton = 178;
// The own character's box on the screen around its feet: wide and tall enough for the hat.
constexpr int kOwnBoxHalfWidth = 40;
constexpr int kOwnBoxHeight = 180;
// A point on the inventory's equipment tab, the second of the tabs down its left side.
constexpr int kEquipTabX = 10;
constexpr int kEquipTabY = 100;
// Frames from a click to the next one of the same step (the second of a double click, OK
// after a row): after the first's release, well within the double-click time.
constexpr std::uint32_t kFollowUpFrames = 7;

// A window's rectangle on the screen, or an empty one when it is not open.
SScreenRect RectOf(int windowId)
{
    UIWindow* shown = g_WindowMgr ? g_WindowMgr->GetWindow(windowId) : nullptr;
    if (!shown) {
        return {};
    }
    int x = 0;
    int y = 0;
    shown->GetGlobalCoor(x, y);
    return { x, y, x + shown->GetWidth(), y + shown->GetHeight() };
}

// A button of a window: a list box may carry its window's OK id too, so list boxes are passed.
UIWindow* ChildOf(int windowId, int childId)
{
    UIWindow* shown = g_WindowMgr ? g_WindowMgr->GetWindow(windowId) : nullptr;
    if (!shown) {
        return nullptr;
    }
    for (UIWindow* child : shown->Children()) {
        if (child->GetId() == childId && !dynamic_cast<UIListBox*>(child)) {
            return child;
        }
    }
    return nullptr;
}

// The count window's edit line, while the window is shown.
UIEditCtrl* CountEdit()
{
    auto* count = dynamic_cast<UIItemDropCntWnd*>(g_WindowMgr ? g_WindowMgr->GetWindow(kCountWnd) : nullptr);
    return count && count->IsShown() ? count->CountEdit() : nullptr;
}

// The centre of a window on the screen.
std::optional<std::array<int, 2>> CentreOf(const UIWindow* window)
{
    if (!window) {
        return std::nullopt;
    }
    int x = 0;
    int y = 0;
    window->GetGlobalCoor(x, y);
    return std::array<int, 2> { x + window->GetWidth() / 2, y + window->GetHeight() / 2 };
}

// A button anywhere among the open windows and their children.
UIWindow* FindIn(UIWindow* window, int childId)
{
    for (UIWindow* child : window->Children()) {
        if (child->GetId() == childId) {
            return child;
        }
        if (UIWindow* found = FindIn(child, childId)) {
            return found;
        }
    }
    return nullptr;
}

UIWindow* FindButton(int buttonId)
{
    constexpr int kHighestWindowId = 512;
    for (int id = 0; g_WindowMgr && id < kHighestWindowId; ++id) {
        if (UIWindow* shown = g_WindowMgr->GetWindow(id)) {
            if (UIWindow* found = FindIn(shown, buttonId)) {
                return found;
            }
        }
    }
    return nullptr;
}

// The pixels inside the rectangle near the colour.
std::size_t PixelsNearInside(const SDecodedJpeg& image, const SScreenRect& rect, std::uint32_t colour)
{
    std::size_t count = 0;
    for (int y = std::max(rect.top, 0); y < std::min(rect.bottom, image.height); ++y) {
        for (int x = std::max(rect.left, 0); x < std::min(rect.right, image.width); ++x) {
            count += NearColor(image.At(x, y), colour, 40) ? 1 : 0;
        }
    }
    return count;
}

// The screen point of the slot that shows the item in an item list window.
std::optional<std::array<int, 2>> SlotOf(int windowId, int itemId)
{
    auto* list = dynamic_cast<UIItemBaseWnd*>(g_WindowMgr ? g_WindowMgr->GetWindow(windowId) : nullptr);
    if (!list) {
        return std::nullopt;
    }
    int left = 0;
    int top = 0;
    list->GetGlobalCoor(left, top);
    for (int y = 0; y < list->GetHeight(); y += 4) {
        for (int x = 0; x < list->GetWidth(); x += 4) {
            if (list->GetItemAt(x, y).ItemIdNumber() == itemId) {
                return std::array<int, 2> { left + x + 6, top + y + 6 };
            }
        }
    }
    return std::nullopt;
}

// A point inside the first row of a window's list box child.
std::optional<std::array<int, 2>> FirstRowOf(int windowId)
{
    UIWindow* shown = g_WindowMgr ? g_WindowMgr->GetWindow(windowId) : nullptr;
    for (UIWindow* child : shown ? shown->Children() : std::vector<UIWindow*> {}) {
        if (dynamic_cast<UIListBox*>(child)) {
            int x = 0;
            int y = 0;
            child->GetGlobalCoor(x, y);
            return std::array<int, 2> { x + kRowInsetX, y + kRowInsetY };
        }
    }
    return std::nullopt;
}

// The rows of a window's list box child, joined by " | ".
std::string ListRows(int windowId)
{
    UIWindow* shown = g_WindowMgr ? g_WindowMgr->GetWindow(windowId) : nullptr;
    std::string rows;
    for (UIWindow* child : shown ? shown->Children() : std::vector<UIWindow*> {}) {
        if (auto* list = dynamic_cast<UIListBox*>(child)) {
            for (const std::string& row : list->GetItems()) {
                rows += (rows.empty() ? "" : " | ") + row;
            }
        }
    }
    return rows;
}

int ListedToBuy(int itemId)
{
    int listed = 0;
    for (int n = 0; n < g_clientState.GetPurchaseItemCount(); ++n) {
        const SItemInfo item = g_clientState.GetPurchaseItemAt(n);
        listed += item.ItemIdNumber() == itemId ? item.m_count : 0;
    }
    return listed;
}

int HeldCount(int itemId)
{
    int count = 0;
    for (int index = 0; index < 64; ++index) {
        const SItemInfo item = g_clientState.GetItemByIndex(index);
        if (item.m_index != 0 && item.ItemIdNumber() == itemId) {
            count += item.m_count;
        }
    }
    return count;
}

int WornIn(int location)
{
    std::array<int, 3> slots {};
    CClientState::GetEquipSlotIds(location, slots);
    return g_clientState.GetEquipItem(slots[0]).ItemIdNumber();
}

// One step of the session: what the player does, how the program shows that the server
// answered, the window the step works on and the server's log line of its request.
struct STownStep {
    std::string name;
    std::function<void(CSampleRoadPlayer&, plat::Window&, CGameMode&, CWorld&)> act;
    std::function<bool()> answered;
    int windowId;
    std::string request;
};

// What became of a step: the frame it acted in, whether the answer came, the screenshot taken
// after it, the window's rectangle and rows then.
struct SStepSeen {
    std::uint32_t actedAt = 0;
    std::uint32_t answeredAt = 0;
    bool shot = false;
    SScreenRect rect {};
    std::string rows;
};

// A drag with the left button: down on the first point, then moved over a few frames to the
// second and released there.
struct SDrag {
    std::array<int, 2> from {};
    std::array<int, 2> to {};
    std::uint32_t startedAt = 0;
};

class CTownSession {
public:
    CTownSession()
    {
        m_steps = MakeSteps();
        seen.resize(m_steps.size());
    }

    void Step(CSampleRoadPlayer& player, plat::Window& window, CGameMode& mode, CWorld& world, std::uint32_t inMap)
    {
        m_inMap = inMap;
        if (m_drag && ContinueDrag(window, inMap)) {
            return;
        }
        if (m_pending && inMap >= m_pendingAt) {
            const auto pending = std::move(m_pending);
            m_pending = nullptr;
            pending(player, window);
            return;
        }
        if (inMap < kSettleFrames) {
            return;
        }
        // The tip box that opens at the first entry covers the keeper: its close button first.
        if (!m_tipsClosed) {
            m_tipsClosed = true;
            if (UIWindow* tips = g_WindowMgr ? g_WindowMgr->GetWindow(UITipboxWnd::kWindowId) : nullptr) {
                int x = kTipboxCloseX;
                int y = kTipboxCloseY;
                tips->GetGlobalCoor(x, y);
                player.Note("closes the tip box");
                player.Click(window, x, y);
                m_nextAt = inMap + kShowFrames;
            }
            return;
        }
        if (inMap < m_nextAt) {
            return;
        }
        if (!m_baselineShot) {
            m_baselineShot = true;
            player.Note("takes the screenshot before the first step");
            player.Press(plat::VK_SNAPSHOT);
            m_nextAt = inMap + kShowFrames;
            return;
        }
        if (inMap < m_nextAt) {
            return;
        }
        if (m_current >= m_steps.size()) {
            if (!m_closed) {
                m_closed = true;
                // The look the own character shows now, and where it stands on the screen.
                if (const auto* own = dynamic_cast<const CPc*>(world.Player()); own && mode.View()) {
                    topLook = own->m_topAccessory;
                    weaponLook = own->m_weapon;
                    const std::array<float, 3> at = own->Position();
                    float x = 0, y = 0, rhw = 0;
                    g_Renderer->ProjectPoint(at.data(), mode.View()->ViewMatrix(), x, y, rhw);
                    ownBox = { int(x) - kOwnBoxHalfWidth, int(y) - kOwnBoxHeight, int(x) + kOwnBoxHalfWidth, int(y) };
                }
                player.Note("closes the program");
                window.Inject(plat::InputEvent::Of(plat::InputEvent::Kind::CloseRequested));
            }
            return;
        }
        const STownStep& step = m_steps[m_current];
        SStepSeen& state = seen[m_current];
        if (state.actedAt == 0) {
            // A person takes half a second at least from one click to the next, and the talk
            // windows refuse presses closer than that.
            if (plat::Ms32() - m_lastActMs < kHumanGapMs) {
                return;
            }
            m_lastActMs = plat::Ms32();
            state.actedAt = inMap;
            player.Note("step: " + step.name);
            step.act(player, window, mode, world);
            m_nextAt = inMap + 1;
            return;
        }
        if (state.answeredAt == 0) {
            if (step.answered()) {
                state.answeredAt = inMap;
                m_nextAt = inMap + kShowFrames;
            } else if (inMap - state.actedAt > kAnswerFrames) {
                player.Note("no answer to the step: " + step.name);
                m_current = m_steps.size();
            }
            return;
        }
        state.rect = RectOf(step.windowId);
        state.rows = ListRows(step.windowId);
        state.shot = true;
        player.Note("takes the screenshot of the step: " + step.name);
        player.Press(plat::VK_SNAPSHOT);
        m_nextAt = inMap + kShowFrames;
        ++m_current;
    }

    const std::vector<STownStep>& Steps() const { return m_steps; }
    std::vector<SStepSeen> seen;
    int potionsHeld = 0;
    int moneyAfterBuying = 0;
    int topLook = -1;
    int weaponLook = -1;
    SScreenRect ownBox {};

private:
    void StartDrag(plat::Window& window, std::array<int, 2> from, std::array<int, 2> to)
    {
        window.Inject(plat::InputEvent::Pointer(plat::InputEvent::Kind::MouseMove, from[0], from[1]));
        window.Inject(plat::InputEvent::Pointer(plat::InputEvent::Kind::ButtonDown, from[0], from[1]));
        m_drag = SDrag { from, to, 0 };
    }

    // Moves the dragged item a quarter of the way each frame and lets go on the fifth; true
    // while the drag goes on.
    bool ContinueDrag(plat::Window& window, std::uint32_t inMap)
    {
        SDrag& drag = *m_drag;
        if (drag.startedAt == 0) {
            drag.startedAt = inMap;
        }
        const int step = int(inMap - drag.startedAt);
        const int x = drag.from[0] + (drag.to[0] - drag.from[0]) * std::min(step, 4) / 4;
        const int y = drag.from[1] + (drag.to[1] - drag.from[1]) * std::min(step, 4) / 4;
        window.Inject(plat::InputEvent::Pointer(plat::InputEvent::Kind::MouseMove, x, y));
        if (step >= 5) {
            window.Inject(plat::InputEvent::Pointer(plat::InputEvent::Kind::ButtonUp, x, y));
            m_drag.reset();
            return false;
        }
        return true;
    }

    void ClickChild(CSampleRoadPlayer& player, plat::Window& window, int windowId, int childId)
    {
        if (const auto at = CentreOf(ChildOf(windowId, childId))) {
            player.Click(window, (*at)[0], (*at)[1]);
        } else {
            player.Note("no button " + std::to_string(childId) + " in window " + std::to_string(windowId));
        }
    }

    void BuyOne(plat::Window& window, int itemId, CSampleRoadPlayer& player)
    {
        const auto from = SlotOf(UIItemShopWnd::kWindowId, itemId);
        const auto to = CentreOf(g_WindowMgr->GetWindow(UIItemPurchaseWnd::kWindowId));
        if (!from || !to) {
            player.Note("the shop or the purchase window does not show item " + std::to_string(itemId));
            return;
        }
        player.Note("drags item " + std::to_string(itemId) + " from " + std::to_string((*from)[0]) + ", "
            + std::to_string((*from)[1]) + " to " + std::to_string((*to)[0]) + ", " + std::to_string((*to)[1]));
        StartDrag(window, *from, *to);
    }

    void Wear(CSampleRoadPlayer& player, plat::Window& window, int itemId)
    {
        const auto at = SlotOf(kInventoryWnd, itemId);
        if (!at) {
            player.Note("the inventory does not show item " + std::to_string(itemId));
            return;
        }
        // A double click: two clicks well within the double-click time.
        player.Click(window, (*at)[0], (*at)[1]);
        ClickLater(*at, kFollowUpFrames);
    }

    // A click a few frames from now.
    void ClickLater(std::array<int, 2> at, std::uint32_t frames)
    {
        m_pending = [at](CSampleRoadPlayer& player, plat::Window& window) { player.Click(window, at[0], at[1]); };
        m_pendingAt = m_inMap + frames;
    }

    // Text typed a few frames from now.
    void TypeLater(std::string text, std::uint32_t frames)
    {
        m_pending = [text](CSampleRoadPlayer& player, plat::Window&) { player.Type(text); };
        m_pendingAt = m_inMap + frames;
    }

    void ClickButton(CSampleRoadPlayer& player, plat::Window& window, int buttonId)
    {
        if (const auto at = CentreOf(FindButton(buttonId))) {
            player.Click(window, (*at)[0], (*at)[1]);
        } else {
            player.Note("no button " + std::to_string(buttonId) + " in any window");
        }
    }

    std::vector<STownStep> MakeSteps()
    {
        using T = SSampleTown;
        const std::string keeper = std::to_string(T::kKeeperId);
        std::vector<STownStep> steps;
        steps.push_back({ "click the shop keeper",
            [this](CSampleRoadPlayer& player, plat::Window& window, CGameMode& mode, CWorld& world) {
                const CGameObject* shown = world.GetAnyActorByAID(T::kKeeperId);
                if (!shown || !mode.View()) {
                    player.Note("the keeper is not in view");
                    return;
                }
                const std::array<float, 3> at = shown->Position();
                float x = 0, y = 0, rhw = 0;
                g_Renderer->ProjectPoint(at.data(), mode.View()->ViewMatrix(), x, y, rhw);
                // The pointer rests on the keeper for a few frames first, so the keeper is what
                // it points at when the button goes down.
                player.Note("points at the keeper at " + std::to_string(int(x)) + ", " + std::to_string(int(y) - 30));
                window.Inject(plat::InputEvent::Pointer(plat::InputEvent::Kind::MouseMove, int(x), int(y) - 30));
                ClickLater({ int(x), int(y) - 30 }, kPointFrames);
            },
            [] { return ChildOf(UISayDialogWnd::kWindowId, UISayDialogWnd::kNextButton) != nullptr; },
            UISayDialogWnd::kWindowId, "contact npc " + keeper + " kind 1" });
        steps.push_back({ "next page",
            [this](CSampleRoadPlayer& player, plat::Window& window, CGameMode&, CWorld&) {
                ClickChild(player, window, UISayDialogWnd::kWindowId, UISayDialogWnd::kNextButton);
            },
            [] { return ListRows(UIChooseWnd::kWindowId).find('|') != std::string::npos; }, UIChooseWnd::kWindowId,
            "npc next " + keeper });
        steps.push_back({ "choose the shop",
            [this](CSampleRoadPlayer& player, plat::Window& window, CGameMode&, CWorld&) {
                // The first row is selected with a click, then OK is pressed.
                const auto row = FirstRowOf(UIChooseWnd::kWindowId);
                const auto ok = CentreOf(ChildOf(UIChooseWnd::kWindowId, UIChooseWnd::kOkButton));
                if (!row || !ok) {
                    player.Note("the menu has no row or no OK button");
                    return;
                }
                player.Click(window, (*row)[0], (*row)[1]);
                ClickLater(*ok, kFollowUpFrames);
            },
            [] { return g_WindowMgr->GetWindow(UIChooseSellBuyWnd::kWindowId) != nullptr; },
            UIChooseSellBuyWnd::kWindowId, "npc choice " + keeper + " 1" });
        steps.push_back({ "choose to buy",
            [this](CSampleRoadPlayer& player, plat::Window& window, CGameMode&, CWorld&) {
                ClickChild(player, window, UIChooseSellBuyWnd::kWindowId, UIChooseSellBuyWnd::kBuyButton);
            },
            [] { return SlotOf(UIItemShopWnd::kWindowId, T::kHeadgearId).has_value(); }, UIItemShopWnd::kWindowId,
            "shop buy " + keeper });
        // The potions dragged ask how many: the count typed into the count window's line.
        steps.push_back({ "drag the potions into the purchase list",
            [this](CSampleRoadPlayer& player, plat::Window& window, CGameMode&, CWorld&) {
                BuyOne(window, T::kPotionId, player);
            },
            [] {
                UIWindow* count = g_WindowMgr->GetWindow(kCountWnd);
                return count && count->IsShown();
            },
            kCountWnd, "" });
        steps.push_back({ "type the count",
            [this](CSampleRoadPlayer& player, plat::Window& window, CGameMode&, CWorld&) {
                const auto at = CentreOf(CountEdit());
                if (!at) {
                    player.Note("the count window has no edit line");
                    return;
                }
                player.Click(window, (*at)[0], (*at)[1]);
                TypeLater(std::to_string(kPotionsBought), kFollowUpFrames);
            },
            [] {
                UIEditCtrl* edit = CountEdit();
                return edit && edit->GetText() == std::to_string(kPotionsBought);
            },
            kCountWnd, "" });
        steps.push_back({ "take the potions",
            [this](CSampleRoadPlayer& player, plat::Window& window, CGameMode&, CWorld&) {
                ClickChild(player, window, kCountWnd, UIItemDropCntWnd::kOkButton);
            },
            [] { return ListedToBuy(T::kPotionId) == kPotionsBought; }, UIItemPurchaseWnd::kWindowId, "" });
        for (const int itemId : { T::kWeaponId, T::kHeadgearId }) {
            steps.push_back({ "drag item " + std::to_string(itemId) + " into the purchase list",
                [this, itemId](CSampleRoadPlayer& player, plat::Window& window, CGameMode&, CWorld&) {
                    BuyOne(window, itemId, player);
                },
                [itemId] { return ListedToBuy(itemId) == 1; }, UIItemPurchaseWnd::kWindowId, "" });
        }
        steps.push_back({ "buy",
            [this](CSampleRoadPlayer& player, plat::Window& window, CGameMode&, CWorld&) {
                ClickChild(player, window, UIItemPurchaseWnd::kWindowId, shopwnd::kButtonOk);
            },
            [this] {
                if (HeldCount(T::kHeadgearId) != 1 || g_clientState.m_own.m_money >= T::kMoney) {
                    return false;
                }
                potionsHeld = HeldCount(T::kPotionId);
                moneyAfterBuying = g_clientState.m_own.m_money;
                return true;
            },
            kBasicInfoWnd, "buy " + std::to_string(T::kPotionId) + " count " + std::to_string(kPotionsBought) });
        // The equipment window first: the inventory opens over the basic window's buttons.
        steps.push_back({ "open the equipment window",
            [this](CSampleRoadPlayer& player, plat::Window& window, CGameMode&, CWorld&) {
                ClickButton(player, window, kEquipButton);
            },
            [] { return g_WindowMgr->GetWindow(kEquipWnd) != nullptr; }, kEquipWnd, "" });
        steps.push_back({ "open the inventory",
            [this](CSampleRoadPlayer& player, plat::Window& window, CGameMode&, CWorld&) {
                ClickButton(player, window, kInventoryButton);
            },
            [] { return SlotOf(kInventoryWnd, T::kPotionId).has_value(); }, kInventoryWnd, "" });
        steps.push_back({ "show the inventory's equipment tab",
            [this](CSampleRoadPlayer& player, plat::Window& window, CGameMode&, CWorld&) {
                const SScreenRect inventory = RectOf(kInventoryWnd);
                player.Click(window, inventory.left + kEquipTabX, inventory.top + kEquipTabY);
            },
            [] { return SlotOf(kInventoryWnd, T::kWeaponId).has_value(); }, kInventoryWnd, "" });
        const std::array<std::array<int, 2>, 2> worn { { { T::kWeaponId, T::kWeaponLocation },
            { T::kHeadgearId, T::kHeadgearLocation } } };
        for (const auto& [itemId, location] : worn) {
            steps.push_back({ "wear item " + std::to_string(itemId),
                [this, itemId](CSampleRoadPlayer& player, plat::Window& window, CGameMode&, CWorld&) {
                    Wear(player, window, itemId);
                },
                [itemId, location] { return WornIn(location) == itemId; }, kEquipWnd,
                "location " + std::to_string(location) + "\n" });
        }
        return steps;
    }

    std::vector<STownStep> m_steps;
    std::size_t m_current = 0;
    std::uint32_t m_nextAt = 0;
    bool m_baselineShot = false;
    bool m_tipsClosed = false;
    std::uint32_t m_lastActMs = 0;
    bool m_closed = false;
    std::optional<SDrag> m_drag;
    // What the player does a few frames after a step's first action, and in which frame.
    std::function<void(CSampleRoadPlayer&, plat::Window&)> m_pending;
    std::uint32_t m_pendingAt = 0;
    std::uint32_t m_inMap = 0;
};

} // namespace

TEST(SampleTownEndToEnd, TalksToTheKeeperBuysFromItsShopAndWearsWhatWasBought)
{
    CSampleRoad road;
    std::string error;
    ASSERT_TRUE(road.Prepare(error, { QUEN_TOWN_SHOP_SCENARIO })) << error;
    TestServerProcess& server = road.Server();

    CTownSession session;
    CSampleRoadPlayer player([&session](CSampleRoadPlayer& self, plat::Window& window, CGameMode& mode, CWorld& world,
                                 std::uint32_t inMap) { session.Step(self, window, mode, world, inMap); });
    RecordingMessageSink boxes;
    ScopedMessageSink routeBoxes(boxes);
    testing::internal::CaptureStderr();
    const int exitCode = road.Run(player, kRoadFrames);
    const std::string clientErrors = testing::internal::GetCapturedStderr();
    const std::optional<int> serverExit = server.Wait();
    const std::string log = server.Log();
    const std::string context = "the player's trail:\n" + player.trail + "the client's errors:\n" + clientErrors
        + "the server's log:\n" + log + server.Errors();

    EXPECT_EQ(exitCode, kExitNormal) << context;
    EXPECT_EQ(serverExit, 0) << context;
    ASSERT_TRUE(player.groundLoaded) << context;
    EXPECT_EQ(BlemishesOnTheRoad(boxes), "") << context;

    const std::vector<std::filesystem::path> shots = RoadScreenshots(road.Root());
    const std::vector<STownStep>& steps = session.Steps();
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const SStepSeen& seen = session.seen[i];
        ASSERT_NE(seen.answeredAt, 0u) << steps[i].name << "\n" << context;
        if (!steps[i].request.empty()) {
            EXPECT_NE(log.find(steps[i].request), std::string::npos) << steps[i].request << "\n" << context;
        }
        ASSERT_LT(i + 1, shots.size()) << context;
        SDecodedJpeg before;
        SDecodedJpeg after;
        ASSERT_TRUE(DecodeJpeg(ReadFileBytes(shots[i]), before)) << shots[i];
        ASSERT_TRUE(DecodeJpeg(ReadFileBytes(shots[i + 1]), after)) << shots[i + 1];
        EXPECT_GT(seen.rect.right - seen.rect.left, 0) << steps[i].name << "\n" << context;
        EXPECT_GT(MeanDifferenceInside(before, after, seen.rect), 1.0) << steps[i].name << " " << shots[i + 1];
    }
    EXPECT_EQ(session.seen[1].rows, "Shop | Leave");

    // The bought items are held, the money dropped by their price, and the worn ones show in
    // the equipment window's slots with their icons' colours.
    using T = SSampleTown;
    EXPECT_NE(log.find("buy " + std::to_string(T::kWeaponId) + " count 1"), std::string::npos) << context;
    EXPECT_NE(log.find("buy " + std::to_string(T::kHeadgearId) + " count 1"), std::string::npos) << context;
    const int spent = kPotionsBought * T::kPotionPrice + T::kWeaponPrice + T::kHeadgearPrice;
    EXPECT_NE(log.find("money " + std::to_string(T::kMoney - spent)), std::string::npos) << context;
    EXPECT_EQ(session.potionsHeld, kPotionsBought) << context;
    EXPECT_EQ(session.moneyAfterBuying, T::kMoney - spent) << context;
    SDecodedJpeg last;
    ASSERT_TRUE(DecodeJpeg(ReadFileBytes(shots.back()), last)) << shots.back();
    const SScreenRect equipment = session.seen.back().rect;
    EXPECT_GT(PixelsNearInside(last, equipment, T::kWeaponColour), 100u) << shots.back();
    EXPECT_GT(PixelsNearInside(last, equipment, T::kHeadgearColour), 100u) << shots.back();
    // The character in the map shows the weapon's class and the hat, which the screenshot
    // after the hat shows on its head and the one before does not.
    EXPECT_EQ(session.weaponLook, T::kWeaponLook) << context;
    EXPECT_EQ(session.topLook, T::kHeadgearLook) << context;
    SDecodedJpeg beforeHat;
    ASSERT_TRUE(DecodeJpeg(ReadFileBytes(shots[shots.size() - 2]), beforeHat)) << shots[shots.size() - 2];
    EXPECT_GT(PixelsNearInside(last, session.ownBox, kHatColour),
        PixelsNearInside(beforeHat, session.ownBox, kHatColour) + kHatPixels)
        << shots[shots.size() - 2] << " " << shots.back();
}
