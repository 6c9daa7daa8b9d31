// The always-present HUD windows in the states a player meets: the chat window with lines of
// every kind, several tabs, its input line open and its tabs detached into windows of their
// own; the chat options, the game menu alive and dead, the hotkey settings with a chosen row,
// the shortcut bar and quick slots holding skills and items; the world map with a party on it,
// the big minimap with its marks; the memorial dungeon in each of its states; party
// booking with advertisements and a running recruitment; the store search with results.
// Where a scene changes what lasts beyond its window (the chat window, the bars, the party, the
// inventory), it puts things back when its picture is taken.
#include "galleryscene.h"

#include "appbase/mouse.h"
#include "appmode/modemsg.h"
#include "gamedata/iteminfo.h"
#include "mode/game/gamemode.h"
#include "mode/game/handlerwindows.h"
#include "state/characterrecord.h"
#include "state/clientstate.h"
#include "state/partybookinglist.h"
#include "state/shortcutentry.h"
#include "state/subchatwndsetting.h"
#include "support/bytewriter.h"
#include "ui/lists/uitabcontrol.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/text/uichateditctrl.h"
#include "ui/text/uiwhispereditctrl.h"
#include "ui/window/uiwindow.h"
#include "windows/hud/chatwndsupport.h"
#include "windows/hud/uinewchatwnd.h"
#include "windows/hud/worldviewdata.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr const char* kKind = "hud windows";

// A scene's set-up: a window to draw, or null with the reason.
using SceneSet = std::function<UIWindow*(CGalleryStage& stage, std::string& why)>;

void Add(std::vector<SGalleryScene>& scenes, int windowId, std::string state, SceneSet set, int settleFrames = 3)
{
    scenes.push_back(SGalleryScene { kKind, windowId, std::move(state), std::move(set), settleFrames });
}

// Runs `undo` when the scene's picture is taken, before its windows are closed.
void OnSceneEnd(CGalleryStage& stage, std::function<void()> undo)
{
    stage.Keep(std::shared_ptr<void>(nullptr, [undo = std::move(undo)](void*) { undo(); }));
}

// The mouse stands over (x, y) of the window while the scene lasts.
void PointAt(CGalleryStage& stage, UIWindow& window, int x, int y)
{
    const int oldX = g_mouse.GetX();
    const int oldY = g_mouse.GetY();
    int screenX = 0;
    int screenY = 0;
    window.GetGlobalCoor(screenX, screenY);
    g_mouse.SetX(screenX + x);
    g_mouse.SetY(screenY + y);
    OnSceneEnd(stage, [oldX, oldY] {
        g_mouse.SetX(oldX);
        g_mouse.SetY(oldY);
    });
}

// The window of the id as the factory makes it, or null with the reason.
UIWindow* MadeWindow(CGalleryStage& stage, int windowId, std::string& why)
{
    UIWindow* window = stage.MakeWindow(windowId);
    if (!window) {
        why = "the window factory made none";
    }
    return window;
}

// The open window of the id, or null with the reason.
UIWindow* OpenWindow(int windowId, std::string& why)
{
    UIWindow* window = g_WindowMgr->GetWindow(windowId);
    if (!window) {
        why = "no window " + std::to_string(windowId) + " is open";
    }
    return window;
}

std::vector<std::uint8_t> TextPacket(std::uint16_t id, std::string_view text)
{
    ByteWriter packet;
    packet.U16(id).U16(0).Bytes(text).U8(0);
    return WithPacketLength(packet);
}

// A party chat line of the speaker.
std::vector<std::uint8_t> PartyChatPacket(std::uint32_t speaker, std::string_view text)
{
    ByteWriter packet;
    packet.U16(0x0109).U16(0).U32(speaker).Bytes(text).U8(0);
    return WithPacketLength(packet);
}

UINewChatWnd* ChatWindow()
{
    return dynamic_cast<UINewChatWnd*>(g_WindowMgr->GetWindow(UINewChatWnd::kWindowId));
}

