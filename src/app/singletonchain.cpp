#include "app/singletonchain.h"

#include "3dlib/uiresourcemgr.h"
#include "app/effectmgrsetup.h"
#include "app/entryqueuesetup.h"
#include "app/replaysetup.h"
#include "app/savewait.h"
#include "app/signboardsetup.h"
#include "app/windowmgrsetup.h"
#include "appbase/appstate.h"
#include "appbase/configmgr.h"
#include "appbase/errormsg.h"
#include "appbase/timescheduler.h"
#include "contents/accountlinkeduserdatamgr.h"
#include "contents/asyncworkmgr.h"
#include "contents/characterlinkeduserdatamgr.h"
#include "contents/clientworkpools.h"
#include "contents/curlmgr.h"
#include "contents/emblemdatamgr.h"
#include "contents/twitterdatamgr.h"
#include "contents/whisperblockmgr.h"
#include "effect/effectmemorymgr.h"
#include "gamedata/championmonstermgr.h"
#include "gamedata/claninfomgr.h"
#include "gamedata/guildmgr.h"
#include "gamedata/playernamedictionary.h"
#include "gamedata/renewquestmgr.h"
#include "gamedata/towninfomgr.h"
#include "net/reassemblypacketmgr.h"
#include "nlib/messagemgr.h"
#include "state/clientstate.h"
#include "state/mappropertymgr.h"
#include "state/vamelsystemmgr.h"
#include "ui/text/tagmgr.h"
#include "windows/character/connectsnsmgr.h"
#include "windows/content/roullettemgr.h"
#include "windows/content/signboardmgr.h"
#include "windows/windowsupport.h"
#include "world/cooltimermgr.h"

