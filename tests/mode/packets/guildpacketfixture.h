#pragma once

#include "actorworldpacketfixture.h"
#include "gamedata/guildhooks.h"
#include "gamedata/guildinfo.h"
#include "gamedata/mannerwords.h"
#include "gamedata/playernamedictionary.h"
#include "net/packetlengthtable.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

// The guild packets on the actor-world game mode: the own character "Me" with its id, an empty
// guild record, "bad" as a manner word and the player name dictionary. Derived fixtures set the
// guild hooks they count, after this set-up; the tear-down unsets them.
class GuildPacketFixture : public ActorWorldPacketFixture {
protected:
    explicit GuildPacketFixture(std::int32_t ownCharId)
        : m_ownCharId(ownCharId)
    {
    }

    void SetUp() override
    {
        ActorWorldPacketFixture::SetUp();
        g_clientState.SetCharName("Me");
        g_clientState.m_charId = m_ownCharId;
        g_GuildInfo = CGuildInfo {};
        g_MannerWords.Add("bad");
        ASSERT_TRUE(CPlayerNameDictionary::CreateInstance());
    }
    void TearDown() override
    {
        CPlayerNameDictionary::DestroyInstance();
        SetGuildHooks({});
        g_MannerWords.Clear();
        g_GuildInfo = CGuildInfo {};
        g_clientState.m_charId = 0;
        ActorWorldPacketFixture::TearDown();
    }

    static std::vector<std::string> MemberNames()
    {
        std::vector<std::string> names;
        for (const SGuildMemberInfo& member : g_GuildInfo.m_members) {
            names.push_back(member.name);
        }
        return names;
    }

    // Each id is framed with its length, recorded for replays and reaches a handler.
    void ExpectFramedForHandlers(std::span<const std::pair<std::uint16_t, SPacketInfo>> rows)
    {
        for (const auto& [id, info] : rows) {
            EXPECT_EQ(CPacketLengthTable::GetInfo(id), info) << id;
            EXPECT_NE(CPacketLengthTable::IsRecorded(id), 0) << id;
            EXPECT_EQ(mode->Packets().SlotOf(id), CGamePacketPump::ESlot::Handler) << id;
        }
    }

    const std::int32_t m_ownCharId;
};
