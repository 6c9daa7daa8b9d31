/*
 * Saves the navigation state as a run of tagged replay blocks and rebuilds it from them. Maps,
 * objects and links are stored as names and numbers and looked up again in m_graph, so the graph
 * must already be filled when a snapshot is read. WriteSnapshot fixes the order of the records,
 * and the reader depends on it: the saved destination must come before the path ends. ReadSnapshot
 * resets the manager, applies the records one by one, corrects values out of range and only then
 * reopens the window or restarts guiding.
 */
#include "world/navigationmgr.h"

#include "nlib/bytereader.h"
#include "nlib/bytewriter.h"
#include "nlib/replayblock.h"
#include "world/navigationhooks.h"
#include "world/navilink.h"
#include "world/navimapentry.h"
#include "world/navirecords.h"

namespace {

// These numbers are stored in the data, so changing one makes existing snapshots lose that record.
// Their order here is not the order of writing.
enum ENaviSnapshotTag : std::uint16_t {
    kBegin = 8000,
    kEnd = 8001,
    kServices = 8002,
    kScrolls = 8003,
    kAirship = 8004,
    kOptionWord = 8005,
    kResult = 8006,
    kCurrent = 8007,
    kSaved = 8008,
    kFurther1 = 8009,
    kFurther2 = 8010,
    kFurtherByte = 8011,
    kGuideState = 8012,
    kShowWindow = 8013,
    kSearchKind = 8014,
    kSearchText = 8015,
    kPictureKind = 8016,
    kArrows = 8017,
    kRouteCost = 8018,
    kTargetHere = 8019,
    kRouteStep = 8020,
    kCellPathEnds = 8021,
    kRouteLink = 8022,
    kQuiet = 8023,
};

// Has to match kMaxSearchKind in navigationmgr_search.cpp, or a kind accepted by Search would be
// reset to 0 on reading.
constexpr std::int32_t kSnapshotMaxSearchKind = 4;
constexpr std::int32_t kMaxPictureKind = 2;

// The span points at the caller's byte, which must outlive its use.
std::span<const std::uint8_t> ByteOf(const std::uint8_t& value)
{
    return std::span(&value, 1);
}

// The type of the member picks the overload: integers take four bytes, and the cast keeps the bits
// of negative values such as -1. Flags take one byte.
void Put(std::vector<std::uint8_t>& out, std::uint16_t tag, std::int32_t value)
{
    NByteWriter payload;
    payload.U32(static_cast<std::uint32_t>(value));
    MakeReplayBlock(out, tag, payload.Data());
}

void Put(std::vector<std::uint8_t>& out, std::uint16_t tag, bool value)
{
    const std::uint8_t byte = value ? 1 : 0;
    MakeReplayBlock(out, tag, ByteOf(byte));
}

std::string MapNameOf(const NaviMapEntry* map)
{
    return map ? map->GetMapName() : std::string();
}

// A byte payload as a flag: any byte other than 0 is set.
void TakeFlag(std::span<const std::uint8_t> payload, bool& flag)
{
    // Starts from the present value, and the flag changes only if an integer could be taken from
    // the payload.
    std::uint8_t byte = flag ? 1 : 0;
    if (TakeReplayInteger(payload, byte)) {
        flag = byte != 0;
    }
}

SNaviObjectRecord ObjectRecordOf(const CNavi_Object& object)
{
    SNaviObjectRecord record { object.GetKind(), object.GetValue(), 0, 0, object.GetName(), object.GetName2(),
        MapNameOf(object.GetMap()) };
    // For a monster these two numbers are its level and its packed attributes, as AddMonsterLines
    // reads them, not a cell.
    object.GetPos(record.x, record.y);
    return record;
}

} // namespace

std::vector<std::uint8_t> CNavigationMgr::WriteObject(const CNavi_Object& object) const
{
    NByteWriter writer;
    WriteNaviObjectRecord(writer, ObjectRecordOf(object));
    return writer.Take();
}

