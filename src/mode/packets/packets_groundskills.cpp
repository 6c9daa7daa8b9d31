/*
 * Puts skill units on the map's ground and passes later notices on to them. The five appear
 * packets share one path: DecodeSkillUnitAnnouncement tells the form from the id in the bytes,
 * which is why four handlers just forward to the first. ApplySkillUnitAppear then makes a graffiti
 * object with its text, or finds or makes a CSkill and sends it a setup record. Decoding touches
 * no game state, so it works on any packet bytes. The notice and text handlers act only on units
 * the world already holds.
 */
#include "mode/packets/skillunitannouncement.h"

#include "actor/actormsg.h"
#include "actor/actorrecords.h"
#include "actor/skill.h"
#include "gamedata/serverlistlimits.h"
#include "mode/game/actorfactory.h"
#include "mode/game/gamemode.h"
#include "mode/packets/gamepackettable.h"
#include "mode/packets/packetview.h"
#include "state/clientstate.h"
#include "world/world.h"

#include <memory>
#include <utility>

namespace {

constexpr std::int32_t kGraffitiKind = 176;
constexpr std::size_t kGraffitiTextBytes = 80;
constexpr std::size_t kUnitTextBytes = 21;
// Display jobs of the units that a notice reveals.
constexpr int kRevealedUnitFirst = 139;
constexpr int kRevealedUnitLast = 153;

const SGamePacketRow kGroundSkillRows[] = {
    { 0x011F, [](CGameMode& mode, const CPacketView& packet) { mode.OnRecvSkillUnitAppear(packet); } },
    { 0x01C9, [](CGameMode& mode, const CPacketView& packet) { mode.OnRecvSkillUnitAppearWithText(packet); } },
    { 0x08C7, [](CGameMode& mode, const CPacketView& packet) { mode.OnRecvSkillUnitAppearV2(packet); } },
    { 0x099F, [](CGameMode& mode, const CPacketView& packet) { mode.OnRecvSkillUnitAppearV3(packet); } },
    { 0x09CA, [](CGameMode& mode, const CPacketView& packet) { mode.OnRecvSkillUnitAppearV4(packet); } },
    { 0x01AC, [](CGameMode& mode, const CPacketView& packet) { mode.OnRecvSkillUnitNotice(packet.U32(2)); } },
    { 0x0191,
        [](CGameMode& mode, const CPacketView& packet) {
            mode.OnRecvSkillUnitText(packet.U32(2), packet.Text(6, kUnitTextBytes));
        } },
};

// The fields the two fixed forms share.
SSkillUnitAnnouncement ReadFixedUnit(const CPacketView& packet)
{
    // Range, flag and extra are not read here, so they keep the defaults of
    // SSkillUnitAnnouncement.
    SSkillUnitAnnouncement unit;
    unit.packetId = packet.U16(0);
    unit.unitId = packet.U32(2);
    unit.creatorId = packet.U32(6);
    unit.cellX = packet.I16(10);
    unit.cellY = packet.I16(12);
    unit.kind = packet.U8(14);
    return unit;
}

// The variable forms: the kind is a byte in the first and a 32-bit word after it, which moves
// the range and flag bytes on; a graffiti's text fills the rest.
std::optional<SSkillUnitAnnouncement> ReadVariableUnit(const CPacketView& packet, bool wideKind, bool extra)
{
    SSkillUnitAnnouncement unit;
    unit.packetId = packet.U16(0);
    unit.unitId = packet.U32(4);
    unit.creatorId = packet.U32(8);
    unit.cellX = packet.I16(12);
    unit.cellY = packet.I16(14);
    unit.kind = wideKind ? packet.I32(16) : packet.U8(16);
    // The kind starts at 16. A byte puts range at 17, flag at 18 and text at 19; a 32-bit word
    // puts them at 20, 21 and 22. With the extra byte at 22, the text starts at 23.
    const std::size_t after = wideKind ? 20 : 17;
    unit.range = packet.I8(after);
    unit.flag = packet.U8(after + 1);
    if (extra) {
        unit.extra = packet.U8(after + 2);
    }
    const std::size_t textAt = after + (extra ? 3 : 2);
    if (unit.kind == kGraffitiKind) {
        // A graffiti without a single text byte is given up as a whole: the empty result makes
        // OnRecvSkillUnitAppear do nothing.
        if (packet.Size() <= textAt) {
            return std::nullopt;
        }
        unit.graffiti = true;
        unit.text = packet.TrailingText(textAt, true);
    }
    return unit;
}

// The bounds are inclusive. Left out are kinds below 45, 1000 itself, 3999 to 20020, and those
// above 31999.
bool InNpcJobRanges(std::int32_t kind)
{
    return (kind >= 45 && kind <= 999) || (kind >= 1001 && kind <= 3998) || (kind >= 20021 && kind <= 31999);
}

} // namespace

