/*
 * Fills the navigation window's two lists from the result groups held by g_NavigationMgr, turns
 * clicks on them into a destination, and loads route files from the Navigationdata folder into the
 * same lists. The manager holds the groups and the selected group and item, so a click first
 * stores the group there and then picks an item inside it. FillSearchResultList shows one row per
 * usable group, ShowResultGroup expands a group into the detail list, and SelectGroupEntry makes
 * an entry the destination. Clicks and loaded files are also recorded for replays, and a replayed
 * click takes the same path as a live one.
 */
#include "windows/content/uinavigationv4wnd.h"

#include "appbase/language.h"
#include "gamedata/formatmsg.h"
#include "gamedata/msgstringtable.h"
#include "platform/fs.h"
#include "ui/controls/uicontrolhooks.h"
#include "ui/controls/uistatictext.h"
#include "ui/manager/chatwindow.h"
#include "ui/text/tagmgr.h"
#include "ui/text/uibitmapeditctrl.h"
#include "ui/uihost.h"
#include "ui/window/windowreplayrecord.h"
#include "windows/content/uilistbox_navisearch.h"
#include "windows/hud/uivqmapwnd.h"
#include "world/navigationmgr.h"
#include "world/navimapentry.h"
#include "world/naviobject.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <system_error>

namespace {

constexpr int kNaviFileListWindowId = 26;
constexpr int kNaviFileListAddMsg = 31;
constexpr int kNaviFileListSelectMsg = 40;
constexpr int kNaviFileListReportMsg = 83;
constexpr int kNaviFileListWidth = 160;
constexpr int kNaviFileListRowHeight = 16;
// Ten rows of 16 pixels; a longer list of files keeps this height.
constexpr int kNaviFileListMaxHeight = 160;
constexpr int kNaviInsertTextMsg = 153;
constexpr std::uint16_t kNaviRouteResultKind = 911;
// When both coordinates of an entry hold this value, ShowResultGroup lists it by its object's name
// instead of by map and position.
constexpr std::int32_t kNaviUnderMapPos = -1000;
constexpr const char* kNaviDataFolder = "Navigationdata\\";
constexpr const char* kNaviDataPattern = "Navigationdata\\*.txt";

std::string Printed(const char* format, int a, int b)
{
    // The format must take exactly two ints. 64 bytes hold the short coordinate text used here
    // even with two 11-character numbers, and snprintf would cut anything longer.
    char text[64];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

std::string MapNameOf(const NaviMapEntry* map)
{
    return map ? map->GetMapName() : std::string();
}

void MarkDestinationOnWorldMap()
{
    // dynamic_cast gives null both when the window is not open and when it has another type, so in
    // either case nothing is marked.
    if (auto* map = dynamic_cast<UIVqMapWnd*>(GetUIHost().GetWindow(UIVqMapWnd::kWindowId))) {
        map->MarkNaviDestination();
    }
}

} // namespace

// Picks a message by the highest threshold the amount reaches, so 60 takes message 2450 and 3
// takes 2453. The tests must run from large to small, as 100 would also pass each later one. Zero
// and negative amounts give an empty string, which lets callers append the result without a check.
std::string UINavigationV4Wnd::AmountText(std::int32_t amount)
{
    int message = 0;
    if (amount >= 100) {
        message = 2449;
    } else if (amount >= 50) {
        message = 2450;
    } else if (amount >= 20) {
        message = 2451;
    } else if (amount >= 5) {
        message = 2452;
    } else if (amount >= 1) {
        message = 2453;
    }
    if (message == 0) {
        return {};
    }
    return CutAtCharacter(std::string(" (") + GetMsgString(message) + ")", kResultLineBytes);
}

// Puts the group size straight before the name without a space, so three entries named Abc give
// "[3]Abc". The limit applies to the whole line, prefix included.
std::string UINavigationV4Wnd::ResultLine(int count, std::string_view name)
{
    std::string line = "[" + std::to_string(count) + "]";
    line += name;
    return CutAtCharacter(line, kResultLineBytes);
}

// Objects are named by themselves, cells and maps by their map. A missing object or map gives an
// empty name rather than a failure.
std::string UINavigationV4Wnd::GetEntryName(const NaviDestination& entry)
{
    switch (entry.kind) {
    case NaviDestination::kNpc:
    case NaviDestination::kMonster:
        return entry.object ? entry.object->GetName() : std::string();
    case NaviDestination::kCell:
    case NaviDestination::kMap:
        return MapNameOf(entry.map);
    default:
        return {};
    }
}

// Builds the right-hand text of an entry by kind: a character gives its map name and position,
// such as "abc [120,85]", a monster its map name and amount text, and a cell or map the map's
// display name. The position of a cell is not included here; ShowResultGroup appends it.
std::string UINavigationV4Wnd::GetEntryDetailText(const NaviDestination& entry)
{
    switch (entry.kind) {
    case NaviDestination::kNpc: {
        if (!entry.object) {
            return {};
        }
        std::int32_t x = 0;
        std::int32_t y = 0;
        entry.object->GetPos(x, y);
        return MapNameOf(entry.object->GetMap()) + Printed(" [%d,%d]", x, y);
    }
    case NaviDestination::kMonster:
        return entry.object ? MapNameOf(entry.object->GetMap()) + AmountText(entry.object->GetUpperValue())
                            : std::string();
    case NaviDestination::kCell:
    case NaviDestination::kMap:
        return entry.map ? entry.map->GetDisplayName() : std::string();
    default:
        return {};
    }
}

std::string UINavigationV4Wnd::GetMonsterEntryText(const CNavi_Object& monster)
{
    return std::string(monster.GetName()) + AmountText(monster.GetUpperValue());
}

// Rebuilds the group list from the manager's current groups, so the manager must have finished
// grouping before this runs. The detail list is left as it is.
void UINavigationV4Wnd::FillSearchResultList()
{
    if (!m_resultList) {
        return;
    }
    m_resultList->ResetContent();
    m_resultList->Invalidate();
    const auto& groups = g_NavigationMgr.GetResultGroups();
    for (const auto& group : groups) {
        // A group holds indexes into the manager's result entries. An empty group has no front to
        // read, and a negative front would turn into a huge index once cast to size_t.
        if (group.empty() || group.front() < 0) {
            continue;
        }
        const NaviDestination first = g_NavigationMgr.GetResultEntry(std::size_t(group.front()));
        // The first entry names the whole group. A cell's own text, where it has one, goes before
        // the name of its map.
        const std::string name
            = first.kind == NaviDestination::kCell && !first.text.empty() ? first.text : GetEntryName(first);
        m_resultList->AddLine(ResultLine(int(group.size()), name), first.kind);
    }
    m_resultCount->SetText(FormatMsg(3210, int(groups.size())), 0);
    Invalidate();
}

// Makes a group the selected one in the manager and lists its entries. The detail list is emptied
// before the index is checked, so a bad index leaves it empty instead of showing the previous
// group.
void UINavigationV4Wnd::ShowResultGroup(int index)
{
    Invalidate();
    if (!m_detailList) {
        return;
    }
    m_detailList->ResetContent();
    m_detailList->Invalidate();
    const auto& groups = g_NavigationMgr.GetResultGroups();
    if (groups.empty()) {
        return;
    }
    if (index < 0 || std::size_t(index) >= groups.size()) {
        // Out-of-range values become -1, which is also stored in the manager as its selected
        // group.
        index = -1;
    }
    // Only the group changes here; the item is passed back as it was. SelectGroupEntry sets the
    // item afterwards.
    g_NavigationMgr.SetSelectedResult(index, g_NavigationMgr.GetSelectedItem());
    if (index < 0) {
        return;
    }
    for (const std::int32_t entryIndex : groups[std::size_t(index)]) {
        if (entryIndex < 0) {
            continue;
        }
        const NaviDestination entry = g_NavigationMgr.GetResultEntry(std::size_t(entryIndex));
        std::string line;
        // Such an entry has no cell worth printing, so the line carries the object's name and
        // amount instead.
        if (entry.x == kNaviUnderMapPos && entry.y == kNaviUnderMapPos && entry.object) {
            line = GetMonsterEntryText(*entry.object);
        } else {
            line = GetEntryDetailText(entry);
            if (entry.kind == NaviDestination::kCell) {
                line += Printed(" [%d,%d]", entry.x, entry.y);
            }
        }
        m_detailList->AddLine(CutAtCharacter(line, kResultLineBytes), entry.kind);
    }
    Invalidate();
}

// Makes one entry of the selected group the destination. The group is read from the manager, so
// ShowResultGroup must have stored it first.
void UINavigationV4Wnd::SelectGroupEntry(int index)
{
    const std::int32_t group = g_NavigationMgr.GetSelectedGroup();
    g_NavigationMgr.SetSelectedResult(group, index);
    if (!g_NavigationMgr.SelectEntry()) {
        // If the manager refuses the entry, the first one of the same group is tried instead; the
        // result of that second try is not checked.
        g_NavigationMgr.SetSelectedResult(group, 0);
        g_NavigationMgr.SelectEntry();
    }
    if (m_detailList) {
        // The item is read back from the manager and not taken from index, because the fallback
        // above may have replaced it.
        m_detailList->SendMsg(this, 40, g_NavigationMgr.GetSelectedItem(), 0, 0, 0);
        m_detailList->Invalidate();
    }
    MarkDestinationOnWorldMap();
    Invalidate();
}

// During a replay the recorded row stands in for the list's own selection. Both sources are
// checked against the current row count, so a row recorded from a longer list comes out as -1.
int UINavigationV4Wnd::ListIndex(const UIListBox_NaviSearch& list, std::intptr_t replayed) const
{
    const std::intptr_t index = IsReplayPlaying() ? replayed : list.GetSelected();
    return index >= 0 && index < list.GetItemCount() ? int(index) : -1;
}

void UINavigationV4Wnd::OnResultListClick(std::intptr_t replayed)
{
    const int index = ListIndex(*m_resultList, replayed);
    // Must come before SelectGroupEntry, which reads the group stored here. With -1 it clears the
    // detail list and the selected group.
    ShowResultGroup(index);
    if (index >= 0) {
        SelectGroupEntry(0);
        // Only a valid row is recorded, and it is the row itself, which OnResultListClick gets
        // back as its argument on replay.
        RecordWindowEvent(kResultListId, index, 0, 0);
    }
    Invalidate();
}

void UINavigationV4Wnd::OnDetailListClick(std::intptr_t replayed)
{
    const int index = ListIndex(*m_detailList, replayed);
    // Unlike a click on the group list, an invalid row here changes nothing and keeps the current
    // destination.
    if (index >= 0) {
        SelectGroupEntry(index);
        RecordWindowEvent(kDetailListId, index, 0, 0);
    }
    Invalidate();
}

// Converts a point in the window to a map cell. The longer map side fills the picture and the
// shorter one is centred. For a 400 by 200 map the scale is 400 / 265 and offsetY is 100, so a
// point 132 pixels right of and below the picture's corner gives cell (199, 100).
std::optional<std::pair<int, int>> UINavigationV4Wnd::PictureCell(int a, int b, int mapWidth, int mapHeight)
{
    // The unsigned cast turns a negative distance into a very large number, so one comparison
    // rejects points on both sides. The far edge itself still counts as inside.
    if (std::uint32_t(a - kPictureX) > std::uint32_t(kPictureSize)
        || std::uint32_t(b - kPictureY) > std::uint32_t(kPictureSize)) {
        return std::nullopt;
    }
    const int larger = std::max(mapWidth, mapHeight);
    if (larger <= 0) {
        return std::nullopt;
    }
    const float scale = float(larger) / 265.0f;
    const int offsetX = mapHeight > mapWidth ? int(std::fabs(double(mapHeight - mapWidth) / 2)) : 0;
    const int offsetY = mapWidth > mapHeight ? int(std::fabs(double(mapWidth - mapHeight) / 2)) : 0;
    const int cellX = int(float(a - kPictureX) * scale - float(offsetX));
    // Cell rows count upwards while window pixels count downwards, so the scaled distance is
    // subtracted from the longer side.
    const int cellY = int(float(larger) - float(b - kPictureY) * scale - float(offsetY));
    // Points in the empty bands beside a map that is not square end up here.
    if (cellX < 0 || cellY < 0 || cellX > mapWidth || cellY > mapHeight) {
        return std::nullopt;
    }
    return std::pair { cellX, cellY };
}

// Sends a link to whichever edit has the focus once chat has had its chance to take it. An edit
// other than the search box keeps the focus and gets the link.
void UINavigationV4Wnd::ShareNaviLink(std::string_view mapName, int x, int y)
{
    const std::string link = CTagMgr::MakeNaviLink(mapName, x, y);
    UIHost& host = GetUIHost();
    UIWindow* focus = host.GetFocusEdit();
    UIWindow* chatInput = host.GetMember(EHostMember::ChatInputLine1);
    auto* chat = dynamic_cast<IChatWindow*>(host.GetMember(EHostMember::ChatWindow));
    const bool typing = host.IsChatTyping();
    // The window's own search box is treated like no focus at all, so the link is steered to chat
    // instead of into the search text.
    if (focus && focus != m_searchEdit) {
        if (focus == chatInput && !typing && chat) {
            chat->ToggleInput();
        }
    } else if (typing) {
        host.SetFocusEdit(chatInput);
    } else if (chat) {
        chat->ToggleInput();
    }
    // The focus is read again because the branches above may have moved it. The message carries a
    // pointer into the local link string, which is valid only until this method returns.
    if (UIWindow* target = host.GetFocusEdit()) {
        target->SendMsg(this, kNaviInsertTextMsg, reinterpret_cast<std::intptr_t>(link.c_str()), 0, 0, 0);
    }
}

// Opens the file picker afresh. An open picker is deleted first, so a folder without files leaves
// it closed. Rows are added in the order of m_dataFiles, whose index LoadNavigationDataFile takes.
void UINavigationV4Wnd::ListDataFiles()
{
    UIHost& host = GetUIHost();
    if (host.GetWindow(kNaviFileListWindowId)) {
        host.DeleteWindow(kNaviFileListWindowId);
    }
    m_dataFiles.clear();
    for (const plat::FolderEntry& entry : plat::ListFolder(kNaviDataPattern)) {
        if (!entry.isFolder) {
            m_dataFiles.push_back(entry.name);
        }
    }
    if (m_dataFiles.empty()) {
        return;
    }
    UIWindow* list = host.MakeWindow(kNaviFileListWindowId);
    if (!list) {
        return;
    }
    for (const std::string& name : m_dataFiles) {
        list->SendMsg(this, kNaviFileListAddMsg, reinterpret_cast<std::intptr_t>(name.c_str()), 0, 0, 0);
    }
    list->SendMsg(this, kNaviFileListSelectMsg, 0, 0, 0, 0);
    // Three files give a height of 48, and ten or more give 160.
    const int rows = int(std::min<std::size_t>(m_dataFiles.size(), kNaviFileListMaxHeight / kNaviFileListRowHeight));
    list->Resize(kNaviFileListWidth, rows * kNaviFileListRowHeight);
    list->SendMsg(this, kNaviFileListReportMsg, kWindowId, 0, 0, 0);
    int x = GetWidth() - 165;
    int y = 36;
    // Adding the offsets of this window and its ancestors turns the position into the coordinates
    // of the outermost one, since the picker is made by the host and not as a child here.
    for (const UIWindow* window = this; window; window = window->GetParent()) {
        x += window->GetX();
        y += window->GetY();
    }
    list->Move(x, y);
}

// Each line keeps its newline and is at most kMaxDataLineBytes long; a longer one is split into
// pieces that are then handled as separate lines. The views point into text, which must outlive
// them.
std::vector<std::string_view> UINavigationV4Wnd::SplitDataFileLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t newline = text.substr(0, kMaxDataLineBytes).find('\n');
        const std::size_t length
            = newline == std::string_view::npos ? std::min(text.size(), kMaxDataLineBytes) : newline + 1;
        lines.push_back(text.substr(0, length));
        text.remove_prefix(length);
    }
    return lines;
}

