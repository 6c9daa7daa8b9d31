/*
 * Walks the gallery frame by frame: windows met on the way into the map are shot first, then the
 * scenes one at a time. A scene is begun, left to settle for its frames, recorded and ended, and
 * only then does the next begin. Each picture goes through one recording step that writes its
 * files and adds an entry, while troubles gather in a problem list. The finish turns entries and
 * problems into the index page and a text list.
 */
#include "gallerywalk.h"

#include "gallerycontrolhost.h"

#include "resource/resmgr.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/window/uiwindow.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <utility>

namespace {

// Frames a road screen's window stands before its picture: its fade and first steps are done.
constexpr std::uint32_t kRoadLookFrames = 8;
// Frames in the map before its open windows are drawn: the server's first packets are in.
constexpr std::uint32_t kMapLookFrames = 60;
// The margin around a window in its close-up picture.
constexpr int kCropMargin = 4;

bool WriteText(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream file(path, std::ios::binary);
    file << text;
    return bool(file);
}

} // namespace

CGalleryWalk::CGalleryWalk(SGalleryOptions options, std::vector<SGalleryScene> scenes)
    : m_options(std::move(options))
    , m_scenes(std::move(scenes))
{
}

std::vector<std::string> CGalleryWalk::NewFailedLoads()
{
    // The difference needs both lists sorted. The full list then becomes the new mark, so each
    // call gives only the names added since the call before.
    std::vector<std::string> now = InstanceCResMgr().ErrorSink().ReportedNames();
    std::vector<std::string> added;
    std::ranges::set_difference(now, m_failedLoads, std::back_inserter(added));
    m_failedLoads = std::move(now);
    return added;
}

void CGalleryWalk::Record(SGalleryEntry entry, UIWindow& window, std::vector<std::string> missing)
{
    // Taken once, before the first picture, and compared with every later one to tell whether a
    // window draws anything.
    if (m_backdrop.pixels.empty()) {
        m_backdrop = m_camera.Backdrop();
    }
    SGalleryShot shot = m_camera.Shoot(window);
    // Drawing can itself load files, so failures during the shot join those the caller passed in.
    for (std::string& name : NewFailedLoads()) {
        missing.push_back(std::move(name));
    }
    entry.rect = shot.rect;
    if (shot.wasHidden) {
        entry.notes.push_back("hidden: shown for the picture");
    }
    if (shot.fadeCompleted) {
        entry.notes.push_back("fading in: drawn at the end of its fade");
    }
    const std::string name = std::to_string(entry.windowId) + " " + entry.className + " " + entry.state;
    if (shot.screen.pixels.empty()) {
        m_problems.push_back(name + ": the back buffer could not be read");
        return;
    }
    entry.inside = shot.rect.IsInside(shot.screen.width, shot.screen.height);
    entry.drawsSomething = m_backdrop.DiffersFrom(shot.screen);
    std::string stem = entry.stem;
    // A stem already used gets a number: a second "a" becomes "a-2", a third "a-3". Without it the
    // later files would overwrite the earlier ones.
    for (int n = 2; m_shots.contains(stem) || std::ranges::any_of(m_entries, [&](const SGalleryEntry& e) {
             return e.stem == stem;
         });
         ++n) {
        stem = entry.stem + "-" + std::to_string(n);
    }
    entry.stem = stem;
    std::string error;
    // The margin is added on both sides: a window of 100 by 50 at (20, 30) is cut as 108 by 58
    // from (16, 26).
    const SGalleryRect crop { shot.rect.x - kCropMargin, shot.rect.y - kCropMargin, shot.rect.width + 2 * kCropMargin,
        shot.rect.height + 2 * kCropMargin };
    const SGalleryPicture closeUp = shot.screen.Cut(crop);
    if (closeUp.pixels.empty()) {
        entry.notes.push_back("no close-up: nothing of it lies on the screen");
    }
    // The first failure skips the writes after it. An empty close-up is replaced by the whole
    // screen, so the crop file exists for the index either way.
    if (!shot.screen.WritePng(m_options.out / (stem + ".png"), error)
        || !(closeUp.pixels.empty() ? shot.screen : closeUp).WritePng(m_options.out / (stem + ".crop.png"), error)
        || !WriteText(m_options.out / (stem + ".txt"), DescribeShot(entry, shot, missing))) {
        m_problems.push_back(name + ": " + (error.empty() ? "its text file cannot be written" : error));
    }
    // The shot is moved away here, so nothing below may use it.
    if (m_options.keepShots) {
        m_shots.emplace(stem, std::move(shot));
    }
    m_entries.push_back(std::move(entry));
}

