/*
 * Runs a fixed sequence of source groups over one CSampleFiles and then writes the result under a
 * root folder. The fonts go first because they depend on what the machine has installed and can
 * fail; the table's steps follow, each announced through SetWriter so that a clash can name its
 * two sources. Conflicts are judged after the last step and before any write, so a clashing set
 * leaves the root untouched. The last act narrows the access rights of the server data file, which
 * has to be on disk by then.
 */
#include "sampledataset.h"

#include "sampleaccount.h"
#include "samplecharacter.h"
#include "samplecontentwindows.h"
#include "sampledialogs.h"
#include "samplefiles.h"
#include "samplefonts.h"
#include "samplegrounditems.h"
#include "samplelevelup.h"
#include "samplemap.h"
#include "samplemapbanner.h"
#include "samplemonster.h"
#include "samplepictures.h"
#include "samplescripts.h"
#include "sampleskills.h"
#include "sampleslotmachine.h"
#include "samplesocialpictures.h"
#include "sampletables.h"
#include "sampletips.h"
#include "sampletown.h"
#include "samplevideo.h"
#include "samplewindowpictures.h"
#include "sampleworldview.h"

namespace {

// The source groups of the set in the order they add their files, each named for the
// conflicts of a file written twice.
struct SSampleStep {
    // Passed to SetWriter just before `add` runs. Nothing ties the text to the function, so a
    // renamed or copied entry needs both changed, or a conflict names the wrong group.
    const char* writer;
    void (*add)(CSampleFiles& files, const SSampleManifest& manifest);
};
// A step that needs no manifest is wrapped in a lambda; having no captures, it converts to the
// plain function pointer that `add` is. The order also decides a conflict's wording: the earlier
// step is named as the first writer.
constexpr SSampleStep kSampleSteps[] = {
    { "AddSampleTables", &AddSampleTables },
    { "AddSampleScripts", &AddSampleScripts },
    { "AddSamplePictures", &AddSamplePictures },
    { "AddSampleCharacter", &AddSampleCharacter },
    { "AddSampleMonster", [](CSampleFiles& files, const SSampleManifest&) { AddSampleMonster(files); } },
    { "AddSampleMap", &AddSampleMap },
    { "AddSampleMapBanner", &AddSampleMapBanner },
    { "AddSampleAccount", &AddSampleAccount },
    { "AddSampleSkills", [](CSampleFiles& files, const SSampleManifest&) { AddSampleSkills(files); } },
    { "AddSampleLevelUpEffects", [](CSampleFiles& files, const SSampleManifest&) { AddSampleLevelUpEffects(files); } },
    { "AddSampleWorldView", &AddSampleWorldView },
    { "AddSampleTips", [](CSampleFiles& files, const SSampleManifest&) { AddSampleTips(files); } },
    { "AddSampleTown", [](CSampleFiles& files, const SSampleManifest&) { AddSampleTown(files); } },
    { "AddSampleGroundItems", [](CSampleFiles& files, const SSampleManifest&) { AddSampleGroundItems(files); } },
    { "AddSampleSocialPictures", [](CSampleFiles& files, const SSampleManifest&) { AddSampleSocialPictures(files); } },
    { "AddSampleBasicWindowPictures",
        [](CSampleFiles& files, const SSampleManifest&) { AddSampleBasicWindowPictures(files); } },
    { "AddSampleShopWindowPictures",
        [](CSampleFiles& files, const SSampleManifest&) { AddSampleShopWindowPictures(files); } },
    { "AddSampleMenuWindowPictures",
        [](CSampleFiles& files, const SSampleManifest&) { AddSampleMenuWindowPictures(files); } },
    { "AddSampleItemWindowPictures",
        [](CSampleFiles& files, const SSampleManifest&) { AddSampleItemWindowPictures(files); } },
    { "AddSampleContentWindows", &AddSampleContentWindows },
    { "AddSampleControlPictures",
        [](CSampleFiles& files, const SSampleManifest&) { AddSampleControlPictures(files); } },
    { "AddSampleDialogs", [](CSampleFiles& files, const SSampleManifest&) { AddSampleDialogs(files); } },
    { "AddSampleSlotMachine", [](CSampleFiles& files, const SSampleManifest&) { AddSampleSlotMachine(files); } },
    { "AddSampleVideo", [](CSampleFiles& files, const SSampleManifest&) { AddSampleVideo(files); } },
};

} // namespace

bool BuildSampleDataSet(const SSampleManifest& manifest, CSampleFiles& files, std::string& error)
{
    files.SetWriter("AddSampleFonts");
    if (!AddSampleFonts(files, error)) {
        return false;
    }
    for (const SSampleStep& step : kSampleSteps) {
        files.SetWriter(step.writer);
        step.add(files, manifest);
    }
    // Looked at only after the last step, so one run reports all clashes together.
    if (!files.Conflicts().empty()) {
        error = "files with more than one writer:";
        for (const std::string& conflict : files.Conflicts()) {
            error += "\n  " + conflict;
        }
        return false;
    }
    return true;
}

bool WriteSampleDataSet(const SSampleManifest& manifest, const std::filesystem::path& root, std::string& error)
{
    CSampleFiles files;
    // `||` stops at a failed build, so WriteTo never gets a set with conflicts and `error` keeps
    // the build's reason.
    if (!BuildSampleDataSet(manifest, files, error) || !files.WriteTo(root, error)) {
        return false;
    }
    std::error_code ec;
    // Replaces the file's mode instead of adding to it: the owner may read and write, group and
    // others get nothing. A missing file also sets `ec`, so some step has to add this name as a
    // loose file.
    std::filesystem::permissions(root / SSampleManifest::kServerDataFileName,
        std::filesystem::perms::owner_read | std::filesystem::perms::owner_write, ec);
    if (ec) {
        error = "cannot restrict the access to " + (root / SSampleManifest::kServerDataFileName).string();
        return false;
    }
    return true;
}