std::vector<std::uint8_t> CNavigationMgr::WriteLink(const CNavi_Link& link) const
{
    return WriteNaviLinkRecord({ ObjectRecordOf(link), link.GetDestX(), link.GetDestY(), link.GetDestMapName() });
}

// Writes the kind in four bytes, then a map name or an object record. An empty vector means there
// is nothing to store, and WriteSnapshot skips it. The x and y of a cell are not included; for the
// saved destination the reader takes them from the path ends.
std::vector<std::uint8_t> CNavigationMgr::WriteDestination(const NaviDestination& destination) const
{
    if (!destination.HasEntry()) {
        return {};
    }
    NByteWriter writer;
    writer.U32(static_cast<std::uint32_t>(destination.kind));
    if ((destination.kind == NaviDestination::kCell || destination.kind == NaviDestination::kMap) && destination.map) {
        writer.Text(destination.map->GetMapName());
    } else if ((destination.kind == NaviDestination::kNpc || destination.kind == NaviDestination::kMonster)
        && destination.object) {
        writer.Bytes(WriteObject(*destination.object));
    }
    return writer.Take();
}

std::vector<std::uint8_t> CNavigationMgr::WriteSnapshot() const
{
    std::vector<std::uint8_t> out;
    MakeReplayBlock(out, kBegin, {});
    Put(out, kServices, m_services);
    Put(out, kScrolls, m_scrolls);
    Put(out, kAirship, m_airship);
    Put(out, kOptionWord, m_optionWord);
    // Links go out in route order, because m_routeStep is an index into that route.
    for (const CNavi_Link* link : m_route) {
        MakeReplayBlock(out, kRouteLink, WriteLink(*link));
    }
    Put(out, kFurther1, m_further1);
    Put(out, kFurther2, m_further2);
    MakeReplayBlock(out, kFurtherByte, ByteOf(m_furtherByte));
    Put(out, kShowWindow, m_showWindow);
    Put(out, kSearchKind, m_searchKind);
    Put(out, kPictureKind, m_pictureKind);
    Put(out, kArrows, m_arrows);
    Put(out, kRouteCost, m_routeCost);
    Put(out, kTargetHere, m_targetHere);
    Put(out, kRouteStep, m_routeStep);
    Put(out, kQuiet, m_quiet);
    Put(out, kGuideState, m_guideState);
    // An empty text gets no block, so a reader keeps whatever Reset left in m_searchText.
    if (!m_searchText.empty()) {
        MakeReplayBlock(
            out, kSearchText, std::span(reinterpret_cast<const std::uint8_t*>(m_searchText.data()), m_searchText.size()));
    }
    for (const NaviDestination& result : m_results) {
        if (const auto stored = WriteDestination(result); !stored.empty()) {
            MakeReplayBlock(out, kResult, stored);
        }
    }
    // Both must precede kCellPathEnds, whose reader uses m_saved to choose the target.
    for (const auto& [tag, destination] : { std::pair { kCurrent, &m_current }, std::pair { kSaved, &m_saved } }) {
        if (const auto stored = WriteDestination(*destination); !stored.empty()) {
            MakeReplayBlock(out, tag, stored);
        }
    }
    const auto& cells = m_cellPath.Cells();
    // Stores x and y of the first and the last cell, 16 bytes in all. A path from 10, 20 to 40, 50
    // is written as 10, 20, 40, 50.
    if (cells.size() > 1) {
        NByteWriter ends;
        for (const SPathCell& cell : { cells.front(), cells.back() }) {
            ends.U32(static_cast<std::uint32_t>(cell.x));
            ends.U32(static_cast<std::uint32_t>(cell.y));
        }
        MakeReplayBlock(out, kCellPathEnds, ends.Data());
    }
    MakeReplayBlock(out, kEnd, {});
    return out;
}

