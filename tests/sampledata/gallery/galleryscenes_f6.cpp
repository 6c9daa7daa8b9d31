// The social windows: the guild window's pages with their side windows (creation, tips,
// reasons, the base list and its box, the storage log), the friend and party list with the mini
// party windows, the entry queue's windows, and the small game windows (quest tracker, dress
// room, status icons, warp list, note, the general message box), filled as a server fills
// them: through the game mode's packet handlers where a packet fills the window, else through
// the operations its opener calls.
#include "galleryscene.h"
#include "galleryscenesupport.h"

#include "support/bmpwriter.h"
#include "support/bytewriter.h"

#include "gamedata/guildinfo.h"
#include "gamedata/renewquestmgr.h"
#include "state/clientstate.h"
#include "ui/controls/uicheckbox.h"
#include "ui/lists/uicomboboxdefwnd.h"
#include "ui/lists/uitabcontrol.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/text/uieditctrl.h"
#include "ui/window/uiwindow.h"
#include "windows/social/uidragminipartywnd.h"
#include "windows/social/uientryqueuewnd.h"
#include "windows/social/uilistboxagit.h"
#include "windows/social/uimessengergroupwnd.h"
#include "windows/social/uiminipartywnd.h"
#include "windows/social/uinormalmb.h"

#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using SetScene = std::function<UIWindow*(CGalleryStage& stage, std::string& why)>;

constexpr const char* kGuildKind = "guild windows";
constexpr const char* kPartyKind = "party and friend windows";
constexpr const char* kQueueKind = "entry queue windows";
constexpr const char* kSmallKind = "small social windows";
// Windows that no window id names (the mini party windows, the box) carry the id of none.
constexpr int kNoWindowId = 547;

void Add(std::vector<SGalleryScene>& scenes, const char* kind, int id, std::string state, SetScene set, int settle = 3)
{
    scenes.push_back(SGalleryScene { kind, id, std::move(state), std::move(set), settle });
}

void Press(UIWindow& window, int buttonId)
{
    window.SendMsg(nullptr, 6, buttonId, 0, 0, 0);
}

std::string OwnName()
{
    return g_clientState.GetCharName();
}

// ---- packets as the map server sends them ----

void Append(std::vector<std::uint8_t>& all, const std::vector<std::uint8_t>& packet)
{
    all.insert(all.end(), packet.begin(), packet.end());
}

std::vector<std::uint8_t> CharacterName(std::uint32_t charId, std::string_view name)
{
    return ByteWriter().U16(0x0194).U32(charId).Fixed(name, 24).Data();
}

// ---- the guild ----

constexpr std::int32_t kGuildId = 77;
constexpr std::int32_t kEmblemVersion = 3;

struct SGuildMember {
    std::int32_t accountId;
    std::int32_t charId;
    std::string name;
    std::int16_t head;
    std::int16_t sex;
    std::int16_t job;
    std::int16_t level;
    std::int32_t contribution;
    std::int32_t online;
    std::int32_t position;
};

struct SGuildRelation {
    std::int32_t relation;
    std::int32_t guildId;
    const char* name;
};

struct SGuildPosition {
    std::int32_t id;
    const char* name;
    std::uint32_t rights;
    std::int32_t tax;
};

constexpr SGuildRelation kRelations[] = { { 0, 501, "Silver Lanterns" }, { 0, 502, "Dawn Wardens" },
    { 1, 601, "Crimson Fang" }, { 0, 503, "Oakshield Company" }, { 0, 504, "Quiet Harbour" },
    { 1, 602, "Night Ravens" } };

// The positions a guild has from its founding; the server names those the master did not.
constexpr SGuildPosition kPositions[] = { { 0, "Guild Master", 0x111, 0 }, { 1, "Captain", 0x011, 5 },
    { 2, "Treasurer", 0x101, 10 }, { 3, "Member", 0x001, 2 }, { 4, "Recruit", 0, 50 },
    { 5, "Position 6", 0, 0 }, { 6, "Position 7", 0, 0 }, { 7, "Position 8", 0, 0 }, { 8, "Position 9", 0, 0 },
    { 9, "Position 10", 0, 0 }, { 10, "Position 11", 0, 0 }, { 11, "Position 12", 0, 0 },
    { 12, "Position 13", 0, 0 }, { 13, "Position 14", 0, 0 }, { 14, "Position 15", 0, 0 },
    { 15, "Position 16", 0, 0 }, { 16, "Position 17", 0, 0 }, { 17, "Position 18", 0, 0 },
    { 18, "Position 19", 0, 0 }, { 19, "Position 20", 0, 0 } };

// What the scenes choose of the guild: whether the player leads it, and how long its names are.
struct SGuildSetup {
    bool master = true;
    bool longNames = false;
};

constexpr const char* kGuildName = "Moonlit Brigade";
constexpr const char* kLongGuildName = "The Unbroken Lighthouse";
constexpr const char* kOtherMaster = "Aldric Stonewall";
constexpr const char* kLongMemberName = "Bartholomew Fairweather";

// Last log-in times (seconds since 1970) of the members, an hour apart from a fixed day on.
constexpr std::int32_t kLastLoginBase = 1767254400;

