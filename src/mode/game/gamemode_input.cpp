/*
 * Runs one frame of mouse and keyboard input: windows first, then the camera, then the world under
 * the cursor. ProcessInput drives it and hands the windows' result code to ProcessWorldInput,
 * which picks an actor, lets HandlePick act on it and passes the new result to HandleGroundClick
 * for companion orders, ground skills and walking. Timed balloons, skill captions and the ground
 * pointer are refreshed in the same pass. FollowCharacter walks the own player after another
 * character and shares the cell tests and move request with ground clicks. Previous mouse
 * coordinates are stored last because camera dragging needs them.
 */
#include "mode/game/gamemode.h"

#include "3dlib/renderer.h"
#include "actor/actormsg.h"
#include "actor/aicommand.h"
#include "actor/gameactor.h"
#include "actor/mercenaryai.h"
#include "actor/player.h"
#include "appbase/language.h"
#include "appbase/mouse.h"
#include "appbase/soundmgr.h"
#include "gamedata/msgstringtable.h"
#include "gamedata/skillinfo.h"
#include "mode/game/actormenuwindow.h"
#include "mode/game/gamemodehost.h"
#include "mode/game/handlerwindows.h"
#include "mode/game/shopplacewindow.h"
#include "mode/game/worldinputids.h"
#include "net/replaymgr.h"
#include "platform/clock.h"
#include "platform/virtualkey.h"
#include "resource/3dattr.h"
#include "state/clientstate.h"
#include "state/optionbits.h"
#include "state/viewsettings.h"
#include "ui/controls/uitransballoontext.h"
#include "ui/manager/windowids.h"
#include "ui/window/uiwindow.h"
#include "world/actorpicknode.h"
#include "world/view.h"
#include "world/world.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::uint32_t kWindowTickMs = 1000;
constexpr std::uint32_t kWalkRepeatMs = 600;
constexpr std::uint32_t kContactLockMs = 5000;
constexpr int kActorMenuWnd = 18;
// The shortcut bar slot a right press uses while the right-click skill switch is on.
constexpr int kRightPressShortcutSlot = 8;
// The cell marker's colours: not walkable, type 5, free.
constexpr std::uint32_t kMarkerBlocked = 0xFEFF0000u;
constexpr std::uint32_t kMarkerType5 = 0xFEFFFF00u;
constexpr std::uint32_t kMarkerFree = 0x6600FFAAu;
// The outline of the cell a shop set-up window marks, and the question that confirms it.
constexpr std::uint32_t kShopMarkColor = 0x66FF0000u;
constexpr int kShopCellQuestionMsg = 2915;
// The macro reporter, and the outline of the area it reports.
constexpr int kMacroReporterWnd = 286;
constexpr std::uint32_t kMacroAreaColor = 0x660000FFu;
// The companion command record's types written by the ground clicks.
constexpr std::int32_t kAiMoveToCell = 1;
constexpr std::int32_t kAiGroundSkill = 8;
// The camera's limits.
constexpr float kNearestDistance = 230.0f;
constexpr float kSlot0FarthestDistance = 300.0f;
constexpr float kDoubleClickDistance = 300.0f;
constexpr float kDoubleClickLatitude = -50.0f;

// The input step's world part is not run again by a frame nested inside it (a modal box opened
// by a ground click).
class CInputScope {
public:
    explicit CInputScope(bool& active)
        : m_active(active)
    {
        m_active = true;
    }
    // Writes false rather than the former value, so a scope may be opened only while the flag is
    // false, as ProcessInput checks. As a destructor it also clears the flag when the guarded call
    // leaves by an exception.
    ~CInputScope() { m_active = false; }
    CInputScope(const CInputScope&) = delete;
    CInputScope& operator=(const CInputScope&) = delete;

private:
    bool& m_active;
};

// True only for BUTTON_PRESSED. BUTTON_DOUBLE is a state of its own and does not count as a press
// here.
bool IsPressed(CMouse::ButtonState state)
{
    return state == CMouse::BUTTON_PRESSED;
}

bool IsHeld(CMouse::ButtonState state)
{
    return state == CMouse::BUTTON_HELD;
}

} // namespace

using namespace worldinput;

// While set, the next world step with an aimed skill ignores the wheel for the skill level, then
// clears the flag.
bool CGameMode::s_wheelConsumed = false;
bool CGameMode::s_shiftAtPick = false;

