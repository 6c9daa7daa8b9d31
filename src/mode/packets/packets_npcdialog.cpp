/*
 * Opens, fills and closes the windows for NPC conversations, shops, warp choices, invitations and
 * proposals. Each table row is wrapped in WholeOnly and passes either single fields or the whole
 * view to a CGameMode handler. In a conversation the say, next and menu packets mark the dialog as
 * open, and a close packet ends it at once only if the dialog window is not there. Shop handlers
 * replace the stored goods first and then tell the windows to refresh, so the windows read a
 * complete list. Strings built here reach the windows as raw pointers that are valid only during
 * the call.
 */
#include "appbase/clientinfo.h"
#include "appbase/language.h"
#include "appbase/languagecodes.h"
#include "gamedata/barteritemlist.h"
#include "gamedata/bartermarketitemmgr.h"
#include "gamedata/mannerwords.h"
#include "gamedata/msgstringtable.h"
#include "mode/game/gamemode.h"
#include "mode/game/gamemodehost.h"
#include "mode/packets/gamepackettable.h"
#include "mode/packets/handlerids.h"
#include "mode/packets/packetguard.h"
#include "mode/packets/packetview.h"
#include "state/clientstate.h"

#include <cstdio>
#include <string>
#include <string_view>

namespace {

constexpr int kNpcSayDialogWnd = 16;
constexpr int kNpcChooseWnd = 17;
constexpr int kNpcShopWnd = 22;
constexpr int kNpcPurchaseWnd = 23;
constexpr int kNpcSellWnd = 24;
constexpr int kNpcChooseSellBuyWnd = 25;
constexpr int kNpcJoinPartyAcceptWnd = 35;
constexpr int kNpcChooseWarpWnd = 39;
constexpr int kNpcCoupleAcceptWnd = 104;
constexpr int kNpcBabyAcceptWnd = 105;
constexpr int kNpcStarPlaceAcceptWnd = 119;
constexpr int kNpcBargainSaleToolWnd = 252;
constexpr int kNpcMarketShopWnd = 254;
constexpr int kNpcMarketPurchaseWnd = 255;
constexpr int kNpcRefiningWnd = 295;

// The window messages of the conversation and shop windows.
constexpr int kNpcRefreshMsg = 23;
constexpr int kNpcShowNextMsg = 25;
constexpr int kNpcAddTextMsg = 26;
constexpr int kNpcAddChoiceMsg = 27;
constexpr int kNpcChoicesDoneMsg = 28;
constexpr int kNpcRemoveButtonMsg = 32;
constexpr int kNpcNewGoodsMsg = 36;
constexpr int kNpcPartyInviteMsg = 56;
constexpr int kNpcWarpSkillMsg = 59;
constexpr int kNpcShowCloseMsg = 63;
constexpr int kNpcCoupleMsg = 90;
constexpr int kNpcBabyMsg = 91;
// The same number as kNpcBabyMsg. The two go to different windows, so they do not collide.
constexpr int kNpcStarPlaceMsg = 91;

constexpr std::uint32_t kNpcNoticeColor = 0xFFFF00;
constexpr std::uint32_t kNpcFailureColor = 0x0000FF;

// The dialog's text and menu buffers: 2,050 and 2,047 bytes before their terminating zero. A
// longer text is cut on a character boundary, so the conversation goes on.
constexpr std::size_t kNpcSayTextBytes = 2050;
constexpr std::size_t kNpcMenuBytes = 2047;
constexpr std::size_t kNpcTextAt = 8;
// The service that tags NPC texts with the character set of its language (31).
constexpr int kNpcTaggedService = 10;
constexpr std::uint16_t kNpcTagLanguage = 31;

// Price 4, sale price 4, item type 1 and item id 4 bytes.
constexpr std::size_t kNpcShopRecordBytes = 13;
// Item id 4, item type 1, price 4, then a 4-byte and a 2-byte value.
constexpr std::size_t kNpcMarketRecordBytes = 15;
constexpr std::size_t kNpcWarpNameCount = 4;
constexpr const char* kNpcWarpCancel = "cancel";

// Window messages carry integers, so the text travels as its address. The string has to outlive
// the send, so pass a named string and not a temporary that ends earlier.
std::intptr_t NpcTextValue(const std::string& text)
{
    return reinterpret_cast<std::intptr_t>(text.c_str());
}

// A goods record of the NPC shops: no inventory index, identified.
SItemListRecord NpcGoodsRecord(std::uint32_t itemId, std::uint32_t price, std::uint32_t salePrice, std::uint8_t type)
{
    SItemListRecord record;
    record.m_index = -1;
    record.m_itemId = static_cast<int>(itemId);
    record.m_price = static_cast<int>(price);
    record.m_salePrice = static_cast<int>(salePrice);
    record.m_itemType = type;
    record.m_isIdentified = 1;
    return record;
}

// Returns 0 for a result without a message, which the caller takes as a sign to stop.
int NpcPartyCreateMsg(std::uint8_t result)
{
    switch (result) {
    case 0: return 77;
    case 1: return 78;
    case 2: return 79;
    case 3: return 1387;
    default: return 0;
    }
}

// The ids 0x00FE and 0x02C6 share one handler because both have the party id at 2 and the name at
// 6.
const SGamePacketRow kNpcDialogRows[] = {
    { 0x00B4, WholeOnly<[](CGameMode& mode, const CPacketView& packet) { mode.OnRecvNpcSay(packet); }> },
    { 0x00B5, WholeOnly<[](CGameMode& mode, const CPacketView& packet) { mode.OnRecvNpcNext(packet.U32(2)); }> },
    { 0x00B6, WholeOnly<[](CGameMode& mode, const CPacketView& packet) { mode.OnRecvNpcClose(packet.U32(2)); }> },
    { 0x00B7, WholeOnly<[](CGameMode& mode, const CPacketView& packet) { mode.OnRecvNpcMenu(packet); }> },
    { 0x00C4,
        WholeOnly<[](CGameMode& mode, const CPacketView& packet) { mode.OnRecvShopBuySellChoice(packet.U32(2)); }> },
    { 0x00C6, WholeOnly<[](CGameMode& mode, const CPacketView& packet) { mode.OnRecvShopGoodsList(packet); }> },
    { 0x00CB, WholeOnly<[](CGameMode& mode, const CPacketView& packet) { mode.OnRecvShopSellResult(packet.U8(2)); }> },
    { 0x09D5, WholeOnly<[](CGameMode& mode, const CPacketView& packet) { mode.OnRecvMarketGoodsList(packet); }> },
    { 0x0B0E, WholeOnly<[](CGameMode& mode, const CPacketView& packet) { mode.OnRecvBarterGoodsList(packet); }> },
    { 0x011C, WholeOnly<[](CGameMode& mode, const CPacketView& packet) { mode.OnRecvWarpDestinations(packet); }> },
    { 0x00FE, WholeOnly<[](CGameMode& mode, const CPacketView& packet) {
          mode.OnRecvPartyInvitation(packet.U32(2), packet.Name(6));
      }> },
    { 0x02C6, WholeOnly<[](CGameMode& mode, const CPacketView& packet) {
          mode.OnRecvPartyInvitation(packet.U32(2), packet.Name(6));
      }> },
    { 0x00FA,
        WholeOnly<[](CGameMode& mode, const CPacketView& packet) { mode.OnRecvPartyCreateResult(packet.U8(2)); }> },
    { 0x01E2, WholeOnly<[](CGameMode& mode, const CPacketView& packet) {
          mode.OnRecvMarriageProposal(packet.U32(2), packet.U32(6), packet.Name(10));
      }> },
    { 0x01F6, WholeOnly<[](CGameMode& mode, const CPacketView& packet) {
          mode.OnRecvAdoptionProposal(packet.U32(2), packet.U32(6), packet.Name(10));
      }> },
    { 0x0253,
        WholeOnly<[](CGameMode& mode, const CPacketView& packet) { mode.OnRecvStarPlaceRequest(packet.I8(2)); }> },
    { 0x0AA0, WholeOnly<[](CGameMode& mode, const CPacketView&) { mode.OnRecvRefiningOpen(); }> },
    { 0x09BD, WholeOnly<[](CGameMode& mode, const CPacketView&) { mode.OnRecvBargainToolClose(); }> },
};

} // namespace