std::vector<SGuildMember> GuildMembers(const SGuildSetup& setup)
{
    const auto ownAid = static_cast<std::int32_t>(g_clientState.m_accountId);
    const auto ownCid = static_cast<std::int32_t>(g_clientState.m_charId);
    std::vector<SGuildMember> members;
    members.push_back({ ownAid, ownCid, OwnName(), 1, 0, 0, 24, 125000, 1, setup.master ? 0 : 3 });
    if (!setup.master) {
        members.push_back({ 2000201, 160201, kOtherMaster, 2, 0, 0, 87, 904311, 1, 0 });
    }
    members.push_back({ 2000202, 160202, setup.longNames ? kLongMemberName : "Bartholomew", 2, 1, 0, 65, 311400, 1, 1 });
    // The longest contribution a member can give is drawn in red.
    members.push_back({ 2000203, 160203, "Mira", 1, 1, 0, 71, setup.longNames ? 2147483647 : 76500, 1, 2 });
    members.push_back({ 2000204, 160204, "Corvin Ashdown", 1, 0, 7, 55, 98000, 0, 1 });
    members.push_back({ 2000205, 160205, "Lysa", 2, 1, 0, 43, 42000, 1, 3 });
    members.push_back({ 2000206, 160206, "Tobin Reed", 1, 0, 12, 38, 1500, 0, 3 });
    members.push_back({ 2000207, 160207, "Wren", 2, 1, 4, 19, 0, 0, 4 });
    return members;
}

// The skills of a guild of level 12 with two points to spend: learned passive and active ones,
// one free of cost, two still to learn (one of them not yet raisable, which the page leaves
// out).
struct SGuildSkill {
    std::uint16_t id;
    std::int32_t kind;
    std::int16_t level;
    std::int16_t cost;
    std::uint8_t raisable;
};

constexpr SGuildSkill kGuildSkills[] = { { 10000, 0, 1, 0, 0 }, { 10001, 4, 3, 0, 1 }, { 10002, 0, 0, 0, 1 },
    { 10003, 4, 2, 40, 1 }, { 10004, 0, 0, 0, 0 }, { 10005, 16, 1, 10, 1 }, { 10006, 0, 5, 0, 0 },
    { 10007, 4, 1, 25, 0 }, { 10008, 0, 2, 0, 1 } };

// The expelled members with their reasons; one reason holds a word of the sample's manner list.
struct SGuildBan {
    const char* name;
    const char* reason;
};

constexpr SGuildBan kGuildBans[] = { { "Grimble", "Left the siege early twice" }, { "Hollis Varne", "Said forbiddenword to the allies" },
    { "Quill", "Sold the guild's potions" }, { "Odessa Mournwood", "Asked to leave" }, { "Pim", "Inactive" },
    { "Ferro", "Insulted the allies" }, { "Sable", "Inactive" }, { "Toma", "Inactive" },
    { "Yarrow Blight", "Broke the truce with Oakshield Company in the west field" }, { "Ulric", "Inactive" },
    { "Nettle", "Inactive" }, { "Vesper", "Inactive" } };

// The emblem the server hands out: a 24 x 24 picture in its file form, compressed.
std::vector<std::uint8_t> EmblemFile()
{
    constexpr int kSide = 24;
    std::vector<std::uint32_t> pixels(kSide * kSide, 0x203C78);
    for (int y = 4; y < 20; ++y) {
        for (int x = 4; x < 20; ++x) {
            const bool moon = (x - 10) * (x - 10) + (y - 12) * (y - 12) < 49 && (x - 13) * (x - 13) + (y - 10) * (y - 10) >= 36;
            pixels[static_cast<std::size_t>(y * kSide + x)] = moon ? 0xF0D060 : 0x203C78;
        }
    }
    const std::vector<std::uint8_t> file = WriteBmp24(kSide, kSide, pixels);
    std::vector<std::uint8_t> packed(compressBound(static_cast<uLong>(file.size())));
    uLongf size = static_cast<uLongf>(packed.size());
    compress(packed.data(), &size, file.data(), static_cast<uLong>(file.size()));
    packed.resize(size);
    return packed;
}