bool CGameMode::IsVisibleAndSelectable(const CGameActor& actor)
{
    const auto option = static_cast<std::uint32_t>(actor.m_option);
    return actor.m_bodyVisible != 0 && !IsOptionBit1(option) && !IsOptionBit2(option) && !IsOptionBit6(option);
}

bool CGameMode::IsKeyHeldNow(int virtualKey)
{
    return g_Language && g_Language->IsKeyHeld(virtualKey);
}

void CGameMode::ProcessInput()
{
    g_mouse.Update();
    // The code 0 leaves the mouse to the world. ProcessWheelCamera still gets the raw code; only
    // after it is 2 turned into 0, so the world step treats both alike.
    int result = m_host.OnProcess();
    m_host.ProcessWindows();
    UpdateTimedWindows();
    UpdateBalloonText();
    ControlCameraByMouse();
    ProcessWheelCamera(result);
    const std::uint32_t now = plat::Ms32();
    if (now - lastWindowTick > kWindowTickMs) {
        m_host.OnSecondTick();
        lastWindowTick = now;
    }
    if (result == 2) {
        result = 0;
    }
    // A nested frame still runs the windows, balloons and camera above, and skips only the world
    // part.
    if (!m_inWorldInput) {
        const CInputScope scope(m_inWorldInput);
        ProcessWorldInput(result);
    }
    // Must stay after ControlCameraByMouse, which takes the drag distance as the current position
    // minus these values. Stored earlier, the distance would come out as 0.
    prevMouseX = g_mouse.GetX();
    prevMouseY = g_mouse.GetY();
}

// Handles the world's share of the frame. The result code is passed along and changed by
// HandlePick and HandleGroundClick; whatever is still 0 at the end lets the cell under the cursor
// choose the cursor's look.
void CGameMode::ProcessWorldInput(int result)
{
    const std::uint32_t now = plat::Ms32();
    const CMouse::ButtonState left = g_mouse.GetLBtn();
    if (skillAimKind != 0) {
        if (!s_wheelConsumed && g_mouse.GetWheel() > 0) {
            SendMsg(GMSG_SKILL_LEVEL_UP, 1);
        } else if (!s_wheelConsumed && g_mouse.GetWheel() < 0) {
            SendMsg(GMSG_SKILL_LEVEL_DOWN, 1);
        }
        s_wheelConsumed = false;
    }
    if (left == CMouse::BUTTON_RELEASED) {
        if (CGameActor* own = OwnPlayer()) {
            own->SendMsg(nullptr, AMSG_ATTACK_CONTINUE, 0, 0, 0, 0);
        }
        SendMsg(GMSG_DROP_DRAGGED, g_mouse.GetX(), g_mouse.GetY());
        if (m_host.HasWindow(kActorMenuWnd)) {
            auto* menu = dynamic_cast<IActorMenuWindow*>(m_host.GetWindow(kActorMenuWnd));
            // The menu outlives this button release only if it is an actor menu whose TakeKeepByte
            // answers true.
            if (!menu || !menu->TakeKeepByte()) {
                m_host.DeleteWindow(kActorMenuWnd);
            }
        }
        // Each release allows walking by a held button again; HandleGroundClick tests this flag
        // before it repeats a walk.
        walkOnHold = 1;
    }
    s_shiftAtPick = keyHeld(plat::VK_SHIFT);
    const SPickRecord* pick
        = g_ActorPickNode.Pick(static_cast<float>(g_mouse.GetX()), static_cast<float>(g_mouse.GetY()));
    if (!m_host.IsModalOpen()) {
        OpenActorMenu(pick, result != 0);
        // The menu may have changed the records.
        pick = g_ActorPickNode.Pick(static_cast<float>(g_mouse.GetX()), static_cast<float>(g_mouse.GetY()));
    }
    EmphasiseAimedActor(result, pick);
    MarkOccludingModels();
    // Both marks last one step. HandleGroundClick sets them again while the shop or reporter
    // window still calls for them, so a closed window leaves no outline behind.
    shopMarkCell.reset();
    macroReportArea.reset();
    if (playerDead == 0 && npcDialogOpen == 0 && !m_host.IsWorldInputBlocked()) {
        if (result == 0 && IsPressed(left)) {
            m_host.PressNaviButton();
        }
        result = HandlePick(result, pick);
        result = HandleGroundClick(result);
        PlaceGroundCursor();
        if (result != 1 && IsPressed(left)) {
            m_host.ClearFocusEdit();
        }
    } else if (pick && result == 0) {
        SetMouseOverObject(static_cast<std::uint32_t>(pick->objectId));
    }
    if (IsPressed(left)) {
        // Comes after HandleGroundClick, which needs the aimed skill's id and level for this same
        // press.
        SendMsg(GMSG_CANCEL_SKILL_TARGETING);
        // The lock ends on a left press more than 5000 ms after it was set: a press at 4000 ms
        // keeps it, one at 5001 ms drops it. HandleGroundClick has already run, so that press
        // itself does not walk.
        if (now - contactLockTime > kContactLockMs) {
            contactLock = 0;
        }
        // Restarts the 600 ms wait for walking by a held button on every left press, including one
        // that started no walk.
        lastWalkRequestTime = now;
    }
    // The status-icon tooltip follows the "state information" switch; a playing replay shows none.
    if (!(g_ReplayMgr && g_ReplayMgr->GetMode() == kReplayPlayingMode) && g_clientState.m_cmdStateInfo != 0) {
        UpdateStateIconTooltip(g_mouse.GetX(), g_mouse.GetY());
    }
    if (result == 0) {
        if (skillAimKind != 0) {
            SetCursorAction(kCursorAim);
        } else if (!IsHeld(g_mouse.GetRBtn())) {
            std::int32_t cellX = 0;
            std::int32_t cellY = 0;
            if (PickCellUnderCursor(cellX, cellY)) {
                SetCursorAction(IsCellBlocked(cellX, cellY) ? kCursorBlocked : kCursorPlain);
            }
        }
    }
}

