/*
 * Plays the motions of an action and draws each as a set of textured quads turned to the camera.
 * Render first lets Advance choose the frame, then projects the particle's position to get its
 * depth, builds a matrix facing the camera, and passes each clip to DrawClip. DrawClip finds the
 * image, sizes it for that depth and submits one quad. Both resources must be loaded before
 * Advance or DrawClip runs; Render and AdvanceHidden check this for them.
 */
#include "effect/classes/spriteparticle.h"

#include "3dlib/actres.h"
#include "3dlib/renderer.h"
#include "3dlib/sprres.h"
#include "3dlib/texture.h"
#include "effect/effectmath.h"
#include "resource/floattoint.h"
#include "resource/resmgr.h"
#include "world/view.h"

#include <algorithm>
#include <string>

namespace {

constexpr float kClipDepthStep = 0.00001f;
constexpr std::uint32_t kTintFromAction = 0x200;

// The resource of a name with one reference taken, after giving back the old one.
template <class T> T* Replace(T* old, std::string_view fileName)
{
    if (old) {
        old->Release();
    }
    // A resource of another type fails the cast and counts as not loaded, so no reference is taken
    // on it.
    T* loaded = dynamic_cast<T*>(InstanceCResMgr().GetFromString(fileName));
    if (loaded) {
        loaded->AddRef();
    }
    return loaded;
}

template <class T> void GiveBack(T*& resource)
{
    if (resource) {
        resource->Release();
        // Clearing the pointer lets the destructor run after ReleaseHeld without giving the same
        // reference back twice.
        resource = nullptr;
    }
}

} // namespace

CSpriteParticle::~CSpriteParticle()
{
    GiveBack(m_sprite);
    GiveBack(m_action);
}

void CSpriteParticle::ResetParticle()
{
    CParticle::ResetParticle();
    m_offset = {};
    m_spinStep = 0;
    m_frameDelay = 0;
    m_actionIndex = 0;
    m_frame = 0;
    m_playMode = 0;
}

void CSpriteParticle::ReleaseHeld()
{
    CParticle::ReleaseHeld();
    GiveBack(m_sprite);
    GiveBack(m_action);
}

void CSpriteParticle::SetSprite(std::string_view fileName)
{
    m_sprite = Replace(m_sprite, fileName);
}

void CSpriteParticle::SetAction(std::string_view fileName)
{
    m_action = Replace(m_action, fileName);
}

bool CSpriteParticle::Advance()
{
    // The owner sets m_frame itself in this mode and must keep it inside the action, as the range
    // check below is skipped.
    if (m_playMode == 3) {
        return true;
    }
    const int delay = TruncToInt32(m_frameDelay).value_or(0);
    // With a delay of 4 the frame moves on at ages 4, 8 and 12. Age 0 also divides evenly, so the
    // first test keeps it from skipping frame 0. A delay between 0 and 1 truncates to 0 and
    // advances on every call.
    if (delay == 0 || (m_age >= delay && m_age % delay == 0)) {
        ++m_frame;
    }
    const int frameCount = m_action->GetMotionCount(m_actionIndex);
    if (m_frame < frameCount) {
        return true;
    }
    switch (m_playMode) {
    // With 8 frames and a delay of 4, m_frame reaches 8 at age 32 and the animation ends there.
    // The frame is left out of range, so the false return must stop the caller from drawing it.
    case 1: m_life = -1.0f; return false;
    case 2: m_frame = frameCount - 1; return true;
    default: m_frame = 0; return true;
    }
}

void CSpriteParticle::AdvanceHidden()
{
    if (m_sprite && m_action) {
        Advance();
    }
}

void CSpriteParticle::Render()
{
    // Advance is called last because it reads the action, and before the view check so that the
    // animation moves on even with no view to draw in.
    if (!m_sprite || !m_action || !Advance()) {
        return;
    }
    const CView* view = EffectView();
    if (view && g_Renderer) {
        float screenX = 0;
        float screenY = 0;
        float rhw = 0;
        g_Renderer->ProjectPoint(m_pos.data(), view->ViewMatrix(), screenX, screenY, rhw);
        // At or behind the eye the scale below would divide by zero.
        if (rhw > 0) {
            CMatrix turn;
            turn.MakeScale(m_size, m_size, 1);
            // The roll comes before the camera's pitch and yaw, so m_angle turns the sprite within
            // the plane of the screen.
            turn.AppendZRotation(m_angle * kDegreesToRadians);
            turn.AppendXRotation(view->Pitch() * kDegreesToRadians);
            turn.AppendYRotation(view->Yaw() * kDegreesToRadians);
            turn.AppendTranslation(m_pos.data());
            CMatrix particle;
            particle.Multiply(turn, m_matrix);
            const float pixelScale = g_Renderer->GetScreenScale(rhw);
            const CMotion& motion = m_action->GetMotion(m_actionIndex, m_frame);
            // Only the clips the action keeps: a declared count can be far larger.
            for (std::size_t i = 0; i < motion.clips.size(); ++i) {
                DrawClip(int(i), motion.clips[i], particle, view->ViewMatrix(), pixelScale, rhw);
            }
        }
    }
}

