#include "net/packetlengthtable.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>

namespace {

TEST(PacketLengthTable, AnswersForSingleIds)
{
    const struct {
        int id;
        SPacketInfo info;
    } cases[] = {
        { 0x0064, { 1, 55 } },
        { 0x0069, { 0, 47 } },
        { 0x02BF, { -1, 4 } }, // 703 and 704 are not in the table
        { 0x02C0, { -1, 4 } },
        { 0, { -1, 4 } },
        { -1, { -1, 4 } },
        { 0x0B65, { -1, 4 } },
        { 0xFFFF, { -1, 4 } },
        { 0x0821, { 1, 2 } }, // its second, longer entry is ignored
        { 0x0AC4, { 0, 64 } },
        { 0x0B12, { 1, 2 } },
        { 0x0229, { -1, 4 } }, // not described: framed as an unknown id
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(CPacketLengthTable::GetInfo(c.id), c.info);
    }
    EXPECT_EQ(CPacketLengthTable::IsRecorded(0x0073), 1);
    EXPECT_EQ(CPacketLengthTable::IsRecorded(0x0064), 0);
    EXPECT_EQ(CPacketLengthTable::IsRecorded(0x0B12), -1);
    EXPECT_EQ(CPacketLengthTable::IsRecorded(0x08AE), 0);
    EXPECT_EQ(CPacketLengthTable::IsRecorded(0x0229), 1) << "recorded although its length is unknown";
    EXPECT_FALSE(CPacketLengthTable::IsDescribed(0x0229));
    EXPECT_TRUE(CPacketLengthTable::IsInTable(0x0229));
}

TEST(PacketLengthTable, HoldsTheProtocolsIdsVariableIdsAndRecordedIds)
{
    const auto rows = CPacketLengthTable::Rows();
    EXPECT_EQ(rows.size(), 1513u);
    EXPECT_TRUE(std::is_sorted(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.id <= b.id; }))
        << "ids must be unique and in order";

    int ranges = 0;
    int recordedRanges = 0;
    std::map<int, int> variableByMinimum;
    int recorded = 0;
    int previous = -2;
    int previousRecorded = -2;
    for (const SPacketLengthRow& row : rows) {
        ranges += row.id != previous + 1;
        previous = row.id;
        if (row.kind == EPacketKind::Variable) {
            ++variableByMinimum[row.length];
        }
        if (row.replayFlag != 0) {
            ++recorded;
            recordedRanges += row.id != previousRecorded + 1;
            previousRecorded = row.id;
        }
        if (row.kind == EPacketKind::Fixed) {
            EXPECT_GE(row.length, 2) << row.id;
            EXPECT_LE(row.length, 1042) << row.id;
        }
    }
    EXPECT_EQ(ranges, 41);
    EXPECT_EQ(recorded, 686);
    EXPECT_EQ(recordedRanges, 243);
    int variable = 0;
    for (const auto& [minimum, count] : variableByMinimum) {
        variable += count;
    }
    EXPECT_EQ(variable, 297);
    const std::map<int, int> someMinimums { { 4, 116 }, { 5, 11 }, { 8, 38 }, { 28, 14 }, { 109, 1 } };
    for (const auto& [minimum, count] : someMinimums) {
        EXPECT_EQ(variableByMinimum[minimum], count) << "minimum " << minimum;
    }
}

TEST(PacketLengthTable, LoginPacketsHaveTheirLengths)
{
    const std::map<int, int> fixedLengths {
        { 0x0064, 55 }, { 0x0065, 17 }, { 0x0066, 3 }, { 0x0067, 37 }, { 0x0068, 46 }, { 0x006A, 23 },
        { 0x006C, 3 }, { 0x006D, 157 }, { 0x006E, 3 }, { 0x006F, 2 }, { 0x0070, 3 }, { 0x0071, 28 },
        { 0x0072, 22 }, { 0x0073, 11 }, { 0x0074, 3 }, { 0x0081, 3 }, { 0x0187, 6 }, { 0x01B5, 18 },
        { 0x01BE, 2 }, { 0x01BF, 3 }, { 0x01C7, 2 }, { 0x01DB, 2 }, { 0x01DD, 47 }, { 0x01FA, 48 },
        { 0x01FB, 56 }, { 0x023D, 6 }, { 0x027C, 60 }, { 0x028E, 4 }, { 0x028F, 6 }, { 0x0290, 4 },
        { 0x02CA, 3 }, { 0x02EB, 13 }, { 0x0436, 19 }, { 0x0828, 14 }, { 0x0829, 12 }, { 0x082A, 10 },
        { 0x082C, 10 }, { 0x083E, 26 }, { 0x0841, 4 }, { 0x08B9, 12 }, { 0x08BB, 8 }, { 0x08BD, 8 },
        { 0x08BF, 8 }, { 0x08C4, 8 }, { 0x08B8, 10 }, { 0x08BA, 10 }, { 0x08BC, 10 }, { 0x08BE, 14 }, { 0x08C3, 10 }, { 0x08C6, 4 }, { 0x08E3, 157 }, { 0x08E4, 6 }, { 0x08FD, 6 },
        { 0x0986, 10 }, { 0x09A0, 6 }, { 0x09A1, 2 }, { 0x09A2, 6 }, { 0x09A5, 7 }, { 0x0A39, 36 },
        { 0x0A73, 2 }, { 0x0AC5, 156 }, { 0x0ACA, 3 }, { 0x0ACF, 68 }, { 0x0AD0, 11 }, { 0x0ADE, 6 },
        { 0x0AE0, 30 }, { 0x0AE9, 13 }, { 0x0B02, 26 }, { 0x0B11, 4 }, { 0x0B12, 2 }, { 0x0B18, 4 },
    };
    for (const auto& [id, length] : fixedLengths) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(CPacketLengthTable::IsDescribed(id));
        EXPECT_EQ(CPacketLengthTable::GetInfo(id), (SPacketInfo { 1, length }));
    }
    for (const int id : { 0x006B, 0x0069, 0x01DC, 0x01F1, 0x020D, 0x028B, 0x0448, 0x082D, 0x0840, 0x0851, 0x08D5,
             0x099D, 0x0AC4, 0x0AC9, 0x0AD1, 0x0AE3, 0x0B07 }) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(CPacketLengthTable::IsDescribed(id));
        EXPECT_EQ(CPacketLengthTable::GetInfo(id).kind, 0);
    }
}

