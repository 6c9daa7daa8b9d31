#pragma once

#include "platform/codepage.h"
#include "platform/fs.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Text measurement and drawing into 32-bit memory bitmaps. Faces are asked for by the names
// the program has always used ("굴림", "Arial", "Tahoma"); one table inside the platform maps
// them to installed free fonts, and a glyph a face lacks is taken from the next face of a
// fallback chain (the character set's own face, then Korean, Chinese, Thai and Latin faces).
// Glyphs are drawn monochrome: a pixel is either untouched or the text colour, so text
// composited later over a colour key never shows fringes of the key colour.
namespace plat {

// A top-down 32-bit bitmap owned by the caller. A pixel is the value 0xAARRGGBB.
struct Bitmap32 {
    std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int pitchPixels = 0; // pixels from one row to the next, at least width
};

// A font as GDI callers describe it.
struct FontRequest {
    std::string faceName; // bytes in faceCodePage; empty means "the character set's face"
    int faceCodePage = kAnsiCodePage;
    int height = 0; // pixels: > 0 the cell height (ascent + descent), < 0 the em height
    int weight = 400; // 100-900; 600 and above is bold
    bool italic = false;
    int charset = 0; // GDI character set number (0 ANSI, 128 Shift-JIS, 129 Hangul, 222 Thai...)
};

struct FontMetrics {
    int ascent = 0; // cell top to baseline
    int descent = 0; // baseline to cell bottom
    int height = 0; // ascent + descent
};

struct TextExtent {
    int width = 0; // the pen's advance: what Draw moves by, without kerning
    int height = 0; // the cell height
    int abWidth = 0; // per character the left bearing plus the inked width, summed (italic measuring)
};

struct TextPaint {
    std::uint32_t colorRef = 0; // 0x00BBGGRR, red in the low byte
    bool opaque = false; // fill the text's cell box with backColorRef before the glyphs
    std::uint32_t backColorRef = 0;
    // Top byte of every written pixel. 0 by default: GDI clears it when it writes a pixel, and
    // the window compositing rules rely on that.
    std::uint8_t alphaByte = 0;
};

class FontRaster;

// One opened font at one size. Made by FontRaster::OpenFont; must not outlive its FontRaster.
class Font {
public:
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const FontMetrics& Metrics() const;
    // The UTF-8 family name of the face the request resolved to (for logs and tests).
    const std::string& FamilyUtf8() const;

    struct Impl;

private:
    friend class FontRaster;
    explicit Font(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};

// The font service: FreeType for glyphs, fontconfig to find installed font files, HarfBuzz
// for shaping (Thai marks, Arabic joining) and FriBidi for right-to-left order. Main thread
// only. Texts come in as code-page bytes and are converted to UTF-8 per call, with the code
// page of the run the caller is drawing.
class FontRaster {
public:
    FontRaster();
    ~FontRaster();
    FontRaster(const FontRaster&) = delete;
    FontRaster& operator=(const FontRaster&) = delete;

    // False when FreeType or fontconfig could not be started; every other call then fails.
    bool IsReady() const;

    // Loads an embedded font file (.eot, compressed or not) for this process only and makes
    // it answer to `faceName` (ASCII, compared ignoring case). False for a file that is not
    // a valid embedded font; nothing is registered then. Where the font inside is stored
    // plain, the face keeps a share of the file's bytes and reads the font where it lies.
    bool AddEmbeddedFont(const SharedBytes& eotBytes, std::string_view faceName);
    // Forgets an embedded font added under that name; fonts already open keep working. False
    // when there is none.
    bool RemoveEmbeddedFont(std::string_view faceName);
    // Adds a TrueType or OpenType file for this process only. Returns the first family name
    // inside it, in the install's ANSI code page, cut to 31 bytes; that name then opens the
    // face. nullopt when the file cannot be read or is not a font.
    std::optional<std::string> AddFontFile(const std::filesystem::path& diskPath);
    // Forgets a file added by AddFontFile; fonts already open keep working.
    bool RemoveFontFile(const std::filesystem::path& diskPath);

    // True when a face of that name exists: an added one, a name of the stand-in table, or
    // an installed family. Stands in for asking the system for a family by name.
    bool HasFace(std::string_view faceName, int faceCodePage = kAnsiCodePage) const;

    // Opens a font; null only when no font at all can be found on the machine. Callers
    // cache what they open.
    std::unique_ptr<Font> OpenFont(const FontRequest& request);

    // Measures `text` (bytes in codePage) in the font. An empty text is 0 wide and a cell high.
    // Line feeds and carriage returns are 0 wide and draw nothing.
    TextExtent Measure(const Font& font, std::string_view text, int codePage);
    // Draws `text` with the top-left of its cell at (x, y), clipped to the bitmap. Returns the
    // pen's advance, which equals Measure's width.
    int Draw(
        Bitmap32& target, int x, int y, const Font& font, std::string_view text, int codePage, const TextPaint& paint);

    struct Impl;

private:
    std::unique_ptr<Impl> m_impl;
};

// The installed file of a font family (exact family name, regular weight and slant), for
// tools that wrap a free font into another format. nullopt when the family is not installed
// or lives inside a collection file (a face index other than 0).
std::optional<std::filesystem::path> FindInstalledFontFile(std::string_view familyUtf8);

} // namespace plat