CNavi_Object* CNavigationMgr::ReadObject(std::span<const std::uint8_t> bytes) const
{
    const std::optional<SNaviObjectRecord> record = ReadNaviObjectRecord(bytes);
    if (!record) {
        return nullptr;
    }
    // Accepts 100 to 198 for NPCs and 300 to 398 for monsters; the kinds between them belong to
    // ReadLink.
    const bool npc = record->kind >= 100 && record->kind <= 198;
    if (!npc && (record->kind < 300 || record->kind > 398)) {
        return nullptr;
    }
    const NaviMapEntry* map = m_graph.FindMap(record->mapName);
    if (!map) {
        return nullptr;
    }
    // Kinds 100 to 104 are looked up by position, and the name must agree too, so that another NPC
    // standing there is not taken. The other accepted kinds are looked up by name alone.
    if (record->kind <= 104) {
        CNavi_Object* found = map->FindNpcAt(record->x, record->y);
        return found && record->name == found->GetName() ? found : nullptr;
    }
    return map->FindMonsterByName(record->name);
}

// Returns the link of the current graph that matches the stored one, or null when the kind is
// outside 199 to 299 or either map is unknown.
CNavi_Link* CNavigationMgr::ReadLink(std::span<const std::uint8_t> bytes) const
{
    std::optional<SNaviLinkRecord> record = ReadNaviLinkRecord(bytes);
    if (!record || record->object.kind < 199 || record->object.kind > 299) {
        return nullptr;
    }
    NaviMapEntry* map = m_graph.FindMap(record->object.mapName);
    NaviMapEntry* destMap = m_graph.FindMap(record->destMapName);
    if (!map || !destMap) {
        return nullptr;
    }
    SNaviObjectRecord& object = record->object;
    // A temporary link serves only as the pattern for the search. The names are moved into it, so
    // the record's strings must not be used afterwards.
    const CNavi_Link stored(object.kind, object.value, std::move(object.name), std::move(object.name2), map, object.x,
        object.y, destMap, record->destX, record->destY);
    return map->FindLinkLike(stored);
}

NaviDestination CNavigationMgr::ReadDestination(std::span<const std::uint8_t> payload) const
{
    NaviDestination destination;
    // Too short to hold a kind, so the result is a default destination.
    if (payload.size() < 4) {
        return destination;
    }
    NByteReader reader(payload);
    destination.kind = reader.ReadI32();
    const auto rest = payload.subspan(4);
    if (destination.kind == NaviDestination::kCell || destination.kind == NaviDestination::kMap) {
        // Everything after the four kind bytes is the map name; no length is read. An unknown name
        // leaves a cell destination without a map.
        destination.map = m_graph.FindMap(std::string(rest.begin(), rest.end()));
        if (!destination.map) {
            destination.kind = NaviDestination::kCell;
        }
    } else if (destination.kind == NaviDestination::kNpc || destination.kind == NaviDestination::kMonster) {
        destination.object = ReadObject(rest);
    }
    // Other kinds (a route link to use next) are stored without their entry and come back
    // without one, keeping their kind.
    return destination;
}