UINewChatWnd* ChatWindow(std::string& why)
{
    UINewChatWnd* chat = ChatWindow();
    if (!chat) {
        why = "no chat window";
    }
    return chat;
}

// Lines as a map's players and the server send them: the own line, another's party line, a
// guild line, an announcement and a line long enough to wrap.
void SendChatLines(CGalleryStage& stage)
{
    const std::string own = g_clientState.GetCharName();
    stage.Receive(TextPacket(0x008E, own + " : Hello, is anyone going to the hall?"));
    stage.Receive(PartyChatPacket(2000001, "Walker : I am on my way, wait at the gate"));
    stage.Receive(TextPacket(0x017F, "Guildmate : The guild meets at nine tonight"));
    stage.Receive(TextPacket(0x009A, "The server will restart in ten minutes."));
    stage.Receive(TextPacket(0x008E,
        own + " : A long line that the chat window has to wrap because it is wider than the history box of the tab"));
}

// The chat window's drag switch on for the scene: its tab buttons show.
void ChatDragOn(CGalleryStage& stage, UINewChatWnd& chat)
{
    const std::uint8_t old = g_clientState.m_canDragWnd;
    g_clientState.m_canDragWnd = 1;
    chat.LayoutHeaderButtons();
    OnSceneEnd(stage, [old] {
        g_clientState.m_canDragWnd = old;
        if (UINewChatWnd* window = ChatWindow()) {
            window->LayoutHeaderButtons();
        }
    });
}

// The chat window's size level for the scene.
void ChatLevel(CGalleryStage& stage, UINewChatWnd& chat, int level)
{
    const int old = chat.GetSizeLevel();
    chat.SendMsg(nullptr, 15, level, 0, 0, 0);
    OnSceneEnd(stage, [old] {
        if (UINewChatWnd* window = ChatWindow()) {
            window->SendMsg(nullptr, 15, old, 0, 0, 0);
        }
    });
}

// Tabs added with the add-tab button, taken away again at the end.
void ChatAddTabs(CGalleryStage& stage, UINewChatWnd& chat, int count)
{
    const std::size_t before = chat.GetBoxes().size();
    for (int n = 0; n < count; ++n) {
        chat.SendMsg(nullptr, 6, UINewChatWnd::kAddTabId, 0, 0, 0);
    }
    OnSceneEnd(stage, [before] {
        UINewChatWnd* window = ChatWindow();
        while (window && window->GetBoxes().size() > before) {
            window->TabControl()->SelectTab(int(window->GetBoxes().size()) - 1);
            window->SendMsg(nullptr, 6, UINewChatWnd::kDeleteTabId, 0, 0, 0);
        }
        if (window) {
            window->TabControl()->SelectTab(0);
        }
    });
}

void AddChatScenes(std::vector<SGalleryScene>& scenes)
{
    Add(scenes, 1, "filled", [](CGalleryStage& stage, std::string& why) -> UIWindow* {
        UINewChatWnd* chat = ChatWindow(why);
        if (!chat) {
            return nullptr;
        }
        ChatLevel(stage, *chat, 7);
        SendChatLines(stage);
        return chat;
    });
    Add(scenes, 1, "tabs", [](CGalleryStage& stage, std::string& why) -> UIWindow* {
        UINewChatWnd* chat = ChatWindow(why);
        if (!chat) {
            return nullptr;
        }
        ChatDragOn(stage, *chat);
        ChatLevel(stage, *chat, 7);
        ChatAddTabs(stage, *chat, 2);
        chat->TabControl()->SelectTab(1);
        return chat;
    });
    Add(scenes, 1, "typing", [](CGalleryStage& stage, std::string& why) -> UIWindow* {
        UINewChatWnd* chat = ChatWindow(why);
        if (!chat) {
            return nullptr;
        }
        const bool wasActive = g_WindowMgr->IsChatInputActive();
        if (!wasActive) {
            chat->ToggleInput();
        }
        chat->WhisperInput()->SetText("Walker");
        chat->ChatInput()->SetText("See you at the gate");
        OnSceneEnd(stage, [wasActive] {
            UINewChatWnd* window = ChatWindow();
            if (window && !wasActive && g_WindowMgr->IsChatInputActive()) {
                window->ClearInputLine();
                window->ToggleInput();
            }
        });
        return chat;
    });
}

