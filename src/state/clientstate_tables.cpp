// The client state's small text tables: music, indoor maps, map names, the buying store's
// items, maps without a minimap, camera view points, fog, world-map rectangles and the saved
// mini-party entries.
#include "state/clientstate.h"

#include "resource/file.h"
#include "state/clientstatehooks.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace {

// Fills the client state's lookup tables from text files in two ways. Lists of fields go through
// LoadFields, which leaves pointers to text that m_textTableBuffers has to keep alive; tables of
// numbers per map are read whole by ReadTableFile and passed to a scanner. The loaders that fill a
// member table empty it first, so a reload doesn't add to old entries. The world-map tables are
// moved out into one SMapPosTables, worked on there and moved back.
constexpr std::size_t kReservedEntries = 512;

bool ByteLess(const char* a, const char* b)
{
    // Compares the texts, where a plain < on the pointers would order them by address. Case
    // counts: "B.rsw" sorts before "a.rsw", because 0x42 is less than 0x61. A binary search over a
    // table sorted this way must use the same order.
    return std::strcmp(a, b) < 0;
}

// The whole file, read as the table files are read: below "data\" from the archives or the
// disk when dataFolder is set, else by its name as it stands.
std::optional<std::string> ReadTableFile(std::string_view name, bool dataFolder)
{
    CFile file;
    if (!file.Open(name, CFile::kModeRead, dataFolder)) {
        return std::nullopt;
    }
    std::string bytes(file.GetSize(), '\0');
    // An empty file skips the read and gives an empty string; nullopt is kept for a file that
    // can't be opened or read.
    if (!bytes.empty() && !file.Read(bytes.data(), file.GetSize())) {
        return std::nullopt;
    }
    return bytes;
}

bool LoadFields(TableBufferList& owner, std::vector<const char*>& fields, std::string_view name)
{
    return LoadHashDelimitedTable(owner, fields, name, HashTableMode::Fields);
}

} // namespace

bool CClientState::LoadMp3NameTable()
{
    m_mp3NameTable.clear();
    m_mp3NameTable.reserve(kReservedEntries);
    std::vector<const char*> fields;
    if (!LoadFields(m_textTableBuffers, fields, "mp3NameTable.txt")) {
        return false;
    }
    // An unpaired last field has no music file and is dropped.
    for (std::size_t i = 0; i + 1 < fields.size(); i += 2) {
        // Fields pair up as name and music file: of five fields, 0 goes with 1, 2 with 3, and 4 is
        // left over.
        m_mp3NameTable.emplace_back(fields[i], fields[i + 1]);
    }
    // The stable sort keeps lines with the same name in file order, so a lower-bound search meets
    // the one listed first.
    std::stable_sort(m_mp3NameTable.begin(), m_mp3NameTable.end(),
        [](const auto& a, const auto& b) { return ByteLess(a.first, b.first); });
    return true;
}

void CClientState::LoadIndoorRswTable()
{
    m_indoorRswTable.clear();
    // The member itself is the output list, so its pointers stay valid only while
    // m_textTableBuffers holds their text.
    if (LoadFields(m_textTableBuffers, m_indoorRswTable, "indoorRswTable.txt")) {
        std::stable_sort(m_indoorRswTable.begin(), m_indoorRswTable.end(), ByteLess);
    }
}

bool CClientState::LoadMapNameTable()
{
    std::vector<const char*> fields;
    if (!LoadFields(m_textTableBuffers, fields, "mapNameTable.txt")) {
        return false;
    }
    const auto setMapName = ClientStateHooks().setMapName;
    // With no setMapName hook the pairs are skipped, yet the method still returns true: the result
    // tells whether the file was loaded, not whether names were set.
    for (std::size_t i = 0; setMapName && i + 1 < fields.size(); i += 2) {
        setMapName(fields[i], fields[i + 1]);
    }
    return true;
}

