/*
 * Shows the final frame of a dead actor and fades it out, working from values and resource names
 * copied out of the request.
 */
#include "actor/corpse.h"

#include "3dlib/actres.h"
#include "3dlib/sprres.h"
#include "actor/actorhost.h"
#include "platform/clock.h"
#include "resource/floattoint.h"

#include <algorithm>
#include <string>

CCorpse::CCorpse(const SCorpseRequest& request)
{
    m_visible = 1;
    m_lyingFlat = 1;
    m_actionStartTime = plat::Ms32();
    m_pos = request.pos;
    if (request.sprite) {
        SetSprName(std::string(request.sprite->GetName()));
    }
    if (request.action) {
        SetActName(std::string(request.action->GetName()));
    }
    m_baseAction = m_curAction = request.baseAction;
    m_curMotion = request.motion;
    m_dirAngle = request.dirAngle;
    m_spriteJob = request.spriteJob;
}

bool CCorpse::OnProcess()
{
    // Worked out again in each step, so the corpse shows the right side when the camera turns.
    m_curAction = m_baseAction + GetViewDirection(m_dirAngle);
    m_curMotion = GetActRes() ? GetActRes()->GetMotionCount(m_curAction) - 1 : 0;
    const float t = ElapsedTicks();
    // At 100 ticks the value is 155; an unconvertible time gives 0.
    SetColor(std::clamp(255 - TruncToInt32(t).value_or(255), 0, 255), -1, -1, -1);
    return t < kLifeFrames;
}
