// The dialog, trade and character windows in the states a player meets: filled by the map
// server's packets through the game mode's handlers where a server fills them (a conversation's
// text and buttons, a request's name, a trade's items, a whisper's lines, the own values), else
// by the messages the game mode and the other windows send them. What a scene changes of the
// own character (values, inventory, party, trade) is put back once its picture is taken.
#include "galleryscene.h"
#include "galleryscenesupport.h"

#include "gamedata/guildinfo.h"
#include "gamedata/iteminfo.h"
#include "gamedata/msgstringtable.h"
#include "mode/game/gamemode.h"
#include "state/awayautoreply.h"
#include "state/clientstate.h"
#include "state/prohibitionlogentry.h"
#include "support/bytewriter.h"
#include "ui/controls/uitab.h"
#include "ui/lists/uitabcontrol.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/window/uiwindow.h"
#include "windows/dialogs/uitipboxwnd.h"
#include "windows/dialogs/uiwaitwnd.h"

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

constexpr const char* kKind = "dialog, trade and character windows";
constexpr const char* kPartner = "Walker";
// A name as long as the server's name field lets it be (23 characters).
constexpr const char* kLongName = "Bartholomew Greywinds12";
constexpr std::uint32_t kNpcId = 110000001;
// The sample set's field and hall, which its map names table knows.
constexpr const char* kFieldMap = "sample01.gat";
constexpr const char* kHallMap = "sample02.gat";
constexpr std::uint32_t kPartnerAccount = 2000001;
constexpr std::uint32_t kPartnerChar = 150123;

using SetScene = std::function<UIWindow*(CGalleryStage&, std::string&)>;

void Add(std::vector<SGalleryScene>& scenes, int windowId, std::string state, SetScene set, int settleFrames = 3)
{
    scenes.push_back({ kKind, windowId, std::move(state), std::move(set), settleFrames });
}

std::intptr_t TextValue(const char* text)
{
    return reinterpret_cast<std::intptr_t>(text);
}

// The own character's values go back to what they were after the picture.
void KeepOwnValues(CGalleryStage& stage)
{
    AfterPicture(stage, [own = g_clientState.m_own, base = g_clientState.m_baseLevel] {
        g_clientState.m_own = own;
        g_clientState.m_baseLevel = base;
    });
}

// A status parameter as the map server sends it (0x00B0 for the small ones, 0x00B1 for the
// money and the experience).
ByteWriter Parameter(std::uint16_t param, std::int32_t value, bool wide = false)
{
    ByteWriter packet;
    packet.U16(wide ? 0x00B1 : 0x00B0).U16(param).I32(value);
    return packet;
}

// ----- Inventory and equipment, as the item list packets give them -----

struct SGalleryItem {
    std::int16_t index;
    std::uint32_t itemId;
    std::uint8_t type;
    std::int16_t count = 1;
    std::uint32_t location = 0; // where it can be worn
    std::uint32_t worn = 0; // where it is worn
    std::uint8_t refine = 0;
    std::array<std::uint16_t, 4> cards {};
    bool identified = true;
};

// The newest list of the other items (0x0991, 34-byte records).
ByteWriter NormalList(const std::vector<SGalleryItem>& items)
{
    ByteWriter packet;
    packet.U16(0x0991).U16(0);
    for (const SGalleryItem& item : items) {
        packet.I16(item.index).U32(item.itemId).U8(item.type).I16(item.count).U32(item.worn);
        for (const std::uint16_t card : item.cards) {
            packet.U32(card);
        }
        packet.U32(0).U8(item.identified ? 1 : 0);
    }
    return packet;
}

// The equipment list of 41-byte records (0x0992).
ByteWriter EquipList(const std::vector<SGalleryItem>& items)
{
    ByteWriter packet;
    packet.U16(0x0992).U16(0);
    for (const SGalleryItem& item : items) {
        packet.I16(item.index).U32(item.itemId).U8(item.type).U32(item.location).U32(item.worn).U8(item.refine);
        for (const std::uint16_t card : item.cards) {
            packet.U32(card);
        }
        packet.U32(0).U16(0).U16(0).U8(item.identified ? 1 : 0);
    }
    return packet;
}

// The sample inventory of the scenes that need one: potions, apples, herbs (one of them not
// identified), a refined knife and a hat worn, and a second knife in the bag; emptied again
// after the picture.
void FillInventory(CGalleryStage& stage)
{
    ReceiveVariable(stage,
        NormalList({ { 2, 501, 0, 12 }, { 3, 512, 0, 30 }, { 4, 909, 3, 7 }, { 5, 909, 3, 1, 0, 0, 0, {}, false } }));
    ReceiveVariable(stage,
        EquipList(
            { { 10, 1201, 4, 1, 2, 2, 7 }, { 11, 2220, 5, 1, 256, 256 }, { 12, 1201, 4, 1, 2, 0, 0, {}, false } }));
    AfterPicture(stage, [] {
        g_clientState.RemoveNonEquipItems();
        g_clientState.RemoveEquipItems();
        g_clientState.ClearEquipSlots();
    });
}

