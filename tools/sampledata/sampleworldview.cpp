#include "sampleworldview.h"

#include "samplefiles.h"
#include "samplemanifest.h"
#include "samplepaint.h"
#include "support/bmpwriter.h"

#include <string>
#include <utility>

namespace {

constexpr const char* kWorldViewScripts = "data\\LuaFiles514\\Lua Files\\worldviewdata\\";
constexpr const char* kWorldPicture = "worldview\\sample_world.bmp";

// The world picture and, in its pixels, the land and the two maps' boxes (left, top, right,
// bottom): the world map scales them with the picture to the screen.
constexpr int kWorldWidth = 512;
constexpr int kWorldHeight = 384;
struct SBox {
    int left;
    int top;
    int right;
    int bottom;
};
constexpr SBox kLand { 64, 64, 448, 320 };
constexpr SBox kFieldBox { 112, 112, 240, 240 };
constexpr SBox kHallBox { 304, 144, 368, 208 };
// The group of both maps: a key of 100 or more is a field area, not a dungeon.
constexpr int kGroupKey = 100;

void Fill(samplepaint::Pixels& pixels, const SBox& box, const samplepaint::Pixels& patch)
{
    const int width = box.right - box.left;
    for (int y = box.top; y < box.bottom; ++y) {
        for (int x = box.left; x < box.right; ++x) {
            pixels[static_cast<std::size_t>(y) * kWorldWidth + x]
                = patch[static_cast<std::size_t>(y - box.top) * width + (x - box.left)];
        }
    }
}

// Sea around a green land, the field as its grass checker and the hall as a brown floor.
samplepaint::Pixels WorldPicture()
{
    samplepaint::Pixels pixels = samplepaint::Speckle(kWorldWidth, kWorldHeight, 0x2A4A7A, 10, 7);
    const auto patch = [](const SBox& box, auto paint) { return paint(box.right - box.left, box.bottom - box.top); };
    Fill(pixels, kLand, patch(kLand, [](int w, int h) { return samplepaint::Speckle(w, h, 0x4A7A3A, 12, 11); }));
    Fill(pixels, kFieldBox,
        patch(kFieldBox, [](int w, int h) { return samplepaint::Checker(w, h, 16, 0x4A7A3A, 0x5A8A4A); }));
    Fill(pixels, kHallBox,
        patch(kHallBox, [](int w, int h) { return samplepaint::Checker(w, h, 8, 0x8A7A60, 0x9A8A70); }));
    return pixels;
}

std::string Row(const std::string& mapName, const SBox& box, const std::string& text)
{
    return "    { " + std::to_string(kGroupKey) + ", \"" + mapName + ".rsw\", " + std::to_string(box.left) + ", "
        + std::to_string(box.top) + ", " + std::to_string(box.right) + ", " + std::to_string(box.bottom) + ", \""
        + text + "\", \"Lv 1\" },\n";
}

std::string MapTable(const SSampleManifest& manifest)
{
    return "SampleWorldMaps = {\n" + Row(manifest.mapName, kFieldBox, manifest.mapDisplayName)
        + Row(manifest.hallName, kHallBox, manifest.hallDisplayName) + "}\nSampleWorldFields = {\n    { "
        + std::to_string(kGroupKey) + ", " + std::to_string(kLand.left) + ", " + std::to_string(kLand.top) + ", "
        + std::to_string(kLand.right) + ", " + std::to_string(kLand.bottom) + ", \"Sample Land\", \"\" },\n}\n";
}

// The queries answer one row each by its 1-based number; past the last row a nil name.
constexpr const char* kQueries = R"(function queryWorld_List(n)
    local world = WorldList[n]
    if world == nil then
        return nil, nil, nil, nil
    end
    return world[1], world[2], world[3], world[4]
end

function querymaptable_load(name, i)
    local row = (_G[name] or {})[i]
    if row == nil then
        return -1, nil, -1, -1, -1, -1, nil, nil
    end
    return row[1], row[2], row[3], row[4], row[5], row[6], row[7], row[8]
end

function queryfieldtable_load(name, i)
    local row = (_G[name] or {})[i]
    if row == nil then
        return -1, -1, -1, -1, -1, nil, nil
    end
    return row[1], row[2], row[3], row[4], row[5], row[6], row[7]
end
)";

