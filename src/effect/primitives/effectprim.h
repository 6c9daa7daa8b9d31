#pragma once

#include "3dlib/matrix.h"
#include "3dlib/renderprim.h"
#include "3dlib/texture.h"
#include "actor/actorrecords.h"
#include "actor/renderobject.h"
#include "effect/effectlimits.h"
#include "effect/primitives/primmaster.h"
#include "effect/primitives/primrecords.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

struct SPrimActorView;
class CRenderer;

// Four corner points (x, y, z).
struct SPrimQuad {
    std::array<std::array<float, 3>, 4> p {};

    bool operator==(const SPrimQuad&) const = default;
};

// One of the four part records a kind draws from; the kinds give the fields their roles.
struct SPrimPart {
    std::uint8_t state = 0; // 0 off, 1 on; kinds 0 and 16 use letters as sub-modes
    std::uint8_t state2 = 0;
    std::int16_t alpha = 0;
    std::int16_t yaw = 0;
    std::int16_t spin = 0;
    float size = 0;
    std::int32_t age = 0;
    std::int16_t index = 0;
    std::array<float, kPrimPartParams> params {};
    std::array<std::uint8_t, kPrimPartBytes> bytes {};
    std::int16_t shortParam = 0;
    float param = 0;
    SPrimQuad quad;
    // The exact actor id a kind aims this part at; 0: the kind's float id field is used.
    std::uint32_t targetId = 0;

    bool operator==(const SPrimPart&) const = default;
};

// One instance copy of the primitive's state (trails, repeated shapes).
struct SPrimInstance {
    std::array<float, 3> pos {};
    SPrimQuad quad;
    float radius = 0;
    float scale = 0;
    float angle = 0;
    CMatrix matrix;
    int red = 0;
    int green = 0;
    int blue = 0;
    float alpha = 0;
    std::uint32_t color = 0;
};

using SPrimTriangle = STriangle;

// A triangle record as it is made: kinds that name no blend pair still queue into the
// custom-blend list, which applies the record's pair, so plain alpha blending rather than
// whatever the last draw left.
const SPrimTriangle& FreshPrimTriangle();
// An instance record as it is made: all zero.
const SPrimInstance& FreshPrimInstance();

// Hands out the triangle records of one drawing in order: null once kPrimTriangleCount are used,
// so no draw writes past them whatever its recipe asks.
class SPrimTriangleCursor {
public:
    SPrimTriangle* Next() { return m_used < kPrimTriangleCount ? &m_records[std::size_t(m_used++)] : nullptr; }
    int Used() const { return m_used; }
    void Rewind(int used = 0) { m_used = used; }
    // Record `index` (0 to kPrimTriangleCount - 1); a reusing kind queues the last drawing's
    // records again.
    const SPrimTriangle& Record(int index) const { return m_records[std::size_t(index)]; }
    SPrimTriangle& Record(int index) { return m_records[std::size_t(index)]; }

private:
    CPrimRecords<SPrimTriangle, kPrimTriangleCount, FreshPrimTriangle> m_records;
    int m_used = 0;
};

// The look of one quad handed to EmitQuad.
struct SQuadLook {
    int alpha = 255;
    int blendMode = 1; // 10: source one, dest zero; 99: alpha blending; 0: additive
    int textureSlot = 0;
    bool absolute = false; // false: the points are offsets from m_pos
    int red = 255;
    int green = 255;
    int blue = 255;
    float vA = 0;
    float vB = 1;
    float u0 = 0;
    float u1 = 1;
    int depthMode = 0; // 1 in front, 2 biased towards the viewer, 3 upright card
};

// A deferred launch of an effect on an actor, asked for while drawing and carried out at the
// start of the next step (nothing may be added to the world while it is drawn).
struct SPrimLaunchRequest {
    std::uint32_t aid = 0;
    int effectId = 0;
    SEffectTargetRecord target;
    // The parameter triple sent with the start message; none: a null pointer.
    std::optional<std::array<float, 3>> param;
};

