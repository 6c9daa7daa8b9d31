/*
 * Plays back and records the client's own actions in a replay: window messages, drops, chat rooms,
 * whispers, a skill use and navigation. ApplyReplayWindowEvent checks an event packet's head and
 * length, then passes its fields by kind to open windows, game mode fields or the navigation
 * manager; item drops go on to PlayReplayDrop. The RecordReplay methods write such packets at
 * fixed offsets, so a layout change has to be made on both sides at once. ApplyReplaySpeed and
 * SetReplayPause carry the replay manager's speed and clock over to the running game.
 */
#include "mode/game/gamemode.h"

#include "actor/gameactor.h"
#include "appbase/language.h"
#include "appmode/modemsg.h"
#include "gamedata/itemtable.h"
#include "mode/game/gamemodehost.h"
#include "mode/game/replaydrop.h"
#include "mode/game/replayeventwindows.h"
#include "net/packetwriter.h"
#include "net/replaymgr.h"
#include "nlib/bytereader.h"
#include "platform/clock.h"
#include "platform/fs.h"
#include "state/clientstate.h"
#include "ui/manager/windowids.h"
#include "ui/window/uiwindow.h"
#include "world/navigationmgr.h"
#include "world/world.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace {

constexpr std::uint16_t kEventPacketId = 0x08AE;
// Packet id, kind and total length, two bytes each.
constexpr std::size_t kEventHeadBytes = 6;
// These numbers are stored in replay packets, so changing one makes packets already recorded play
// as another kind or be dropped.
enum EReplayEventKind : std::uint16_t {
    kEventWindow = 900,
    kEventDrop = 901,
    kEventEditTexts = 902,
    kEventTradeCount = 903,
    kEventChatRoom = 904,
    kEventSkillUse = 905,
    kEventWhisper = 906,
    kEventShopTitle = 907,
    kEventNaviText = 908,
    kEventMakeWindow = 909,
    kEventNaviDestination = 910,
    kEventRouteResult = 911,
    kEventNaviMap = 912,
    kEventQuest = 913,
    kEventCloseWindow = 914,
};
// Each kind's packet at its shortest.
struct SEventLength {
    std::uint16_t kind;
    // Counts the six head bytes too, since it is compared with the whole packet's size.
    std::size_t bytes;
};
// Each entry is the head plus the fixed fields its case reads, so the two must change together. A
// window event is 6 + 4 for the window id + 4 * 4 for the values = 26; a navigation destination is
// 6 + 30 + 4 + 1 + 1 + 3 * 4 = 54. Drops and route results list the bare head because their own
// decoders judge the rest.
constexpr SEventLength kEventLengths[] = {
    { kEventWindow, 26 },
    { kEventDrop, kEventHeadBytes },
    { kEventEditTexts, 14 },
    { kEventTradeCount, 10 },
    { kEventChatRoom, 30 },
    { kEventSkillUse, 22 },
    { kEventWhisper, 254 },
    { kEventShopTitle, 114 },
    { kEventNaviText, 118 },
    { kEventMakeWindow, 10 },
    { kEventNaviDestination, 54 },
    { kEventRouteResult, kEventHeadBytes },
    { kEventNaviMap, 44 },
    { kEventQuest, 30 },
    { kEventCloseWindow, 10 },
};
constexpr int kEventControlMsg = 6;
constexpr std::int32_t kEventOkValue = 167;
constexpr std::int32_t kEventShopOkValue = 168;
constexpr int kEventShopMakeWnd = 41;
constexpr int kEventShopMakeWnd2 = 174;
constexpr int kEventNavigationWnd = 203;
constexpr int kEventRouteListWnd = 26;
// The windows a replay may make: the ones its recorders make.
constexpr int kEventMadeWindows[] = { 8, kEventNavigationWnd, kQuestWnd };
// Recorder and playback both test for this one skill id; if they differ, recorded uses are dropped
// on playback.
constexpr int kEventCaptureSkill = 10000;
constexpr std::size_t kEventNameBytes = 25;
constexpr std::size_t kEventWhisperBytes = 223;
constexpr std::size_t kEventTitleBytes = 100;
constexpr std::size_t kEventMapNameBytes = 30;
// The chat-room title and password each kept up to 199 bytes; the recorded title and password
// together at most 370.
constexpr std::size_t kEventRoomTextBytes = 199;
constexpr std::size_t kEventRoomBodyBytes = 370;
// Six head bytes, two 4-byte text lengths and four 4-byte settings; the title's bytes start right
// after, at offset 30.
constexpr std::size_t kEventRoomHeadBytes = 30;
// 6 + 25 for the name + 223 for the text; it has to equal the whisper entry in kEventLengths.
constexpr std::size_t kEventWhisperRecordBytes = 254;
constexpr std::size_t kEventSkillRecordBytes = 22;
// Drop playback.
constexpr int kEventStoreWnd = 33;
constexpr int kEventStorePriceMsg = 29;
constexpr int kEventStackWindows[] = { 22, 23, 44 };
constexpr int kEventDropResetWindows[] = { 36, 159 };
constexpr int kEventItemTypeAmmo = 7;
constexpr int kEventItemTypeCard = 6;