std::span<const SGamePacketRow> NpcDialogPacketRows()
{
    return kNpcDialogRows;
}

void CGameMode::OnRecvNpcSay(const CPacketView& packet)
{
    npcDialogOpen = 1;
    npcDialogNpcId = packet.U32(4);
    std::string text;
    // The mask keeps the tag at a bar and two hex digits, so a character set of 0x80 would give
    // "|80". That is three characters and a zero, well within the 8-byte buffer.
    if (GetServiceType() == kNpcTaggedService) {
        char tag[8];
        std::snprintf(tag, sizeof tag, "|%02x", CharsetFromLanguage(kNpcTagLanguage) & 0xFF);
        text = tag;
    }
    // The tag is added before the cut and counts toward the limit: with its 3 bytes, 2,047 bytes
    // remain for the packet's text.
    text = CutAtCharacter(text + packet.TrailingText(kNpcTextAt, true), kNpcSayTextBytes);
    m_host.MakeWindow(kNpcSayDialogWnd);
    m_host.SendWindowMsg(kNpcSayDialogWnd, kNpcAddTextMsg, NpcTextValue(text), npcDialogNpcId);
}

void CGameMode::OnRecvNpcNext(std::uint32_t npcId)
{
    npcDialogOpen = 1;
    npcDialogNpcId = npcId;
    // Made here as well, so the message has a window to go to even if no text came before.
    m_host.MakeWindow(kNpcSayDialogWnd);
    m_host.SendWindowMsg(kNpcSayDialogWnd, kNpcShowNextMsg);
}

