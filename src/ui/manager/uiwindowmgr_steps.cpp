/*
 * Holds the special cases for single window ids: which requests are refused, what size and place a
 * window gets, and what else must happen around its making. StepsBeforeRule decides first and may
 * build the window itself; OwnSize and OwnPlace give values that depend on the screen or on other
 * windows; the remaining steps act before, after or regardless of creation. Many of them call
 * MakeWindow or DeleteWindow for related ids, so one request can open or close several windows.
 * Saved SHOW values and placement records link a request with a later ReopenWithBasicInfo.
 */
#include "gamedata/luabridge.h"
#include "gamedata/msgstringtable.h"
#include "resource/bitmapres.h"
#include "state/clientstate.h"
#include "state/displaysettings.h"
#include "state/mappropertymgr.h"
#include "state/ownstatuslist.h"
#include "ui/controls/uiimage.h"
#include "ui/controls/uirpimagewnd.h"
#include "ui/manager/modevaluewindow.h"
#include "ui/manager/navigationwindow.h"
#include "ui/manager/snapmgr.h"
#include "ui/manager/substoragewindow.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/manager/windowids.h"
#include "ui/manager/windowidtable.h"
#include "ui/uicolours.h"
#include "ui/uisupport.h"
#include "ui/window/uiframewnd.h"
#include "ui/window/uiwindow.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace {

constexpr int kSecondPasswordWidth = 540;
constexpr int kSecondPasswordHeight = 365;
constexpr int kKeyPadAttempts = 1000;
constexpr int kScriptFrameWidth = 1024;
constexpr int kScriptFrameHeight = 768;
constexpr std::uint16_t kWindowOpenedKind = 909;
constexpr int kMessengerTabButton = 198;
constexpr int kGuildRecord = 60;
constexpr int kGuildPages = 7;
constexpr int kHighestDisplayDetail = 2; // the sprite and texture detail a low-memory machine is warned about
// The key of the current map type that allows the merchant's cart window on the map.
constexpr int kMerchantCartProperty = 40;

// The ids reopened with the basic information window when their SHOW value is set.
constexpr int kReopenedWithBasicInfo[] = { 8, 10, 11, 13, 37, 321 };
// The ids whose windows the factory registers for snapping when it makes them.
constexpr int kSnappedIds[] = { 8, 10, 11, 36, 139, 184, 321, 322 };
// The ids whose request sets their SHOW value.
constexpr int kShowValueIds[] = { 8, 10, 11, 37, 40, 114, 126, 321 };
// The ids made by their script's size and place.
constexpr int kScriptedIds[] = { 156, 158, 159, 165, 166, 167, 181, 182, 183, 191 };
// The sub-storage titles of ids 146 to 152, then 309's and 153's.
constexpr int kSubStorageTitles[] = { 1465, 1466, 1467, 1468, 3151, 1469, 1470 };
constexpr int kLastSubStorageTitle = 1471;
constexpr int kStoreFindTitle = 1095;

constexpr const char kSelectCharBackground[] = "유저인터페이스\\select_character_ver3\\bg_back1.tga";
constexpr const char kMileageBackground[] = "유저인터페이스\\basic_interface\\mileage_bg1.bmp";
constexpr const char kMakeCharBackground[] = "유저인터페이스\\make_character_ver2\\bg_back2.tga";

// A window that is not a UIFrameWnd is passed over silently.
void RegisterForSnapping(UIWindow& window)
{
    if (auto* frame = dynamic_cast<UIFrameWnd*>(&window)) {
        g_snapMgr.Register(frame);
    }
}

} // namespace

// Goes out as chat message 1, so nothing appears without a chat window or while a replay hides the
// chat.
void UIWindowMgr::PrintRedMsg(int msgStringId)
{
    SendMsg(1, GetMsgString(msgStringId), kRed, 0, 0);
}

// A set source replaces the built-in generator in DrawNumber; an empty function brings the
// generator back.
void UIWindowMgr::SetNumberSource(std::function<std::uint32_t()> source)
{
    m_numberSource = std::move(source);
}

