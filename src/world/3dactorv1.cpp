/*
 * Plays and draws a model that hangs from a single root node, counting its animation in whole
 * frames. Init builds the root, sets frame 0 and takes the bounds, which also fix the offset that
 * every later UpdateMatrix starts from. Animate advances m_frame and passes it to SetFrame, which
 * marks the matrix stale for the next Light or Render. Without a root the actor still works but
 * draws nothing.
 */
#include "world/3dactorv1.h"

#include "3dlib/3dmodelres.h"
#include "3dlib/3dnoderes.h"
#include "platform/clock.h"
#include "resource/floattoint.h"

C3dActorV1::C3dActorV1() = default;
C3dActorV1::~C3dActorV1() = default;

void C3dActorV1::Init(const C3dModelRes& model)
{
    m_shading = model.ShadeType();
    m_animLength = model.AnimLength();
    // Only the first root name counts; further ones are ignored.
    const C3dNodeRes* rootRes = model.RootNames().empty() ? nullptr : model.FindNode(model.RootNames().front());
    if (rootRes) {
        m_root = std::make_unique<C3dNodeV1>(this, nullptr);
        m_root->Init(*rootRes);
    }
    SetFrame(0.0);
    ComputeBounds();
}

void C3dActorV1::ComputeBounds()
{
    // Reversed limits mark an empty box; the minimum stays above the maximum if no vertex widens
    // it.
    std::array<float, 6> box { 100000.0f, 100000.0f, 100000.0f, -100000.0f, -100000.0f, -100000.0f };
    if (m_root) {
        m_root->GetBounds(box, CMatrix {});
    }
    // A model without vertices keeps its offset rather than one from the empty box's limits.
    m_offset = box[0] <= box[3] ? std::array<float, 3> { -(box[0] + box[3]) / 2.0f, -box[4], -(box[2] + box[5]) / 2.0f }
                                : std::array<float, 3> {};
    // FinishBounds reads m_matrix, so the new offset has to be in it first. The inverse is left to
    // UpdateMatrix, which the flag raised by FinishBounds brings on.
    m_matrix.MakeTranslation(m_offset[0], m_offset[1], m_offset[2]);
    AppendPlacement(m_matrix);
    FinishBounds(box);
}

void C3dActorV1::Light(const float lightDir[3], const float diffuse[3], const float ambient[3],
    const C3dGround15* ground)
{
    if (m_transformChanged) {
        UpdateMatrix();
    }
    if (m_root) {
        m_root->Light(m_matrix, lightDir, diffuse, ambient, m_shading, ground);
    }
}

// Leaves m_frame alone, so the next Animate goes on from its own count, not from this time.
void C3dActorV1::SetFrame(double time)
{
    if (m_root) {
        m_root->SetFrame(time);
    }
    m_transformChanged = 1;
}

void C3dActorV1::Animate()
{
    const std::uint32_t now = plat::Ms32();
    if (now == m_lastTick || (m_animType != 1 && m_animType != 2)) {
        return;
    }
    // Without a length there is nothing to play: the model stays at frame 0.
    if (m_animLength > 0) {
        // The fraction is dropped at each step, not carried over: frame 10 at a stored speed of
        // 0.025 becomes 12, and a positive speed that adds less than one frame never advances.
        m_frame = TruncToInt32(float(m_frame) + m_animSpeed * 100.0f).value_or(0);
        if (m_frame >= m_animLength) {
            // The overshoot is lost when looping: with length 20, frame 21 becomes 0, not 1.
            m_frame = m_animType == 1 ? m_animLength - 1 : 0;
        }
        if (m_frame < 0) {
            m_frame = 0;
        }
        SetFrame(m_frame);
    }
    m_lastTick = now;
}

void C3dActorV1::Render(const CMatrix& viewMatrix, bool clip)
{
    if (m_transformChanged) {
        UpdateMatrix();
    }
    if (m_root) {
        CMatrix combined;
        combined.Multiply(m_matrix, viewMatrix);
        m_root->Render(combined, IsMirrored(), clip);
    }
}

C3dNode* C3dActorV1::FindNode(std::string_view name)
{
    return m_root ? m_root->FindByName(name) : nullptr;
}