// ----- The conversation windows of a non-player character -----

ByteWriter NpcText(const std::string& text)
{
    ByteWriter packet;
    packet.U16(0x00B4).U16(0).U32(kNpcId).Bytes(text);
    return packet;
}

ByteWriter NpcNumber(std::uint16_t packetId)
{
    ByteWriter packet;
    packet.U16(packetId).U32(kNpcId);
    return packet;
}

void AddNpcScenes(std::vector<SGalleryScene>& scenes)
{
    constexpr int kSay = 16;
    Add(scenes, kSay, "filled", [](CGalleryStage& stage, std::string& why) {
        ReceiveVariable(stage, NpcText("[Keeper]"));
        ReceiveVariable(
            stage, NpcText("Welcome to the ^0000FFSample Field^000000, traveller. The potions are fresh today."));
        Receive(stage, NpcNumber(0x00B5));
        return Opened(kSay, why);
    });
    Add(scenes, kSay, "full", [](CGalleryStage& stage, std::string& why) {
        ReceiveVariable(stage, NpcText("[Keeper]"));
        for (int line = 1; line <= 12; ++line) {
            ReceiveVariable(stage, NpcText("Line " + std::to_string(line) + " of a long story about the field."));
        }
        Receive(stage, NpcNumber(0x00B6));
        return Opened(kSay, why);
    });
    constexpr int kChoose = 17;
    const auto menu = [](CGalleryStage& stage) {
        ReceiveVariable(stage, NpcText("[Keeper]"));
        ReceiveVariable(stage, NpcText("What would you like?"));
        ByteWriter packet;
        packet.U16(0x00B7).U16(0).U32(kNpcId).Bytes("Buy potions:Sell things:^nItemID^501::Hear the news:Leave");
        ReceiveVariable(stage, packet);
    };
    Add(scenes, kChoose, "filled", [menu](CGalleryStage& stage, std::string& why) {
        menu(stage);
        return Opened(kChoose, why);
    });
    Add(scenes, kChoose, "selected", [menu](CGalleryStage& stage, std::string& why) {
        menu(stage);
        Tell(kChoose, 19);
        Tell(kChoose, 19);
        return Opened(kChoose, why);
    });
    constexpr int kWarp = 39;
    Add(scenes, kWarp, "filled", [](CGalleryStage& stage, std::string& why) {
        ByteWriter packet;
        packet.U16(0x011C)
            .U16(27)
            .Fixed("Random", 16)
            .Fixed(kFieldMap, 16)
            .Fixed(kHallMap, 16)
            .Zeros(16);
        Receive(stage, packet);
        Tell(kWarp, 19);
        return Opened(kWarp, why);
    });
    Add(scenes, 56, "filled", [](CGalleryStage& stage, std::string& why) {
        Receive(stage, NpcNumber(0x0142));
        return Opened(56, why);
    });
    Add(scenes, 100, "filled", [](CGalleryStage& stage, std::string& why) {
        Receive(stage, NpcNumber(0x01D4));
        return Opened(100, why);
    });
    Add(scenes, 25, "filled", [](CGalleryStage& stage, std::string& why) {
        Receive(stage, NpcNumber(0x00C4));
        return Opened(25, why);
    });
}

// ----- Requests that ask for a yes or a no -----

ByteWriter IdAndName(std::uint16_t packetId, std::uint32_t id, const char* name)
{
    ByteWriter packet;
    packet.U16(packetId).U32(id).Fixed(name, 24);
    return packet;
}

ByteWriter TwoIdsAndName(std::uint16_t packetId, std::uint32_t first, std::uint32_t second, const char* name)
{
    ByteWriter packet;
    packet.U16(packetId).U32(first).U32(second).Fixed(name, 24);
    return packet;
}

ByteWriter TradeRequest(const char* name, std::uint32_t charId, std::int16_t level)
{
    ByteWriter packet;
    packet.U16(0x01F4).Fixed(name, 24).U32(charId).I16(level);
    return packet;
}

