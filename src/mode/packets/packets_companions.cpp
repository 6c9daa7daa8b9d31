/*
 * Applies server packets about the player's pet, homunculus, mercenary and elemental to the
 * records in g_clientState. Handlers typically store the new value, take the display job from the
 * actor if it is in view, and refresh the matching window or the gauge over the actor. The state
 * packets carry a kind and the parameter packets a code that selects which field the value belongs
 * to. The actor may be missing at any time, so the records are mostly updated without it. The feed
 * result relies on hunger values that an earlier pet state packet left behind.
 */
#include "mode/game/gamemode.h"

#include "actor/actormsg.h"
#include "actor/gameactor.h"
#include "appmode/modemsg.h"
#include "gamedata/formatmsg.h"
#include "gamedata/iteminfo.h"
#include "gamedata/msgstringtable.h"
#include "mode/game/gamemodehost.h"
#include "mode/game/handlerwindows.h"
#include "mode/packets/gamepackettable.h"
#include "mode/packets/packetview.h"
#include "state/clientstate.h"
#include "ui/window/uiwindow.h"

#include <cstdint>
#include <string>
#include <utility>

namespace {

constexpr std::uint8_t kCompanionPetKind = 7;
constexpr int kCompanionPetInfoWnd = 88;
constexpr int kCompanionEggListWnd = 90;
constexpr int kCompanionItemWnd = 8;
constexpr int kCompanionHomunInfoWnd = 113;
constexpr int kCompanionHungryMsg = 1188;
constexpr std::uint32_t kCompanionHungryColor = 0x3232FF;
constexpr int kCompanionHungryFirstJob = 4050;
constexpr int kCompanionHungryLastJob = 4052;
constexpr int kCompanionHungryIntimacy = 100;
constexpr int kCompanionHungryHunger = 30;
constexpr std::uint16_t kCompanionPetFeedPacket = 0x01A3;
constexpr int kCompanionPetFedMsg = 2578;
constexpr int kCompanionHomunFedMsg = 3281;
constexpr int kCompanionFeedFailedMsg = 591;
constexpr std::uint32_t kCompanionFedColor = 0xFFFF64;
constexpr std::uint32_t kCompanionFeedFailedColor = 0x1E1EF5;
constexpr int kCompanionHomunRestAction = 29;
constexpr int kCompanionHomunRefusedEmotion = 4;

// Both feed results share one handler, which tells pet from homunculus by the packet id. The
// homunculus state starts its fields at byte 3, one later than the pet state.
const SGamePacketRow kCompanionRows[] = {
    { 0x01A4, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvPetState(p.I8(2), p.U32(3), p.I32(7)); } },
    { 0x01A3, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvFeedResult(p.Id(), p.U8(2), p.I32(3)); } },
    { 0x022F, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvFeedResult(p.Id(), p.U8(2), p.I32(3)); } },
    { 0x0230, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvHomunState(p.I8(3), p.U32(4), p.I32(8)); } },
    { 0x07DB, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvHomunParameter(p.I16(2), p.I32(4)); } },
    { 0x029B, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvMercenaryInfo(p); } },
    { 0x02A2, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvMercenaryParameter(p.I16(2), p.I32(4)); } },
    { 0x081D, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvElementalInfo(p); } },
    { 0x081E, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvElementalParameter(p.U16(2), p.I32(4)); } },
};

// The message carries no numbers; it just tells the actor that the gauge is due. Null is accepted,
// so callers can pass the result of ViewedActor directly.
void SendCompanionGauge(CGameActor* actor)
{
    if (actor) {
        actor->SendMsg(nullptr, AMSG_HP_BAR, 0, 0, 0, 0);
    }
}

} // namespace

std::span<const SGamePacketRow> CompanionPacketRows()
{
    return kCompanionRows;
}

// Does nothing for a window that is not open, so handlers need not check first.
void CGameMode::InvalidateWindow(int windowId)
{
    if (UIWindow* window = m_host.GetWindow(windowId)) {
        window->Invalidate();
    }
}

// Returns the window even if it has no pet texts to update, and null if it is closed, so the
// caller can redraw it without a second lookup.
UIWindow* CGameMode::RefreshPetInfoTexts()
{
    UIWindow* window = m_host.GetWindow(kCompanionPetInfoWnd);
    if (auto* texts = dynamic_cast<IPetTextsDisplay*>(window)) {
        texts->UpdatePetTexts();
    }
    return window;
}

