/*
 * Places gauges over units' heads and steps a companion's script. OnHpBar creates or refreshes a
 * gauge and remembers it only by window serial, in m_companionGage for own units and m_unitGage
 * for the rest; PlaceGauges later finds the windows by these serials and moves them with the
 * actor. StepCompanionAi takes a companion from making its host through loading the script to
 * running it, and after a load attempt sends AMSG_HP_BAR to the actor itself.
 */
#include "actor/mercenaryai.h"
#include "actor/npc.h"

#include "actor/actormsg.h"
#include "actor/overheadwindow.h"
#include "actor/screenpixels.h"

#include "3dlib/renderer.h"
#include "platform/filehandle.h"
#include "platform/fs.h"
#include "state/clientstate.h"
#include "ui/controls/uipcgage.h"
#include "ui/controls/uiplayergage.h"
#include "ui/manager/uiwindowmgr.h"

namespace {

constexpr int kGageWidth = 60;
// The own pet's hunger and the homunculus's fullness run to 100; the gauge reads its maximum
// through a pointer.
constexpr std::int32_t kFullnessMax = 100;

struct SAiFiles {
    const char* script;
    const char* userScript;
};
constexpr SAiFiles kAiFiles[] = {
    { "./AI/AI.lua", "./AI/USER_AI/AI.lua" },
    { "./AI/AI_M.lua", "./AI/USER_AI/AI_M.lua" },
};
constexpr const char* kUserAiFolder = "./AI/USER_AI";

// Twelve pixels on a 480-line screen, scaled with the height: 960 lines give 24 and 1080 give 27.
// Without a renderer the height counts as 480.
int GageLift()
{
    const int height = g_Renderer ? g_Renderer->Height() : 480;
    return height * 12 / 480;
}

// The own unit's gauge, bound to the client state's live values of its kind.
UIPlayerGage* MakeCompanionGage(int objectType)
{
    CClientState& state = g_clientState;
    auto* gauge = new UIPlayerGage;
    switch (objectType) {
    case 8:
        gauge->SetFirstValuePointers(&state.m_homunInfo.hp, &state.m_homunInfo.maxHp);
        gauge->SetSecondValuePointers(&state.m_homunInfo.sp, &state.m_homunInfo.maxSp);
        gauge->SetThirdValuePointers(&state.m_homunInfo.hunger, &kFullnessMax);
        gauge->SetLayout(UIPlayerGage::kThreeBars);
        gauge->Create(kGageWidth, 13);
        break;
    case 7:
        gauge->SetThirdValuePointers(&state.m_petInfo.hunger, &kFullnessMax);
        gauge->SetLayout(UIPlayerGage::kThirdBarOnly);
        gauge->Create(kGageWidth, 5);
        break;
    case 9:
        gauge->SetFirstValuePointers(&state.m_mercInfo.hp, &state.m_mercInfo.maxHp);
        gauge->SetSecondValuePointers(&state.m_mercInfo.sp, &state.m_mercInfo.maxSp);
        gauge->Create(kGageWidth, 9);
        break;
    default:
        gauge->SetFirstValuePointers(&state.m_elementalInfo.hp, &state.m_elementalInfo.maxHp);
        gauge->SetSecondValuePointers(&state.m_elementalInfo.sp, &state.m_elementalInfo.maxSp);
        gauge->Create(kGageWidth, 9);
        break;
    }
    return gauge;
}

// Copies the stock script into the user folder once; an existing copy, or anything else at
// that name, is never replaced.
void ProvideUserScript(const SAiFiles& files)
{
    // A script that fails is loaded again on later frames: once the copy stands, nothing is read.
    if (plat::IsRegularFile(files.userScript) || plat::IsFolder(files.userScript)) {
        return;
    }
    if (!plat::IsFolder(kUserAiFolder)) {
        plat::CreateFolderPath(kUserAiFolder);
    }
    // The stock script is read before the target is created, so a missing stock file leaves no
    // empty user copy behind that would block later attempts.
    const auto bytes = plat::ReadWholeFile(files.script);
    if (!bytes) {
        return;
    }
    plat::FileHandle target;
    if (target.CreateNew(files.userScript)) {
        target.Write(bytes->data(), bytes->size());
    }
}

} // namespace

// For an own unit the two arguments go unused, since its gauge reads the client state through
// pointers; for another unit they are the values shown.
void CNpc::OnHpBar(std::intptr_t current, std::intptr_t maximum)
{
    if (!g_WindowMgr) {
        return;
    }
    UIWindow* placed = nullptr;
    if (g_clientState.IsOwnUnitId(m_gid)) {
        placed = OverheadWindowOf(m_companionGage);
        if (!placed) {
            placed = MakeCompanionGage(m_objectType);
            g_WindowMgr->AddWindowFront(placed);
            m_companionGage = placed->GetSerial();
        }
    } else {
        // The cast gives null for a closed window as well as for one of another type, and either
        // way a new gauge is made.
        auto* gauge = dynamic_cast<UIPcGage*>(OverheadWindowOf(m_unitGage));
        if (!gauge) {
            gauge = new UIPcGage;
            gauge->Create(kGageWidth, 5);
            g_WindowMgr->AddWindowFront(gauge);
            m_unitGage = gauge->GetSerial();
        }
        // Clamping first keeps a value beyond the int range at the nearest limit instead of
        // letting the cast wrap it.
        gauge->SetValue(int(std::clamp<std::intptr_t>(current, INT32_MIN, INT32_MAX)),
            int(std::clamp<std::intptr_t>(maximum, INT32_MIN, INT32_MAX)));
        gauge->SetSecondValue(0, 0);
        placed = gauge;
    }
    placed->Move(m_screenX - kGageWidth / 2, m_screenY + GageLift());
}

void CNpc::PlaceGauges()
{
    // The lift follows the actor's scale on screen: 12 pixels at a scale of 1.5 become 18.
    const int y = m_screenY + ScreenPixels(float(GageLift()) * m_screenScale);
    for (const std::uint32_t serial : { m_companionGage, m_unitGage }) {
        if (UIWindow* gauge = OverheadWindowOf(serial)) {
            gauge->Move(m_screenX - kGageWidth / 2, y);
            gauge->Invalidate();
        }
    }
}

// The slot indexes both m_aiHost and kAiFiles, so it must be 0 or 1. Slot 0 takes its user-script
// switch from m_onHoUserAI, slot 1 from m_onMerUserAI.
void CNpc::StepCompanionAi(int slot)
{
    std::unique_ptr<ICompanionAi>& held = m_aiHost[std::size_t(slot)];
    if (!held) {
        // The host is made on the companion's first frame and loads its script on the next.
        held = std::make_unique<CMercenaryAI>(slot);
        return;
    }
    auto* host = static_cast<CMercenaryAI*>(held.get());
    if (host->HasState()) {
        host->Run(std::uint32_t(m_gid));
        return;
    }
    const SAiFiles& files = kAiFiles[slot];
    const bool userAi = (slot == 0 ? g_clientState.m_onHoUserAI : g_clientState.m_onMerUserAI) != 0;
    if (userAi) {
        // The user copy has to be in place before LoadScript is given its path.
        ProvideUserScript(files);
    }
    host->LoadScript(userAi ? files.userScript : files.script);
    SendMsg(this, AMSG_HP_BAR, 0, 0, 0, 0);
}