void AddAcceptScenes(std::vector<SGalleryScene>& scenes)
{
    struct SRequest {
        int windowId;
        const char* state;
        ByteWriter packet;
    };
    const SRequest requests[] = {
        { 32, "filled", TradeRequest(kPartner, kPartnerChar, 42) },
        { 32, "long-name", TradeRequest(kLongName, 1000000203, 99) },
        { 35, "filled", IdAndName(0x02C6, 3001, "Sample Wanderers") },
        { 35, "long-name", IdAndName(0x02C6, 3001, kLongName) },
        { 70, "filled", IdAndName(0x016A, 4001, "Keepers of the Field") },
        { 72, "filled", IdAndName(0x0171, 4002, "Sample Hall Guard") },
        { 104, "filled", TwoIdsAndName(0x01E2, kPartnerAccount, kPartnerChar, kPartner) },
        { 105, "filled", TwoIdsAndName(0x01F6, kPartnerAccount, kPartnerChar, kPartner) },
        { 109, "filled", TwoIdsAndName(0x0207, kPartnerAccount, kPartnerChar, kPartner) },
        { 109, "long-name", TwoIdsAndName(0x0207, kPartnerAccount, kPartnerChar, kLongName) },
    };
    for (const SRequest& request : requests) {
        Add(scenes, request.windowId, request.state, [request](CGalleryStage& stage, std::string& why) {
            Receive(stage, request.packet);
            return Opened(request.windowId, why);
        });
    }
    // The adoption's second question comes from the first one's "ok".
    Add(scenes, 110, "filled", [](CGalleryStage& stage, std::string& why) {
        Receive(stage, TwoIdsAndName(0x01F6, kPartnerAccount, kPartnerChar, kPartner));
        Tell(105, 6, 167);
        return Opened(110, why);
    });
    for (const std::int8_t kind : { std::int8_t(0), std::int8_t(10) }) {
        Add(scenes, 119, kind == 0 ? "filled" : "filled-gem", [kind](CGalleryStage& stage, std::string& why) {
            ByteWriter packet;
            packet.U16(0x0253).I8(kind);
            Receive(stage, packet);
            return Opened(119, why);
        });
    }
    // The bind question of a worn item and the mixing question, which the game mode fills.
    for (const int id : { 138, 163 }) {
        Add(scenes, id, "filled", [id](CGalleryStage& stage, std::string& why) {
            stage.MakeWindow(id);
            Tell(id, 91, 10, 2);
            return Opened(id, why);
        });
    }
}

// ----- Whispers and the trade -----

ByteWriter Whisper(const char* name, const std::string& text)
{
    ByteWriter packet;
    packet.U16(0x0097).U16(0).Fixed(name, 24).U32(0).Bytes(text);
    return packet;
}

void AddWhisperScenes(std::vector<SGalleryScene>& scenes)
{
    constexpr int kWhisperWnd = 67;
    const auto talk = [](CGalleryStage& stage, const char* name, int lines) {
        g_WindowMgr->OpenWhisperWnd(name, nullptr, nullptr);
        UIWindow* window = g_WindowMgr->GetWhisperWnd(name);
        for (int line = 0; line < lines; ++line) {
            ReceiveVariable(stage, Whisper(name, "Are you at the pond? Line " + std::to_string(line + 1)));
            if (window) {
                const std::string own = "Yes, by the warp portal.";
                window->SendMsg(nullptr, 37, TextValue(own.c_str()), 30720, 0, 0);
            }
        }
        return window;
    };
    Add(scenes, kWhisperWnd, "filled", [talk](CGalleryStage& stage, std::string& why) {
        UIWindow* window = talk(stage, kPartner, 2);
        why = window ? "" : "no whisper window";
        return window;
    });
    Add(scenes, kWhisperWnd, "full", [talk](CGalleryStage& stage, std::string& why) {
        UIWindow* window = talk(stage, kPartner, 8);
        why = window ? "" : "no whisper window";
        return window;
    });
    Add(scenes, kWhisperWnd, "long-name", [talk](CGalleryStage& stage, std::string& why) {
        g_WindowMgr->OpenWhisperWnd(kLongName, "GuildMember", nullptr);
        UIWindow* window = talk(stage, kLongName, 1);
        why = window ? "" : "no whisper window";
        return window;
    });
}

// An item the partner puts on the table (0x0A09); item id 0 is money.
ByteWriter PartnerOffer(std::uint32_t itemId, std::uint8_t type, std::int32_t count, std::uint8_t refine = 0)
{
    ByteWriter packet;
    packet.U16(0x0A09).U32(itemId).U8(type).I32(count).U8(1).U8(0).U8(refine).Zeros(16 + 25);
    return packet;
}