// A detached chat window of a record named `name` that shows public, party and guild lines,
// with the map's lines in it; the record goes with the scene.
UIWindow* MakeDetachedChat(CGalleryStage& stage, const std::string& name, std::string& why)
{
    ChatRecordMap& records = g_clientState.m_subChatWndSettings;
    const int key = records.empty() ? 0 : records.rbegin()->first + 1;
    SSubChatWndSetting record;
    record.tabName = name;
    for (const int type : { 1, 3, 4 }) {
        record.options[std::size_t(type)] = true;
    }
    records[key] = record;
    OnSceneEnd(stage, [key] { g_clientState.m_subChatWndSettings.erase(key); });
    UIWindow* window = g_WindowMgr->MakeSubChatWnd(key, -1, -1, 0, 0);
    if (window) {
        SendChatLines(stage);
    } else {
        why = "the window manager made no detached chat window";
    }
    return window;
}

void AddDetachedChatScenes(std::vector<SGalleryScene>& scenes)
{
    Add(scenes, 130, "detached",
        [](CGalleryStage& stage, std::string& why) -> UIWindow* { return MakeDetachedChat(stage, "Party", why); });
    Add(scenes, 130, "long-name", [](CGalleryStage& stage, std::string& why) -> UIWindow* {
        UINewChatWnd* chat = ChatWindow(why);
        if (!chat) {
            return nullptr;
        }
        ChatDragOn(stage, *chat);
        return MakeDetachedChat(stage, "Trading and party search", why);
    });
    Add(scenes, 133, "switched", [](CGalleryStage& stage, std::string& why) -> UIWindow* {
        UINewChatWnd* chat = ChatWindow(why);
        UIWindow* mini = chat ? MadeWindow(stage, 133, why) : nullptr;
        if (!mini) {
            return nullptr;
        }
        // The chat window places the strip at its lower right corner whenever it moves.
        chat->Move(chat->GetX(), chat->GetY());
        mini->SendMsg(nullptr, 6, 185, 0, 0, 0);
        OnSceneEnd(stage, [] {
            if (UIWindow* strip = g_WindowMgr->GetWindow(133)) {
                strip->SendMsg(nullptr, 6, 185, 0, 0, 0);
            }
        });
        return mini;
    });
}

void AddBattleOptionScenes(std::vector<SGalleryScene>& scenes)
{
    // The chat window's options button opens the window on its current tab; two kinds are
    // switched off, the mouse rests on a row and the list is scrolled.
    Add(scenes, 132, "tab", [](CGalleryStage& stage, std::string& why) -> UIWindow* {
        UIWindow* options = MadeWindow(stage, 132, why);
        if (!options) {
            return nullptr;
        }
        SSubChatWndSetting* record = FindChatRecord(g_clientState.m_subChatTabSettings, 0);
        if (!record) {
            why = "the chat window has no tab record";
            return nullptr;
        }
        const SSubChatWndSetting old = *record;
        OnSceneEnd(stage, [old] {
            if (SSubChatWndSetting* tab = FindChatRecord(g_clientState.m_subChatTabSettings, 0)) {
                *tab = old;
            }
        });
        options->SendMsg(nullptr, 6, 176, 0, 1, 0);
        options->OnLBtnDown(60, 17 + 20 * 2 + 5);
        options->OnLBtnDown(60, 17 + 20 * 4 + 5);
        options->OnMouseHover(60, 17 + 20 * 3 + 5);
        return options;
    });
    Add(scenes, 132, "scrolled", [](CGalleryStage& stage, std::string& why) -> UIWindow* {
        UIWindow* options = MadeWindow(stage, 132, why);
        if (!options) {
            return nullptr;
        }
        options->SendMsg(nullptr, 6, 176, 0, 1, 0);
        options->SendMsg(nullptr, 7, 15, 0, 0, 0);
        return options;
    });
}

