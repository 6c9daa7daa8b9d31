#include "app/singletonchain.h"

#include "appbase/configmgr.h"
#include "appbase/timescheduler.h"
#include "contents/asyncworkmgr.h"
#include "nlib/messagemgr.h"
#include "ui/tagmgr.h"

namespace {

constexpr unsigned kWorkerThreads = 2;

bool CreateAsyncWorkMgr()
{
    return CAsyncWorkMgr::CreateInstance(kWorkerThreads);
}
bool StartAsyncWorkMgr()
{
    return g_AsyncWorkMgr->Start();
}
// The workers stop before the managers their works report to are destroyed.
void StopAsyncWorkMgr()
{
    if (g_AsyncWorkMgr) {
        g_AsyncWorkMgr->Stop();
    }
}

// The other rows are added at their places by the subsystems that build those managers: the
// packet reassembly, effect and entry queue managers between the first two rows, the UI
// resource, table, world, content and web managers between the scheduler and the message
// manager, the social managers in front of the tag manager and the sign board manager after it.
constexpr SSingletonStep kSingletonChain[] = {
    { "CConfigMgr::CreateInstance()", &CConfigMgr::CreateInstance, &CConfigMgr::DestroyInstance },
    { "CTimeScheduler::CreateInstance()", &CTimeScheduler::CreateInstance, &CTimeScheduler::DestroyInstance },
    { "NMessageMgr::CreateInstance()", &NMessageMgr::CreateInstance, &NMessageMgr::DestroyInstance },
    { "CAsyncWorkMgr::CreateInstance()", &CreateAsyncWorkMgr, &CAsyncWorkMgr::DestroyInstance },
    { "InstanceCAsyncWorkMgr()->Start()", &StartAsyncWorkMgr, &StopAsyncWorkMgr },
    { "CTagMgr::CreateInstance()", &CTagMgr::CreateInstance, &CTagMgr::DestroyInstance },
};

// The managers destroyed before the wait for pending saves (sign boards, SNS, tags, emblems,
// guilds, the player name dictionary) go first; the others join the tag manager there when
// they exist.
constexpr SingletonDestroy kShutdownDestroyOrder[] = {
    &CTagMgr::DestroyInstance,
    &CAsyncWorkMgr::DestroyInstance,
    &NMessageMgr::DestroyInstance,
    &CTimeScheduler::DestroyInstance,
    &CConfigMgr::DestroyInstance,
};

} // namespace

SCreateSingletonsResult CreateSingletons(std::span<const SSingletonStep> chain)
{
    for (std::size_t i = 0; i < chain.size(); ++i) {
        if (!chain[i].create()) {
            for (std::size_t undo = i; undo-- > 0;) {
                chain[undo].destroy();
            }
            return { false, chain[i].name };
        }
    }
    return { true, "good" };
}

void DestroySingletons(std::span<const SingletonDestroy> order)
{
    for (const SingletonDestroy destroy : order) {
        destroy();
    }
}

std::span<const SSingletonStep> SingletonChain()
{
    return kSingletonChain;
}
std::span<const SingletonDestroy> ShutdownDestroyOrder()
{
    return kShutdownDestroyOrder;
}

void StopBackgroundWorkers()
{
    StopAsyncWorkMgr();
}