// A trade with the partner: requested, accepted, both sides offering.
void OpenTrade(CGalleryStage& stage, const char* partner, int ownItems)
{
    FillInventory(stage);
    KeepOwnValues(stage);
    Receive(stage, Parameter(20, 1234567, true));
    Receive(stage, TradeRequest(partner, kPartnerChar, 42));
    ByteWriter accepted;
    accepted.U16(0x01F5).U8(3).U32(kPartnerChar).I16(42);
    Receive(stage, accepted);
    const int ownIndexes[] = { 2, 3, 4, 5 };
    for (int n = 0; n < ownItems && n < 4; ++n) {
        SItemInfo item = g_clientState.GetItemByIndex(ownIndexes[n]);
        item.m_count = 1;
        g_clientState.AddTradeItem(item);
    }
    Receive(stage, PartnerOffer(512, 0, 5));
    Receive(stage, PartnerOffer(1201, 4, 1, 4));
    Receive(stage, PartnerOffer(0, 0, 250000));
    AfterPicture(stage, [&mode = stage.Mode()] {
        mode.exchangeOpen = 0;
        g_clientState.ClearTradeMySlots();
        g_clientState.ClearTradeYourSlots();
    });
    Tell(31, 23);
}

void AddTradeScenes(std::vector<SGalleryScene>& scenes)
{
    constexpr int kExchange = 31;
    Add(scenes, kExchange, "filled", [](CGalleryStage& stage, std::string& why) {
        OpenTrade(stage, kPartner, 3);
        return Opened(kExchange, why);
    });
    // Both sides locked: the own money is offered, "ok" gone and "exchange" shown.
    Add(scenes, kExchange, "locked", [](CGalleryStage& stage, std::string& why) {
        OpenTrade(stage, kLongName, 4);
        g_clientState.SetTradeMyDazo(15000);
        ByteWriter own;
        own.U16(0x00EC).U8(0);
        ByteWriter partner;
        partner.U16(0x00EC).U8(1);
        Receive(stage, own);
        Receive(stage, partner);
        Tell(kExchange, 23);
        return Opened(kExchange, why);
    });
}

// ----- The own character: basic information, status and equipment -----

// The own values of a character in the middle of its way: a base level of 50, experience,
// money and weight, HP below a quarter of its maximum.
void FillOwnValues(CGalleryStage& stage)
{
    KeepOwnValues(stage);
    struct SValue {
        std::uint16_t param;
        std::int32_t value;
        bool wide;
    };
    const SValue values[] = { { 6, 3210, false }, { 5, 777, false }, { 8, 450, false }, { 7, 321, false },
        { 22, 1000000, true }, { 1, 456789, true }, { 23, 200000, true }, { 2, 150000, true }, { 20, 12345678, true },
        { 25, 28000, false }, { 24, 26500, false } };
    for (const SValue& v : values) {
        Receive(stage, Parameter(v.param, v.value, v.wide));
    }
}

// The status values: STR 120 with 15 more, AGI 99 with 3, three points left and the costs
// 2, 3, 4, 0, 3, 9, so that STR, AGI and DEX can be raised; and a guild.
void FillStatus(CGalleryStage& stage)
{
    KeepOwnValues(stage);
    ByteWriter status;
    status.U16(0x00BD).I16(3);
    const std::uint8_t stats[6][2] = { { 120, 2 }, { 99, 3 }, { 45, 4 }, { 30, 0 }, { 60, 3 }, { 12, 9 } };
    for (const auto& stat : stats) {
        status.U8(stat[0]).U8(stat[1]);
    }
    const std::int16_t combat[14] = { 250, 37, 180, 95, 64, 12, 20, 8, 140, 98, 5, 33, 450, 0 };
    for (const std::int16_t value : combat) {
        status.I16(value);
    }
    Receive(stage, status);
    for (const auto& [type, base, bonus] :
        { std::tuple { 13, 120, 15 }, std::tuple { 14, 99, 3 }, std::tuple { 17, 60, 7 } }) {
        ByteWriter packet;
        packet.U16(0x0141).I32(type).I32(base).I32(bonus);
        Receive(stage, packet);
    }
    AfterPicture(stage, [guild = g_GuildInfo.m_guildName] { g_GuildInfo.m_guildName = guild; });
    g_GuildInfo.m_guildName = "Keepers of the Field";
    Tell(11, 35);
}

// One 67-byte worn record of another player's equipment view.
void ViewRecord(ByteWriter& packet, std::int16_t index, std::uint32_t itemId, std::uint8_t type, std::uint32_t worn,
    std::uint8_t refine)
{
    packet.I16(index).U32(itemId).U8(type).U32(worn).U32(worn).U8(refine).Zeros(16 + 4 + 2 + 2).U8(0).Zeros(25).U8(1);
}

