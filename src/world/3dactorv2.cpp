/*
 * Plays a model with several root nodes by elapsed time instead of by counted steps. Init reads
 * the frame rate and builds the roots; Animate turns the clock into milliseconds since
 * m_startTick, and SetFrame converts these to frames for each root. The matrix starts from a y
 * mirror and, unlike that of C3dActorV1, does not depend on the bounds or use m_offset.
 */
#include "world/3dactorv2.h"

#include "3dlib/3dmodelresv2.h"
#include "3dlib/3dnoderes.h"
#include "platform/clock.h"

#include <algorithm>
#include <cmath>
#include <limits>

// Time runs from construction, not from Init.
C3dActorV2::C3dActorV2()
    : m_startTick(plat::Ms32())
{
}

C3dActorV2::~C3dActorV2() = default;

void C3dActorV2::Init(const C3dModelRes& model)
{
    m_shading = model.ShadeType();
    if (const auto* v2 = dynamic_cast<const C3dModelResV2*>(&model)) {
        m_frameRate = v2->FramesPerSecond();
    }
    // The length is in frames: 120 at 30 per second last 4000 ms. A rate of 0 gives a value that
    // is not finite, which Animate refuses.
    m_animLengthMs = double(model.AnimLength()) * 1000.0 * (1.0 / double(m_frameRate));
    // Names without a node in the model are skipped.
    for (const std::string& name : model.RootNames()) {
        if (const C3dNodeRes* rootRes = model.FindNode(name)) {
            auto root = std::make_unique<C3dNodeV2>(this, nullptr);
            root->Init(*rootRes);
            m_roots.push_back(std::move(root));
        }
    }
    SetFrame(0.0);
    ComputeBounds();
}

void C3dActorV2::UpdateMatrix()
{
    m_matrix.MakeIdentity();
    // Element 4 is the y scale, so y is flipped before the placement is applied. IsMirrored looks
    // at m_scale alone and does not count this flip.
    m_matrix.m[4] = -1.0f;
    AppendPlacement(m_matrix);
    m_inverse.Inverse(m_matrix);
    m_transformChanged = 0;
}

void C3dActorV2::ComputeBounds()
{
    std::array<float, 6> box { 100000.0f, 100000.0f, 100000.0f, -100000.0f, -100000.0f, -100000.0f };
    for (const auto& root : m_roots) {
        root->GetBounds(box, CMatrix {});
    }
    // FinishBounds transforms the box by m_matrix, so the matrix must be current here.
    UpdateMatrix();
    FinishBounds(box);
}

void C3dActorV2::Light(const float lightDir[3], const float diffuse[3], const float ambient[3],
    const C3dGround15* ground)
{
    if (m_transformChanged) {
        UpdateMatrix();
    }
    for (const auto& root : m_roots) {
        root->Light(m_matrix, lightDir, diffuse, ambient, m_shading, ground);
    }
}

void C3dActorV2::SetFrame(double time)
{
    // Milliseconds to frames: 500 at a rate of 30 is frame 15.
    const float frames = m_frameRate * float(time) / 1000.0f;
    for (const auto& root : m_roots) {
        root->SetFrame(frames);
    }
    m_transformChanged = 1;
}

void C3dActorV2::Animate()
{
    const bool playable = std::isfinite(m_frameRate) && m_frameRate > 0.0f && std::isfinite(m_animLengthMs)
        && m_animLengthMs > 0.0;
    if ((m_animType != 1 && m_animType != 2) || !playable) {
        return;
    }
    const std::uint32_t now = plat::Ms32();
    // Unsigned difference: survives one wrap of the 32-bit clock.
    const float product = float(now - m_startTick) * m_animSpeed;
    double elapsed = std::isfinite(product) && product > 0.0f
        ? std::min(std::trunc(double(product)), double(std::numeric_limits<std::uint32_t>::max()))
        : 0.0;
    if (elapsed >= m_animLengthMs) {
        if (m_animType == 1) {
            // A length of 4000 holds at 3999.
            elapsed = std::trunc(m_animLengthMs - 1.0);
        } else {
            // Looping restarts the clock at now, so time beyond the end is dropped.
            m_startTick = now;
            elapsed = 0.0;
        }
    }
    SetFrame(std::max(elapsed, 0.0));
}

void C3dActorV2::Render(const CMatrix& viewMatrix, bool clip)
{
    if (m_transformChanged) {
        UpdateMatrix();
    }
    CMatrix combined;
    combined.Multiply(m_matrix, viewMatrix);
    for (const auto& root : m_roots) {
        root->Render(combined, IsMirrored(), clip);
    }
}

C3dNode* C3dActorV2::FindNode(std::string_view name)
{
    // Roots are searched in the model's order; the first match wins if a name occurs twice.
    for (const auto& root : m_roots) {
        if (C3dNode* found = root->FindByName(name)) {
            return found;
        }
    }
    return nullptr;
}