// The generator is made and seeded at the first draw that needs it. The shift drops one bit, so
// its numbers run from 0 to 0x7FFFFFFF.
std::uint32_t UIWindowMgr::DrawNumber()
{
    if (m_numberSource) {
        return m_numberSource();
    }
    if (!m_random) {
        m_random = std::make_unique<std::mt19937>(std::random_device {}());
    }
    return std::uint32_t((*m_random)() >> 1);
}

void UIWindowMgr::RecordWindowOpenEvent(int windowId)
{
    RecordWindowEvent(kWindowOpenedKind, windowId);
}

// Picks a random place in the lower right quarter of the room left over. At 1024 x 768 that room
// is 484 x 403, so x falls in 243 to 483 and y in 202 to 402.
void UIWindowMgr::PlaceKeyPad(int& x, int& y)
{
    const int xr = ScreenWidth() - kSecondPasswordWidth;
    const int yr = ScreenHeight() - kSecondPasswordHeight;
    // On a screen too small for the random place (or after too many refused draws) the pad
    // sits in the middle of the room there is.
    x = std::max(0, xr) / 2;
    y = std::max(0, yr) / 2;
    // Below 3 no draw could pass: a room of 2 would need a whole number between 1 and 2. It also
    // keeps zero and negative values out of the remainders below.
    if (xr < 3 || yr < 3) {
        return;
    }
    for (int attempt = 0; attempt < kKeyPadAttempts; ++attempt) {
        const int drawnX = int(DrawNumber() % std::uint32_t(xr));
        const int drawnY = int(DrawNumber() % std::uint32_t(yr));
        if (xr / 2 < drawnX && drawnX < xr && yr / 2 < drawnY && drawnY < yr) {
            x = drawnX;
            y = drawnY;
            return;
        }
        // A refused attempt uses up four numbers and an accepted one two, which matters to a
        // source that supplies a fixed sequence.
        DrawNumber();
        DrawNumber();
    }
}

// Refuse means no window comes of the request, Done means it was dealt with here, and Continue
// leaves it to the usual making. result is filled only together with Done, and even then it may be
// null: id 69, for one, opens another window and returns none.
UIWindowMgr::EStep UIWindowMgr::StepsBeforeRule(int windowId, UIWindow*& result)
{
    result = nullptr;
    switch (windowId) {
    case 8:
    case 203:
        // An event is recorded only when the window is not open yet. Ids 321 and 322 further down
        // record at every request, both as 321.
        if (!GetWindow(windowId)) {
            RecordWindowOpenEvent(windowId);
        }
        return EStep::Continue;
    case 34:
        // During a replay option byte 5 must allow the window, and a missing hook counts as not
        // allowed.
        if (IsReplayPlaying() && (!m_hooks.replayOptionByte || m_hooks.replayOptionByte(5) == 0)) {
            return EStep::Refuse;
        }
        DeleteWindow(69);
        return EStep::Continue;
    case 40:
        if (!g_MapPropertyMgr || g_MapPropertyMgr->GetProperty(g_clientState.m_mapNumber, kMerchantCartProperty) == 0) {
            // Brings up the chat first, because a red line sent without a chat window would be
            // lost.
            SendMsg(3, {}, 0, 0, 0);
            PrintRedMsg(2380);
            return EStep::Refuse;
        }
        return EStep::Continue;
    case 59:
        result = MakeGuildPage();
        return EStep::Done;
    case 69:
        // Id 69 is a page of window 34: that window is made, then told which tab to show. The
        // saved record picks 2 if its second extra value is set, otherwise 1.
        if (UIWindow* messenger = MakeWindow(34)) {
            const SPlacementRecord* record = m_layout.Record(34);
            messenger->SendMsg(nullptr, 6, kMessengerTabButton, record && record->more[1] != 0 ? 2 : 1, 0, 0);
        }
        return EStep::Done;
    case 88:
        return g_clientState.m_petInfo.job != -1 ? EStep::Continue : EStep::Refuse;
    case 113:
        return g_clientState.m_hasHomun ? EStep::Continue : EStep::Refuse;
    case 125:
        return g_clientState.m_hasMerc ? EStep::Continue : EStep::Refuse;
    case 99:
        // The slot is emptied at once although the deletion is only posted, so the old window does
        // not pass for the new one.
        if (UIWindow*& slot = SlotRef(99)) {
            PostDelete(slot);
            slot = nullptr;
        }
        return EStep::Continue;
    case 137:
        return g_clientState.m_memorialDungeon.m_name.empty() ? EStep::Refuse : EStep::Continue;
    case 155:
        return m_slots[285] ? EStep::Refuse : EStep::Continue;
    case 168:
        // Either way the request is refused while 164 is open. An existing 168 stays then, but is
        // closed by the request once 164 is gone.
        if (m_slots[168]) {
            if (!GetWindow(164)) {
                DeleteWindow(168);
            }
            return EStep::Refuse;
        }
        return GetWindow(164) ? EStep::Refuse : EStep::Continue;
    case 169:
        // A second request closes the window, so the id works as a toggle.
        if (m_slots[169]) {
            DeleteWindow(169);
            return EStep::Refuse;
        }
        return EStep::Continue;
    case 204:
        // Refused even after success: MakeQuestDisplay has already made and listed the window, and
        // going on would treat the id a second time.
        MakeQuestDisplay();
        return EStep::Refuse;
    case 230:
        // An open window is dropped and made afresh rather than reused.
        if (GetWindow(230)) {
            DeleteWindow(230);
        }
        return EStep::Continue;
    case 275:
        // 275 and 295 exclude each other. Here the newcomer gives way, whereas a request for 295
        // closes 275 in PrepareRefining.
        if (GetWindow(295)) {
            PrintRedMsg(3014);
            return EStep::Refuse;
        }
        return EStep::Continue;
    case 277:
        result = MakeSelectCharWnd();
        return EStep::Done;
    case 278:
        result = MakeMakeCharWnd();
        return EStep::Done;
    case 295:
        PrepareRefining();
        return EStep::Continue;
    case 321:
    case 322:
        RecordWindowOpenEvent(321);
        return EStep::Continue;
    default:
        break;
    }
    // Done also when the script or the class yields no window; the usual making is not tried as a
    // substitute.
    if (IsIn(kScriptedIds, windowId)) {
        result = MakeScriptedWindow(windowId);
        if (result) {
            result->SetShow(1);
        }
        return EStep::Done;
    }
    return EStep::Continue;
}

