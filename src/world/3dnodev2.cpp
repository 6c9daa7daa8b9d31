/*
 * Poses and draws the nodes of second-generation models, including moving textures. Init derives a
 * base matrix from the bind matrices, SetFrame evaluates the tracks over it and refreshes the
 * texture transforms, and Render passes both to the shared mesh drawing.
 */
#include "world/3dnodev2.h"

#include "3dlib/3dnoderes.h"
#include "3dlib/keyframes.h"

#include <algorithm>
#include <cmath>

void C3dNodeV2::Init(const C3dNodeRes& res)
{
    const auto* v2 = dynamic_cast<const C3dNodeResV2*>(&res);
    if (!v2) {
        return;
    }
    InitCommon(res);
    m_tracks = &v2->Tracks();
    m_bind.m = m_tracks->transform;
    m_base = m_bind;
    if (const auto* parent = dynamic_cast<const C3dNodeV2*>(m_parent)) {
        CMatrix inverse, relative;
        // The parent has set its bind matrix before it makes its children. Base times parent bind
        // gives back the node's bind matrix: with pure shifts of 15 here and 10 in the parent, the
        // base shift is 5.
        inverse.Inverse(parent->m_bind);
        relative.Multiply(m_bind, inverse);
        // A singular parent bind matrix has no inverse: the node keeps its own bind matrix.
        if (std::all_of(relative.m.begin(), relative.m.end(), [](float v) { return std::isfinite(v); })) {
            m_base = relative;
        }
    }
    for (const C3dNodeRes* childRes : res.Children()) {
        auto child = std::make_unique<C3dNodeV2>(m_instance, this);
        child->Init(*childRes);
        m_children.push_back(std::move(child));
    }
}

void C3dNodeV2::SetFrame(double time)
{
    if (m_tracks) {
        const float x = float(time);
        EvalScaleV2(m_tracks->scaleKeys, x, m_local);
        EvalRotationV2(m_tracks->rotationKeys, x, m_base, m_local);
        EvalPositionV2(m_tracks->positionKeys, x, m_base, m_local);
        // Clearing is needed because emplace leaves an existing entry untouched, which would
        // freeze the animation at its first value.
        m_transforms.clear();
        for (const auto& [textureIndex, channels] : m_tracks->texAnims) {
            // Starts as the identity: no offset, scale 1, angle 0.
            TextureTransform transform { 0, 0, 1, 1, 0 };
            EvalTexChannels(channels, x, transform);
            m_transforms.emplace(textureIndex, transform);
        }
    }
    for (const auto& child : m_children) {
        child->SetFrame(time);
    }
}

void C3dNodeV2::Render(const CMatrix& parentMatrix, bool mirrored, bool clip)
{
    CMatrix world;
    world.Multiply(m_local, parentMatrix);
    RenderMesh(world, mirrored, clip, 2, &m_transforms);
    for (const auto& child : m_children) {
        child->Render(world, mirrored, clip);
    }
}