void AddCharacterScenes(std::vector<SGalleryScene>& scenes)
{
    constexpr int kBasic = 0;
    Add(scenes, kBasic, "filled", [](CGalleryStage& stage, std::string& why) {
        FillOwnValues(stage);
        return Opened(kBasic, why);
    });
    Add(scenes, kBasic, "collapsed", [](CGalleryStage& stage, std::string& why) {
        FillOwnValues(stage);
        Tell(kBasic, 6, 185);
        AfterPicture(stage, [] { Tell(kBasic, 6, 185); });
        return Opened(kBasic, why);
    });
    constexpr int kStatus = 11;
    Add(scenes, kStatus, "filled", [](CGalleryStage& stage, std::string& why) {
        stage.MakeWindow(kStatus);
        FillStatus(stage);
        return Opened(kStatus, why);
    });
    constexpr int kEquip = 10;
    Add(scenes, kEquip, "filled", [](CGalleryStage& stage, std::string& why) {
        FillInventory(stage);
        stage.MakeWindow(kEquip);
        return Opened(kEquip, why);
    });
    Add(scenes, kEquip, "titles", [](CGalleryStage& stage, std::string& why) {
        FillInventory(stage);
        UIWindow* window = stage.MakeWindow(kEquip);
        for (UIWindow* child : window ? window->Children() : std::vector<UIWindow*> {}) {
            if (auto* tabs = dynamic_cast<UITabControl*>(child)) {
                tabs->SelectTab(2);
            }
        }
        return Opened(kEquip, why);
    });
    Add(scenes, 139, "filled", [](CGalleryStage& stage, std::string& why) {
        ByteWriter packet;
        packet.U16(0x0A2D).U16(0).Fixed(kPartner, 24).I16(0).I16(2).Zeros(2 * 6).U8(1);
        ViewRecord(packet, 20, 1201, 4, 2, 9);
        ViewRecord(packet, 21, 2220, 5, 256, 0);
        ReceiveVariable(stage, packet);
        return Opened(139, why);
    });
}

// ----- The item information windows and the item notices -----

SItemInfo SampleItem(int itemId, int type, int location, int refine = 0, std::array<int, 4> cards = {})
{
    SItemInfo item;
    item.SetItemId(itemId);
    item.m_itemType = type;
    item.m_location = location;
    item.m_isIdentified = 1;
    item.m_refineLevel = refine;
    item.m_cards = cards;
    item.m_count = 1;
    return item;
}

void ShowItem(int windowId, const SItemInfo& item, bool browse = false)
{
    Tell(windowId, 24, reinterpret_cast<std::intptr_t>(&item), browse ? 1 : 0, 0, 0);
}

// Shows the item in the item information window as the inventory's right click does, with the
// item-comparison option on (the worn item of the same place then hangs beside it) or off.
UIWindow* ShowInInfo(CGalleryStage& stage, const SItemInfo& item, std::string& why, bool compare = true)
{
    constexpr int kInfo = 12;
    FillInventory(stage);
    AfterPicture(stage, [compare = g_clientState.m_bItemCompare] { g_clientState.m_bItemCompare = compare; });
    g_clientState.m_bItemCompare = compare ? 1 : 0;
    stage.MakeWindow(kInfo);
    ShowItem(kInfo, item);
    return Opened(kInfo, why);
}

void AddItemInfoScenes(std::vector<SGalleryScene>& scenes)
{
    constexpr int kInfo = 12;
    Add(scenes, kInfo, "filled",
        [](CGalleryStage& stage, std::string& why) { return ShowInInfo(stage, SampleItem(2220, 5, 256), why); });
    // A potion: nothing worn to compare it with.
    Add(scenes, kInfo, "potion", [](CGalleryStage& stage, std::string& why) {
        return ShowInInfo(stage, SampleItem(501, 0, 0), why, false);
    });
    Add(scenes, kInfo, "card-row", [](CGalleryStage& stage, std::string& why) {
        return ShowInInfo(stage, SampleItem(1201, 4, 2, 7, { 4001, 0, 0, 0 }), why);
    });
    Add(scenes, kInfo, "unidentified", [](CGalleryStage& stage, std::string& why) {
        SItemInfo item = SampleItem(1201, 4, 2);
        item.m_isIdentified = 0;
        return ShowInInfo(stage, item, why);
    });
    // The hat in the bag beside the worn one: the comparison hangs to the left of window 12.
    Add(scenes, 234, "filled", [](CGalleryStage& stage, std::string& why) {
        ShowInInfo(stage, SampleItem(2220, 5, 256, 4), why);
        return Opened(234, why);
    });
    Add(scenes, 82, "filled", [](CGalleryStage& stage, std::string& why) {
        stage.MakeWindow(82);
        SItemInfo card = SampleItem(4001, 6, 0);
        ShowItem(82, card);
        return Opened(82, why);
    });
    Add(scenes, 250, "filled", [](CGalleryStage& stage, std::string& why) {
        stage.MakeWindow(82);
        ShowItem(82, SampleItem(4001, 6, 0));
        stage.MakeWindow(250);
        ShowItem(250, SampleItem(4001, 6, 0), true);
        return Opened(250, why);
    });
    Add(scenes, 50, "filled", [](CGalleryStage& stage, std::string& why) {
        FillInventory(stage);
        stage.MakeWindow(50);
        Tell(50, 64, TextValue("1201"), 1);
        return Opened(50, why);
    });
    // The notice of an item picked up, as the item-added packet makes it.
    Add(scenes, 58, "filled", [](CGalleryStage& stage, std::string& why) {
        FillInventory(stage);
        ByteWriter packet;
        packet.U16(0x0A37)
            .I16(2)
            .U16(3)
            .U32(501)
            .U8(1)
            .U8(0)
            .U8(0)
            .Zeros(16)
            .U32(0)
            .U8(0)
            .U8(0)
            .U32(0)
            .U16(0)
            .Zeros(25)
            .U8(0)
            .U16(0);
        Receive(stage, packet);
        return Opened(58, why);
    });
    Add(scenes, 58, "long-name", [](CGalleryStage& stage, std::string& why) {
        stage.MakeWindow(58);
        Tell(58, 76, 1);
        Tell(58, 36, 0, 125, TextValue("1201"));
        SItemInfo item = SampleItem(1201, 4, 2, 10, { 4001, 4001, 4001, 0 });
        item.m_count = 125;
        Tell(58, 34, reinterpret_cast<std::intptr_t>(&item));
        return Opened(58, why);
    });
}

