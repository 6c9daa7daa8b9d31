/*
 * Decodes the common head of a guild member record at fixed offsets from the view's start, so the
 * caller passes a view beginning at the record itself.
 */
#include "mode/packets/guildmemberrecord.h"

#include "mode/packets/packetview.h"

SGuildMemberInfo ReadGuildMemberHead(const CPacketView& record)
{
    SGuildMemberInfo member;
    member.accountId = record.I32(0);
    member.charId = record.I32(4);
    member.head = record.I16(8);
    member.headPalette = record.I16(10);
    member.sex = record.I16(12);
    member.job = record.I16(14);
    member.level = record.I16(16);
    member.tributedExp = record.I32(18);
    member.onlineState = record.I32(22);
    member.positionId = record.I32(26);
    return member;
}
