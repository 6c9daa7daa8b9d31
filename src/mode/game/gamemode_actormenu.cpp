/*
 * Decides whether a right click on a picked actor opens a context menu, and which rows it gets.
 * Early tests drop clicks that must not open one, then the player's own companions get short fixed
 * menus. Other targets must pass the player tests before their rows are gathered one condition at
 * a time. Each menu goes through one local helper, which rebuilds the window and leaves the row
 * kinds in menuEntries and the target in menuTargetId.
 */
#include "mode/game/gamemode.h"

#include "actor/gameactor.h"
#include "actor/pc.h"
#include "appbase/clientinfo.h"
#include "appbase/mouse.h"
#include "gamedata/formatmsg.h"
#include "gamedata/guildinfo.h"
#include "gamedata/msgstringtable.h"
#include "mode/game/gamemodehooks.h"
#include "mode/game/gamemodehost.h"
#include "platform/virtualkey.h"
#include "state/clientstate.h"
#include "state/optionbits.h"
#include "world/actorpicknode.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kActorMenuWindow = 18;
constexpr int kActorMenuEnd = 30;
constexpr int kActorMenuAdd = 31;
constexpr int kActorMenuSeparator = 72;
constexpr int kActorMenuPetType = 7;
constexpr int kActorMenuCompanionKind = 4;
constexpr int kActorMenuRestrictedServer = 3;
constexpr int kActorMenuPrivileged = 7;
constexpr const char* kActorMenuHiddenName = "??????";

// One menu entry: its kind and its text.
using ActorMenuEntry = std::pair<std::int32_t, std::string>;

// One of two ways into the companion branch; a pick of kind 4 enters it whatever its job is.
bool ActorMenuCompanionJob(int job)
{
    return CClientState::IsNpcJob(job) || CClientState::IsMonsterJob(job) || CClientState::IsJob6001To6052(job);
}

} // namespace