// The kind selects the meaning of value: 0 makes petId the own pet, 1 is intimacy, 2 hunger, 3
// accessory, 4 an entry state and 6 the egg. Other kinds leave just the last state value behind.
void CGameMode::OnRecvPetState(std::int8_t kind, std::uint32_t petId, std::int32_t value)
{
    SPetInfo& pet = g_clientState.m_petInfo;
    CGameActor* actor = ViewedActor(petId);
    // Whatever its kind, the packet's value is kept as the pet's last state value, which the
    // replay snapshot records.
    g_clientState.m_pet.m_stateValue = value;
    switch (kind) {
    case 0:
        g_clientState.m_petAid = static_cast<int>(petId);
        if (actor) {
            pet.job = actor->GetDisplayJob();
            SendCompanionGauge(actor);
            actor->m_companionKind = kCompanionPetKind;
        }
        break;
    case 1: {
        pet.intimacy = value;
        if (actor) {
            pet.job = actor->GetDisplayJob();
        }
        if (UIWindow* window = RefreshPetInfoTexts()) {
            window->Invalidate();
        }
        const int ownJob = g_clientState.GetDisplayJob();
        // The hunger compared here is the one stored by the last packet of kind 2. With a job from
        // 4050 to 4052, intimacy 99 and hunger 29 write the line; intimacy 100 or hunger 30 do
        // not.
        if (ownJob >= kCompanionHungryFirstJob && ownJob <= kCompanionHungryLastJob && value < kCompanionHungryIntimacy
            && pet.hunger < kCompanionHungryHunger) {
            m_host.AddChatLineOfKind(GetMsgString(kCompanionHungryMsg), kCompanionHungryColor, 0);
        }
        break;
    }
    case 2:
        // The old value must be saved before it is overwritten: OnRecvFeedResult picks the pet's
        // reaction by the hunger before the meal.
        pet.previousHunger = pet.hunger;
        pet.hunger = value;
        if (actor) {
            pet.job = actor->GetDisplayJob();
            SendCompanionGauge(actor);
        }
        InvalidateWindow(kCompanionPetInfoWnd);
        break;
    case 3:
        // The look cannot change without an actor, and the stored accessory stays as it was too.
        if (!actor) {
            break;
        }
        // A nonzero accessory switches the actor to a different act; 0 takes it off by restoring
        // the body of its display job.
        if (value != 0) {
            actor->SetActName(g_clientState.GetPetAccActName(value));
            pet.accessory = value;
        } else {
            pet.accessory = 0;
            actor->SetBody(actor->GetDisplayJob());
        }
        // The packet may concern another player's pet, for which the own info window needs no
        // redraw.
        if (petId == static_cast<std::uint32_t>(g_clientState.m_petAid)) {
            InvalidateWindow(kCompanionPetInfoWnd);
        }
        break;
    case 4:
        if (actor) {
            actor->SetEntryState(value);
            actor->SetAction(0, 1);
        }
        break;
    case 6: ApplyPetEgg(value); break;
    default: break;
    }
}

// Value 1 takes the selected egg into use and value 0 puts it back; other values are ignored. The
// egg's item index, kept in the pet record, links the two.
void CGameMode::ApplyPetEgg(std::int32_t value)
{
    SPetInfo& pet = g_clientState.m_petInfo;
    if (value == 1) {
        // The selection exists just in the egg list window, so without that window there is no egg
        // to mark.
        auto* eggList = dynamic_cast<IPetEggSelection*>(m_host.GetWindow(kCompanionEggListWnd));
        if (!eggList) {
            return;
        }
        SItemInfo egg;
        if (eggList->GetSelectedEgg(egg)) {
            // For an egg, m_isDamaged serves as the in-use mark: set here and cleared when the egg
            // is put back.
            egg.m_isDamaged = 1;
            g_clientState.UpdateInventoryItem(egg, true);
            // Remembered so that value 0 can find the same item again.
            pet.eggItemIndex = egg.m_index;
        }
        InvalidateWindow(kCompanionItemWnd);
        // The selection is read from this window, so it may be deleted only after that.
        m_host.DeleteWindow(kCompanionEggListWnd);
    } else if (value == 0) {
        // With no egg held there is nothing to store back: storing the empty record would add
        // a ghost item to the inventory.
        SItemInfo egg = g_clientState.GetItemByIndex(pet.eggItemIndex);
        if (egg.m_index != 0) {
            egg.m_isDamaged = 0;
            g_clientState.UpdateInventoryItem(egg, true);
        }
        // With both fields at -1 the record stands for no pet, which OnRecvFeedResult checks
        // through the job.
        pet.eggItemIndex = -1;
        pet.job = -1;
        InvalidateWindow(kCompanionItemWnd);
        m_host.DeleteWindow(kCompanionPetInfoWnd);
    }
}

