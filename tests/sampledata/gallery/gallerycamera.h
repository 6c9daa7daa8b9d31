#pragma once
// Takes the gallery's pictures: one top-level window drawn alone by the program's own window
// manager and renderer, on the real device, over the gallery's backdrop, read back from the
// back buffer before anything is presented; the mode's own frame draws the screen again
// afterwards. Main thread, between two of the program's frames.
#include "gallerypicture.h"
#include "gallerytexts.h"

#include <string>
#include <vector>

class UIWindow;

// A child of the window drawn, as it stood when its picture was taken.
struct SGalleryChild {
    int depth = 1; // 1: a child of the window, 2: a child of a child, ...
    std::string className;
    int controlId = 0;
    int x = 0; // in its parent
    int y = 0;
    SGalleryRect rect; // on the screen
    bool shown = true;
};

struct SGalleryShot {
    SGalleryPicture screen;
    SGalleryRect rect; // the window's rectangle on the screen
    std::vector<SGalleryPlacedText> texts;
    std::vector<SGalleryChild> children; // in drawing order, each followed by its own
    // What the picture had to change to show the window as a player sees it.
    bool wasHidden = false;
    bool fadeCompleted = false;
};

// The backdrop: a checkerboard of two greys, so that what a window leaves transparent shows.
inline constexpr int kBackdropSquare = 8;
inline constexpr std::uint32_t kBackdropDark = 0xFF4A4A4Au;
inline constexpr std::uint32_t kBackdropLight = 0xFF5C5C5Cu;

class CGalleryCamera {
public:
    // The backdrop alone, as the screen shows it with no window: what a window that draws
    // nothing leaves.
    SGalleryPicture Backdrop();
    // The window (top level) and its children drawn alone: every other top-level window is
    // left out of this drawing, a hidden window is shown for it and a fade in progress is
    // completed, as a player sees the window once it has come up; the window draws itself
    // anew in full, so that every text it shows is recorded.
    SGalleryShot Shoot(UIWindow& window);

private:
    void DrawBackdrop();
    SGalleryPicture ReadScreen();
};