// Works out how far the cursor must shift to sit on the middle of the picked object. The offsets
// go back to 0 first, so a step with no pick, a nonzero result or no matching snap rule leaves the
// cursor at the mouse.
void CGameMode::EmphasiseAimedActor(int result, const SPickRecord* pick)
{
    constexpr int kItemPickClass = 1;
    constexpr int kGroundSkillPickClass = 2;
    constexpr int kCompanionPickClass = 4;
    constexpr int kOwnerlessPickClass = 3;
    constexpr int kCaptureSkill = 231;
    m_cursorOffsetX = 0;
    m_cursorOffsetY = 0;
    if (result != 0 || !pick) {
        return;
    }
    const bool actorSkillAimed = skillAimKind == 2 || skillAimKind == 4;
    // "/skillsnap" rules while an actor skill is aimed, "/snap" otherwise.
    g_clientState.UpdateMonsterSnap(actorSkillAimed ? 1 : 0);
    if (pick->kind == kOwnerlessPickClass) {
        return;
    }
    // Capture aiming snaps whatever the snap switches say, but only for skill 231 and classes 6001
    // to 6052.
    const bool capture = skillAimId == kCaptureSkill && actorSkillAimed && pick->kind == kCompanionPickClass
        && pick->classId >= 6001 && pick->classId <= 6052;
    const bool monster = pick->kind != kItemPickClass && pick->kind != kGroundSkillPickClass
        && CClientState::IsMonsterJob(pick->classId) && g_clientState.m_isMonsterSnapNoSkill != 0;
    const bool item = pick->kind == kItemPickClass && g_clientState.m_isItemSnap != 0;
    if (capture || monster || item) {
        // With edges at 100 and 141 and the mouse at 115, the middle is 120.5, cut to 120, and the
        // offset is 5.
        m_cursorOffsetX = static_cast<int>((pick->left + pick->right) / 2.0f) - g_mouse.GetX();
        m_cursorOffsetY = static_cast<int>((pick->top + pick->bottom) / 2.0f) - g_mouse.GetY();
    }
}

// Returns the companion's actor only if it is in the world and its AI host of this kind holds a
// state; otherwise null, which callers must check. The kind is also the index into m_aiHost, so
// only 0 and 1, the values used here, are meant.
CGameActor* CGameMode::ReadyCompanion(int kind) const
{
    const int id = g_clientState.CompanionId(kind);
    auto* actor
        = m_world ? dynamic_cast<CGameActor*>(m_world->GetGameActorByAID(static_cast<std::uint32_t>(id))) : nullptr;
    if (!actor) {
        return nullptr;
    }
    const auto* host = dynamic_cast<const CMercenaryAI*>(actor->m_aiHost[static_cast<std::size_t>(kind)].get());
    return host && host->HasState() ? actor : nullptr;
}

bool CGameMode::IsCompanionPresent(int kind)
{
    return kind == 0 ? g_clientState.m_hasHomun : g_clientState.m_hasMerc;
}

// Returns a reference into the client state, so what HandleGroundClick writes to the array stays
// there after the click.
std::array<int, 6>& CGameMode::CompanionSelection(int kind)
{
    return kind == 0 ? g_clientState.m_homunStatus : g_clientState.m_mercStatus;
}

