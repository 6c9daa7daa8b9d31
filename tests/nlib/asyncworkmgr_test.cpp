/*
 * Runs the asynchronous work manager with real worker threads and checks where, how often and in
 * which order works execute and complete. A test takes a work from a pool, posts it, and lets a
 * worker execute it; the completion happens only when the test thread drains the responses. Works
 * return to their pool whether they completed or were dropped, and the free count shows it.
 * Workers depend on the global message manager, which the fixture creates before each test and
 * destroys afterwards.
 */
#include "probework.h"

#include "nlib/asyncworkmgr.h"
#include "nlib/asyncworkrequestqueue.h"
#include "nlib/asyncworkresponsequeue.h"
#include "nlib/asyncworkthread.h"
#include "nlib/message.h"
#include "nlib/messagemgr.h"

#include "support/descriptorexhaustion.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace {

class NAsyncWorkMgrTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(NMessageMgr::CreateInstance()); }
    void TearDown() override { NMessageMgr::DestroyInstance(); }

    // Takes a work from the pool, fills it and hands it to the manager. The returned pointer does
    // not own the work; tests still read its counters after it went back, which works because the
    // pool in m_registry keeps the object.
    ProbeWork* Post(NAsyncWorkMgr& manager, std::uint64_t key, int label, int againCount = 0, int holdUntil = 0)
    {
        NAsyncWorkPtr handle(&m_registry, ProbeWork::kPoolName);
        auto* work = static_cast<ProbeWork*>(handle.Get());
        work->record = &m_record;
        work->label = label;
        work->againCount = againCount;
        work->holdUntilStarted = holdUntil;
        // All fields are set before PostRequest, because from then on a worker may already be
        // executing the work.
        work->SetWorkKey(key);
        manager.PostRequest(std::move(handle));
        return work;
    }

    // Drains on this thread, as the main thread does each frame, until `done` holds; the
    // bound only keeps a broken build from hanging.
    bool DrainUntil(NAsyncWorkMgr& manager, const std::function<bool()>& done)
    {
        // With a sleep of at least 1 ms per round this gives up after no less than five seconds.
        // The condition is tested after each drain, so the last one counts too.
        for (int frame = 0; frame < 5000; ++frame) {
            manager.ProcessResponses(1000);
            if (done()) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

    std::size_t Completed()
    {
        // The list is shared through the record that all works point to, so its size is read under
        // the record's lock.
        std::lock_guard guard(m_record.lock);
        return m_record.completed.size();
    }

    // Declared first: the registry must outlive every manager of a test.
    ProbeRegistry m_registry;
    // Posted works keep a pointer to this record, so it too must outlive the managers, which are
    // locals of the tests.
    ProbeRecord m_record;
};

} // namespace

TEST_F(NAsyncWorkMgrTest, AWorkRunsOnAWorkerAndCompletesOnceOnTheDrainingThread)
{
    NAsyncWorkMgr manager(2);
    ASSERT_TRUE(manager.IsOk());
    ASSERT_TRUE(manager.Start());
    ProbeWork* work = Post(manager, 1, 5, 2);
    ASSERT_TRUE(DrainUntil(manager, [&] { return Completed() == 1; }));
    // A further drain would expose a second completion of the same work.
    manager.ProcessResponses(1000);
    manager.Stop();

    // An againCount of 2 makes Execute ask twice to be run again, which gives three executions but
    // a single completion.
    EXPECT_EQ(work->executes.load(), 3) << "true, true, false";
    EXPECT_EQ(work->completes.load(), 1);
    EXPECT_EQ(m_record.completedOn.at(0), std::this_thread::get_id());
    EXPECT_EQ(m_registry.probes.GetFreeCount(), 1u);
}

TEST_F(NAsyncWorkMgrTest, WorksOfOneKeyNeverOverlapAndRunInOrder)
{
    NAsyncWorkMgr manager(2);
    ASSERT_TRUE(manager.Start());
    for (int label = 1; label <= 3; ++label) {
        // Two workers are free, so only the shared key 42 keeps these works apart and in posting
        // order.
        Post(manager, 42, label);
    }
    ASSERT_TRUE(DrainUntil(manager, [&] { return Completed() == 3; }));
    manager.Stop();
    EXPECT_EQ(m_record.mostRunning.load(), 1);
    EXPECT_EQ(m_record.executed, (std::vector<int> { 1, 2, 3 }));
}

