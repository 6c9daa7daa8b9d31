#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {
class Font;
class FontRaster;
} // namespace plat

// Font indices: 0-11 the faces of the services, 20-28 the embedded decorative faces, 29 the
// private face loaded from the install's font folder.
constexpr int kFontIndexCount = 12;
constexpr int kFirstEmbeddedFont = 20;
constexpr int kLastEmbeddedFont = 28;
constexpr int kPrivateFont = 29;

// The default character set of a font index (129 Hangul for 0; 0 for indices outside the
// table).
int FontIndexCharset(int fontIndex);

// Every font the program draws text with, made once per font index, size, character set,
// boldness and slant and kept for the life of the process, so a font may stay in use anywhere.
// It also owns the font service (made on first use, never by a static constructor), which the
// embedded-font start-up loads its faces into. One object (g_FontCache); main thread only.
class CFontCache {
public:
    CFontCache() = default;
    ~CFontCache();
    CFontCache(const CFontCache&) = delete;
    CFontCache& operator=(const CFontCache&) = delete;

    // The font service; made on the first call.
    plat::FontRaster& Raster();

    // The cached font, made on first use: index 20-28 its embedded face at 13 pixels whatever
    // the size; index 29 the private file's family (bold: "system\font\SCDream6.otf", else
    // "system\font\SCDream4.otf"), or the index-0 face when the file cannot be added; other
    // indices the native face name when installed, else the English one, else the character
    // set's face. Null only when no font at all exists on the machine.
    const plat::Font* GetFont(int fontIndex, int size, int charset, bool bold, bool italic);
    // The first family name inside a font file below the install root, in the install's code
    // page; nullopt when the file cannot be read as a font.
    std::optional<std::string> ReadFamilyName(std::string_view fileName);

    // The steps of GetFont, each alone and uncached; the caller owns what they make.
    struct SPrivateFont {
        std::unique_ptr<plat::Font> font;
        std::string addedFile; // empty when the file could not be added (no font then)
    };
    // An index-29 font: its file added and its family opened.
    SPrivateFont CreatePrivateFont(int size, int charset, bool bold, bool italic);
    // Removes a private file that CreatePrivateFont added; false when it is not added.
    bool RemovePrivateFontFile(std::string_view fileName);
    // The font of an embedded face (index 20-28) at its fixed height; null for other indices.
    std::unique_ptr<plat::Font> CreateEmbeddedFont(int fontIndex);
    // The face name of index 0-11 that is installed: the native name (in its code page), else
    // the English one; nullopt when neither is, or for other indices.
    struct SFaceName {
        std::string_view name;
        int codePage;
    };
    std::optional<SFaceName> FindInstalledFace(int fontIndex);

    std::size_t Count() const { return m_entries.size(); }
    // Forgets every font and removes the private files; for shut-down and tests.
    void Clear();

private:
    struct SEntry {
        int fontIndex;
        int size;
        int charset;
        bool bold;
        bool italic;
        std::unique_ptr<plat::Font> font;
        std::string addedFile; // the private file this entry added, removed again with it
    };

    SEntry MakeEntry(int fontIndex, int size, int charset, bool bold, bool italic);

    std::unique_ptr<plat::FontRaster> m_raster;
    std::vector<SEntry> m_entries; // sorted by index, size, character set
};

extern CFontCache g_FontCache;
