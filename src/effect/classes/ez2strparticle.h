#pragma once

#include "effect/particle.h"
#include "resource/strfile.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CEZeffectRes;
class CMatrix;

// A particle that plays one effect clip (".str"): a layered key-frame animation on a 640 x 480
// canvas whose centre is anchored at the particle's projected position, stepped once per logic
// step. It holds one reference on its clip until the clip is replaced or the particle is reset
// or given back.
class CEZ2STRParticle : public CParticle {
public:
    static constexpr std::uint32_t kKind = 2;
    // Milliseconds a logic step counts for start delays and life times.
    static constexpr int kStepMs = 16;

    CEZ2STRParticle() = default;
    ~CEZ2STRParticle() override;

    void ResetParticle() override;
    void ReleaseHeld() override;

    // Loads a clip (giving back the one held) and restarts; a name that cannot be loaded
    // leaves no clip.
    void SetFile(std::string_view name);
    // Back to frame 0 of the clip; nothing without one.
    void Restart();
    // One frame of playback, the offset added to the projected anchor in screen pixels. False
    // without a clip or when the playback has just ended (m_life is then -1).
    bool Step(float dx, float dy, float dz);
    // Draws the visible layers (never layer 0).
    void Render(const CMatrix& view);
    void RenderLayer(int layer, const SStrKeyFrame& state, const CMatrix& view, int index);
    // Runs Step(0, -80, 0) frame count x fraction times at once (at most kMaxSkipSteps).
    void SkipFraction(float fraction);
    // Drops the clip and puts every counter, flag and layer array back to its start.
    void ResetPlayback();

    const CEZeffectRes* Clip() const { return m_clip; }
    const std::string& FileName() const { return m_fileName; }
    const std::string& Folder() const { return m_folder; }
    std::int32_t Frame() const { return m_frame; }
    bool IsLayerVisible(int layer) const
    {
        return layer >= 0 && std::size_t(layer) < m_layers.size() && m_layers[std::size_t(layer)].visible;
    }
    // The state of a layer of the clip played (layer below the clip's layer count).
    const SStrKeyFrame& LayerState(int layer) const { return m_layers[std::size_t(layer)].state; }

    static constexpr int kMaxSkipSteps = 10000;

    bool m_endless = false;
    bool m_playTimeActive = false;
    // Milliseconds of play left while a life time is active (kStepMs per step).
    std::int32_t m_playTimeLimit = 0;
    // Further passes after the first when no life time is active.
    std::int32_t m_repeatCount = 0;
    // Milliseconds before playback begins.
    std::int32_t m_startDelay = 0;
    // Extra rotation in degrees about the projected point; only values above 0 act.
    float m_clipRotation = 0;
    float m_clipScale = 1.0f;
    float m_alphaFactor = 1.0f;
    bool m_adjustSize = false;
    // The actor whose body size scales the quads when m_adjustSize is set.
    std::int32_t m_sizeOwnerId = 0;
    float m_anchorX = 0;
    float m_anchorY = 0;

private:
    // What playback keeps of one layer of the clip.
    struct SLayerPlayback {
        bool visible = false;
        int key = 0;
        SStrKeyFrame state;
    };

    void GiveBackClip();
    int LayerCount() const;

    CEZeffectRes* m_clip = nullptr;
    int m_layersFinished = 0;
    int m_layersToFinish = 0;
    // As many as the most layers of the clips played since the last reset: a pooled particle
    // of a one-layer clip stays small (a grid of ground skills keeps a thousand of them).
    std::vector<SLayerPlayback> m_layers;
    std::int32_t m_frame = 0;
    std::string m_fileName;
    std::string m_folder;
};

// A clip particle from its pool at a position with render flags 5, playing `fileName` (looping
// with endless); null without a pool or memory. With the minimal-effect mode on, `fileName` is
// taken from the "mineffect\" folder where minimalVariant is set.
CEZ2STRParticle* AllocClipParticle(
    const std::array<float, 3>& position, std::string_view fileName, bool endless, bool minimalVariant = false);