// A result of 0 is a failure and ends after the message; anything else is a success. The food item
// is built from its id just to obtain its name.
void CGameMode::OnRecvFeedResult(std::uint16_t packetId, std::uint8_t result, std::int32_t foodId)
{
    SItemInfo food;
    food.SetItemId(foodId);
    const bool pet = packetId == kCompanionPetFeedPacket;
    if (result == 0) {
        const std::string text = FormatMsg(kCompanionFeedFailedMsg, food.GetFullName());
        m_host.AddChatLineOfKind(text, kCompanionFeedFailedColor, 0);
        m_host.AddSecondChatLine(text, kCompanionFeedFailedColor);
        if (!pet) {
            // A homunculus in view shows emotion 4 on a failed feeding; a pet shows nothing.
            if (CGameActor* homun = ViewedActor(static_cast<std::uint32_t>(g_clientState.m_homun.m_id))) {
                homun->SendMsg(nullptr, AMSG_EMOTION, kCompanionHomunRefusedEmotion, 0, 0, 0);
            }
        }
        return;
    }
    // Read from the inventory as it stands now, for the amount shown in the success line.
    const int held = g_clientState.FindItemByItemId(foodId, false).m_count;
    if (pet) {
        const SPetInfo& info = g_clientState.m_petInfo;
        const int intimacyBand = CClientState::GetPercentBandOf1000(info.intimacy);
        // Uses the hunger before the last change, while the intimacy above is the current one.
        const int hungerBand = CClientState::GetPercentBand(info.previousHunger);
        // Without a pet (job -1) its talk table has no row: the neutral answer asks for nothing.
        const int talk = info.job == -1 ? -1 : g_clientState.GetPetTalkCode(info.job, 0, hungerBand);
        // Two requests go out in order: the first from the pet's talk table, the second from the
        // table of hunger and intimacy bands.
        SendMsg(GMSG_REQ_PET_EMOTION, talk);
        SendMsg(GMSG_REQ_PET_EMOTION, g_clientState.GetCubeTableValue(hungerBand, intimacyBand, 0));
        m_host.AddChatLineOfKind(FormatMsg(kCompanionPetFedMsg, food.GetBaseName(), held), kCompanionFedColor, 0);
    } else {
        g_clientState.m_companionAi.homunPendingAction = kCompanionHomunRestAction;
        m_host.AddChatLineOfKind(FormatMsg(kCompanionHomunFedMsg, food.GetBaseName(), held), kCompanionFedColor, 0);
    }
}

// Kind 0 sets the own homunculus, 1 is intimacy, 2 hunger, and 3 a value kept just while the actor
// is in view. Other kinds change nothing.
void CGameMode::OnRecvHomunState(std::int8_t kind, std::uint32_t homunId, std::int32_t value)
{
    SHomunInfo& homun = g_clientState.m_homunInfo;
    CGameActor* actor = ViewedActor(homunId);
    switch (kind) {
    case 0:
        g_clientState.m_homun.m_id = static_cast<int>(homunId);
        if (actor) {
            // The flag waits for an actor in view, while the id above is kept in either case.
            g_clientState.m_hasHomun = true;
            homun.job = actor->GetDisplayJob();
        }
        break;
    case 1:
    case 2:
        if (kind == 1) {
            homun.intimacy = value;
        } else {
            homun.hunger = value;
            g_clientState.RefreshHomunInfoWnd();
        }
        if (actor) {
            homun.job = actor->GetDisplayJob();
        }
        InvalidateWindow(kCompanionHomunInfoWnd);
        break;
    case 3:
        if (!actor) {
            break;
        }
        g_clientState.m_homun.m_fourthValue = value;
        // Just 0 changes the look, by restoring the body of the display job; other values are
        // stored without touching the actor.
        if (value == 0) {
            actor->SetBody(actor->GetDisplayJob());
        }
        if (g_clientState.IsOwnUnitType8Id(static_cast<int>(homunId))) {
            InvalidateWindow(kCompanionHomunInfoWnd);
        }
        break;
    default: break;
    }
}

