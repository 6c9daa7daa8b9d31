/*
 * Makes the texts and pictures that show a destination and the progress of guiding.
 * LoadDestinationImage works from m_current: it has BuildInfoLines refill m_infoLines, then picks
 * the picture, the marker and the sprite. The step texts come from m_route and m_routeStep, with
 * the graph's target as the fallback while guiding. Length limits are mostly in bytes, and cuts
 * are made on character boundaries of the code page so that a two-byte character is never split.
 */
#include "world/navigationmgr.h"

#include "3dlib/texmgr.h"
#include "3dlib/texture.h"
#include "gamedata/formatmsg.h"
#include "platform/codepage.h"
#include "resource/resmgr.h"
#include "state/clientstate.h"
#include "world/navigationhooks.h"
#include "world/navilink.h"
#include "world/navimapentry.h"

#include <iterator>
#include <utility>

namespace {

constexpr std::size_t kMaxStepTextBytes = 49;
constexpr std::size_t kTitleCharsPerLine = 11;
constexpr std::size_t kMaxTitleChars = 100;
constexpr std::size_t kMaxTitleLineBytes = 39;
constexpr std::int32_t kTitleLineStep = 14;
constexpr std::int32_t kNaviMapPicture = 5001;
constexpr std::int32_t kNaviMapPicture2 = 5005;
constexpr std::int32_t kNaviScrollPicture = 5004;
constexpr std::uint32_t kBossColor = 0xC8C8C8;
constexpr std::uint32_t kBossShadow = 0x0000FF;
// The race words by race 1 to 9. The message table orders the last three as the quest
// conditions list them (angel, dragon, human), not by race number.
constexpr int kRaceMsgs[] = { 2276, 2277, 2278, 2279, 2280, 2281, 2284, 2282, 2283 };
constexpr int kFormlessRaceMsg = 2285;

struct SResultMessage {
    std::int32_t code;
    int messageId;
};

// Ids do not simply follow the codes: 9 gives 2313 and 10 gives 2312. The table is therefore
// searched by code rather than indexed.
constexpr SResultMessage kResultMessages[] = {
    { -100, 2294 }, { -99, 2295 }, { -98, 2296 }, { -97, 2297 }, { -96, 2298 }, { -95, 2299 }, { -94, 2300 },
    { -93, 2301 }, { -92, 2302 }, { 0, 2303 }, { 1, 2304 }, { 2, 2305 }, { 3, 2306 }, { 4, 2307 }, { 5, 2308 },
    { 6, 2309 }, { 7, 2310 }, { 8, 2311 }, { 9, 2313 }, { 10, 2312 }, { 11, 2314 },
};

int TextCodePage()
{
    return plat::EffectiveCodePage(plat::kAnsiCodePage);
}

// The byte length of each character of the text in the code page (a lead byte takes its
// trail byte along when there is one).
std::vector<std::size_t> CharacterEnds(std::string_view text)
{
    const int codePage = TextCodePage();
    // Holds running end offsets: a one-byte character followed by a two-byte one gives 1 and 3.
    std::vector<std::size_t> ends;
    for (std::size_t i = 0; i < text.size();) {
        // A lead byte at the very end has no partner and counts as one byte, which keeps the
        // offsets within the text.
        const bool lead = plat::IsLeadByte(codePage, static_cast<std::uint8_t>(text[i])) && i + 1 < text.size();
        i += lead ? 2 : 1;
        ends.push_back(i);
    }
    return ends;
}

// The longest prefix of at most maxBytes bytes that ends on a character boundary.
std::string CutOnCharacter(std::string_view text, std::size_t maxBytes)
{
    // Three two-byte characters with a limit of 5 keep 4 bytes. If even the first character does
    // not fit, the result is empty.
    std::size_t keep = 0;
    for (const std::size_t end : CharacterEnds(text)) {
        if (end > maxBytes) {
            break;
        }
        keep = end;
    }
    return std::string(text.substr(0, keep));
}

template <class... Args> std::string Format(std::string_view format, const Args&... args)
{
    // The extra last argument keeps the array from having zero length when there are no arguments;
    // the span leaves it out.
    const SMsgArg values[] = { SMsgArg(args)..., SMsgArg(0) };
    return FormatMsgText(format, std::span(values, sizeof...(Args)));
}

std::string MapNameOfEntry(const NaviMapEntry* map)
{
    return map ? map->GetMapName() : std::string();
}

} // namespace