// A click that fails a test leaves an already open menu and its stored target as they were,
// because window 18 is replaced only inside show.
void CGameMode::OpenActorMenu(const SPickRecord* pick, bool suppress)
{
    if (suppress || IsReplayPlayback() || !pick || g_mouse.GetLBtn() == CMouse::BUTTON_HELD
        || keyHeld(plat::VK_SHIFT) || keyHeld(plat::VK_MENU) || g_mouse.GetRBtn() != CMouse::BUTTON_RELEASED) {
        return;
    }
    const auto id = static_cast<std::uint32_t>(pick->objectId);
    const int job = pick->classId;
    CGameActor* actor = AnyActor(id);
    // Starts a new menu on window 18 for the target, adds the rows (kind -1: a separator),
    // ends it and moves it to the cursor.
    const auto show = [this, id](const std::vector<ActorMenuEntry>& rows) {
        if (m_host.HasWindow(kActorMenuWindow)) {
            m_host.DeleteWindow(kActorMenuWindow);
        }
        menuEntries.clear();
        m_host.MakeWindow(kActorMenuWindow);
        menuTargetId = id;
        for (const auto& [kind, text] : rows) {
            if (kind < 0) {
                m_host.SendWindowMsg(kActorMenuWindow, kActorMenuSeparator);
                continue;
            }
            // Separators are not stored, so positions in menuEntries count text rows only: rows
            // 20, separator, 12 leave {20, 12}.
            menuEntries.push_back(kind);
            // The window gets a raw pointer into rows, which is valid only while that vector
            // lives, at the latest until this method returns.
            m_host.SendWindowMsg(kActorMenuWindow, kActorMenuAdd, reinterpret_cast<std::intptr_t>(text.c_str()));
        }
        m_host.SendWindowMsg(kActorMenuWindow, kActorMenuEnd);
        m_host.MoveWindow(kActorMenuWindow, g_mouse.GetX() + 1, g_mouse.GetY() + 1);
    };
    // Builds rows from pairs of kind and message number, for menus whose texts need no name filled
    // in.
    const auto texts = [](std::initializer_list<std::pair<std::int32_t, int>> rows) {
        std::vector<ActorMenuEntry> entries;
        for (const auto& [kind, msg] : rows) {
            entries.emplace_back(kind, GetMsgString(msg));
        }
        return entries;
    };

    // A target that is none of the player's own companions falls through to the player tests
    // below.
    if ((ActorMenuCompanionJob(job) || pick->kind == kActorMenuCompanionKind) && actor) {
        const int signedId = static_cast<int>(id);
        if (g_clientState.IsOwnUnitType8Id(signedId)) {
            return show(texts({ { 37, 1112 }, { 38, 1113 }, { 39, 1114 } }));
        }
        if (g_clientState.IsOwnUnitType9Id(signedId)) {
            return show(texts({ { 40, 1112 }, { 41, 1114 } }));
        }
        // The id alone is not enough here: the actor must also have the pet object type.
        if (signedId == g_clientState.m_petAid && actor->m_objectType == kActorMenuPetType) {
            return show(texts({ { 33, 596 }, { 29, 592 }, { 30, 593 }, { 32, 595 }, { 31, 594 } }));
        }
    }

    const bool privileged = g_clientState.IsPrivilegedFeature(kActorMenuPrivileged);
    // The player's own actor gets no menu. Privilege lifts the job and name card tests here, but
    // the job is tested again below for everyone.
    if (id == static_cast<std::uint32_t>(g_clientState.m_accountId) || (!CClientState::IsPcJob(job) && !privileged)
        || g_clientState.IsNpcKindActor(static_cast<int>(id), job) || (!m_nameCards.HasCard(id) && !privileged)) {
        return;
    }
    // Asking for the name makes an empty card where none was, so the card test comes first.
    const std::string name = GetActorName(id);
    // The cursor must still be exactly where the right button went down, so a press at (300, 200)
    // let go at (301, 200) opens nothing. An empty name is accepted only with privilege.
    if ((name.empty() && !privileged) || g_mouse.GetX() != rightPressX || g_mouse.GetY() != rightPressY
        || !CClientState::IsPcJob(job) || !actor) {
        return;
    }
    // An open stall replaces the whole player menu: one row with privilege, no menu without it.
    if (actor->m_stallOpen != 0) {
        if (privileged) {
            show(texts({ { 65, 3493 } }));
        }
        return;
    }

    const bool hidden = ShowsNameAsHidden(*actor);
    // Only the displayed text is masked. The party, block and friend tests below keep using the
    // real name, as the mask would match nobody.
    const std::string shown = hidden ? kActorMenuHiddenName : name;
    const CGameActor* own = OwnPlayer();
    // With no own player actor the option word counts as 0.
    const auto ownOption = static_cast<std::uint32_t>(own ? own->m_option : 0);
    const bool restrictedServer = GetServerKind() == kActorMenuRestrictedServer;
    // Party membership is matched by exact name, not by id.
    const bool inParty = std::ranges::any_of(
        g_clientState.m_partyList, [&](const SMemberInfo& member) { return member.m_name == name; });
    const auto& isBlocked = GameModeHooks().isWhisperBlocked;
    // The hook may be unset; the target then counts as not blocked and gets row 12.
    const bool blocked = isBlocked && isBlocked(name);
    const int ownGuild = g_GuildInfo.m_guildId;

    std::vector<ActorMenuEntry> rows;
    const auto add = [&rows](std::int32_t kind, std::string text) { rows.emplace_back(kind, std::move(text)); };
    const auto separator = [&rows] { rows.emplace_back(-1, std::string()); };
    if (privileged) {
        add(28, FormatMsg(458, shown));
    }
    // Either bit on the player's own option removes both rows, whatever the target's state is.
    if (!IsOptionBit1(ownOption) && !IsOptionBit2(ownOption)) {
        add(42, FormatMsg(1360, shown));
        add(4, FormatMsg(391, shown));
    }
    if (g_clientState.m_isPartyLeader != 0 && !inParty) {
        add(5, FormatMsg(392, shown));
    }
    if (g_clientState.CanAdopt(static_cast<int>(id))) {
        add(36, FormatMsg(887, shown));
    }
    // Needs a target without a guild, as well as a guild and the invite right on the player's
    // side.
    if (ownGuild != 0 && g_GuildInfo.m_inviteRight != 0 && actor->GetGuildId() == 0) {
        add(22, FormatMsg(382, shown));
    }
    // A target without a guild also differs from the own guild: with own guild 5 and target guild
    // 0, a master who has the invite right gets row 22 as well as 25 and 26.
    if (ownGuild != 0 && g_GuildInfo.m_isMaster != 0 && actor->GetGuildId() != ownGuild) {
        separator();
        add(25, GetMsgString(399));
        add(26, GetMsgString(403));
    }
    separator();
    add(20, GetMsgString(360));
    // Row 10 is left out for privileged targets, for names already in the friend list and on the
    // restricted server kind.
    if (!IsPrivilegedAid(id) && !g_clientState.IsFriendName(name) && !restrictedServer) {
        add(10, GetMsgString(358));
    }
    add(58, GetMsgString(2808));
    separator();
    if (blocked) {
        add(13, GetMsgString(316));
    } else {
        add(12, GetMsgString(315));
    }
    if (privileged) {
        separator();
        add(44, GetMsgString(1590));
        if (!restrictedServer) {
            add(23, GetMsgString(389));
            add(24, GetMsgString(390));
            add(35, FormatMsg(713, g_clientState.CountProhibitionsOfActor(static_cast<int>(id))));
        }
        char line[256];
        // At most 255 characters fit and the rest is cut. The name comes last, so it is the first
        // part to be shortened, and a hidden name stays masked here too.
        std::snprintf(line, sizeof line, "%s : %u (GID) : %s", g_clientState.m_worldName.c_str(), id, shown.c_str());
        add(34, line);
    }
    separator();
    // The player job test looks at the picked class id, not at the object's type, so the cast
    // decides whether there is a character id to show.
    if (const auto* pc = dynamic_cast<const CPc*>(actor)) {
        add(57, "[C-Code] : " + CClientState::MakeNumberCode(static_cast<std::uint32_t>(pc->m_charId)));
    }
    show(rows);
}
