#include "mode/game/gamemode.h"

#include "3dlib/3ddevice.h"
#include "3dlib/renderer.h"
#include "appbase/appstate.h"
#include "appbase/errormsg.h"
#include "appbase/framepacer.h"
#include "appbase/mouse.h"
#include "appbase/soundmgr.h"
#include "appbase/timescheduler.h"
#include "appmode/resactsprite.h"
#include "effect/effectmgr.h"
#include "effect/scripted/invalideffectreport.h"
#include "gamedata/guildmgr.h"
#include "gamedata/mapinfomgr.h"
#include "gamedata/playernamedictionary.h"
#include "gamedata/replayflag.h"
#include "mode/game/gamemodehost.h"
#include "net/replaymgr.h"
#include "nlib/asyncworkmgr.h"
#include "platform/clock.h"
#include "platform/msgbox.h"
#include "platform/quitsignal.h"
#include "resource/resmgr.h"
#include "state/clientstate.h"
#include "world/3dground.h"
#include "world/actorpicknode.h"
#include "world/gameobject.h"
#include "world/mapenvironment.h"
#include "world/view.h"
#include "world/world.h"

#include <algorithm>
#include <array>

namespace {

constexpr int kReplayEndWindowMsg = 35;
constexpr float kTimedSoundRange = 250.0f;
constexpr std::uint32_t kDragIconColor = 0xFAFFFFFFu;
constexpr std::uint32_t kScreenFlags = 0x201;
constexpr unsigned kBackgroundWorksPerFrame = 1000;

// Marks a section as entered for the time of a scope.
class CSectionScope {
public:
    explicit CSectionScope(bool& active) : m_active(active) { m_active = true; }
    ~CSectionScope() { m_active = false; }
    CSectionScope(const CSectionScope&) = delete;
    CSectionScope& operator=(const CSectionScope&) = delete;

private:
    bool& m_active;
};

} // namespace

template <class Section> void CGameMode::Guarded(bool& active, Section section)
{
    if (active) {
        return;
    }
    CSectionScope scope(active);
    section();
}

void CGameMode::OnUpdate()
{
    {
        // A box would hold the frame, and with it the packets, the tick request and the input,
        // until somebody answers it; what the server sends chooses many of the files and
        // scripts a frame asks for. Nested frames (a game window run modally) share the barrier.
        const plat::ModalBoxBarrier noBoxes;
        UpdateFrame();
    }
    // Boxes may not open inside the frame; the effects queue theirs for after it. A nested
    // frame leaves them to the outermost one, where boxes are no longer barred.
    if (!plat::AreMessageBoxesBarred()) {
        g_invalidEffectReport.Drain([](std::string_view text) { ErrorMsg(text); });
    }
}

void CGameMode::UpdateFrame()
{
    PumpWindowMessages();
    // Once a quit is asked for (in these messages, or under a box a packet opened) the frame
    // ends: its packets, steps and drawing would only hold up the close and its saves.
    if (g_app.quitRequested) {
        return;
    }
    ProcessPackets();
    if (g_app.quitRequested) {
        return;
    }
    if (g_ReplayMgr && !g_ReplayMgr->Tick()) {
        m_host.SendWindowMsg(kReplayControlWnd, kReplayEndWindowMsg);
    }
    if (m_running) {
        g_clientState.NoteJobForCrashReport();
        if (g_TimeScheduler) {
            g_TimeScheduler->Process();
        }
        if (g_PlayerNameDictionary) {
            g_PlayerNameDictionary->ProcessRequests();
        }
        m_nameCards.ProcessRequests();
        if (g_GuildMgr) {
            g_GuildMgr->ProcessEmblemRequests();
        }
        ProcessClientWorks(kBackgroundWorksPerFrame);
        ProcessInput();
        FollowCharacter();
        PlayTimedSounds();
        if (g_SoundMgr && g_SoundMgr->IsBgmFinished() && g_SoundMgr->IsOneShotMusic()) {
            g_SoundMgr->SetOneShotMusic(false);
            StartMapMusic();
        }
        if (s_stepsThisFrame > 0) {
            SweepSpriteCacheWhenDue();
        }
        const int steps = GetFrameSteps();
        s_stepsThisFrame = steps;
        ProcessInput();
        InstanceCResMgr().UpdateAnimated();
        Guarded(m_inLogic, [this, steps] { RunLogicSteps(steps); });
    }
    if (g_app.restoreNeeded) {
        g_app.restoreNeeded = false;
        g_3dDevice.RestoreAllSurfaces();
        m_host.InvalidateAll();
    }
    g_MapEnvironment.Update();
    if (!g_app.active && g_3dDevice.IsFullScreen()) {
        return;
    }
    Draw();
    SaveScreenShot();
    Guarded(m_inStatRaises, [this] { SendQueuedStatRaises(); });
}

void CGameMode::RunLogicSteps(int steps)
{
    // Each step starts with the effects. A quit signal that arrives meanwhile ends the
    // catch-up: the next pump takes it, and the quit's saves must not wait for the steps left.
    for (int i = 0; i < steps; ++i) {
        if (i > 0 && (g_app.quitRequested || plat::IsQuitSignalPending())) {
            return;
        }
        if (g_EffectMgr) {
            g_EffectMgr->ProcessEffects();
        }
        if (m_world) {
            m_world->OnProcess();
            if (C3dGround* ground = m_world->Ground()) {
                ground->AdvanceWater();
            }
        }
        if (m_view) {
            m_view->Update();
        }
    }
    if (steps == 0) {
        if (m_world) {
            m_world->OnProcess();
        }
        if (m_view) {
            m_view->Update();
        }
    }
}

