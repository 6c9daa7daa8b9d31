/*
 * Takes the first family of a preference list that is installed, wraps its font file once and adds
 * the same bytes under every service font name, so all those names show one typeface.
 */
#include "samplefonts.h"

#include "samplefiles.h"

#include "appbase/embedfont.h"
#include "platform/fontraster.h"
#include "support/eotwriter.h"

#include <fstream>
#include <iterator>

namespace {

constexpr const char* kFamilies[] = { "NanumGothic", "DejaVu Sans" };

} // namespace

bool AddSampleFonts(CSampleFiles& files, std::string& error)
{
    for (const char* family : kFamilies) {
        const auto path = plat::FindInstalledFontFile(family);
        if (!path) {
            continue;
        }
        std::ifstream in(*path, std::ios::binary);
        const std::vector<std::uint8_t> ttf { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
        // A font that is found but yields no bytes ends the search with an error; only a missing
        // one moves on to the next family.
        if (ttf.empty()) {
            error = "cannot read the font file " + path->string();
            return false;
        }
        const std::vector<std::uint8_t> eot = MakeEot(ttf);
        for (const std::string_view name : CEmbedFont::kServiceFonts) {
            files.AddDisk("System/Font/" + std::string(name), eot);
        }
        return true;
    }
    error = "neither NanumGothic nor DejaVu Sans is installed (scripts/install-deps installs both)";
    return false;
}