bool CClientState::LoadBuyingStoreItemList()
{
    m_buyingStoreItems.clear();
    m_buyingStoreItems.reserve(kReservedEntries);
    std::vector<const char*> fields;
    if (!LoadFields(m_textTableBuffers, fields, "BuyingStoreItemList.txt")) {
        return false;
    }
    for (const char* field : fields) {
        // One number per field, in file order and with duplicates kept; the list isn't sorted, so
        // it can't be searched by halves.
        m_buyingStoreItems.push_back(ReadLeadingInt(field));
    }
    return true;
}

bool CClientState::LoadExceptionMinimapNameTable()
{
    m_exceptionMinimapNames.clear();
    m_exceptionMinimapNames.reserve(kReservedEntries);
    std::vector<const char*> fields;
    if (!LoadFields(m_textTableBuffers, fields, "ExceptionMinimapNameTable.txt")) {
        return false;
    }
    m_exceptionMinimapNames.assign(fields.begin(), fields.end());
    std::stable_sort(m_exceptionMinimapNames.begin(), m_exceptionMinimapNames.end());
    return true;
}

bool CClientState::LoadViewPointTable()
{
    constexpr std::size_t kViewPointValues = 9;
    m_viewPointTable.clear();
    const auto bytes = ReadTableFile("ViewPointTable.txt", true);
    if (!bytes) {
        return false;
    }
    // The count tells the scanner how many values belong to a map: nine here, four for the fog
    // table.
    m_viewPointTable = ScanMapValueRecords(*bytes, kViewPointValues);
    return true;
}

bool CClientState::LoadFogParameterTable()
{
    constexpr std::size_t kFogValues = 4;
    m_fogParameterTable.clear();
    const auto bytes = ReadTableFile("fogParameterTable.txt", true);
    if (!bytes) {
        return false;
    }
    m_fogParameterTable = ScanMapValueRecords(*bytes, kFogValues);
    return true;
}

bool CClientState::LoadMapPosTable()
{
    // m_mapPosGroupCount isn't reset along with the lists. LoadTables sets it to -1 just before
    // this call, and TakeMapPosTables carries that value into the scan, so another caller has to
    // set it too.
    m_mapPosByName.clear();
    m_mapPosGroupBounds.clear();
    m_mapPosGroups.clear();
    const auto bytes = ReadTableFile("mapPosTable.txt", true);
    if (!bytes) {
        return false;
    }
    SMapPosTables tables = TakeMapPosTables();
    ScanMapPosTable(*bytes, tables);
    SetMapPosTables(std::move(tables));
    return true;
}

bool CClientState::ScaleMapPosTable(int screenWidth, int screenHeight)
{
    // Scales whatever the members hold now and stores the result over it; this method keeps no
    // unscaled copy. The call needs its leading :: because the member of the same name would
    // otherwise hide the free function.
    SMapPosTables tables = TakeMapPosTables();
    ::ScaleMapPosTable(tables, screenWidth, screenHeight);
    SetMapPosTables(std::move(tables));
    return true;
}

void CClientState::ReadMiniPartyInfo()
{
    const auto bytes = ReadTableFile("savedata\\MiniPartyInfo.lua", false);
    if (!bytes) {
        return;
    }
    for (const SWindowPos& entry : ScanMiniPartyInfo(*bytes, GetCharName())) {
        // Entries are added behind those already in m_windowPosList, which isn't cleared here; a
        // file that can't be read leaves the list as it was.
        m_windowPosList.push_back(entry);
    }
}

SMapPosTables CClientState::TakeMapPosTables()
{
    SMapPosTables tables;
    tables.groupCount = m_mapPosGroupCount;
    // The lists are moved, not copied, so the members must not be read again until SetMapPosTables
    // has put them back. The group count is copied and stays valid.
    tables.groups = std::move(m_mapPosGroups);
    tables.byName = std::move(m_mapPosByName);
    tables.groupBounds = std::move(m_mapPosGroupBounds);
    return tables;
}

void CClientState::SetMapPosTables(SMapPosTables&& tables)
{
    m_mapPosGroupCount = tables.groupCount;
    m_mapPosGroups = std::move(tables.groups);
    m_mapPosByName = std::move(tables.byName);
    m_mapPosGroupBounds = std::move(tables.groupBounds);
}