bool UIWindowMgr::CountsAsPresent(int windowId, const UIWindow* found) const
{
    // The achievement, costume and tracing windows share ids with other classes: only their
    // own frame window counts.
    if (windowId == 259 || windowId == 270 || windowId == 271) {
        return found && found->IsFrameWnd();
    }
    return found != nullptr;
}

// Returns true when the id has a size of its own. Otherwise width and height are left untouched,
// so the caller's values stand.
bool UIWindowMgr::OwnSize(const SWindowIdRow& row, int& width, int& height) const
{
    switch (row.id) {
    case 267:
        // The size follows the picture, with 150 x 70 standing in when it cannot be had.
        if (const CBitmapRes* mileage = GetUIBitmap(kMileageBackground)) {
            width = mileage->Width();
            height = mileage->Height();
        } else {
            width = 150;
            height = 70;
        }
        return true;
    case 51:
        width = m_languageFlag ? 120 : 292;
        height = m_languageFlag ? 212 : 34;
        return true;
    case 53:
        width = 130;
        height = g_clientState.GetPartyMemberCount() > 0 ? 245 : 180;
        return true;
    case 127:
        width = g_clientState.m_charCount > 12 ? 783 : 540;
        height = 400;
        return true;
    case 209:
    case 210:
        // The entry queue windows size and place themselves (their class's set-up step).
        width = 0;
        height = 0;
        return true;
    default:
        return false;
    }
}