void AddEscMenuScenes(std::vector<SGalleryScene>& scenes)
{
    // While the own character lies dead the menu offers the restart choices; with a revival
    // item (here the id list's entry 580) the revival too.
    for (const bool revival : { false, true }) {
        Add(scenes, 155, revival ? "dead-revival" : "dead",
            [revival](CGalleryStage& stage, std::string& why) -> UIWindow* {
                CGameMode& mode = stage.Mode();
                const std::int32_t wasDead = mode.playerDead;
                mode.playerDead = 1;
                if (revival) {
                    g_clientState.m_idList.push_back(580);
                }
                OnSceneEnd(stage, [&mode, wasDead, revival] {
                    mode.playerDead = wasDead;
                    if (revival) {
                        g_clientState.m_idList.pop_back();
                    }
                });
                return MadeWindow(stage, 155, why);
            });
    }
}

void AddHotKeyScenes(std::vector<SGalleryScene>& scenes)
{
    // A row chosen with the mouse: its highlight and the prompt balloon above it.
    Add(scenes, 156, "selected", [](CGalleryStage& stage, std::string& why) -> UIWindow* {
        UIWindow* hotkeys = MadeWindow(stage, 156, why);
        if (!hotkeys) {
            return nullptr;
        }
        // The rows a click picks are those the window last drew.
        hotkeys->OnDraw();
        hotkeys->OnLBtnDown(60, 40 + 20 + 5);
        return hotkeys;
    });
    Add(scenes, 156, "interface", [](CGalleryStage& stage, std::string& why) -> UIWindow* {
        UIWindow* hotkeys = MadeWindow(stage, 156, why);
        if (!hotkeys) {
            return nullptr;
        }
        hotkeys->SendMsg(nullptr, 22, 2, 0, 0, 0);
        return hotkeys;
    });
}

// Items in the inventory for the scene: a stack of potions and a knife.
void HoldSampleItems(CGalleryStage& stage)
{
    const auto oldItems = g_clientState.m_itemList;
    OnSceneEnd(stage, [oldItems] { g_clientState.m_itemList = oldItems; });
    const struct {
        int id;
        int index;
        int count;
        int type;
    } items[] = { { 501, 40, 12, 0 }, { 1201, 41, 1, 5 } };
    for (const auto& held : items) {
        SItemInfo item;
        item.SetItemId(held.id);
        item.m_index = held.index;
        item.m_count = held.count;
        item.m_itemType = held.type;
        item.m_isIdentified = 1;
        g_clientState.AddItem(item, true);
    }
}

// The shortcut banks as they were, when the scene ends.
void KeepShortcuts(CGalleryStage& stage)
{
    const auto banks = g_clientState.m_shortcutBanks;
    const auto spare = g_clientState.m_spareShortcuts;
    OnSceneEnd(stage, [banks, spare] {
        g_clientState.m_shortcutBanks = banks;
        g_clientState.m_spareShortcuts = spare;
        for (const int id : { 36, 159 }) {
            if (UIWindow* window = g_WindowMgr->GetWindow(id)) {
                window->SendMsg(nullptr, 23, 0, 0, 0, 0);
            }
        }
    });
}

