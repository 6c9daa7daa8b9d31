/*
 * Builds replay blocks of tagged cooldown records byte by byte and checks what
 * RestoreCooltimersFromReplay makes of them. RestoreBlock wraps records in a start and an end tag
 * through RestoreRecord; the malformed cases call RestoreRecord directly, so that they can leave
 * out or distort single parts. The results are read from the global g_CooltimerMgr, which the
 * fixture creates before each test and destroys after it, so nothing passes from one test to the
 * next.
 */
#include "mode/game/cooltimerrestore.h"
#include "support/bytewriter.h"
#include "world/cooltimermgr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Writes a 16-bit tag, a 32-bit length in bytes and then the words. The length leaves out the six
// header bytes: five words give length 20 and take 26 bytes in all.
void RestoreRecord(ByteWriter& out, std::uint16_t tag, const std::vector<std::uint32_t>& words)
{
    out.U16(tag);
    out.U32(static_cast<std::uint32_t>(words.size() * 4));
    for (const std::uint32_t word : words) {
        out.U32(word);
    }
}

std::vector<std::uint8_t> RestoreBlock(const std::vector<std::vector<std::uint32_t>>& records)
{
    ByteWriter out;
    RestoreRecord(out, kCooltimeBlockTag, {});
    for (const auto& words : records) {
        RestoreRecord(out, kCooltimeRecordTag, words);
    }
    RestoreRecord(out, kCooltimeBlockTag + 1, {});
    return out.Data();
}

class CooltimerRestoreTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(CCooltimerMgr::CreateInstance()); }
    void TearDown() override { CCooltimerMgr::DestroyInstance(); }
};

} // namespace

TEST_F(CooltimerRestoreTest, GaugesCompleteAtTheirEndTimeAndEveryRecordIsListed)
{
    // The list must shrink to the two records of the block, so a restore replaces what was there
    // instead of adding to it.
    g_CooltimerMgr->Records().push_back({ 99, 0, 0, 0, 0 }); // from an earlier map
    const std::vector<std::uint8_t> block
        = RestoreBlock({ { 10, 50000, 7, 30000, 12000 }, { 11, kCooltimeNotRestored, 0, 5000, 1 } });
    // Both records are listed, but only the first becomes a gauge: the end time of record 11 is
    // kCooltimeNotRestored.
    EXPECT_EQ(RestoreCooltimersFromReplay(block, *g_CooltimerMgr), 1);

    ASSERT_EQ(g_CooltimerMgr->Registry().size(), 1u);
    const CCooltimer& gauge = *g_CooltimerMgr->FindCooltimer(10);
    EXPECT_EQ(gauge.Elapsed(50000), 30000u);
    // At 12000 before the end time, 30000 - 12000 = 18000 of the duration has passed.
    EXPECT_EQ(gauge.Elapsed(50000 - 12000), 18000u);
    ASSERT_EQ(g_CooltimerMgr->Records().size(), 2u);
    EXPECT_EQ(g_CooltimerMgr->Records()[0].third, 7u);
    EXPECT_EQ(g_CooltimerMgr->Records()[1].id, 11u);
}

TEST_F(CooltimerRestoreTest, MalformedBlocksRestoreOnlyTheRecordsBeforeTheFault)
{
    const std::vector<std::uint32_t> good { 1, 9000, 0, 8000, 1000 };
    const std::vector<std::uint8_t> wellFormed = RestoreBlock({ good });
    struct SMalformedCase {
        std::string name;
        std::vector<std::uint8_t> bytes;
        std::size_t records;
    };
    std::vector<SMalformedCase> cases;
    {
        ByteWriter out;
        RestoreRecord(out, kCooltimeRecordTag, good);
        cases.push_back({ "no start tag", out.Data(), 0 });
    }
    {
        // Cuts off the six bytes of the end tag's record and puts three in their place, too few
        // for another header.
        std::vector<std::uint8_t> bytes(wellFormed.begin(), wellFormed.end() - 6);
        bytes.insert(bytes.end(), { 0x43, 0x4A, 0x14 });
        cases.push_back({ "header past the end", bytes, 1 });
    }
    {
        ByteWriter out;
        RestoreRecord(out, kCooltimeBlockTag, {});
        RestoreRecord(out, kCooltimeRecordTag, good);
        out.U16(kCooltimeRecordTag);
        // The length is far larger than the four bytes that follow. It also lies so near the
        // 32-bit limit that adding 16 to it would wrap to 0, so a bounds check by a 32-bit sum
        // could be fooled.
        out.U32(0xFFFFFFF0u);
        out.U32(2);
        cases.push_back({ "length past the end", out.Data(), 1 });
    }
    {
        ByteWriter out;
        RestoreRecord(out, kCooltimeBlockTag, {});
        RestoreRecord(out, kCooltimeRecordTag, { 2, 9000, 0, 8000 });
        RestoreRecord(out, kCooltimeRecordTag, good);
        cases.push_back({ "short record skipped", out.Data(), 1 });
    }
    {
        ByteWriter out;
        RestoreRecord(out, kCooltimeBlockTag, {});
        RestoreRecord(out, kCooltimeRecordTag, { 1, 9000, 0, 8000, 1000, 0xDEAD });
        cases.push_back({ "long record read as 20 bytes", out.Data(), 1 });
    }
    {
        ByteWriter out;
        RestoreRecord(out, kCooltimeBlockTag, {});
        RestoreRecord(out, kCooltimeRecordTag, good);
        RestoreRecord(out, 0x1234, { 5 });
        RestoreRecord(out, kCooltimeRecordTag, { 3, 9000, 0, 8000, 1000 });
        cases.push_back({ "no end tag, other tags skipped", out.Data(), 2 });
    }
    {
        ByteWriter out;
        RestoreRecord(out, kCooltimeBlockTag, {});
        RestoreRecord(out, kCooltimeRecordTag, good);
        RestoreRecord(out, kCooltimeBlockTag + 1, {});
        RestoreRecord(out, kCooltimeRecordTag, { 4, 9000, 0, 8000, 1000 });
        cases.push_back({ "nothing after the end tag", out.Data(), 1 });
    }
    cases.push_back({ "empty block", {}, 0 });
    for (const SMalformedCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The manager is not reset between cases. The counts hold because each call empties the
        // list first, even for the empty block, which follows a case that left one record.
        RestoreCooltimersFromReplay(c.bytes, *g_CooltimerMgr);
        EXPECT_EQ(g_CooltimerMgr->Records().size(), c.records);
        for (const SCooltimeRecord& record : g_CooltimerMgr->Records()) {
            EXPECT_EQ(record.duration, 8000u);
            EXPECT_EQ(record.fifth, 1000u);
        }
    }
}
