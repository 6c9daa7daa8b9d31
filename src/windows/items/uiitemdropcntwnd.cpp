/*
 * Asks how many of a dragged stack to move and passes the answer on. Showing the window fills in
 * the drag's count and the item's name, and message 13 then sets the purpose and the asking
 * window. OK leads to ConfirmCount, where BoundDragCount weighs the typed number against the
 * counts that the source class reads from the client. An accepted count goes into the game mode's
 * drag record before the target or the mode is told; then the drag ends and the window hides.
 */
#include "windows/items/uiitemdropcntwnd.h"

#include "appmode/gamemodeview.h"
#include "appmode/modemsg.h"
#include "gamedata/bartermarketitemmgr.h"
#include "gamedata/replayflag.h"
#include "state/clientstate.h"
#include "ui/controls/itemdragrecord.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uistatictext.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/text/uieditctrl.h"
#include "ui/uihost.h"
#include "windows/items/itemdropcount.h"
#include "windows/windowsupport.h"

#include <string>

namespace {

constexpr int kCntMsgButton = 6;
constexpr int kCntMsgPurpose = 13;
constexpr int kCntMsgTitle = 29;
constexpr int kCntMsgPerformDrop = 38;
constexpr int kCntMsgChatFocusLost = 54;
constexpr int kCntChatWindowId = 1;
constexpr int kCntEditGrey = 232;
constexpr int kCntMaxCountChars = 6;
constexpr int kCntMaxReplayCount = 999999;

// Turns a count of zero or less into no value, so an item that is missing and one with nothing
// left look the same to the caller.
std::optional<int> CntHeld(int count)
{
    return count > 0 ? std::optional<int>(count) : std::nullopt;
}

// The counts as the client state, the barter manager and the window manager hold them.
class CClientCountSources final : public ICountSources {
public:
    std::optional<int> InventoryCount(int index) const override
    {
        return g_clientState.HasItem(index) ? CntHeld(g_clientState.GetItemByIndex(index).m_count) : std::nullopt;
    }
    std::optional<int> StorageCount(int index) const override
    {
        return CntHeld(g_clientState.GetStorageCountByIndex(index));
    }
    std::optional<int> CartCount(int index) const override { return CntHeld(g_clientState.GetCartCountByIndex(index)); }
    int ShopListCount(int index) const override
    {
        // The lookup takes a whole record, of which just the index is filled in.
        SItemInfo item;
        item.m_index = index;
        return g_clientState.GetShopGoodsCountByIndex(item);
    }
    int PurchaseCartCount(std::string_view itemIdText) const override
    {
        return g_clientState.GetPurchaseCountById(itemIdText);
    }
    int SaleCartCount(int index) const override { return g_clientState.FindSellItem(index).m_count; }
    std::optional<int> VendingSourceCount(int index) const override
    {
        return CntHeld(g_clientState.GetMirrorCountByIndex(index));
    }
    std::optional<int> VendingSetupCount(int index) const override
    {
        return CntHeld(g_clientState.GetMyShopMakeCountByIndex(index));
    }
    std::optional<int> BuyingShopCount(int index) const override
    {
        return CntHeld(g_clientState.GetMirrorCountByIndex(index));
    }
    std::optional<int> VendingPurchaseCount(std::string_view itemIdText) const override
    {
        return CntHeld(g_clientState.FindMerchantPurchaseItemById(itemIdText).m_count);
    }
    int BarterMarketCount(std::string_view itemIdText, int priceItemId) const override
    {
        return g_BarterMarketItemMgr ? g_BarterMarketItemMgr->GetMarketStock(itemIdText, priceItemId) : 0;
    }
    int BarterPurchaseCount(std::string_view itemIdText, int priceItemId) const override
    {
        return g_BarterMarketItemMgr ? g_BarterMarketItemMgr->GetPurchaseCount(itemIdText, priceItemId) : 0;
    }
    int BarterItemId() const override
    {
        IGameModeView* view = GetGameModeView();
        return view ? view->GetBarterItemId() : 0;
    }
    int BarterFlag() const override
    {
        IGameModeView* view = GetGameModeView();
        return view ? view->GetBarterFlag() : 0;
    }
    bool IsItemIdWorn(int itemId) const override { return g_clientState.IsItemIdEquipped(itemId); }
    bool WindowExists(int windowId) const override { return GetUIHost().GetWindow(windowId) != nullptr; }
};

const CClientCountSources& CntClientCountSources()
{
    static const CClientCountSources sources;
    return sources;
}

int CntWindowIdOf(UIWindow* window)
{
    return window ? window->GetId() : 0;
}

} // namespace