void AddShortcutScenes(std::vector<SGalleryScene>& scenes)
{
    // Four rows, items beside the skills and the mouse over an item.
    Add(scenes, 36, "full", [](CGalleryStage& stage, std::string& why) -> UIWindow* {
        UIWindow* bar = OpenWindow(36, why);
        if (!bar) {
            return nullptr;
        }
        KeepShortcuts(stage);
        HoldSampleItems(stage);
        g_clientState.SetShortcutEntry(0, 501, 0, 4, 0);
        g_clientState.SetShortcutEntry(0, 1201, 0, 5, 0);
        const int oldRows = bar->GetHeight() / 33;
        while (bar->GetHeight() / 33 < 4) {
            bar->SendMsg(nullptr, 6, 199, 0, 0, 0);
        }
        OnSceneEnd(stage, [oldRows] {
            UIWindow* window = g_WindowMgr->GetWindow(36);
            while (window && window->GetHeight() / 33 > oldRows) {
                window->SendMsg(nullptr, 6, 200, 0, 0, 0);
            }
        });
        bar->SendMsg(nullptr, 23, 0, 0, 0, 0);
        PointAt(stage, *bar, 16 + 29 * 6 + 10, 4 + 10);
        return bar;
    });
    Add(scenes, 159, "filled", [](CGalleryStage& stage, std::string& why) -> UIWindow* {
        UIWindow* slots = OpenWindow(159, why);
        if (!slots) {
            return nullptr;
        }
        KeepShortcuts(stage);
        HoldSampleItems(stage);
        const SShortcutEntry skill = g_clientState.m_shortcutBanks[0][0];
        g_clientState.SetSpareShortcutEntry(skill.kind, int(skill.id), skill.level, 0);
        g_clientState.SetSpareShortcutEntry(0, 501, 0, 1);
        slots->SendMsg(nullptr, 23, 0, 0, 0, 0);
        slots->OnMouseHover(5 + 29 + 10, 10);
        return slots;
    });
}

// The party as the map server lists it: the own character on its map, a friend on the hall
// and one who is offline.
std::vector<std::uint8_t> PartyListPacket(const char* friendMap)
{
    ByteWriter packet;
    packet.U16(0x00FB).U16(0).Fixed("Sample Party", 24);
    const struct {
        std::uint32_t id;
        std::string name;
        const char* map;
        std::uint8_t offline;
    } members[] = { { std::uint32_t(g_clientState.m_accountId), g_clientState.GetCharName(), "sample01.gat", 0 },
        { 2000001, "Walker", friendMap, 0 }, { 2000002, "Sleeper", "sample02.gat", 1 } };
    for (const auto& member : members) {
        packet.U32(member.id)
            .Fixed(member.name, 24)
            .Fixed(member.map, 16)
            .U8(member.id == 2000001 ? 1 : 0)
            .U8(member.offline);
    }
    return WithPacketLength(packet);
}

void JoinSampleParty(CGalleryStage& stage, const char* friendMap)
{
    stage.Receive(PartyListPacket(friendMap));
    const std::uint8_t wasLeader = g_clientState.m_isPartyLeader;
    OnSceneEnd(stage, [wasLeader] {
        g_clientState.ClearPartyList();
        g_clientState.m_partyName.clear();
        g_clientState.m_isPartyLeader = wasLeader;
        g_clientState.RefreshMessengerAndMembers();
    });
}

// The navigation's marks on the world map: a route from the field to the hall, a step on
// the hall that leads to a monster, and the hall chosen as the destination.
void MarkSampleRoute(CGalleryStage& stage)
{
    g_WorldViewData.AddPathMark("sample01.rsw");
    g_WorldViewData.AddPathMark("sample02.rsw");
    g_WorldViewData.AddStepMark("sample02.rsw", 3);
    g_WorldViewData.SelectByMapName("sample02.rsw");
    OnSceneEnd(stage, [] {
        g_WorldViewData.ClearList();
        g_WorldViewData.ClearSubList();
        g_WorldViewData.ClearSelection();
    });
}