// Applies one record. Unknown tags are ignored, and results and route links are appended, so the
// manager must be reset before the first record.
void CNavigationMgr::ReadSnapshotRecord(std::uint16_t tag, std::span<const std::uint8_t> payload)
{
    switch (tag) {
    case kServices: TakeFlag(payload, m_services); break;
    case kScrolls: TakeFlag(payload, m_scrolls); break;
    case kAirship: TakeFlag(payload, m_airship); break;
    case kArrows: TakeFlag(payload, m_arrows); break;
    case kTargetHere: TakeFlag(payload, m_targetHere); break;
    case kQuiet: TakeFlag(payload, m_quiet); break;
    case kOptionWord: TakeReplayInteger(payload, m_optionWord); break;
    case kFurther1: TakeReplayInteger(payload, m_further1); break;
    case kFurther2: TakeReplayInteger(payload, m_further2); break;
    case kFurtherByte: TakeReplayInteger(payload, m_furtherByte); break;
    case kGuideState: TakeReplayInteger(payload, m_guideState); break;
    case kShowWindow: TakeReplayInteger(payload, m_showWindow); break;
    case kSearchKind: TakeReplayInteger(payload, m_searchKind); break;
    case kPictureKind: TakeReplayInteger(payload, m_pictureKind); break;
    case kRouteCost: TakeReplayInteger(payload, m_routeCost); break;
    case kRouteStep: TakeReplayInteger(payload, m_routeStep); break;
    case kSearchText: m_searchText.assign(payload.begin(), payload.end()); break;
    case kResult:
        if (NaviDestination result = ReadDestination(payload); result.HasEntry()) {
            m_results.push_back(std::move(result));
        }
        break;
    case kCurrent: m_current = ReadDestination(payload); break;
    case kSaved: m_saved = ReadDestination(payload); break;
    case kCellPathEnds: {
        NByteReader reader(payload);
        // Skips the first cell of the path; only the last one is needed as target.
        reader.Skip(8);
        const std::int32_t lastX = reader.ReadI32();
        const std::int32_t lastY = reader.ReadI32();
        NaviMapEntry* map = m_saved.EntryMap();
        if (m_saved.HasEntry()) {
            std::int32_t x = -1;
            std::int32_t y = -1;
            // A cell takes the end of the path as target and an NPC its own position. Monsters and
            // maps target the whole map, written as -1, -1.
            switch (m_saved.kind) {
            case NaviDestination::kCell: m_graph.SetTarget(map, lastX, lastY); break;
            case NaviDestination::kNpc:
                m_saved.object->GetPos(x, y);
                m_graph.SetTarget(map, x, y);
                break;
            case NaviDestination::kMonster:
            case NaviDestination::kMap: m_graph.SetTarget(map, -1, -1); break;
            default: break;
            }
        }
        AttachWorld();
        break;
    }
    // A link that is no longer in the graph is left out, so the route can come back shorter than
    // it was.
    case kRouteLink:
        if (CNavi_Link* link = ReadLink(payload)) {
            m_route.push_back(link);
        }
        break;
    default: break;
    }
}

// Must run after all records, because the route step is checked against the finished route: three
// links allow -1 to 2, and 3 becomes -1, meaning no step.
void CNavigationMgr::MakeSnapshotValuesSafe()
{
    if (m_guideState < kGuideReset || m_guideState > kGuiding) {
        m_guideState = kGuideReset;
    }
    if (m_routeStep < -1 || m_routeStep >= static_cast<std::int32_t>(m_route.size())) {
        m_routeStep = -1;
    }
    if (m_searchKind < 0 || m_searchKind > kSnapshotMaxSearchKind) {
        m_searchKind = 0;
    }
    if (m_pictureKind < 0 || m_pictureKind > kMaxPictureKind) {
        m_pictureKind = 0;
    }
}

// Returns the offset the walk reached, or -1 if it failed; the state before the call is gone in
// both cases.
std::int32_t CNavigationMgr::ReadSnapshot(std::span<const std::uint8_t> block)
{
    if (const auto& deleteWindow = NavigationHooks().deleteNaviWindow) {
        deleteWindow();
    }
    Reset(true);
    const SReplaySectionRead read = WalkReplaySection(
        block, kBegin, [this](std::uint16_t tag, std::span<const std::uint8_t> payload) { ReadSnapshotRecord(tag, payload); });
    if (read.offset < 0) {
        return -1;
    }
    MakeSnapshotValuesSafe();
    if (read.ended && m_guideState == kGuideIdle) {
        LoadDestinationImage();
        MakeNaviWindow();
    } else if (read.ended && m_guideState == kGuiding) {
        // Guiding is started anew, and its result goes to chat only (mode 1). A quiet search also
        // keeps the window closed.
        PrintResult(StartGuide(), 1);
        if (!m_quiet) {
            MakeNaviWindow();
        }
    }
    return static_cast<std::int32_t>(read.offset);
}