// Returns 0 for a kind the table does not list. The caller takes 0 as a refusal, so no entry may
// use 0 as its length.
std::size_t EventMinimumBytes(std::uint16_t kind)
{
    for (const SEventLength& entry : kEventLengths) {
        if (entry.kind == kind) {
            return entry.bytes;
        }
    }
    return 0;
}

// A map name from a replay: the field up to its zero, refused (empty) when it is no plain
// file name, since the route guide may build paths from it.
std::string EventMapName(NByteReader& reader)
{
    const std::string name = reader.ReadFixedString(kEventMapNameBytes);
    // A name counts as plain when SafeComponent hands it back unchanged; a name it would alter is
    // refused, not used in its altered form.
    return plat::SafeComponent(name) == name ? name : std::string();
}

template <class T, std::size_t N> bool EventListHas(const T (&list)[N], T value)
{
    return std::find(std::begin(list), std::end(list), value) != std::end(list);
}

// True also means g_ReplayMgr is not null, so callers may use the pointer right after this test.
bool IsReplayRecording()
{
    return g_ReplayMgr && g_ReplayMgr->IsRecording();
}

} // namespace

// Plays one recorded event. The head is checked first, then each case reads its fields in the
// order they were written. A packet that fails a check is dropped without a message, and a target
// window that is not open makes the event do nothing.
void CGameMode::ApplyReplayWindowEvent(std::span<const std::uint8_t> packet)
{
    NByteReader reader(packet);
    const std::uint16_t id = reader.ReadU16();
    const std::uint16_t kind = reader.ReadU16();
    const std::uint16_t length = reader.ReadU16();
    const std::size_t minimum = EventMinimumBytes(kind);
    // The stored length must match the span exactly, so a truncated or padded packet is refused.
    // The minimum then covers the fixed fields, which is why the cases below read them without
    // testing Failed() again.
    if (reader.Failed() || id != kEventPacketId || length != packet.size() || minimum == 0 || packet.size() < minimum) {
        return;
    }
    switch (kind) {
    case kEventWindow:
    case kEventQuest: {
        const std::int32_t windowId = reader.ReadI32();
        std::array<std::int32_t, 4> values {};
        for (std::int32_t& value : values) {
            value = reader.ReadI32();
        }
        // Only quest events carry a message id, in the four bytes after the values (offset 26),
        // hence their minimum of 30 against 26.
        const int message = kind == kEventQuest ? reader.ReadI32() : kEventControlMsg;
        // A first value of 167 is dropped for window 174 and becomes 168 for window 41; other
        // windows get it as recorded.
        if (values[0] == kEventOkValue) {
            if (windowId == kEventShopMakeWnd2) {
                return;
            }
            if (windowId == kEventShopMakeWnd) {
                values[0] = kEventShopOkValue;
            }
        }
        // A window's own message ids are played back only to the quest window that records them.
        if (kind == kEventQuest && windowId != kQuestWnd) {
            return;
        }
        UIWindow* window = m_host.GetWindow(windowId);
        // A missing window falls through to the dynamic_cast, which gives null for null, so
        // nothing is sent. Quest events reach the window only through IReplayEventWindow, never
        // through SendMsg.
        if (kind == kEventWindow && window) {
            window->SendMsg(nullptr, kEventControlMsg, values[0], values[1], values[2], values[3]);
        } else if (auto* own = dynamic_cast<IReplayEventWindow*>(window)) {
            own->OnReplayEvent(message, values);
        }
        return;
    }
    case kEventDrop:
        // Gets the whole packet, head included, because the drop decoder does its own parsing.
        PlayReplayDrop(packet);
        return;
    case kEventEditTexts: {
        UIWindow* window = m_host.GetWindow(reader.ReadI32());
        if (window) {
            // The window receives what follows its id, from offset 10 to the packet's end; the
            // minimum of 14 leaves at least four bytes.
            window->RestoreEditTexts(packet.subspan(reader.Position()));
        }
        return;
    }
    case kEventTradeCount:
        exchangeOfferedCount = reader.ReadI32();
        return;
    case kEventChatRoom: {
        const std::uint32_t titleBytes = reader.ReadU32();
        const std::uint32_t passwordBytes = reader.ReadU32();
        std::array<std::int32_t, 4> settings {};
        for (std::int32_t& value : settings) {
            value = reader.ReadI32();
        }
        // The password is compared with what the title leaves over, because adding two 32-bit
        // lengths from the packet could wrap. With 10 bytes left, a title of 6 and a password of 5
        // fail, as 5 > 4. Returning here leaves m_chatRoom untouched.
        if (titleBytes > reader.Remaining() || passwordBytes > reader.Remaining() - titleBytes) {
            return;
        }
        const std::string title = reader.ReadFixedString(titleBytes);
        const std::string password = reader.ReadFixedString(passwordBytes);
        // A recorded title may be up to 370 bytes long, so playback can shorten it.
        m_chatRoom.title = CutAtCharacter(title, kEventRoomTextBytes);
        m_chatRoom.password = CutAtCharacter(password, kEventRoomTextBytes);
        m_chatRoom.kindFlag = settings[0];
        m_chatRoom.memberCount = settings[1];
        m_chatRoom.memberLimit = settings[2];
        m_chatRoom.roomId = settings[3];
        return;
    }
    case kEventSkillUse: {
        const std::int32_t message = reader.ReadI32();
        const std::int32_t skillId = reader.ReadI32();
        const std::int32_t target = reader.ReadI32();
        const std::int32_t level = reader.ReadI32();
        // Only what the recorder writes is played: the capture skill's use, then the end of
        // the targeting.
        if (message != GMSG_REQ_USE_SKILL || skillId != kEventCaptureSkill) {
            return;
        }
        SendMsg(GMSG_REQ_USE_SKILL, skillId, target, level, 0);
        SendMsg(GMSG_CANCEL_SKILL_TARGETING, 0, 0, 0, 0);
        return;
    }
    case kEventWhisper:
        // Both fields have a fixed width, so the text starts at offset 31 however short the name
        // is.
        lastWhisperName = reader.ReadFixedString(kEventNameBytes);
        lastWhisperText = reader.ReadFixedString(kEventWhisperBytes);
        return;
    case kEventShopTitle: {
        const std::int32_t windowId = reader.ReadI32();
        // Four bytes lie between the window id and the title, which puts the title at offset 14.
        reader.Skip(4);
        if (windowId == kEventShopMakeWnd || windowId == kEventShopMakeWnd2) {
            g_clientState.m_own.m_myShopTitle = reader.ReadFixedString(kEventTitleBytes);
        }
        return;
    }
    case kEventNaviText: {
        const std::int32_t windowId = reader.ReadI32();
        const std::int32_t message = reader.ReadI32();
        const std::int32_t value = reader.ReadI32();
        const std::string text = reader.ReadFixedString(kEventTitleBytes);
        auto* navigation = dynamic_cast<IReplayNavigationWindow*>(m_host.GetWindow(kEventNavigationWnd));
        // The event must name the navigation window itself; the text is dropped when that window
        // is closed or lacks the interface.
        if (windowId == kEventNavigationWnd && navigation) {
            navigation->OnReplayText(message, value, text);
        }
        return;
    }
    case kEventMakeWindow: {
        const std::int32_t windowId = reader.ReadI32();
        // The id comes from the replay, so one outside the list is ignored and never reaches
        // MakeWindow.
        if (EventListHas(kEventMadeWindows, windowId)) {
            m_host.MakeWindow(windowId);
        }
        return;
    }
    case kEventNaviDestination: {
        NaviRequest request;
        // The fields are read in packet order, and all of them before the name is tested; a
        // refused name drops the whole request.
        request.mapName = EventMapName(reader);
        request.kind = reader.ReadI32();
        request.options = reader.ReadU8();
        request.quiet = reader.ReadU8();
        request.x = reader.ReadI32();
        request.y = reader.ReadI32();
        request.monsterNumber = reader.ReadI32();
        if (!request.mapName.empty()) {
            g_NavigationMgr.SetDestination(request);
        }
        return;
    }
    case kEventRouteResult: {
        // Everything after the head, which may be no bytes at all.
        const std::vector<std::uint8_t> block(packet.begin() + kEventHeadBytes, packet.end());
        m_host.DeleteWindow(kEventRouteListWnd);
        // The recorder listed one group per loaded entry: the old search's groups would index
        // into the new results.
        if (g_NavigationMgr.SetSearchResultsFromBytes(block)) {
            g_NavigationMgr.GroupEachResult();
        }
        // The list is refilled even when the block did not load, so the window shows whatever
        // results the manager holds now.
        if (auto* navigation = dynamic_cast<IReplayNavigationWindow*>(m_host.GetWindow(kEventNavigationWnd))) {
            navigation->FillSearchResultList();
        }
        return;
    }
    case kEventNaviMap: {
        const std::string mapName = EventMapName(reader);
        const std::int32_t x = reader.ReadI32();
        const std::int32_t y = reader.ReadI32();
        if (!mapName.empty()) {
            g_NavigationMgr.SetMapByName(mapName, x, y);
        }
        return;
    }
    case kEventCloseWindow:
        m_host.ReplayCloseWindow(reader.ReadI32());
        return;
    default:
        return;
    }
}

