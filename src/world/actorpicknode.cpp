/*
 * Keeps the screen boxes filed since the last Reset and finds the foremost one under a point by
 * scanning them all.
 */
#include "world/actorpicknode.h"

CActorPickNode g_ActorPickNode;

void CActorPickNode::Reset(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom)
{
    Clear();
    m_rect[0] = left;
    m_rect[1] = top;
    m_rect[2] = right;
    m_rect[3] = bottom;
}

const SPickRecord* CActorPickNode::Pick(float x, float y) const
{
    const SPickRecord* best = nullptr;
    float bestScore = 0.0f;
    for (const SPickRecord& record : m_records) {
        if (!(record.left < x && x < record.right && record.top < y && y < record.bottom)) {
            continue;
        }
        const float score = record.nearDepth + record.farDepth;
        // The strict test keeps the earlier of equals: sums 0.4, 0.9 and 0.9 give the second
        // record.
        if (score > bestScore) {
            bestScore = score;
            best = &record;
        }
    }
    return best;
}