std::vector<std::uint8_t> GuildPackets(const SGuildSetup& setup)
{
    const std::vector<SGuildMember> members = GuildMembers(setup);
    const std::string masterName = setup.master ? OwnName() : kOtherMaster;
    const std::string guildName = setup.longNames ? kLongGuildName : kGuildName;
    std::vector<std::uint8_t> all;
    // Own membership: guild id, emblem version, the rights of the own position, master flag.
    Append(all, ByteWriter()
               .U16(0x016C)
               .I32(kGuildId)
               .I32(kEmblemVersion)
               .U32(setup.master ? 0x111 : 0x001)
               .U8(setup.master ? 1 : 0)
               .Zeros(4)
               .Fixed(guildName, 24)
               .Data());
    // The pages the own position may open: every page for the master, the member list for
    // the others.
    Append(all, ByteWriter().U16(0x014E).U32(setup.master ? 0xFF : 0x01).Data());
    ByteWriter info;
    info.U16(0x01B6).I32(kGuildId).I32(12).I32(static_cast<std::int32_t>(members.size())).I32(36);
    info.I32(47).I32(98765).I32(150000).I32(0).I32(0).I32(0).I32(kEmblemVersion);
    info.Fixed(guildName, 24).Fixed(masterName, 24).Fixed("Lighthouse Keep", 20);
    Append(all, info.Data());
    ByteWriter emblem;
    emblem.U16(0x0152).U16(0).I32(kGuildId).I32(kEmblemVersion);
    for (const std::uint8_t byte : EmblemFile()) {
        emblem.U8(byte);
    }
    Append(all, WithPacketLength(emblem));
    ByteWriter relations;
    relations.U16(0x014C).U16(0);
    for (const SGuildRelation& relation : kRelations) {
        relations.I32(relation.relation).I32(relation.guildId).Fixed(relation.name, 24);
    }
    Append(all, WithPacketLength(relations));
    ByteWriter names;
    names.U16(0x0166).U16(0);
    for (const SGuildPosition& position : kPositions) {
        names.I32(position.id).Fixed(position.name, 24);
    }
    Append(all, WithPacketLength(names));
    ByteWriter positions;
    positions.U16(0x0160).U16(0);
    for (const SGuildPosition& position : kPositions) {
        positions.I32(position.id).U32(position.rights).I32(position.id + 1).I32(position.tax);
    }
    Append(all, WithPacketLength(positions));
    ByteWriter list;
    if (setup.longNames) {
        // The older list carries every name and no log-in time.
        list.U16(0x0154).U16(0);
    } else {
        list.U16(0x0AA5).U16(0);
    }
    std::int32_t login = kLastLoginBase;
    for (const SGuildMember& member : members) {
        list.I32(member.accountId).I32(member.charId).I16(member.head).I16(0).I16(member.sex).I16(member.job);
        list.I16(member.level).I32(member.contribution).I32(member.online).I32(member.position);
        if (setup.longNames) {
            list.Fixed("", 50).Fixed(member.name, 24);
        } else {
            list.I32(login -= 3600);
        }
    }
    Append(all, WithPacketLength(list));
    for (const SGuildMember& member : members) {
        Append(all, CharacterName(static_cast<std::uint32_t>(member.charId), member.name));
    }
    ByteWriter skills;
    skills.U16(0x0162).U16(0).I16(2);
    for (const SGuildSkill& skill : kGuildSkills) {
        skills.U16(skill.id).I32(skill.kind).I16(skill.level).I16(skill.cost).I16(1).Fixed("", 24).U8(skill.raisable);
    }
    Append(all, WithPacketLength(skills));
    ByteWriter bans;
    bans.U16(0x0163).U16(0);
    for (const SGuildBan& ban : kGuildBans) {
        bans.Fixed(ban.name, 24).Fixed(ban.reason, 40);
    }
    Append(all, WithPacketLength(bans));
    ByteWriter notice;
    notice.U16(0x016F).Fixed("Siege on Saturday", 60);
    notice.Fixed("Gather at the lighthouse an hour before the siege. Bring potions and arrows.", 120);
    Append(all, notice.Data());
    // The guild bases the guild owns, one byte each.
    Append(all, WithPacketLength(ByteWriter().U16(0x0B27).U16(0).U8(1).U8(2)));
    return all;
}

// Nothing the server sends fills the total-information list; the page shows what the record
// holds, so the scene puts the neighbouring guilds there itself.
void FillGuildRanking()
{
    const SGuildRankInfo ranks[] = { { 0, "Silver Lanterns", 31, 48, 56, 1 }, { 0, kGuildName, 12, 7, 36, 2 },
        { 0, "Dawn Wardens", 9, 20, 32, 3 }, { 0, "The Unbroken Lighthouse", 7, 12, 28, 4 } };
    g_GuildInfo.m_ranking.assign(std::begin(ranks), std::end(ranks));
}

void ForgetGuild()
{
    g_GuildInfo.Clear();
    g_GuildInfo.m_onlineMemberCount = 0;
    g_GuildInfo.m_masterCharId = 0;
    g_GuildInfo.m_ranking.clear();
    g_clientState.m_guildSkillList.clear();
}

void ReceiveGuild(CGalleryStage& stage, const SGuildSetup& setup)
{
    stage.Receive(GuildPackets(setup));
    FillGuildRanking();
    AfterPicture(stage, ForgetGuild);
}

UIWindow* GuildPage(CGalleryStage& stage, int page, const SGuildSetup& setup, std::string& why)
{
    ReceiveGuild(stage, setup);
    return Made(stage.MakeWindow(page), why, "the guild page was not made");
}

void AddGuildPageScenes(std::vector<SGalleryScene>& scenes)
{
    for (const int page : { 60, 61, 62, 63, 64, 65, 66 }) {
        Add(scenes, kGuildKind, page, "master", [page](CGalleryStage& stage, std::string& why) {
            return GuildPage(stage, page, SGuildSetup {}, why);
        });
        Add(scenes, kGuildKind, page, "member", [page](CGalleryStage& stage, std::string& why) {
            return GuildPage(stage, page, SGuildSetup { .master = false }, why);
        });
    }
    Add(scenes, kGuildKind, 60, "long-name", [](CGalleryStage& stage, std::string& why) {
        return GuildPage(stage, 60, SGuildSetup { .master = false, .longNames = true }, why);
    });
    Add(scenes, kGuildKind, 61, "long-name", [](CGalleryStage& stage, std::string& why) {
        return GuildPage(stage, 61, SGuildSetup { .longNames = true }, why);
    });
}

UIWindow* ChildOfId(UIWindow& window, int id)
{
    for (UIWindow* child : window.Children()) {
        if (child->GetId() == id) {
            return child;
        }
    }
    return nullptr;
}

// The n-th child of the class (0 the first), in the order the window made them.
template <class Window> Window* ChildOfClass(UIWindow& window, int n = 0)
{
    for (UIWindow* child : window.Children()) {
        if (auto* found = dynamic_cast<Window*>(child); found && n-- == 0) {
            return found;
        }
    }
    return nullptr;
}

template <class Window> Window* NewestOpen()
{
    const std::vector<UIWindow*>& windows = g_WindowMgr->Windows();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        if (auto* found = dynamic_cast<Window*>(*it)) {
            return found;
        }
    }
    return nullptr;
}

// The page as the player leaves it after `act` (clicks, a scroll, a choice).
void AddGuildPageAct(std::vector<SGalleryScene>& scenes, int page, std::string state, std::function<void(UIWindow&)> act)
{
    Add(scenes, kGuildKind, page, std::move(state), [page, act = std::move(act)](CGalleryStage& stage, std::string& why) {
        UIWindow* made = GuildPage(stage, page, SGuildSetup {}, why);
        if (made) {
            act(*made);
        }
        return made;
    });
}

