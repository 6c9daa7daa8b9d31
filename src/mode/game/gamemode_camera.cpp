#include "mode/game/gamemode.h"

#include "actor/actormsg.h"
#include "actor/gameactor.h"
#include "appbase/errormsg.h"
#include "appbase/mouse.h"
#include "gamedata/skillinfo.h"
#include "mode/game/clienttimestate.h"
#include "mode/game/gamemodehooks.h"
#include "mode/game/gamemodehost.h"
#include "mode/packets/fixedpacket.h"
#include "platform/clock.h"
#include "platform/virtualkey.h"
#include "state/clientstate.h"
#include "state/shortcutentry.h"
#include "state/viewsettings.h"
#include "world/view.h"
#include "world/world.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace {

constexpr std::uint32_t kCameraWheelGapMs = 15;
constexpr std::uint32_t kCameraClientTimeGapMs = 12000;
constexpr std::uint16_t kCameraClientTimePacket = 0x0360;
constexpr float kCameraRestrictedAngle = 45.0f;
constexpr float kCameraDefaultLatitude = -45.0f;
constexpr float kCameraDefaultDistance = 300.0f;
constexpr float kCameraSlot0Farthest = 300.0f;
constexpr float kCameraZoomStep = 24.3f;
constexpr float kCameraTiltStep = 5.0f;
constexpr float kCameraFarLatitude = -50.0f;
constexpr float kCameraTurnAround = 20.0f;
constexpr float kCameraFullTurn = 360.0f;
// Away from the ground the tilt stops this far below the bound near it.
constexpr float kCameraAwayTiltDrop = 25.0f;
constexpr float kCameraFarSightFactor = 3.0f;
constexpr int kCameraShortcutWnd = 36;
constexpr int kCameraShortcutUseMsg = 41;
constexpr int kCameraWheelUpSlot = 7;
constexpr int kCameraWheelDownSlot = 6;
constexpr int kCameraHeldSkill = 2036;
constexpr int kCameraHeldSkillKey = 4;
constexpr int kCameraFarSightSkill = 441;
constexpr int kCameraFarSightEffect = 334;
constexpr int kCameraFarSightAction = 6;
constexpr std::int32_t kCameraDragKindNone = -1;

// A preset text as a decimal number cut to 16 bits; a text that is no number gives 0.
float CameraPresetValue(const std::string& text)
{
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (end == text.c_str() || errno == ERANGE) {
        return 0.0f;
    }
    return static_cast<float>(static_cast<std::int16_t>(static_cast<std::uint16_t>(value)));
}

// A saved slot value from the options file; a value that is no finite number is the default.
float CameraFinite(float value, float fallback)
{
    return std::isfinite(value) ? value : fallback;
}

float Bounded(float value, float least, float most)
{
    return std::min(std::max(value, least), most);
}

// The farthest zoom of the map kind's slot (0 restricted maps, 1 open maps).
float SlotFarthest(int slot)
{
    return slot != 0 ? g_maxOutdoorViewDistance : kCameraSlot0Farthest;
}

// The tilt's margin around -45 degrees of the map kind's slot.
float SlotTiltMargin(int slot)
{
    return slot != 0 ? 20.0f : 10.0f;
}

// The far-sight zoom: some jobs in their aiming action zoom out three times as far until they
// learn the skill, unless its effect is on them.
bool FarSightZoomOpen(const CGameActor* own)
{
    return own && g_clientState.GetSkillInfoGeneral(kCameraFarSightSkill).m_level <= 0
        && std::ranges::find(kFarSightJobs, g_clientState.GetDisplayJob()) != kFarSightJobs.end()
        && own->m_actionKind == kCameraFarSightAction && !own->HasEffect(kCameraFarSightEffect);
}

} // namespace

