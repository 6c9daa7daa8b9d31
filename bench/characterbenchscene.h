#pragma once

#include "3dlib/renderer.h"
#include "platform/display.h"
#include "support/characterlayerfixture.h"
#include "support/headlessrenderer.h"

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
