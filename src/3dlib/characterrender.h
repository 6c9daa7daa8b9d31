#pragma once

#include "3dlib/bodylayeractor.h"
#include "3dlib/charlayerquad.h"
#include "3dlib/charlayerrules.h"
#include "3dlib/matrix.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class CActRes;
class CImfRes;
class CMotion;
class CPaletteRes;
class CSprRes;
class CUIResourceMgr;
struct CSprClip;
struct CSprImg;
struct SQuadPrim;

// A primitive of the world variant with the render flags it is queued with.
struct SCharWorldPrim {
    std::uint32_t flags = 0;
    SQuadPrim* prim = nullptr;
};

// Composes one player-style character (body, head, up to three headgear items, a garment and a
// shadow) out of its sprite layers into screen primitives, without drawing them. The
// character stands in a small scene of its own (position, camera distance, pitch and yaw) and
// is projected around an anchor inside a width x height target; width and height 0 place it
// in the game world. Owners fill the look fields directly and the garment through SetRobe.
// The primitives come from the renderer's per-frame pool (g_Renderer); the resources belong to
// the resource manager. Main thread only.
class CCharacterRender {
public:
    // Layer numbers: 0 body, 1 head, 2 to 4 the headgear of accessory 0 to 2, 8 the garment
    // drawn as headgear.
    static constexpr int kBody = 0;
    static constexpr int kHead = 1;
    static constexpr int kRobeAsHeadgear = 8;

    CCharacterRender(int width, int height);
    virtual ~CCharacterRender() = default;

    // Stores the garment and asks the scripts whether it is drawn as headgear.
    void SetRobe(int robe);
    // Window variant: appends the character's primitives to `out`, bottom first.
    std::vector<SQuadPrim*>& RenderToList(std::vector<SQuadPrim*>& out);
    // World variant, through the game camera: appends {flags, primitive} records; anyDrawn
    // becomes true once a layer quad lies on the screen; with trackBounds the body and head
    // quads widen m_bounds. Nothing while there is no game view.
    void RenderToWorld(std::vector<SCharWorldPrim>& out, bool trackBounds, bool& anyDrawn);

    // The layer rules, from the data scripts. A call that fails leaves the preset: the garment
    // on top, offset (0, 0), priority -1, not a helm, not ignoring riding. Whether a garment
    // is a top layer the client state answers (CClientState::IsTopLayer).
    bool IsRobeOnTop() const;
    static void GetDoramOffset(int id, int direction, int sex, int& x, int& y);
    static int GetHeadgearPriority(int direction, int layer, int id);
    static bool IsHelmRobe(int robe, bool preset);
    // The motion index a headgear layer shows: `m_motion` scaled by the ratio of the item's
    // motion count to the head's when that is a whole number above 1. With `clip` given, the
    // item animation may then switch it (and `image`, where the new clip has one) to the
    // animated motion's clip of the same index.
    int GetHeadgearMotion(const CActRes& headAct, const CActRes& gearAct, const CSprRes* gearSpr = nullptr,
        int clipIndex = 0, const CSprClip** clip = nullptr, const CSprImg** image = nullptr) const;
    bool IsIgnoredRidingState(int layer) const;
    // The scripts' "IsIgnoredRidingState" of an item; false when the call fails.
    static bool ScriptIgnoresRiding(int id);
    // The middle headgears drawn as they are while riding, whatever the scripts say.
    static bool IsRidingIgnoredGear(int id);
    int GetUnmountedHeadOffsetY(const CMotion& headMotion) const;

    // The screen quad of a layer image at the projected feet (sx, sy); false, with nothing
    // written, when it lies wholly off the screen.
    bool BuildLayerQuad(int count, float scale, const CSprClip& clip, float sx, float sy,
        const std::array<float, 3>& viewPos, const CSprImg& image, int offX, int offY, SCharLayerQuad& out) const;
    void BiasHeadgearDepth(int layer, SCharLayerQuad& quad) const;
    void BiasBodyHeadDepth(int layer, SCharLayerQuad& quad) const;
    // A borrowed quad primitive of the layer quad with the palette (a 32-bit image brings its
    // own texture); null when no texture can be had.
    SQuadPrim* MakePrimitive(const SCharLayerQuad& quad, const std::uint32_t* palette, int blend = 0) const;
    // The shadow under the feet; null without a game world, for a size factor of 0 or off the
    // screen.
    SQuadPrim* MakeShadow(const CMatrix& view, float sizeFactor) const;

    // The look.
    std::array<float, 3> m_pos {};
    int m_job = 0;
    int m_headJob = 0;
    int m_sex = 0;
    int m_head = 0;
    int m_bodyPalette = 0;
    int m_headPalette = 0;
    std::array<int, 3> m_accessory {};
    int m_action = 0;
    int m_motion = 0;
    std::uint8_t m_riding = 0;
    int m_costume = 0;
    float m_anchorX = 0.0f;
    float m_anchorY = 80.0f;
    // The body marker: all -1 until a body was composed; suppresses the garment till then.
    int m_bodyFlags = -1;
    int m_bodyClipX = -1;
    int m_bodyClipY = -1;
    int m_width;
    int m_height;
    float m_distance = 400.0f;
    float m_pitch = -45.0f;
    float m_yaw = 0.0f;
    std::array<float, 3> m_up { 0, 1, 0 };
    SScreenBox m_bounds;
    float m_screenX = 0;
    float m_screenY = 0;
    std::uint8_t m_drawShadow = 1;
    int m_robe = 0;
    std::uint8_t m_robeIsHelm = 0;

private:
    // One render call's working values.
    struct SCompose {
        bool world = false;
        bool trackBounds = false;
        bool anyDrawn = false;
        CMatrix view;
        float sx = 0, sy = 0, rhw = 0;
        std::array<float, 3> viewPos {};
        float scale = 0;
        int count = 0;
        // IsRobeOnTop, asked once per render: -1 until asked.
        int robeOnTop = -1;
        std::array<int, 2>* headOffset = nullptr;
        std::vector<SCharWorldPrim>* out = nullptr;
    };
    struct SLayer {
        CSprRes* spr = nullptr;
        CActRes* act = nullptr;
    };
    // Without member initializers: the deferred list holds these in place, and a nested
    // record's initializers are not usable before its enclosing class is complete.
    struct SDeferred {
        SCharLayerQuad quad;
        const std::uint32_t* palette;
        std::uint32_t flags;
    };

