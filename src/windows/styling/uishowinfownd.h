#pragma once

#include "ui/window/uiwindow.h"
#include "windows/styling/stylingshopscript.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class UICheckBox;
class UIDisplayCharacter;

// The purchase list of a styling-shop page or my-style slot: one row per styling category in
// which the page's preview differs from the own character's current look, with its price and
// whether it can be paid (money, or a coupon item in the inventory). Drawing rebuilds the list,
// checks the payable rows and sets the shop's buy button; SendPurchase sends the checked rows.
// Prices and totals are 64-bit. Owned by its page; main thread only.
class UIShowInfoWnd : public UIWindow {
public:
    static constexpr int kRows = 7;
    static constexpr int kRowCheckId = 172;
    static constexpr std::uint16_t kPurchasePacket = 0x0AFC;
    static constexpr std::size_t kPurchaseBytes = 16;

    // Places the seven row boxes, unchecked, and clears the list.
    void OnCreate(int width, int height) override;
    void OnDraw() override;
    // 6 from a row box redraws the list (a click is undone by the redraw); others go to the
    // window base.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    // The layout of the owning tab: 183 and 481 the large one with hint, icons and lines, 479
    // and 480 the small one.
    void Setup(int tabId);
    // The preview whose look is listed; nothing is drawn while there is none.
    void SetPreview(UIDisplayCharacter* preview) { m_preview = preview; }

    // Clears the whole list when colouring is not allowed (a Doram hair style that cannot be
    // dyed) or a listed category no longer differs.
    void ValidateChangeList(bool& coloringAllowed);
    // Validates, then appends each category not yet listed that now differs, in category order.
    void UpdateChangeList();
    SStylingPayment GetPayment(int category) const;
    // Whether the row can be paid with that amount (money) or those coupons; sets the row's
    // tooltip, and the "coupon" bitmaps when only the second coupon pays it.
    bool CheckPayable(int row, std::int64_t amount, int firstCoupon, int secondCoupon);
    // The row's price icon: drawn plainly when payable, greyed otherwise.
    void DrawPriceIcon(int row, int category, const SStylingPayment& payment, bool payable);
    // Sends 0x0AFC with the sequence numbers of the checked rows; false, and nothing sent, when
    // no row is checked.
    bool SendPurchase();

    // The goods value of a category in the preview (0 without a preview).
    int GoodsOf(int category) const;
    bool IsAllPayable() const { return m_allPayable; }
    const std::vector<int>& GetCategories() const { return m_categories; }
    UICheckBox* GetRow(int row) const { return m_rows[std::size_t(row)]; }

private:
    bool DiffersFromOwn(int category) const;
    void ClearList();
    void Append(int category);
    // How far row `row` lies below the first: each row takes an equal share of the height.
    int RowOffset(int row) const;
    int RowY(int row) const;
    int TextY(int row) const;
    void DrawRowText(int row, const std::string& text, std::uint32_t color, bool struck);
    std::string CouponName(int itemId) const;
    // The buy button of the shop window follows the visible list's all-payable flag.
    void UpdateBuyButton();

    UIDisplayCharacter* m_preview = nullptr; // a sibling owned by the same page
    std::array<UICheckBox*, kRows> m_rows {}; // children
    bool m_showHint = false;
    bool m_showIcons = false;
    bool m_showLines = false;
    int m_rowTop = 5;
    int m_textSize = 12;
    bool m_allPayable = false;
    std::array<bool, kStylingCategoryCount + 1> m_listed {}; // by category number
    std::vector<int> m_categories;
    int m_iconX = 0;
    int m_iconYOffset = 0;
    int m_textX = 0;
    int m_textYOffset = 0;
    const char* m_rowBackground = "";
    int m_checkX = 0;
};