// With the dialog open the player closes it with its button; the conversation ends then.
void CGameMode::OnRecvNpcClose(std::uint32_t npcId)
{
    // The open flag and the NPC id stay as they are here, because the conversation still runs
    // until the player presses the button.
    if (m_host.HasWindow(kNpcSayDialogWnd)) {
        m_host.SendWindowMsg(kNpcSayDialogWnd, kNpcRemoveButtonMsg);
        m_host.SendWindowMsg(kNpcSayDialogWnd, kNpcShowCloseMsg);
        return;
    }
    // With no dialog to close by hand the conversation ends now, and a choice window that is still
    // open goes with it.
    npcDialogOpen = 0;
    npcDialogNpcId = npcId;
    DeleteWindows({ kNpcSayDialogWnd, kNpcChooseWnd });
}

// The menu is one text with its choices separated by colons. They are sent one by one, followed by
// a message that ends the list and carries the NPC id.
void CGameMode::OnRecvNpcMenu(const CPacketView& packet)
{
    npcDialogOpen = 1;
    const std::string choices = CutAtCharacter(packet.TrailingText(kNpcTextAt, true), kNpcMenuBytes);
    // Deleted before it is made, so choices from an earlier menu do not stay in the list.
    m_host.DeleteWindow(kNpcChooseWnd);
    m_host.MakeWindow(kNpcChooseWnd);
    std::size_t start = 0;
    // For "Yes:No::" the parts are 0 to 3, 4 to 6, an empty one at 7 and another at 8, so two
    // choices are sent. The comparison includes the size because a start just behind the last
    // colon is still a valid place to search from. An empty text sends no choice.
    while (start <= choices.size()) {
        std::size_t end = choices.find(':', start);
        if (end == std::string::npos) {
            end = choices.size();
        }
        if (end > start) {
            const std::string choice = choices.substr(start, end - start);
            // The string lives for one pass of the loop, so its address is good only while this
            // message is handled.
            m_host.SendWindowMsg(kNpcChooseWnd, kNpcAddChoiceMsg, NpcTextValue(choice));
        }
        start = end + 1;
    }
    m_host.SendWindowMsg(kNpcChooseWnd, kNpcChoicesDoneMsg, packet.U32(4));
    // A menu can come without a dialog window, so the button is removed only if there is one.
    if (m_host.HasWindow(kNpcSayDialogWnd)) {
        m_host.SendWindowMsg(kNpcSayDialogWnd, kNpcRemoveButtonMsg);
    }
}

