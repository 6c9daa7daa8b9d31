/*
 * Runs the shutdown order of the async works twice, once with no save outstanding and once with a
 * save that never finishes. A requested work executes on a worker thread and completes on the
 * test's thread when ProcessClientWorks drains it, which the save wait does through its second
 * function. Counters shared by both threads show which works ran.
 */
#include "app/savewait.h"
#include "contents/asyncworkmgr.h"
#include "nlib/asyncwork.h"
#include "nlib/messagemgr.h"

#include "support/manualclock.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <thread>

namespace {

// Atomic because a worker thread raises it in Execute while the test thread polls it.
std::atomic<int> s_executes { 0 };
std::atomic<int> s_completes { 0 };
bool s_saveOutstanding = false;

class ShutdownWork : public NAsyncWork {
public:
    static constexpr const char* kPoolName = "Shutdown_Test";
    ShutdownWork()
        : NAsyncWork(kPoolName)
    {
    }
    void Reset() override { }
    void SetRequest() { }
    bool Execute() override
    {
        ++s_executes;
        return false;
    }
    void OnComplete() override { ++s_completes; }
};

constexpr std::array<SAsyncWorkPoolKind, 1> kShutdownPools { { { ShutdownWork::kPoolName,
    &MakeAsyncWorkPool<ShutdownWork> } } };

const SSaveWait kWait { [] { return s_saveOutstanding; }, [](int maxWorks) {
                           ProcessClientWorks(static_cast<unsigned>(maxWorks));
                       } };

} // namespace

TEST(ShutdownWorks, TheSaveWaitDrainsThenStopsAndQueuedWorksGoBackUnrun)
{
    struct SCase {
        bool saveOutstanding;
        int rounds;
        std::uint32_t sleptMs;
    };
    // With a save outstanding the wait gives up after 30 rounds of 100 ms, so the manual clock
    // reads 3000; with none it makes one round and does not sleep.
    for (const SCase c : { SCase { false, 1, 0 }, SCase { true, 30, 3000 } }) {
        SCOPED_TRACE(c.saveOutstanding);
        s_executes = 0;
        s_completes = 0;
        s_saveOutstanding = c.saveOutstanding;
        ManualClock clock;
        ScopedClock useClock(clock);
        ASSERT_TRUE(NMessageMgr::CreateInstance());
        ASSERT_TRUE(CAsyncWorkMgr::CreateInstance(2, kShutdownPools));
        ASSERT_TRUE(g_AsyncWorkMgr->Start());
        ASSERT_TRUE(g_AsyncWorkMgr->Request<ShutdownWork>(ShutdownWork::kPoolName));
        for (int spins = 0; spins < 5000 && s_executes.load() == 0; ++spins) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50)); // the worker hands it on

        EXPECT_EQ(WaitForPendingSaves(kWait), c.rounds);
        EXPECT_EQ(clock.Ms32(), c.sleptMs);
        EXPECT_EQ(s_completes.load(), 1);
        g_AsyncWorkMgr->Stop();
        // After Stop a request is still accepted, but no worker is left to execute it.
        for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(g_AsyncWorkMgr->Request<ShutdownWork>(ShutdownWork::kPoolName));
        }
        CAsyncWorkMgr::DestroyInstance();
        // Drains once more after the work manager is gone, while the message manager still exists,
        // so a completion wrongly left behind by the three late works would be counted below.
        ProcessClientWorks(1000);
        NMessageMgr::DestroyInstance();
        EXPECT_EQ(s_executes.load(), 1) << "works queued at the stop are not run";
        EXPECT_EQ(s_completes.load(), 1);
    }
}
