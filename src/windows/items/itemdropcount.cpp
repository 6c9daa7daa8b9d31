/*
 * Decides what a count typed in the count window does to a drag, without moving anything itself.
 * ReadTypedCount turns the edit's text into a number, and BoundDragCount picks a rule by purpose,
 * asks ICountSources for the source's stock and answers with a decision. A decision starts out
 * cancelled, so a path that lets the drag go on has to clear `cancel` and fill in the count
 * itself.
 */
#include "windows/items/itemdropcount.h"

#include "gamedata/formatmsg.h"

#include <algorithm>
#include <charconv>

namespace {

constexpr std::uint32_t kBoundRed = 0x0000FF;
constexpr int kBoundMsgCountCap = 1704;
constexpr int kBoundMsgBarterTooMany = 807;
constexpr int kBoundMsgBarterWorn = 3665;
constexpr int kBoundShopCap = 30000;
constexpr int kBoundCashCap = 100;

// A bound b: 0 or less (or no entry) cancels, else min(b, typed). With `minOne` a typed count
// below 1 counts as 1; without it a typed count below 1 cancels.
SCountDecision BoundBounded(std::optional<int> bound, int typed, bool minOne, int target, std::intptr_t value1 = 0)
{
    SCountDecision decision;
    // A typed 0 against a bound of 5 moves one piece with `minOne` and cancels without it.
    if (typed < 1) {
        if (!minOne) {
            return decision;
        }
        typed = 1;
    }
    // Tested before the minimum is taken, so that a zero or negative bound never becomes the
    // count.
    if (!bound || *bound <= 0) {
        return decision;
    }
    decision.cancel = false;
    decision.count = std::min(*bound, typed);
    decision.target = target;
    decision.value1 = value1;
    return decision;
}

// Goes on with the given count unchecked; the caller must already have turned down a typed count
// below 1.
SCountDecision BoundKept(int count, int target)
{
    SCountDecision decision;
    decision.cancel = false;
    decision.count = count;
    decision.target = target;
    return decision;
}

// Knows no source stock: the fixed cap is the only upper limit, and going over it shortens the
// count instead of cancelling.
SCountDecision BoundCapped(int typed, int target, std::intptr_t value1)
{
    SCountDecision decision;
    if (typed < 1) {
        return decision;
    }
    decision.cancel = false;
    decision.count = std::min(typed, kBoundShopCap);
    decision.target = target;
    decision.value1 = value1;
    // Also true at exactly the cap: 29999 passes silently, 30000 passes with the red line, and
    // 45000 becomes 30000 with the same line.
    if (typed > kBoundShopCap - 1) {
        decision.lines.push_back({ FormatMsg(kBoundMsgCountCap, kBoundShopCap), kBoundRed });
    }
    return decision;
}

int BoundCashShopAsker(int asker)
{
    return asker == 184 || asker == kCashShopWindowId ? asker : kCashShopWindowId;
}

// Turns a count from the wrong kind of drag into nullopt, which BoundBounded cancels. The caller's
// look-up is an argument, so it runs even when the kind does not match.
std::optional<int> BoundOnlyFrom(const SItemDragRecord& record, int source, std::optional<int> count)
{
    return record.m_kind == source ? count : std::nullopt;
}

} // namespace

int ReadTypedCount(std::string_view text)
{
    const auto digits = std::find_if(text.begin(), text.end(), [](char c) { return c < '0' || c > '9'; });
    // Six digits fit an int, so from_chars cannot overflow and its result needs no check; an empty
    // run leaves `value` at 0. "12a4" reads as 12 and "1234567" as 123456.
    const std::string_view run = text.substr(0, std::min<std::size_t>(digits - text.begin(), 6));
    int value = 0;
    std::from_chars(run.data(), run.data() + run.size(), value);
    return value;
}

