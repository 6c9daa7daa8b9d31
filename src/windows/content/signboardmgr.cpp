/*
 * Reads the sign board table of the game scripts into a list, then turns the entries of one map
 * into world objects. LoadList copies the script's answers through ReadEntry and settles defaults
 * and ranges, so AttachToWorld can use each record as it stands. AttachToWorld only reads the list
 * and can run again for another map without a reload. Each object it builds is handed over to the
 * map.
 */
#include "windows/content/signboardmgr.h"

#include "gamedata/mainlua.h"
#include "resource/textutil.h"
#include "windows/content/3dcoorendering.h"
#include "windows/content/icon.h"
#include "windows/items/uiitemstorelistwnd.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>

CSignBoardMgr* g_SignBoardMgr = nullptr;

namespace {

constexpr const char* kListFunction = "GetSignBoardListTable";
constexpr const char* kListTable = "SignBoardList";
constexpr std::int64_t kHeightBase = 3;
constexpr int kNameCodePage = 949;

// One entry of the script's list; texts the script left nil stay empty optionals.
struct SScriptEntry {
    std::optional<std::string> mapName;
    int cellX = 0;
    int cellY = 0;
    int height = 0;
    int kind = 0;
    std::optional<std::string> imageName;
    std::optional<std::string> caption;
    std::optional<std::string> colorText;
};

SScriptEntry ReadEntry(CLuaBridge& lua, int number)
{
    SScriptEntry entry;
    lua.Call(kListFunction, "d>sddddsss", number, &entry.mapName, &entry.cellX, &entry.cellY, &entry.height,
        &entry.kind, &entry.imageName, &entry.caption, &entry.colorText);
    return entry;
}

// Works on a copy because MakeLowerMbcs changes its argument in place.
std::string LowerName(std::string_view name)
{
    std::string lower(name);
    MakeLowerMbcs(lower);
    return lower;
}

} // namespace

void CSignBoardMgr::Init(ISignBoardMap* map)
{
    LoadList();
    AttachToWorld(map);
}

void CSignBoardMgr::LoadList()
{
    // Clearing first makes a second load replace the boards instead of doubling them.
    m_boards.clear();
    CLuaBridge* lua = MainLuaBridge();
    if (!lua) {
        return;
    }
    const SScriptEntry defaults = ReadEntry(*lua, 1);
    int count = 0;
    lua->Call("GetTableSizeForC", "s>d", kListTable, &count);
    // Entry 1 was read above as the defaults, so a count of 5 gives four boards, 2 to 5.
    for (int number = 2; number <= count; ++number) {
        SScriptEntry entry = ReadEntry(*lua, number);
        SSignBoardInfo board;
        board.mapName = entry.mapName.value_or(std::string());
        board.cellX = entry.cellX;
        board.cellY = entry.cellY;
        board.kind = entry.kind >= SSignBoardInfo::kPicture && entry.kind <= SSignBoardInfo::kText
            ? entry.kind
            : SSignBoardInfo::kPicture;
        // Only text boards inherit a caption and colour. The test is for a missing value, not an
        // empty one: an entry that gives "" keeps it.
        if (board.kind == SSignBoardInfo::kText) {
            board.caption = entry.caption ? *entry.caption : defaults.caption.value_or(std::string());
            board.colorText = entry.colorText ? *entry.colorText : defaults.colorText.value_or(std::string());
        } else {
            board.caption = entry.caption.value_or(std::string());
            board.colorText = entry.colorText.value_or(std::string());
        }
        // The image name falls back to the defaults for every kind of board, unlike the caption
        // and colour.
        board.imageName = entry.imageName ? *entry.imageName : defaults.imageName.value_or(std::string());
        // In 64 bits: the smallest script value minus 3 does not fit an int.
        board.height = static_cast<std::int32_t>(std::max<std::int64_t>(
            std::int64_t(entry.height) - kHeightBase, std::numeric_limits<std::int32_t>::min()));
        m_boards.push_back(std::move(board));
    }
}

std::string CSignBoardMgr::ImagePath(const std::string& imageName)
{
    // A name that already contains the folder is returned unchanged, so the folder is not put in
    // front twice.
    if (UIItemStoreListWnd::FindOnCharBoundary(imageName, kInterfaceFolder, kNameCodePage)) {
        return imageName;
    }
    return std::string(kInterfaceFolder) + "\\" + imageName;
}

void CSignBoardMgr::AttachToWorld(ISignBoardMap* map) const
{
    if (!map) {
        return;
    }
    const std::string_view worldName = map->WorldName();
    // Without ".rsw" the find gives npos, which the min turns into the full length: "field.rsw"
    // and "field" both become "field".
    const std::string current = LowerName(worldName.substr(0, std::min(worldName.find(".rsw"), worldName.size())));
    for (const SSignBoardInfo& board : m_boards) {
        if (LowerName(board.mapName) != current) {
            continue;
        }
        std::unique_ptr<CRenderObject> object;
        if (board.kind == SSignBoardInfo::kSprite) {
            auto icon = std::make_unique<CIcon>();
            icon->SetSpriteName(board.imageName);
            object = std::move(icon);
        } else {
            auto holder = std::make_unique<C3DCooRendering>(board.kind);
            holder->CreateBoardWindow();
            holder->SetImageName(ImagePath(board.imageName));
            if (board.kind == SSignBoardInfo::kText) {
                holder->SetTexts(board.caption, board.colorText);
            }
            object = std::move(holder);
        }
        float x = 0;
        float z = 0;
        map->CellToWorld(board.cellX, board.cellY, x, z);
        // A smaller y is higher up, so the height is subtracted: a script value of 10 is stored as
        // 7 and puts the board at ground minus 7. The position must be set before AddObject, which
        // takes the pointer away.
        object->m_pos = { x, map->GroundHeight(x, z) - float(board.height), z };
        map->AddObject(std::move(object));
    }
}
