#pragma once
// The gallery's walk through the program on the sample road: the login screens' windows as the
// road meets them, the sample map's open windows as the player finds them there, then every
// scene, one after another over the program's frames; each picture written with its files, and
// at the end the index page and the problems (a window that cannot be made, draws nothing or
// draws outside the screen).
#include "gallerycamera.h"
#include "galleryreport.h"
#include "galleryscene.h"
#include "gallerychecks.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class CGameMode;

struct SGalleryOptions {
    std::filesystem::path out;
    // Window ids and class names to draw; empty: all.
    std::set<int> onlyIds;
    std::set<std::string> onlyClasses;
    // Keeps every picture in memory as well (Shots()), for a caller that checks them there.
    bool keepShots = false;

    bool Wants(int windowId, const std::string& className) const
    {
        if (onlyIds.empty() && onlyClasses.empty()) {
            return true;
        }
        return (windowId >= 0 && onlyIds.contains(windowId)) || onlyClasses.contains(className);
    }
};

class CGalleryWalk {
public:
    CGalleryWalk(SGalleryOptions options, std::vector<SGalleryScene> scenes);

    // Once a frame outside the map: each window that the login screens show is drawn once it
    // has stood for a few frames.
    void LookAtRoadScreens();
    // Once a frame in the map from its first frame on; true once every scene is drawn.
    bool StepInMap(CGameMode& mode, std::uint32_t framesInMap);
    // Checks what was drawn (see GalleryProblems), then writes the index page and the problem
    // list; false when a file cannot be written.
    bool Finish();

    const std::vector<std::string>& Problems() const { return m_problems; }
    const std::vector<SGalleryEntry>& Entries() const { return m_entries; }
    // The pictures taken, by file stem, for a caller that checks them in memory.
    const std::map<std::string, SGalleryShot>& Shots() const { return m_shots; }

private:
    void ShootOpenWindows(const std::string& where);
    // Draws the window and writes its files; the entry's stem is made here.
    void Record(SGalleryEntry entry, UIWindow& window, std::vector<std::string> missing);
    bool Step(CGameMode& mode, std::uint32_t framesInMap);
    // Draws the modal window a scene opened and ends its loop with the answer no.
    void AnswerModalQuestion();
    void BeginScene(CGameMode& mode);
    void EndScene();
    std::vector<std::string> NewFailedLoads();

    SGalleryOptions m_options;
    std::vector<SGalleryScene> m_scenes;
    CGalleryCamera m_camera;
    SGalleryPicture m_backdrop;
    std::vector<SGalleryEntry> m_entries;
    std::map<std::string, SGalleryShot> m_shots;
    std::vector<std::string> m_problems;
    std::vector<SGalleryFailedScene> m_failedScenes;
    std::vector<std::string> m_failedLoads;

    // The road's screens: each window's serial and the frame it was first seen in.
    std::map<std::uint32_t, std::uint32_t> m_roadSeen;
    std::set<std::uint32_t> m_roadShot;
    std::uint32_t m_roadFrame = 0;

    bool m_mapLooked = false;
    // Set while a step runs: a modal loop inside it runs frames that call the walk again.
    bool m_stepping = false;
    std::size_t m_next = 0;
    bool m_inScene = false;
    std::uint32_t m_sceneSerial = 0;
    int m_sceneWait = 0;
    std::set<const UIWindow*> m_before;
    std::unique_ptr<CGalleryStage> m_stage;
    std::vector<std::string> m_sceneMissing;
};