// The world map's colours and font sizes: red, green, blue (and alpha) per getter.
constexpr const char* kSettings = R"(function Get_Worldview_info_Dungeon() return 120, 80, 40, 160 end
function Get_Worldview_info_Dungeon_FontColor() return 255, 255, 255, 0, 0, 0 end
function Get_Worldview_info_Dungeon_FontSize() return 12, 12, 12, 12 end
function Get_Worldview_info_Dungeon_SelectColor() return 255, 220, 120 end
function Get_Worldview_info_Mob_Color() return 255, 255, 255, 0, 0, 0 end
function Get_Worldview_info_Mob_font() return 12, 12, 12, 12 end
function Get_Worldview_info_MobLv_Color() return 255, 240, 160, 0, 0, 0 end
function Get_Worldview_info_MobLv_font() return 11, 11, 11, 11 end
function Get_Worldview_info_BoxLine_Color() return 255, 255, 255 end
function Get_Worldview_info_Sreach_Alpha() return 96, 96, 96, 96, 96, 96, 128 end
function Get_Worldview_info_Sreach_Color(slot) return 255, 200, 64 end
function Get_Worldview_info_Run() return 64, 160, 255, 128 end
function Get_Worldview_info_Run_fontColor() return 255, 255, 255, 0, 0, 0 end
function Get_Worldview_info_Run_font() return 12, 12, 12, 12 end
function Get_Worldview_info_SelectBox_Color() return 255, 255, 255, 96 end
)";

void AddScript(CSampleFiles& files, const char* name, const std::string& text)
{
    files.AddArchiveText(kWorldViewScripts + std::string(name) + ".lua", text);
}

} // namespace

void AddSampleWorldView(CSampleFiles& files, const SSampleManifest& manifest)
{
    AddScript(files, "worldviewdata_Language", "-- The sample world's names are written in its tables.\n");
    AddScript(files, "worldviewdata_list",
        std::string("WorldList = {\n    { \"Sample World\", \"SampleWorldMaps\", \"SampleWorldFields\", \"")
            + "worldview\\\\sample_world.bmp\" },\n}\n");
    AddScript(files, "worldviewdata_table", MapTable(manifest));
    AddScript(files, "worldviewdata_f", kQueries);
    AddScript(files, "worldviewdata_Info", kSettings);
    const std::string interface = "data\\texture\\유저인터페이스\\";
    files.AddArchive(interface + kWorldPicture, WriteBmp24(kWorldWidth, kWorldHeight, WorldPicture()));
    // The marks drawn over the world: a dungeon's place and its hover, the party's faces (the
    // own map's apart), the navigation's chosen map, its route's line and end, and the icons of
    // the route's steps (a plain map, monsters by their number, a non-player character).
    for (const auto& [name, colour] : { std::pair { "wv_dunpos.bmp", 0xC08040u }, std::pair { "wv_dunselect.bmp", 0xF0C060u },
             std::pair { "wv_face.bmp", 0x60A0E0u }, std::pair { "wv_face1.bmp", 0xE06060u },
             std::pair { "wv_select.bmp", 0xF0E060u }, std::pair { "wv_airf2.bmp", 0xE0E0E0u },
             std::pair { "wv_end.bmp", 0xE04040u }, std::pair { "wv_sreachmap.bmp", 0x80C0F0u },
             std::pair { "wv_sreachmob1.bmp", 0xF0A060u }, std::pair { "wv_sreachnpc.bmp", 0x60E0A0u } }) {
        files.AddArchive(interface + "worldview_interface\\" + name, WriteBmp24(16, 16, samplepaint::Panel(16, 16, colour)));
    }
}