// Like OwnSize, it writes x and y only when it returns true. width and height must already be
// final, since several ids are aligned or centred by them.
bool UIWindowMgr::OwnPlace(const SWindowIdRow& row, int width, int height, int& x, int& y)
{
    const int screenWidth = ScreenWidth();
    const int screenHeight = ScreenHeight();
    switch (row.id) {
    // Flush with the lower right corner: 292 x 34 on a 1024 x 768 screen lands at 732, 734.
    case 51:
        x = screenWidth - width;
        y = screenHeight - height;
        return true;
    case 137:
        // Both remembered coordinates must be non-negative; one negative value discards the pair.
        if (g_clientState.m_memorialDunWndX >= 0 && g_clientState.m_memorialDunWndY >= 0) {
            x = g_clientState.m_memorialDunWndX;
            y = g_clientState.m_memorialDunWndY;
        } else {
            x = 0;
            y = 310;
        }
        return true;
    case 199:
    case 200:
        PlaceKeyPad(x, y);
        return true;
    case 295:
        // Must stay in step with PrepareRefining, which uses the same 264 x 346 area to put the
        // inventory beside this window.
        x = (screenWidth - 264) / 2;
        y = (screenHeight - 346) / 2;
        return true;
    case 306:
    case 314: {
        const UIWindow* navigation = GetWindow(203);
        // Both ids hang on window 203, or on the point 200, 200 without it. In that case 306 goes
        // to 313, 411 and 314 to 472, 200.
        const int baseX = navigation ? navigation->GetX() : 200;
        const int baseY = navigation ? navigation->GetY() : 200;
        x = row.id == 306 ? baseX + 113 : baseX + 272;
        y = row.id == 306 ? baseY + 211 : baseY;
        return true;
    }
    case 322:
        // Placed against the right edge of window 321 at the same height, or centred when that one
        // is not open.
        if (const UIWindow* quest = GetWindow(321)) {
            x = quest->GetX() + quest->GetWidth();
            y = quest->GetY();
        } else {
            x = (screenWidth - width) / 2;
            y = (screenHeight - height) / 2;
        }
        return true;
    case 267:
        if (const CBitmapRes* mileage = GetUIBitmap(kMileageBackground)) {
            // An occupied slot 190 gives a fixed distance from the right edge. Otherwise the
            // picture's width counts: 150 wide on a screen of 1024 gives x = 534.
            x = m_slots[190] ? screenWidth - 292 : screenWidth - mileage->Width() - 340;
            y = m_slots[190] ? 11 : 12;
        } else {
            x = screenWidth - 480;
            y = 12;
        }
        return true;
    case 274:
        x = m_lastMouseX;
        y = m_lastMouseY;
        return true;
    case 289:
        if (const UIWindow* minimap = m_slots[273]) {
            x = minimap->GetX();
            y = minimap->GetY() + minimap->GetHeight() + 20;
        } else {
            x = screenWidth - 200;
            y = 200;
        }
        return true;
    case 333:
        if (const UIWindow* vending = m_slots[41]) {
            x = vending->GetX() + vending->GetWidth() + 5;
            y = vending->GetY();
        } else {
            x = (screenWidth - width) / 2;
            y = (screenHeight - height) / 2;
        }
        return true;
    default:
        return false;
    }
}

// One class serves several ids, and this is where a window learns which variant it is. Windows
// that lack the interface are passed over.
void UIWindowMgr::StepsBeforeCreate(int windowId, UIWindow& window)
{
    if (auto* modeValue = dynamic_cast<IModeValueWindow*>(&window); modeValue && (windowId == 10 || windowId == 139)) {
        modeValue->SetModeValue(windowId == 10 ? 0 : 1);
    }
    if (auto* subStorage = dynamic_cast<ISubStorageWindow*>(&window)) {
        // Ids 146 to 152 become tabs 0 to 6, and the last store sub-record takes tab 7.
        if (windowId >= 146 && windowId <= 152) {
            subStorage->SetTabIndex(windowId - 146);
        } else if (windowId == UILayoutStore::kLastStoreSubRecord) {
            subStorage->SetTabIndex(7);
        }
    }
}

// Titles follow the same id ranges as the tabs: 150 is index 4 and gets string 3151. Id 153 gets a
// title here but no tab number in StepsBeforeCreate.
void UIWindowMgr::StepsAfterCreate(int windowId, UIWindow& window)
{
    auto* subStorage = dynamic_cast<ISubStorageWindow*>(&window);
    if (!subStorage) {
        return;
    }
    if (windowId >= 146 && windowId <= 152) {
        subStorage->SetTitle(GetMsgString(kSubStorageTitles[windowId - 146]));
    } else if (windowId == UILayoutStore::kLastStoreSubRecord) {
        subStorage->SetTitle(GetMsgString(kLastSubStorageTitle));
    } else if (windowId == 153) {
        subStorage->SetTitle(GetMsgString(kStoreFindTitle));
    }
}

