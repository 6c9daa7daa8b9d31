/*
 * Builds the replay recorder and its file list, and gives the recorder a writer and, where the
 * block is read back, a reader for each snapshot block. Tables of function and member pointers
 * pair a block kind and begin tag with those functions, and RegisterProducers turns the rows into
 * callbacks. The callbacks look up the window manager and the game mode when they run, not when
 * they are registered, so registration can come before either a mode or its map exists. Creation
 * leaves both objects or neither.
 */
#include "app/replaysetup.h"

#include "app/gamemodesetup.h"
#include "mode/game/gamemode.h"
#include "net/replayfilelist.h"
#include "net/replaymgr.h"
#include "state/clientstate.h"
#include "ui/manager/uiwindowmgr.h"
#include "world/navigationmgr.h"

#include <cstdint>
#include <span>
#include <vector>

namespace {

using SectionWriter = std::vector<std::uint8_t> (CClientState::*)() const;
using SectionReader = int (CClientState::*)(std::span<const std::uint8_t>);

// A row names member functions only; RegisterProducers binds them to the one g_clientState. The
// count the reader returns is dropped by the callback.
struct SClientStateSection {
    int kind;
    std::uint16_t beginTag;
    SectionWriter write;
    SectionReader read;
};

// The client state's snapshot blocks by kind.
constexpr SClientStateSection kClientStateSections[] = {
    { 3, 1000, &CClientState::MakeReplayCharacterSection, &CClientState::ReadReplayCharacterSection },
    { 4, 2000, &CClientState::MakeReplayStatusSection, &CClientState::ReadReplayStatusSection },
    { 6, 3500, &CClientState::MakeReplayQuestSection, &CClientState::ReadReplayQuestSection },
    { 7, 4000, &CClientState::MakeReplayPartySection, &CClientState::ReadReplayPartySection },
    { 8, 4500, &CClientState::MakeReplayItemSection, &CClientState::ReadReplayItemSection },
    { 9, 5000, &CClientState::MakeReplayCompanionSection, &CClientState::ReadReplayCompanionSection },
    { 10, 5500, &CClientState::MakeReplayDungeonSection, &CClientState::ReadReplayDungeonSection },
    { 12, 6500, &CClientState::MakeReplayEntryQueueSection, &CClientState::ReadReplayEntryQueueSection },
    { 13, 7000, &CClientState::MakeReplayShortcutSection, &CClientState::ReadReplayShortcutSection },
};
// Unlike the client state's writers, these fill a vector the caller passes in, so the callback
// makes the block and returns it.
struct SWindowMgrSection {
    int kind;
    std::uint16_t beginTag;
    void (UIWindowMgr::*write)(std::vector<std::uint8_t>&);
    int (UIWindowMgr::*read)(std::span<const std::uint8_t>);
};

constexpr SWindowMgrSection kWindowMgrSections[] = {
    { 19, UIWindowMgr::kOptionBlockBegin, &UIWindowMgr::WriteOptionBlock, &UIWindowMgr::ReadOptionBlock },
    { 18, UIWindowMgr::kWindowBlockBegin, &UIWindowMgr::WriteWindowBlock, &UIWindowMgr::ReadWindowBlock },
    { 20, UIWindowMgr::kMarkerBlockBegin, &UIWindowMgr::WriteMarkerBlock, &UIWindowMgr::ReadMarkerBlock },
};
// The game mode's snapshot blocks: what was on the map when the recording began. All but
// block 17 are read back at world entry.
struct SGameModeSection {
    int kind;
    std::uint16_t beginTag;
    std::vector<std::uint8_t> (*write)(CGameMode& mode);
    // Null marks a block that is recorded but not read back; its snapshot then keeps an empty read
    // callback.
    std::int32_t (CGameMode::*read)(std::span<const std::uint8_t>);
};

// The lambdas capture nothing, which is what lets them convert to the plain function pointer in
// the row. A writer that needs more than the mode cannot be added here by a capture.
const SGameModeSection kGameModeSections[] = {
    { 17, 19000, [](CGameMode& mode) { return mode.WriteReplayStatusBlock(); }, nullptr },
    { 21, 13000, [](CGameMode& mode) { return mode.WriteReplayCardsAndEmblems(); },
        &CGameMode::RestoreReplayCardsAndEmblems },
    { 22, 14000, [](CGameMode& mode) { return mode.WriteReplayDialogBlock(); }, &CGameMode::RestoreReplayDialogBlock },
    { 15, 15000, [](CGameMode& mode) { return mode.WriteReplayItemBlock(); }, &CGameMode::RestoreReplayItemBlock },
    { 14, 10000, [](CGameMode& mode) { return mode.WriteReplayActorBlock(); }, &CGameMode::RestoreReplayActorBlock },
    { 16, 17000, [](CGameMode& mode) { return mode.WriteReplaySkillObjectBlock(); },
        &CGameMode::RestoreReplaySkillObjectBlock },
};

// Kind 11 is always empty: the recorder writes nothing for it and its reader does nothing.
constexpr int kEmptyKind = 11;

constexpr int kRouteGuideKind = 23;
constexpr std::uint16_t kRouteGuideTag = 8000;

// The own, homunculus and mercenary skill lists open every recording.
constexpr int kSkillListPackets[] = { 0x010F, 0x0235, 0x029D };

// The result holds three or four packets in a fixed order: the skill lists as listed above, then
// the state packet, left out when the equip state is 0.
std::vector<std::vector<std::uint8_t>> BuildInitialStatePackets()
{
    std::vector<std::vector<std::uint8_t>> packets;
    for (const int id : kSkillListPackets) {
        packets.push_back(g_clientState.MakeReplaySkillListPacket(id));
    }
    if (g_clientState.m_equipState != 0) {
        packets.push_back(g_clientState.MakeReplayStatePacket());
    }
    return packets;
}

// Kinds 3, 4 and 6 to 23 are each registered once here, spread over three tables and two single
// calls, so check all of them before giving a new block a number.
void RegisterProducers(CReplayMgr& replay)
{
    for (const SClientStateSection& section : kClientStateSections) {
        // The init-captures copy the member pointers out of the row, so the callbacks stay valid
        // after the loop variable is gone.
        replay.RegisterSnapshot({ section.kind, section.beginTag,
            [write = section.write] { return (g_clientState.*write)(); },
            [read = section.read](std::span<const std::uint8_t> block) { (g_clientState.*read)(block); } });
    }
    // Both functions of the empty kind are static members, so this row needs no client state
    // object.
    replay.RegisterSnapshot({ kEmptyKind, 0, &CClientState::MakeReplayEmptySection,
        [](std::span<const std::uint8_t> block) { CClientState::ReadReplayEmptySection(block); } });
    replay.RegisterSnapshot({ kRouteGuideKind, kRouteGuideTag, [] { return g_NavigationMgr.WriteSnapshot(); },
        [](std::span<const std::uint8_t> block) { g_NavigationMgr.ReadSnapshot(block); } });
    // The screen's blocks, read back in this order: the option value, the windows, the marker.
    for (const SWindowMgrSection& section : kWindowMgrSections) {
        replay.RegisterSnapshot({ section.kind, section.beginTag,
            [write = section.write] {
                std::vector<std::uint8_t> block;
                // Without a window manager the block stays empty, and the reader below likewise
                // does nothing.
                if (g_WindowMgr) {
                    (g_WindowMgr->*write)(block);
                }
                return block;
            },
            [read = section.read](std::span<const std::uint8_t> block) {
                if (g_WindowMgr) {
                    (g_WindowMgr->*read)(block);
                }
            } });
    }
    for (const SGameModeSection& section : kGameModeSections) {
        SReplaySnapshot snapshot { section.kind, section.beginTag,
            [write = section.write] {
                // The mode is asked for on each call because it can change between registration
                // and recording. With no current game mode the block is empty.
                CGameMode* mode = CurrentGameMode();
                return mode ? write(*mode) : std::vector<std::uint8_t>();
            },
            {} };
        // The read callback is set only for rows that have a reader. Wrapping a null member
        // pointer in a lambda would give a callback that looks usable and then calls through null.
        if (section.read) {
            snapshot.read = [read = section.read](std::span<const std::uint8_t> block) {
                if (CGameMode* mode = CurrentGameMode()) {
                    (mode->*read)(block);
                }
            };
        }
        replay.RegisterSnapshot(std::move(snapshot));
    }
    // Only the function is handed over, so the packets reflect the client state at the time of the
    // call, not at start-up.
    replay.RegisterInitialStatePackets(&BuildInitialStatePackets);
}

} // namespace

// The start-up chain undoes only the rows before a failed one, so this step has to clean up after
// itself: when the file list cannot be made, the manager made just before is destroyed here.
bool CreateReplayMgr()
{
    if (!CReplayMgr::CreateInstance()) {
        return false;
    }
    if (!CReplayFileList::CreateInstance()) {
        CReplayMgr::DestroyInstance();
        return false;
    }
    // The manager is idle and has its producers before the file list receives its pointer.
    g_ReplayMgr->SetMode(CReplayMgr::kIdle);
    RegisterProducers(*g_ReplayMgr);
    g_ReplayFileList->SetReplayMgr(g_ReplayMgr);
    return true;
}

// The file list was given the manager's pointer, so it goes first and never outlives what it
// points to.
void DestroyReplayMgr()
{
    CReplayFileList::DestroyInstance();
    CReplayMgr::DestroyInstance();
}
