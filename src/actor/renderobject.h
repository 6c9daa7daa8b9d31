#pragma once

#include "3dlib/bodylayeractor.h"
#include "3dlib/charlayerquad.h"
#include "actor/instantvar.h"
#include "world/gameobject.h"
#include "world/serverid.h"

#include <array>
#include <cstdint>
#include <string>

class CActRes;
class CMatrix;
class CSprRes;
struct CSprClip;
struct CSprImg;

// The screen quad of one sprite clip (edges, reciprocal depths, colour, rotation, image). Left
// is the right edge of a mirrored clip.
using SSpriteQuad = SCharLayerQuad;

// The integer screen rectangle of a placed clip, which the drawing effects start from.
struct SClipRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
};

// Where the clips of one body draw land on screen: the anchor, the camera depth of the
// object's point and its projected 1/w, and the x shift of the sprite.
struct SBodyAnchor {
    float sx = 0;
    float sy = 0;
    float rhw = 0;
    float cameraZ = 0;
    float shiftX = 0;
};

// The two timed motion sequences: a step sequence through five chosen frames and a range
// sequence through the frames of one action (see ProcessMotion).
struct SMotionSequence {
    std::uint8_t seqAction = 0;
    std::uint8_t seqMotion = 0;
    std::array<std::uint8_t, 5> stepActions {};
    std::array<std::uint8_t, 5> stepMotions {};
    std::uint8_t seqLast = 0;
    std::uint8_t seqPeriod = 10;
    std::uint8_t endAction = 0;
    std::uint8_t endMotion = 0;
    std::uint8_t seqIndex = 0;
    std::int32_t rangeSeqOn = 0;
    std::int32_t seqLoop = 0;
    std::int32_t seqTimed = 0;
    std::int32_t seqFinished = 0;
    std::int32_t stepSeqOn = 0;
    std::int32_t seqCalls = 0;
    std::uint32_t seqEndTime = 0; // 0: untimed
};

// A world object drawn as sprite clips: one frame (motion) of one action of its action
// resource, placed at its position, with its shadow and the drawing effects its render flags
// switch on. Holds one reference on its sprite and action resources. Owned by the world's
// object list (CWorld); main thread only.
class CRenderObject : public CGameObject {
public:
    CRenderObject();
    ~CRenderObject() override;

    // A plain render object ends on its first step; the concrete classes step themselves.
    bool OnProcess() override { return false; }
    // Nothing unless visible; else the shadow, then the body.
    void Render(const CMatrix& viewMatrix) override;
    std::uint32_t ServerId() const override { return std::uint32_t(m_gid); }
    void SetServerIdListed(bool listed) override { m_gid.SetListed(listed); }
    std::array<float, 3> Position() const override { return m_pos; }

    // The direction 0..7 of a world angle as seen from the current camera (yaw 0 without a
    // game mode).
    virtual int GetViewDirection(float angle) const;
    // Files the box of the clips just drawn with the mouse picking; nothing here.
    virtual void RegisterPickBox(const SScreenBox& box, float sx, float sy);
    virtual void SetOffset(float x, float y);
    virtual void SetMotionDelay(int action, int ignored, int playMode);
    virtual void ProcessMotion();
    // The screen quad, depth and colour of one clip (layer n, scale g) at the anchor, with
    // extra offsets ox, oy; false when it lies off screen.
    virtual bool RenderBody(int layer, float scale, const CSprClip& clip, const CSprImg& image,
        const SBodyAnchor& anchor, int ox, int oy, bool lowSlant, SSpriteQuad& quad, SClipRect& rect);
    // Outline copies (flag 0x1000) with size step b and lift n.
    virtual void RenderOutline(const SSpriteQuad& clip, const SClipRect& rect, float shiftX,
        const std::uint32_t* palette, float sizeStep, float lift);
    // Echo copies (flag 0x200) queued with render flags r (none when r is 5); the clip turns
    // translucent white.
    virtual void RenderEcho(SSpriteQuad& quad, const SClipRect& rect, float shiftX, const std::uint32_t* palette,
        std::uint32_t renderFlags, float lift);
    // Jittered edges (flag 0x2000): each offset rand mod a - b.
    virtual void ShakeQuad(SSpriteQuad& quad, const SClipRect& rect, float shiftX, int range, int offset);

