/*
 * Shows the barter price totals in a balloon above the button, read anew from the manager on each
 * hover.
 */
#include "windows/items/uipurchasebutton.h"

#include "gamedata/bartermarketitemmgr.h"
#include "ui/uihost.h"
#include "windows/items/barterwndsupport.h"

#include <map>

namespace {

constexpr int kBuyBalloonGap = 4;
constexpr int kBuyBalloonLineHeight = 16;
constexpr std::uint32_t kBuyBalloonDefaultColor = 0xFFFFFFFF;

} // namespace

void UIPurchaseButton::OnMouseHover(int x, int y)
{
    UIBitmapButton::OnMouseHover(x, y);
    // Used when there is no manager, so that BarterTotalsText still gets a map to read.
    static const std::map<int, std::int64_t> kNoTotals;
    const SBarterTotalsText shown
        = BarterTotalsText(g_BarterMarketItemMgr ? g_BarterMarketItemMgr->GetPriceTotals() : kNoTotals);
    int left = 0;
    // The balloon grows upwards with its lines: three lines put its top at -4 - 48 = -52, measured
    // from the button.
    int top = -kBuyBalloonGap - kBuyBalloonLineHeight * shown.lines;
    // Turns the button's own coordinates into global ones in place.
    GetGlobalCoor(left, top);
    GetUIHost().ShowBalloonText(shown.text, left, top, kBuyBalloonDefaultColor, false);
}
