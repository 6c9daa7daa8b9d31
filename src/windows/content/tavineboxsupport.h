#pragma once

#include "nlib/mstimer.h"

#include <cstdint>
#include <string>
#include <string_view>

class UIWindow;
struct SItemInfo;

// What the Tavine box (290), the Tavine upgrade box (302) and their ingredient lists share:
// the notice line and the rules by which an inventory item may be an ingredient. Main thread
// only.

// The notice line at the bottom of a box: a text shown for three seconds from when it was set.
class CTavineNotice {
public:
    static constexpr std::uint32_t kShownMs = 3000;

    void Set(std::string_view text, std::uint32_t nowMs);
    // Clears the text once its time is over.
    void Expire(std::uint32_t nowMs);
    bool IsShown(std::uint32_t nowMs) const { return !m_timer.IsDue(nowMs); }
    const std::string& GetText() const { return m_text; }
    // The notice icon and the text in red while it is shown.
    void Draw(UIWindow& window, std::uint32_t nowMs) const;

private:
    std::string m_text;
    SMsTimer m_timer;
};

// The drag source kinds of a box's chosen slot and of an ingredient row.
inline constexpr int kTavineSlotDragKind = 26;
inline constexpr int kTavineRowDragKind = 27;
// The box messages: take an item back out of the box, and show a notice (a text pointer).
inline constexpr int kTavineGiveBackMsg = 104;
inline constexpr int kTavineNoticeMsg = 111;

// A bitmap of the boxes' folder.
std::string TavineBitmapName(std::string_view file);

// An item that can never be an ingredient: a damaged item of the ids 9001..9499, or one that
// is part of an equipment swap set.
bool IsBarredIngredient(const SItemInfo& item);
// An item that takes cards (no pet, nothing crafted) and holds a card in one of its slots.
bool HoldsCards(const SItemInfo& item);
// Message 111 with the text to the box.
void SendTavineNotice(UIWindow& box, std::string_view text);
// The notes that a usable item gets: 3645 when the box's minimum refine is set and lies below
// the item's refine, 3646 when the item holds cards; each as a notice to the box.
void TellIngredientNotes(UIWindow& box, const SItemInfo& item, int minRefine);