// ----- The pick-from-list dialogs and the cart choice -----

ByteWriter IndexList(std::uint16_t packetId, std::initializer_list<std::int16_t> indexes)
{
    ByteWriter packet;
    packet.U16(packetId).U16(0);
    for (const std::int16_t index : indexes) {
        packet.I16(index);
    }
    return packet;
}

void AddPickListScenes(std::vector<SGalleryScene>& scenes)
{
    Add(scenes, 73, "filled", [](CGalleryStage& stage, std::string& why) {
        FillInventory(stage);
        ReceiveVariable(stage, IndexList(0x0177, { 5, 12 }));
        Tell(73, 6, 0);
        return Opened(73, why);
    });
    Add(scenes, 74, "filled", [](CGalleryStage& stage, std::string& why) {
        FillInventory(stage);
        stage.Mode().pendingCardIndex = 2;
        AfterPicture(stage, [&mode = stage.Mode()] { mode.pendingCardIndex = 0; });
        ReceiveVariable(stage, IndexList(0x017B, { 10, 11, 12 }));
        return Opened(74, why);
    });
    Add(scenes, 90, "filled", [](CGalleryStage& stage, std::string& why) {
        FillInventory(stage);
        ReceiveVariable(stage, IndexList(0x01A6, { 2, 3 }));
        return Opened(90, why);
    });
    // A list longer than its four rows: it scrolls, the second row chosen.
    Add(scenes, 94, "full", [](CGalleryStage& stage, std::string& why) {
        ByteWriter packet;
        packet.U16(0x01AD).U16(0);
        for (const std::uint32_t id : { 501u, 512u, 909u, 1201u, 2220u, 501u }) {
            packet.U32(id);
        }
        ReceiveVariable(stage, packet);
        if (UIWindow* window = g_WindowMgr->GetWindow(94)) {
            window->OnLBtnDown(40, 34 + 32 + 5);
        }
        return Opened(94, why);
    });
    Add(scenes, 99, "filled", [](CGalleryStage& stage, std::string& why) {
        ByteWriter packet;
        packet.U16(0x01CD).U32(16).U32(747).U32(362).U32(748).U32(0).U32(0).U32(0);
        Receive(stage, packet);
        return Opened(99, why);
    });
}

// ----- Small windows the game mode and the other windows fill -----