// Repeats a recorded item drop: it rebuilds the drag, decides whether the drag is kept, drops it
// on the window, may send a name to the store window, and ends the drag. A packet that does not
// decode changes nothing.
void CGameMode::PlayReplayDrop(std::span<const std::uint8_t> packet)
{
    std::optional<SReplayDrop> drop = DecodeReplayDrop(packet);
    if (!drop) {
        return;
    }
    // Assigning through the base type replaces just the recorded part of m_drag. The drop target
    // and barter values are cleared after it, so they start empty for this drop.
    static_cast<SItemDragRecord&>(m_drag) = drop->drag;
    m_drag.m_dropTarget = 0;
    m_drag.barterValues = {};
    const int windowId = drop->windowId;
    // A count other than 1 asks CanDropOnWindow for any window. A single item asks only on windows
    // 22, 23 and 44, and only with type 0 to 3 or 7: one of type 7 on window 22 asks, one of type
    // 5 does not. When nothing is asked, keepDragInReplay stays as an earlier event left it.
    if (m_drag.m_count != 1) {
        keepDragInReplay = CanDropOnWindow(windowId, m_drag.m_kind) ? 1 : 0;
    } else if (EventListHas(kEventStackWindows, windowId)
        && (m_drag.m_itemType <= 3 || m_drag.m_itemType == kEventItemTypeAmmo)) {
        keepDragInReplay = CanDropOnWindow(windowId, m_drag.m_kind) ? 1 : 0;
    }
    if (m_host.HasWindow(windowId)) {
        m_host.DropOnWindowById(windowId, drop->x, drop->y, m_drag);
    }
    // These windows clear the flag after the drop, and the store message is then skipped.
    if (EventListHas(kEventDropResetWindows, windowId)) {
        keepDragInReplay = 0;
    } else if (keepDragInReplay == 1 && m_host.HasWindow(kEventStoreWnd)) {
        // The number in the dragged name is an item id or a card id; one the tables do not
        // know sends nothing.
        int number = 0;
        const std::string& text = m_drag.m_itemName;
        // Reads leading digits without needing a terminating zero: "501" gives 501. Text that does
        // not start with a number leaves 0, which is then looked up like any other id.
        std::from_chars(text.data(), text.data() + text.size(), number);
        const std::string* name = nullptr;
        if (m_drag.m_itemType == kEventItemTypeCard) {
            const auto item = GetItemTable().find(number);
            name = item != GetItemTable().end() && item->second.m_identifiedName ? &*item->second.m_identifiedName
                                                                                 : nullptr;
        } else {
            const auto card = GetCardTable().find(number);
            name = card != GetCardTable().end() ? &card->second.m_illustName : nullptr;
        }
        if (name) {
            // The text travels as a pointer cast to an integer. It points into the table's own
            // string, so the receiver must not free or change it.
            m_host.SendWindowMsg(kEventStoreWnd, kEventStorePriceMsg, reinterpret_cast<std::intptr_t>(name->c_str()));
        }
    }
    // Comes last because the steps above still read m_drag, and runs even when the target window
    // was not open.
    SendMsg(GMSG_END_DRAG, 0, 0, 0, 0);
}