// A left click at a point of the window, as the mouse gives it.
void Click(UIWindow& window, int x, int y)
{
    window.OnLBtnDown(x, y);
    window.OnLBtnUp(x, y);
}

constexpr int kMemberRowTop = 66;
constexpr int kMemberRowStep = 44;
constexpr int kMemberLevelHeaderX = 240;
constexpr int kHeaderY = 55;

void AddGuildActScenes(std::vector<SGalleryScene>& scenes)
{
    // The master's menu on an ally, opened by a right click on its row.
    AddGuildPageAct(scenes, 60, "relation-menu", [](UIWindow& page) { page.OnRBtnUp(240, 175); });
    // The guild-base menu beside the second base, opened by a right click on it.
    AddGuildPageAct(scenes, 60, "base-menu", [](UIWindow& page) {
        if (UIWindow* list = ChildOfId(page, 541)) {
            list->OnRBtnDown(10, 18);
        }
    });
    Add(scenes, kGuildKind, kNoWindowId, "base-question", [](CGalleryStage& stage, std::string& why) -> UIWindow* {
        UIWindow* page = GuildPage(stage, 60, SGuildSetup {}, why);
        UIWindow* list = page ? ChildOfId(*page, 541) : nullptr;
        UIWindow* menu = page ? ChildOfId(*page, 542) : nullptr;
        if (!list || !menu) {
            why = "the information page has no guild-base list";
            return nullptr;
        }
        list->OnRBtnDown(10, 5);
        menu->SendMsg(nullptr, 48, 0, 0, 0, 0);
        return Made(NewestOpen<UIAgitMessageBox>(), why, "the first base action asked nothing");
    });
    // Sorted by level, the second click turning the order round.
    AddGuildPageAct(scenes, 61, "sorted", [](UIWindow& page) {
        Click(page, kMemberLevelHeaderX, kHeaderY);
        Click(page, kMemberLevelHeaderX, kHeaderY);
    });
    AddGuildPageAct(scenes, 61, "selected", [](UIWindow& page) {
        Click(page, 60, kMemberRowTop + 2 * kMemberRowStep + 10);
    });
    AddGuildPageAct(scenes, 61, "scrolled", [](UIWindow& page) { page.SendMsg(nullptr, 7, 2, 0, 0, 0); });
    // A new position chosen for the second member, waiting for the OK button.
    AddGuildPageAct(scenes, 61, "position-changed", [](UIWindow& page) {
        Click(page, 60, kMemberRowTop + kMemberRowStep + 10);
        page.SendMsg(nullptr, 39, 4, 0, 0, 0);
    });
    // The online-first option turned off: the members in the order the server gave them.
    Add(scenes, kGuildKind, 61, "online-first-off", [](CGalleryStage& stage, std::string& why) {
        UIWindow* made = GuildPage(stage, 61, SGuildSetup {}, why);
        if (made) {
            const std::uint8_t before = g_clientState.m_bGuildMemberListSort;
            Press(*made, 196);
            AfterPicture(stage, [before] { g_clientState.m_bGuildMemberListSort = before; });
        }
        return made;
    });
    AddGuildPageAct(scenes, 62, "scrolled", [](UIWindow& page) { page.SendMsg(nullptr, 7, 9, 0, 0, 0); });
    AddGuildPageAct(scenes, 62, "selected", [](UIWindow& page) { Click(page, 60, 65 + 19 * 3 + 5); });
    // A right ticked for the fifth position, waiting for the OK button.
    // The master's three right boxes stand row by row: the invite right of the fifth position.
    AddGuildPageAct(scenes, 62, "right-changed", [](UIWindow& page) {
        if (auto* box = ChildOfClass<UICheckBox>(page, 4 * 3)) {
            box->SetCheck(1);
        }
    });
    AddGuildPageAct(scenes, 63, "selected", [](UIWindow& page) { Click(page, 120, 41 + 32 + 10); });
    AddGuildPageAct(scenes, 63, "scrolled", [](UIWindow& page) { page.SendMsg(nullptr, 7, 1, 0, 0, 0); });
    AddGuildPageAct(scenes, 64, "selected", [](UIWindow& page) { Click(page, 60, 65 + 19 * 2 + 5); });
    AddGuildPageAct(scenes, 64, "scrolled", [](UIWindow& page) { page.SendMsg(nullptr, 7, 1, 0, 0, 0); });
    AddGuildPageAct(scenes, 66, "selected", [](UIWindow& page) { Click(page, 60, 65 + 19 + 5); });
}

// The reason windows with a reason typed, opened by the member page's menu.
// The window with the text in its edit field, as the player leaves it before pressing OK.
UIWindow* Typed(UIWindow* made, std::string_view text, std::string& why)
{
    if (auto* edit = made ? ChildOfClass<UIEditCtrl>(*made) : nullptr) {
        edit->SetText(text);
    }
    return Made(made, why, "the window was not made");
}

UIWindow* ReasonWindow(CGalleryStage& stage, int id, std::string_view reason, std::string& why)
{
    ReceiveGuild(stage, SGuildSetup {});
    return Typed(stage.MakeWindow(id), reason, why);
}

// The guild-name window with a name typed: docked beside the helper for a new guild, or alone
// to confirm the disbanding.
UIWindow* GuildNameWindow(CGalleryStage& stage, int id, std::string_view name, std::string& why)
{
    if (id != 213) {
        ReceiveGuild(stage, SGuildSetup {});
        return Typed(stage.MakeWindow(id), name, why);
    }
    if (UIWindow* helper = stage.MakeWindow(212)) {
        Press(*helper, 431);
    }
    return Typed(g_WindowMgr->GetWindow(213), name, why);
}