UIItemDropCntWnd::UIItemDropCntWnd() = default;
UIItemDropCntWnd::~UIItemDropCntWnd() = default;

void UIItemDropCntWnd::OnCreate(int width, int height)
{
    m_countEdit = new UIEditCtrl;
    m_countEdit->Create(80, 16);
    m_countEdit->Move(15, 22);
    m_countEdit->SetMaxLength(kCntMaxCountChars);
    m_countEdit->SetFillColor(kCntEditGrey, kCntEditGrey, kCntEditGrey);
    AddChild(m_countEdit);
    m_title = new UIStaticText;
    m_title->Create(width - 30, 15);
    m_title->Move(15, 6);
    AddChild(m_title);
    ShowDraggedCount();
    MakeTitle();
    AddStateButton<UIBitmapButton>(*this, kOkButton, width - 55, height - 32, PlainABNames("유저인터페이스\\btn_ok"));
    SetDefaultButtonId(kOkButton);
    // Creation clears the purpose, so message 13 has to come after it.
    m_purpose = 0;
}

void UIItemDropCntWnd::ShowDraggedCount()
{
    IGameModeView* view = GetGameModeView();
    const SItemDragRecord* drag = view ? view->DragRecord() : nullptr;
    // The whole stack is the suggested count, or 0 without a drag. Selecting the text lets the
    // first typed digit replace it.
    m_countEdit->SetText(std::to_string(drag ? drag->m_count : 0));
    GetUIHost().SetFocusEdit(m_countEdit);
    m_countEdit->SelectAll();
}

void UIItemDropCntWnd::MakeTitle()
{
    IGameModeView* view = GetGameModeView();
    // The dragged name is used as an item id, from which the record below builds the name to show.
    // A text that is not empty also proves that view is not null further down.
    const std::string idText = view ? view->GetDraggedName() : std::string();
    if (idText.empty()) {
        m_title->SetText("", 0);
        return;
    }
    SItemInfo item;
    item.m_itemId = idText;
    const SItemDragRecord* drag = view->DragRecord();
    item.m_isIdentified = drag ? drag->m_identified : 0;
    m_title->SetText(item.GetFullName(), 0);
}

void UIItemDropCntWnd::SetShow(int shown)
{
    UIFrameWnd::SetShow(shown);
    // The window can be shown or hidden before OnCreate has made its children.
    if (!m_countEdit) {
        return;
    }
    UIHost& host = GetUIHost();
    if (shown == 0) {
        // The chat window is told only while this edit still has the focus, so hiding the window
        // does not disturb an edit that has taken the focus since.
        if (host.GetFocusEdit() == m_countEdit) {
            if (UIWindow* chat = host.GetWindow(kCntChatWindowId)) {
                chat->SendMsg(this, kCntMsgChatFocusLost, 0, 0, 0, 0);
            }
        }
        if (g_WindowMgr) {
            g_WindowMgr->RemoveSnapRect(this);
        }
        return;
    }
    // The window may be shown again for another drag, so the count and title are read anew each
    // time.
    ShowDraggedCount();
    MakeTitle();
    Invalidate();
    if (g_WindowMgr) {
        g_WindowMgr->UpdateSnapRect(this);
    }
}