// The selling window wins if both are open. The pointer should not be kept across a modal box,
// because the window may be deleted while the box runs.
IShopPlaceWindow* CGameMode::ShopPlaceWindow() const
{
    for (const int windowId : { kShopMakeSellWnd, kShopMakeBuyWnd }) {
        if (auto* window = dynamic_cast<IShopPlaceWindow*>(m_host.GetWindow(windowId))) {
            return window;
        }
    }
    return nullptr;
}

// Outside place mode it only outlines a cell chosen before. In place mode the outline follows the
// cursor, and a left press stores the cell and asks for confirmation. True means the click is used
// up, and HandleGroundClick then returns -1.
bool CGameMode::MarkShopCell()
{
    IShopPlaceWindow* shop = ShopPlaceWindow();
    if (!shop) {
        return false;
    }
    if (!shop->IsPlaceMode()) {
        if (shop->HasChosenCell()) {
            shopMarkCell = SCellMark { shop->GetChosenCellX(), shop->GetChosenCellY(), kShopMarkColor };
        }
        return false;
    }
    std::int32_t x = 0;
    std::int32_t y = 0;
    if (!PickCellUnderCursor(x, y)) {
        return false;
    }
    shopMarkCell = SCellMark { x, y, kShopMarkColor };
    if (!IsPressed(g_mouse.GetLBtn())) {
        return false;
    }
    // Leaving the place mode forgets the cell, so the cell is stored after it.
    shop->SetPlaceMode(false);
    shop->SetChosenCell(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y));
    const int answer = m_host.ShowYesNoBox(GetMsgString(kShopCellQuestionMsg), "메시지", 280, 120);
    // The box ran frames of its own, in which the window may have gone.
    shop = ShopPlaceWindow();
    if (!shop) {
        return true;
    }
    if (answer == kAnswerYes) {
        shop->SendReopenRequest();
        return true;
    }
    // Any answer other than yes goes back to choosing, so the player can point at another cell.
    shop->SetPlaceMode(true);
    return false;
}

IMacroReportWindow* CGameMode::ReportingMacroWindow() const
{
    auto* reporter = dynamic_cast<IMacroReportWindow*>(m_host.GetWindow(kMacroReporterWnd));
    return reporter && reporter->IsReporting() ? reporter : nullptr;
}

// The outline follows the cursor while the reporter runs with report kind 1. Only a right press
// sends the report, and only then is the result true, which ends the ground click.
bool CGameMode::MarkMacroReportArea()
{
    IMacroReportWindow* reporter = ReportingMacroWindow();
    if (!reporter || reporter->GetReportKind() != 1) {
        return false;
    }
    std::int32_t x = 0;
    std::int32_t y = 0;
    if (!PickCellUnderCursor(x, y)) {
        return false;
    }
    const int radius = reporter->GetReportRadius();
    macroReportArea = SCellMark { x, y, kMacroAreaColor, radius };
    if (!IsPressed(g_mouse.GetRBtn())) {
        return false;
    }
    reporter->SendAreaReport(x, y, radius);
    return true;
}