void CGameMode::OnRecvHomunParameter(std::int16_t code, std::int32_t value)
{
    SHomunInfo& homun = g_clientState.m_homunInfo;
    // Code 5 is hp, 7 is sp and 1 is exp. Any other code gives null, and the value is not stored.
    std::int32_t* field = code == 5 ? &homun.hp : code == 7 ? &homun.sp : code == 1 ? &homun.exp : nullptr;
    if (field) {
        *field = value;
        g_clientState.RefreshHomunInfoWnd();
    }
    g_clientState.RefreshHomunInfoWnd();
}

// Fills the whole mercenary record from fixed offsets and turns on m_hasMerc, without which
// OnRecvMercenaryParameter ignores its packets.
void CGameMode::OnRecvMercenaryInfo(const CPacketView& packet)
{
    SMercInfo& merc = g_clientState.m_mercInfo;
    // Emptied so that skills of an earlier mercenary do not stay in the list.
    g_clientState.m_mercSkillList.clear();
    const std::uint32_t id = packet.U32(2);
    g_clientState.m_merc.m_id = static_cast<int>(id);
    g_clientState.m_hasMerc = true;
    if (CGameActor* actor = ViewedActor(id)) {
        merc.job = actor->GetDisplayJob();
    }
    merc.name.Set(packet.Name(22));
    for (std::size_t n = 0; n < merc.stats.size(); ++n) {
        // The stats are 16-bit values from byte 6 on: index 7 is read at byte 20, directly before
        // the name at 22. More than eight would run into the name.
        merc.stats[n] = packet.I16(6 + 2 * n);
    }
    merc.level = packet.I16(46);
    // The order in the packet is hp, maxHp, sp, maxSp at 48, 52, 56 and 60, so each offset is
    // paired with its field here.
    for (const auto& [field, offset] : { std::pair { &merc.hp, 48 }, std::pair { &merc.sp, 56 },
             std::pair { &merc.maxHp, 52 }, std::pair { &merc.maxSp, 60 } }) {
        *field = packet.I32(static_cast<std::size_t>(offset));
        g_clientState.RefreshMerInfoWnd();
    }
    merc.faith = packet.I16(68);
    merc.summonCount = packet.I32(70);
    merc.killCount = packet.I32(74);
    g_clientState.m_companionAi.attackRange[1] = packet.I16(78);
    merc.contractEnd = packet.U32(64);
}

void CGameMode::OnRecvMercenaryParameter(std::int16_t code, std::int32_t value)
{
    if (!g_clientState.m_hasMerc) {
        return;
    }
    SMercInfo& merc = g_clientState.m_mercInfo;
    std::int32_t* field = nullptr;
    switch (code) {
    case 5: field = &merc.hp; break;
    case 6: field = &merc.maxHp; break;
    case 7: field = &merc.sp; break;
    case 8: field = &merc.maxSp; break;
    // The stat codes do not follow the array order: 41, 49, 165 and 53 select indexes 0, 2, 6 and
    // 7. The other stats change just through a full info packet.
    case 41: field = &merc.stats[0]; break;
    case 49: field = &merc.stats[2]; break;
    case 165: field = &merc.stats[6]; break;
    case 53: field = &merc.stats[7]; break;
    case 189: field = &merc.killCount; break;
    case 190: field = &merc.faith; break;
    default: break;
    }
    if (field) {
        *field = value;
    }
    // Sent for unknown codes as well, although nothing was stored then.
    g_clientState.RefreshMerInfoWnd();
}

// Stores the id first, as it is needed to find the actor whose gauge is updated once the values
// are in place.
void CGameMode::OnRecvElementalInfo(const CPacketView& packet)
{
    SElementalInfo& elemental = g_clientState.m_elementalInfo;
    elemental.id = packet.I32(2);
    elemental.hp = packet.I32(6);
    elemental.maxHp = packet.I32(10);
    elemental.sp = packet.I32(14);
    elemental.maxSp = packet.I32(18);
    SendCompanionGauge(ViewedActor(static_cast<std::uint32_t>(elemental.id)));
}

void CGameMode::OnRecvElementalParameter(std::uint16_t code, std::int32_t value)
{
    SElementalInfo& elemental = g_clientState.m_elementalInfo;
    // An id of -1 means there is no elemental, so late parameters are dropped.
    if (elemental.id == -1) {
        return;
    }
    switch (code) {
    case 5: elemental.hp = value; break;
    case 6: elemental.maxHp = value; break;
    case 7: elemental.sp = value; break;
    case 8: elemental.maxSp = value; break;
    default: break;
    }
    // Comes after the store so that the gauge message follows the new value; an unknown code sends
    // it too.
    SendCompanionGauge(ViewedActor(static_cast<std::uint32_t>(elemental.id)));
}