void AddWorldMapScenes(std::vector<SGalleryScene>& scenes)
{
    // A party across the two maps, the mouse on the hall with a party member on it (its
    // preview and the member list), and the map texts shown.
    Add(scenes, 140, "party", [](CGalleryStage& stage, std::string& why) -> UIWindow* {
        JoinSampleParty(stage, "sample02.gat");
        UIWindow* map = MadeWindow(stage, 140, why);
        if (!map) {
            return nullptr;
        }
        map->SendMsg(nullptr, 60, 0, 0, 0, 0);
        map->SendMsg(nullptr, 6, 175, 0, 0, 0);
        // The hall's box: (304, 144) to (368, 208) of the 512 x 384 world picture, scaled to
        // the screen below the 17-pixel title bar.
        const int x = (336 * 1024) / 512;
        const int y = (176 * (768 - 17)) / 384 + 17;
        map->OnMouseMove(x, y);
        return map;
    });
    Add(scenes, 140, "route", [](CGalleryStage& stage, std::string& why) -> UIWindow* {
        // The window takes the navigation's own marks when it opens; these come after, as the
        // navigation's search and route callbacks give them.
        UIWindow* map = MadeWindow(stage, 140, why);
        if (!map) {
            return nullptr;
        }
        MarkSampleRoute(stage);
        map->Invalidate();
        return map;
    });
}

void AddMiniMapScenes(std::vector<SGalleryScene>& scenes)
{
    // The marks the game mode sends: the own head, a boss, two party members and a guild
    // member, and a quest giver.
    Add(scenes, 273, "marks", [](CGalleryStage& stage, std::string& why) -> UIWindow* {
        UIWindow* minimap = MadeWindow(stage, 273, why);
        if (!minimap) {
            return nullptr;
        }
        // The game mode passes the members' places on every frame, as the map server last
        // told them: a party member and a guild member near the player.
        JoinSampleParty(stage, "sample01.gat");
        ByteWriter party;
        party.U16(0x0107).U32(2000001).I16(46).I16(36);
        stage.Receive(party.Data());
        ByteWriter guild;
        guild.U16(0x01EB).U32(2000003).I16(28).I16(52);
        stage.Receive(guild.Data());
        CGameMode& mode = stage.Mode();
        OnSceneEnd(stage, [&mode] {
            mode.SendMsg(GMSG_CLEAR_PARTY_MARKERS, 0, 0, 0, 0);
            mode.SendMsg(GMSG_CLEAR_GUILD_MARKERS, 0, 0, 0, 0);
        });
        minimap->SendMsg(nullptr, 465, 60, 70, 0, 0);
        minimap->SendMsg(nullptr, 468, 1, 1, 30, 30);
        return minimap;
    });
}

// The memorial dungeon record as the server's notices leave it; it goes with the window.
void ForgetDungeonAtEnd(CGalleryStage& stage)
{
    const std::uint8_t wasLeader = g_clientState.m_isPartyLeader;
    OnSceneEnd(stage, [wasLeader] {
        g_clientState.m_memorialDungeon = {};
        g_clientState.m_isPartyLeader = wasLeader;
    });
}

std::vector<std::uint8_t> DungeonInfoPacket(std::int32_t missionEnd, std::int32_t entryDeadline)
{
    ByteWriter packet;
    packet.U16(0x02CD).Fixed("Sample Tomb", 61).I32(missionEnd).I32(entryDeadline);
    return packet.Data();
}

// The memorial dungeon window as the map server's notice opens it.
UIWindow* DungeonWindowAfter(CGalleryStage& stage, const std::vector<std::uint8_t>& notice, std::string& why)
{
    ForgetDungeonAtEnd(stage);
    stage.Receive(notice);
    return OpenWindow(137, why);
}

