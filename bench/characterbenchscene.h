#pragma once

#include "3dlib/charlayerhooks.h"
#include "3dlib/renderer.h"
#include "3dlib/zbuffervalue.h"
#include "platform/display.h"
#include "support/characterlayerfixture.h"
#include "support/headlessrenderer.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// The headless device, the renderer and the character files that the character benchmarks
// draw with, for a whole run.
struct SCharacterBenchScene {
    std::unique_ptr<plat::Window> window;
    std::unique_ptr<CRenderer> renderer;
    std::unique_ptr<CharacterLayerFiles> files;
    bool ready = false;
};

// The layer scripts of the player-character benchmarks: three head gears in a fixed order.
inline constexpr const char* kCharacterBenchScripts = R"(
PRIORITY = { [5] = 3, [6] = 1, [7] = 2 }
function GetLayerPriority(dir, layer, id) return PRIORITY[id] or -1 end
function DrawOnTop(robe, sex, job, action, motion) return true end
function IsTopLayer(robe) return false end
function GetNpcLocationRadius(job) return 0 end
function OffsetItemPos_GetOffsetForDoram(id, dir, sex) return 0, 0 end
TB_Layer_Priority = {
  IsHelmRobe = function(robe) return false end,
  IsIgnoredRidingState = function(id) return false end,
}
)";

// Opens the device and the renderer at a size, the layer state with the scripts (none when
// null) and writes the shadow sprite; false when any of them is missing. `ready` stays for the
// caller to set once its own files are written.
inline bool OpenCharacterBenchScene(SCharacterBenchScene& scene, int width, int height, const char* scripts)
{
    SHeadlessRenderer made = MakeHeadlessRenderer(width, height);
    scene.window = std::move(made.window);
    scene.renderer = std::move(made.renderer);
    if (!scene.renderer) {
        return false;
    }
    scene.files = std::make_unique<CharacterLayerFiles>();
    if (!OpenCharacterLayerState() || (scripts && !RunClientLua(scripts).empty())) {
        return false;
    }
    scene.files->WriteSprite("shadow.spr", CharacterLayerFiles::RowSprite(8, 8));
    scene.files->WriteSprite("shadow.act", CharacterLayerFiles::TaggedAction(1, 1, 30));
    return true;
}

// The character layers' view of the benchmarks: flat ground at height 0 and the camera's
// matrix, made once, looking at the origin from 200 up and 400 away.
inline void SetFlatGroundBenchView()
{
    SCharLayerHooks hooks;
    hooks.groundHeight = [](float, float, float& height) {
        height = 0;
        return true;
    };
    hooks.viewMatrix = [](CMatrix& out) {
        static const CMatrix view = LookAtOrigin(200, 400);
        out = view;
        return true;
    };
    SetCharLayerHooks(hooks);
}

// The reference the character benchmarks compare with: borrowing and filling `count` quads of
// an image already fetched, in rows of 64 (starting again at the top after `rows` rows); with
// render flags the quads are also queued with them.
inline void FillReferenceQuads(const CSprImg& image, const std::uint32_t* palette, std::size_t count,
    std::uint32_t queueFlags = 0, std::size_t rows = SIZE_MAX)
{
    for (std::size_t i = 0; i < count; ++i) {
        SSpriteTexCoords uv;
        CTexture* texture = g_Renderer->FindSpriteTexture(&image.image, palette, uv);
        SQuadPrim* prim = g_Renderer->BorrowQuadPrimitive();
        const float x = float(i % 64) * 10;
        const float y = float(i / 64 % rows) * 10;
        const float xs[4] = { x, x + 8, x, x + 8 };
        const float ys[4] = { y, y, y + 8, y + 8 };
        const float us[4] = { uv.left, uv.right, uv.left, uv.right };
        const float vs[4] = { uv.top, uv.top, uv.bottom, uv.bottom };
        for (int v = 0; v < 4; ++v) {
            D3DTLVERTEX& vertex = prim->quad[v];
            vertex.x = xs[v] + 0.5f;
            vertex.y = ys[v] + 0.5f;
            vertex.rhw = 0.01f;
            vertex.z = GetZBufferValue(vertex.rhw);
            vertex.diffuse = 0xFFFFFFFF;
            vertex.specular = 0xFF000000;
            vertex.u = us[v];
            vertex.v = vs[v];
        }
        prim->texture = texture;
        if (queueFlags != 0) {
            g_Renderer->AddPrimitive(prim, queueFlags);
        }
        benchmark::DoNotOptimize(prim);
    }
}