// The result is empty for a packet id without a case and for a variable-form graffiti that has no
// text.
std::optional<SSkillUnitAnnouncement> DecodeSkillUnitAnnouncement(std::span<const std::uint8_t> bytes)
{
    const CPacketView packet(bytes);
    switch (packet.U16(0)) {
    case 0x011F:
        return ReadFixedUnit(packet);
    case 0x01C9: {
        SSkillUnitAnnouncement unit = ReadFixedUnit(packet);
        // This form marks a graffiti by the byte at 16, not by the kind as the variable forms do.
        // With another value there it stays an ordinary unit.
        if (packet.U8(16) == 1) {
            unit.graffiti = true;
            unit.text = packet.Text(17, kGraffitiTextBytes);
        }
        return unit;
    }
    case 0x08C7:
        return ReadVariableUnit(packet, false, false);
    case 0x099F:
        return ReadVariableUnit(packet, true, false);
    case 0x09CA:
        return ReadVariableUnit(packet, true, true);
    default:
        return std::nullopt;
    }
}

// Decides only whether a unit the world does not know yet may be made; a known unit is set up
// whatever its kind. Kind 1000 passes for 0x08C7 but not for 0x099F, whose kinds must lie in the
// job ranges.
bool IsMadeSkillUnitKind(std::uint16_t packetId, std::int32_t kind)
{
    if (packetId == 0x099F || packetId == 0x09CA) {
        return InNpcJobRanges(kind);
    }
    return kind >= 45;
}

std::span<const SGamePacketRow> GroundSkillPacketRows()
{
    return kGroundSkillRows;
}

// The stored copies the replay start hands over stay as they were: the flag that the fixed
// forms lack is set in the decoded announcement, never in the bytes.
void CGameMode::OnRecvSkillUnitAppear(const CPacketView& packet)
{
    if (const auto unit = DecodeSkillUnitAnnouncement(packet.Bytes())) {
        ApplySkillUnitAppear(*unit);
    }
}

void CGameMode::OnRecvSkillUnitAppearWithText(const CPacketView& packet)
{
    OnRecvSkillUnitAppear(packet);
}

void CGameMode::OnRecvSkillUnitAppearV2(const CPacketView& packet)
{
    OnRecvSkillUnitAppear(packet);
}

void CGameMode::OnRecvSkillUnitAppearV3(const CPacketView& packet)
{
    OnRecvSkillUnitAppear(packet);
}

void CGameMode::OnRecvSkillUnitAppearV4(const CPacketView& packet)
{
    OnRecvSkillUnitAppear(packet);
}

// Uses m_world without a test, so callers must have checked it, as ApplySkillUnitAppear does at
// its start.
bool CGameMode::HasRoomForGroundSkill()
{
    return HasGroundRoom(m_world->Skills().size(), kMaxGroundSkillUnits, m_groundSkillsFullReported, "skill objects");
}