void AddMemorialDungeonScenes(std::vector<SGalleryScene>& scenes)
{
    // A fixed moment, shown in the local time of the machine.
    constexpr std::int32_t kSomeTime = 1700000000;
    Add(scenes, 137, "waiting", [](CGalleryStage& stage, std::string& why) -> UIWindow* {
        ByteWriter packet;
        packet.U16(0x02CB).Fixed("Sample Tomb", 61).I16(3);
        return DungeonWindowAfter(stage, packet.Data(), why);
    });
    // The party's leader sees the button that destroys the dungeon.
    Add(scenes, 137, "may-enter", [](CGalleryStage& stage, std::string& why) -> UIWindow* {
        UIWindow* window = DungeonWindowAfter(stage, DungeonInfoPacket(0, kSomeTime), why);
        if (window) {
            g_clientState.m_isPartyLeader = 1;
            window->SendMsg(nullptr, 60, 0, 0, 0, 0);
        }
        return window;
    });
    Add(scenes, 137, "inside", [](CGalleryStage& stage, std::string& why) -> UIWindow* {
        return DungeonWindowAfter(stage, DungeonInfoPacket(kSomeTime, 0), why);
    });
    // No notice of the map server names the lost state: the record is set so and the window
    // told to read it again.
    Add(scenes, 137, "lost", [](CGalleryStage& stage, std::string& why) -> UIWindow* {
        UIWindow* window = DungeonWindowAfter(stage, DungeonInfoPacket(0, kSomeTime), why);
        if (window) {
            g_clientState.m_memorialDungeon.m_state = 3;
            window->SendMsg(nullptr, 60, 0, 0, 0, 0);
        }
        return window;
    });
}

// Advertisements as a search answer lists them: region 2's two maps, wanted jobs, a long
// name, and the more-flag that adds the row for further pages.
std::vector<std::uint8_t> BookingSearchPacket(int count, bool more)
{
    ByteWriter packet;
    packet.U16(0x0805).U16(0).U8(more ? 1 : 0);
    const char* names[] = { "Walker", "WANDERING WARRIOR WOLF", "Healer", "Tank", "Archer", "Mage" };
    for (int n = 0; n < count; ++n) {
        packet.I32(100 + n).Fixed(names[n % 6], 24).I32(1700000000 + 600 * n).I16(std::int16_t(10 + 10 * n));
        packet.U16(std::uint16_t(256 + n % 2));
        const std::int16_t jobs[] = { std::int16_t(5 + n), std::int16_t(11 + n), -1, -1, -1, -1 };
        for (const std::int16_t job : jobs) {
            packet.I16(job);
        }
    }
    return WithPacketLength(packet);
}

void ForgetBookingAtEnd(CGalleryStage& stage)
{
    OnSceneEnd(stage, [] {
        CPartyBookingList& list = g_clientState.m_partyBookingList;
        list.ClearLists();
        list.m_recruitedJobs.clear();
        list.m_ownMinLevel = 0;
        list.m_registerTickMs = 0;
    });
}

UIWindow* BookingList(CGalleryStage& stage, std::string& why)
{
    ForgetBookingAtEnd(stage);
    return MadeWindow(stage, 169, why);
}

// The server confirms the registration: the own advertisement opens, and the jobs the form
// chose are handed to it.
UIWindow* RecruitingWindow(CGalleryStage& stage, std::string& why)
{
    ForgetBookingAtEnd(stage);
    g_clientState.m_partyBookingList.m_ownMinLevel = 50;
    ByteWriter packet;
    packet.U16(0x0803).U16(0);
    stage.Receive(packet.Data());
    UIWindow* own = OpenWindow(164, why);
    if (auto* jobs = dynamic_cast<IOwnBookingJobs*>(own)) {
        const std::int16_t chosen[] = { 1, 5, 11, 24 };
        jobs->SetOwnWantedJobs(chosen);
    }
    return own;
}