void AddGuildSideScenes(std::vector<SGalleryScene>& scenes)
{
    Add(scenes, kGuildKind, 75, "typed", [](CGalleryStage& stage, std::string& why) {
        return ReasonWindow(stage, 75, "Founding a guild of my own", why);
    });
    Add(scenes, kGuildKind, 76, "typed", [](CGalleryStage& stage, std::string& why) {
        return ReasonWindow(stage, 76, "Left the siege early twice in a row", why);
    });
    Add(scenes, kGuildKind, 213, "docked", [](CGalleryStage& stage, std::string& why) {
        return GuildNameWindow(stage, 213, "Lantern Keepers", why);
    });
    Add(scenes, kGuildKind, 215, "typed", [](CGalleryStage& stage, std::string& why) {
        return GuildNameWindow(stage, 215, kGuildName, why);
    });
}

// ---- the guild storage log ----

struct SStorageLogRow {
    std::int32_t itemId;
    std::int32_t count;
    std::uint8_t kind; // 1 put in, 2 taken out
    const char* who;
    std::uint8_t highlight;
};

constexpr SStorageLogRow kStorageLogRows[] = { { 501, 20, 1, "Mira", 0 }, { 909, 5, 2, "Lysa", 0 },
    { 512, 1, 1, kLongMemberName, 1 }, { 1201, 1, 2, "Tobin Reed", 0 }, { 2220, 1, 1, "Corvin Ashdown", 0 } };

// The log in one last part: 25 entries, newest first by their time text.
std::vector<std::uint8_t> StorageLog()
{
    constexpr int kEntries = 25;
    ByteWriter packet;
    packet.U16(0x09DA).U16(0).I16(1).I16(kEntries);
    for (int n = 0; n < kEntries; ++n) {
        const SStorageLogRow& row = kStorageLogRows[n % std::size(kStorageLogRows)];
        char when[32];
        std::snprintf(when, sizeof when, "2026-01-%02d %02d:%02d", 1 + n / 6, 8 + n % 6, (n * 7) % 60);
        packet.I32(9000 + n).I32(row.itemId).I32(row.count).U8(row.kind).I32(0).Zeros(8).U8(1).I16(0).Zeros(16);
        packet.Fixed(row.who, 24).Fixed(when, 24).U8(row.highlight);
    }
    return WithPacketLength(packet);
}

UIWindow* StorageLogWindow(CGalleryStage& stage, std::string& why)
{
    stage.Receive(StorageLog());
    return Made(g_WindowMgr->GetWindow(253), why, "the storage log did not open");
}

void AddStorageLogScenes(std::vector<SGalleryScene>& scenes)
{
    Add(scenes, kGuildKind, 253, "filled", StorageLogWindow);
    Add(scenes, kGuildKind, 253, "last-page", [](CGalleryStage& stage, std::string& why) -> UIWindow* {
        UIWindow* made = StorageLogWindow(stage, why);
        if (made) {
            Press(*made, 201);
            Press(*made, 201);
        }
        return made;
    });
    Add(scenes, kGuildKind, 253, "taken-out", [](CGalleryStage& stage, std::string& why) -> UIWindow* {
        UIWindow* made = StorageLogWindow(stage, why);
        if (auto* tabs = made ? ChildOfClass<UITabControl>(*made) : nullptr) {
            tabs->SelectTab(2);
        }
        return made;
    });
}

// ---- the party and the friends ----

struct SPartyMember {
    std::uint32_t accountId;
    std::uint32_t charId;
    std::string name;
    std::string map;
    std::uint8_t role; // 0 leads the party
    std::uint8_t offline;
    std::uint16_t job;
    std::uint16_t level;
    // In view beside the player (an actor with its gauge), with its hit points.
    bool inView;
    std::int32_t hp;
    std::int32_t maxHp;
};

constexpr const char* kPartyName = "Lantern Walk";
constexpr const char* kLongPartyMemberName = "Cassius Evermore-Vale";
constexpr std::uint32_t kPartnerAid = 2000101;

std::string MapOfField()
{
    return "sample01.gat";
}

std::vector<SPartyMember> PartyMembers(bool full)
{
    std::vector<SPartyMember> members;
    members.push_back({ static_cast<std::uint32_t>(g_clientState.m_accountId),
        static_cast<std::uint32_t>(g_clientState.m_charId), OwnName(), MapOfField(), 0, 0, 0, 24, false, 0, 0 });
    members.push_back({ kPartnerAid, 150101, "Tamsin", MapOfField(), 1, 0, 4, 24, true, 1830, 2400 });
    members.push_back({ 2000102, 150102, kLongPartyMemberName, MapOfField(), 1, 0, 2, 61, true, 310, 5200 });
    members.push_back({ 2000103, 150103, "Rowan", "sample02.gat", 1, 0, 5, 33, false, 0, 0 });
    members.push_back({ 2000104, 150104, "Ingrid", "sample01.gat", 1, 1, 3, 47, false, 0, 0 });
    if (full) {
        const char* more[] = { "Abel", "Briony", "Cato", "Dara", "Edric", "Faye", "Gideon" };
        std::uint32_t n = 0;
        for (const char* name : more) {
            members.push_back({ 2000110 + n, 150110 + n, name, "sample02.gat", 1, static_cast<std::uint8_t>(n % 3 == 2),
                static_cast<std::uint16_t>(1 + n % 6), static_cast<std::uint16_t>(20 + 7 * n), false, 0, 0 });
            ++n;
        }
    }
    return members;
}

