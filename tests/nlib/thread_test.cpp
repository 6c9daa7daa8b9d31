/*
 * Exercises a thread wrapper by deriving small bodies from it and watching state, counters and ids
 * from the test's own thread. Start launches Run on a new thread, and Stop calls SignalStop if
 * that body has not returned, joins it, and leaves the state Stopped. The plain members a body
 * writes are read after Stop, since the join is what makes them visible; what both sides touch
 * while it runs is atomic or a semaphore.
 */
#include "nlib/thread.h"

#include "platform/semaphore.h"

#include <gtest/gtest.h>

#include <array>
#include <pthread.h>
#include <unistd.h>

namespace {

// A body that either returns at once or waits until SignalStop releases it.
class ProbeThread : public NThread {
public:
    explicit ProbeThread(bool returnsAtOnce, std::string name = "ProbeThread")
        : NThread(std::move(name))
        , m_returnsAtOnce(returnsAtOnce)
    {
    }
    // Stop must run here: once the base destructor is reached, the SignalStop override can no
    // longer be called and the semaphores the body waits on are gone.
    ~ProbeThread() override { Stop(); }

    void WaitUntilFinished()
    {
        std::array<plat::Semaphore*, 1> done { &m_bodyDone };
        ASSERT_EQ(plat::WaitAny(done), 0);
        // The body releases m_bodyDone before Run returns, so the state can lag behind the
        // semaphore for a moment.
        while (GetState() != State::Finished) {
            std::this_thread::yield();
        }
    }

    std::atomic<int> runs { 0 };
    std::atomic<int> signalStops { 0 };
    std::string nameSeen; // written by the body, read after Stop joined it
    std::uint32_t idSeen = 0; // the same

protected:
    int Run() override
    {
        ++runs;
        idSeen = static_cast<std::uint32_t>(::gettid());
        // Linux thread names hold 15 bytes plus the ending zero.
        char name[16] = {};
        pthread_getname_np(pthread_self(), name, sizeof name);
        nameSeen = name;
        if (!m_returnsAtOnce) {
            std::array<plat::Semaphore*, 1> stop { &m_stop };
            plat::WaitAny(stop);
        }
        m_bodyDone.Release();
        return 0;
    }
    void SignalStop() override
    {
        ++signalStops;
        m_stop.Release();
    }

private:
    const bool m_returnsAtOnce;
    plat::Semaphore m_stop;
    plat::Semaphore m_bodyDone;
};

} // namespace

TEST(NThread, StartTwiceMakesOneThreadAndStopSignalsAndJoins)
{
    ProbeThread thread(false);
    ASSERT_TRUE(thread.Start());
    EXPECT_EQ(thread.GetState(), NThread::State::Running);
    EXPECT_FALSE(thread.Start());
    thread.Stop();
    EXPECT_EQ(thread.GetState(), NThread::State::Stopped);
    EXPECT_EQ(thread.runs.load(), 1);
    EXPECT_EQ(thread.signalStops.load(), 1);
}

TEST(NThread, StopOnAThreadNeverStartedDoesNothing)
{
    ProbeThread thread(false);
    thread.Stop();
    EXPECT_EQ(thread.GetState(), NThread::State::Stopped);
    EXPECT_EQ(thread.signalStops.load(), 0);
}

TEST(NThread, ABodyThatReturnedIsStoppedWithoutSignal)
{
    ProbeThread thread(true);
    ASSERT_TRUE(thread.Start());
    thread.WaitUntilFinished();
    // Finished is not Stopped: the ended thread is still to be joined, so Start refuses until Stop
    // has run.
    EXPECT_FALSE(thread.Start());
    thread.Stop();
    EXPECT_EQ(thread.GetState(), NThread::State::Stopped);
    EXPECT_EQ(thread.signalStops.load(), 0);
}

TEST(NThread, AStoppedThreadStartsAgain)
{
    ProbeThread thread(false);
    ASSERT_TRUE(thread.Start());
    thread.Stop();
    ASSERT_TRUE(thread.Start());
    thread.Stop();
    EXPECT_EQ(thread.runs.load(), 2);
    EXPECT_EQ(thread.signalStops.load(), 2);
}

// The id is known when Start returns, is the system's id of the body's thread, and stays
// after Stop.
TEST(NThread, StartKnowsTheSystemIdOfTheNewThread)
{
    ProbeThread thread(false);
    EXPECT_EQ(thread.GetThreadId(), 0u);
    ASSERT_TRUE(thread.Start());
    const std::uint32_t id = thread.GetThreadId();
    EXPECT_NE(id, 0u);
    EXPECT_NE(id, static_cast<std::uint32_t>(::gettid()));
    thread.Stop();
    EXPECT_EQ(thread.idSeen, id);
    EXPECT_EQ(thread.GetThreadId(), id);
}

TEST(NThread, TheBodyRunsUnderTheThreadNameCutTo15Bytes)
{
    // This name is exactly 15 bytes and comes back whole; the 22-byte one below loses its last
    // seven.
    ProbeThread named(true, "AsyncWorkThread");
    ProbeThread longName(true, "ANameLongerThanFifteen");
    ASSERT_TRUE(named.Start());
    ASSERT_TRUE(longName.Start());
    named.Stop();
    longName.Stop();
    EXPECT_EQ(named.nameSeen, "AsyncWorkThread");
    EXPECT_EQ(longName.nameSeen, "ANameLongerThan");
}

namespace {

// A body that counts until asked to stop, calling into the system between counts.
class CountingThread : public NThread {
public:
    CountingThread()
        : NThread("CountingThread")
    {
    }
    ~CountingThread() override { Stop(); }

    std::atomic<long> count { 0 };

protected:
    int Run() override
    {
        while (!m_stop) {
            ++count;
            usleep(10);
        }
        return 0;
    }
    void SignalStop() override { m_stop = true; }

private:
    // SignalStop sets this and nothing resets it, so a second Start would run a body that returns
    // at once.
    std::atomic<bool> m_stop { false };
};

// Has no time limit: a body that never counts past floor hangs the test.
void WaitForCountAbove(const CountingThread& thread, long floor)
{
    while (thread.count.load() <= floor) {
        std::this_thread::yield();
    }
}

} // namespace

TEST(NThread, ASuspendedBodyStandsStillUntilResumedAndStopResumesIt)
{
    CountingThread thread;
    EXPECT_FALSE(thread.Suspend());
    ASSERT_TRUE(thread.Start());
    WaitForCountAbove(thread, 0);
    ASSERT_TRUE(thread.Suspend());
    EXPECT_EQ(thread.GetState(), NThread::State::Suspended);
    EXPECT_FALSE(thread.Suspend());
    const long stood = thread.count.load();
    // Yielding many times gives a body that was not really suspended the chance to count and be
    // noticed.
    for (int i = 0; i < 20000; ++i) {
        std::this_thread::yield();
    }
    EXPECT_EQ(thread.count.load(), stood);

    ASSERT_TRUE(thread.Resume());
    EXPECT_EQ(thread.GetState(), NThread::State::Running);
    EXPECT_FALSE(thread.Resume());
    WaitForCountAbove(thread, stood);

    // Stop has to resume the suspended body; left standing, it could not see m_stop, and the join
    // would not end.
    ASSERT_TRUE(thread.Suspend());
    thread.Stop();
    EXPECT_EQ(thread.GetState(), NThread::State::Stopped);
}
