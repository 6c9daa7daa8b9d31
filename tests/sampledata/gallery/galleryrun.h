#pragma once
// The gallery's walk on the sample road, from the set-up of the road to the last scene: what
// the gallery program runs and what a test of the gallery's pictures runs for a few windows.
#include "gallerywalk.h"

#include <string>

// What became of a run.
struct SGalleryRun {
    bool prepared = false; // the road's server and data set could be set up
    bool finished = false; // the walk reached its last scene and the program closed
    int exitCode = -1;
    std::string context; // what failed, and the player's trail
};

// Runs the program on the sample road on SDL's off-screen OpenGL window with `walk` (the
// options' folder must exist), then writes the index and the problems.
SGalleryRun RunGallery(CGalleryWalk& walk);
