/*
 * Keeps a placed model's transform and derives the world matrix, its inverse and the bounding
 * boxes from it. The setters only store values and raise m_transformChanged; Light and Render of
 * either generation see the flag and call UpdateMatrix before using the matrix. The bounds take
 * another path: ComputeBounds prepares m_matrix and then calls FinishBounds, so moving an actor
 * leaves its world corners and boxes as they were until ComputeBounds runs again.
 */
#include "world/3dactor.h"

#include "world/lighting.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kNoBox = 100000.0f;

// Bits 0, 1 and 2 of the index pick the maximum of x, y and z: index 5 is (max x, min y, max z).
std::array<float, 3> Corner(const std::array<float, 6>& box, int index)
{
    return { box[(index & 1) ? 3 : 0], box[(index & 2) ? 4 : 1], box[(index & 4) ? 5 : 2] };
}

} // namespace

float PlacementRadians(float degrees)
{
    return degrees / 180.0f * 3.141592f;
}

C3dActor::C3dActor() = default;
C3dActor::~C3dActor() = default;

// Matrices and corners stay at their defaults until FinishBounds fills them, so the copies must
// exist before ComputeBounds. A second call adds the boxes again.
void C3dActor::CopyVolumeBoxes(const std::vector<SVolumeBox>& boxes)
{
    for (const SVolumeBox& box : boxes) {
        SVolumeBoxInstance copy;
        std::copy_n(box.values.begin(), 3, copy.size.begin());
        std::copy_n(box.values.begin() + 3, 3, copy.position.begin());
        std::copy_n(box.values.begin() + 6, 3, copy.rotation.begin());
        copy.flag = box.flag;
        m_volumeBoxes.push_back(copy);
    }
}

void C3dActor::SetPosition(const std::array<float, 3>& position)
{
    m_position = position;
    m_transformChanged = 1;
}

void C3dActor::SetRotation(const std::array<float, 3>& degrees)
{
    m_rotation = degrees;
    m_transformChanged = 1;
}

void C3dActor::SetScale(const std::array<float, 3>& scale)
{
    m_scale = scale;
    m_transformChanged = 1;
}

// Translation comes last so that neither scale nor rotation moves the map position.
void C3dActor::AppendPlacement(CMatrix& m) const
{
    m.AppendScale(m_scale[0], m_scale[1], m_scale[2]);
    m.AppendYRotation(PlacementRadians(m_rotation[1]));
    m.AppendXRotation(PlacementRadians(m_rotation[0]));
    m.AppendZRotation(PlacementRadians(m_rotation[2]));
    m.AppendTranslation(m_position.data());
}

void C3dActor::UpdateMatrix()
{
    m_matrix.MakeTranslation(m_offset[0], m_offset[1], m_offset[2]);
    AppendPlacement(m_matrix);
    m_inverse.Inverse(m_matrix);
    m_transformChanged = 0;
}

// An odd number of negative factors mirrors: (-1, 1, 1) does, (-1, -1, 1) does not.
bool C3dActor::IsMirrored() const
{
    bool mirrored = (m_scale[1] < 0.0f) != (m_scale[0] < 0.0f);
    if (m_scale[2] < 0.0f) {
        mirrored = !mirrored;
    }
    return mirrored;
}

void C3dActor::FinishBounds(const std::array<float, 6>& box)
{
    m_worldBox = { kNoBox, kNoBox, kNoBox, -kNoBox, -kNoBox, -kNoBox };
    for (int i = 0; i < 8; ++i) {
        const auto corner = Corner(box, i);
        const auto p = m_matrix.Apply(corner.data());
        m_corners[std::size_t(i)] = p;
        // After a rotation any of the eight corners may be the extreme one, so all of them are
        // compared.
        for (std::size_t a = 0; a < 3; ++a) {
            m_worldBox[a] = std::min(m_worldBox[a], p[a]);
            m_worldBox[3 + a] = std::max(m_worldBox[3 + a], p[a]);
        }
    }
    const auto low = m_matrix.Apply(box.data());
    const auto high = m_matrix.Apply(box.data() + 3);
    // The rows of this matrix are the directions of the box's axes, so it leaves out the
    // translation; normalizing them removes the scale's length.
    CMatrix axes;
    axes.MakeScale(m_scale[0], m_scale[1], m_scale[2]);
    axes.AppendYRotation(PlacementRadians(m_rotation[1]));
    axes.AppendXRotation(PlacementRadians(m_rotation[0]));
    axes.AppendZRotation(PlacementRadians(m_rotation[2]));
    for (std::size_t a = 0; a < 3; ++a) {
        m_box.center[a] = (low[a] + high[a]) / 2.0f;
        // The scale may be negative, hence the absolute value: x from -2 to 4 at scale -0.5 gives
        // 1.5.
        m_box.halfExtent[a] = std::fabs((box[3 + a] - box[a]) * m_scale[a]) / 2.0f;
        const auto axis = lighting::Normalize({ axes.m[3 * a], axes.m[3 * a + 1], axes.m[3 * a + 2] });
        std::copy(axis.begin(), axis.end(), m_box.axis[a]);
    }
    for (SVolumeBoxInstance& volume : m_volumeBoxes) {
        // Volume boxes turn about x, then y, then z, unlike the y, x, z of the placement.
        volume.matrix.MakeXRotation(PlacementRadians(volume.rotation[0]));
        volume.matrix.AppendYRotation(PlacementRadians(volume.rotation[1]));
        volume.matrix.AppendZRotation(PlacementRadians(volume.rotation[2]));
        volume.matrix.AppendTranslation(volume.position.data());
        volume.inverse.Inverse(volume.matrix);
        CMatrix toWorld;
        toWorld.Multiply(volume.matrix, m_matrix);
        // The size counts as a half extent: 3 spans -3 to 3.
        const std::array<float, 6> extent { -volume.size[0], -volume.size[1], -volume.size[2], volume.size[0],
            volume.size[1], volume.size[2] };
        for (int i = 0; i < 8; ++i) {
            volume.corners[std::size_t(i)] = toWorld.Apply(Corner(extent, i).data());
        }
    }
    m_transformChanged = 1;
}