    // Resources: the previous one is released after the new one is taken, so the same name
    // keeps its resource alive. A missing file leaves the field null.
    void SetSprName(const std::string& name);
    void SetActName(const std::string& name);
    CSprRes* GetSprRes() const { return m_sprRes; }
    CActRes* GetActRes() const { return m_actRes; }
    // Null when there is no action resource.
    const char* GetActName() const;
    // Each argument other than -1 replaces that byte of the tint.
    void SetColor(int alpha, int red, int green, int blue);
    void LookAt(float x, float z);
    float GetDistance(float x, float z) const;
    float GetDistance3(float x, float y, float z) const;

    // Motions.
    void SetFrameDelay(float delay);
    void SetFrameDelayScaled(float factor);
    void SetStepSequence(const std::array<std::uint8_t, 5>& actions, const std::array<std::uint8_t, 5>& motions,
        bool timed, std::uint32_t durationMs, bool loop);
    void SetSeqPeriod(int n) { m_seq.seqPeriod = std::uint8_t(n); }
    void SetSeqEndIn(std::uint32_t ms);
    void PlayFrameSounds();

    // Drawing.
    void DrawShadow(const CMatrix& viewMatrix, float scale);
    void DrawBody(const CMatrix& viewMatrix, bool allowEventSprites);
    void DrawSpriteQuad(const SSpriteQuad& quad, const std::uint32_t* palette, std::uint32_t renderFlags,
        float shiftX, float shiftY) const;
    void DrawSpriteQuadTurned(SSpriteQuad quad, const std::uint32_t* palette, std::uint32_t renderFlags,
        float anchorX, float anchorY) const;
    void UpdateScreenPos(const CMatrix& viewMatrix);
    static void ExtendBox(SScreenBox& box, const SSpriteQuad& quad);

    // Drawing effects around one clip.
    std::uint32_t RenderClipEffects(SSpriteQuad& quad, const CSprClip& clip, const SClipRect& rect, float shiftX,
        const std::uint32_t* palette, std::uint32_t& renderFlags);
    void RenderPulse(const SSpriteQuad& clip, const SClipRect& rect, float shiftX, const std::uint32_t* palette);
    void RenderAfterClipEffects(SSpriteQuad& quad, const std::uint32_t* palette);
    void RenderFlashCopies(SSpriteQuad& quad, int red, int green, int blue, const std::uint32_t* palette);
    void ApplySizeEffects(float& scale) const;
    void ShiftForRotation(int layerKind, int& x, int& y, int* outX, int* outY) const;
    std::uint16_t GetFloatLift();