// Mode 1 writes to chat, mode 2 opens a message box and mode 0 does both. A code missing from the
// table shows "NoMsg.".
void CNavigationMgr::PrintResult(std::int32_t code, std::int32_t mode)
{
    const char* text = "NoMsg.";
    for (const SResultMessage& message : kResultMessages) {
        if (message.code == code) {
            text = GetMsgString(message.messageId);
        }
    }
    if (mode == 0 || mode == 1) {
        ChatLine(FormatMsg(2315, text));
        // Code 5 is followed by lines about the current route step, so m_routeStep must be set
        // before the call.
        if (code == 5) {
            AddStepLines();
        }
    }
    if (mode == 0 || mode == 2) {
        if (const auto& box = NavigationHooks().messageBox) {
            box(text);
        }
    }
}

// Writes nothing when no step is active or the step has no link. Otherwise the kind of the link
// chooses the lines: 201 to 204 name the link and its destination, 205 has a fixed second line,
// and the rest share one message.
void CNavigationMgr::AddStepLines() const
{
    const CNavi_Link* link = m_routeStep >= 0 ? GetRouteLink(static_cast<std::size_t>(m_routeStep)) : nullptr;
    if (!link) {
        return;
    }
    const std::int32_t kind = link->GetKind();
    if (kind >= 201 && kind <= 204) {
        const std::string useLine = FormatMsg(2316, link->GetName());
        ChatLine(useLine);
        if (const NaviMapEntry* dest = link->GetDestMap()) {
            ChatLine(FormatMsg(2317, Format(" %s[ %s ] ", dest->GetDisplayName(), dest->GetMapName())));
        } else {
            ChatLine(useLine);
        }
    } else if (kind == 205) {
        ChatLine(FormatMsg(2316, link->GetName()));
        ChatLine(GetMsgString(2319));
    } else {
        ChatLine(GetMsgString(2320));
    }
}

// Returns false only when m_current has no entry; a picture that cannot be loaded is replaced and
// still counts as success.
bool CNavigationMgr::LoadDestinationImage()
{
    // Everything from the previous destination is cleared first, so an early return leaves no old
    // picture, sprite or marker behind.
    m_markerX = -1;
    m_markerY = -1;
    m_action = nullptr;
    m_sprite = nullptr;
    m_picture = nullptr;
    if (!m_current.HasEntry() || !BuildInfoLines()) {
        return false;
    }
    m_pictureKind = 1;
    std::int32_t type = 0;
    std::string name;
    const NaviMapEntry* map = m_current.EntryMap();
    // A scroll link gets the scroll picture whatever map it belongs to, so it is tested before the
    // map.
    if (m_current.kind == NaviDestination::kLink && m_current.object->GetKind() == CNavi_Link::kScroll) {
        type = kNaviScrollPicture;
        name = m_current.object->GetName();
    } else if (map) {
        type = map->GetType();
        name = map->GetMapName();
    }
    if (m_current.object && m_current.kind != NaviDestination::kLink) {
        m_pictureKind = 2;
        // The value is used as the job number for the sprite name, and a negative one has no
        // sprite.
        if (m_current.object->GetValue() >= 0) {
            LoadDestinationSprite(*m_current.object);
        }
    }
    CTexture* picture = nullptr;
    if (type == kNaviMapPicture || type == kNaviMapPicture2) {
        picture = g_TexMgr.GetTexture("유저인터페이스\\map\\" + name + ".bmp", false, false);
        if (picture) {
            // Stays at -1, -1 for maps and monsters. GetPos of a monster returns its level and
            // attributes, which must not be drawn as a place.
            std::pair<std::int32_t, std::int32_t> marker { -1, -1 };
            if (m_current.kind == NaviDestination::kCell) {
                // A cell without its own coordinates uses the graph's target instead.
                marker = m_current.x < 0
                    ? CellToPicture(m_graph.GetTargetMap(), m_graph.GetTargetX(), m_graph.GetTargetY(), kMinimapSize)
                    : CellToPicture(m_current.map, m_current.x, m_current.y, kMinimapSize);
            } else if (m_current.object
                && (m_current.kind == NaviDestination::kNpc || m_current.kind == NaviDestination::kLink)) {
                std::int32_t x = 0;
                std::int32_t y = 0;
                m_current.object->GetPos(x, y);
                marker = CellToPicture(m_current.object->GetMap(), x, y, kMinimapSize);
            }
            m_markerX = marker.first;
            m_markerY = marker.second;
        }
    } else if (type == kNaviScrollPicture) {
        picture = g_TexMgr.GetTexture("유저인터페이스\\collection\\불의주문서.bmp", false, false);
    } else {
        picture = g_TexMgr.GetTexture("유저인터페이스\\navigation_interface\\Interior.bmp", false, false);
    }
    // A texture one pixel wide or less is treated like a missing one.
    if (!picture || picture->UsedWidth() <= 1) {
        picture = g_TexMgr.GetTexture("유저인터페이스\\navigation_interface\\NoImage.bmp", false, false);
    }
    m_picture = picture;
    return true;
}

