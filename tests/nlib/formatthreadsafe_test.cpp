/*
 * Checks printf-like formatters that return a pointer into a buffer of their own instead of making
 * the caller supply one. The buffer belongs to the calling thread and to the formatter, so a
 * result lasts until the same thread calls the same formatter again. Text that has to live longer
 * must be copied.
 */
#include "nlib/formatthreadsafe.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>

TEST(FormatThreadSafe, OneBufferPerThreadReusedByEachCall)
{
    const char* first = FormatThreadSafe("%s-%d", "first", 1);
    EXPECT_STREQ(first, "first-1");
    const char* second = FormatThreadSafe("%d", 2);
    EXPECT_EQ(second, first);
    EXPECT_STREQ(first, "2") << "the second call overwrites the first text";
}

TEST(FormatThreadSafe, ThreadsFormattingAtOnceGetTheirOwnBuffers)
{
    // Formatted before the workers start and compared after they end, so a write by either of them
    // into this thread's buffer would show.
    const char* mine = FormatThreadSafe("main %d", 0);
    const char* theirs[2] = {};
    std::string seen[2];
    std::thread workers[2];
    for (int i = 0; i < 2; ++i) {
        // The index is captured by value because the loop changes it. The arrays go by reference,
        // since the threads are joined before they go out of scope.
        workers[i] = std::thread([&, i] {
            for (int round = 0; round < 200; ++round) {
                theirs[i] = FormatThreadSafe("worker %d round %d", i, round);
                if (std::strcmp(theirs[i], ("worker " + std::to_string(i) + " round " + std::to_string(round)).c_str())
                    != 0) {
                    // Keeps a copy of the wrong text and stops, so the comparison after the join
                    // fails and prints it.
                    seen[i] = theirs[i];
                    return;
                }
            }
            seen[i] = theirs[i];
        });
    }
    for (auto& worker : workers) {
        worker.join();
    }
    EXPECT_EQ(seen[0], "worker 0 round 199");
    EXPECT_EQ(seen[1], "worker 1 round 199");
    EXPECT_NE(theirs[0], theirs[1]);
    EXPECT_NE(theirs[0], mine);
    EXPECT_STREQ(mine, "main 0");
}

TEST(FormatThreadSafe, LongTextsAreCutTo2047CharactersAndTerminated)
{
    const std::string longText(3000, 'x');
    const char* text = FormatThreadSafe("%s", longText.c_str());
    // One byte of the buffer is reserved for the terminating zero.
    EXPECT_EQ(std::strlen(text), kFormatBufferBytes - 1);
}

TEST(FormatWorkResultThreadSafe, PutsTheMessageFirstThenPathAndLine)
{
    EXPECT_STREQ(
        FormatWorkResultThreadSafe(42, "contents\\emblem\\upload", "fail"), "fail\ncontents\\emblem\\upload(42)");
    const char* general = FormatThreadSafe("kept");
    FormatWorkResultThreadSafe(1, "a", "b");
    EXPECT_STREQ(general, "kept") << "each formatter has its own buffers";
}