// The hit points of the members in view, as the server sends them on every change.
std::vector<std::uint8_t> PartyHitPoints(const std::vector<SPartyMember>& members)
{
    ByteWriter packets;
    for (const SPartyMember& member : members) {
        if (member.inView) {
            packets.U16(0x080E).U32(member.accountId).I32(member.hp).I32(member.maxHp);
        }
    }
    return packets.Data();
}

std::vector<std::uint8_t> PartyPackets(const std::vector<SPartyMember>& members)
{
    std::vector<std::uint8_t> all;
    int besideX = 42;
    for (const SPartyMember& member : members) {
        if (member.inView) {
            // The sample set draws the first job's body only.
            Append(all, PlayerStanding(member.accountId, 0, 1, 1, besideX, 41));
            besideX += 2;
        }
    }
    ByteWriter list;
    list.U16(0x0AE5).U16(0).Fixed(kPartyName, 24);
    for (const SPartyMember& member : members) {
        list.U32(member.accountId).U32(member.charId).Fixed(member.name, 24).Fixed(member.map, 16);
        list.U8(member.role).U8(member.offline).U16(member.job).U16(member.level);
    }
    Append(all, WithPacketLength(list));
    Append(all, PartyHitPoints(members));
    return all;
}

void ReceiveParty(CGalleryStage& stage, bool full)
{
    const std::vector<SPartyMember> members = PartyMembers(full);
    stage.Receive(PartyPackets(members));
    std::vector<std::uint8_t> leave;
    for (const SPartyMember& member : members) {
        if (member.inView) {
            Append(leave, Vanishing(member.accountId));
        }
    }
    AfterPicture(stage, [&stage, leave] {
        g_WindowMgr->CloseMiniPartyWnds();
        g_clientState.ClearWindowPosList();
        g_clientState.ClearPartyList();
        g_clientState.m_partyName.clear();
        g_clientState.m_isPartyLeader = 0;
        stage.Receive(leave);
    });
}

struct SFriend {
    std::int32_t accountId;
    std::int32_t charId;
    const char* name;
    bool online;
};

constexpr SFriend kFriends[] = { { 2000101, 150101, "Tamsin", true }, { 2000301, 150301, "Orla", false },
    { 2000302, 150302, "Benedict Thornfield", true }, { 2000303, 150303, "Ysolde", false },
    { 2000304, 150304, "Kit", true } };

void ReceiveFriends(CGalleryStage& stage)
{
    std::vector<std::uint8_t> all;
    for (const SFriend& pal : kFriends) {
        Append(all, CharacterName(static_cast<std::uint32_t>(pal.charId), pal.name));
    }
    ByteWriter list;
    list.U16(0x0201).U16(0);
    for (const SFriend& pal : kFriends) {
        list.I32(pal.accountId).I32(pal.charId);
    }
    Append(all, WithPacketLength(list));
    for (const SFriend& pal : kFriends) {
        Append(all, ByteWriter()
                   .U16(0x0206)
                   .I32(pal.accountId)
                   .I32(pal.charId)
                   .U8(pal.online ? 1 : 0)
                   .Fixed(pal.name, 24)
                   .Data());
    }
    stage.Receive(all);
    AfterPicture(stage, [] {
        g_clientState.ClearFriendList();
        g_clientState.RefreshMessengerGroupWnd();
    });
}

constexpr int kFriendTabValue = 1;

// The party window, open while the members' hit points change (`hitPointsAfter`), or opened
// after the last change.
UIWindow* PartyWindow(CGalleryStage& stage, bool full, std::string& why, bool hitPointsAfter = true)
{
    ReceiveParty(stage, full);
    UIWindow* made = stage.MakeWindow(34);
    if (made && hitPointsAfter) {
        stage.Receive(PartyHitPoints(PartyMembers(full)));
    }
    return Made(made, why, "the party window was not made");
}

UIWindow* FriendWindow(CGalleryStage& stage, std::string& why)
{
    ReceiveFriends(stage);
    UIWindow* made = stage.MakeWindow(34);
    if (made) {
        made->SendMsg(nullptr, 6, 198, kFriendTabValue, 0, 0);
    }
    return Made(made, why, "the friend window was not made");
}

// The window in its compact view; the full view again before it closes, since the window
// manager keeps the view for the next opening.
UIWindow* Compact(UIWindow* made, CGalleryStage& stage)
{
    if (made) {
        Press(*made, 185);
        AfterPicture(stage, [made] { Press(*made, 506); });
    }
    return made;
}

constexpr int kPartyRowTop = 17;
constexpr int kPartyRowHeight = 34;