void UIWindowMgr::StepsAfterCreation(int windowId, UIWindow& window)
{
    if (IsIn(kSnappedIds, windowId)) {
        RegisterForSnapping(window);
    }
    switch (windowId) {
    case 0:
        if (auto* frame = dynamic_cast<UIFrameWnd*>(&window)) {
            g_snapMgr.RegisterMaster(frame);
        }
        // The menu icon sits directly under the lower edge: a window at y = 0 and 120 high puts it
        // at y = 120.
        if (UIWindow* menuIcon = MakeWindow(kMenuIconId)) {
            int x = 0, y = 0;
            SumParentOffsets(&window, x, y);
            menuIcon->Move(x, y + window.GetHeight());
        }
        break;
    case 203:
        if (auto* navigation = dynamic_cast<INavigationWindow*>(&window)) {
            navigation->LeaveCompactLayout();
        }
        break;
    default:
        break;
    }
    // The class's own hook comes last, so it finds the window registered and its companions in
    // place, and may override the steps above.
    const auto windowClass = m_classes.find(windowId);
    if (windowClass != m_classes.end() && windowClass->second.onMade) {
        windowClass->second.onMade(window, windowId);
    }
}

// Steps for a request whether or not it made the window; created tells the two apart. Most of the
// ids listed here end up shown, but a few follow a stored setting or are hidden.
void UIWindowMgr::StepsAlways(int windowId, UIWindow& window, bool created)
{
    // The SHOW value remembers that the window was open. ReopenWithBasicInfo reads it for some of
    // these ids, such as 8 and 321.
    if (IsIn(kShowValueIds, windowId)) {
        window.SetShow(1);
        if (std::int32_t* shown = m_layout.ShowValue(windowId)) {
            *shown = 1;
        }
    }
    if (auto* modeValue = dynamic_cast<IModeValueWindow*>(&window); modeValue && (windowId == 114 || windowId == 126)) {
        modeValue->SetModeValue(windowId == 114 ? 0 : 1);
    }
    switch (windowId) {
    case 0:
        ReopenWithBasicInfo(window);
        break;
    case 1:
        if (!created) {
            window.SendMsg(nullptr, 34, 0, 0, 0, 0);
        }
        break;
    case 11:
        DeleteWindow(21);
        break;
    case 23:
        window.SetShow(1);
        MakeWindow(50);
        break;
    case 34:
        window.SetShow(1);
        // The value of 69 is set although 34 is open. ReopenWithBasicInfo then makes 69, and
        // StepsBeforeRule turns that into a request for 34 with its saved tab.
        if (std::int32_t* shown = m_layout.ShowValue(69)) {
            *shown = 1;
        }
        break;
    case 37:
        DeleteWindow(49);
        break;
    case 41:
    case 174:
        window.SetShow(1);
        MakeWindow(windowId == 41 ? 42 : 175);
        break;
    case 140:
        window.SetShow(1);
        // The order matters: window 203 is raised second so that it ends up in front of this one.
        BringToFront(&window);
        if (UIWindow* navigation = GetWindow(203)) {
            BringToFront(navigation);
        }
        break;
    case 291:
        window.SetShow(1);
        BringToFront(&window);
        break;
    case 321:
        window.SetShow(1);
        DeleteWindow(143);
        break;
    case 234:
        window.SendMsg(nullptr, 34, 0, 0, 0, 0);
        window.SetShow(1);
        break;
    case 130:
    case 131:
        // These two are hidden at every request; something else has to show them.
        window.SetShow(0);
        break;
    case 137:
        window.SetShow(1);
        g_clientState.m_isMemorialDunWndOpen = 1;
        break;
    case 164:
        window.SetShow(1);
        g_clientState.m_isPartyBookingWndOpen = 1;
        break;
    case 190:
        // This id and 267, 268 and 289 follow a value in the client state, so a request alone does
        // not make them visible.
        window.SetShow(g_clientState.m_cmdCashShop);
        break;
    case 267:
        window.SetShow(g_clientState.m_cmdTarnPc);
        break;
    case 268:
        window.SetShow(g_clientState.m_cmdRoulette);
        break;
    case 289:
        window.SetShow(g_clientState.m_showCameraInfo);
        break;
    case 286:
        window.SetShow(1);
        // The record's list of reported characters travels beside it.
        if (SPlacementRecord* record = m_layout.Record(286)) {
            // The record goes out before its first extra value is set to 1. ReopenWithBasicInfo
            // later looks for that 1 to bring the window back.
            window.SendMsg(nullptr, 34, reinterpret_cast<std::intptr_t>(record),
                reinterpret_cast<std::intptr_t>(&m_layout.MacroReportEntries()), 0, 0);
            record->more[0] = 1;
        }
        break;
    default:
        break;
    }
    // The hook runs after the switch, so it has the last word on what the steps above set.
    const auto windowClass = m_classes.find(windowId);
    if (windowClass != m_classes.end() && windowClass->second.onEveryRequest) {
        windowClass->second.onEveryRequest(window, windowId);
    }
}