// Opens the choice between buying and selling and closes the shop windows, so none from an earlier
// visit stays open beside it.
void CGameMode::OnRecvShopBuySellChoice(std::uint32_t npcId)
{
    npcDialogOpen = 1;
    m_host.MakeWindow(kNpcChooseSellBuyWnd);
    m_host.SendWindowMsg(kNpcChooseSellBuyWnd, kNpcChoicesDoneMsg, npcId);
    DeleteWindows({ kNpcShopWnd, kNpcPurchaseWnd, kNpcSellWnd });
}

void CGameMode::OnRecvShopGoodsList(const CPacketView& packet)
{
    // The packet carries a whole list, so the old goods go first; without this they would mix with
    // the new ones.
    g_clientState.ClearShopItemLists();
    const std::size_t count = packet.RecordCount(kListHeadBytes, kNpcShopRecordBytes);
    for (std::size_t n = 0; n < count; ++n) {
        // With a 4-byte head the third record (n = 2) starts at 4 + 2 * 13 = 30, which puts its
        // price at 30, its sale price at 34, its type at 38 and its item id at 39.
        const std::size_t at = kListHeadBytes + n * kNpcShopRecordBytes;
        g_clientState.AddShopGoodsFromList(
            NpcGoodsRecord(packet.U32(at + 9), packet.U32(at), packet.U32(at + 4), packet.U8(at + 8)), false);
    }
    RefreshShopWindows(kNpcShopWnd, kNpcPurchaseWnd);
}

// Each window is made, told of new goods and then refreshed. The goods must already be in the
// client state when this is called.
void CGameMode::RefreshShopWindows(int firstWnd, int secondWnd)
{
    for (const int id : { firstWnd, secondWnd }) {
        m_host.MakeWindow(id);
        m_host.SendWindowMsg(id, kNpcNewGoodsMsg);
        m_host.SendWindowMsg(id, kNpcRefreshMsg);
    }
}

void CGameMode::OnRecvShopSellResult(std::uint8_t result)
{
    // Result 0 writes message 54 and result 1 message 57 in the failure colour. Higher results
    // write nothing, but the goods and windows below are cleared for them too.
    if (result <= 1) {
        m_host.SendManagerMsg(kChatShowMsg);
        m_host.AddChatLine(GetMsgString(result == 0 ? 54 : 57), result == 0 ? kNpcNoticeColor : kNpcFailureColor);
    }
    g_clientState.ClearShopItemLists();
    DeleteWindows({ kNpcShopWnd, kNpcSellWnd });
}

void CGameMode::OnRecvMarketGoodsList(const CPacketView& packet)
{
    g_clientState.ClearShopItemLists();
    const std::size_t count = packet.RecordCount(kListHeadBytes, kNpcMarketRecordBytes);
    for (std::size_t n = 0; n < count; ++n) {
        const std::size_t at = kListHeadBytes + n * kNpcMarketRecordBytes;
        // This record has a single price, so it serves as both the price and the sale price.
        const std::uint32_t price = packet.U32(at + 5);
        // The last field is divided as a whole number, so 125 becomes 12.
        g_clientState.AppendShopGoodsFromList(NpcGoodsRecord(packet.U32(at), price, price, packet.U8(at + 4)),
            packet.I32(at + 9), packet.U16(at + 13) / 10);
    }
    RefreshShopWindows(kNpcMarketShopWnd, kNpcMarketPurchaseWnd);
}

void CGameMode::OnRecvBarterGoodsList(const CPacketView& packet)
{
    // Barter goods live in their own manager and not in the shop lists of the client state.
    // Without the manager the windows still open, but nothing is added.
    if (g_BarterMarketItemMgr) {
        g_BarterMarketItemMgr->Clear();
        for (const SBarterMarketEntry& entry : ParseBarterItemList(packet.Bytes())) {
            g_BarterMarketItemMgr->AddMarketItem(entry);
        }
    }
    for (const int id : { CBarterMarketItemMgr::kMarketWindowId, CBarterMarketItemMgr::kPurchaseWindowId }) {
        m_host.MakeWindow(id);
        m_host.SendWindowMsg(id, kNpcRefreshMsg);
    }
}

