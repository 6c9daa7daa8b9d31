/*
 * Checks that a memory-mapped file returns the right bytes whether they come from a mapped view or
 * from plain reads. SetUp writes a patterned megabyte, Make opens it through a mapper that logs
 * every attempt, and the tests compare both the bytes and the log. The window and the limit given
 * to Make choose the route: a huge limit keeps mapping, a small one forces shorter views, and zero
 * forces plain reads. The log belongs to the fixture, so a test can read or clear it while the
 * file owns the mapper.
 */
#include "resource/memmapfile.h"
#include "support/tempinstallroot.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Maps through the system but records every attempt, and fails views above a limit.
class RecordingMapper final : public CMemMapFile::lcMapper {
public:
    struct Attempt {
        std::uint64_t offset;
        std::uint64_t length;
        bool mapped;
    };

    explicit RecordingMapper(std::vector<Attempt>& log, std::uint64_t limit)
        : m_log(log)
        , m_limit(limit)
    {
    }

    const std::uint8_t* Map(plat::FileHandle& file, std::uint64_t offset, std::uint64_t length) override
    {
        // The limit is inclusive: at 64 KiB a 64 KiB view goes to the system, while a 128 KiB one
        // gets null without reaching it.
        const std::uint8_t* view = length <= m_limit ? m_system.Map(file, offset, length) : nullptr;
        m_log.push_back({ offset, length, view != nullptr });
        return view;
    }
    void Unmap(const std::uint8_t* view, std::uint64_t length) override { m_system.Unmap(view, length); }

private:
    std::vector<Attempt>& m_log;
    std::uint64_t m_limit;
    CMemMapFile::lcSystemMapper m_system;
};

constexpr std::uint64_t kFileBytes = 1 << 20;

class MemMapFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string bytes(kFileBytes, '\0');
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            // i * 31 alone repeats every 256 bytes, so i / 4096 shifts each page by one: byte 0 is
            // 0 and byte 4096 is 1. A view placed on the wrong page therefore fails the
            // comparison.
            bytes[i] = static_cast<char>(i * 31 + i / 4096);
        }
        m_bytes = bytes;
        m_root.WriteFile("data.vxa", bytes);
    }

    std::unique_ptr<CMemMapFile> Make(std::uint64_t window, std::uint64_t limit)
    {
        // The granularity is the system's own because views within the limit are really mapped,
        // and the system takes only offsets that are multiples of it.
        auto file = std::make_unique<CMemMapFile>(
            std::make_unique<RecordingMapper>(m_log, limit), window, plat::FileHandle::MapGranularity());
        // SetUp wrote the name in lower case, so opening it in upper case also checks that the
        // lookup ignores case.
        EXPECT_TRUE(file->Open("DATA.VXA"));
        return file;
    }

    bool Matches(const std::uint8_t* data, std::uint64_t offset, std::uint64_t length) const
    {
        return data && std::memcmp(data, m_bytes.data() + offset, length) == 0;
    }

    TempInstallRoot m_root;
    std::string m_bytes;
    std::vector<RecordingMapper::Attempt> m_log;
};

} // namespace