TEST_F(NAsyncWorkMgrTest, WorksOfDifferentKeysRunSideBySide)
{
    NAsyncWorkMgr manager(2);
    ASSERT_TRUE(manager.Start());
    // Both works get a holdUntil of 2, and mostRunning can reach 2 only if the two workers execute
    // at the same time.
    Post(manager, 1, 1, 0, 2);
    Post(manager, 2, 2, 0, 2);
    ASSERT_TRUE(DrainUntil(manager, [&] { return Completed() == 2; }));
    manager.Stop();
    EXPECT_EQ(m_record.mostRunning.load(), 2);
}

TEST_F(NAsyncWorkMgrTest, ProcessResponsesCompletesAtMostTheMaximum)
{
    NAsyncWorkMgr manager(1);
    ASSERT_TRUE(manager.Start());
    std::vector<ProbeWork*> works;
    for (int label = 1; label <= 3; ++label) {
        works.push_back(Post(manager, label, label));
    }
    // Wait for the executions without draining.
    for (int spins = 0; spins < 5000 && works.back()->executes.load() == 0; ++spins) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Stopping the workers does not discard finished works; the drains below still complete them.
    manager.Stop();

    manager.ProcessResponses(0);
    EXPECT_EQ(Completed(), 0u);
    manager.ProcessResponses(2);
    EXPECT_EQ(Completed(), 2u);
    manager.ProcessResponses(1000);
    EXPECT_EQ(m_record.completed, (std::vector<int> { 1, 2, 3 }));
    EXPECT_EQ(m_registry.probes.GetFreeCount(), 3u);
}

TEST_F(NAsyncWorkMgrTest, TheClientDrainCompletesAThousandAFrameOfTheRegisteredManager)
{
    NAsyncWorkMgr manager(2);
    ASSERT_TRUE(manager.Start());
    constexpr int kFinished = 1500;
    for (int label = 0; label < kFinished; ++label) {
        // Adding 1 gives every work a different, nonzero key, so no work has to wait for another
        // of the same key.
        Post(manager, static_cast<std::uint64_t>(label) + 1, label);
    }
    for (int spins = 0; spins < 10000 && m_record.started.load() < kFinished; ++spins) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    manager.Stop();
    ASSERT_EQ(m_record.started.load(), kFinished);

    ProcessClientWorks(1000);
    EXPECT_EQ(Completed(), 0u) << "no manager registered";
    RegisterClientWorkMgr(&manager);
    ProcessClientWorks(0);
    EXPECT_EQ(Completed(), 0u);
    // Of the 1500 finished works the first drain may complete 1000, which leaves 500 for the next.
    ProcessClientWorks(1000);
    EXPECT_EQ(Completed(), 1000u);
    ProcessClientWorks(1000);
    EXPECT_EQ(Completed(), 1500u);
    ProcessClientWorks(1000);
    // The registered pointer refers to a local, so it is withdrawn before the manager is
    // destroyed.
    RegisterClientWorkMgr(nullptr);
    EXPECT_EQ(m_registry.probes.GetFreeCount(), 1500u);
}

TEST_F(NAsyncWorkMgrTest, DestroyingWithWorksLeftGivesThemBackWithoutExecuteOrComplete)
{
    std::vector<ProbeWork*> works;
    {
        // With no workers the posted works stay in the request queue, and the drain finds nothing
        // to complete. The end of this block destroys the manager with all three still waiting.
        NAsyncWorkMgr manager(0);
        ASSERT_TRUE(manager.IsOk());
        ASSERT_TRUE(manager.Start());
        for (int label = 1; label <= 3; ++label) {
            works.push_back(Post(manager, label, label));
        }
        manager.ProcessResponses(1000);
    }
    EXPECT_EQ(m_registry.probes.GetFreeCount(), 3u);
    for (ProbeWork* work : works) {
        EXPECT_EQ(work->executes.load(), 0);
        EXPECT_EQ(work->completes.load(), 0);
    }
}

TEST_F(NAsyncWorkMgrTest, FinishedWorksLeftUndrainedAreNotCompleted)
{
    ProbeWork* work = nullptr;
    {
        NAsyncWorkMgr manager(1);
        ASSERT_TRUE(manager.Start());
        work = Post(manager, 1, 1);
        for (int spins = 0; spins < 5000 && work->executes.load() == 0; ++spins) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // The work has executed but its response is never drained, so destroying the manager must
        // return it to the pool without calling Complete.
        manager.Stop();
    }
    EXPECT_EQ(work->executes.load(), 1);
    EXPECT_EQ(work->completes.load(), 0);
    EXPECT_EQ(m_registry.probes.GetFreeCount(), 1u);
}