// The destinations in packet order, empty fields skipped; "cancel" always ends the list.
void CGameMode::OnRecvWarpDestinations(const CPacketView& packet)
{
    // Remade each time, so the destinations of an earlier packet are gone.
    m_host.DeleteWindow(kNpcChooseWarpWnd);
    m_host.MakeWindow(kNpcChooseWarpWnd);
    m_host.SendWindowMsg(kNpcChooseWarpWnd, kNpcWarpSkillMsg, packet.U16(2));
    // The name fields have a fixed width, so field n is found by its position even if the ones
    // before it are empty.
    for (std::size_t n = 0; n < kNpcWarpNameCount; ++n) {
        const std::string name = packet.MapName(4 + n * CPacketView::kMapNameBytes);
        if (!name.empty()) {
            m_host.SendWindowMsg(kNpcChooseWarpWnd, kNpcAddChoiceMsg, NpcTextValue(name));
        }
    }
    // A constant string, so unlike the names above its address stays valid after the call.
    m_host.SendWindowMsg(kNpcChooseWarpWnd, kNpcAddChoiceMsg, reinterpret_cast<std::intptr_t>(kNpcWarpCancel));
}

// Takes the name by value because the filter changes it in place. The filtered name is what is
// stored and shown, and it is stored when the invitation arrives, before the player answers.
void CGameMode::OnRecvPartyInvitation(std::uint32_t partyId, std::string partyName)
{
    if (HasMannerWord(partyName)) {
        FilterMannerWords(partyName);
    }
    g_clientState.m_partyName = partyName;
    m_host.MakeWindow(kNpcJoinPartyAcceptWnd);
    m_host.SendWindowMsg(kNpcJoinPartyAcceptWnd, kNpcPartyInviteMsg, partyId, NpcTextValue(partyName));
}

void CGameMode::OnRecvPartyCreateResult(std::uint8_t result)
{
    // The chat is brought up for every result, even one that has no message.
    m_host.SendManagerMsg(kChatShowMsg);
    const int msg = NpcPartyCreateMsg(result);
    if (msg == 0) {
        return;
    }
    m_host.AddChatLine(GetMsgString(msg), result == 0 ? kNpcNoticeColor : kNpcFailureColor);
    // Only a party that was really created opens the messenger window.
    if (result == 0) {
        m_host.MakeWindow(kMessengerWnd);
    }
}

void CGameMode::OnRecvMarriageProposal(std::uint32_t accountId, std::uint32_t charId, const std::string& name)
{
    ApplyProposal(kNpcCoupleAcceptWnd, kNpcCoupleMsg, accountId, charId, name);
}

void CGameMode::OnRecvAdoptionProposal(std::uint32_t accountId, std::uint32_t charId, const std::string& name)
{
    ApplyProposal(kNpcBabyAcceptWnd, kNpcBabyMsg, accountId, charId, name);
}

// Marriage and adoption share this and the one pair of proposer fields, so a later proposal of
// either kind replaces the ids of an earlier one. The window itself is given only the character id
// and the name.
void CGameMode::ApplyProposal(
    int windowId, int message, std::uint32_t accountId, std::uint32_t charId, const std::string& name)
{
    proposerAccountId = accountId;
    proposerCharId = charId;
    m_host.MakeWindow(windowId);
    m_host.SendWindowMsg(windowId, message, charId, NpcTextValue(name));
}

void CGameMode::OnRecvStarPlaceRequest(std::int8_t choice)
{
    m_host.MakeWindow(kNpcStarPlaceAcceptWnd);
    m_host.SendWindowMsg(kNpcStarPlaceAcceptWnd, kNpcStarPlaceMsg, choice);
}

void CGameMode::OnRecvRefiningOpen()
{
    m_host.MakeWindow(kNpcRefiningWnd);
}

void CGameMode::OnRecvBargainToolClose()
{
    m_host.DeleteWindow(kNpcBargainSaleToolWnd);
}
