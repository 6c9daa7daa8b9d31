#include "3dlib/layerkindatslot.h"

#include "resource/imfres.h"

#include <array>

namespace {

constexpr int kNoLayer = 9;
// Stand-ins in the tables for the layers the image-frame information places by priority.
constexpr int kPriority0 = -10;
constexpr int kPriority1 = -11;

// By slot, from slot 0 up to slot 8.
constexpr std::array<int, 9> kFrontShieldSlots = { 7, 6, 5, 8, 4, 3, 2, kPriority0, kPriority1 };
// The front table with kind 7 moved from slot 0 to slot 8 and the others shifted down by one.
constexpr std::array<int, 9> kBackShieldSlots = { 6, 5, 8, 4, 3, 2, kPriority0, kPriority1, 7 };

// The slot table of a direction 0 to 7: the shield behind for 2 to 5, in front otherwise.
const std::array<int, 9>& SlotTable(int direction)
{
    return direction >= 2 && direction <= 5 ? kBackShieldSlots : kFrontShieldSlots;
}

} // namespace

int GetLayerKindAtSlot(const CImfRes* imf, int slot, int actionBase, int action, int motion)
{
    const int direction = action - actionBase;
    if (slot < 0 || slot > 8 || direction < 0 || direction > 7) {
        return kNoLayer;
    }
    const int kind = SlotTable(direction)[std::size_t(slot)];
    if (kind != kPriority0 && kind != kPriority1) {
        return kind;
    }
    return imf ? imf->FindLayerAtPriority(kind == kPriority0 ? 0 : 1, action, motion) : -1;
}

std::array<int, 9> GetLayerKindsBySlot(const CImfRes* imf, int actionBase, int action, int motion)
{
    std::array<int, 9> kinds {};
    const int direction = action - actionBase;
    if (direction < 0 || direction > 7) {
        kinds.fill(kNoLayer);
        return kinds;
    }
    // Looked up before the loop and reused there; the result matches GetLayerKindAtSlot slot by
    // slot.
    const std::array<int, 2> byPriority = { imf ? imf->FindLayerAtPriority(0, action, motion) : -1,
        imf ? imf->FindLayerAtPriority(1, action, motion) : -1 };
    const std::array<int, 9>& table = SlotTable(direction);
    for (std::size_t slot = 0; slot < kinds.size(); ++slot) {
        const int kind = table[slot];
        kinds[slot] = kind == kPriority0 ? byPriority[0] : kind == kPriority1 ? byPriority[1] : kind;
    }
    return kinds;
}

int CSlotLayerRemap::Next(int kind)
{
    if (kind == 1) {
        m_headSeen = true;
    }
    if (kind == 0 && m_headSeen) {
        // For the kinds 1, 0, 2, 3, 4 in this order the results are 1, 4, 0, 3, 2; for 0, 1, 2, 3,
        // 4 they are 0, 1, 4, 3, 2.
        ++m_bodyMoved;
        return 4;
    }
    if (kind == 2 && m_bodyMoved == 1) {
        // Moving on to 2 lets the body be handed out here only once.
        m_bodyMoved = 2;
        return 0;
    }
    if (kind == 2) {
        return 4;
    }
    return kind == 4 ? 2 : kind;
}
