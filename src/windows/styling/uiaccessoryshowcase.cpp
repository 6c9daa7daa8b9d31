/*
 * Builds the accessory grid from the three script tables and turns clicks on its icons into
 * changes of the page's preview. Fill runs the tables through AddTableGoods, which gives each icon
 * a running number and one shadow; that number later links a clicked icon to its shadow.
 * ToggleAccessory finds the preview by way of the shop window and its accessory tab, so without an
 * open shop a click only moves the highlight. Item information is shown from a temporary item
 * built on the spot.
 */
#include "windows/styling/uiaccessoryshowcase.h"

#include "gamedata/iteminfo.h"
#include "gamedata/itemtable.h"
#include "state/clientstate.h"
#include "ui/controls/uicontrolsupport.h"
#include "ui/controls/uistaticbitmap.h"
#include "windows/styling/stylingshopscript.h"
#include "windows/styling/uiaccbitmapbutton.h"
#include "windows/styling/uidisplaycharacter.h"
#include "windows/styling/uistylingshoptabparentwnd.h"
#include "windows/styling/uistylingshopwnd.h"

#include <algorithm>
#include <string>

namespace {

constexpr const char* kShowCaseShadowOff = "유저인터페이스\\styleshop\\shadow_item_off.bmp";
constexpr const char* kShowCaseShadowOn = "유저인터페이스\\styleshop\\shadow_item_on.bmp";
constexpr int kShowCaseGap = 7;

// An item without an identified name gets a single space instead of an empty text.
std::string AccessoryName(int itemId)
{
    return GetItemTableEntry(itemId).m_identifiedName.value_or(" ");
}

} // namespace

void UIAccessoryShowCase::OnDraw()
{
    ClearDC(0xFFFFFFFF);
}

void UIAccessoryShowCase::Fill()
{
    // Passed by reference through all three calls, so the numbering runs on: after 5 top
    // accessories the first middle one is number 6.
    int count = 0;
    AddTableGoods(GetStylingTableName(kStylingTopAccessory), 0, count);
    AddTableGoods(GetStylingTableName(kStylingMidAccessory), 1, count);
    AddTableGoods(GetStylingTableName(kStylingBottomAccessory), 2, count);
}

void UIAccessoryShowCase::AddTableGoods(std::string_view table, int position, int& count)
{
    const int size = StylingSizeInTable(table);
    const bool doram = IsOwnDoram();
    for (int seq = 1; seq <= size; ++seq) {
        const int goods = StylingGoods(table, seq);
        // Skipping before the count goes up keeps the numbers dense and equal to the positions in
        // m_shadows.
        if (doram && !StylingIsDoram(table, goods)) {
            continue;
        }
        const int k = ++count;
        const std::string icon = g_clientState.GetItemIconPath(std::to_string(goods), true);
        auto* button = new UIAccBitmapButton;
        // All three states share one icon. The images must be set before the size is read, because
        // the button is created at the size of its largest image.
        for (const int which : { UIBitmapButton::kNormal, UIBitmapButton::kOver, UIBitmapButton::kPressed }) {
            button->SetBitmapName(icon, which);
        }
        const int bw = button->GetMaxWidth();
        const int bh = button->GetMaxHeight();
        button->Create(bw, bh);
        // A show case narrower than two icons still has one column.
        const int columns = std::max(1, m_width / (bw + kShowCaseGap) - 1);
        // With m_width 300 and icons 24 wide, a cell is 31 and there are 300 / 31 - 1 = 8 columns.
        // Icon 9 then goes to row 1, column 0, with its left edge at 9, the 3% margin.
        const int row = (k - 1) / columns;
        const int column = (k - 1) % columns;
        const double left = column * (bw + kShowCaseGap) + m_width * 0.03;
        const double top = row * (bh + kShowCaseGap) + m_height * 0.03;

        auto* shadow = new UIStaticBitmap;
        shadow->SetBitmap(kShowCaseShadowOff);
        shadow->Create(shadow->GetWidth(), shadow->GetHeight());
        shadow->Move(int(left), int(top + 10));
        AddScrollChild(shadow);
        // One shadow is stored per icon, so m_shadows[k - 1] belongs to the icon whose value is k.
        m_shadows.push_back(shadow);

        button->Move(int(left + 2.5), int(top));
        button->SetId(kIconId);
        button->SetValue(k);
        const std::string name = AccessoryName(goods);
        button->SetToolTip(name.c_str());
        button->SetItem(goods, position);
        AddScrollChild(button);
    }
}

void UIAccessoryShowCase::ToggleAccessory(const UIWindow& sender)
{
    const auto* icon = dynamic_cast<const UIAccBitmapButton*>(&sender);
    if (!icon) {
        return;
    }
    // Lights the shadow of the clicked icon and darkens the others: value 3 lights m_shadows[2].
    // This runs before the checks below, so the highlight moves even when the accessory is taken
    // off or refused.
    for (std::size_t j = 0; j < m_shadows.size(); ++j) {
        m_shadows[j]->SetBitmap(icon->GetValue() == int(j) + 1 ? kShowCaseShadowOn : kShowCaseShadowOff);
    }
    const int position = icon->GetPosition();
    const int itemId = icon->GetItemId();
    // The position is added to the first accessory category to pick the table: position 2 gives 4
    // + 2 = 6, the bottom accessories.
    if (IsOwnDoram() && !StylingIsDoram(GetStylingTableName(kStylingTopAccessory + position), itemId)) {
        return;
    }
    UIStylingShopWnd* shop = UIStylingShopWnd::Find();
    UIStylingshopTabParentWnd* page = shop ? shop->GetPage(UIStylingShopWnd::kAccessoryTab) : nullptr;
    UIDisplayCharacter* preview = page ? page->GetPreview() : nullptr;
    if (!preview || position < 0 || position > 2) {
        return;
    }
    UIDisplayCharacter::SLook& look = preview->Look();
    const std::size_t at = std::size_t(position);
    const int view = GetItemTableEntry(itemId).m_viewClass;
    // The comparison uses the view number, not the item id. Clicking a different item with the
    // same view therefore takes the accessory off. The view and the item id change together, so a
    // cleared place has 0 in both.
    if (view == look.accessory[at]) {
        look.accessory[at] = 0;
        look.goods[at] = 0;
    } else {
        look.accessory[at] = view;
        look.goods[at] = itemId;
    }
    page->InvalidateAll();
}

std::intptr_t UIAccessoryShowCase::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    if (message == 6 && value1 == kIconId && sender) {
        ToggleAccessory(*sender);
        return 0;
    }
    if (message == UIAccBitmapButton::kShowItemMsg && sender) {
        if (const auto* icon = dynamic_cast<const UIAccBitmapButton*>(sender)) {
            SItemInfo item;
            item.SetItemId(icon->GetItemId());
            item.SetAuxText(AccessoryName(icon->GetItemId()));
            item.m_isIdentified = 1;
            // Where the accessory would be worn, so the comparison finds the worn one there.
            item.m_location = GetItemTableEntry(icon->GetItemId()).m_equipLocation;
            // The item information window applies the comparison rule with the last value 0.
            ShowLinkedItem(reinterpret_cast<std::intptr_t>(&item), value4 != 0);
        }
        return 0;
    }
    if (UIStylingShopWnd* shop = UIStylingShopWnd::Find()) {
        shop->InvalidateAll();
    }
    return UIScrollWnd::SendMsg(sender, message, value1, value2, value3, value4);
}