void CGameMode::ApplySkillUnitAppear(const SSkillUnitAnnouncement& unit)
{
    if (!m_world) {
        return;
    }
    const SSkillUnitFactory& factory = SkillUnitFactory();
    if (unit.graffiti) {
        // A graffiti is not looked up by id, so each announcement that finds room asks the factory
        // for a new object.
        if (!HasRoomForGroundSkill()) {
            return;
        }
        // The factory entry may be unset or may return null; in both cases nothing joins the
        // world.
        std::unique_ptr<CSkill> made = factory.createGraffiti ? factory.createGraffiti() : nullptr;
        if (!made) {
            return;
        }
        made->m_gid = static_cast<std::int32_t>(unit.unitId);
        CGameObject* graffiti = m_world->AddSkill(std::move(made));
        graffiti->SendMsg(nullptr, AMSG_EFFECT_OWNER, static_cast<std::intptr_t>(unit.unitId), 0, 0, 0);
        // The object copies the text during the call.
        graffiti->SendMsg(nullptr, AMSG_EFFECT_OBJ_117, ToArg(unit.text.c_str()), unit.cellX, unit.cellY, 0);
        return;
    }
    SGroundSkillSetup setup;
    setup.unitId = unit.unitId;
    setup.creatorId = unit.creatorId;
    setup.kind = unit.kind;
    setup.cellX = unit.cellX;
    setup.cellY = unit.cellY;
    setup.visible = unit.flag;
    setup.range = unit.range;
    setup.extra = unit.extra;
    // Recorded before the unit is looked up, so the mark is kept even if no object is made below.
    // The set is held to the same bound as the objects. A zero flag takes the id out only when
    // someone else created the unit; the player's own units keep an earlier mark.
    if (unit.flag != 0) {
        if (m_flaggedUnits.size() < kMaxGroundSkillUnits) {
            m_flaggedUnits.insert(unit.unitId);
        }
    } else if (unit.creatorId != static_cast<std::uint32_t>(g_clientState.m_accountId)) {
        m_flaggedUnits.erase(unit.unitId);
    }
    // An object that is not a CSkill counts as not found, just like an unknown id.
    auto* skill = dynamic_cast<CSkill*>(m_world->GetSkillByAID(unit.unitId));
    if (!skill) {
        // The room check stands last because it can print its one-time report; a kind that is
        // never made must not trigger it.
        if (!IsMadeSkillUnitKind(unit.packetId, unit.kind) || !factory.createSkill || !HasRoomForGroundSkill()) {
            return;
        }
        std::unique_ptr<CSkill> made = factory.createSkill();
        if (!made) {
            return;
        }
        made->m_gid = static_cast<std::int32_t>(unit.unitId);
        made->m_unitId = static_cast<std::int32_t>(unit.unitId);
        skill = static_cast<CSkill*>(m_world->AddSkill(std::move(made)));
    }
    // Reached for found and new units alike. The creator is stored before the message, so the
    // unit's handler can already read it; the setup record lives on this stack frame and ends with
    // the call.
    skill->m_creatorId = unit.creatorId;
    skill->SendMsg(nullptr, AMSG_EFFECT_OBJ_45, ToArg(&setup), 0, 0, 0);
}

void CGameMode::OnRecvSkillUnitNotice(std::uint32_t unitId)
{
    // A cast from null gives null, so a missing world, an unknown id and an object that is no
    // CGameActor all end at the one test below.
    auto* skill = dynamic_cast<CGameActor*>(m_world ? m_world->GetSkillByAID(unitId) : nullptr);
    if (!skill) {
        return;
    }
    const int job = skill->GetDisplayJob();
    // Both ends count: jobs 139 and 153 are revealed, 138 and 154 are not.
    if (job >= kRevealedUnitFirst && job <= kRevealedUnitLast) {
        skill->SendMsg(nullptr, AMSG_EFFECT_OBJ_119, 0, 0, 0, 0);
    }
}

// The text is handed over as a terminated copy of its 21-byte field.
void CGameMode::OnRecvSkillUnitText(std::uint32_t unitId, std::string text)
{
    // The text is a by-value parameter, so the pointer sent to the unit is good only until this
    // handler returns.
    if (CGameObject* skill = m_world ? m_world->GetSkillByAID(unitId) : nullptr) {
        skill->SendMsg(nullptr, AMSG_CHAT_BALLOON, ToArg(text.c_str()), 0, 0, 0);
    }
}