void AddPartyScenes(std::vector<SGalleryScene>& scenes)
{
    Add(scenes, kPartyKind, 34, "party", [](CGalleryStage& stage, std::string& why) {
        return PartyWindow(stage, false, why);
    });
    Add(scenes, kPartyKind, 34, "party-opened-after", [](CGalleryStage& stage, std::string& why) {
        return PartyWindow(stage, false, why, false);
    });
    Add(scenes, kPartyKind, 34, "party-full", [](CGalleryStage& stage, std::string& why) {
        return PartyWindow(stage, true, why);
    });
    Add(scenes, kPartyKind, 34, "party-hovered", [](CGalleryStage& stage, std::string& why) -> UIWindow* {
        UIWindow* made = PartyWindow(stage, false, why);
        if (made) {
            made->OnMouseHover(100, kPartyRowTop + 2 * kPartyRowHeight + 10);
        }
        return made;
    });
    Add(scenes, kPartyKind, 34, "party-compact", [](CGalleryStage& stage, std::string& why) -> UIWindow* {
        return Compact(PartyWindow(stage, false, why), stage);
    });
    // The second member kept in a mini party window: its row is marked.
    Add(scenes, kPartyKind, 34, "party-mini-open", [](CGalleryStage& stage, std::string& why) -> UIWindow* {
        UIWindow* made = PartyWindow(stage, false, why);
        if (made) {
            if (auto* party = dynamic_cast<UIMessengerGroupWnd*>(made)) {
                CreateMiniPartyWnd(0, party->GetMemberAt(1));
                made->SendMsg(nullptr, 23, 0, 0, 0, 0);
            }
        }
        return made;
    });
    Add(scenes, kPartyKind, 34, "friends", FriendWindow);
    Add(scenes, kPartyKind, 34, "friends-hovered", [](CGalleryStage& stage, std::string& why) -> UIWindow* {
        UIWindow* made = FriendWindow(stage, why);
        if (made) {
            if (auto* list = dynamic_cast<UIMessengerGroupWnd*>(made)) {
                list->HitTestRow(100, kPartyRowTop + 2 * UIMessengerGroupWnd::kFriendRowHeight + 5);
                made->Invalidate();
            }
        }
        return made;
    });
    Add(scenes, kPartyKind, 34, "friends-compact", [](CGalleryStage& stage, std::string& why) -> UIWindow* {
        return Compact(FriendWindow(stage, why), stage);
    });
    // A party member kept on the screen, online and in view, and one who is offline.
    for (const auto& [state, row] : { std::pair { "mini-party", 1 }, std::pair { "mini-party-offline", 4 },
             std::pair { "mini-party-own", 0 }, std::pair { "mini-party-long-name", 2 } }) {
        Add(scenes, kPartyKind, kNoWindowId, state, [row](CGalleryStage& stage, std::string& why) -> UIWindow* {
            auto* party = dynamic_cast<UIMessengerGroupWnd*>(PartyWindow(stage, false, why));
            if (!party) {
                return nullptr;
            }
            return Made(CreateMiniPartyWnd(0, party->GetMemberAt(row)), why, "no mini party window was made");
        });
    }
    // A member's row pressed and held: the drag window that follows the mouse.
    Add(scenes, kPartyKind, kNoWindowId, "dragged-row", [](CGalleryStage& stage, std::string& why) -> UIWindow* {
        UIWindow* made = PartyWindow(stage, false, why);
        if (!made) {
            return nullptr;
        }
        const int y = kPartyRowTop + kPartyRowHeight + 10;
        made->OnLBtnDown(60, y);
        AfterPicture(stage, [made, y] { made->OnLBtnUp(60, y); });
        auto* drag = dynamic_cast<UIDragMiniPartyWnd*>(g_WindowMgr->GetDragMiniPartyWnd());
        if (drag) {
            // The window follows the mouse, which stands at the screen's corner in the walk:
            // it is held as if the mouse had dragged the row beside the party window.
            drag->SetGrabPoint(-(made->GetX() + made->GetWidth() + 20), -(made->GetY() + 60));
        }
        return Made(drag, why, "the press made no drag window");
    });
}

// ---- the entry queue ----

constexpr const char* kFirstQueue = "SampleField_A";
constexpr const char* kSecondQueue = "SampleField_B";

std::vector<std::uint8_t> QueueReset()
{
    return ByteWriter().U16(0x090E).Data();
}

// The queue forgotten and the waiting over when the scene ends, as the server's reset says.
void ResetQueueAfter(CGalleryStage& stage)
{
    AfterPicture(stage, [&stage] { stage.Receive(QueueReset()); });
}

void AddEntryQueueScenes(std::vector<SGalleryScene>& scenes)
{
    // The second queue clicked in the list.
    Add(scenes, kQueueKind, 157, "second-queue", [](CGalleryStage& stage, std::string& why) -> UIWindow* {
        UIWindow* made = stage.MakeWindow(157);
        if (auto* list = made ? ChildOfClass<UIEntryQueueListBox>(*made) : nullptr) {
            Click(*list, 20, 16 + 8);
            ResetQueueAfter(stage);
        }
        return Made(made, why, "the apply window was not made");
    });
    // Applied and accepted: the server then tells the place in the queue.
    Add(scenes, kQueueKind, 209, "waiting", [](CGalleryStage& stage, std::string& why) {
        ByteWriter packets;
        packets.U16(0x08D8).U8(1).Fixed(kSecondQueue, 24);
        packets.U16(0x08D9).Fixed(kSecondQueue, 24).I32(7);
        stage.Receive(packets.Data());
        ResetQueueAfter(stage);
        return Made(g_WindowMgr->GetWindow(209), why, "the stand-by window did not open");
    });
    // The server offers the entry; some seconds of the countdown have gone.
    Add(
        scenes, kQueueKind, 210, "offered",
        [](CGalleryStage& stage, std::string& why) {
            ByteWriter packets;
            packets.U16(0x08D8).U8(1).Fixed(kFirstQueue, 24);
            packets.U16(0x08D9).Fixed(kFirstQueue, 24).I32(1);
            packets.U16(0x08DF).Fixed(kFirstQueue, 24).Fixed("Pond Skirmish #3", 24);
            stage.Receive(packets.Data());
            ResetQueueAfter(stage);
            return Made(g_WindowMgr->GetWindow(210), why, "the request window did not open");
        },
        30);
}

// ---- the quest tracker ----

struct SQuestHunt {
    std::uint32_t monster;
    const char* name;
    std::int16_t minLevel;
    std::int16_t maxLevel;
    std::int16_t count;
    std::int16_t goal;
};

struct STrackedQuest {
    std::uint32_t id;
    std::vector<SQuestHunt> hunts;
};

constexpr std::uint32_t kSampleBeetle = 1101;
constexpr std::uint32_t kSampleMonster = 1002;
constexpr std::uint32_t kUnlistedQuest = 1234;

