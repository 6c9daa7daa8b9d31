/*
 * Writes the map information script as a disk file and the ribbon picture it names into the
 * archive. The script is joined from the manifest's map names, while the ribbon is computed pixel
 * by pixel from constants alone. Both use kPictureName, so the script's reference and the archive
 * entry stay in step.
 */
#include "samplemapbanner.h"

#include "samplefiles.h"
#include "samplemanifest.h"
#include "support/pngwriter.h"

#include <algorithm>

namespace {

constexpr const char* kPictureName = "sample_field";
// The program scales the picture to a fifth of the screen's height and writes its two lines at
// 72 and 95 (44 pixels high) of 160 rows.
constexpr int kWidth = 480;
constexpr int kHeight = 160;
// The ribbon fades in and out over this many columns at each end.
constexpr int kFadeColumns = 48;
constexpr int kGoldRows = 4;
constexpr std::uint32_t kGold = 0xD8B040;

std::string MapInfoScript(const SSampleManifest& manifest)
{
    // The manifest keeps map names without ".rsw", so it is appended here and again for the hall
    // below.
    const std::string field = manifest.mapName + ".rsw";
    return "function main()\n    AddMapDisplayName(\"" + field + "\", \"" + manifest.mapDisplayName
        + "\", true)\n    AddMapSignName(\"" + field + "\", \"Welcome to the\", \"" + manifest.mapDisplayName
        + "\")\n    AddMapBackgroundBmp(\"" + field + "\", \"" + kPictureName + "\")\n    AddMapDisplayName(\""
        + manifest.hallName + ".rsw\", \"" + manifest.hallDisplayName + "\", false)\n    return true, \"good\"\nend\n";
}

std::vector<std::uint8_t> RibbonPng()
{
    SPngPicture picture;
    picture.width = kWidth;
    picture.height = kHeight;
    // PNG colour type 6 is RGB with alpha, so each pixel must append four bytes in that order.
    picture.colourType = 6;
    for (int y = 0; y < kHeight; ++y) {
        // Rows 0 to 3 and 156 to 159 are gold.
        const bool gold = y < kGoldRows || y >= kHeight - kGoldRows;
        const std::uint32_t colour = gold ? kGold : kSampleBannerColour;
        std::vector<std::uint8_t>& row = picture.rows.emplace_back();
        for (int x = 0; x < kWidth; ++x) {
            const int fromEnd = std::min(x, kWidth - 1 - x);
            // Columns 0 and 479 get alpha 0, column 24 gets 24 * 255 / 48 = 127, and columns 48 to
            // 431 reach the cap of 255.
            const int alpha = std::min(255, fromEnd * 255 / kFadeColumns);
            row.insert(row.end(), { std::uint8_t(colour >> 16), std::uint8_t(colour >> 8), std::uint8_t(colour),
                                      std::uint8_t(alpha) });
        }
    }
    return WritePng(picture);
}

} // namespace

void AddSampleMapBanner(CSampleFiles& files, const SSampleManifest& manifest)
{
    files.AddDiskText("System/mapInfo_true.lub", MapInfoScript(manifest));
    files.AddArchive(std::string("data\\texture\\유저인터페이스\\display_mapname\\") + kPictureName + ".png", RibbonPng());
}