void UIItemDropCntWnd::OnDraw()
{
    DrawSysBox(0, 0, GetWidth(), GetHeight());
}

std::intptr_t UIItemDropCntWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    switch (message) {
    case kCntMsgButton:
        // An empty edit makes OK do nothing: the window stays open and the drag goes on.
        if (value1 == kOkButton && m_countEdit && !m_countEdit->GetText().empty()) {
            ConfirmCount(value2, value3, value4);
        }
        return 0;
    case kCntMsgPurpose:
        m_purpose = static_cast<std::int32_t>(value1);
        // Just the asker's id is kept, so no pointer is left dangling if that window is gone when
        // OK is pressed.
        m_asker = CntWindowIdOf(sender);
        // For purpose 20 the count sent with the message replaces the one read from the drag
        // record when the window was shown.
        if (m_purpose == 20 && m_countEdit) {
            m_countEdit->SetText(std::to_string(value2));
        }
        return 0;
    case kCntMsgTitle:
        // Value 2 carries a pointer to a zero-terminated text, which must stay valid during the
        // call.
        if (value2 != 0 && m_title) {
            m_title->SetText(reinterpret_cast<const char*>(value2), 0);
            Invalidate();
        }
        return 0;
    default:
        return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
    }
}

void UIItemDropCntWnd::ConfirmCount(std::intptr_t value2, std::intptr_t value3, std::intptr_t value4)
{
    UIHost& host = GetUIHost();
    int typed = ReadTypedCount(m_countEdit->GetText());
    int purpose = m_purpose;
    // The four values are laid out as playback sends them back: button, marker, count, purpose.
    // The typed count is recorded before it is bounded, so a replay goes through BoundDragCount
    // again.
    RecordWindowEvent(kOkButton, kReplayMarker, typed, purpose);
    IGameModeView* view = GetGameModeView();
    // The marker counts only during playback. Then value 3 replaces the typed count, where 999999
    // passes and 1000000 is refused, and value 4 replaces the purpose.
    if (value2 == kReplayMarker && g_ReplayPlaying) {
        // A replay file chooses the target window here: only known purposes and counts pass.
        if (value4 < 0 || value4 >= kCountPurposeCount || value3 < 0 || value3 > kCntMaxReplayCount) {
            return;
        }
        purpose = static_cast<int>(value4);
        typed = static_cast<int>(value3);
        if (view) {
            view->ClearReplayDropFlag();
        }
    }
    SItemDragRecord* drag = view ? view->DragRecord() : nullptr;
    if (drag) {
        const ICountSources& sources = m_sources ? *m_sources : CntClientCountSources();
        const SCountDecision decision = BoundDragCount(purpose, typed, *drag, m_asker, sources);
        // The lines and the box are shown even when the decision cancels the move, so the player
        // learns why.
        for (const SCountLine& line : decision.lines) {
            host.SendMsg(1, line.text, line.color, 0, 0);
        }
        if (!decision.boxText.empty()) {
            AskPlayer(decision.boxText, kMsgBoxKindOk, false);
        }
        if (!decision.cancel) {
            // The count must be in the record before the message goes out, because a target such
            // as the barter market takes the dragged good from the game mode when message 38
            // arrives.
            drag->m_count = decision.count;
            if (decision.dropCount) {
                host.SendModeMsg(GMSG_DROP_DRAGGED_COUNT, *decision.dropCount, 0, 0, 0);
            } else if (UIWindow* target = host.GetWindow(decision.target)) {
                target->SendMsg(this, kCntMsgPerformDrop, decision.value1, 0, 0, 0);
            }
        }
    }
    // The drag ends last, since the target still needs it while handling message 38. This also
    // runs after a cancel or without a drag, and a target that ended the drag itself makes the
    // mode receive the message twice.
    host.SendModeMsg(GMSG_END_DRAG, 0, 0, 0, 0);
    host.ShowWindow(kWindowId, 0);
}
