// The member records of the replay snapshot, the empty section and the packets a recording
// opens with.
#include "state/clientstate.h"

#include "nlib/replayblock.h"
#include "state/replayfield.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

namespace {

// Turns client state into the bytes of a recording. Members are written as tagged blocks between a
// begin and an end tag, and one field table drives both writing and reading, so the two directions
// agree on tags and members. The skill list and state packets are laid out by hand instead, in
// little-endian order, and are written here but not read back.
constexpr std::uint16_t kMemberBegin = 251;
// Member names and map names pass a zeroed buffer of this size.
constexpr std::uint16_t kMemberTextBuffer = 260;

using MemberField = SReplayField<SMemberInfo>;
constexpr auto kBufferedText = EReplayFieldKind::BufferedText;
// In the order they are written. The level and the rest of the record are not stored.
constexpr MemberField kMemberFields[] = {
    MakeReplayField<SMemberInfo>(253, EReplayFieldKind::Integer, [](auto& m) -> auto& { return m.m_valid; }),
    MakeReplayField<SMemberInfo>(254, EReplayFieldKind::Integer, [](auto& m) -> auto& { return m.m_aid; }),
    MakeReplayField<SMemberInfo>(255, EReplayFieldKind::Integer, [](auto& m) -> auto& { return m.m_gid; }),
    MakeReplayField<SMemberInfo>(258, EReplayFieldKind::Integer, [](auto& m) -> auto& { return m.m_role; }),
    MakeReplayField<SMemberInfo>(259, EReplayFieldKind::Integer, [](auto& m) -> auto& { return m.m_isOffline; }),
    MakeReplayField<SMemberInfo>(260, EReplayFieldKind::Integer, [](auto& m) -> auto& { return m.m_job; }),
    MakeReplayField<SMemberInfo>(256, kBufferedText, [](auto& m) -> auto& { return m.m_name; }, kMemberTextBuffer),
    MakeReplayField<SMemberInfo>(257, kBufferedText, [](auto& m) -> auto& { return m.m_mapName; }, kMemberTextBuffer),
};

// Writes the low bytes first and drops what does not fit: 70000 in 2 bytes becomes 70 11 in hex,
// which reads back as 4464. At most 4 bytes can be asked for, as a larger shift of a 32-bit value
// is undefined.
void Put(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

constexpr std::uint16_t kOwnSkillListPacket = 0x010F;
constexpr std::uint16_t kHomunSkillListPacket = 0x0235;
constexpr std::uint16_t kMercSkillListPacket = 0x029D;
// The sum of the record's parts: 2 + 4 + 2 + 2 + 2 + 24 + 1. It has to change together with the
// writing loop, because the packet length is computed from it.
constexpr std::size_t kSkillRecordBytes = 37;
constexpr std::size_t kSkillNameField = 24;
constexpr std::size_t kSkillListHeader = 4;
// The packet length is a 16-bit field that counts the header too. 65531 / 37 gives 1771 records,
// or 65531 bytes in all; one more would not fit.
constexpr std::size_t kMaxSkillRecords = (0xFFFF - kSkillListHeader) / kSkillRecordBytes;

constexpr std::uint16_t kStatePacket = 0x0983;
constexpr std::uint16_t kReplayStateId = 673;
constexpr std::uint32_t kReplayStateTime = 9999;
constexpr int kStatePacketPadding = 8;

} // namespace

std::vector<std::uint8_t> CClientState::EncodeReplayMember(const SMemberInfo& member)
{
    std::vector<std::uint8_t> out;
    MakeReplayBlock(out, kMemberBegin, {});
    WriteReplayFields<SMemberInfo>(out, kMemberFields, member);
    // The end tag is the begin tag plus 1, here 252, so that number cannot serve as a field tag.
    MakeReplayBlock(out, kMemberBegin + 1, {});
    return out;
}

int CClientState::DecodeReplayMember(std::span<const std::uint8_t> bytes, SMemberInfo& member)
{
    // Matches blocks by tag through the same table that EncodeReplayMember writes from.
    return ReplayReadResult(ReadReplaySection(bytes, kMemberBegin,
        [&](std::uint16_t tag, auto payload) { ApplyReplayFields<SMemberInfo>(kMemberFields, member, tag, payload); }));
}

std::vector<std::uint8_t> CClientState::EncodeReplayMemberList(const std::list<SMemberInfo>& members)
{
    std::vector<std::uint8_t> out;
    // Records simply follow one another with no count in front; their begin and end tags mark
    // where each starts and stops.
    for (const SMemberInfo& member : members) {
        const std::vector<std::uint8_t> record = EncodeReplayMember(member);
        out.insert(out.end(), record.begin(), record.end());
    }
    return out;
}

void CClientState::ReadReplayMemberList(
    std::span<const std::uint8_t> payload, std::list<SMemberInfo>& members, std::size_t bound)
{
    // The list is not emptied here, so a caller that wants just the recorded members has to clear
    // it first.
    ReadReplayRecords<SMemberInfo>(payload, DecodeReplayMember,
        [&](SMemberInfo&& member) { return AppendBelowBound(members, std::move(member), bound); });
}

std::vector<std::uint8_t> CClientState::MakeReplayEmptySection()
{
    return {};
}

int CClientState::ReadReplayEmptySection(std::span<const std::uint8_t>)
{
    return 0;
}

std::vector<std::uint8_t> CClientState::MakeReplaySkillListPacket(int packetId) const
{
    // The packet id picks the list, and an unknown id gives an empty vector instead of a packet.
    const std::list<SSkillInfo>* list = packetId == kOwnSkillListPacket ? &m_skillInfoList
        : packetId == kHomunSkillListPacket                           ? &m_homunSkillList
        : packetId == kMercSkillListPacket                            ? &m_mercSkillList
                                                                      : nullptr;
    if (!list) {
        return {};
    }
    std::size_t count = list->size();
    if (count > kMaxSkillRecords) {
        // The flag is shared by all three lists and lasts for the whole run, so the message
        // appears once.
        static bool logged = false;
        if (!logged) {
            logged = true;
            std::fprintf(stderr, "skill list packet 0x%04X: %zu skills, only %zu recorded\n",
                static_cast<unsigned>(packetId), count, kMaxSkillRecords);
        }
        count = kMaxSkillRecords;
    }
    std::vector<std::uint8_t> out;
    out.reserve(kSkillListHeader + kSkillRecordBytes * count);
    Put(out, static_cast<std::uint32_t>(packetId), 2);
    // The length includes the 4 header bytes: 3 skills give 4 + 3 * 37 = 115.
    Put(out, static_cast<std::uint32_t>(kSkillListHeader + kSkillRecordBytes * count), 2);
    auto skill = list->begin();
    for (std::size_t n = 0; n < count; ++n, ++skill) {
        Put(out, static_cast<std::uint32_t>(skill->m_skillId), 2);
        Put(out, static_cast<std::uint32_t>(skill->m_type), 4);
        Put(out, static_cast<std::uint32_t>(skill->m_level), 2);
        Put(out, static_cast<std::uint32_t>(skill->m_spCost), 2);
        Put(out, static_cast<std::uint32_t>(skill->m_range), 2);
        std::array<std::uint8_t, kSkillNameField> name {};
        std::memcpy(name.data(), skill->m_idName.data(), std::min(skill->m_idName.size(), name.size()));
        // A name of 24 bytes or more would fill the field, so the last byte is forced to null and
        // at most 23 bytes of text remain.
        name.back() = 0;
        out.insert(out.end(), name.begin(), name.end());
        out.push_back(skill->m_upgradable != 0 ? 1 : 0);
    }
    return out;
}

std::vector<std::uint8_t> CClientState::MakeReplayStatePacket() const
{
    std::vector<std::uint8_t> out;
    // The packet is 29 bytes long and, unlike the skill lists, carries no length field.
    Put(out, kStatePacket, 2);
    Put(out, kReplayStateId, 2);
    Put(out, static_cast<std::uint32_t>(m_accountId), 4);
    Put(out, 1, 1);
    Put(out, kReplayStateTime, 4);
    Put(out, kReplayStateTime, 4);
    Put(out, static_cast<std::uint32_t>(m_equipState), 4);
    // Put takes a 32-bit value, so the 8 padding bytes are written in two halves.
    Put(out, 0, kStatePacketPadding / 2);
    Put(out, 0, kStatePacketPadding / 2);
    return out;
}