namespace {

constexpr unsigned kWorkerThreads = 2;

bool CreateAsyncWorkMgr()
{
    return CAsyncWorkMgr::CreateInstance(kWorkerThreads, kClientWorkPools);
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

// The saves of the account- and character-bound settings: leaving the character selection,
// quitting (the character's only while the game mode runs) and the shut-down's wait for them.
void RunUserDataSaves(bool gameModeRuns)
{
    if (g_AccountLinkedUserDataMgr) {
        g_AccountLinkedUserDataMgr->Save();
    }
    if (gameModeRuns && g_CharacterLinkedUserDataMgr) {
        g_CharacterLinkedUserDataMgr->Save();
    }
}
bool UserDataSavesOutstanding()
{
    return (g_AccountLinkedUserDataMgr && g_AccountLinkedUserDataMgr->GetOutstandingSaves() > 0)
        || (g_CharacterLinkedUserDataMgr && g_CharacterLinkedUserDataMgr->GetOutstandingSaves() > 0);
}
void CompleteClientWorks(int maxWorks)
{
    ProcessClientWorks(static_cast<unsigned>(maxWorks));
}
bool CreateAccountLinkedUserDataMgr()
{
    if (!CAccountLinkedUserDataMgr::CreateInstance()) {
        return false;
    }
    SetAccountLinkedSave([] { RunUserDataSaves(false); });
    SetQuitSaveHook(&RunUserDataSaves);
    SetSaveWait({ &UserDataSavesOutstanding, &CompleteClientWorks });
    return true;
}
void DestroyAccountLinkedUserDataMgr()
{
    SetAccountLinkedSave(nullptr);
    SetQuitSaveHook(nullptr);
    SetSaveWait({});
    CAccountLinkedUserDataMgr::DestroyInstance();
}

// The town facilities and the champion monsters load their tables as they are made; a table
// that fails to load shows its box and start-up goes on without it.
bool CreateTownInfoMgr()
{
    CTownInfoMgr::CreateInstance();
    if (g_TownInfoMgr && !g_TownInfoMgr->Init()) {
        ErrorMsg("TownInfo file Init");
    }
    return true;
}
bool CreateChampionMonsterMgr()
{
    CChampionMonsterMgr::CreateInstance();
    if (g_ChampionMonsterMgr && !g_ChampionMonsterMgr->Init()) {
        ErrorMsg("ChampionMonster file Init");
    }
    return true;
}

// The roulette is the packet handlers' roulette model while it exists.
bool CreateRoulletteMgr()
{
    if (!CRoulletteMgr::CreateInstance()) {
        return false;
    }
    SetRouletteModel(g_RoulletteMgr);
    return true;
}
void DestroyRoulletteMgr()
{
    SetRouletteModel(nullptr);
    CRoulletteMgr::DestroyInstance();
}

// The map property numbers are read once the map property manager exists (its row is right
// before this one); a missing file shows its own box and start-up goes on.
bool LoadMapInfoTable()
{
    g_clientState.LoadMapInfoTable();
    return true;
}
void KeepMapInfoTable()
{
}

// The other rows are added at their places by the subsystems that build those managers: the
// entry queue manager after the packet reassembly manager, the table, world,
// content and web managers around the quest manager, before the message manager, and the
// social managers after the tag manager and the sign board manager at the end.
constexpr SSingletonStep kSingletonChain[] = {
    // The window manager exists before everything that can make a window.
    { "UIWindowMgr::CreateInstance()", &CreateWindowMgr, &DestroyWindowMgr },
    { "CConfigMgr::CreateInstance()", &CConfigMgr::CreateInstance, &CConfigMgr::DestroyInstance },
    { "CReassemblyPacketMgr::CreateInstance()", &CReassemblyPacketMgr::CreateInstance,
        &CReassemblyPacketMgr::DestroyInstance },
    { "CEffectMgr::CreateInstance()", &CreateEffectMgr, &DestroyEffectMgr },
    { "CEffectMemoryMgr::CreateInstance()", &CEffectMemoryMgr::CreateInstance, &CEffectMemoryMgr::DestroyInstance },
    // The replay recorder and player (with its file list) follow the packet reassembly.
    { "CReplayMgr::CreateInstance()", &CreateReplayMgr, &DestroyReplayMgr },
    { "CEntryQueueMgr::CreateInstance()", &CreateEntryQueueMgr, &DestroyEntryQueueMgr },
    { "CTimeScheduler::CreateInstance()", &CTimeScheduler::CreateInstance, &CTimeScheduler::DestroyInstance },
    { "CUIResourceMgr::CreateInstance()", &CUIResourceMgr::CreateInstance, &CUIResourceMgr::DestroyInstance },
    { "CTownInfoMgr::CreateInstance()", &CreateTownInfoMgr, &CTownInfoMgr::DestroyInstance },
    { "CCooltimerMgr::CreateInstance()", &CCooltimerMgr::CreateInstance, &CCooltimerMgr::DestroyInstance },
    { "CRenewQuestMgr::CreateInstance()", &CRenewQuestMgr::CreateAndInit, &CRenewQuestMgr::DestroyInstance },
    { "CClanInfoMgr::CreateInstance()", &CClanInfoMgr::CreateInstance, &CClanInfoMgr::DestroyInstance },
    { "CChampionMonsterMgr::CreateInstance()", &CreateChampionMonsterMgr, &CChampionMonsterMgr::DestroyInstance },
    { "CMapPropertyMgr::CreateInstance()", &CMapPropertyMgr::CreateInstance, &CMapPropertyMgr::DestroyInstance },
    { "CClientState::LoadMapInfoTable()", &LoadMapInfoTable, &KeepMapInfoTable },
    { "CVamelSystemMgr::CreateInstance()", &CVamelSystemMgr::CreateInstance, &CVamelSystemMgr::DestroyInstance },
    { "CRoulletteMgr::CreateInstance()", &CreateRoulletteMgr, &DestroyRoulletteMgr },
    { "CCURLMgr::CreateInstance()", &CCURLMgr::CreateInstance, &CCURLMgr::DestroyInstance },
    { "CAccountLinkedUserDataMgr::CreateInstance()", &CreateAccountLinkedUserDataMgr,
        &DestroyAccountLinkedUserDataMgr },
    { "CCharacterLinkedUserDataMgr::CreateInstance()", &CCharacterLinkedUserDataMgr::CreateInstance,
        &CCharacterLinkedUserDataMgr::DestroyInstance },
    // Ends start-up when the scripts give no social-network addresses.
    { "CTwitterDataMgr::CreateInstance()", &CTwitterDataMgr::CreateInstance, &CTwitterDataMgr::DestroyInstance },
    { "NMessageMgr::CreateInstance()", &NMessageMgr::CreateInstance, &NMessageMgr::DestroyInstance },
    { "CAsyncWorkMgr::CreateInstance()", &CreateAsyncWorkMgr, &CAsyncWorkMgr::DestroyInstance },
    { "InstanceCAsyncWorkMgr()->Start()", &StartAsyncWorkMgr, &StopAsyncWorkMgr },
    { "CWhisperBlockMgr::CreateInstance()", &CWhisperBlockMgr::CreateInstance, &CWhisperBlockMgr::DestroyInstance },
    { "CPlayerNameDictionary::CreateInstance()", &CPlayerNameDictionary::CreateInstance,
        &CPlayerNameDictionary::DestroyInstance },
    { "CGuildMgr::CreateInstance()", &CGuildMgr::CreateInstance, &CGuildMgr::DestroyInstance },
    { "CEmblemDataMgr::CreateInstance()", &CEmblemDataMgr::CreateInstance, &CEmblemDataMgr::DestroyInstance },
    { "CTagMgr::CreateInstance()", &CTagMgr::CreateInstance, &CTagMgr::DestroyInstance },
    { "CConnectSnsMgr::CreateInstance()", &CConnectSnsMgr::CreateInstance, &CConnectSnsMgr::DestroyInstance },
    // Last: the sign board list, loaded from the scripts as it is made.
    { "CSignBoardMgr::CreateInstance()", &CreateSignBoardMgr, &CSignBoardMgr::DestroyInstance },
};

// The managers destroyed first when shut-down gives back its memory, the sign boards first. That
// comes after the wait for pending saves and the workers' stop: a normal run ends the process as
// soon as the saves are written, which frees what these hold, so the saves' time within the quit
// signal's grace is not spent on them.
constexpr SingletonDestroy kEarlyShutdownDestroyOrder[] = {
    &CSignBoardMgr::DestroyInstance,
    &DestroyWindowMgr,
    &CConnectSnsMgr::DestroyInstance,
    &CTagMgr::DestroyInstance,
    &CEmblemDataMgr::DestroyInstance,
    &CGuildMgr::DestroyInstance,
    &CPlayerNameDictionary::DestroyInstance,
};

constexpr SingletonDestroy kShutdownDestroyOrder[] = {
    &CWhisperBlockMgr::DestroyInstance,
    &CAsyncWorkMgr::DestroyInstance,
    &NMessageMgr::DestroyInstance,
    &DestroyAccountLinkedUserDataMgr,
    &CCharacterLinkedUserDataMgr::DestroyInstance,
    &CTwitterDataMgr::DestroyInstance,
    &CCURLMgr::DestroyInstance,
    &DestroyRoulletteMgr,
    &CVamelSystemMgr::DestroyInstance,
    &CMapPropertyMgr::DestroyInstance,
    &CChampionMonsterMgr::DestroyInstance,
    &CClanInfoMgr::DestroyInstance,
    &CRenewQuestMgr::DestroyInstance,
    &CCooltimerMgr::DestroyInstance,
    &CTownInfoMgr::DestroyInstance,
    &CUIResourceMgr::DestroyInstance,
    &CTimeScheduler::DestroyInstance,
    &DestroyEntryQueueMgr,
    &DestroyReplayMgr,
    // Effects still alive give their particles back to the pools, so the pools go last.
    &DestroyEffectMgr,
    &CEffectMemoryMgr::DestroyInstance,
    &CReassemblyPacketMgr::DestroyInstance,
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
std::span<const SingletonDestroy> EarlyShutdownDestroyOrder()
{
    return kEarlyShutdownDestroyOrder;
}
std::span<const SingletonDestroy> ShutdownDestroyOrder()
{
    return kShutdownDestroyOrder;
}

void StopBackgroundWorkers()
{
    StopAsyncWorkMgr();
}