// Tries the users of a ground click in a fixed order: macro report, shop cell, companion orders,
// ground skill, then walking. An earlier user can return before the later ones see the click, so
// moving a block changes who gets it.
int CGameMode::HandleGroundClick(int result)
{
    if (MarkMacroReportArea()) {
        return -1;
    }
    if (MarkShopCell()) {
        return -1;
    }
    // Of the aimed skills only kind 1 goes to the ground. The other kinds stop here, so a click
    // meant for them neither orders a companion nor starts a walk.
    if (skillAimKind == 2 || skillAimKind == 3 || skillAimKind == 4) {
        return result;
    }
    std::int32_t x = 0;
    std::int32_t y = 0;
    if (!PickCellUnderCursor(x, y)) {
        return result;
    }
    const bool alt = keyHeld(plat::VK_MENU);
    const bool shift = keyHeld(plat::VK_SHIFT);
    // The homunculus answers the right button, the mercenary the left one.
    for (const int kind : { 0, 1 }) {
        if (!IsCompanionPresent(kind)) {
            continue;
        }
        const bool pressed = IsPressed(kind == 0 ? g_mouse.GetRBtn() : g_mouse.GetLBtn());
        if (!pressed) {
            continue;
        }
        std::array<int, 6>& selection = CompanionSelection(kind);
        const SAiCommand move { kAiMoveToCell, x, y, 0, 0, 0 };
        if (alt) {
            // A set flag swallows one Alt press: it is cleared and no ground order is given, while
            // the next Alt press works as usual.
            if (selection[kClickConsumed] != 0) {
                selection[kClickConsumed] = 0;
                return result;
            }
            CGameActor* companion = ReadyCompanion(kind);
            // With Shift the move goes through SetAIResMsg and the stored selection stays. Without
            // it the cell replaces any selected target, and this is recorded even if no companion
            // is ready.
            if (shift) {
                if (companion) {
                    companion->SetAIResMsg(move.ToMessage(), kind);
                }
            } else {
                selection[kSelectedX] = x;
                selection[kSelectedY] = y;
                selection[kSelectedTarget] = 0;
                selection[kSelected] = 0;
                if (companion) {
                    companion->SetAIMsg(move.ToMessage(), kind);
                }
                selection[kCellCommanded] = 1;
            }
            // An Alt press ends here even if no companion was ready, so Alt and the left button do
            // not also walk the player while a mercenary is present.
            return result;
        }
        // Only the selection: the client state's clear operations also drop the companion's
        // information record, which a press on the ground must keep.
        selection.fill(0);
        // The homunculus has no ground skill branch; its plain right press only clears the
        // selection.
        if (kind == 0) {
            continue;
        }
        CGameActor* mercenary = ReadyCompanion(kind);
        // Skills in this id range are cast by the mercenary. Returning 1 keeps the own player from
        // being told to cast as well.
        if (skillAimKind == 1 && CClientState::IsSkillId8200Range(skillAimId) && mercenary
            && (mercenary->m_actionKind == 0 || mercenary->m_actionKind == 1 || mercenary->m_actionKind == 4)) {
            const SAiCommand skill { kAiGroundSkill, x, y, skillAimLevel, skillAimId, 0 };
            mercenary->SetAIMsg(skill.ToMessage(), kind);
            return 1;
        }
    }
    const CMouse::ButtonState left = g_mouse.GetLBtn();
    CGameActor* own = OwnPlayer();
    if (skillAimKind == 1 && IsPressed(left) && (result == 0 || result == 2)) {
        if (own) {
            own->SendMsg(nullptr, AMSG_SKILL_ON_GROUND, skillAimId, x, y, 0);
            own->SendMsg(nullptr, AMSG_SET_SKILL_LEVEL, skillAimLevel, 0, 0, 0);
        }
        result = 1;
    }
    // The tests for walking start here. Ctrl, a contact lock, a click already used or a drag in
    // progress each keep the player in place and leave the cell marker unchanged.
    if (keyHeld(plat::VK_CONTROL) || contactLock != 0 || (result != 0 && result != 2)
        || m_drag.m_kind != SDragRecord::kNone) {
        return result;
    }
    if (g_clientState.m_cellHighlight != 0) {
        cellMarkerX = x;
        cellMarkerY = y;
        const C3dAttr* attr = m_world ? m_world->Attr() : nullptr;
        const CAttrCell* cell = attr ? attr->GetCell(x, y) : nullptr;
        // Without a world, attributes or a cell the type counts as 1, so an unknown cell is marked
        // as not walkable.
        const int type = cell ? cell->type : 1;
        cellMarkerColor = type == 1 ? kMarkerBlocked : type == 5 ? kMarkerType5 : kMarkerFree;
        const IShopPlaceWindow* shop = ShopPlaceWindow();
        // A free cell is marked only while a shop window is choosing its place; blocked and type 5
        // cells are marked in either case.
        cellMarkerShown = cellMarkerColor != kMarkerFree || (shop && shop->IsPlaceMode()) ? 1 : 0;
    }
    const std::uint32_t now = plat::Ms32();
    const auto* player = dynamic_cast<const CPlayer*>(own);
    const bool idle = !player || player->m_command == CPlayer::kNone;
    const bool walkPress = IsPressed(left) && !IsHeld(g_mouse.GetRBtn());
    // Holding the button repeats the walk only when the player has no command running and more
    // than 600 ms have passed since the last request, so requests are not sent every frame.
    const bool walkHold = IsHeld(left) && idle && walkOnHold != 0 && now - lastWalkRequestTime > kWalkRepeatMs;
    if (!walkPress && !walkHold) {
        return result;
    }
    lastWalkRequestTime = now;
    if (!own) {
        return result;
    }
    const bool sitting = own->m_actionKind == 6;
    // With Shift held, an own shop stocked or the player sitting, the click only turns the
    // character toward the cell.
    if (shift || !g_clientState.m_myShopItemList.empty() || sitting) {
        own->SendMsg(nullptr, AMSG_TURN_TO_CELL, x, y, 0, 0);
        return result;
    }
    // The walk is dropped only if the cell cannot be walked to and the search toward it fails as
    // well.
    if (!CanWalkTo(x, y) && !FindReachableCellToward(x, y)) {
        return result;
    }
    if (m_host.HasWindow(kActorMenuWnd)) {
        m_host.DeleteWindow(kActorMenuWnd);
    }
    own->SendMsg(nullptr, AMSG_MOVE_REQUEST_DEFERRED, x, y, 0, 0);
    return result;
}

