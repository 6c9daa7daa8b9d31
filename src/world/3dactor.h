#pragma once

#include "3dlib/matrix.h"
#include "3dlib/raytest.h"
#include "resource/modelfile.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

class C3dGround15;
class C3dModelRes;
class C3dNode;

// A volume box of a placed model: its size, position and rotation (degrees) from the model,
// with its matrix, the inverse, and its eight corners in the world.
struct SVolumeBoxInstance {
    std::array<float, 3> size {};
    std::array<float, 3> position {};
    std::array<float, 3> rotation {};
    std::array<std::array<float, 3>, 8> corners {};
    CMatrix matrix;
    CMatrix inverse;
    std::uint32_t flag = 0;
};

// A placed 3-D model: position, rotation (degrees) and scale on the map, the animation state,
// the boxes the camera culls by and the tree of nodes holding the meshes. C3dActorV1 places
// first-generation models, C3dActorV2 second-generation ones. The world owns its instances;
// the loader's model thread may build and light one before handing it to the main thread,
// which alone touches it from then on.
class C3dActor {
public:
    C3dActor();
    virtual ~C3dActor();
    C3dActor(const C3dActor&) = delete;
    C3dActor& operator=(const C3dActor&) = delete;

    // Builds the node tree of the model, goes to time 0 and computes the bounds.
    virtual void Init(const C3dModelRes&) { }
    // The world matrix and its inverse from offset, scale, rotation y, x, z and position.
    virtual void UpdateMatrix();
    virtual void ComputeBounds() { }
    // Bakes the world's light into the nodes; ground may be null.
    virtual void Light(const float[3], const float[3], const float[3], const C3dGround15*) { }
    virtual void SetFrame(double) { }
    // One animation step by the clock.
    virtual void Animate() { }
    // Queues the model's triangles seen through viewMatrix; clip drops those off the screen.
    virtual void Render(const CMatrix&, bool) { }
    virtual C3dNode* FindNode(std::string_view) { return nullptr; }
    // The ray from the camera to the player passes the instance. Nothing is asked of it here:
    // it changes nothing and answers nothing.
    virtual void RayTest(const SRay&) { }
    virtual void SetAnimSpeed(float speed) { m_animSpeed = speed; }

    // Appends a copy of each of the model's volume boxes.
    void CopyVolumeBoxes(const std::vector<SVolumeBox>& boxes);

    void SetPosition(const std::array<float, 3>& position);
    void SetRotation(const std::array<float, 3>& degrees);
    void SetScale(const std::array<float, 3>& scale);
    void SetAnimType(std::int32_t type) { m_animType = type; }
    void SetAlphaByte(std::uint8_t alpha) { m_alpha = alpha; }

    const std::array<float, 3>& Position() const { return m_position; }
    const std::array<float, 3>& Rotation() const { return m_rotation; }
    const std::array<float, 3>& Scale() const { return m_scale; }
    const std::array<float, 3>& Offset() const { return m_offset; }
    const CMatrix& WorldMatrix() const { return m_matrix; }
    const CMatrix& InverseMatrix() const { return m_inverse; }
    bool IsTransformChanged() const { return m_transformChanged != 0; }
    const SOrientedBox& OrientedBox() const { return m_box; }
    const std::array<std::array<float, 3>, 8>& WorldCorners() const { return m_corners; }
    // min x, y, z, max x, y, z in the world.
    const std::array<float, 6>& WorldBox() const { return m_worldBox; }
    const std::vector<SVolumeBoxInstance>& VolumeBoxes() const { return m_volumeBoxes; }
    std::uint8_t AlphaByte() const { return m_alpha; }
    std::int32_t AnimType() const { return m_animType; }
    float AnimSpeed() const { return m_animSpeed; }
    std::int32_t Shading() const { return m_shading; }
    // The renderer's frame count when the camera last drew it.
    std::int32_t DrawStamp() const { return m_drawStamp; }
    void SetDrawStamp(std::int32_t stamp) { m_drawStamp = stamp; }

protected:
    // The bounds from the model box the roots span: the world corners and box, the oriented
    // box and the volume boxes. The generation has built its matrix from the box first.
    void FinishBounds(const std::array<float, 6>& box);
    // Whether scale flips the winding.
    bool IsMirrored() const;
    // The appends that both generations share after their start matrix.
    void AppendPlacement(CMatrix& m) const;

    std::array<float, 3> m_position {};
    std::array<float, 3> m_rotation {};
    std::array<float, 3> m_scale { 1.0f, 1.0f, 1.0f };
    std::array<float, 3> m_offset {};
    CMatrix m_matrix;
    CMatrix m_inverse;
    std::uint8_t m_transformChanged = 1;
    SOrientedBox m_box;
    std::array<std::array<float, 3>, 8> m_corners {};
    std::array<float, 6> m_worldBox {};
    std::int32_t m_drawStamp = -1;
    std::uint8_t m_alpha = 255;
    std::vector<SVolumeBoxInstance> m_volumeBoxes;
    std::int32_t m_animType = 2;
    float m_animSpeed = 0.0f;
    std::int32_t m_shading = 0;
};

// Degrees to radians with the constant the placement data was made with.
float PlacementRadians(float degrees);