// Tries the folder that fits the object first, then the other one. Sprite and action must both
// exist in the same folder, so the pair always belongs together; if neither folder has both, the
// two stay null as LoadDestinationImage left them.
void CNavigationMgr::LoadDestinationSprite(const CNavi_Object& object)
{
    const std::string job = g_clientState.GetJobName(object.GetValue(), -1);
    const std::string npcFolder = "npc\\";
    const std::string monsterFolder = "몬스터\\";
    const bool monster = object.IsMonster();
    CResMgr& resources = InstanceCResMgr();
    for (const std::string& folder : { monster ? monsterFolder : npcFolder, monster ? npcFolder : monsterFolder }) {
        const std::string sprite = folder + job + ".spr";
        const std::string action = folder + job + ".act";
        if (resources.IsExistFromString(sprite) && resources.IsExistFromString(action)) {
            m_sprite = resources.GetFromString(sprite);
            m_action = resources.GetFromString(action);
            return;
        }
    }
}

void CNavigationMgr::AddInfoLine(
    std::int32_t font, std::int32_t x, std::int32_t y, std::string text, std::uint32_t color, std::uint32_t shadow)
{
    m_infoLines.push_back({ font, x, y, std::move(text), color, shadow });
}

// The entry check comes first because the cases below use the map or object pointer without
// testing it. A link adds no lines but still returns true.
bool CNavigationMgr::BuildInfoLines()
{
    m_infoLines.clear();
    if (!m_current.HasEntry()) {
        return false;
    }
    std::int32_t x = 0;
    std::int32_t y = 0;
    switch (m_current.kind) {
    case NaviDestination::kMap: AddWrappedTitle(1, 141, 46, m_current.map->GetDisplayName()); break;
    case NaviDestination::kCell:
        AddWrappedTitle(1, 141, 46, m_current.map->GetMapName());
        AddInfoLine(1, 142, 149, Format("( %d %d )", m_current.x, m_current.y));
        break;
    case NaviDestination::kNpc:
        m_current.object->GetPos(x, y);
        AddWrappedTitle(2, 141, 46, m_current.object->GetName());
        AddInfoLine(2, 142, 149, Format("( %d %d )", x, y));
        break;
    case NaviDestination::kMonster: AddMonsterLines(*m_current.object); break;
    default: break;
    }
    return true;
}

