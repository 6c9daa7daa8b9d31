#include "nlib/thread.h"

#include "platform/semaphore.h"

#include <gtest/gtest.h>

#include <array>
#include <pthread.h>

namespace {

// A body that either returns at once or waits until SignalStop releases it.
class ProbeThread : public NThread {
public:
    explicit ProbeThread(bool returnsAtOnce, std::string name = "ProbeThread")
        : NThread(std::move(name))
        , m_returnsAtOnce(returnsAtOnce)
    {
    }
    ~ProbeThread() override { Stop(); }

    void WaitUntilFinished()
    {
        std::array<plat::Semaphore*, 1> done { &m_bodyDone };
        ASSERT_EQ(plat::WaitAny(done), 0);
        while (GetState() != State::Finished) {
            std::this_thread::yield();
        }
    }

    std::atomic<int> runs { 0 };
    std::atomic<int> signalStops { 0 };
    std::string nameSeen; // written by the body, read after Stop joined it

protected:
    int Run() override
    {
        ++runs;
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

TEST(NThread, TheBodyRunsUnderTheThreadNameCutTo15Bytes)
{
    ProbeThread named(true, "AsyncWorkThread");
    ProbeThread longName(true, "ANameLongerThanFifteen");
    ASSERT_TRUE(named.Start());
    ASSERT_TRUE(longName.Start());
    named.Stop();
    longName.Stop();
    EXPECT_EQ(named.nameSeen, "AsyncWorkThread");
    EXPECT_EQ(longName.nameSeen, "ANameLongerThan");
}