// Writes the packet that the whisper case of ApplyReplayWindowEvent reads. Nothing is written
// unless a recording runs and its chat option is on.
void CGameMode::RecordReplayWhisper(std::string_view name, std::string_view text)
{
    if (!IsReplayRecording() || g_ReplayMgr->GetRecordOption(CReplayMgr::kChatOption) == 0) {
        return;
    }
    CPacketWriter p(kEventPacketId, kEventWhisperRecordBytes);
    p.U16(2, kEventWhisper);
    // The length covers the whole packet, head included; playback refuses a packet where it
    // differs from the real size.
    p.U16(4, std::uint16_t(kEventWhisperRecordBytes));
    // Both fields keep their terminating zero.
    p.Text(6, name, kEventNameBytes - 1);
    p.Text(6 + kEventNameBytes, text, kEventWhisperBytes - 1);
    g_ReplayMgr->RecordPacket(p.Take(), CReplayMgr::kStampNow);
}

// Returns true only when a packet was written. The message and skill tests match those in
// playback, so what is recorded here is also accepted there.
bool CGameMode::RecordReplaySkillUse(int message, int skillId, std::uint32_t targetId, int level)
{
    if (!IsReplayRecording() || message != GMSG_REQ_USE_SKILL || skillId != kEventCaptureSkill) {
        return false;
    }
    CPacketWriter p(kEventPacketId, kEventSkillRecordBytes);
    p.U16(2, kEventSkillUse);
    p.U16(4, std::uint16_t(kEventSkillRecordBytes));
    // Message, skill, target and level sit at 6, 10, 14 and 18, the order playback reads them in,
    // and end at the record's 22 bytes.
    p.U32(6, std::uint32_t(message));
    p.U32(10, std::uint32_t(skillId));
    p.U32(14, targetId);
    p.U32(18, std::uint32_t(level));
    g_ReplayMgr->RecordPacket(p.Take(), CReplayMgr::kStampNow);
    return true;
}