std::vector<std::string> UINavigationV4Wnd::SplitDataFileTokens(std::string_view line)
{
    std::vector<std::string> tokens;
    std::size_t start = 0;
    while (start < line.size()) {
        const std::size_t end = line.find_first_of("\t ,\n", start);
        const std::size_t stop = end == std::string_view::npos ? line.size() : end;
        // Neighbouring separators give no empty tokens: "abc 10, 20\n" becomes "abc", "10" and
        // "20".
        if (stop > start) {
            tokens.emplace_back(line.substr(start, stop - start));
        }
        start = stop + 1;
    }
    return tokens;
}

// Each line is handed to the manager as one token list, and a blank line as an empty one.
void UINavigationV4Wnd::AddDataFileEntries(std::string_view text)
{
    for (const std::string_view line : SplitDataFileLines(text)) {
        g_NavigationMgr.SetRoute(SplitDataFileTokens(line));
    }
}

// Loads one listed file as the new set of results. Until the file has been read in full nothing in
// the manager changes, so a failed load keeps the results already shown.
bool UINavigationV4Wnd::LoadNavigationDataFile(int index)
{
    if (index < 0 || std::size_t(index) >= m_dataFiles.size() || m_dataFiles[std::size_t(index)].empty()) {
        return false;
    }
    const std::string name = kNaviDataFolder + plat::SafeComponent(m_dataFiles[std::size_t(index)]);
    const auto path = plat::ResolvePath(name, plat::PathUse::Read);
    std::error_code error;
    const std::uintmax_t size = path ? std::filesystem::file_size(*path, error) : 0;
    if (!path || error || size > kMaxDataFileBytes) {
        std::fprintf(stderr, "quenmark: navigation data file %s cannot be opened%s\n", name.c_str(),
            size > kMaxDataFileBytes ? " (larger than 1 MiB)" : "");
        return false;
    }
    const auto bytes = plat::ReadWholeFile(name);
    // The size is checked again on the bytes actually read, because the file can change after the
    // first check.
    if (!bytes || bytes->size() > kMaxDataFileBytes) {
        std::fprintf(stderr, "quenmark: navigation data file %s cannot be opened\n", name.c_str());
        return false;
    }
    g_NavigationMgr.ClearRoute();
    AddDataFileEntries(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    // Grouping has to follow the last added line and precede both the replay block and the lists,
    // which work from the finished results.
    g_NavigationMgr.GroupEachEntry();
    if (g_NavigationMgr.GetResultEntryCount() > 0 && windowreplay::IsRecording()) {
        const std::vector<std::uint8_t> block = g_NavigationMgr.WriteResultBlock();
        // Block and header together must fit in 65535 bytes. A larger result is only left out of
        // the replay; it is still loaded and shown.
        if (block.size() > std::numeric_limits<std::uint16_t>::max() - windowreplay::kHeaderBytes) {
            std::fprintf(
                stderr, "quenmark: navigation data file %s is too large to record in the replay\n", name.c_str());
        } else {
            RecordPacketBlock(kNaviRouteResultKind, block);
        }
    }
    FillSearchResultList();
    SendMsg(this, 6, kDataFileLoadedId, 0, 0, 0);
    return true;
}
