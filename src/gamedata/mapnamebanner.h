#pragma once

#include <string>

// What the map-name banner shows: the picture of the user-interface folder's
// "display_mapname" subfolder (name without folder and extension) with a small upper and a
// large lower line of text over it.
struct SMapNameBannerTexts {
    std::string pictureName;
    std::string smallLine;
    std::string largeLine;
};

// One banner across the top of the screen, built by the renderer's side when a map is entered
// (SGameDataHooks::makeMapNameBanner) and owned by the map information manager, which asks it
// to draw once per frame. Main thread only.
class IMapNameBanner {
public:
    virtual ~IMapNameBanner() = default;
    // Queues this frame's banner; false when it has ended (it has no picture, or its fade is
    // over), and its owner deletes it.
    virtual bool Draw() = 0;
};
