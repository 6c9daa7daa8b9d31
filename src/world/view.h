#pragma once

#include "3dlib/matrix.h"
#include "world/3dground.h"
#include "world/cellmark.h"
#include "world/viewfrustum.h"

#include <array>
#include <cstdint>
#include <optional>
#include <random>

class CWorld;

// What the game mode tells the camera before each update and drawing: the default camera
// distance its sprite sizes are made for, the ground cell under the cursor with the colour
// of its marker (hidden on request), the cell a marking window outlines and the square of
// cells an area marking outlines, if any.
struct SViewInputs {
    float defaultDistance = 300.0f;
    std::int32_t cursorCellX = 0;
    std::int32_t cursorCellY = 0;
    std::uint32_t cursorColor = 0xFFFFFFFFu;
    bool hideCursorMarker = false;
    std::optional<SCellMark> markedCell;
    std::optional<SCellMark> markedArea;
};

// The ground cells drawn in the last frame (least x and y, greatest x and y): reset to
// (999, 999, 0, 0) at the start of every world drawing. Main thread only.
extern SCellRect g_visibleGroundCells;

// The camera of the game view. It follows the world's player: each update moves the look-at
// point, the angles and the distance a tenth of the way to their destinations, adds the screen
// shake, places the eye above the ground and builds the view matrix; each drawing culls the
// world's model tree with six planes and draws the visible models and ground cells, the cell
// markers, the objects and the effects. Owned by the game mode with the world it shows; main
// thread only. Angles in degrees, y grows downwards (pitch -45 looks down).
class CView {
public:
    // jitter: the random source of the shake (seeded by tests).
    explicit CView(std::uint32_t jitterSeed = std::random_device {}());
    virtual ~CView();
    CView(const CView&) = delete;
    CView& operator=(const CView&) = delete;

    // Pitch -45, yaw 0, distance 300, look-at point at the origin, up (0, 1, 0); destinations
    // the same.
    virtual void Reset();
    virtual void OnExit() { }
    // stepRan: a logic step ran in this frame; only then do the visible models animate.
    virtual void Render(bool stepRan);
    virtual void Update();

    void SetWorld(CWorld* world) { m_world = world; }
    CWorld* World() const { return m_world; }
    void SetInputs(const SViewInputs& inputs) { m_inputs = inputs; }
    const SViewInputs& Inputs() const { return m_inputs; }

    void SetDestinationYaw(float yaw) { m_destYaw = yaw; }
    void SetDestinationPitch(float pitch) { m_destPitch = pitch; }
    void SetDestinationDistance(float distance) { m_destDistance = distance; }
    void AddDestinationYaw(float delta) { m_destYaw += delta; }
    // Places the camera at once: the current value and its destination both take the value.
    void PlaceLookAt(const std::array<float, 3>& point) { m_lookAt = m_destLookAt = point; }
    void PlaceYaw(float yaw) { m_yaw = m_destYaw = yaw; }
    void PlacePitch(float pitch) { m_pitch = m_destPitch = pitch; }
    void PlaceDistance(float distance) { m_distance = m_destDistance = distance; }
    // kind 0 lasts 650 ms, kind 1 200 ms, any other kind that many ms; replaces a running
    // shake.
    void StartShake(bool active, std::int32_t kind, float amplitude1, float amplitude2, float amplitude3);
    void SetShakeAmplitudes(float amplitude1, float amplitude2, float amplitude3);

    // The unit vector from the eye to the look-at point.
    void GetLookVector(float out[3]) const;
    // The unit vector from the look-at point to the eye: GetLookVector negated.
    void GetLookDirection(float out[3]) const;

    float Pitch() const { return m_pitch; }
    float Yaw() const { return m_yaw; }
    float Distance() const { return m_distance; }
    float DestinationYaw() const { return m_destYaw; }
    float DestinationPitch() const { return m_destPitch; }
    float DestinationDistance() const { return m_destDistance; }
    const std::array<float, 3>& LookAt() const { return m_lookAt; }
    const std::array<float, 3>& Eye() const { return m_eye; }
    const std::array<float, 3>& Up() const { return m_up; }
    // The up vector of the view matrix; (0, -1, 0) turns the picture upside down.
    void SetUp(const std::array<float, 3>& up) { m_up = up; }
    const CMatrix& ViewMatrix() const { return m_viewMatrix; }
    const CMatrix& InverseViewMatrix() const { return m_inverseViewMatrix; }
    bool IsShaking() const { return m_shakeActive; }
    std::uint32_t ShakeDurationMs() const { return m_shakeDurationMs; }
    const SViewFrustum& Frustum() const { return m_frustum; }

private:
    void UpdateSpriteFactors();
    void StepShake();
    void BuildFrustum();
    void DrawLeaf(SWorldTreeNode& leaf, bool partly, bool animate, std::uint32_t frame);

    float m_shakeAmplitude[3] {};
    bool m_shakeActive = false;
    std::uint32_t m_shakeStartMs = 0;
    std::uint32_t m_shakeDurationMs = 0;
    // Alternates every shake frame of the process, across shakes and cameras (one per map).
    static inline float s_shakeSign = 1.0f;
    bool m_frameDrawn = false; // a drawing ran since the last shake frame

    std::array<float, 3> m_lookAt {};
    float m_pitch = 0.0f;
    float m_yaw = 0.0f;
    float m_distance = 0.0f;
    std::array<float, 3> m_destLookAt {};
    float m_destPitch = 0.0f;
    float m_destYaw = 0.0f;
    float m_destDistance = 0.0f;
    std::array<float, 3> m_eye {};
    std::array<float, 3> m_up {};
    CMatrix m_viewMatrix;
    CMatrix m_inverseViewMatrix;
    SViewFrustum m_frustum;
    CWorld* m_world = nullptr;
    SViewInputs m_inputs;
    std::mt19937 m_jitter;
};
