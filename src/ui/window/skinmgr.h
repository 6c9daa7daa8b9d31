#pragma once

#include "nlib/singleton.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CSkinMgr;
extern CSkinMgr* g_SkinMgr;

// The skin manager: the skins found at start-up in the folder "skin" of the install root
// (sub-folders, and .zip files unpacked once per run into "_tmpskin_"), which one the player
// chose, and the folder interface images are looked for in first. Made at start-up after
// the options and the 3-D device; main thread only.
class CSkinMgr : public NSingleton<CSkinMgr, g_SkinMgr> {
public:
    static constexpr const char* kBasicSkin = "<Basic Skin>";
    static constexpr const char* kUnpackFolder = "_tmpskin_";

    CSkinMgr();
    // Removes the unpack folder with everything in it (links are removed, never followed).
    virtual ~CSkinMgr();
    CSkinMgr(const CSkinMgr&) = delete;
    CSkinMgr& operator=(const CSkinMgr&) = delete;

    // The name the options chose; LoadSkinList looks it up.
    void SetChosenSkinName(std::string_view name) { m_chosenName = name; }
    const std::string& GetChosenSkinName() const { return m_chosenName; }

    // Lists "skin\*.*": folders and ".zip" files (extension in any letter case) in the sorted
    // order of the listing; the last skin named as chosen becomes current. An unpack folder
    // left by an earlier run is removed first, so nothing stale or planted is ever used.
    void LoadSkinList();
    // The current skin's name and folder ("..\..\skin\X\" or "..\..\_tmpskin_\X\", relative
    // to the resource manager's bitmap folder); kBasicSkin for the built-in look.
    std::string GetCurSkinName() const;
    std::string GetCurSkinPath() const;
    // The name at an index; kBasicSkin for -1 or an index that names no skin.
    std::string GetSkinName(int index) const;
    // -1 for the built-in look. A change makes the resource manager drop its unreferenced
    // bitmaps so that images load again through the new skin. An index that names no skin
    // is ignored.
    void SetCurSkin(int index);
    // Unpacks the current zipped skin once per run, in process: the entries are written only
    // below "_tmpskin_\<name>\" (see plat::ExtractZip for what is refused). A failed unpack
    // still counts as done; the normal images are then used.
    void PrepareSkin();
    // For the interface image look-up: the current skin's folder after PrepareSkin; empty
    // without skins or with the built-in look.
    std::string PrepareCurrentSkin();

    int GetCurIndex() const { return m_current; }
    std::size_t GetSkinCount() const { return m_names.size(); }
    const std::string& GetSkinFolder(std::size_t index) const { return m_folders.at(index); }
    bool IsZipped(std::size_t index) const { return m_zipped.at(index) != 0; }
    bool IsUnpacked(std::size_t index) const { return m_unpacked.at(index) != 0; }

private:
    bool HasSkin(int index) const { return index >= 0 && std::size_t(index) < m_names.size(); }

    std::string m_chosenName = kBasicSkin;
    int m_current = -1;
    std::vector<std::string> m_names;
    std::vector<std::string> m_folders;
    std::vector<std::int32_t> m_unpacked;
    std::vector<std::int32_t> m_zipped;
};

// The colour of one pixel of the colour-chip image "colorchip.bmp" of the interface folder
// (resolved, so a skin may bring its own chips); a point outside the image, or no image,
// reads as red 255, green 0, blue 0.
void GetColorChipRGB(int x, int y, int& red, int& green, int& blue);
// The same pixel as a colour value (red in the lowest byte, no alpha).
std::uint32_t GetColorChipColor(int x, int y);