// Reads right-button input. A press closes the actor menu, ends a drag and cancels skill aiming.
// Dragging turns the camera, Shift tilts it, and Ctrl adds zoom to either. With Alt held, only the
// Ctrl zoom still works.
void CGameMode::ControlCameraByMouse()
{
    const CMouse::ButtonState right = g_mouse.GetRBtn();
    if (IsPressed(right)) {
        if (m_host.HasWindow(kActorMenuWnd)) {
            m_host.DeleteWindow(kActorMenuWnd);
        }
        SendMsg(GMSG_END_DRAG);
        SendMsg(GMSG_CANCEL_SKILL_TARGETING);
        rightPressX = g_mouse.GetX();
        rightPressY = g_mouse.GetY();
        if (g_clientState.m_cmdQuickSpell == 1) {
            UseShortcutSlotByMouse(kRightPressShortcutSlot);
        }
    }
    // The press is handled above this test, so it works even when there is no view.
    if (!m_view) {
        return;
    }
    const bool alt = keyHeld(plat::VK_MENU);
    const bool shift = keyHeld(plat::VK_SHIFT);
    const bool ctrl = keyHeld(plat::VK_CONTROL);
    // References, so that the limited tilt and distance below are written straight into the
    // remembered values of the slot in use: indoor for 0, outdoor for any other.
    float& rememberedLatitude = cameraSlot != 0 ? g_outdoorViewLatitude : g_indoorViewLatitude;
    float& rememberedDistance = cameraSlot != 0 ? g_outdoorViewDistance : g_indoorViewDistance;
    if (IsHeld(right)) {
        // Vertical movement is halved in whole numbers: 7 pixels count as 3, and a single pixel as
        // 0.
        const int dy = (g_mouse.GetY() - prevMouseY) / 2;
        if (!alt && !shift) {
            SetCursorAction(kCursorTurn);
            const float d = static_cast<float>(g_mouse.GetX() - prevMouseX);
            const SCameraLimits limits = CameraLimits();
            if (limits.freeYaw) {
                m_view->AddDestinationYaw(d);
            } else {
                m_view->SetDestinationYaw(limits.BoundYaw(m_view->DestinationYaw() + d));
            }
            if (g_SoundMgr) {
                g_SoundMgr->SetListenerDirection(static_cast<int>(m_view->DestinationYaw()));
            }
        } else if (!alt && shift) {
            const bool near = ctrl && m_view->DestinationDistance() <= g_maxOutdoorViewDistance;
            const float latitude = BoundTilt(m_view->DestinationPitch() - static_cast<float>(dy), near);
            rememberedLatitude = latitude;
            m_view->SetDestinationPitch(latitude);
        }
        if (ctrl) {
            // Dragging down brings the camera closer: 20 pixels down make dy 10, so a distance of
            // 280 becomes 270.
            float distance = m_view->DestinationDistance() - static_cast<float>(dy);
            if (cameraPresetsOn != 0) {
                distance = std::clamp(
                    distance, cameraPresets.distanceMin, cameraPresets.distanceMin + cameraPresets.distanceSpan);
            } else {
                const float farthest = cameraSlot != 0 ? g_maxOutdoorViewDistance : kSlot0FarthestDistance;
                // In slot 0, 225 is raised to 230 and 310 is lowered to 300. Presets replace these
                // limits with their own range.
                distance = std::min(std::max(distance, kNearestDistance), farthest);
            }
            rememberedDistance = distance;
            m_view->SetDestinationDistance(distance);
        }
    }
    if (right == CMouse::BUTTON_DOUBLE && cameraPresetsOn == 0) {
        if (ctrl) {
            m_view->SetDestinationDistance(kDoubleClickDistance);
        }
        if (shift) {
            m_view->SetDestinationPitch(kDoubleClickLatitude);
        }
        // A double right click that used the shortcut slot leaves the camera's angle.
        if (!ctrl && !shift && cameraSlot != 0 && g_clientState.m_cmdQuickSpell != 1) {
            m_view->SetDestinationYaw(0.0f);
        }
    }
}