SCountDecision BoundDragCount(
    int purpose, int typed, const SItemDragRecord& record, int asker, const ICountSources& sources)
{
    const int index = record.m_index;
    const std::string_view idText = record.m_itemName;
    switch (purpose) {
    case 0: {
        SCountDecision decision;
        // More than the held count cancels here instead of being cut. Typing 3 for a stack of 10
        // keeps `count` at 10 and puts 3 in `dropCount`.
        if (typed >= 1 && typed <= record.m_count) {
            decision.cancel = false;
            decision.count = record.m_count;
            decision.dropCount = typed;
        }
        return decision;
    }
    case 1:
        return BoundCapped(typed, 23, 0);
    case 2:
    case 16:
        // ShopListCount answers a plain int, so the optional made from it always holds a value and
        // only a count of 0 or less cancels. The two purposes share the bound and differ in the
        // window that gets the drop.
        return BoundBounded(sources.ShopListCount(index), typed, false, purpose == 2 ? 24 : 161);
    case 3:
    case 22:
        return BoundBounded(sources.PurchaseCartCount(idText), typed, false, purpose == 3 ? 22 : 254);
    case 4:
    case 15:
        return BoundBounded(sources.SaleCartCount(index), typed, false, purpose == 4 ? 22 : 160, 1);
    case 5:
    case 13:
        return BoundBounded(sources.InventoryCount(index), typed, false, purpose == 5 ? 31 : 264);
    case 6: {
        // A drag from neither storage nor cart is bounded by the count in its own record.
        std::optional<int> bound = record.m_count;
        if (record.m_kind == kDragFromStorage) {
            bound = sources.StorageCount(index);
        } else if (record.m_kind == kDragFromCart) {
            // While window 41 exists, nothing may be taken from the cart, whatever was typed.
            if (sources.WindowExists(41)) {
                return {};
            }
            bound = sources.CartCount(index);
        }
        if (!bound && typed >= 1) {
            // A source list that no longer holds the index leaves the dragged count as it is.
            return BoundKept(record.m_count, 8);
        }
        // An empty bound gets here only with a typed count below 1, which cancels.
        return BoundBounded(bound, typed, false, 8);
    }
    case 7: {
        // Stays empty for a drag from another source, which then cancels. With a known source, a
        // typed 0 counts as 1.
        std::optional<int> bound;
        if (record.m_kind == kDragFromCart) {
            bound = sources.CartCount(index);
        } else if (record.m_kind == kDragFromInventory) {
            bound = sources.InventoryCount(index);
        }
        return BoundBounded(bound, typed, true, 33);
    }
    case 8: {
        std::optional<int> bound;
        if (record.m_kind == kDragFromInventory) {
            bound = sources.InventoryCount(index);
        } else if (record.m_kind == kDragFromStorage) {
            bound = sources.StorageCount(index);
        }
        return BoundBounded(bound, typed, true, 40);
    }
    case 9:
        return BoundBounded(BoundOnlyFrom(record, kDragFromVendingSource, sources.VendingSourceCount(index)), typed, true, 41);
    case 10:
        return BoundBounded(BoundOnlyFrom(record, kDragFromVendingSetup, sources.VendingSetupCount(index)), typed, true, 42);
    case 11:
        return BoundBounded(
            BoundOnlyFrom(record, kDragFromVendingPurchase, sources.VendingPurchaseCount(idText)), typed, true, 43);
    case 12: {
        SCountDecision decision;
        // No upper bound is applied: the typed count goes to the target as it is.
        if (typed >= 1) {
            decision.cancel = false;
            decision.count = typed;
            decision.target = 44;
        }
        return decision;
    }
    case 17:
        return BoundBounded(
            BoundOnlyFrom(record, kDragFromVendingSource3, sources.VendingSourceCount(index)), typed, true, 178);
    case 18:
        return BoundBounded(BoundOnlyFrom(record, kDragFromVendingPurchase2, sources.BuyingShopCount(index)), typed, true, 179);
    case 19: {
        SCountDecision decision;
        if (typed < 1) {
            return decision;
        }
        // 99 is the highest count that passes; from 100 on the drag is cancelled with a message
        // box rather than cut to the cap.
        if (typed >= kBoundCashCap) {
            decision.boxText = FormatMsg(kBoundMsgCountCap, kBoundCashCap);
            return decision;
        }
        decision.cancel = false;
        decision.count = typed;
        decision.target = BoundCashShopAsker(asker);
        return decision;
    }
    case 20: {
        SCountDecision decision;
        const int held = record.m_count;
        // A negative held count cancels: its minimum with the typed count would ask the cart to
        // take out a negative number, which puts pieces in.
        if (held < 0 || (held == 0 && typed < 1)) {
            return decision;
        }
        decision.cancel = false;
        // The result may be 0 without cancelling: 5 held with 0 typed, and 0 held with 3 typed,
        // both go on with a count of 0.
        decision.count = std::min(held, typed);
        decision.target = BoundCashShopAsker(asker);
        return decision;
    }
    case 21:
        // `value1` carries the count before the cap: typing 40000 sends 30000 as the count and
        // 40000 as `value1`.
        return BoundCapped(typed, 255, typed);
    case 23:
        return BoundBounded(sources.BarterPurchaseCount(idText, sources.BarterItemId()), typed, false, 334);
    case 24: {
        SCountDecision decision;
        if (typed < 1) {
            return decision;
        }
        // Over the cap this purpose cancels with a red line, unlike BoundCapped, which cuts the
        // count and goes on.
        if (typed > kBoundShopCap) {
            decision.lines.push_back({ GetMsgString(kBoundMsgBarterTooMany), kBoundRed });
            return decision;
        }
        if (sources.IsItemIdWorn(sources.BarterItemId())) {
            decision.lines.push_back({ GetMsgString(kBoundMsgBarterWorn), kBoundRed });
            return decision;
        }
        if (!sources.WindowExists(335)) {
            return decision;
        }
        // Flag 1 sets the market's stock aside, and since the typed count is at most 30000 by now,
        // it passes unchanged. Otherwise a stock of 50 cuts a typed 80 to 50, while `value1` still
        // carries 80.
        const int bound
            = sources.BarterFlag() == 1 ? kBoundShopCap : sources.BarterMarketCount(idText, sources.BarterItemId());
        return BoundBounded(bound, typed, false, 335, typed);
    }
    default:
        return {};
    }
}
