/*
 * Checks the CURL manager's single instance and its text conversion between the ANSI code page and
 * UTF-8. The conversion tests first switch the process-wide code page to 949 through a scope
 * object, which puts the old one back at the end.
 */
#include "contents/curlmgr.h"

#include "platform/codepage.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace {

// Sets the install's ANSI code page for one test.
class AnsiCodePageScope {
public:
    // The initializer reads the old code page before the body replaces it; the destructor needs
    // that value.
    explicit AnsiCodePageScope(int codePage)
        : m_previous(plat::AnsiCodePage())
    {
        plat::SetAnsiCodePage(codePage);
    }
    ~AnsiCodePageScope() { plat::SetAnsiCodePage(m_previous); }

private:
    int m_previous;
};

} // namespace

TEST(CCURLMgr, ExistsOnceBetweenStartUpAndShutDown)
{
    ASSERT_TRUE(CCURLMgr::CreateInstance());
    CCURLMgr* first = g_CURLMgr;
    EXPECT_FALSE(CCURLMgr::CreateInstance());
    EXPECT_EQ(g_CURLMgr, first);
    CCURLMgr::DestroyInstance();
    EXPECT_EQ(g_CURLMgr, nullptr);
    CCURLMgr::DestroyInstance();
}

TEST(CCURLMgr, ConvertsUpToTheFirstNulInBothDirections)
{
    const AnsiCodePageScope cp949(949);
    struct SCase {
        std::string ansi;
        std::string utf8;
        std::string ansiBack;
    };
    const SCase cases[] = {
        { "", "", "" },
        { std::string("ab\0cd", 5), "ab", "ab" },
        { "\xB0\xA1", "\xEA\xB0\x80", "\xB0\xA1" },
        { "Alice", "Alice", "Alice" },
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(CCURLMgr::AnsiToUtf8(c.ansi), c.utf8);
        EXPECT_EQ(CCURLMgr::Utf8ToAnsi(c.utf8), c.ansiBack);
    }
    EXPECT_EQ(CCURLMgr::Utf8ToAnsi(std::string("x\0\xEA\xB0\x80", 5)), "x");
    EXPECT_EQ(CCURLMgr::Utf8ToAnsi("\xFF"), "?") << "invalid UTF-8";
}

TEST(CCURLMgr, TwoWorkersConvertAtOnce)
{
    const AnsiCodePageScope cp949(949);
    bool allRight[2] = { true, true };
    auto convert = [](bool& right) {
        for (int i = 0; i < 500; ++i) {
            // A single wrong conversion keeps the flag false for the remaining rounds. Each thread
            // has its own flag, passed with std::ref because std::thread copies its arguments.
            right = right && CCURLMgr::AnsiToUtf8("\xB0\xA1") == "\xEA\xB0\x80"
                && CCURLMgr::Utf8ToAnsi("\xEA\xB0\x80") == "\xB0\xA1";
        }
    };
    std::thread first(convert, std::ref(allRight[0]));
    std::thread second(convert, std::ref(allRight[1]));
    first.join();
    second.join();
    EXPECT_TRUE(allRight[0]);
    EXPECT_TRUE(allRight[1]);
}