// Refreshes or closes the balloons that live for a limited time, then updates the skill captions
// and the party gauge that follows the player.
void CGameMode::UpdateTimedWindows()
{
    for (auto [balloon, changed] :
        { std::pair { &hoverBalloon, &hoverChanged }, std::pair { &targetBalloon, &targetChanged } }) {
        if (*balloon == 0) {
            continue;
        }
        // The changed flag works as a sign of life. Each pass sets it to 1, and a balloon still
        // marked on the next pass is closed. Whoever wants it kept must clear the flag in between,
        // as PlaceGroundCursor does for a locked target.
        if (*changed != 0) {
            m_host.PostDeleteBySerial(*balloon);
            *balloon = 0;
            continue;
        }
        *changed = 1;
        UIWindow* window = m_host.FindWindowBySerial(*balloon);
        const CRenderObject* object = balloon == &targetBalloon ? AnyActor(lockedTargetId) : AnyActor(hoveredId);
        // The hovered object may be an item on the ground, which the actor lookup does not give,
        // so items are tried next.
        if (!object && balloon == &hoverBalloon && m_world) {
            object = dynamic_cast<const CRenderObject*>(m_world->GetItemByAID(hoveredId));
        }
        if (window && object) {
            PlaceNameBalloon(*window, *object);
        }
    }
    ExpireBalloon(questBalloon, questBalloonTime, kLongBalloonMs);
    ExpireBalloon(timedBalloon, timedBalloonTime, kLongBalloonMs);
    ExpireBalloon(announceBalloon, announceBalloonTime, kLongBalloonMs);
    ExpireBalloon(shortBalloon, shortBalloonTime, kShortBalloonMs);
    ExpireBalloon(achieveBalloon, achieveBalloonTime, kShortBalloonMs);
    UpdateSkillAimCaptions();
    FollowWithPlayerGauge();
}

// Keeps two captions on screen while a skill is aimed: its name near the top and a hint near the
// bottom. Both are found by serial on each pass and made again if they have gone.
void CGameMode::UpdateSkillAimCaptions()
{
    constexpr std::uint32_t kCaptionColor = 0x32FF32;
    constexpr int kHintMsg = 234;
    constexpr int kCaptionBytesPerLine = 255;
    if (skillAimKind == 0) {
        for (std::uint32_t* serial : { &skillAimCaption, &skillAimHint }) {
            if (*serial != 0) {
                m_host.PostDeleteBySerial(*serial);
                *serial = 0;
            }
        }
        return;
    }
    const int screenWidth = g_Renderer ? g_Renderer->Width() : 640;
    const int screenHeight = g_Renderer ? g_Renderer->Height() : 480;
    // Centres the caption: on a screen 1024 wide, a caption 100 wide gets x = 192 - 50 + 320 =
    // 462, so its middle lies at 512.
    const auto place
        = [&](UIWindow& caption, int y) { caption.Move((screenWidth - 640) / 2 - caption.GetWidth() / 2 + 320, y); };
    bool made = false;
    if (!m_host.FindWindowBySerial(skillAimCaption)) {
        skillAimCaption = m_host.MakeCaptionBalloon();
        made = true;
    }
    auto* caption = dynamic_cast<UITransBalloonText*>(m_host.FindWindowBySerial(skillAimCaption));
    // The text is set only for a new balloon or another skill, not on every frame.
    if (caption && (made || skillAimId != shownAimSkillId)) {
        shownAimSkillId = skillAimId;
        std::string name;
        switch (skillAimId) {
        case 10000:
        case 40000:
            name = "Capture Monster";
            break;
        case 20000:
            name = "Please Marry Me";
            break;
        case 20001:
            name = "Be my Baby";
            break;
        default:
            name = CClientState::IsHiddenNameSkill(skillAimId) ? "????" : GetSkillName(skillAimId);
            break;
        }
        // Cuts the name at the first '#'. If there is none, find gives npos and the whole name
        // stays.
        name = name.substr(0, name.find('#'));
        caption->SetText(name, kCaptionBytesPerLine);
        caption->SetTextColor(kCaptionColor);
        // Heights scale from a 480-line layout: on a screen 960 high the name goes to 92 and the
        // hint to 800.
        place(*caption, screenHeight * 46 / 480);
    }
    if (!m_host.FindWindowBySerial(skillAimHint)) {
        skillAimHint = m_host.MakeCaptionBalloon();
        if (auto* hint = dynamic_cast<UITransBalloonText*>(m_host.FindWindowBySerial(skillAimHint))) {
            hint->SetText(GetMsgString(kHintMsg), kCaptionBytesPerLine);
            hint->SetTextColor(kCaptionColor);
            place(*hint, screenHeight * 400 / 480);
        }
    }
}