TEST_F(MemMapFileTest, RequestsInsideOneViewShareTheMapping)
{
    auto file = Make(64 * 1024, UINT64_MAX);
    EXPECT_EQ(file->GetSize(), kFileBytes);
    const std::uint8_t* a = file->GetData(100, 50);
    const std::uint8_t* b = file->GetData(1000, 5000);
    EXPECT_TRUE(Matches(a, 100, 50));
    EXPECT_TRUE(Matches(b, 1000, 5000));
    EXPECT_EQ(b - a, 900);
    ASSERT_EQ(m_log.size(), 1u);

    const std::uint64_t granularity = plat::FileHandle::MapGranularity();
    // The view has to start 123 bytes before the request, so a 64 KiB request no longer fits in a
    // plain 64 KiB window.
    const std::uint64_t far = 5 * granularity + 123;
    const std::uint8_t* c = file->GetData(far, 64 * 1024);
    EXPECT_TRUE(Matches(c, far, 64 * 1024));
    ASSERT_EQ(m_log.size(), 2u);
    EXPECT_EQ(m_log[1].offset, 5 * granularity);
    // The view reaches the end of the request even though the start was rounded down.
    EXPECT_GE(m_log[1].offset + m_log[1].length, far + 64 * 1024);

    const std::uint8_t* tail = file->GetData(kFileBytes - 10, 10);
    EXPECT_TRUE(Matches(tail, kFileBytes - 10, 10));
    EXPECT_EQ(m_log.back().offset + m_log.back().length, kFileBytes);
    EXPECT_EQ(file->GetData(kFileBytes - 10, 11), nullptr);
    EXPECT_EQ(file->GetData(kFileBytes + 1, 0), nullptr);
    // An empty request at the end of a page-aligned file has nothing to map and must not
    // give up mapping.
    EXPECT_NE(file->GetData(kFileBytes, 0), nullptr);
    EXPECT_TRUE(file->IsMapping());
    // Offset plus length would wrap round to 1 here, which a simple comparison with the file size
    // would let through.
    EXPECT_EQ(file->GetData(UINT64_MAX, 2), nullptr);
}

TEST_F(MemMapFileTest, FailingViewsHalveDownToTheRequest)
{
    // A 512 KiB window against a 64 KiB limit gives three failures before a view holds the 40 KiB
    // request.
    auto file = Make(512 * 1024, 64 * 1024);
    EXPECT_TRUE(Matches(file->GetData(0, 40 * 1024), 0, 40 * 1024));
    std::vector<std::uint64_t> lengths;
    for (const auto& attempt : m_log) {
        lengths.push_back(attempt.length);
    }
    EXPECT_EQ(lengths, (std::vector<std::uint64_t> { 512 * 1024, 256 * 1024, 128 * 1024, 64 * 1024 }));
    EXPECT_TRUE(file->IsMapping());

    // A request larger than the window that last worked switches to plain reads for good.
    m_log.clear();
    EXPECT_TRUE(Matches(file->GetData(4096, 100 * 1024), 4096, 100 * 1024));
    EXPECT_FALSE(file->IsMapping());
    EXPECT_TRUE(m_log.empty());
    EXPECT_TRUE(Matches(file->GetData(0, 10), 0, 10));
    EXPECT_TRUE(m_log.empty());
}

TEST_F(MemMapFileTest, PlainReadsReuseOneGrowingBuffer)
{
    auto file = Make(512 * 1024, 0);
    const std::uint8_t* first = file->GetData(10, 100);
    EXPECT_TRUE(Matches(first, 10, 100));
    EXPECT_FALSE(file->IsMapping());
    // The second request is smaller than the first, so the buffer need not grow and its address
    // stays the same. The bytes behind the first pointer are overwritten, so a caller must finish
    // with them before asking again.
    const std::uint8_t* second = file->GetData(5000, 50);
    EXPECT_EQ(second, first);
    EXPECT_TRUE(Matches(second, 5000, 50));
    const std::size_t attempts = m_log.size();
    EXPECT_NE(file->GetData(kFileBytes - 1, 1), nullptr);
    EXPECT_EQ(m_log.size(), attempts);
    EXPECT_NE(file->GetData(0, 0), nullptr);
}

TEST_F(MemMapFileTest, MissingOrEmptyFilesGiveNoData)
{
    CMemMapFile missing;
    EXPECT_FALSE(missing.Open("missing.vxa"));
    EXPECT_EQ(missing.GetSize(), 0u);
    EXPECT_EQ(missing.GetData(0, 46), nullptr);

    m_root.WriteFile("empty.vxa", "");
    CMemMapFile empty;
    EXPECT_FALSE(empty.Open("empty.vxa"));
    EXPECT_EQ(empty.GetData(0, 46), nullptr);

    // A directory exists under the requested name, so finding the path is not enough for Open to
    // succeed.
    std::filesystem::create_directories(m_root.Path() / "folder.vxa");
    CMemMapFile folder;
    EXPECT_FALSE(folder.Open("folder.vxa"));
}