    void Compose(SCompose& c);
    // The garment proper, under (onTop false) or over the body, in either variant.
    void AddRobe(SCompose& c, bool onTop);
    void Emit(SCompose& c, std::uint32_t flags, SQuadPrim* prim);
    // The layer's offset from its anchors (Doram, head and headgear rules).
    void LayerOffset(SCompose& c, int layer, const std::array<SLayer, 9>& layers, const CMotion& motion,
        const CSprClip& clip, int& offX, int& offY);
    // IsIgnoredRidingState with the scripts' answer for an item id from askScripts(id).
    template <class Ask> bool IgnoresRidingState(int layer, Ask&& askScripts) const;
    // GetHeadgearPriority for the layer's item in the current direction, kept with the look.
    int LookPriority(int layer, int id);
    int BodyJob() const;
    // The body resources of the body job (job 22 of the window variant: the wedding body).
    SLayer BodyLayer(bool world) const;
    int ItemId(int layer) const;

    // What the resources of a look were fetched for: the look, the variant, the name builder,
    // the scripts and the resource cache. Any change fetches them again.
    struct SLookKey {
        int job = 0;
        int headJob = 0;
        int sex = 0;
        int head = 0;
        std::array<int, 3> accessory {};
        int costume = 0;
        int bodyPalette = 0;
        int headPalette = 0;
        int robe = 0;
        std::uint8_t robeIsHelm = 0;
        std::uint8_t riding = 0;
        bool world = false;
        const CUIResourceMgr* names = nullptr;
        std::uint64_t scriptGeneration = 0;
        std::uint64_t resourceGeneration = 0;
        std::uint64_t hooksGeneration = 0;
        bool operator==(const SLookKey&) const = default;
    };
    // A body, head or headgear layer as the look, the action and the motion place it: what is
    // left to do per render is its quad, which depends on where the character stands.
    struct SPlannedLayer {
        int layer = 0;
        const CSprClip* clip = nullptr;
        const CSprImg* image = nullptr;
        int offX = 0;
        int offY = 0;
        const std::uint32_t* palette = nullptr;
        // Headgear: its priority, -1 when it is not drawn.
        int priority = -1;
    };
    // The layers of one action and motion in draw order. An animated headgear changes with
    // the clock, so a plan that holds one is made again on every render.
    struct SLayerPlan {
        bool reusable = false;
        int action = 0;
        int motion = 0;
        // The remembered head offset the plan started from; headgear placed without a head
        // anchor use it.
        std::array<int, 2> headOffset {};
        int count = 0;
        std::array<SPlannedLayer, 9> layers {};
    };
    // The look's resources, kept between frames: building their names and looking them up
    // costs more than composing the character. The shadow and the garment are fetched on
    // their first draw.
    struct SLookResources {
        bool fetched = false;
        int rendersSinceStamp = 0;
        SLookKey key;
        std::array<SLayer, 9> layers {};
        CImfRes* imf = nullptr;
        CPaletteRes* bodyPalette = nullptr;
        CPaletteRes* headPalette = nullptr;
        bool shadowFetched = false;
        SLayer shadow;
        bool robeFetched = false;
        SLayer robe;
        // The scripts' answers for the look's items, asked on first use: the headgear
        // priority by layer and direction, and whether a layer's item ignores riding.
        std::array<std::array<std::optional<int>, 8>, 9> priorities {};
        std::array<std::optional<bool>, 9> ignoresRiding {};
        SLayerPlan plan;
    };
    // The plan of the current action and motion: the kept one while nothing it depends on
    // changed.
    const SLayerPlan& LayerPlan(SCompose& c, const SLookResources& look);
    // The layer's place in the plan; false when it is not drawn at all. `animated` is set for a
    // headgear whose frame follows the clock.
    bool PlanLayer(SCompose& c, int layer, const std::array<SLayer, 9>& layers, bool& headPlaced, bool& animated,
        SPlannedLayer& out);
    void DrawLayer(SCompose& c, const SPlannedLayer& planned, bool hideHead);
    SLookKey CurrentLook(bool world) const;
    // The look's resources, fetched again when the look changed, with their last use stamped.
    const SLookResources& LookResources(bool world);
    const SLayer& Robe();
    const SLayer& Shadow();
    // MakeShadow with the shadow's resources from fetch(), asked only once it is needed.
    template <class Fetch>
    SQuadPrim* MakeShadowWith(const CMatrix& view, float sizeFactor, Fetch&& fetch) const;

    SLookResources m_look;
    // The headgear of the render in progress, kept here so that no render sets up a new list.
    CPriorityLayers<SDeferred> m_deferred;
    // The head's offset from the body, one pair per variant, which the headgear add to their
    // own; a head whose anchors do not match the body's leaves it as it was. Kept by each
    // composer rather than once for the whole program, so that one character's head never
    // places another character's headgear.
    std::array<int, 2> m_headOffsetList {};
    std::array<int, 2> m_headOffsetWorld {};
    std::vector<SCharWorldPrim> m_scratch;
};
