/*
 * Compares the ids a walk was asked for with the pictures and failures it brought back, and words
 * each mismatch as one line of text. Failed scenes and pictures reaching outside the screen are
 * reported one by one; whether a window was made and draws something is judged per id, over all
 * its entries together. The two exception lists work both ways: a row silences a problem, and
 * becomes one itself once its window is made or draws.
 */
#include "gallerychecks.h"
#include "windowwalk.h"

#include <algorithm>

namespace {

constexpr std::string_view kNoClassScripted
    = "a scripted id to which the window factory's steps give no class: a request gives null";

// An empty result means that the id has no row, so a row needs a reason that is not empty to count
// as an exception.
std::string_view ReasonIn(const std::vector<SGalleryException>& list, int id)
{
    const auto found = std::ranges::find(list, id, &SGalleryException::id);
    return found != list.end() ? found->reason : std::string_view();
}

std::string Named(int id, const std::string& className)
{
    return std::to_string(id) + (className.empty() ? "" : " " + className);
}

} // namespace

const std::vector<SGalleryException> kUnmadeWindows = {
    { 158, kNoClassScripted },
    { 165, kNoClassScripted },
    { 166, kNoClassScripted },
    { 167, kNoClassScripted },
    { 183, kNoClassScripted },
    { 191, kNoClassScripted },
    { 291, "no description gives the window more than its name, so the factory makes nothing for it "
           "(docs/status.md)" },
};

const std::vector<SGalleryException> kBlankWindows = {
    { 91, "draws nothing but the frames of its slot machine sprite, which the sample set does not hold: "
          "the window has no frame, background or text of its own" },
};

std::vector<std::string> GalleryProblems(const std::set<int>& walkedIds, const std::vector<SGalleryEntry>& entries,
    const std::vector<SGalleryFailedScene>& failedScenes)
{
    std::vector<std::string> problems;
    for (const SGalleryFailedScene& failed : failedScenes) {
        // A failed "made" scene is left to the loop over the ids, which reports it only when no
        // entry made the window and no reason excuses it.
        if (failed.state != "made") {
            problems.push_back(Named(failed.windowId, "") + " " + failed.state + ": cannot be made: " + failed.why);
        }
    }
    for (const SGalleryEntry& entry : entries) {
        if (!entry.inside) {
            problems.push_back(Named(entry.windowId, entry.className) + " " + entry.state
                + ": draws outside the screen at (" + std::to_string(entry.rect.x) + ", " + std::to_string(entry.rect.y)
                + ") " + std::to_string(entry.rect.width) + " x " + std::to_string(entry.rect.height));
        }
    }
    for (const int id : walkedIds) {
        std::string className;
        bool made = false;
        bool drawn = false;
        for (const SGalleryEntry& entry : entries) {
            // An entry without a class name doesn't count as made. One picture that draws
            // something is enough for the id.
            if (entry.windowId == id && entry.className != "") {
                made = true;
                drawn = drawn || entry.drawsSomething;
                className = entry.className;
            }
        }
        std::string_view unmade = ReasonIn(kUnmadeWindows, id);
        if (unmade.empty()) {
            unmade = MissingReason(id);
        }
        if (!made && unmade.empty()) {
            std::string why = "no scene made it";
            for (const SGalleryFailedScene& failed : failedScenes) {
                if (failed.windowId == id) {
                    // With several failed scenes for the id, the reason of the last one stands.
                    why = failed.why;
                }
            }
            problems.push_back(Named(id, className) + ": cannot be made: " + why);
        } else if (made && !ReasonIn(kUnmadeWindows, id).empty()) {
            problems.push_back(Named(id, className) + " is made now: take its row out of kUnmadeWindows");
        }
        const std::string_view blank = ReasonIn(kBlankWindows, id);
        // Asking for made keeps a window that was never made from being reported a second time as
        // blank.
        if (made && !drawn && blank.empty()) {
            problems.push_back(Named(id, className) + ": draws nothing in any of its pictures");
        } else if (drawn && !blank.empty()) {
            problems.push_back(Named(id, className) + " draws now: take its row out of kBlankWindows");
        }
    }
    return problems;
}