// One primitive of a scripted effect: a small animated drawing (screen quad, ring, strip,
// sprite and so on) whose kind (0..173) selects its step and draw through the kind table. Its
// master launches it, sets its fields and lists it; the world's object list owns it and deletes
// it when OnProcess returns false. Main thread only.
//
// The renderer keeps pointers into the triangle records until DrawScene, so a primitive is
// neither copied nor moved, and it may only be deleted while the renderer's lists hold none of
// its records: inside the world's step walk (after the last DrawScene and before this frame's
// Render), or after ResetLists.
//
// m_scale, m_renderFlags and m_frameDelay below hide CRenderObject's fields of the same names
// (sprite scale, drawing-effect bits, 24-ms frame delay); primitive code reaches the base's
// only qualified (CRenderObject::m_scale is the on-top card scale).
class CEffectPrim : public CRenderObject {
public:
    CEffectPrim();
    ~CEffectPrim() override;
    CEffectPrim(CEffectPrim&&) = delete;
    CEffectPrim& operator=(CEffectPrim&&) = delete;
    // Primitives that exist now, for the launch log's leak check.
    static std::size_t LiveCount() { return s_liveCount; }

    // Links the master and sets the kind, the launch offset and the anchor at the master.
    void Init(IPrimMaster* master, int kind, float dx, float dy, float dz);
    // Copies the state into the first m_instanceCount (1..50) instance records.
    void SetupInstances();
    // AMSG_EFFECTS_DETACH_ALL with value 0: the master is gone, the next step ends the
    // primitive. Every other message is ignored.
    std::intptr_t SendMsg(CGameObject* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    // One logic step (or a frame without one); false when the primitive has ended.
    bool OnProcess() override;
    // Queues this frame's triangles.
    void Render(const CMatrix& viewMatrix) override;
    // Whether the primitive is drawn this frame (master, effect option and owner visibility).
    bool ShouldDraw() const;

    // Textures: one use held per texture for the primitive's life. m_frameCount becomes the
    // number of slots; a slot outside them reads as null.
    void SetTextures(const std::vector<CTexture*>& textures);
    void SetTexture(int slot, CTexture* texture);
    CTexture* TextureAt(int slot) const;
    // Whether the slot is one of the m_frameCount slots; it may hold no texture, and a quad
    // drawn from it is then untextured.
    bool HasTextureSlot(int slot) const { return slot >= 0 && slot < m_frameCount; }

    // Frame advance after a kind's step; false when a non-looping animation ended.
    bool AdvanceTextureFrame();
    bool AdvanceSpriteFrame();
    // The master's colour override for each channel that has one; the others keep their value.
    void GetMasterColor(std::uint8_t& red, std::uint8_t& green, std::uint8_t& blue) const;
    // The alpha step that ends most kinds' steps: key lists, ping-pong, fade-outs, m_color.
    void UpdateAlpha();
    // Shifts the instance records down one place and puts the current state in record 0.
    void PushTrail();
    // Two triangles for a quad p0..p3 (triangles p0 p1 p2 and p3 p2 p0).
    void EmitQuad(const SPrimQuad& points, const CMatrix& view, const SQuadLook& look);
    // Two triangles coloured by the preset number in m_scale, with u from a texture column.
    void EmitPresetQuad(int column, int alpha, const SPrimQuad& offsets, const CMatrix& view, int textureSlot);
    // Part 0's yaw and part 1's yaw become the camera-facing angles.
    void StoreCameraAngles();
    // The checked flat view of a part's quad: n = 0..11 is point n / 3, axis n % 3.
    float& QuadValue(int part, int n);
    // The actor a part aims at: its exact id when set, else the id carried as a float.
    void SetPartTargetId(int part, std::uint32_t aid);
    std::uint32_t PartTargetAid(int part, float idAsFloat) const;
    std::optional<SPrimActorView> PartTarget(int part, float idAsFloat) const;
    // Asks for a launch on behalf of a part; the next OnProcess starts it. A later request of
    // the same part before then replaces it. A part launches at most once per logic step:
    // requests made after its launch are dropped until the next step has run.
    void RequestDrawLaunch(int part, const SPrimLaunchRequest& request);

    // Rotates four points about X by pitch, then about Y by yaw (whole degrees).
    static void RotateQuad(SPrimQuad& quad, int yaw, int pitch);
    // A fresh vertex projected from a world point.
    static D3DTLVERTEX MakeVertex(const CMatrix& view, const std::array<float, 3>& point);
    // origin + (side cosY - dist cosE sinY, dist sinE, side sinY + dist cosE cosY).
    static std::array<float, 3> PolarOffset(int side, int dist, float sinE, float cosE, float sinY, float cosY,
        const std::array<float, 3>& origin);
    // A wobble oscillator: value a moves toward target b by `up` (at most 359) or `down` (not
    // below 0); past the target a new random target is drawn on the other side.
    static void StepWobble(float& value, float& target, float up, float down);

    // Draws shared by several part-record kinds; one record counter serves all four parts.
    // Each live part as a ring band of 20 preset quads about m_pos: inner circle of radius
    // `param`, edge j of length params[j] tilted by `shortParam`, over `spin` degrees from
    // `index`. A size of exactly 6.001 lifts the band by 2, 24.001 by 1. An arc below 20
    // degrees draws nothing for that part (its angular step would be 0).
    void DrawRingBands(const CMatrix& view);
    // The same with 10 quads, no lift, and quad[0] x and z (turned by part 2's yaw) added when
    // quad[0] y is exactly 1234.5; an arc below 10 degrees draws nothing.
    void DrawRingBandsCoarse(const CMatrix& view);
    // Each live part as a flat square at height params[0], breathing with `shortParam`, tinted
    // by the look in m_scale.
    void DrawPartSquares(const CMatrix& view);

    // Camera-facing glows that wander about the primitive (kinds 111, 115 and 130); each step
    // first stores the camera-facing angles and takes the master's position.
    void StepDriftingTriplets();
    void StepFlyingTriplets();
    void StepWanderingQuartets();
    void DrawGlowTriplets(const CMatrix& view);
    void DrawGlowQuartets(const CMatrix& view);
    // A glow circling the master (kind 138), the same with four bubbles (kind 145) and four
    // rising bubbles (kind 132).
    void StepOrbitingGlow();
    void StepOrbitingGlowBubbles();
    void StepRisingBubbles();
    void DrawOrbitingGlow(const CMatrix& view);
    void DrawOrbitingGlowBubbles(const CMatrix& view);
    void DrawRisingBubbles(const CMatrix& view);

    // Queues a filled triangle record under m_renderFlags, or under the flags given; one that
    // cannot change a pixel (IsTriangleUnseen) is left out.
    void Queue(SPrimTriangle& triangle);
    void Queue(SPrimTriangle& triangle, std::uint32_t renderFlags);
    // The alpha ping-pong of UpdateAlpha (flag 0x80): the alpha speed turns at either bound.
    void PingPongAlpha();
    // Draws the sprite's current frame at every used instance record (trails of afterimages).
    void DrawSprites(const CMatrix& view);

    IPrimMaster* Master() const { return m_master; }
    SPrimTriangleCursor& Triangles() { return m_cursor; }
    // The records of this frame's drawing, for tests.
    const SPrimTriangle& Triangle(int index) const { return m_cursor.Record(index); }
    int TrianglesUsed() const { return m_cursor.Used(); }

    // Fields, in declaration order of the design; "per kind" fields get their roles from the
    // kinds.
    int m_modeFlag = 0;
    int m_launchState = 0;
    int m_arrived = 0;
    int m_alphaSpeedKeys = 0;
    int m_alphaValueKeys = 0;
    int m_radiusKeys = 0;
    int m_fadingOut = 0;
    CMatrix m_matrix;
    CMatrix m_matrix2;
    std::uint32_t m_color = 0xFFFFFFFF;
    int m_renderFlags = 1;
    std::uint8_t m_useRenderFlags = 0;
    int m_flipPeriod = 0;
    int m_kind = 0;
    int m_stepParam = 0;
    int m_keyIndex = 0;
    std::uint32_t m_flags = 0;
    int m_counter = 0;
    int m_duration = 100;
    int m_frameDelay = 4;
    int m_threshold = -1;
    int m_fadeOutFrame = -1;
    int m_instanceCount = 1;
    int m_colorStepCount = 0;
    int m_keyFrame = -1;
    int m_frameCount = 1;
    int m_intParam = 0;
    int m_colorStepPeriod = 0;
    int m_red = 255;
    int m_green = 255;
    int m_blue = 255;
    int m_redSpeed = 0;
    int m_greenSpeed = 0;
    int m_blueSpeed = 0;
    std::uint8_t m_loopFrames = 1;
    std::vector<float> m_keyFrames;
    std::vector<float> m_keyValues;
    std::vector<float> m_keyValues2;
    float m_segmentAngle = 36.0f;
    std::array<float, 3> m_axis {};
    float m_pendingSpeed = kPendingMarker;
    float m_pendingAccel = kPendingMarker;
    std::array<float, 3> m_pendingVec {};
    std::array<float, 3> m_pendingVecSpeed {};
    float m_speed = 0;
    float m_accel = 0;
    float m_pendingWidthAccel = kPendingMarker;
    float m_pendingWidthSpeed = kPendingMarker;
    float m_pendingHeightSpeed = kPendingMarker;
    float m_pendingHeightAccel = kPendingMarker;
    float m_alphaMax = 254.0f;
    float m_alphaMin = 0;
    float m_v0 = 0;
    float m_v1 = 1.0f;
    float m_valueA = 0;
    float m_valueASpeed = 0;
    float m_valueB = 0;
    float m_valueC = 0;
    float m_valueBSpeed = 0;
    float m_valueCSpeed = 0;
    float m_valueBAccel = 0;
    float m_valueCAccel = 0;
    float m_angle = 0;
    float m_pitch = 0;
    float m_roll = 0;
    float m_scale = 1.0f;
    float m_floatParamA = 0;
    float m_floatParamB = 0;
    float m_alpha = 254.0f;
    float m_alphaSpeed = 0;
    float m_fadeOutFactor = 1.0f;
    float m_angleSpeed = 0;
    float m_pitchSpeed = 0;
    float m_rollSpeed = 0;
    float m_angleAccel = 0;
    float m_pitchAccel = 0;
    float m_rollAccel = 0;
    float m_radius = 0;
    float m_radiusSpeed = 0;
    float m_radiusAccel = 0;
    float m_width = 0;
    float m_widthSpeed = 0;
    float m_widthAccel = 0;
    float m_height = 0;
    float m_heightSpeed = 0;
    float m_heightAccel = 0;
    float m_heightMax = 100.0f;
    std::array<float, 3> m_vec {};
    std::array<float, 3> m_base {};
    std::array<float, 3> m_offset {};
    std::array<float, 3> m_baseOffset {};
    std::array<float, 3> m_jitter {};
    std::array<float, 3> m_vecSpeed {};
    SPrimQuad m_quad;
    std::array<SPrimPart, kPrimPartCount> m_part {};
    CPrimRecords<SPrimInstance, kPrimInstanceCount, FreshPrimInstance> m_instances;
    // The magic circle's ground texture (kind 112), held from its first draw for the
    // primitive's life.
    CTextureUse m_groundTexture;

    // The instance records a loop may touch: m_instanceCount within 1..50.
    int ClampedInstanceCount() const;

private:
    // The packed colour of an alpha and the current channels.
    std::uint32_t ChannelColor(float alpha) const;
    // Carries out the launches the last drawing asked for.
    void RunDrawLaunches();
    // The blend override of a linked master; -1 without one.
    int MasterDestBlend() const;
    // Whether an actor of the owner's checks keeps its effects hidden.
    bool IsActorHidden(const SPrimActorView& actor) const;
    // Everything a kind whose row reuses its draw reads while drawing: while it stays the
    // same, the records of the last drawing are queued again instead of being made anew.
    struct SDrawInputs {
        std::array<SPrimPart, kPrimPartCount> parts;
        std::array<float, 3> pos;
        float scale;
        int renderFlags;
        const IPrimMaster* master;
        std::array<int, 4> colorOverride;
        const CTexture* texture;
        std::array<float, 12> view;
        const CRenderer* renderer;
        int screenWidth;
        int screenHeight;

        bool operator==(const SDrawInputs&) const = default;
    };
    SDrawInputs DrawInputs(const CMatrix& view) const;
    // Queues the first `used` records of the last drawing again.
    void RequeueRecords(int used);

    // What both emitters write into their two triangles.
    struct SQuadFill {
        CTexture* texture = nullptr;
        std::uint32_t color = 0;
        std::uint32_t srcBlend = 5;
        std::uint32_t destBlend = 6;
        float u0 = 0, u1 = 1, vA = 0, vB = 1;
        int depthMode = 0;
    };
    // Takes two records, fills them from the world corners and queues them.
    void FillQuadTriangles(const SPrimQuad& corners, const CMatrix& view, const SQuadFill& fill);
    // outerVertex marks the vertices of corners p0 and p3 (the upright card's one side).
    void ApplyDepthMode(
        SPrimTriangle& triangle, int depthMode, const CMatrix& view, const std::array<bool, 3>& outerVertex) const;

    IPrimMaster* m_master = nullptr;
    std::vector<CTextureUse> m_textures;
    SPrimTriangleCursor m_cursor;
    // What the last drawing of a reusing kind read; empty after any other drawing or none.
    std::optional<SDrawInputs> m_lastDrawInputs;
    std::array<std::optional<SPrimLaunchRequest>, kPrimPartCount> m_launches {};
    // Parts that launched since the last logic step.
    std::array<bool, kPrimPartCount> m_launchedThisStep {};
    static inline std::size_t s_liveCount = 0;
};