// The quests as the server lists them on entering the map: one without hunts, hunts of one,
// two and three monsters (with level bounds, one done, one without a goal), one quest the
// scripts do not name and a sixth that the tracker has no room for.
std::vector<STrackedQuest> TrackedQuests()
{
    return {
        { 1001, {} },
        { 1002, { { kSampleBeetle, "Moss Beetle", 0, 0, 3, 10 } } },
        { 1003,
            { { kSampleMonster, "Sample Monster", 10, 20, 2, 2 }, { kSampleBeetle, "Moss Beetle", 5, 0, 0, 4 } } },
        { 1004,
            { { kSampleMonster, "Sample Monster", 0, 30, 1, 5 }, { kSampleBeetle, "Moss Beetle", 0, 0, 0, 0 },
                { kSampleBeetle, "Moss Beetle", 12, 0, 7, 9 } } },
        { kUnlistedQuest, { { kSampleBeetle, "Moss Beetle", 0, 0, 0, 1 } } },
        { 1500, {} },
    };
}

std::vector<std::uint8_t> QuestListPacket(const std::vector<STrackedQuest>& quests)
{
    ByteWriter packet;
    packet.U16(0x09F8).U16(0).U32(static_cast<std::uint32_t>(quests.size()));
    for (const STrackedQuest& quest : quests) {
        packet.U32(quest.id).U8(1).I32(1767225600).I32(0).I16(static_cast<std::int16_t>(quest.hunts.size()));
        std::uint32_t hunt = 1;
        for (const SQuestHunt& objective : quest.hunts) {
            packet.U32(quest.id * 10 + hunt++).U32(0).U32(objective.monster).I16(objective.minLevel);
            packet.I16(objective.maxLevel).I16(objective.count).I16(objective.goal).Fixed(objective.name, 24);
        }
    }
    return WithPacketLength(packet);
}

UIWindow* QuestTracker(CGalleryStage& stage, std::string& why)
{
    const std::vector<STrackedQuest> quests = TrackedQuests();
    stage.Receive(QuestListPacket(quests));
    AfterPicture(stage, [quests] {
        for (const STrackedQuest& quest : quests) {
            if (g_RenewQuestMgr) {
                g_RenewQuestMgr->EraseOngoingQuest(quest.id);
            }
        }
    });
    UIWindow* made = stage.MakeWindow(204);
    if (made) {
        made->Invalidate();
    }
    return Made(made, why, "the quest tracker is not there");
}

// ---- the small windows ----

std::vector<std::uint8_t> Mileage(bool active, std::int8_t background, std::int32_t points, std::int32_t elapsed)
{
    return ByteWriter().U16(0x0A15).U8(active ? 1 : 0).I8(background).I32(points).I32(elapsed).Data();
}

UIWindow* MileageWindow(CGalleryStage& stage, std::int32_t points, std::string& why)
{
    stage.Receive(Mileage(true, 1, points, 1234));
    AfterPicture(stage, [&stage] { stage.Receive(Mileage(false, 1, 0, 0)); });
    return Made(g_WindowMgr->GetWindow(267), why, "the mileage window did not open");
}

void AddSmallWindowScenes(std::vector<SGalleryScene>& scenes)
{
    Add(scenes, kSmallKind, 204, "tracking", QuestTracker);
    // The dresses chosen in the category box: its list opened, then its fourth row reported.
    Add(scenes, kSmallKind, 259, "dresses", [](CGalleryStage& stage, std::string& why) -> UIWindow* {
        UIWindow* made = stage.MakeWindow(259);
        if (auto* categories = made ? ChildOfClass<UIComboBoxDefWnd>(*made) : nullptr) {
            Press(*categories, UIComboBoxDefWnd::kButtonId);
            categories->SendMsg(nullptr, UIComboBoxDefWnd::kChoiceMsg, 3, 0, 0, 0);
        }
        return Made(made, why, "the dress room was not made");
    });
    Add(scenes, kSmallKind, 259, "turned", [](CGalleryStage& stage, std::string& why) -> UIWindow* {
        UIWindow* made = stage.MakeWindow(259);
        if (made) {
            Press(*made, 210);
            Press(*made, 210);
        }
        return Made(made, why, "the dress room was not made");
    });
    Add(scenes, kSmallKind, 267, "counting", [](CGalleryStage& stage, std::string& why) {
        return MileageWindow(stage, 120, why);
    });
    Add(scenes, kSmallKind, 267, "full", [](CGalleryStage& stage, std::string& why) {
        return MileageWindow(stage, 300, why);
    });
    Add(scenes, kSmallKind, 308, "listed", [](CGalleryStage& stage, std::string& why) {
        ByteWriter packet;
        packet.U16(0x0ABF).U16(0);
        for (const char* name : { "sample01", "sample02", "Random", "cancel" }) {
            packet.Fixed(name, 16);
        }
        stage.Receive(WithPacketLength(packet));
        return Made(g_WindowMgr->GetWindow(308), why, "the warp list did not open");
    });
    Add(scenes, kSmallKind, kNoWindowId, "question", [](CGalleryStage&, std::string& why) {
        UINormalMB::ShowConfirmation(601, [] {});
        return Made(NewestOpen<UINormalMB>(), why, "the game mode's question made no box");
    });
}

} // namespace

void AddF6Scenes(std::vector<SGalleryScene>& scenes)
{
    AddGuildPageScenes(scenes);
    AddGuildActScenes(scenes);
    AddGuildSideScenes(scenes);
    AddStorageLogScenes(scenes);
    AddPartyScenes(scenes);
    AddEntryQueueScenes(scenes);
    AddSmallWindowScenes(scenes);
}