void CGalleryWalk::ShootOpenWindows(const std::string& where)
{
    std::vector<std::string> missing = NewFailedLoads();
    // A copy, so that windows opened or closed while pictures are taken do not disturb the loop.
    const std::vector<UIWindow*> open = g_WindowMgr->Windows();
    for (UIWindow* window : open) {
        if (!window->IsShown() || m_roadShot.contains(window->GetSerial())) {
            continue;
        }
        // Marked before the filter is asked, so an unwanted window is not looked at again in later
        // frames.
        m_roadShot.insert(window->GetSerial());
        SGalleryEntry entry;
        entry.kind = "on the road: " + where;
        entry.windowId = window->GetId();
        entry.className = ClassNameOf(*window);
        entry.state = where;
        entry.onRoad = true;
        if (!m_options.Wants(entry.windowId, entry.className)) {
            continue;
        }
        entry.stem = StemOf({ "road", where, std::to_string(entry.windowId), entry.className });
        // The failed loads cannot be told apart by window: the first one recorded gets them all
        // and the others start with none.
        Record(std::move(entry), *window, std::exchange(missing, {}));
    }
}

void CGalleryWalk::LookAtRoadScreens()
{
    ++m_roadFrame;
    if (!g_WindowMgr) {
        return;
    }
    bool due = false;
    for (const UIWindow* window : g_WindowMgr->Windows()) {
        if (!window->IsShown() || m_roadShot.contains(window->GetSerial())) {
            continue;
        }
        // Emplace leaves an existing entry alone, so the frame of first sight stays: a window
        // first seen in frame 10 is due in frame 18.
        const auto [seen, added] = m_roadSeen.emplace(window->GetSerial(), m_roadFrame);
        due = due || m_roadFrame - seen->second >= kRoadLookFrames;
    }
    // One due window is enough to shoot every shown window not yet shot, including those that have
    // stood for fewer frames.
    if (due) {
        ShootOpenWindows("login");
    }
}

void CGalleryWalk::BeginScene(CGameMode& mode)
{
    const SGalleryScene& scene = m_scenes[m_next];
    // The result is dropped on purpose: it moves the mark, so that failures from before are not
    // blamed on this scene.
    NewFailedLoads();
    m_before.clear();
    for (const UIWindow* window : g_WindowMgr->Windows()) {
        m_before.insert(window);
    }
    m_stage = std::make_unique<CGalleryStage>(mode);
    std::string why;
    UIWindow* window = scene.set(*m_stage, why);
    m_sceneMissing = NewFailedLoads();
    if (!window) {
        m_failedScenes.push_back({ scene.windowId, scene.state, why });
        EndScene();
        return;
    }
    // A scene may hand back a child; the picture is taken of the whole window it belongs to.
    window = window->GetRootWindow();
    // The serial is kept instead of the pointer, since the window may be closed during the frames
    // of waiting.
    m_sceneSerial = window->GetSerial();
    m_sceneWait = scene.settleFrames;
    m_inScene = true;
}

void CGalleryWalk::EndScene()
{
    // The stage goes first, so what it keeps is released while the scene's windows are still open.
    m_stage.reset();
    // Runs over a copy because disposing changes the manager's list. Windows that were open before
    // the scene stay.
    for (UIWindow* window : std::vector<UIWindow*>(g_WindowMgr->Windows())) {
        if (!m_before.contains(window)) {
            g_WindowMgr->DisposeWindow(window);
        }
    }
    m_inScene = false;
    ++m_next;
}

void CGalleryWalk::AnswerModalQuestion()
{
    UIWindow* modal = g_WindowMgr->GetModalWindow();
    if (!modal || m_next >= m_scenes.size()) {
        return;
    }
    const SGalleryScene& scene = m_scenes[m_next];
    SGalleryEntry entry;
    entry.kind = scene.kind;
    entry.windowId = modal->GetId();
    entry.className = ClassNameOf(*modal);
    entry.state = scene.state + "-question";
    entry.notes.push_back("asked modally by the scene of " + std::to_string(scene.windowId) + " " + scene.state
        + ", then answered no");
    entry.stem = StemOf({ "question", std::to_string(scene.windowId), scene.state, entry.className });
    // Read before the picture, so the answer goes to the question that was drawn.
    const std::uint32_t serial = modal->GetSerial();
    Record(std::move(entry), *modal, {});
    g_WindowMgr->EndModalFor(serial, UIWindowMgr::kModalResultNo);
}