void CGameMode::SweepSpriteCacheWhenDue()
{
    SendClientTime(false);
    const std::uint32_t now = plat::Ms32();
    if (!m_spriteSweepStarted || m_spriteSweep.IsDue(now)) {
        m_spriteSweepStarted = true;
        m_spriteSweep.Start(now, kSpriteSweepMs);
        if (g_Renderer) {
            g_Renderer->ExpireSpriteCache();
        }
    }
}

void CGameMode::ExpireBalloon(std::uint32_t& serial, std::uint32_t shownMs, std::uint32_t lifeMs)
{
    if (serial != 0 && plat::Ms32() - shownMs >= lifeMs) {
        m_host.PostDeleteBySerial(serial);
        serial = 0;
    }
}

bool CGameMode::IsOwnTextBalloon(std::uint32_t serial) const
{
    const std::array balloons { questBalloon, timedBalloon, announceBalloon, shortBalloon, achieveBalloon };
    return serial != 0 && std::ranges::find(balloons, serial) != balloons.end();
}

void CGameMode::PlayTimedSounds()
{
    const std::uint32_t now = plat::Ms32();
    for (STimedSound& sound : m_timedSounds) {
        if (!sound.nextPlay.IsDue(now)) {
            continue;
        }
        sound.nextPlay.Start(now, sound.intervalMs);
        SWaveRequest request;
        request.waveName = sound.waveName;
        request.maxDistance = static_cast<int>(kTimedSoundRange);
        if (sound.actorId != 0) {
            // An actor out of view leaves the sound waiting for its next turn; one in view
            // sounds from its place, as far from the own character as it stands.
            const CGameObject* actor = m_world ? m_world->GetGameActorByAID(sound.actorId) : nullptr;
            if (!actor) {
                continue;
            }
            if (const CGameObject* own = m_world->Player()) {
                const std::array<float, 3> ownAt = own->Position();
                const std::array<float, 3> actorAt = actor->Position();
                request.x = ownAt[0] - actorAt[0];
                request.z = ownAt[2] - actorAt[2];
            }
        }
        if (g_SoundMgr) {
            g_SoundMgr->PlayWave(request);
        }
    }
}

void CGameMode::SendQueuedStatRaises()
{
    if (playerDead != 0) {
        return;
    }
    for (int i = 0; i < kStatCount; ++i) {
        std::uint8_t& count = m_statRaises[static_cast<std::size_t>(i)];
        if (count == 0) {
            continue;
        }
        const std::uint16_t code = kStatCodes[static_cast<std::size_t>(i)];
        const std::uint8_t packet[5] = { static_cast<std::uint8_t>(kStatRaisePacket & 0xFF),
            static_cast<std::uint8_t>(kStatRaisePacket >> 8), static_cast<std::uint8_t>(code & 0xFF),
            static_cast<std::uint8_t>(code >> 8), 1 };
        m_host.SendPacket(packet);
        --count;
    }
}

void CGameMode::Draw()
{
    if (g_Renderer) {
        g_Renderer->ClearToBackground();
    }
    g_ActorPickNode.Clear();
    if (m_view && g_Renderer) {
        SViewInputs inputs = m_view->Inputs();
        inputs.cursorCellX = cellMarkerX;
        inputs.cursorCellY = cellMarkerY;
        inputs.cursorColor = cellMarkerColor;
        inputs.hideCursorMarker = cellMarkerShown == 0;
        inputs.markedCell = shopMarkCell;
        inputs.markedArea = macroReportArea;
        m_view->SetInputs(inputs);
        m_view->Render(s_stepsThisFrame > 0);
    }
    DrawMinimap();
    m_host.CenterWallpaper();
    m_host.RenderWallpaper();
    if (g_MapInfoMgr) {
        g_MapInfoMgr->DrawMapNameCaption();
    }
    DrawFightRankCounters();
    if (g_clientState.m_play.timeDisplay.shown) {
        DrawTimeCounter(g_clientState.m_play.timeDisplay);
    }
    DrawDraggedIcon();
    DrawMouseCursor();
    DrawAimedSkillLevel();
    DrawFadeIn();
    if (g_Renderer && g_Renderer->DrawScene()) {
        // Their textures are queued for the next frame's lists; the distortion changes this
        // frame's rows before it is shown.
        g_Renderer->DrawScreenOverlays();
        g_Renderer->Flip(true);
    }
}

void CGameMode::DrawDraggedIcon()
{
    if (!IsCarryingDrag()) {
        return;
    }
    if (m_drag.m_kind == SDragRecord::kWindow) {
        m_host.MoveDragWindow(g_mouse.GetX(), g_mouse.GetY());
        return;
    }
    if (m_drag.m_resName.empty()) {
        ClearDrag();
        return;
    }
    CResActSprite icon;
    if (!BindActSprite(m_drag.m_resName, icon) || icon.FrameCount(0) <= 0) {
        return;
    }
    DrawActSprite(static_cast<float>(g_mouse.GetX()), static_cast<float>(g_mouse.GetY()), icon, 0, 0, 1.0f, 0,
        kDragIconColor, kScreenFlags);
}

