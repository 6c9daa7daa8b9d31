/*
 * Drives the background work manager end to end: works come from named pools, run on worker
 * threads and complete on the thread that drains the responses. Two small work classes record what
 * happens to them, one in global counters, the other in a log that a test keeps on its stack and
 * publishes through a global pointer. That pointer has to be set before a request is posted,
 * because the request works write through it. The fixture brings the message manager up first and
 * takes the work manager down first. Waiting is done by bounded polling, so a lost work ends in a
 * failed expectation instead of a hang.
 */
#include "contents/asyncworkmgr.h"
#include "contents/asyncworkresult.h"
#include "contents/clientworkpools.h"
#include "nlib/asyncwork.h"
#include "nlib/messagemgr.h"

#include "support/manualclock.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

std::atomic<int> s_executes { 0 };
std::atomic<int> s_completes { 0 };

class CountingWork : public NAsyncWork {
public:
    static constexpr const char* kPoolName = "Counting_Test";
    CountingWork()
        : NAsyncWork(kPoolName)
    {
    }
    void Reset() override { }
    bool Execute() override
    {
        ++s_executes;
        // Returning false does not suppress completion: the main-thread test below expects one
        // OnComplete after this one Execute.
        return false;
    }
    void OnComplete() override { ++s_completes; }
};

constexpr std::array<SAsyncWorkPoolKind, 1> kCountingPools {
    { { CountingWork::kPoolName, &MakeAsyncWorkPool<CountingWork> } }
};

// What the request works saw.
struct SRequestLog {
    std::mutex lock;
    std::vector<std::string> completed; // texts, in completion order
    std::vector<bool> completedOk;
    std::vector<std::thread::id> executedOn;
    std::vector<std::thread::id> completedOn;
    std::vector<std::uint64_t> keys;
    std::atomic<int> running { 0 };
    std::atomic<int> mostRunning { 0 };
};
SRequestLog* s_log = nullptr;

// A web-service-like work: filled by SetRequest, "fails" when asked to, and stays in Execute
// for a few milliseconds so that works running side by side would overlap.
class RequestWork : public NAsyncWork {
public:
    static constexpr const char* kPoolName = "Request_Test";
    RequestWork()
        : NAsyncWork(kPoolName)
    {
    }
    void Reset() override { }
    void SetRequest(std::string text, bool fail)
    {
        m_text = std::move(text);
        m_fail = fail;
        // Pool objects are handed out again, and Execute writes the result only on success.
        // Without this reset, a failing request that got the object of an earlier good one would
        // still report ok.
        m_result.Reset();
    }
    bool Execute() override
    {
        const int now = ++s_log->running;
        int most = s_log->mostRunning.load();
        // Raises the recorded maximum without a lock. A failed exchange reloads most, so the loop
        // ends once this thread has stored its count or another has stored one at least as high:
        // with now 2 and most 1 it stores 2, with most already 2 it stops at once.
        while (now > most && !s_log->mostRunning.compare_exchange_weak(most, now)) { }
        {
            std::lock_guard guard(s_log->lock);
            s_log->executedOn.push_back(std::this_thread::get_id());
            s_log->keys.push_back(GetWorkKey());
        }
        // The sleep sits between the increment and the decrement of running, so two works
        // executing side by side would both be counted and mostRunning would reach 2.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        --s_log->running;
        if (!m_fail) {
            m_result.message = "good";
            m_result.ok = true;
        }
        return false;
    }
    void OnComplete() override
    {
        std::lock_guard guard(s_log->lock);
        s_log->completed.push_back(m_text);
        s_log->completedOk.push_back(m_result.ok);
        s_log->completedOn.push_back(std::this_thread::get_id());
    }

private:
    std::string m_text;
    bool m_fail = false;
    SAsyncWorkResult m_result;
};

// The second pool holds a different work class, which lets a test ask for a RequestWork under a
// name that exists but does not fit.
constexpr std::array<SAsyncWorkPoolKind, 2> kRequestPools { {
    { RequestWork::kPoolName, &MakeAsyncWorkPool<RequestWork> },
    { CountingWork::kPoolName, &MakeAsyncWorkPool<CountingWork> },
} };

class CAsyncWorkMgrTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The counters are globals and outlive a test, so each test has to start them from zero.
        s_executes = 0;
        s_completes = 0;
        ASSERT_TRUE(NMessageMgr::CreateInstance());
    }
    void TearDown() override
    {
        CAsyncWorkMgr::DestroyInstance();
        NMessageMgr::DestroyInstance();
    }
};

} // namespace

TEST_F(CAsyncWorkMgrTest, ExistsOnceAndRunsIdleWithoutWorkClasses)
{
    ASSERT_TRUE(CAsyncWorkMgr::CreateInstance(2));
    CAsyncWorkMgr* first = g_AsyncWorkMgr;
    EXPECT_FALSE(CAsyncWorkMgr::CreateInstance(2));
    EXPECT_EQ(g_AsyncWorkMgr, first);
    EXPECT_EQ(g_AsyncWorkMgr->GetWorkerCount(), 2u);
    ASSERT_TRUE(g_AsyncWorkMgr->Start());
    EXPECT_FALSE(NAsyncWorkPtr(g_AsyncWorkMgr->GetWorkRegistry(), CountingWork::kPoolName));
    g_AsyncWorkMgr->ProcessResponses(1000);
    g_AsyncWorkMgr->Stop();
    CAsyncWorkMgr::DestroyInstance();
    EXPECT_EQ(g_AsyncWorkMgr, nullptr);
    // Destroying when nothing exists has to be harmless. TearDown depends on it as well, since it
    // destroys again after tests that have already done so.
    CAsyncWorkMgr::DestroyInstance();
}

TEST_F(CAsyncWorkMgrTest, CreationFailsWithoutTheMessageManagerOrWithDuplicatePools)
{
    const std::array<SAsyncWorkPoolKind, 2> twice { kCountingPools[0], kCountingPools[0] };
    // The message manager still exists here, so the refusal comes from the repeated pool name
    // alone. It is destroyed only afterwards, to test the other cause with a valid pool list.
    EXPECT_FALSE(CAsyncWorkMgr::CreateInstance(2, twice));
    EXPECT_EQ(g_AsyncWorkMgr, nullptr);
    NMessageMgr::DestroyInstance();
    EXPECT_FALSE(CAsyncWorkMgr::CreateInstance(2, kCountingPools));
    EXPECT_EQ(g_AsyncWorkMgr, nullptr);
    EXPECT_TRUE(CAsyncWorkMgr::CreateInstance(0, kCountingPools)) << "no worker needs no message manager";
}

