#pragma once
// What the gallery holds against every window it walks: each id is made by some scene, some
// picture of it draws something, and every picture lies inside the screen; each exception is a
// row with its reason, and a row whose exception no longer holds is a problem too, so the
// lists never keep a window that is fine now.
#include "galleryreport.h"

#include <set>
#include <string>
#include <string_view>
#include <vector>

// A scene whose set-up gave no window.
struct SGalleryFailedScene {
    int windowId = -1;
    std::string state;
    std::string why;
};

// A window id the gallery may leave unmade, or undrawn, and why.
struct SGalleryException {
    int id;
    std::string_view reason;
};
extern const std::vector<SGalleryException> kUnmadeWindows;
extern const std::vector<SGalleryException> kBlankWindows;

// The problems of a walk over `walkedIds` (the ids the walk was asked to draw).
std::vector<std::string> GalleryProblems(const std::set<int>& walkedIds, const std::vector<SGalleryEntry>& entries,
    const std::vector<SGalleryFailedScene>& failedScenes);