// Unpacks the attribute word: race in bits 0 to 7, size in bits 8 to 15 and element in bits 16 to
// 23. For 0x170102 that is race 2, size 1 and element 23.
void CNavigationMgr::AddMonsterLines(const CNavi_Object& monster)
{
    std::int32_t level = 0;
    std::int32_t attributes = 0;
    monster.GetPos(level, attributes);
    const auto word = static_cast<std::uint32_t>(attributes);
    const int element = static_cast<int>((word >> 16) & 0xFF);
    const int race = static_cast<int>(word & 0xFF);
    const int size = static_cast<int>((word >> 8) & 0xFF);
    AddWrappedTitle(2, 141, 46, monster.GetName());
    AddInfoLine(2, 142, 77, Format("Lv. %d", level));
    // The last decimal digit picks the element's message and the division by 20 gives the number
    // shown in it. Element 23 uses message 2265 with 1; a last digit of 0 uses 2272.
    const int elementMessage = element % 10 == 0 ? 2272 : 2263 + element % 10 - 1;
    AddInfoLine(2, 142, 93, FormatMsg(elementMessage, element / 20));
    // Guards the table index, since race can be anything from 0 to 255. Race 2 reads entry 1, and
    // values outside 1 to 9 get the formless text.
    const bool knownRace = race >= 1 && race <= static_cast<int>(std::size(kRaceMsgs));
    AddInfoLine(2, 142, 109, GetMsgString(knownRace ? kRaceMsgs[race - 1] : kFormlessRaceMsg));
    AddInfoLine(2, 142, 125, GetMsgString(size == 1 ? 2273 : size == 2 ? 2274 : 2275));
    if (monster.GetKind() == 301) {
        AddInfoLine(2, 142, 149, GetMsgString(2230), kBossColor, kBossShadow);
    }
}

// Splits a bracketed title into lines of 11 characters, each 14 lower than the one before, and
// returns the number of lines. The opening bracket counts as a character, so 22 characters of text
// give lines of 11, 11 and 1. An empty text still gives one line, "[]".
int CNavigationMgr::AddWrappedTitle(std::int32_t font, std::int32_t x, std::int32_t y, std::string_view text)
{
    const std::string title = "[" + std::string(text);
    std::vector<std::size_t> ends = CharacterEnds(title);
    // The limit of 100 characters keeps a title to ten lines at most.
    if (ends.size() > kMaxTitleChars) {
        ends.resize(kMaxTitleChars);
    }
    int lines = 0;
    for (std::size_t first = 0; first < ends.size(); first += kTitleCharsPerLine) {
        // Offsets are ends of characters, so a line begins where the previous character ended. The
        // second line runs from ends[10] to ends[21], or to the last end if the title is shorter.
        const std::size_t begin = first == 0 ? 0 : ends[first - 1];
        const std::size_t end = ends[std::min(first + kTitleCharsPerLine, ends.size()) - 1];
        std::string line = CutOnCharacter(std::string_view(title).substr(begin, end - begin), kMaxTitleLineBytes);
        // The closing bracket is added after the cut, so shortening the line cannot remove it.
        if (first + kTitleCharsPerLine >= ends.size()) {
            line += "]";
        }
        AddInfoLine(font, x, y + kTitleLineStep * lines, std::move(line));
        ++lines;
    }
    return lines;
}

// Finds the place to show for the current step: the position of the step's link, or the current
// point on the target map while guiding without a step. On false the name and coordinates are
// untouched, and beyond is set only when a step is active but has no link.
bool CNavigationMgr::StepPlace(std::string& mapName, std::int32_t& x, std::int32_t& y, bool& beyond) const
{
    beyond = false;
    if (!m_route.empty() && m_routeStep >= 0) {
        const CNavi_Link* link = GetRouteLink(static_cast<std::size_t>(m_routeStep));
        if (!link) {
            beyond = true;
            return false;
        }
        mapName = MapNameOfEntry(link->GetMap());
        link->GetPos(x, y);
        return true;
    }
    if (m_guideState != kGuiding || !m_graph.GetTargetMap()) {
        return false;
    }
    mapName = m_graph.GetTargetMap()->GetMapName();
    GetCurrentPoint(x, y);
    return true;
}

std::string CNavigationMgr::GetStepText() const
{
    std::string mapName;
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool beyond = false;
    return StepPlace(mapName, x, y, beyond) ? CutOnCharacter(Format("%s %d %d...", mapName, x, y), kMaxStepTextBytes)
                                            : std::string();
}