void CGameMode::CenterViewOnPlayer()
{
    if (!m_view) {
        return;
    }
    if (m_world && m_world->Player()) {
        m_view->PlaceLookAt(m_world->Player()->Position());
    }
    cameraPresetsOn = 0;
    bool found = false;
    const SMapValueRecord& row = g_clientState.GetViewPoint(m_worldName, found);
    if (found && row.values.size() >= 9) {
        cameraPresetsOn = 1;
        std::array<float, 9> v {};
        for (std::size_t i = 0; i < v.size(); ++i) {
            v[i] = CameraPresetValue(row.values[i]);
        }
        cameraPresets.distanceMin = v[0];
        cameraPresets.distanceSpan = v[1];
        cameraPresets.startDistance = v[2];
        cameraPresets.angleMin = v[3];
        cameraPresets.angleMax = v[4];
        cameraPresets.startAngle = v[5];
        cameraPresets.latitudeMax = v[6];
        cameraPresets.latitudeMin = v[7];
        cameraPresets.startLatitude = v[8];
    }
    const bool restricted = g_clientState.IsIndoorMap(m_worldName);
    cameraSlot = restricted ? 0 : 1;
    float& latitude = restricted ? g_indoorViewLatitude : g_outdoorViewLatitude;
    float& distance = restricted ? g_indoorViewDistance : g_outdoorViewDistance;
    const float m = SlotTiltMargin(cameraSlot);
    const float farthest = SlotFarthest(cameraSlot);
    if (restricted) {
        baseViewAngle = kCameraRestrictedAngle;
        m_view->PlaceYaw(kCameraRestrictedAngle);
    }
    latitude = std::min(std::max(CameraFinite(latitude, kCameraDefaultLatitude), kCameraDefaultLatitude - m),
        m + kCameraDefaultLatitude);
    distance = std::min(std::max(CameraFinite(distance, kCameraDefaultDistance), g_minViewDistance), farthest);
    if (cameraPresetsOn != 0) {
        distance = cameraPresets.startDistance;
        m_view->PlaceYaw(cameraPresets.startAngle);
        latitude = cameraPresets.startLatitude;
    }
    m_view->PlacePitch(latitude);
    m_view->PlaceDistance(distance);
}

void CGameMode::ProcessWheelCamera(int result)
{
    const std::uint32_t now = plat::Ms32();
    if (lastWheelTime && now - *lastWheelTime <= kCameraWheelGapMs) {
        return;
    }
    lastWheelTime = now;
    const int wheel = g_mouse.GetWheel();
    if (wheel == 0 || skillAimKind != 0 || !m_view) {
        return;
    }
    const bool up = wheel > 0;
    const bool ctrl = keyHeld(plat::VK_CONTROL);
    float& rememberedLatitude = cameraSlot != 0 ? g_outdoorViewLatitude : g_indoorViewLatitude;
    float& rememberedDistance = cameraSlot != 0 ? g_outdoorViewDistance : g_indoorViewDistance;
    if (keyHeld(plat::VK_SHIFT)) {
        const bool near = ctrl && m_view->DestinationDistance() <= g_maxOutdoorViewDistance;
        const float latitude
            = BoundTilt(m_view->DestinationPitch() + (up ? kCameraTiltStep : -kCameraTiltStep), near);
        rememberedLatitude = latitude;
        m_view->SetDestinationPitch(latitude);
        return;
    }
    if (result != 0 && !ctrl) {
        return;
    }
    if (g_clientState.m_cmdQuickSpell2 != 0) {
        s_wheelConsumed = true;
        UseShortcutSlotByMouse(up ? kCameraWheelUpSlot : kCameraWheelDownSlot);
        return;
    }
    const float distance
        = CameraLimits().BoundDistance(m_view->DestinationDistance() + (up ? kCameraZoomStep : -kCameraZoomStep));
    // Past the slot's farthest only the far-sight zoom reaches, and it looks down more steeply.
    if (cameraPresetsOn == 0 && distance > SlotFarthest(cameraSlot)
        && m_view->DestinationPitch() > kCameraFarLatitude) {
        m_view->SetDestinationPitch(kCameraFarLatitude);
    }
    rememberedDistance = distance;
    m_view->SetDestinationDistance(distance);
}

void CGameMode::UseShortcutSlotByMouse(int slot)
{
    if (!m_host.HasWindow(kCameraShortcutWnd)) {
        return;
    }
    // The slot as the bar shows it: in the set the player chose.
    const int set = g_clientState.ChosenShortcutSet();
    const int index = g_clientState.GetShortcutSlotIndex(slot, set);
    const auto& bank = g_clientState.m_shortcutBanks[static_cast<std::size_t>(set)];
    const bool held = index >= 0 && static_cast<std::size_t>(index) < bank.size()
        && bank[static_cast<std::size_t>(index)].id == kCameraHeldSkill;
    if (held) {
        g_clientState.SetKeyedValue(kCameraHeldSkillKey, g_clientState.GetKeyedValue(kCameraHeldSkillKey) + 1);
    } else {
        g_clientState.ReleaseHeldHotkey();
    }
    m_host.SendWindowMsg(kCameraShortcutWnd, kCameraShortcutUseMsg, slot);
}