// Puts the ground pointer under the followed character or, if none is followed, under the locked
// target while an automatic action runs. In other cases it sends pointer state 0.
void CGameMode::PlaceGroundCursor()
{
    CGameActor* shown = nullptr;
    if (followCharId != 0) {
        shown = m_world ? dynamic_cast<CGameActor*>(m_world->GetActorByCharId(followCharId)) : nullptr;
        if (shown && IsVisibleAndSelectable(*shown)) {
            ShowTargetNameBalloon(*shown);
        }
    } else {
        if (autoAction == 0) {
            SendMsg(GMSG_POINTER_SET_STATE, 0);
            return;
        }
        shown = m_world ? dynamic_cast<CGameActor*>(m_world->GetGameActorByAID(lockedTargetId)) : nullptr;
        if (shown && shown->m_objectType == 0 && IsVisibleAndSelectable(*shown)) {
            // Keeps the target balloon alive past the next pass of UpdateTimedWindows.
            targetChanged = 0;
            ShowTargetNameBalloon(*shown);
        }
    }
    if (shown && shown->m_job != worldinput::kWarpPortalJob
        && (shown->m_companionKind != 0 || IsVisibleAndSelectable(*shown))) {
        SendMsg(GMSG_POINTER_SET_POS, static_cast<std::intptr_t>(shown->m_pos[0]),
            static_cast<std::intptr_t>(shown->m_pos[2]));
        return;
    }
    SendMsg(GMSG_POINTER_SET_STATE, 0);
}

// Sends at most about one request a second toward the followed character, aimed at the cell it
// stands on at that moment. Any left-button activity ends the following.
void CGameMode::FollowCharacter()
{
    constexpr std::uint32_t kFollowLostMs = 10000;
    constexpr std::uint32_t kFollowRequestMs = 1000;
    constexpr int kChatRoomWnd = 28;
    if (followCharId == 0) {
        return;
    }
    const std::uint32_t now = plat::Ms32();
    if (g_mouse.GetLBtn() != CMouse::BUTTON_NONE) {
        StopFollowing();
        return;
    }
    auto* followed = m_world ? dynamic_cast<CGameActor*>(m_world->GetActorByCharId(followCharId)) : nullptr;
    if (!followed) {
        // The first pass without the character starts the clock. If it returns within 10 seconds
        // the clock is cleared and following goes on; after that it stops.
        if (!followLost) {
            followLost = true;
            followLostSince = now;
        }
        if (now - followLostSince > kFollowLostMs) {
            StopFollowing();
        }
        return;
    }
    followLost = false;
    followLostSince = 0;
    // The flag lets the first request go out at once, without waiting for the interval.
    if (followRequested && now - followLastRequest <= kFollowRequestMs) {
        return;
    }
    followRequested = true;
    // The time is stored before the checks below, so a failed try also waits out the interval.
    followLastRequest = now;
    CGameActor* own = OwnPlayer();
    if (!own) {
        return;
    }
    std::int32_t x = 0;
    std::int32_t y = 0;
    WorldToCell(followed->m_pos[0], followed->m_pos[2], x, y);
    // With the chat room window open or the player in action kind 6, the character turns toward
    // the target instead of walking.
    if (m_host.HasWindow(kChatRoomWnd) || own->m_actionKind == 6) {
        own->SendMsg(nullptr, AMSG_TURN_TO_CELL, x, y, 0, 0);
        return;
    }
    if (!CanWalkTo(x, y) && !FindReachableCellToward(x, y)) {
        return;
    }
    if (m_host.HasWindow(kActorMenuWnd)) {
        m_host.DeleteWindow(kActorMenuWnd);
    }
    own->SendMsg(nullptr, AMSG_MOVE_REQUEST_DEFERRED, x, y, 0, 0);
}

// Clears the timers and flags along with the id, so that the next character followed gets its
// first request at once and a fresh 10-second limit.
void CGameMode::StopFollowing()
{
    followCharId = 0;
    followLastRequest = 0;
    followLostSince = 0;
    followLost = false;
    followRequested = false;
}