    // Fields, in the layout order of the object.
    std::array<float, 3> m_pos {};
    std::string m_paletteName;
    std::int32_t m_baseAction = 0;
    std::int32_t m_curAction = 0;
    std::int32_t m_curMotion = 0;
    std::int32_t m_soundAction = 0;
    std::int32_t m_soundMotion = 0;
    std::int32_t m_usePalette = 0;
    float m_dirAngle = 0;
    float m_scale = 1.0f;
    float m_shadowScale = 1.0f;
    float m_frameDelay = 1.0f; // 24-ms ticks per frame
    float m_screenScale = 1.0f;
    float m_onceLoops = 1.0f;
    float m_speedFactor = 1.0f;
    float m_attackSpeed = 1.0f;
    std::int32_t m_playMode = 0; // 0 loop, 1 once
    // The kind of the current action (kDeadActionKind while the actor lies dead).
    static constexpr std::int32_t kDeadActionKind = 3;
    std::int32_t m_actionKind = 0;
    std::int32_t m_prevActionKind = 0;
    std::int32_t m_spriteShiftX = 0;
    std::int32_t m_spriteRotation = 0;
    std::int32_t m_depthBias = 0;
    std::uint32_t m_highlightColor = 0xFFFF0000;
    std::uint32_t m_createTime = 0;
    std::uint32_t m_actionStartTime = 0;
    std::uint32_t m_savedColor = 0;
    std::uint32_t m_overrideColor = 0;
    std::uint32_t m_tint = 0xFFFFFFFF; // ARGB
    std::uint8_t m_lyingFlat = 0;
    std::uint8_t m_motionDone = 0;
    std::uint8_t m_motionHeld = 0;
    std::uint8_t m_highlighted = 0;
    std::uint8_t m_visible = 1;
    std::uint8_t m_bodyVisible = 1;
    std::uint8_t m_screenDepth = 0;
    std::uint8_t m_tintLocked = 0;
    std::uint8_t m_shadowVisible = 0;
    std::uint8_t m_pickable = 0;
    std::int32_t m_effectGate = 0;
    // The screen point of the anchor, held to the screen pixel range (screenpixels.h).
    std::int32_t m_screenX = 0;
    std::int32_t m_screenY = 0;
    std::uint8_t m_groundLit = 1;
    SMotionSequence m_seq;
    std::uint32_t m_renderFlags = 0;
    std::uint8_t m_drawnOnce = 1;
    std::uint8_t m_blinkToggle = 0;
    std::uint8_t m_pulsePhase = 0;
    std::uint8_t m_echoPhase = 0;
    std::uint8_t m_shrinkIndex = 0;
    std::uint8_t m_growIndex = 0;
    std::uint8_t m_copyAlpha = 0;
    std::int16_t m_effectCounter = 0;
    std::uint8_t m_flashCounter = 0;
    // The low byte of the frame of an effect that set bit 0x8000; that bit has no look, so no
    // drawing reads it.
    std::uint8_t m_frameLowByte = 0;
    std::int16_t m_floatAngle = 0;
    std::uint8_t m_floatLift = 0;
    // The colour code of the object's chat balloon and signs: the font value of the appearance
    // and name-font packets.
    std::int16_t m_chatColor = 0;
    std::int32_t m_spriteJob = 0;
    CServerId m_gid;
    std::uint8_t m_holdPose = 0;
    CInstantVar m_instantVar;
    std::uint32_t m_renderListFlags = 0;

protected:
    // Plays a frame's sound event, placed relative to the own player.
    virtual void PlayEventSound(const std::string& waveName) const;
    // Plays a sound heard from straight above the listener (centred), at a height offset.
    virtual void PlayFlatSound(const std::string& waveName, float height) const;
    // The frame ticks (24 ms) since the action started.
    float ElapsedTicks() const;
    // The colour of a clip under the tint and the ground light.
    std::uint32_t ClipColor(const CSprClip& clip) const;
    // The palette a clip is drawn with: the object's palette file while it uses one and the
    // file exists, else the sprite's own.
    const std::uint32_t* BodyPalette(const CSprRes& sprite) const;
    // Queues a placed clip with its drawing effects: straight or turned about the anchor.
    void QueueClip(SSpriteQuad& quad, const std::uint32_t* palette, std::uint32_t renderFlags,
        const SBodyAnchor& anchor) const;
    // One expanded white or coloured copy of the clip.
    SSpriteQuad ExpandedCopy(const SSpriteQuad& clip, const SClipRect& rect, float shiftX, float m) const;

private:
    // Shows the sequence's frame (the end frame once it finished; then an untimed sequence is
    // over) and ends a timed sequence whose end time came. False for an untimed sequence,
    // which steps no further.
    bool ShowSequenceFrame(
        std::uint32_t now, int direction, std::uint8_t endAction, std::uint8_t endMotion, std::int32_t& sequenceOn);
    void ProcessStepSequence(std::uint32_t now, int direction);
    void ProcessRangeSequence(std::uint32_t now, int direction);
    void PlayFrameEvent(const CActRes& act, int action, int motion) const;

    CSprRes* m_sprRes = nullptr; // one reference held
    CActRes* m_actRes = nullptr; // one reference held
    // The shadow pair, taken at the first shadow draw so that drawing does no name look-ups;
    // one reference each held.
    CSprRes* m_shadowSpr = nullptr;
    CActRes* m_shadowAct = nullptr;
    std::string m_actName;
};

// A world angle as seen from the current camera (-yaw - angle), brought into [0, 360); an
// angle that is not finite counts as 0, and yaw 0 without a camera.
float CameraRelativeAngle(float angle);

// The size factor of the shrink effect (render flag 0x10) at a size index.
float ShrinkFactor(int index);

// Length L of the drawing effects in screen pixels: L x 400 / camera distance.
float EffectUnits(float length);
