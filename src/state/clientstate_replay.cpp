// The member records of the replay snapshot, the empty section and the packets a recording
// opens with.
#include "state/clientstate.h"

#include "nlib/replayblock.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

namespace {

constexpr std::uint16_t kMemberBegin = 251;
constexpr std::uint16_t kMemberName = 256;
constexpr std::uint16_t kMemberMap = 257;
// Texts pass a zeroed buffer of this size, so at most one byte less survives.
constexpr std::size_t kMemberTextBuffer = 260;

struct SMemberIntField {
    std::uint16_t tag;
    int SMemberInfo::*member;
};
// In the order they are written, between the begin block and the two texts.
constexpr SMemberIntField kMemberIntFields[] = {
    { 253, &SMemberInfo::m_valid },
    { 254, &SMemberInfo::m_aid },
    { 255, &SMemberInfo::m_gid },
    { 258, &SMemberInfo::m_role },
    { 259, &SMemberInfo::m_isOffline },
    { 260, &SMemberInfo::m_job },
};

void TakeText(std::span<const std::uint8_t> payload, std::size_t buffer, std::string& text)
{
    const auto kept = payload.first(std::min(payload.size(), buffer - 1));
    text.assign(kept.begin(), std::find(kept.begin(), kept.end(), std::uint8_t { 0 }));
}

std::span<const std::uint8_t> TextBytes(const std::string& text)
{
    return { reinterpret_cast<const std::uint8_t*>(text.data()), text.size() };
}

void Put(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

constexpr std::uint16_t kOwnSkillListPacket = 0x010F;
constexpr std::uint16_t kHomunSkillListPacket = 0x0235;
constexpr std::uint16_t kMercSkillListPacket = 0x029D;
constexpr std::size_t kSkillRecordBytes = 37;
constexpr std::size_t kSkillNameField = 24;
constexpr std::size_t kSkillListHeader = 4;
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
    for (const SMemberIntField& field : kMemberIntFields) {
        MakeReplayValueBlock(out, field.tag, member.*field.member);
    }
    MakeReplayBlock(out, kMemberName, TextBytes(member.m_name));
    MakeReplayBlock(out, kMemberMap, TextBytes(member.m_mapName));
    MakeReplayBlock(out, kMemberBegin + 1, {});
    return out;
}

int CClientState::DecodeReplayMember(std::span<const std::uint8_t> bytes, SMemberInfo& member)
{
    const std::int64_t consumed = ReadReplaySection(bytes, kMemberBegin, [&](std::uint16_t tag, auto payload) {
        if (tag == kMemberName) {
            TakeText(payload, kMemberTextBuffer, member.m_name);
        } else if (tag == kMemberMap) {
            TakeText(payload, kMemberTextBuffer, member.m_mapName);
        } else if (const auto* field = std::ranges::find(kMemberIntFields, tag, &SMemberIntField::tag);
            field != std::end(kMemberIntFields)) {
            TakeReplayInteger(payload, member.*field->member);
        }
    });
    return static_cast<int>(consumed);
}

std::vector<std::uint8_t> CClientState::EncodeReplayMemberList(const std::list<SMemberInfo>& members)
{
    std::vector<std::uint8_t> out;
    for (const SMemberInfo& member : members) {
        const std::vector<std::uint8_t> record = EncodeReplayMember(member);
        out.insert(out.end(), record.begin(), record.end());
    }
    return out;
}

void CClientState::ReadReplayMemberList(std::span<const std::uint8_t> payload, std::list<SMemberInfo>& members)
{
    while (!payload.empty()) {
        SMemberInfo& member = members.emplace_back();
        const int consumed = DecodeReplayMember(payload, member);
        if (consumed <= 0) {
            return;
        }
        payload = payload.subspan(std::min(payload.size(), static_cast<std::size_t>(consumed)));
    }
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
    const std::list<SSkillInfo>* list = packetId == kOwnSkillListPacket ? &m_skillInfoList
        : packetId == kHomunSkillListPacket                           ? &m_homunSkillList
        : packetId == kMercSkillListPacket                            ? &m_mercSkillList
                                                                      : nullptr;
    if (!list) {
        return {};
    }
    std::size_t count = list->size();
    if (count > kMaxSkillRecords) {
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
        name.back() = 0;
        out.insert(out.end(), name.begin(), name.end());
        out.push_back(skill->m_upgradable != 0 ? 1 : 0);
    }
    return out;
}

std::vector<std::uint8_t> CClientState::MakeReplayStatePacket() const
{
    std::vector<std::uint8_t> out;
    Put(out, kStatePacket, 2);
    Put(out, kReplayStateId, 2);
    Put(out, static_cast<std::uint32_t>(m_accountId), 4);
    Put(out, 1, 1);
    Put(out, kReplayStateTime, 4);
    Put(out, kReplayStateTime, 4);
    Put(out, static_cast<std::uint32_t>(m_equipState), 4);
    Put(out, 0, kStatePacketPadding / 2);
    Put(out, 0, kStatePacketPadding / 2);
    return out;
}