// Same as GetStepText but without the trailing dots, which there count toward the 49 bytes.
std::string CNavigationMgr::GetStepPlaceText() const
{
    std::string mapName;
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool beyond = false;
    return StepPlace(mapName, x, y, beyond) ? CutOnCharacter(Format("%s %d %d", mapName, x, y), kMaxStepTextBytes)
                                            : std::string();
}

// Unlike StepPlace, a step without a link or map does not end the lookup here; the target map is
// tried next.
std::string CNavigationMgr::GetStepMapDisplayName() const
{
    if (m_routeStep >= 0) {
        if (const CNavi_Link* link = GetRouteLink(static_cast<std::size_t>(m_routeStep)); link && link->GetMap()) {
            return CutOnCharacter(link->GetMap()->GetDisplayName(), kMaxStepTextBytes);
        }
    }
    if (m_guideState == kGuiding && m_graph.GetTargetMap()) {
        return CutOnCharacter(m_graph.GetTargetMap()->GetDisplayName(), kMaxStepTextBytes);
    }
    return {};
}

std::string CNavigationMgr::GetTargetText() const
{
    const NaviMapEntry* target = m_graph.GetTargetMap();
    if (!target) {
        return {};
    }
    const std::int32_t x = m_graph.GetTargetX();
    // A target set to the whole map has x at -1, so only the map name is shown.
    const std::string text = x <= 0 ? Format(">.%s", target->GetMapName())
                                    : Format(">.%s %d %d", target->GetMapName(), x, m_graph.GetTargetY());
    return CutOnCharacter(text, kMaxStepTextBytes);
}

std::string CNavigationMgr::GetTargetLabel() const
{
    const NaviMapEntry* target = m_graph.GetTargetMap();
    if (!target) {
        return {};
    }
    const std::int32_t x = m_graph.GetTargetX();
    const std::string text = x < 1
        ? Format("[%s] %s", GetMsgString(3585), target->GetMapName())
        : Format("[%s] -> %s %d %d", GetMsgString(3585), target->GetMapName(), x, m_graph.GetTargetY());
    return CutOnCharacter(text, kMaxStepTextBytes);
}

// The size counts one byte for a terminator, so at size 10 a text of 9 bytes is kept whole and one
// of 12 becomes at most 6 bytes plus "...". On false, text is left unchanged.
bool CNavigationMgr::GetSavedDestinationText(std::string& text, std::size_t size) const
{
    std::string full;
    std::int32_t x = 0;
    std::int32_t y = 0;
    switch (m_saved.kind) {
    case NaviDestination::kNpc:
        if (!m_saved.object) {
            return false;
        }
        m_saved.object->GetPos(x, y);
        full = Format("%s %d %d", MapNameOfEntry(m_saved.object->GetMap()), x, y);
        break;
    case NaviDestination::kMonster:
        if (!m_saved.object) {
            return false;
        }
        full = MapNameOfEntry(m_saved.object->GetMap());
        break;
    case NaviDestination::kMap: full = MapNameOfEntry(m_saved.map); break;
    case NaviDestination::kCell:
        // The coordinates come from the graph's target, since those of a saved cell are not kept
        // in a snapshot.
        full = Format("%s %d %d", MapNameOfEntry(m_saved.map), m_graph.GetTargetX(), m_graph.GetTargetY());
        break;
    default: return false;
    }
    // The map name helper turns a missing map into an empty name, so this test is what rejects a
    // map or cell without an entry.
    if (!m_saved.HasEntry()) {
        return false;
    }
    if (full.size() < size) {
        text = full;
        return true;
    }
    const std::string_view ellipsis = "...";
    // There is no room for text here, only for dots: size 3 gives "..", and sizes 0 and 1 give an
    // empty text. This also keeps size - 4 below from wrapping around.
    if (size < 4) {
        text = std::string(ellipsis.substr(0, size == 0 ? 0 : size - 1));
        return true;
    }
    text = CutOnCharacter(full, size - 4) + std::string(ellipsis);
    return true;
}