void AddSmallWindowScenes(std::vector<SGalleryScene>& scenes)
{
    Add(scenes, 6, "filled", [](CGalleryStage& stage, std::string& why) {
        if (auto* wait = dynamic_cast<UIWaitWnd*>(stage.MakeWindow(6))) {
            wait->SetMsg(GetMsgString(123), 17, 1);
        }
        return Opened(6, why);
    });
    Add(scenes, 7, "filled", [](CGalleryStage& stage, std::string& why) {
        stage.MakeWindow(7);
        Tell(7, 17, 60);
        return Opened(7, why);
    });
    // The whisper window's menu: two entries, a separator and a third.
    Add(scenes, 18, "filled", [](CGalleryStage& stage, std::string& why) {
        stage.MakeWindow(18);
        Tell(18, 75);
        Tell(18, 31, TextValue(GetMsgString(312)));
        Tell(18, 31, TextValue(GetMsgString(358)));
        Tell(18, 72);
        Tell(18, 31, TextValue("Close"));
        Tell(18, 30);
        if (UIWindow* menu = g_WindowMgr->GetWindow(18)) {
            menu->Move(500, 300);
            menu->OnMouseMove(10, 15);
        }
        return Opened(18, why);
    });
    // The chat room make window's member limit list.
    Add(scenes, 26, "filled", [](CGalleryStage& stage, std::string& why) {
        stage.MakeWindow(27);
        Tell(27, 6, 211);
        return Opened(26, why);
    });
    Add(scenes, 260, "filled", [](CGalleryStage& stage, std::string& why) {
        UIWindow* host = stage.MakeWindow(260);
        for (const auto& [text, id] :
            { std::pair { "Any level", 0 }, std::pair { "Level 1 - 50", 1 }, std::pair { "Level 51 - 99", 2 } }) {
            Tell(260, 31, TextValue(text), id);
        }
        Tell(260, 40, 1);
        if (host) {
            host->Resize(120, 48);
        }
        return Opened(260, why);
    });
    Add(scenes, 30, "filled", [](CGalleryStage& stage, std::string& why) {
        stage.MakeWindow(30);
        SChatRoomInfo room;
        room.title = "Potions for sale, ask inside";
        room.password = "1234";
        room.kindFlag = 0;
        room.memberLimit = 10;
        Tell(30, 34, reinterpret_cast<std::intptr_t>(&room));
        return Opened(30, why);
    });
    Add(scenes, 46, "filled", [](CGalleryStage& stage, std::string& why) {
        stage.MakeWindow(46);
        Tell(46, 61, 747);
        return Opened(46, why);
    });
    Add(scenes, 55, "filled", [](CGalleryStage& stage, std::string& why) {
        stage.MakeWindow(55);
        Tell(55, 68, 747);
        return Opened(55, why);
    });
    // The card's illustration, as the item information window's button asks for it.
    Add(scenes, 47, "filled", [](CGalleryStage& stage, std::string& why) {
        stage.MakeWindow(47);
        Tell(47, 62, TextValue("4001"), 1);
        return Opened(47, why);
    });
    Add(scenes, 106, "filled", [](CGalleryStage& stage, std::string& why) {
        stage.MakeWindow(106);
        Tell(106, 94, TextValue("7127"), 270, 0);
        return Opened(106, why);
    });
    Add(scenes, 106, "second-page", [](CGalleryStage& stage, std::string& why) {
        stage.MakeWindow(106);
        Tell(106, 94, TextValue("7127"), 270, 0);
        Tell(106, 21);
        return Opened(106, why);
    });
    Add(scenes, 38, "next", [](CGalleryStage& stage, std::string& why) {
        stage.MakeWindow(38);
        Tell(38, 6, 201);
        return Opened(38, why);
    });
    // The second page of commands, an entry under the mouse.
    Add(scenes, 112, "selected", [](CGalleryStage& stage, std::string& why) {
        UIWindow* window = stage.MakeWindow(112);
        for (UIWindow* child : window ? window->Children() : std::vector<UIWindow*> {}) {
            if (dynamic_cast<UITab*>(child)) {
                child->OnLBtnDown(5, 60);
            }
        }
        if (window) {
            window->OnMouseHover(160, 45);
        }
        return Opened(112, why);
    });
    Add(scenes, 201, "filled", [](CGalleryStage& stage, std::string& why) {
        stage.MakeWindow(201);
        Tell(201, 62, TextValue("sample_keeper"));
        return Opened(201, why);
    });
    Add(scenes, 116, "filled", [](CGalleryStage& stage, std::string& why) {
        AfterPicture(stage, [text = g_autoReplyText] { g_autoReplyText = text; });
        g_autoReplyText = "Away at the pond, back soon.";
        stage.MakeWindow(116);
        return Opened(116, why);
    });
    // The moderator's view of an account with two prohibitions on this server and one elsewhere.
    Add(scenes, 103, "filled", [](CGalleryStage& stage, std::string& why) {
        AfterPicture(stage, [log = g_clientState.m_prohibitionLog] { g_clientState.m_prohibitionLog = log; });
        const std::string world = g_clientState.m_worldName;
        const auto entry = [](std::uint32_t minutes, int day, const std::string& server) {
            ProhibitionLogEntry e;
            e.aid = static_cast<int>(kPartnerAccount);
            e.minutes = minutes;
            e.date = (2024 << 16) | (3 << 8) | day;
            e.time = (5 << 16) | (6 << 8) | 7;
            e.SetNames(kPartner, server);
            return e;
        };
        g_clientState.m_prohibitionLog.push_back(entry(30, 5, world));
        g_clientState.m_prohibitionLog.push_back(entry(60, 9, "Another Server"));
        g_clientState.m_prohibitionLog.push_back(entry(120, 12, world));
        stage.MakeWindow(103);
        Tell(103, 34, static_cast<std::intptr_t>(kPartnerAccount));
        return Opened(103, why);
    });
    // A goods tab of the cash shop with cash to spend.
    Add(scenes, 184, "filled", [](CGalleryStage& stage, std::string& why) {
        AfterPicture(stage, [] { g_clientState.ClearCashShopTabs(); });
        stage.MakeWindow(184);
        ByteWriter goods;
        goods.U16(0x08CA).U16(0).I16(5).I16(0);
        for (const auto& [id, price] : { std::pair { 501u, 150 }, std::pair { 512u, 30 }, std::pair { 909u, 75 },
                 std::pair { 1201u, 2400 }, std::pair { 2220u, 12000 } }) {
            goods.U32(id).I32(price);
        }
        ReceiveVariable(stage, goods);
        Tell(184, 120, 12500, 800);
        return Opened(184, why);
    });
    // Carts by the server's list: four looks.
    Add(scenes, 95, "filled", [](CGalleryStage& stage, std::string& why) {
        ByteWriter packet;
        packet.U16(0x097F).U16(0).I32(0).U8(1).U8(2).U8(3).U8(4).U8(6).U8(10);
        ReceiveVariable(stage, packet);
        return Opened(95, why);
    });
}