// Restores the windows that belong with the basic information window. It is reached from
// StepsAlways at every request for id 0, not just the first.
void UIWindowMgr::ReopenWithBasicInfo(UIWindow& basicInfo)
{
    if (IsReplayPlaying()) {
        // Option byte 0 of the replay decides; without the hook the window is hidden. Window 182
        // follows the same value if it is open.
        const int shown = m_hooks.replayOptionByte ? m_hooks.replayOptionByte(0) : 0;
        basicInfo.SetShow(shown);
        if (UIWindow* buttons = GetWindow(182)) {
            buttons->SetShow(shown);
        }
    } else {
        basicInfo.SetShow(1);
    }
    for (int id : kReopenedWithBasicInfo) {
        // An id without a stored value is skipped, just like one whose value is 0.
        if (const std::int32_t* shown = m_layout.ShowValue(id); shown && *shown != 0) {
            MakeWindow(id);
        }
    }
    if (m_hooks.isOutdoorMap && m_hooks.isOutdoorMap()) {
        MakeWindow(14);
    }
    ShowWindow(1, m_chatShown);
    ShowWindow(36, m_shortcutShown);
    ShowWindow(15, 0);
    if (const std::int32_t* shown = m_layout.ShowValue(69); shown && *shown != 0) {
        MakeWindow(69);
    }
    // Four conditions at once: low memory, the player's option, and both the sprite and the
    // texture mode at 2. With either mode lower nothing opens.
    if (g_clientState.m_lowMemory != 0 && g_clientState.m_bAutoOpenDetailWindowIfLowMemory != 0
        && g_spriteMode == kHighestDisplayDetail && g_textureMode == kHighestDisplayDetail) {
        MakeWindow(305);
    }
    // The tracker comes back with the pinned achievements it shows.
    if (!g_clientState.m_trackedAchievements.empty()) {
        MakeWindow(271);
    }
    // Only the low byte of the value is compared, so the higher bytes may hold anything.
    if (const SPlacementRecord* reporter = m_layout.Record(286); reporter && std::uint8_t(reporter->more[0]) == 1) {
        MakeWindow(286);
    }
    RebuildMiniPartyWnds();
}

// Opens the guild page used last, as kept in the record of id 60. Ids 60 to 66 are the pages, so a
// stored 2 opens window 62.
UIWindow* UIWindowMgr::MakeGuildPage()
{
    SPlacementRecord* record = m_layout.Record(kGuildRecord);
    if (!record) {
        return nullptr;
    }
    const SLayoutScreen screen { ScreenWidth(), ScreenHeight() };
    // An invalid record is reset before the page number is read from it, so the default also
    // decides the page.
    if (!UILayoutStore::IsValid(kGuildRecord, *record, screen)) {
        UILayoutStore::SetDefault(kGuildRecord, *record, screen);
    }
    // As an unsigned number a negative page becomes very large, so one comparison rejects both
    // ends of the range.
    const auto page = std::uint32_t(record->more[0]);
    return page < kGuildPages ? MakeWindow(kGuildRecord + int(page)) : nullptr;
}

