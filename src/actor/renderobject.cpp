/*
 * Gives sprite-drawn world objects their resources, tint, facing and distances. Construction takes
 * a placeholder sprite and action file, which the setters later replace, and the destructor
 * releases each resource still held. Angles pass through one normalizing helper, so facing and
 * camera-relative directions share the range [0, 360).
 */
#include "actor/renderobject.h"

#include "3dlib/actres.h"
#include "3dlib/charlayerhooks.h"
#include "3dlib/sprres.h"
#include "actor/actorhost.h"
#include "actor/heldresource.h"
#include "actor/screenpixels.h"
#include "platform/clock.h"
#include "resource/floattoint.h"
#include "resource/resmgr.h"
#include "state/clientstate.h"
#include "world/view.h"

#include <cmath>

namespace {

// The placeholder every object holds from its construction, so that it is never without
// resources: the sprite and actions of job 46. The file names are formatted again only when
// the job's name changes (the name tables load once at start-up).
const std::string& PlaceholderName(bool sprite)
{
    static std::string job;
    static std::string spr;
    static std::string act;
    const std::string name = g_clientState.GetJobName(46, 0);
    // The second test matters on the first call: an empty job name would equal the initial empty
    // job, and both file names would stay empty.
    if (name != job || spr.empty()) {
        job = name;
        spr = "NPC\\" + job + ".spr";
        act = "NPC\\" + job + ".act";
    }
    return sprite ? spr : act;
}

// An angle brought into [0, 360); NaN and infinities count as 0.
float NormalizedDegrees(float x)
{
    if (!std::isfinite(x)) {
        return 0.0f;
    }
    // Most angles are within one turn already, where fmod answers x itself.
    float r = x > -360.0f && x < 360.0f ? x : std::fmod(x, 360.0f);
    if (r < 0) {
        r += 360.0f;
    }
    // A tiny negative angle plus 360 can round to exactly 360.0f, which has to become 0 to stay
    // inside the range.
    return r >= 360.0f ? 0.0f : r;
}

} // namespace

float EffectUnits(float length)
{
    const float distance = GameCameraDistance();
    // A length of 10 at camera distance 200 gives 20; at distance 0 the length is returned
    // unscaled, which avoids the division.
    return distance != 0 ? length * 400.0f / distance : length;
}

CRenderObject::CRenderObject()
    : m_createTime(plat::Ms32())
{
    m_actionStartTime = m_createTime;
    m_sprRes = TakeHeldResource<CSprRes>(PlaceholderName(true));
    m_actRes = TakeHeldResource<CActRes>(PlaceholderName(false));
    if (m_actRes) {
        m_actName = PlaceholderName(false);
    }
}

CRenderObject::~CRenderObject()
{
    if (m_sprRes) {
        m_sprRes->Release();
    }
    if (m_actRes) {
        m_actRes->Release();
    }
    if (m_shadowSpr) {
        m_shadowSpr->Release();
    }
    if (m_shadowAct) {
        m_shadowAct->Release();
    }
    m_instantVar.Clear();
}

void CRenderObject::SetSprName(const std::string& name)
{
    ReplaceHeldResource(m_sprRes, name);
}

void CRenderObject::SetActName(const std::string& name)
{
    ReplaceHeldResource(m_actRes, name);
    // Emptied when the file is missing, so the name does not outlive its resource.
    m_actName = m_actRes ? name : std::string();
}

const char* CRenderObject::GetActName() const
{
    return m_actRes ? m_actName.c_str() : nullptr;
}

void CRenderObject::SetColor(int alpha, int red, int green, int blue)
{
    // Ordered from the lowest byte up, so index times 8 is the shift in the ARGB tint: blue 0,
    // alpha 24.
    const int values[4] = { blue, green, red, alpha };
    for (int i = 0; i < 4; ++i) {
        if (values[i] != -1) {
            const std::uint32_t shift = 8u * std::uint32_t(i);
            m_tint = (m_tint & ~(0xFFu << shift)) | (std::uint32_t(values[i] & 0xFF) << shift);
        }
    }
}

void CRenderObject::LookAt(float x, float z)
{
    const float dx = x - m_pos[0];
    const float dz = z - m_pos[2];
    // A target on the object's own spot has no direction, so the old facing stays.
    if (dx == 0 && dz == 0) {
        return;
    }
    // With -dz as the second argument, 0 degrees faces -z and 90 degrees faces +x.
    const float degrees = float(std::atan2(double(dx), double(-dz)) * 180.0 / 3.141592);
    m_dirAngle = NormalizedDegrees(degrees);
}

float CRenderObject::GetDistance(float x, float z) const
{
    const float dx = x - m_pos[0];
    const float dz = z - m_pos[2];
    return std::sqrt(dx * dx + dz * dz);
}

float CRenderObject::GetDistance3(float x, float y, float z) const
{
    const float ground = GetDistance(x, z);
    const float dy = y - m_pos[1];
    return std::sqrt(ground * ground + dy * dy);
}

float CameraRelativeAngle(float angle)
{
    const IActorHost* host = ActorHost();
    const float yaw = host && host->View() ? host->View()->Yaw() : 0.0f;
    return NormalizedDegrees(-yaw - angle);
}

int CRenderObject::GetViewDirection(float angle) const
{
    const float x = CameraRelativeAngle(angle);
    // Each direction spans 45 degrees: 100 degrees gives 2 and 359 gives 7.
    return TruncToInt32(x / 45.0f).value_or(0) & 7;
}

void CRenderObject::RegisterPickBox(const SScreenBox&, float, float) { }

void CRenderObject::SetOffset(float x, float y)
{
    m_screenX = ScreenPixels(x);
    m_screenY = ScreenPixels(y);
}
