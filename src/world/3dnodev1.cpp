/*
 * Poses and draws the nodes of first-generation models. Init turns the stored pose into key lists
 * and builds the subtree, SetFrame makes the local matrix from those keys, and Render multiplies
 * it with the parent's matrix and hands the result down. They must run in that order.
 */
#include "world/3dnodev1.h"

#include "3dlib/3dnoderes.h"
#include "3dlib/keyframes.h"
#include "resource/floattoint.h"

void C3dNodeV1::Init(const C3dNodeRes& res)
{
    // On a mismatch the mesh pointer stays null and no children are made, so Render draws nothing
    // for this node.
    const auto* v1 = dynamic_cast<const C3dNodeResV1*>(&res);
    if (!v1) {
        return;
    }
    InitCommon(res);
    const SModelNodePoseV1& pose = v1->Pose();
    m_scaleKeys = { SScaleKey { 0, pose.scale[0], pose.scale[1], pose.scale[2], 1.0f } };
    m_rotationKeys = pose.rotationKeys;
    if (m_rotationKeys.empty()) {
        // The stored axis and angle are taken as x, y, z and w as they stand.
        m_rotationKeys = { SRotKey { 0, pose.rotationAxis[0], pose.rotationAxis[1], pose.rotationAxis[2],
            pose.rotationAngle } };
    }
    m_positionKeys = { SPosKey { 0, pose.position[0], pose.position[1], pose.position[2], 0.0f } };
    for (const C3dNodeRes* childRes : res.Children()) {
        auto child = std::make_unique<C3dNodeV1>(m_instance, this);
        child->Init(*childRes);
        m_children.push_back(std::move(child));
    }
}

void C3dNodeV1::SetFrame(double time)
{
    // A time that does not fit an integer falls back to frame 0.
    const std::int32_t frame = TruncToInt32(float(time)).value_or(0);
    CMatrix translation, rotation, scale, scaled;
    EvalPositionV1(m_positionKeys, frame, translation);
    EvalRotationV1(m_rotationKeys, frame, rotation);
    EvalScaleV1(m_scaleKeys, frame, scale);
    // Translation comes last, so the node's own scale and rotation do not alter its position.
    scaled.Multiply(scale, rotation);
    m_local.Multiply(scaled, translation);
    for (const auto& child : m_children) {
        child->SetFrame(time);
    }
}

void C3dNodeV1::Render(const CMatrix& parentMatrix, bool mirrored, bool clip)
{
    CMatrix world;
    world.Multiply(m_local, parentMatrix);
    RenderMesh(world, mirrored, clip, 1, nullptr);
    for (const auto& child : m_children) {
        child->Render(world, mirrored, clip);
    }
}
