/*
 * Gives the Tavine boxes their timed notice line and their checks on ingredients.
 * TellIngredientNotes checks an item and sends its notes through SendTavineNotice as messages to
 * the box. CTavineNotice holds one text and its timer; Draw only reads them, and Expire does the
 * clearing.
 */
#include "windows/content/tavineboxsupport.h"

#include "gamedata/iteminfo.h"
#include "gamedata/msgstringtable.h"
#include "state/clientstate.h"
#include "ui/controls/uiimage.h"
#include "ui/window/uiwindow.h"

#include <algorithm>

namespace {

constexpr std::uint32_t kTvNoticeColor = 0xFF0000;
constexpr int kTvHighRefineMsg = 3645;
constexpr int kTvCardsMsg = 3646;

} // namespace

// A new text replaces the old one and restarts the time: set at 1000, it survives Expire at 4000
// and is cleared at 4001.
void CTavineNotice::Set(std::string_view text, std::uint32_t nowMs)
{
    m_text = text;
    m_timer.Start(nowMs, kShownMs);
}

void CTavineNotice::Expire(std::uint32_t nowMs)
{
    // The line stays up to and including its last millisecond.
    if (nowMs - m_timer.startMs > m_timer.lengthMs) {
        m_text.clear();
    }
}

void CTavineNotice::Draw(UIWindow& window, std::uint32_t nowMs) const
{
    if (!IsShown(nowMs)) {
        return;
    }
    window.DrawBitmap(6, 229, GetUIBitmap(TavineBitmapName("icon_notify.bmp")), true);
    window.TextOut(25, 230, m_text, 0, 0, 12, kTvNoticeColor);
}

std::string TavineBitmapName(std::string_view file)
{
    std::string name = "유저인터페이스\\tavine\\";
    name.append(file);
    return name;
}

bool IsBarredIngredient(const SItemInfo& item)
{
    return (CClientState::IsItemId9001To9499(item.GetItemId()) && item.m_isDamaged)
        || g_clientState.IsInSwapSets(item.m_index);
}

bool HoldsCards(const SItemInfo& item)
{
    if (!item.IsSlottedType() || item.IsPetItemId() || item.IsCrafted()) {
        return false;
    }
    // Capped at the size of the card array so the search stays inside it. With two slots, a value
    // in the third entry does not count.
    const int slots = std::min(item.GetSlotCount(), int(item.m_cards.size()));
    return slots >= 1
        && std::any_of(item.m_cards.begin(), item.m_cards.begin() + slots, [](int card) { return card >= 1; });
}

void SendTavineNotice(UIWindow& box, std::string_view text)
{
    // The view need not end in a zero byte, so a terminated copy is sent. It dies when this
    // function returns, so a receiver must copy the text, not keep the pointer.
    const std::string terminated(text);
    box.SendMsg(nullptr, kTavineNoticeMsg, reinterpret_cast<std::intptr_t>(terminated.c_str()), 0, 0, 0);
}

void TellIngredientNotes(UIWindow& box, const SItemInfo& item, int minRefine)
{
    if (minRefine != 0 && minRefine < item.m_refineLevel) {
        SendTavineNotice(box, GetMsgString(kTvHighRefineMsg));
    }
    if (HoldsCards(item)) {
        SendTavineNotice(box, GetMsgString(kTvCardsMsg));
    }
}
