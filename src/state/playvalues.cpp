/*
 * A linear search tells whether an account's chat is hidden.
 */
#include "state/playvalues.h"

#include <algorithm>

bool SPlayValues::IsBlocked(std::uint32_t aid) const
{
    return std::find(blockedAids.begin(), blockedAids.end(), aid) != blockedAids.end();
}
