#pragma once
// The layout road of a session in the sample town: the player opens the minimap, the world map
// and the skill window with their keys, moves the skill window by its title, opens the escape
// menu, turns the sound off in the settings window and leaves the game through the menu. At the
// next start on the same install root and settings store it opens the skill window and the
// settings again, which must show the place and the option as they were left.
#include <optional>
#include <string>
#include <vector>

class CTownSession;
struct SDecodedJpeg;

// What the road noted in both starts.
struct SLayoutRoadSeen {
    std::optional<int> soundBefore;
    std::optional<int> soundAfter;
    bool soundOnAtStart = true;
    std::optional<int> soundShown;
};

// The first start's steps, ending with the leave button.
void AddLayoutRoad(CTownSession& session, SLayoutRoadSeen& seen);
// The next start's steps, ending with the leave button.
void AddLayoutRestored(CTownSession& session, SLayoutRoadSeen& seen);
// The skill window came back where it was moved to, and the sound stayed off, in the sound
// manager from the start and in the settings window as the first start left it.
void ExpectLayoutRestored(const CTownSession& first, const CTownSession& next, const SLayoutRoadSeen& seen,
    const std::vector<SDecodedJpeg>& shots, const std::string& context);