TEST(PacketLengthTable, SmallHudWindowRequestsHaveTheirLengths)
{
    // The memorial dungeon's command, the keep-selection list, the rename and the entry-queue
    // request of the button bar.
    for (const auto& [id, length] : { std::pair { 0x02CF, 6 }, std::pair { 0x028C, 46 }, std::pair { 0x08FC, 30 },
             std::pair { 0x09AB, 6 } }) {
        SCOPED_TRACE(id);
        EXPECT_EQ(CPacketLengthTable::GetInfo(id), (SPacketInfo { 1, length }));
    }
}

TEST(PacketLengthTable, PrivateAirplaneRequestHasItsLength)
{
    // The map name with ".gat" in 16 bytes and the item id.
    EXPECT_EQ(CPacketLengthTable::GetInfo(0x0A49), (SPacketInfo { 1, 22 }));
}

TEST(PacketLengthTable, CashShopRequestsHaveTheirLengths)
{
    // Ask for the shop, close it (the id alone), and refresh one good's stock (account, item).
    EXPECT_EQ(CPacketLengthTable::GetInfo(0x0844), (SPacketInfo { 1, 2 }));
    EXPECT_EQ(CPacketLengthTable::GetInfo(0x084A), (SPacketInfo { 1, 2 }));
    EXPECT_EQ(CPacketLengthTable::GetInfo(0x09C3), (SPacketInfo { 1, 10 }));
}

TEST(PacketLengthTable, AchievementRewardClaimHasItsLength)
{
    // The id and the achievement whose reward is claimed.
    EXPECT_EQ(CPacketLengthTable::GetInfo(0x0A25), (SPacketInfo { 1, 6 }));
}

TEST(PacketLengthTable, EventAndCaptchaRequestsHaveTheirLengths)
{
    // The attendance check and the merge cancel (the id alone), the captcha registration
    // (a 16-byte answer and the picture's size).
    EXPECT_EQ(CPacketLengthTable::GetInfo(0x0AEF), (SPacketInfo { 1, 2 }));
    EXPECT_EQ(CPacketLengthTable::GetInfo(0x0974), (SPacketInfo { 1, 2 }));
    EXPECT_EQ(CPacketLengthTable::GetInfo(0x0A52), (SPacketInfo { 1, 20 }));
    // The macro windows: a reported account, the detector's picture received and its 16-byte
    // answer, a reported area (cell x, cell y, radius).
    EXPECT_EQ(CPacketLengthTable::GetInfo(0x0A56), (SPacketInfo { 1, 6 }));
    EXPECT_EQ(CPacketLengthTable::GetInfo(0x0A5A), (SPacketInfo { 1, 2 }));
    EXPECT_EQ(CPacketLengthTable::GetInfo(0x0A5C), (SPacketInfo { 1, 18 }));
    EXPECT_EQ(CPacketLengthTable::GetInfo(0x0A6C), (SPacketInfo { 1, 7 }));
}

TEST(PacketLengthTable, MenuIconBarAttendanceRequestHasItsLength)
{
    // The id and the request kind byte.
    EXPECT_EQ(CPacketLengthTable::GetInfo(0x0A68), (SPacketInfo { 1, 3 }));
}

TEST(PacketLengthTable, RefiningAndRouletteRequestsHaveTheirLengths)
{
    // Put an item in (index), refine (index, material, blessing), close; spin; take the prize
    // (one byte).
    for (const auto& [id, length] : { std::pair { 0x0AA1, 4 }, std::pair { 0x0AA3, 9 }, std::pair { 0x0AA4, 2 },
             std::pair { 0x0A1F, 2 }, std::pair { 0x0A21, 3 } }) {
        SCOPED_TRACE(id);
        EXPECT_EQ(CPacketLengthTable::GetInfo(id), (SPacketInfo { 1, length }));
    }
}

TEST(PacketLengthTable, IdsStillWithoutALengthOnlyGetFewer)
{
    // Lower this when a packet's length is added; it must never grow.
    constexpr int kNotDescribed = 437;
    const auto rows = CPacketLengthTable::Rows();
    const auto count = std::count_if(
        rows.begin(), rows.end(), [](const SPacketLengthRow& row) { return row.kind == EPacketKind::NotDescribed; });
    EXPECT_EQ(count, kNotDescribed);
}

} // namespace