void AddPartyBookingScenes(std::vector<SGalleryScene>& scenes)
{
    Add(scenes, 169, "filled", [](CGalleryStage& stage, std::string& why) -> UIWindow* {
        UIWindow* list = BookingList(stage, why);
        if (list) {
            stage.Receive(BookingSearchPacket(3, false));
            list->OnLBtnDown(100, 120 + 40 + 10);
        }
        return list;
    });
    Add(scenes, 169, "full", [](CGalleryStage& stage, std::string& why) -> UIWindow* {
        UIWindow* list = BookingList(stage, why);
        if (list) {
            stage.Receive(BookingSearchPacket(6, true));
            list->SendMsg(nullptr, 7, 3, 0, 0, 0);
        }
        return list;
    });
    Add(scenes, 164, "recruiting",
        [](CGalleryStage& stage, std::string& why) -> UIWindow* { return RecruitingWindow(stage, why); });
    // The own advertisement's rewrite button opens the job list.
    Add(scenes, 170, "recruiting", [](CGalleryStage& stage, std::string& why) -> UIWindow* {
        UIWindow* own = RecruitingWindow(stage, why);
        if (!own) {
            return nullptr;
        }
        own->SendMsg(nullptr, 6, 267, 0, 0, 0);
        return OpenWindow(170, why);
    });
}

// Store search results as the map server lists them: a page and more, a long store name.
std::vector<std::uint8_t> StoreSearchPacket(int count)
{
    ByteWriter packet;
    packet.U16(0x0836).U16(0).U8(1).U8(1).U8(4);
    const char* titles[]
        = { "Potions for everyone", "A shop whose title runs far too long for its column", "Knives", "Cheap hats" };
    const struct {
        int id;
        std::uint8_t type;
        std::uint8_t refine;
    } items[] = { { 501, 0, 0 }, { 501, 0, 0 }, { 1201, 5, 7 }, { 2220, 4, 0 } };
    for (int n = 0; n < count; ++n) {
        const auto& item = items[n % 4];
        packet.U32(std::uint32_t(3000 + n)).U32(std::uint32_t(2100000 + n)).Fixed(titles[n % 4], 80);
        packet.I32(item.id).U8(item.type).I32(1250 * (n + 1)).I16(std::int16_t(3 + n)).U8(item.refine);
        packet.Zeros(16).Zeros(25);
    }
    return WithPacketLength(packet);
}

void AddStoreSearchScenes(std::vector<SGalleryScene>& scenes)
{
    for (const bool secondPage : { false, true }) {
        Add(scenes, 181, secondPage ? "page-2" : "filled",
            [secondPage](CGalleryStage& stage, std::string& why) -> UIWindow* {
                OnSceneEnd(stage, [] { g_clientState.m_storeSearch = {}; });
                ByteWriter open;
                open.U16(0x083A).U16(0).U8(5);
                stage.Receive(open.Data());
                stage.Receive(StoreSearchPacket(13));
                UIWindow* search = g_WindowMgr->GetWindow(181);
                if (!search) {
                    why = "the search grant made no window";
                    return nullptr;
                }
                if (secondPage) {
                    search->SendMsg(nullptr, 98, 300, 0, 0, 0);
                } else {
                    search->OnMouseHover(200, 100 + 25 + 10);
                }
                return search;
            });
    }
}

void AddSmallWindowScenes(std::vector<SGalleryScene>& scenes)
{
    // The character selection hands the rename window the chosen character.
    Add(scenes, 128, "named", [](CGalleryStage& stage, std::string& why) -> UIWindow* {
        UIWindow* rename = MadeWindow(stage, 128, why);
        if (!rename) {
            return nullptr;
        }
        auto record = std::make_shared<SCharacterRecord>();
        record->SetName("Sample Hero");
        stage.Keep(record);
        rename->SendMsg(nullptr, 34, reinterpret_cast<std::intptr_t>(record.get()), 0, 0, 0);
        return rename;
    });
}

} // namespace

void AddF3Scenes(std::vector<SGalleryScene>& scenes)
{
    AddChatScenes(scenes);
    AddDetachedChatScenes(scenes);
    AddBattleOptionScenes(scenes);
    AddEscMenuScenes(scenes);
    AddHotKeyScenes(scenes);
    AddShortcutScenes(scenes);
    AddWorldMapScenes(scenes);
    AddMiniMapScenes(scenes);
    AddMemorialDungeonScenes(scenes);
    AddPartyBookingScenes(scenes);
    AddStoreSearchScenes(scenes);
    AddSmallWindowScenes(scenes);
}
