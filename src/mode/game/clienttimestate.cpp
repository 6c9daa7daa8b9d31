/*
 * Queues sending times while measuring; firstPending is refilled from the queue's head only while
 * it is 0.
 */
#include "mode/game/clienttimestate.h"

SClientTimeState g_clientTimeState;

void SClientTimeState::NoteSent(std::uint32_t time)
{
    if (!measuring) {
        return;
    }
    pending.push_back(time);
    if (firstPending == 0) {
        firstPending = pending.front();
    }
}