// Saves the current chat room so that playback can restore its title and settings. The packet
// grows with the title: 12 bytes of title make a packet of 42.
void CGameMode::RecordReplayChatRoom()
{
    if (!IsReplayRecording()) {
        return;
    }
    // Replays are shared: the room's password is never written (its length is 0).
    const std::string title = CutAtCharacter(m_chatRoom.title.substr(0, m_chatRoom.title.find('\0')), kEventRoomBodyBytes);
    CPacketWriter p(kEventPacketId, kEventRoomHeadBytes + title.size());
    p.U16(2, kEventChatRoom);
    p.U16(4, std::uint16_t(kEventRoomHeadBytes + title.size()));
    p.U32(6, std::uint32_t(title.size()));
    p.U32(10, 0);
    p.U32(14, std::uint32_t(m_chatRoom.kindFlag));
    p.U32(18, std::uint32_t(m_chatRoom.memberCount));
    p.U32(22, std::uint32_t(m_chatRoom.memberLimit));
    p.U32(26, std::uint32_t(m_chatRoom.roomId));
    p.Text(kEventRoomHeadBytes, title, title.size());
    g_ReplayMgr->RecordPacket(p.Take(), CReplayMgr::kStampNow);
}

// Copies the manager's current speed factor to the actors, so it must run after the manager's
// speed has changed. The own player is set before the world check and gets the factor even without
// a world.
void CGameMode::ApplyReplaySpeed()
{
    if (!g_ReplayMgr) {
        return;
    }
    const float factor = g_ReplayMgr->GetSpeedFactor();
    if (CGameActor* own = OwnPlayer()) {
        own->SetFrameDelayScaled(factor);
    }
    if (!m_world) {
        return;
    }
    for (CGameObject* object : m_world->Actors()) {
        // The world's list can hold objects that are not actors; the cast skips them.
        if (auto* actor = dynamic_cast<CGameActor*>(object)) {
            actor->SetFrameDelayScaled(factor);
        }
    }
}

// Adjusts the replay clock for a pause (1) or resume (0) and returns the flag unchanged. It looks
// at the mode the manager is in now, so callers switch the mode afterwards.
int CGameMode::SetReplayPause(int flag)
{
    if (!g_ReplayMgr) {
        return flag;
    }
    const std::uint32_t now = plat::Ms32();
    const bool playing = g_ReplayMgr->GetMode() == CReplayMgr::kPlaying;
    if (flag == 1 && replayPauseMark) {
        if (!playing) {
            g_ReplayMgr->ShiftTimeBase(now - *replayPauseMark);
        }
    } else if (playing) {
        replayPauseMark = now;
    }
    // Being in playing mode leaves a mark set by this point, so the clock is started here only
    // outside that mode and when no earlier call made a mark.
    if (!replayPauseMark) {
        g_ReplayMgr->StartClock();
    }
    return flag;
}