bool CGalleryWalk::StepInMap(CGameMode& mode, std::uint32_t framesInMap)
{
    if (m_stepping) {
        // A modal loop that a scene started runs the program's frames from inside the scene's
        // own step: its question is drawn with the scene's and answered no, so that the scene
        // goes on and the next one does not begin inside it.
        AnswerModalQuestion();
        return false;
    }
    m_stepping = true;
    const bool done = Step(mode, framesInMap);
    m_stepping = false;
    return done;
}

bool CGalleryWalk::Step(CGameMode& mode, std::uint32_t framesInMap)
{
    if (!m_mapLooked) {
        if (framesInMap < kMapLookFrames) {
            return false;
        }
        m_mapLooked = true;
        ShootOpenWindows("map");
    }
    // A scene that gives no window ends at once and moves on to the next index, so several failed
    // scenes can pass within one frame.
    while (!m_inScene && m_next < m_scenes.size()) {
        const SGalleryScene& scene = m_scenes[m_next];
        if (m_options.onlyIds.empty() && m_options.onlyClasses.empty()) {
            BeginScene(mode);
        } else if (scene.windowId >= 0 && m_options.onlyIds.contains(scene.windowId)) {
            BeginScene(mode);
        } else if (scene.windowId < 0 && !m_options.onlyClasses.empty()) {
            // A scene without a window id has no class name until it is made, so it is begun here
            // and the filter decides before the picture.
            BeginScene(mode);
        } else {
            ++m_next;
        }
    }
    if (!m_inScene) {
        return true;
    }
    // The count starts in the frame the scene began: 0 takes the picture in that same step, 2 in
    // the third.
    if (m_sceneWait-- > 0) {
        return false;
    }
    const SGalleryScene& scene = m_scenes[m_next];
    UIWindow* window = UIWindow::FromSerial(m_sceneSerial);
    if (!window) {
        m_problems.push_back(std::to_string(scene.windowId) + " " + scene.state + ": closed before its picture");
    } else {
        SGalleryEntry entry;
        entry.kind = scene.kind;
        entry.windowId = scene.windowId;
        // A control's picture is named for the control, not for the host window it stands on.
        const bool control = dynamic_cast<const CGalleryControlHost*>(window) && !window->Children().empty();
        entry.className = ClassNameOf(control ? *window->Children().front() : *window);
        entry.state = scene.state;
        if (m_options.Wants(scene.windowId, entry.className)) {
            char id[16];
            // Padded to three digits, so 7 becomes "007" and the files sort by id. A negative id
            // is raised to 0 only to fit the format; its stem does not use it.
            std::snprintf(id, sizeof id, "%03d", std::max(scene.windowId, 0));
            entry.stem = scene.windowId >= 0 ? StemOf({ id, entry.className, scene.state })
                                             : StemOf({ "control", entry.className, scene.state });
            Record(std::move(entry), *window, std::exchange(m_sceneMissing, {}));
        }
    }
    EndScene();
    // Even after the last scene the walk reports done only on the next step.
    return false;
}

bool CGalleryWalk::Finish()
{
    std::set<int> walked;
    for (const SGalleryScene& scene : m_scenes) {
        // Only ids the filters let through count as walked, so a filtered run is not checked for
        // the ids it left out.
        if (scene.windowId >= 0 && (m_options.onlyIds.empty() || m_options.onlyIds.contains(scene.windowId))
            && m_options.onlyClasses.empty()) {
            walked.insert(scene.windowId);
        }
    }
    // Added before the page is written, so the index and the text list show the same problems.
    for (std::string& problem : GalleryProblems(walked, m_entries, m_failedScenes)) {
        m_problems.push_back(std::move(problem));
    }
    bool written = WriteText(m_options.out / "index.html", IndexPage(m_entries, m_problems));
    std::string list;
    for (const std::string& problem : m_problems) {
        list += problem + "\n";
    }
    // The write stands before the test, so the list is written even when the index page failed.
    written = WriteText(m_options.out / "problems.txt", list) && written;
    return written;
}
