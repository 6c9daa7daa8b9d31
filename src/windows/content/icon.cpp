/*
 * Plays one action of a sprite in a loop at a world point: the constructor stamps the start time,
 * OnProcess turns the time since then into a motion index, and Render draws the body.
 */
#include "windows/content/icon.h"

#include "3dlib/actres.h"
#include "platform/clock.h"
#include "resource/floattoint.h"

CIcon::CIcon()
{
    m_actionStartTime = plat::Ms32();
}

bool CIcon::OnProcess()
{
    m_curAction = m_baseAction;
    const int motions = GetActRes() ? GetActRes()->GetMotionCount(m_curAction) : 1;
    const int frame = TruncToInt32(ElapsedTicks() / m_frameDelay).value_or(0);
    m_curMotion = frame % motions;
    return true;
}

void CIcon::Render(const CMatrix& viewMatrix)
{
    DrawBody(viewMatrix, false);
}

void CIcon::RegisterPickBox(const SScreenBox&, float sx, float sy)
{
    SetOffset(sx, sy);
}

void CIcon::SetSpriteName(const std::string& name)
{
    // Without a "." find gives npos and substr keeps the whole name.
    const std::string base = name.substr(0, name.find('.'));
    SetSprName(base + ".spr");
    SetActName(base + ".act");
    SetMotionDelay(0, 10, 0);
}
