// Small stores of the own character and the actors, and the pairing of two weapons.
#include "state/clientstate.h"

#include "gamedata/serverlistlimits.h"

#include <algorithm>

namespace {

// Both ends belong to the range: In accepts 1100 and 1149 as well as what lies between them.
struct SIdRange {
    int low;
    int high;
};

// The weapon families a pair is made of.
constexpr SIdRange kSwords[] = { { 1100, 1149 }, { 13400, 13499 }, { 500000, 509999 } };
constexpr SIdRange kDaggers[] = { { 1200, 1249 }, { 13000, 13099 }, { 28700, 28899 }, { 510000, 519999 } };
constexpr SIdRange kAxes[] = { { 1300, 1349 }, { 520000, 529999 } };

template <std::size_t N> bool In(const SIdRange (&ranges)[N], int id)
{
    return std::any_of(std::begin(ranges), std::end(ranges),
        [id](const SIdRange& range) { return id >= range.low && id <= range.high; });
}

} // namespace

// A single weapon gives the same class in either hand, because a lone second weapon is treated as
// the first: (0, 1201) becomes a = 1201, b = 0 and gives 1. A sword with a dagger gives 28 in both
// orders. Ids outside the three families give 0 when they come first.
int CClientState::GetWeaponPairClass(int firstItemId, int secondItemId)
{
    int a = firstItemId;
    int b = secondItemId;
    if (a == 0) {
        if (b == 0) {
            return 0;
        }
        a = b;
        b = 0;
    }
    if (In(kSwords, a)) {
        return In(kSwords, b) ? 26 : In(kDaggers, b) ? 28 : In(kAxes, b) ? 30 : 2;
    }
    if (In(kDaggers, a)) {
        return In(kSwords, b) ? 28 : In(kDaggers, b) ? 25 : In(kAxes, b) ? 29 : 1;
    }
    if (In(kAxes, a)) {
        return In(kAxes, b) ? 27 : 6;
    }
    return 0;
}

void CClientState::SetActorTimer(int aid, int durationMs)
{
    // A known actor is overwritten in place and keeps its position, so the eviction below goes by
    // first insertion and not by last update.
    const auto found = std::find_if(
        m_actorDurations.begin(), m_actorDurations.end(), [aid](const auto& pair) { return pair.first == aid; });
    if (found != m_actorDurations.end()) {
        found->second = durationMs;
        return;
    }
    // Making room before the append keeps the list from growing past kMaxActorDelays.
    if (m_actorDurations.size() >= kMaxActorDelays) {
        m_actorDurations.erase(m_actorDurations.begin());
    }
    m_actorDurations.emplace_back(aid, durationMs);
}

void CClientState::SetOwnLookJob(int value, int kind)
{
    // A kind outside the array is ignored; the sign test has to precede the cast to size_t below.
    if (kind >= 0 && kind < static_cast<int>(m_ownLookValues.size())) {
        m_ownLookValues[static_cast<std::size_t>(kind)] = value;
    }
}