// Builds window 204 by hand, once; a filled slot ends the call early. StepsBeforeRule then refuses
// the request, so the size, place and layer come from here alone.
void UIWindowMgr::MakeQuestDisplay()
{
    if (m_slots[204]) {
        return;
    }
    const auto windowClass = m_classes.find(204);
    if (windowClass == m_classes.end() || !windowClass->second.make) {
        return;
    }
    UIWindow* window = windowClass->second.make(0);
    if (!window) {
        return;
    }
    SlotRef(204) = window;
    window->Create(250, 400);
    window->Move(m_screenWidth - 320, 150);
    window->SetLayer(5);
    AddWindow(window);
    // Adding does not by itself settle the order by layer, so the list is sorted once the window
    // is in it.
    SortByLayer();
    window->SetId(204);
    if (SPlacementRecord* record = m_layout.Record(204)) {
        window->SendMsg(nullptr, 34, reinterpret_cast<std::intptr_t>(record), 0, 0, 0);
    }
}

// Clears the way for window 295: the inventory is opened beside it and windows that conflict are
// closed, with a red line for each conflict.
void UIWindowMgr::PrepareRefining()
{
    const int x0 = (ScreenWidth() - 264) / 2;
    const int y0 = (ScreenHeight() - 346) / 2;
    if (UIWindow* inventory = MakeWindow(8)) {
        // The inventory touches the right side of the 264 x 346 area and shares its lower edge. At
        // 1024 x 768 the area starts at 380, 211, so an inventory 200 high goes to 644, 357.
        inventory->Move(x0 + 264, y0 + 346 - inventory->GetHeight());
    }
    if (UIWindow* inbox = GetWindow(263)) {
        // The two dependent windows go first, then 263 is sent button 184 rather than being
        // deleted directly.
        DeleteWindow(264);
        DeleteWindow(265);
        inbox->SendMsg(nullptr, 6, 184, 0, 0, 0);
        PrintRedMsg(2991);
    }
    if (GetWindow(275)) {
        DeleteWindow(275);
        PrintRedMsg(3013);
    }
}

// For windows that StepsBeforeRule finishes itself: both hooks run here in one go, onMade first.
// The class entry is used again after onMade, so that hook must not remove it.
void UIWindowMgr::RunClassHooks(int windowId, UIWindow& window)
{
    const auto windowClass = m_classes.find(windowId);
    if (windowClass == m_classes.end()) {
        return;
    }
    if (windowClass->second.onMade) {
        windowClass->second.onMade(window, windowId);
    }
    if (windowClass->second.onEveryRequest) {
        windowClass->second.onEveryRequest(window, windowId);
    }
}

// Gives a bare window, neither sized nor listed, or null when the id has no class. The constructor
// argument comes from the id table, and is 0 for an id without a row.
UIWindow* UIWindowMgr::MakeByClass(int windowId)
{
    const auto windowClass = m_classes.find(windowId);
    if (windowClass == m_classes.end() || !windowClass->second.make) {
        return nullptr;
    }
    const SWindowIdRow* row = FindWindowIdRow(windowId);
    return windowClass->second.make(row ? row->constructorArgument : 0);
}

// Makes window 277 over its background picture. Both get the picture's size and the same centred
// place, and the background is added first so that it comes before the window in the list.
UIWindow* UIWindowMgr::MakeSelectCharWnd()
{
    UIWindow* window = MakeByClass(277);
    if (!window) {
        return nullptr;
    }
    SlotRef(277) = window;
    const std::string imageName = ResolveUIImagePath(kSelectCharBackground);
    if (const CBitmapRes* image = GetUIBitmap(kSelectCharBackground)) {
        const int imageWidth = image->Width();
        const int imageHeight = image->Height();
        auto* background = new UIRPImageWnd(imageName, 5);
        background->Create(imageWidth, imageHeight);
        background->Move((ScreenWidth() - imageWidth) / 2, (ScreenHeight() - imageHeight) / 2);
        AddWindow(background);
        window->Create(imageWidth, imageHeight);
        window->Move((ScreenWidth() - imageWidth) / 2, (ScreenHeight() - imageHeight) / 2);
    } else {
        // Without its background the window is listed unsized, so that the list still owns
        // it; it draws nothing.
        if (!m_missingSelectBackgroundLogged) {
            m_missingSelectBackgroundLogged = true;
            std::fprintf(stderr, "window 277: no background picture %s\n", imageName.c_str());
        }
    }
    AddWindow(window);
    // The character chosen next starts without the statuses and skill cooldowns of the one
    // that was played before.
    g_ownStatusList.Clear();
    g_clientState.m_shortcutCooldowns.clear();
    RunClassHooks(277, *window);
    return window;
}

