#include "sampledataset.h"

#include "sampleaccount.h"
#include "samplecharacter.h"
#include "samplefiles.h"
#include "samplefonts.h"
#include "samplemap.h"
#include "samplepictures.h"
#include "samplescripts.h"
#include "sampleskills.h"
#include "samplesocialpictures.h"
#include "sampletables.h"
#include "sampletown.h"
#include "samplewindowpictures.h"
#include "sampleworldview.h"

bool BuildSampleDataSet(const SSampleManifest& manifest, CSampleFiles& files, std::string& error)
{
    if (!AddSampleFonts(files, error)) {
        return false;
    }
    AddSampleTables(files, manifest);
    AddSampleScripts(files, manifest);
    AddSamplePictures(files, manifest);
    AddSampleCharacter(files, manifest);
    AddSampleMap(files, manifest);
    AddSampleAccount(files, manifest);
    AddSampleSkills(files);
    AddSampleWorldView(files, manifest);
    AddSampleTown(files);
    AddSampleSocialPictures(files);
    AddSampleBasicWindowPictures(files);
    AddSampleShopWindowPictures(files);
    AddSampleMenuWindowPictures(files);
    return true;
}

bool WriteSampleDataSet(const SSampleManifest& manifest, const std::filesystem::path& root, std::string& error)
{
    CSampleFiles files;
    if (!BuildSampleDataSet(manifest, files, error) || !files.WriteTo(root, error)) {
        return false;
    }
    std::error_code ec;
    std::filesystem::permissions(root / SSampleManifest::kServerDataFileName,
        std::filesystem::perms::owner_read | std::filesystem::perms::owner_write, ec);
    if (ec) {
        error = "cannot restrict the access to " + (root / SSampleManifest::kServerDataFileName).string();
        return false;
    }
    return true;
}
