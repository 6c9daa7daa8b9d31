#pragma once
// A scene of the window gallery: one window (or one control on a window of its own) brought
// into one state a player meets, then drawn. Scenes come by kind of window, each kind's list in
// a file of its own; every window id gets its "made" scene, the window as the factory makes it,
// and the kinds add their filled states. The scenes run one after another in one session, so
// each puts back what it changes and gives its own actors ids that no actor of the sample world
// has.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

class CGameMode;
class UIWindow;

// What a scene's set-up may use: the game mode the walk runs in, and the map server's side of
// the link.
class CGalleryStage {
public:
    explicit CGalleryStage(CGameMode& mode)
        : m_mode(mode)
    {
    }

    CGameMode& Mode() { return m_mode; }
    // The packets as the map server sends them, taken by the game mode's own handlers now.
    void Receive(std::span<const std::uint8_t> packets);
    // The window of the id as the factory makes it (or the one that is open).
    UIWindow* MakeWindow(int windowId);
    // Keeps what the scene's window needs (an actor that owns it) until the picture is taken;
    // it goes before the windows the scene made are closed.
    void Keep(std::shared_ptr<void> owner) { m_kept.push_back(std::move(owner)); }
    void Release() { m_kept.clear(); }

private:
    CGameMode& m_mode;
    std::vector<std::shared_ptr<void>> m_kept;
};

struct SGalleryScene {
    // The section of the index the picture stands in.
    std::string kind;
    // The window id; -1 for a control, which stands on a window of its own.
    int windowId = -1;
    // What the picture shows: "made", "filled", "long-name", "full", "selected", and for
    // controls "normal", "over", "pressed", "disabled".
    std::string state;
    // Makes and fills the scene's window; the top-level window to draw, or null when the scene
    // cannot be made (with the reason in `why`).
    std::function<UIWindow*(CGalleryStage& stage, std::string& why)> set;
    // Frames the program runs between the set-up and the picture, for what the windows do in
    // their frame steps (a list laid out, a packet's answer).
    int settleFrames = 3;
};

// The scenes of every kind, in the order they are drawn.
std::vector<SGalleryScene> AllGalleryScenes();

// The scenes of each kind (one file each).
void AddWindowIdScenes(std::vector<SGalleryScene>& scenes);
void AddControlScenes(std::vector<SGalleryScene>& scenes);
void AddF5Scenes(std::vector<SGalleryScene>& scenes);
void AddF6Scenes(std::vector<SGalleryScene>& scenes);
void AddF7Scenes(std::vector<SGalleryScene>& scenes);
void AddF8Scenes(std::vector<SGalleryScene>& scenes);
void AddF2Scenes(std::vector<SGalleryScene>& scenes);
void AddF4Scenes(std::vector<SGalleryScene>& scenes);
void AddF3Scenes(std::vector<SGalleryScene>& scenes);
