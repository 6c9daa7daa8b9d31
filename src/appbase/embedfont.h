#pragma once

#include "nlib/singleton.h"

#include <array>
#include <string>
#include <string_view>

namespace plat {
class FontRaster;
}

class CEmbedFont;
extern CEmbedFont* g_EmbedFont;

// Loads the service's decorative fonts, shipped as embedded-font files (.eot) in
// "System\Font", into the font service for this process only; each answers to its file name
// as its family name ("RixKid_10.eot"). One instance, made and loaded by the client state's
// start-up and destroyed with it; the fonts stay for the life of the process. Main thread
// only.
class CEmbedFont : public NSingleton<CEmbedFont, g_EmbedFont> {
public:
    // Load results.
    enum Status : int {
        kLoaded = 1,
        kAlreadyLoaded = 2, // a face of that name exists already
        kNotAFont = -1, // the file is no embedded font the service can read
        kCannotLoad = -2, // no font service, or the file cannot be read
        kFileMissing = -6, // LoadFont only: the box was shown and start-up must end
    };

    // The fonts of the service, in loading order.
    static constexpr std::array<std::string_view, 9> kServiceFonts = {
        "RixSquirrel_10.eot",
        "RixLoveangel_10.eot",
        "RixNHCgogo_10.eot",
        "RixDiary_10.eot",
        "RixMiniHeart_10.eot",
        "RixFreshman_10.eot",
        "RixKid_10.eot",
        "RixMagic_10.eot",
        "RixJJangu_10.eot",
    };

    // The font service the fonts go to (borrowed; it must outlive this object). Without one
    // every load answers kCannotLoad.
    void Init(plat::FontRaster* fonts) { m_fonts = fonts; }
    // The text handed to the service with every load, cut to 255 bytes. It is kept for the
    // service's embedding checks, which this font service does not make.
    void SetReferenceURL(std::string_view text);
    const std::string& GetReferenceURL() const { return m_referenceUrl; }

    // Loads "System\Font\<name>" below the install root. A missing file shows "<path> 파일
    // 없음!" in an error box with an OK button and answers kFileMissing.
    int LoadFont(std::string_view name);
    // Loads a font file by its name in the program's form (`path`; the name itself when
    // empty) under the family name `name`.
    int LoadFontFile(std::string_view name, std::string_view path);
    // Loads kServiceFonts in order. False at the first missing file, after its box: start-up
    // then ends with a failure.
    bool LoadServiceFonts();

private:
    plat::FontRaster* m_fonts = nullptr;
    std::string m_referenceUrl;
};
