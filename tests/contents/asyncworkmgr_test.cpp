#include "contents/asyncworkmgr.h"
#include "nlib/asyncwork.h"
#include "nlib/messagemgr.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <thread>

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
        return false;
    }
    void OnComplete() override { ++s_completes; }
};

constexpr std::array<SAsyncWorkPoolKind, 1> kCountingPools {
    { { CountingWork::kPoolName, &MakeAsyncWorkPool<CountingWork> } }
};

class CAsyncWorkMgrTest : public ::testing::Test {
protected:
    void SetUp() override
    {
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
    CAsyncWorkMgr::DestroyInstance();
}

TEST_F(CAsyncWorkMgrTest, CreationFailsWithoutTheMessageManagerOrWithDuplicatePools)
{
    const std::array<SAsyncWorkPoolKind, 2> twice { kCountingPools[0], kCountingPools[0] };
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
    g_AsyncWorkMgr->Stop();
    for (int i = 0; i < 3; ++i) {
        g_AsyncWorkMgr->PostRequest(NAsyncWorkPtr(g_AsyncWorkMgr->GetWorkRegistry(), CountingWork::kPoolName));
    }
    CAsyncWorkMgr::DestroyInstance();
    EXPECT_EQ(s_executes.load(), 0);
    EXPECT_EQ(s_completes.load(), 0);
}