TEST_F(CAsyncWorkMgrTest, AWorkFromARegisteredPoolCompletesOnTheMainThread)
{
    ASSERT_TRUE(CAsyncWorkMgr::CreateInstance(2, kCountingPools));
    ASSERT_TRUE(g_AsyncWorkMgr->Start());
    NAsyncWorkPtr work(g_AsyncWorkMgr->GetWorkRegistry(), CountingWork::kPoolName);
    ASSERT_TRUE(work);
    g_AsyncWorkMgr->PostRequest(std::move(work));
    // Completion happens inside ProcessResponses, so the loop must keep calling it; sleeping alone
    // would never raise s_completes. At most 5000 passes of 1 ms or more bound the wait.
    for (int frame = 0; frame < 5000 && s_completes.load() == 0; ++frame) {
        g_AsyncWorkMgr->ProcessResponses(1000);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(s_executes.load(), 1);
    EXPECT_EQ(s_completes.load(), 1);
}

TEST_F(CAsyncWorkMgrTest, DestroyingWithWorksQueuedReturnsThemBeforeThePoolsGo)
{
    ASSERT_TRUE(CAsyncWorkMgr::CreateInstance(2, kCountingPools));
    ASSERT_TRUE(g_AsyncWorkMgr->Start());
    // With the workers stopped before anything is posted, the three works are still queued when
    // the manager is destroyed. Both counters must then stay at 0: queued works are neither
    // executed nor completed on the way out.
    g_AsyncWorkMgr->Stop();
    for (int i = 0; i < 3; ++i) {
        g_AsyncWorkMgr->PostRequest(NAsyncWorkPtr(g_AsyncWorkMgr->GetWorkRegistry(), CountingWork::kPoolName));
    }
    CAsyncWorkMgr::DestroyInstance();
    EXPECT_EQ(s_executes.load(), 0);
    EXPECT_EQ(s_completes.load(), 0);
}

namespace {

std::size_t CompletedRequests()
{
    std::lock_guard guard(s_log->lock);
    return s_log->completed.size();
}

// The count is the total in the current log, not the number of new completions, so a test that has
// drained 2 waits for 3 next. Overshooting returns false too, because the final check is for
// equality.
bool DrainUntilCompleted(std::size_t count)
{
    for (int frame = 0; frame < 5000 && CompletedRequests() < count; ++frame) {
        ProcessClientWorks(1000);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return CompletedRequests() == count;
}

} // namespace

TEST_F(CAsyncWorkMgrTest, ARequestOfAPoollessNameIsRefusedAndPostsNothing)
{
    SRequestLog log;
    s_log = &log;
    ASSERT_TRUE(CAsyncWorkMgr::CreateInstance(2, kClientWorkPools)) << "the client's pools";
    ASSERT_TRUE(g_AsyncWorkMgr->Start());
    for (const SAsyncWorkPoolKind& row : kClientWorkPools) {
        EXPECT_FALSE(g_AsyncWorkMgr->Request<RequestWork>(row.poolName, std::string("x"), false)) << row.poolName;
    }
    EXPECT_FALSE(g_AsyncWorkMgr->Request<RequestWork>("NoSuchPool", std::string("x"), false));
    CAsyncWorkMgr::DestroyInstance();
    ASSERT_TRUE(CAsyncWorkMgr::CreateInstance(2, kRequestPools));
    ASSERT_TRUE(g_AsyncWorkMgr->Start());
    EXPECT_FALSE(g_AsyncWorkMgr->Request<RequestWork>(CountingWork::kPoolName, std::string("x"), false))
        << "a pool of another work class";
    // Gives a work that was posted in spite of the refusal time to run and be drained, so that it
    // would show up in the two counts below.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ProcessClientWorks(1000);
    EXPECT_EQ(CompletedRequests(), 0u);
    EXPECT_EQ(s_executes.load(), 0);
    s_log = nullptr;
}

TEST_F(CAsyncWorkMgrTest, RequestsRunOnWorkersOneAtATimePerMillisecondAndCompleteOnTheMainThread)
{
    SRequestLog log;
    s_log = &log;
    // The work key follows the clock's millisecond. Holding the clock at 4242 gives both requests
    // the same key, whereas a real clock could tick between them and let the two workers overlap.
    ManualClock clock(4242);
    ScopedClock useClock(clock);
    ASSERT_TRUE(CAsyncWorkMgr::CreateInstance(2, kRequestPools));
    ASSERT_TRUE(g_AsyncWorkMgr->Start());
    ASSERT_TRUE(g_AsyncWorkMgr->Request<RequestWork>(RequestWork::kPoolName, std::string("first"), false));
    ASSERT_TRUE(g_AsyncWorkMgr->Request<RequestWork>(RequestWork::kPoolName, std::string("second"), true));
    ASSERT_TRUE(DrainUntilCompleted(2));

    const std::thread::id mainThread = std::this_thread::get_id();
    EXPECT_EQ(log.mostRunning.load(), 1) << "two requests of one millisecond share a key";
    EXPECT_EQ(log.keys, (std::vector<std::uint64_t> { 4242, 4242 }));
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_NE(log.executedOn[i], mainThread);
        EXPECT_EQ(log.completedOn[i], mainThread);
    }
    EXPECT_EQ(log.completed, (std::vector<std::string> { "first", "second" }));
    EXPECT_EQ(log.completedOk, (std::vector<bool> { true, false })) << "a failed work completes too";

    // Moves the clock to 4243, so the third request no longer shares the key of the first two.
    clock.AdvanceMs(1);
    ASSERT_TRUE(g_AsyncWorkMgr->Request<RequestWork>(RequestWork::kPoolName, std::string("third"), false));
    ASSERT_TRUE(DrainUntilCompleted(3)) << "the drained works are handed out again";
    // One more drain after the count was reached: a work delivered twice would push the total to
    // 4.
    ProcessClientWorks(1000);
    EXPECT_EQ(CompletedRequests(), 3u) << "each work completes once";
    s_log = nullptr;
}