CGameMode::SCameraLimits CGameMode::CameraLimits() const
{
    SCameraLimits limits;
    if (cameraPresetsOn != 0) {
        limits.distanceMin = cameraPresets.distanceMin;
        limits.distanceMax = cameraPresets.distanceMin + cameraPresets.distanceSpan;
        limits.pitchMin = cameraPresets.latitudeMin;
        limits.pitchMax = cameraPresets.latitudeMax;
        limits.yawMin = cameraPresets.angleMin;
        limits.yawMax = cameraPresets.angleMax;
        return limits;
    }
    const float farthest = SlotFarthest(cameraSlot);
    const float margin = SlotTiltMargin(cameraSlot);
    limits.distanceMin = g_minViewDistance;
    limits.distanceMax = FarSightZoomOpen(OwnPlayer()) ? kCameraFarSightFactor * farthest : farthest;
    limits.pitchMin = kCameraDefaultLatitude - margin;
    limits.pitchMax = kCameraDefaultLatitude + margin;
    limits.yawMin = baseViewAngle - kCameraTurnAround;
    limits.yawMax = baseViewAngle + kCameraTurnAround;
    limits.freeYaw = cameraSlot != 0;
    return limits;
}

float CGameMode::BoundTilt(float latitude, bool near) const
{
    const SCameraLimits limits = CameraLimits();
    const float most = cameraPresetsOn != 0 || near ? limits.pitchMax : limits.pitchMax - kCameraAwayTiltDrop;
    return Bounded(latitude, limits.pitchMin, most);
}

float CGameMode::SCameraLimits::BoundDistance(float distance) const
{
    return Bounded(distance, distanceMin, distanceMax);
}

float CGameMode::SCameraLimits::BoundYaw(float yaw) const
{
    return freeYaw ? std::fmod(yaw, kCameraFullTurn) : Bounded(yaw, yawMin, yawMax);
}

void CGameMode::SendClientTime(bool force)
{
    const std::uint32_t now = plat::Ms32();
    if (!force && lastClientTimeSent && now - *lastClientTimeSent <= kCameraClientTimeGapMs) {
        return;
    }
    lastClientTimeSent = now;
    SendFixedPacket(kCameraClientTimePacket, 6, [now](CPacketWriter& packet) { packet.U32(2, now); });
    g_clientTimeState.NoteSent(now);
}

void CGameMode::ReloadWorld()
{
    if (!m_world) {
        return;
    }
    // A move within the map keeps the ground, the models and their tree, the attribute grid
    // and the map's resources: the far models the loader still builds go on streaming in. Only
    // the objects go (the own character and the weather that ran on it with them); the own
    // character comes back at the entry cell and the map's emitters start again. The own fight
    // rank goes with the character; the server gives the new one its rank again.
    m_world->ClearObjects();
    ownRankNumber = 0;
    ownRankValue = 0;
    m_world->CreatePlayer();
    m_world->AddSoundAndEffectMakers();
    MakeMousePointer();
    if (m_view && m_world->Player()) {
        m_view->PlaceLookAt(m_world->Player()->Position());
    }
}

void CGameMode::AttachSignBoards()
{
    if (const SGameModeHooks& hooks = GameModeHooks(); hooks.attachSignBoards) {
        hooks.attachSignBoards(*this);
    }
}

void CGameMode::RemoveReportedId(std::uint32_t id)
{
    const auto found = std::ranges::find(reportedIds, id);
    if (found != reportedIds.end()) {
        reportedIds.erase(found);
    }
}

void CGameMode::SetDragKindAndIndex(std::int32_t kind, std::int32_t index)
{
    if (index != kCameraDragKindNone) {
        m_drag.m_kind = kind;
        m_drag.m_index = index;
    }
}

void CGameMode::AddWorldObject(std::unique_ptr<CGameObject> object)
{
    if (m_world && object) {
        m_world->AddObject(std::move(object));
    }
}

std::intptr_t CGameMode::SetPointerPos(float x, float y, std::intptr_t value)
{
    const std::array<float, 2> point { x, y };
    return SendToMousePointer(AMSG_POINTER_SET_POS, reinterpret_cast<std::intptr_t>(point.data()), value);
}
