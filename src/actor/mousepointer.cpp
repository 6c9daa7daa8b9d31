/*
 * Keeps one looping ground marker that two messages drive. A position message moves it onto the
 * terrain, shows it and cancels any countdown, while the other message hides it now or after a
 * number of steps. OnProcess picks the frame and runs that countdown, so a hide request takes
 * effect there unless the count was zero.
 */
#include "actor/mousepointer.h"

#include "actor/actorhost.h"
#include "actor/actormsg.h"
#include "actor/framemath.h"

#include "3dlib/actres.h"
#include "platform/clock.h"
#include "resource/3dattr.h"
#include "world/world.h"

#include <cstring>

CMousePointer::CMousePointer()
{
    m_visible = 0;
    m_screenDepth = 1;
    m_actionStartTime = plat::Ms32();
    SetSprName("cursors.spr");
    SetActName("cursors.act");
    SetMotionDelay(3, 2, 0);
}

bool CMousePointer::OnProcess()
{
    m_curAction = m_baseAction;
    // The delay is the divisor below, so a missing action file or a zero delay leaves the last
    // frame standing.
    if (const CActRes* act = GetActRes(); act && m_frameDelay > 0) {
        const double q = double(ElapsedTicks()) / double(m_frameDelay);
        const int n = act->GetMotionCount(m_curAction);
        m_curMotion = LoopFrame(q, n);
    }
    // A negative count from the message never counts down.
    if (m_markFrames > 0) {
        --m_markFrames;
        if (m_markFrames == 0) {
            m_visible = 0;
        }
    }
    return true;
}

std::intptr_t CMousePointer::SendMsg(
    CGameObject*, int message, std::intptr_t value1, std::intptr_t value2, std::intptr_t, std::intptr_t)
{
    if (message == AMSG_POINTER_SET_POS) {
        if (value1 == 0) {
            return 0;
        }
        // Here value1 carries the address of two floats, x then z; the height comes from the
        // terrain, or stays as it was without a world.
        float point[2] = {};
        std::memcpy(point, reinterpret_cast<const void*>(value1), sizeof point);
        m_pos[0] = point[0];
        m_pos[2] = point[1];
        const IActorHost* host = ActorHost();
        const CWorld* world = host ? host->World() : nullptr;
        if (world && world->Attr()) {
            m_pos[1] = world->Attr()->GetHeight(m_pos[0], m_pos[2]);
        }
        m_visible = 1;
        // Without this, a countdown from an earlier click would hide the newly placed marker.
        m_markFrames = 0;
        m_tint = value2 != 0 ? 0xFFFF0000 : 0xFFFFFFFF;
    } else if (message == AMSG_POINTER_SET) {
        if (value1 != 0) {
            // A count of 3 hides the marker in the third OnProcess from now.
            m_markFrames = std::int32_t(value1);
        } else {
            m_visible = 0;
        }
    }
    return 0;
}
