/*
 * Stands in for a player while its sprite layers are drawn, and logs the result. A test sets the
 * public state fields and calls LoadLayers, after which the getters answer from those fields.
 * RenderBody turns a clip and its image into a quad and hides the clip's red value in the colour;
 * the draw calls read it back through LayerTag, so the logs tell which clip was drawn. Hooks that
 * would alter a quad do nothing, which keeps positions and depths predictable.
 */
#pragma once

#include "3dlib/actres.h"
#include "3dlib/bodylayeractor.h"
#include "3dlib/charlayerquad.h"
#include "3dlib/sprres.h"
#include "resource/resmgr.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

inline std::uint8_t LayerTag(const SCharLayerQuad& quad)
{
    // The narrowing drops the alpha above the red byte: 0xFF070000 shifts to 0xFF07 and becomes 7.
    return std::uint8_t(quad.color >> 16);
}

// Holds copies, so the caller may reuse its quad for the next layer.
struct SQueuedLayer {
    std::uint8_t tag;
    int blendFlags;
    float wBottom;
    float wTop;
};

// A player whose layer resources are given to it (LoadLayers fetches "<prefix><kind>.spr"
// and ".act" once); it places each layer quad at the screen position plus the offsets and
// records what the drawer asks of it. The red byte of a quad's colour is its clip's.
class FakeBodyActor final : public IBodyLayerActor {
public:
    std::array<float, 3> Position() const override { return { 0, 0, 0 }; }
    int Job() const override { return job; }
    int DisplayJob() const override { return displayJob; }
    int Sex() const override { return 1; }
    int HairTurn() const override { return hairTurn; }
    // Rounds down to the start of a group of eight actions: 19 gives 16.
    int BaseAction() const override { return action - action % 8; }
    int Action() const override { return action; }
    int Frame() const override { return frame; }
    // Valid for kinds 2 to 4 only, which map to views 0 to 2; the index is not checked.
    int HeadgearView(int kind) const override { return views[std::size_t(kind - 2)]; }
    int GarmentView() const override { return garment; }
    int BodyPalette() const override { return 0; }
    int HeadPalette() const override { return 0; }
    std::string BodyPaletteName() const override { return {}; }
    std::string HeadPaletteName() const override { return {}; }
    std::string ImfName() const override { return imfName; }
    bool IsWeaponHidden() const override { return weaponHidden; }
    bool IsGarmentLayer() const override { return garmentLayer; }
    bool TracksScreenBox() const override { return true; }
    std::uint32_t EffectState() const override { return 0; }
    int IntSize() const override { return 1; }
    float SizeFactor() const override { return 1; }
    void SetSizeValue(float value) override { sizeValue = value; }
    float SizeValue() const override { return sizeValue; }
    std::uint32_t AnimationClockMs() const override { return 0; }
    // Null until LoadLayers has run; kinds 0 to 8 are valid here and in GetLayerAct.
    CSprRes* GetLayerSprite(int kind) const override { return sprites[std::size_t(kind)]; }
    CActRes* GetLayerAct(int kind) const override { return acts[std::size_t(kind)]; }
    // The prefix "a" fetches a0.spr and a0.act up to a8.spr and a8.act. The pointers come from the
    // resource manager and are not released here; a second call replaces them.
    void LoadLayers(const std::string& prefix)
    {
        for (std::size_t kind = 0; kind < sprites.size(); ++kind) {
            sprites[kind] = InstanceCResMgr().GetAs<CSprRes>(prefix + std::to_string(kind) + ".spr");
            acts[kind] = InstanceCResMgr().GetAs<CActRes>(prefix + std::to_string(kind) + ".act");
        }
    }
    // Empties the four logs only. The counters, the last box, the message value, the size value
    // and the rendered flag carry over, so a test that reuses the actor must reset those itself.
    void Clear()
    {
        queued.clear();
        overlays.clear();
        events.clear();
        garmentPasses.clear();
    }
    // The kind is ignored: whichever act is passed in is read at the current action and frame. The
    // three int references keep the values the caller gave them.
    const CMotion* GetLayerMotion(int, const CActRes& act, int&, int&, int&) override
    {
        return &act.GetMotion(action, frame);
    }
    int GetSingleSpriteId() const override { return singleSprite; }
    void DrawAsSingleSprite(const SBodyLayerFrame&) override { ++singleSpriteDraws; }
    void DrawGarmentOnTop(int pass, SBodyLayerFrame&) override { garmentPasses.push_back(pass); }
    void ApplyStateScale(float&) override { }
    // Puts the top left corner at the screen position plus offset and clip position, with the
    // image's full size and no scaling. Depth follows the layer count: layer 3 gets 0.13 at the
    // bottom and 0.131 at the top, and the 0.01 step exceeds that 0.001 gap, so consecutive layers
    // keep distinct depths.
    bool RenderBody(int, const SBodyLayerFrame& f, const CSprClip& clip, const CSprImg& image, int dx, int dy,
        SCharLayerQuad& quad) override
    {
        quad.left = f.screenX + float(dx + clip.x);
        quad.top = f.screenY + float(dy + clip.y);
        quad.right = quad.left + float(image.FullWidth());
        quad.bottom = quad.top + float(image.FullHeight());
        quad.wBottom = 0.1f + 0.01f * float(f.layerCount);
        quad.wTop = quad.wBottom + 0.001f;
        quad.color = std::uint32_t(clip.alpha) << 24 | std::uint32_t(clip.red) << 16;
        return true;
    }
    void AdjustItemLayerDepth(int, SCharLayerQuad&) override { }
    void AdjustLayerDepth(int, SCharLayerQuad&) override { }
    void AdjustLayerOffset(int, int&, int&, int&, int&) override { }
    std::intptr_t SendMsg(int message, std::intptr_t value) override
    {
        // For this message the value is the address of an int, read during the call, so the
        // sender's variable need not outlive it. Other messages leave messageValue alone.
        if (message == 120) {
            messageValue = *reinterpret_cast<const int*>(value);
        }
        return 0;
    }
    void ApplyLayerEffects(SCharLayerQuad&, const CSprClip&, int, const SBodyLayerFrame&, const std::uint32_t*,
        int&, int, int) override
    {
    }
    void DrawSpriteQuad(const SCharLayerQuad& quad, const std::uint32_t*, int blendFlags) override
    {
        queued.push_back({ LayerTag(quad), blendFlags, quad.wBottom, quad.wTop });
    }
    void DrawSpriteQuadRotated180(const SCharLayerQuad& quad, const std::uint32_t* palette, int blendFlags, float,
        float) override
    {
        // Logged just like an upright quad; the rotation and the two floats leave no trace in the
        // queue.
        DrawSpriteQuad(quad, palette, blendFlags);
    }
    void DrawLayerOverlays(const SCharLayerQuad& quad, const std::uint32_t*) override
    {
        overlays.push_back(LayerTag(quad));
    }
    bool IgnoresRidingState(int) const override { return false; }
    int GetRidingBodyOffset(const CMotion&) const override { return 0; }
    void RaiseLayerEvent(std::string_view name) override { events.emplace_back(name); }
    // Keeps the latest box only; boxUpdates tells whether there were several.
    void UpdateScreenBox(float, float, const SScreenBox& b) override
    {
        box = b;
        ++boxUpdates;
    }
    void SetOffset(float, float) override { ++offsetsSet; }
    void SetRenderedThisFrame() override { rendered = true; }

    // Gives the tags in draw order, so a test can compare the whole sequence with one expected
    // list.
    std::vector<std::uint8_t> QueuedTags() const
    {
        std::vector<std::uint8_t> tags;
        for (const SQueuedLayer& layer : queued) {
            tags.push_back(layer.tag);
        }
        return tags;
    }

    int job = 0;
    int displayJob = 0;
    int hairTurn = 0;
    int action = 0;
    int frame = 0;
    // Three different values, so a mix-up of headgear kinds shows in a test.
    std::array<int, 3> views { 5, 6, 7 };
    int garment = 0;
    bool garmentLayer = false;
    bool weaponHidden = false;
    int singleSprite = 0;
    std::string imfName = "bl_body.imf";
    float sizeValue = 1;
    std::array<CSprRes*, 9> sprites {};
    std::array<CActRes*, 9> acts {};

    int singleSpriteDraws = 0;
    std::vector<int> garmentPasses;
    std::vector<SQueuedLayer> queued;
    std::vector<std::uint8_t> overlays;
    std::vector<std::string> events;
    SScreenBox box;
    int boxUpdates = 0;
    int offsetsSet = 0;
    int messageValue = 0;
    bool rendered = false;
};

