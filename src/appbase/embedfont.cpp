/*
 * Registers embedded-font files with the borrowed font service, which Init must supply before any
 * load can succeed. LoadFont builds the path and checks that the file exists, then LoadFontFile
 * maps it and hands its bytes over. Removal goes by the same name the font was registered under.
 */
#include "appbase/embedfont.h"

#include "appbase/errormsg.h"

#include "platform/fontraster.h"
#include "platform/fs.h"

#include <cstdio>

CEmbedFont* g_EmbedFont = nullptr;

namespace {

constexpr std::size_t kReferenceBytes = 255;
constexpr std::string_view kFontFolder = "System\\Font\\";

} // namespace

void CEmbedFont::SetReferenceURL(std::string_view text)
{
    m_referenceUrl = std::string(text.substr(0, kReferenceBytes));
}

int CEmbedFont::LoadFont(std::string_view name)
{
    const std::string path = std::string(kFontFolder) + std::string(name);
    if (!plat::IsRegularFile(path)) {
        const std::string shown = plat::InstallRootName() + "\\" + path;
        char text[1024];
        std::snprintf(text, sizeof(text), "%s 파일 없음!", shown.c_str());
        ErrorMsg(text, { plat::MessageButtons::Ok, plat::MessageIcon::None });
        return kFileMissing;
    }
    return LoadFontFile(name, path);
}

int CEmbedFont::LoadFontFile(std::string_view name, std::string_view path)
{
    if (!m_fonts) {
        return kCannotLoad;
    }
    const auto bytes = plat::MapWholeFile(path.empty() ? name : path);
    if (!bytes) {
        return kCannotLoad;
    }
    // Checked after the mapping, so an unreadable file answers kCannotLoad even when its face is
    // registered already.
    if (m_fonts->HasFace(name)) {
        return kAlreadyLoaded;
    }
    return m_fonts->AddEmbeddedFont(*bytes, name) ? kLoaded : kNotAFont;
}

bool CEmbedFont::LoadServiceFonts()
{
    for (const std::string_view name : kServiceFonts) {
        // Only a missing file ends the loop. Any other failure, such as kNotAFont, leaves the
        // remaining fonts to be tried and the result true.
        if (LoadFont(name) == kFileMissing) {
            return false;
        }
    }
    return true;
}

int CEmbedFont::DeleteFont(std::string_view name)
{
    // The condition groups as (m_fonts && removed) ? 1 : 0, so without a font service the answer
    // is 0.
    return m_fonts && m_fonts->RemoveEmbeddedFont(name) ? 1 : 0;
}

void CEmbedFont::ReleaseFont(std::string_view name)
{
    if (!name.empty()) {
        DeleteFont(name);
    }
}

void CEmbedFont::ReleaseInstanceFont(std::string_view name)
{
    if (g_EmbedFont) {
        g_EmbedFont->ReleaseFont(name);
    }
}