void CSpriteParticle::DrawClip(
    int clipIndex, const CSprClip& clip, const CMatrix& particle, const CMatrix& view, float pixelScale, float rhw)
{
    const CSprImg* image = clip.imageIndex == -1 ? nullptr : m_sprite->GetImage(clip.kind, clip.imageIndex);
    if (!image) {
        return;
    }
    CTexture* texture = nullptr;
    SSpriteTexCoords coords;
    if (image->texture) {
        texture = image->texture.get();
        // A texture can be larger than the picture in it: 48 used columns of 64 stop at 0.75,
        // which keeps the unused part out of the quad.
        coords.right = texture->Width() ? float(texture->UsedWidth()) / float(texture->Width()) : 1.0f;
        coords.bottom = texture->Height() ? float(texture->UsedHeight()) / float(texture->Height()) : 1.0f;
    } else {
        texture = g_Renderer->SpriteTexture(&image->image, m_sprite->Palette().data(), coords);
    }
    SQuadPrim* quad = texture ? g_Renderer->BorrowQuadPrimitive() : nullptr;
    if (!quad) {
        return;
    }
    const bool mirrored = (clip.mirror & 1) != 0;
    // A mirrored clip swaps the left and right texture edges; the corners themselves stay in
    // place.
    SetQuadColorUV(m_corners, coords.bottom, coords.top, mirrored ? coords.right : coords.left,
        mirrored ? coords.left : coords.right);
    std::copy(m_corners.begin(), m_corners.end(), quad->quad);
    quad->texture = texture;
    if ((m_flags & kTintFromAction) != 0) {
        // The particle's alpha and the clip's alpha multiply: 128 and 128 give 64. Red, green and
        // blue come from the clip alone.
        const float alpha = float(m_alpha) / 255.0f * float(clip.alpha) / 255.0f * 255.0f;
        const std::uint32_t colour = std::uint32_t(TruncToInt32(alpha).value_or(0) & 0xFF) << 24
            | std::uint32_t(clip.red) << 16 | std::uint32_t(clip.green) << 8 | clip.blue;
        for (D3DTLVERTEX& vertex : quad->quad) {
            vertex.diffuse = colour;
        }
    }
    const float width = float(image->FullWidth());
    const float height = float(image->FullHeight());
    // Dividing by the projection factor and rhw cancels the shrinking that projection applies at
    // this depth, so pixelScale alone decides the size on screen.
    const float sx = clip.zoomX * pixelScale / (g_Renderer->ProjectionX() * rhw);
    const float sy = clip.zoomY * pixelScale / (g_Renderer->ProjectionY() * rhw);
    CMatrix place;
    place.MakeScale(sx * width / 2, sy * height / 2, 1);
    place.AppendZRotation(float(clip.angle) * kDegreesToRadians);
    // Clip x and y mark an edge and half the size leads to the centre: x -20 with width 40 gives
    // 0. The turn above comes before this move, so the clip spins about its own centre.
    const float offset[3] = { (float(clip.x) + width / 2) * sx, (float(clip.y) + height / 2) * sy, 0 };
    place.AppendTranslation(offset);
    // Later clips get a slightly larger rhw and so lie in front of earlier ones: clip 3 with a
    // depth bias of 0.0003 gets 0.00033. Depth is then recomputed so that z and rhw agree.
    const float bias = float(clipIndex) * kClipDepthStep + m_depthBias;
    for (D3DTLVERTEX& vertex : quad->quad) {
        const float corner[3] = { vertex.x, vertex.y, vertex.z };
        const std::array<float, 3> local = place.Apply(corner);
        const std::array<float, 3> world = particle.Apply(local.data());
        g_Renderer->ProjectVertex(world.data(), view, vertex);
        if (bias != 0) {
            vertex.rhw += bias;
            vertex.z = DepthFromRhw(vertex.rhw);
        }
    }
    quad->srcBlend = 5;
    // Compares the whole value, not a bit: flags of 1 or 0x101 keep 6.
    quad->destBlend = m_renderFlags == 5 ? 2 : 6;
    Submit(quad, std::uint32_t(m_renderFlags));
}