// Makes window 278 with fixed sizes, so it does not depend on the background picture being found.
UIWindow* UIWindowMgr::MakeMakeCharWnd()
{
    UIWindow* window = MakeByClass(278);
    if (!window) {
        return nullptr;
    }
    auto* background = new UIRPImageWnd(ResolveUIImagePath(kMakeCharBackground), 1);
    background->Create(1028, 768);
    // Wider than a 1024 screen and shifted two more pixels left: there it runs from -4 to 1024 and
    // covers the full width.
    background->Move((ScreenWidth() - 1028) / 2 - 2, (ScreenHeight() - 768) / 2);
    AddWindow(background);
    window->Create(794, 422);
    // Centred across, but 70 pixels above the middle: 115, 103 at 1024 x 768.
    window->Move((ScreenWidth() - 794) / 2, (ScreenHeight() - 422) / 2 - 70);
    AddWindow(window);
    RunClassHooks(278, *window);
    return window;
}

// Asks the script for size and place, then makes the window or returns the one already open. The
// script is asked first, so a failed call gives null even when the window exists. An open window
// is returned as it stands, without being moved or resized.
UIWindow* UIWindowMgr::MakeScriptedWindow(int windowId)
{
    int width = 0, height = 0, scriptX = 0, scriptY = 0;
    CLuaBridge* lua = g_clientState.m_luaBridge.get();
    if (!lua || !lua->Call("GetWindowInfo", "d>dddd", windowId, &width, &height, &scriptX, &scriptY)) {
        return nullptr;
    }
    const int screenWidth = ScreenWidth();
    const int screenHeight = ScreenHeight();
    // Script numbers: scaled in 64 bits, and the size kept between 1 and the screen.
    const int defaultX = int(std::clamp<std::int64_t>(
        std::int64_t(screenWidth) * scriptX / kScriptFrameWidth, INT32_MIN, INT32_MAX));
    const int defaultY = int(std::clamp<std::int64_t>(
        std::int64_t(screenHeight) * scriptY / kScriptFrameHeight, INT32_MIN, INT32_MAX));
    // The inner max keeps the upper limit from falling below the lower one, which std::clamp does
    // not allow.
    width = std::clamp(width, 1, std::max(1, screenWidth));
    height = std::clamp(height, 1, std::max(1, screenHeight));
    if (UIWindow* found = GetWindow(windowId)) {
        return found;
    }
    UIWindow* window = MakeByClass(windowId);
    if (windowId == 181) {
        g_clientState.m_isStoreSearchWndOpen = 1;
    }
    if (!window) {
        return nullptr;
    }
    if (windowId == 156) {
        SlotRef(156) = window;
    }
    int x = g_clientState.GetOptionValue("", defaultX);
    int y = g_clientState.GetOptionValue("", defaultY);
    // A remembered rectangle takes precedence, but only for the place; the size stays the
    // script's.
    if (const SWindowRect* remembered = GetRememberedRect(windowId)) {
        x = remembered->x;
        y = remembered->y;
    }
    window->SetId(windowId);
    window->Create(width, height);
    // A place that would put any part of the window off the screen is given up for the script's. A
    // window 300 wide on a 1024 screen may start at x = 724 at most. One bad axis replaces both.
    if (x < 0 || x > screenWidth - width || y < 0 || y > screenHeight - height) {
        x = defaultX;
        y = defaultY;
    }
    window->Move(x, y);
    AddWindow(window);
    // The record is handed over after the move and the listing, so the window can still change its
    // place in response.
    if (windowId == 159) {
        if (SPlacementRecord* record = m_layout.Record(159)) {
            window->SendMsg(nullptr, 34, reinterpret_cast<std::intptr_t>(record), 0, 0, 0);
        }
    }
    return window;
}
