#pragma once

#include "nlib/singleton.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

class IMapNameBanner;

// What is known of one map by its world file name.
struct SMapInfo {
    std::string displayName;
    bool bannerFlag = false; // the banner is shown only when set
    std::string signText1; // the small upper line of the banner
    std::string signText2; // the large lower line
    std::string bannerPictureName; // without folder and extension
};

class CMapInfoMgr;
extern CMapInfoMgr* g_MapInfoMgr;

// The display names of the maps and the banner shown when one is entered, keyed by world file
// name (the map's name and ".rsw", compared byte for byte). Filled by the client state's
// loader of "mapNameTable.txt" and by "system\mapInfo_true.lub"; created by the client
// state's construction and destroyed by the process entry. Main thread only.
class CMapInfoMgr : public NSingleton<CMapInfoMgr, g_MapInfoMgr> {
public:
    // How long a banner stays opaque, and the last alpha of its fade.
    static constexpr std::uint32_t kBannerOpaqueMs = 5000;
    static constexpr std::uint32_t kBannerEndMs = 5255;

    CMapInfoMgr();
    virtual ~CMapInfoMgr();

    // Sets the default name (message 187), then runs the script, which calls
    // AddMapDisplayName, AddMapSignName and AddMapBackgroundBmp per row. What "main" answers
    // is not looked at; false after a box captioned "CMapInfoMgr" when the script cannot be
    // loaded or run. Records set before keep what the script does not overwrite.
    bool Init();
    bool Load() { return Init(); }

    // Each creates the record when absent and sets its fields.
    void SetMapDisplayName(std::string_view worldName, std::string_view displayName, bool bannerFlag);
    void SetMapName(std::string_view worldName, std::string_view displayName, bool bannerFlag)
    {
        SetMapDisplayName(worldName, displayName, bannerFlag);
    }
    void SetMapSignName(std::string_view worldName, std::string_view signText1, std::string_view signText2);
    void SetMapBackgroundBmp(std::string_view worldName, std::string_view pictureName);

    // The record of a name; a name whose last '@' stands at index 4 or later is looked up
    // without the three characters that begin four before that '@' (an instance's number).
    // Null when there is none.
    const SMapInfo* FindMapInfo(std::string_view worldName) const;
    // The found record's display name, even when empty; the default name without a record.
    const std::string& GetMapDisplayName(std::string_view worldName) const;

    // Replaces the banner by the one of a map with the banner flag; any other map leaves the
    // banner on screen as it is.
    void ShowMapNameBanner(std::string_view worldName);
    void ShowMapName(std::string_view worldName) { ShowMapNameBanner(worldName); }
    // Draws the banner of this frame, or deletes it once it has ended.
    void DrawMapNameBanner();
    void DrawMapNameCaption() { DrawMapNameBanner(); }
    bool HasBanner() const { return m_banner != nullptr; }

    const std::string& DefaultText() const { return m_defaultText; }

private:
    SMapInfo& Record(std::string_view worldName);

    std::map<std::string, SMapInfo, std::less<>> m_records;
    std::string m_defaultText;
    std::unique_ptr<IMapNameBanner> m_banner;
};