// ----- The party windows -----

void AddPartyScenes(std::vector<SGalleryScene>& scenes)
{
    // The own party with two members, the own character leading it.
    Add(scenes, 53, "filled", [](CGalleryStage& stage, std::string& why) {
        AfterPicture(stage, [] {
            g_clientState.ClearPartyList();
            g_clientState.m_partyName.clear();
            g_clientState.m_isPartyLeader = 0;
        });
        ByteWriter party;
        party.U16(0x00FB).U16(0).Fixed("Sample Wanderers", 24);
        const auto member = [&party](std::uint32_t aid, const std::string& name, std::uint8_t role) {
            party.U32(aid).Fixed(name, 24).Fixed(kFieldMap, 16).U8(role).U8(0);
        };
        member(static_cast<std::uint32_t>(g_clientState.m_accountId), g_clientState.GetCharName(), 0);
        member(kPartnerAccount, kPartner, 1);
        ReceiveVariable(stage, party);
        stage.MakeWindow(53);
        return Opened(53, why);
    });
}

// ----- The second-password key pads -----

void AddKeyPadScenes(std::vector<SGalleryScene>& scenes)
{
    // Three digits tapped.
    Add(scenes, 199, "filled", [](CGalleryStage& stage, std::string& why) {
        stage.MakeWindow(199);
        for (const int digit : { 3, 1, 4 }) {
            Tell(199, 6, 276 + digit);
        }
        return Opened(199, why);
    });
    // A change: the current PIN given, the new one being typed.
    Add(scenes, 199, "change", [](CGalleryStage& stage, std::string& why) {
        stage.MakeWindow(199);
        Tell(199, 6, 275);
        for (const int digit : { 1, 2, 3, 4 }) {
            Tell(199, 6, 276 + digit);
        }
        Tell(199, 6, 201);
        for (const int digit : { 5, 6 }) {
            Tell(199, 6, 276 + digit);
        }
        return Opened(199, why);
    });
}

// ----- Tips -----

void AddTipScenes(std::vector<SGalleryScene>& scenes)
{
    constexpr int kTipBox = 315;
    // The page of three texts, on its second.
    Add(scenes, kTipBox, "filled", [](CGalleryStage& stage, std::string& why) {
        if (auto* box = dynamic_cast<UITipboxWnd*>(stage.MakeWindow(kTipBox))) {
            box->ShowTipPage(3);
            box->SendMsg(nullptr, 6, 201, 0, 0, 0);
        }
        return Opened(kTipBox, why);
    });
    // The page with a dotted path over its picture.
    Add(
        scenes, kTipBox, "marks",
        [](CGalleryStage& stage, std::string& why) {
            if (auto* box = dynamic_cast<UITipboxWnd*>(stage.MakeWindow(kTipBox))) {
                box->ShowTipPage(1);
            }
            return Opened(kTipBox, why);
        },
        40);
}

} // namespace

void AddF4Scenes(std::vector<SGalleryScene>& scenes)
{
    AddNpcScenes(scenes);
    AddAcceptScenes(scenes);
    AddWhisperScenes(scenes);
    AddTradeScenes(scenes);
    AddCharacterScenes(scenes);
    AddItemInfoScenes(scenes);
    AddPickListScenes(scenes);
    AddSmallWindowScenes(scenes);
    AddPartyScenes(scenes);
    AddKeyPadScenes(scenes);
    AddTipScenes(scenes);
}
