/*
 * Totals the attack and defence of the worn equipment and projects what they would be with a
 * browsed item in place of a worn one. Every recompute reads the worn slots afresh, deducts the
 * first worn item that shares an equip location with the browsed one, and asks for a redraw;
 * drawing only shows the stored results. The browsed item's own numbers are read when a message
 * names it, and a plain refresh reuses them.
 */
#include "windows/dialogs/uiitemparamchangedisplaywnd.h"

#include "gamedata/itemtable.h"
#include "gamedata/msgstringtable.h"
#include "state/clientstate.h"
#include "ui/manager/windowmessages.h"
#include "ui/uicolours.h"
#include "ui/uimetrics.h"
#include "windows/windowsupport.h"

#include <cstdlib>

namespace {

constexpr int kWornSlots = 8;
constexpr int kTextY = 10;

// The attack and defence of an item-table entry; false when its parameter row does not hold
// exactly the two numbers.
bool ReadParams(int itemId, int& attack, int& defence)
{
    const std::vector<int>& params = GetItemTableEntry(itemId).m_params;
    // On failure both outputs are left untouched, which is why the callers that sum or deduct worn
    // items start them at 0.
    if (params.size() != 2) {
        return false;
    }
    attack = params[0];
    defence = params[1];
    return true;
}

// A slot counts as filled only with a non-zero inventory index and a count of exactly 1.
bool IsWorn(const SItemInfo& item)
{
    return item.m_index != 0 && item.m_count == 1;
}

} // namespace

void UIItemParamChangeDisplayWnd::SumWornItems()
{
    m_wornAttack = 0;
    m_wornDefence = 0;
    int counted = 0;
    for (int slot = 0; slot < kWornSlots; ++slot) {
        const SItemInfo worn = g_clientState.GetEquipItem(slot);
        if (!IsWorn(worn)) {
            continue;
        }
        // An item covering several locations (a two-handed weapon) is reported in each.
        const int bits = GetItemTableEntry(worn.ItemIdNumber()).m_equipLocation;
        // `counted` gathers the location bits of the slots passed so far. An item with bits 34
        // reported in two slots is added at the first and skipped at the second, because 34 & 34
        // is not 0.
        if ((bits & counted) == 0) {
            int attack = 0;
            int defence = 0;
            if (ReadParams(worn.ItemIdNumber(), attack, defence)) {
                m_wornAttack += attack;
                m_wornDefence += defence;
            }
        }
        counted |= bits;
    }
}

void UIItemParamChangeDisplayWnd::Recompute(bool readShown)
{
    SumWornItems();
    const int shownId = std::atoi(m_shownItemId.c_str());
    if (readShown) {
        ReadParams(shownId, m_shownAttack, m_shownDefence);
    }
    m_replacedAttack = 0;
    m_replacedDefence = 0;
    const int shownBits = GetItemTableEntry(shownId).m_equipLocation;
    for (int slot = 0; slot < kWornSlots; ++slot) {
        const SItemInfo worn = g_clientState.GetEquipItem(slot);
        // The search stops at the first overlap, so a worn item reported in two slots is deducted
        // once. Without an overlap the replaced numbers stay 0 and the shown item adds in full.
        if (IsWorn(worn) && (GetItemTableEntry(worn.ItemIdNumber()).m_equipLocation & shownBits) != 0) {
            ReadParams(worn.ItemIdNumber(), m_replacedAttack, m_replacedDefence);
            break;
        }
    }
    // With 120 worn in total, a shown item of 50 and a replaced one of 30, the projection is 50 +
    // 120 - 30 = 140.
    m_projectedAttack = m_shownAttack + m_wornAttack - m_replacedAttack;
    m_projectedDefence = m_shownDefence + m_wornDefence - m_replacedDefence;
    Invalidate();
}

void UIItemParamChangeDisplayWnd::StoreInfo()
{
    StoreLayoutRecord(*this, m_layoutRecord);
}

void UIItemParamChangeDisplayWnd::DrawArrow(int left, int worn, int projected)
{
    const int centre = left + 4;
    const int right = left + 8;
    if (projected > worn) {
        DrawTriangle(centre, 11, left, 19, right, 19, RgbColour(0xFF, 0, 0));
    } else if (projected < worn) {
        DrawTriangle(left, 11, right, 11, centre, 19, RgbColour(0, 0, 0xFF));
    } else {
        const std::uint32_t grey = RgbColour(0x50, 0x50, 0x50);
        // Two triangles sharing a diagonal make a flat bar, 8 wide and 4 high, for an unchanged
        // value.
        DrawTriangle(left, 13, right, 13, right, 17, grey);
        DrawTriangle(left, 13, right, 17, left, 17, grey);
    }
}

void UIItemParamChangeDisplayWnd::OnDraw()
{
    DrawSysBox(0, 0, 0, 0);
    const auto text = [this](int x, const std::string& value) {
        TextOut(x, kTextY, value, 0, kFontIndex, kFontSize, kBlack);
    };
    text(20, GetMsgString(269));
    text(70, std::to_string(m_wornAttack));
    DrawArrow(90, m_wornAttack, m_projectedAttack);
    text(110, std::to_string(m_projectedAttack));
    text(152, GetMsgString(270));
    text(202, std::to_string(m_wornDefence));
    DrawArrow(222, m_wornDefence, m_projectedDefence);
    text(242, std::to_string(m_projectedDefence));
}

std::intptr_t UIItemParamChangeDisplayWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1,
    std::intptr_t value2, std::intptr_t value3, std::intptr_t value4)
{
    switch (message) {
    case kLayoutMsg:
        m_layoutRecord = AttachLayoutRecord(*this, value1, kWindowId);
        return 0;
    case kRefreshMsg:
        Recompute(false);
        return 0;
    case kShowItemParamsMsg:
        if (const char* itemId = reinterpret_cast<const char*>(value1)) {
            // The text is copied, so the sender's buffer need not outlive the call; a null pointer
            // keeps the item shown before.
            m_shownItemId = itemId;
            Recompute(true);
        }
        return 0;
    default: return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
    }
}