TEST_F(NAsyncWorkMgrTest, TheQuitMessageWinsOverPendingWorks)
{
    NAsyncWorkRequestQueue requests;
    NAsyncWorkResponseQueue responses;
    // The worker is declared after the queues it points to, so it is destroyed before them.
    NAsyncWorkThread worker(&requests, &responses);
    ASSERT_TRUE(worker.IsOk());
    NAsyncWorkPtr pending(&m_registry, ProbeWork::kPoolName);
    auto* work = static_cast<ProbeWork*>(pending.Get());
    work->record = &m_record;
    requests.Push(std::move(pending));
    // The quit message and the work are both in place before the thread starts, so its first wait
    // finds both ready and the outcome does not depend on timing.
    EXPECT_TRUE(g_MessageMgr->PostTo(worker.GetObjectId(), kQuitMessageId, 0, 0));

    ASSERT_TRUE(worker.Start());
    worker.Stop();
    EXPECT_EQ(work->executes.load(), 0) << "both semaphores were signalled; the own queue comes first";
}

TEST_F(NAsyncWorkMgrTest, AWorkerNeedsTheMessageManager)
{
    NMessageMgr::DestroyInstance();
    NAsyncWorkMgr manager(1);
    EXPECT_FALSE(manager.IsOk());
    // A manager without workers needs no message queue and is therefore still usable.
    NAsyncWorkMgr idle(0);
    EXPECT_TRUE(idle.IsOk());
    // Restores what SetUp made, since TearDown destroys the instance again.
    ASSERT_TRUE(NMessageMgr::CreateInstance());
}

TEST_F(NAsyncWorkMgrTest, WithoutSemaphoresTheManagerIsNotOk)
{
    if (!kPolymorphicCallsSurviveExhaustion) {
        GTEST_SKIP() << "UBSan's vptr check needs descriptors";
    }
    std::unique_ptr<NAsyncWorkMgr> manager;
    {
        // Only the construction runs without descriptors; they are available again for the calls
        // that follow.
        ScopedDescriptorExhaustion exhausted;
        manager = std::make_unique<NAsyncWorkMgr>(2);
    }
    EXPECT_FALSE(manager->IsOk());
    // A manager that is not ok still takes the work, and the free count below shows that
    // destroying it gives the work back.
    Post(*manager, 1, 1);
    manager->ProcessResponses(1000);
    manager.reset();
    EXPECT_EQ(m_registry.probes.GetFreeCount(), 1u);
}

namespace {

// Lets the base class count the execution and then throws, so the worker never receives a return
// value.
class ThrowingWork : public ProbeWork {
public:
    bool Execute() override
    {
        ProbeWork::Execute();
        throw std::runtime_error("broken reply");
    }
};

class ThrowingRegistry : public NRecycleObjectPoolMgr {
public:
    // Registers the pool under the name ProbeWork uses, so a handle asked for by that name holds a
    // ThrowingWork. Members are constructed before this body runs, so the pool already exists.
    ThrowingRegistry() { Insert(ProbeWork::kPoolName, &pool); }
    NRecycleObjectPool<ThrowingWork> pool { 2 };
};

} // namespace

TEST_F(NAsyncWorkMgrTest, AWorkThatThrowsIsCompletedAsFinished)
{
    // Declared before the manager, so that it is destroyed after it and can still take the work
    // back.
    ThrowingRegistry registry;
    NAsyncWorkMgr manager(1);
    ASSERT_TRUE(manager.Start());
    NAsyncWorkPtr handle(&registry, ProbeWork::kPoolName);
    auto* work = static_cast<ThrowingWork*>(handle.Get());
    work->record = &m_record;
    // Without the exception this would lead to six executions; the single one expected below shows
    // that a throw ends the repeats.
    work->againCount = 5;
    manager.PostRequest(std::move(handle));
    ASSERT_TRUE(DrainUntil(manager, [&] { return Completed() == 1; }));
    manager.Stop();
    EXPECT_EQ(work->executes.load(), 1);
}
