/*
 * Drives a gallery walk along the sample road and gathers the outcome in one result. The in-map
 * callback steps the walk until its last scene and then injects a close request, while the
 * per-frame callback shows it the screens outside game mode. Once the road is prepared, the index
 * is written even if the walk stopped early.
 */
#include "galleryrun.h"

#include "sampleroad.h"
#include "support/recordingmessagesink.h"

#include "appmode/modemgr.h"
#include "mode/game/gamemode.h"
#include "platform/inputevent.h"

#include <cstdlib>

namespace {

// The road into the map takes a few hundred frames; each scene a few more.
constexpr std::uint32_t kMaxFrames = 400000;

} // namespace

SGalleryRun RunGallery(CGalleryWalk& walk)
{
    SGalleryRun run;
    // The final 0 leaves a driver already set in the environment alone; both lines come before the
    // road starts anything.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    CSampleRoad road;
    if (!road.Prepare(run.context)) {
        return run;
    }
    run.prepared = true;
    CSampleRoadPlayer player([&](CSampleRoadPlayer& self, plat::Window& window, CGameMode& mode, CWorld&,
                                 std::uint32_t framesInMap) {
        // Frames may still arrive after the close request, so `finished` keeps the walk from being
        // stepped again.
        if (!run.finished && walk.StepInMap(mode, framesInMap)) {
            run.finished = true;
            self.Note("the gallery is drawn; closes the window");
            window.Inject(plat::InputEvent::Of(plat::InputEvent::Kind::CloseRequested));
        }
    });
    player.eachFrame = [&walk](CSampleRoadPlayer&, plat::Window&) {
        if (g_modeMgr.GetModeType() != CModeMgr::kGameMode) {
            walk.LookAtRoadScreens();
        }
        return false;
    };
    RecordingMessageSink boxes;
    const ScopedMessageSink routeBoxes(boxes);
    run.exitCode = road.Run(player, kMaxFrames);
    road.Server().Wait();
    if (!run.finished) {
        run.context = "the road did not reach the map's last scene (exit code " + std::to_string(run.exitCode)
            + ")\n" + player.trail;
    }
    if (!walk.Finish()) {
        run.context += "the index cannot be written\n";
        run.finished = false;
    }
    return run;
}
