/*
 * Carries out the chat commands that the client handles itself. RunLocalChatCommand first searches
 * the kLocalSwitches table, whose on/off commands all go through FlipChatCommandSwitch, and then a
 * switch statement for the rest. LocalSwitchValue and SetLocalSwitch hide where each switch is
 * kept: the sound manager, a plain int, a field of the client state or its switch list. The
 * remaining methods set volumes, print help and position, keep the chat log, greet friends, turn
 * the own character and send camera values. Saving chat takes two steps, as ToggleChatSaving picks
 * the file that AppendChatLogLine later writes to.
 */
#include "mode/game/gamemode.h"

#include "actor/actormsg.h"
#include "actor/gameactor.h"
#include "appbase/clientinfo.h"
#include "appbase/framepacer.h"
#include "appbase/language.h"
#include "appbase/soundmgr.h"
#include "appmode/modemsg.h"
#include "gamedata/luabridge.h"
#include "gamedata/msgstringtable.h"
#include "mode/game/cellgeometry.h"
#include "mode/game/chatcommandswitches.h"
#include "mode/game/gamemodehost.h"
#include "mode/packets/fixedpacket.h"
#include "platform/clock.h"
#include "platform/filehandle.h"
#include "platform/fs.h"
#include "state/clientstate.h"
#include "state/cmdswitches.h"
#include "state/loadingpicturechoice.h"
#include "state/viewsettings.h"
#include "ui/window/uiwindow.h"
#include "world/mapenvironment.h"
#include "world/view.h"
#include "world/world.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

// The value behind switch 184, which is read and written through LocalIntSwitch.
int g_battlefieldChat = 0;
std::uint8_t g_guildEmblemsOn = 0;
// Empty until ToggleChatSaving has created a log file. It keeps its name when saving ends, so a
// filled name does not mean that saving is on.
std::string g_chatLogFileName;

namespace {

constexpr std::uint32_t kLocalCmdColor = 0x64FFFF;
constexpr std::uint32_t kLocalCmdNoticeColor = 0xFFFF;
constexpr std::uint32_t kLocalCmdHelpColor = 0xFFFF64;
constexpr std::uint32_t kLocalCmdLoadingColor = 0x6E96FF;
constexpr std::uint32_t kLocalCmdGreetingColor = 0x1EFFFF;
constexpr int kLocalCmdShowChatMsg = 3;
constexpr int kLocalCmdOptionWnd = 305;
constexpr int kLocalCmdOptionRefreshMsg = 23;
constexpr int kLocalCmdAuraOffMsg = 2996;
constexpr int kLocalCmdAutoReplyWnd = 116;
constexpr int kLocalCmdMinimapWnd = 14;
constexpr int kLocalCmdMinimapMsg = 6;
constexpr int kLocalCmdMinimapValue = 485;
constexpr int kLocalCmdUnknownMsg = 95;
constexpr int kLocalCmdPrivileged = 7;
constexpr int kLocalCmdHeadShakeBlock = 933;
// The two values of m_actionKind that the sit, stand and head shake commands compare against.
constexpr int kLocalCmdSeatedAction = 6;
constexpr int kLocalCmdStandingAction = 0;
constexpr int kLocalCmdStand = 21;
constexpr int kLocalCmdSit = 22;
// Both limits belong to the range: the sixth shake must come 1501 to 2999 ms after the first.
constexpr std::uint32_t kLocalCmdShakeMinMs = 1501;
constexpr std::uint32_t kLocalCmdShakeMaxMs = 2999;
constexpr int kLocalCmdHeadShakeMsg = 169;
constexpr int kLocalCmdMaxHelpLines = 1000;
constexpr int kLocalCmdNoSecondBoxService = 10;
constexpr const char* kLocalCmdChatFolder = "Chat";
constexpr const char* kLocalCmdTraceFile = "TraceAI.txt";

// One switch command: whether the chat window is shown first, its texts when it turns on and
// off (0: none of its own), and whether the option window shows the new state.
struct SLocalSwitch {
    int id;
    bool showChatFirst;
    int onText;
    int offText;
    bool refresh;
};

// The table is searched before the switch statement in RunLocalChatCommand, so an id listed here
// never reaches a case there. A new row also needs LocalSwitchValue and SetLocalSwitch to know
// where its value is kept.
constexpr SLocalSwitch kLocalSwitches[] = {
    { 7, true, 31, 32, true },
    { 8, true, 23, 24, true },
    { 10, true, 29, 30, false },
    { 11, false, 27, 28, true },
    { 45, true, 273, 274, true },
    { 46, true, 271, 272, true },
    { 47, true, 276, 277, true },
    { 53, true, 317, 318, false },
    { 54, true, 319, 320, false },
    { 60, false, 0, 0, true },
    { 103, true, 701, 702, true },
    { 104, true, 711, 712, true },
    { 105, true, 2995, 2994, true },
    { 106, true, 722, 723, false },
    { 107, true, 717, 718, true },
    { 111, true, 730, 731, false },
    { 112, true, 734, 733, false },
    { 117, false, 0, 0, true },
    { 118, true, 765, 766, false },
    { 119, true, 768, 769, false },
    { 133, true, 785, 786, false },
    { 134, true, 805, 806, false },
    { 139, true, 850, 851, false },
    { 146, true, 909, 908, false },
    { 151, true, 0, 943, false },
    { 160, true, 956, 957, false },
    { 162, true, 1023, 1024, false },
    { 163, true, 1044, 1045, false },
    { 165, true, 1108, 1109, false },
    { 172, true, 1273, 1274, false },
    { 184, true, 1365, 1366, false },
    { 193, false, 1498, 1499, false },
    { 199, false, 1702, 1703, false },
    { 211, true, 2180, 2181, false },
    { 219, false, 2805, 2806, false },
    { 221, true, 2862, 2863, false },
    { 227, false, 687, 688, false },
    { 238, false, 3451, 3452, false },
    { 239, false, 3511, 3512, false },
    { 241, true, 3527, 3528, false },
};

// The switches of the sound manager; none without one.
std::optional<int> LocalSoundSwitch(int id)
{
    if (!g_SoundMgr) {
        // The empty result makes FlipChatCommandSwitch stop before SetLocalSwitch, which uses the
        // sound manager without a check.
        return std::nullopt;
    }
    switch (id) {
    case 7: return g_SoundMgr->IsMusicOn() ? 1 : 0;
    case 11: return g_SoundMgr->IsEffectsOn() ? 1 : 0;
    // Stands for 193, the only other id that LocalSwitchValue sends here.
    default: return g_SoundMgr->IsButtonSoundOnly() ? 1 : 0;
    }
}

// The place of a switch that is an int outside the client state's switch list; null for the
// others.
int* LocalIntSwitch(int id)
{
    // Reading and writing both go through this one lookup, so a switch added here is covered in
    // both directions.
    switch (id) {
    case 10: return &g_fixedFrameStepping;
    case 160: return &g_clientState.m_companionAi.traceOn;
    case 184: return &g_battlefieldChat;
    case 241: return &g_clientState.m_msg3526Option;
    default: return nullptr;
    }
}

// Tries the special places first and the client state's switch list last. An empty result means
// that the switch cannot be flipped.
std::optional<int> LocalSwitchValue(int id)
{
    if (id == 7 || id == 11 || id == 193) {
        return LocalSoundSwitch(id);
    }
    if (const int* flag = LocalIntSwitch(id)) {
        return *flag;
    }
    if (id == 133) {
        return g_clientState.m_letterShortcutOn;
    }
    if (id == 151) {
        return g_clientState.m_play.awayReply;
    }
    return GetCmdSwitchValue(g_clientState, id);
}

// Has to send each id to the same place that LocalSwitchValue reads, or a flip would keep seeing
// the old value. For 7, 11 and 193 the sound manager must exist, which the caller knows from
// having read the value.
void SetLocalSwitch(int id, int value)
{
    switch (id) {
    case 7: g_SoundMgr->SetMusicOn(value != 0); return;
    case 11: g_SoundMgr->SetEffectsOn(value != 0); return;
    case 193: g_SoundMgr->SetButtonSoundOnly(value != 0); return;
    case 133: g_clientState.m_letterShortcutOn = static_cast<std::uint8_t>(value); return;
    case 151: g_clientState.m_play.awayReply = value != 0 ? 1 : 0; return;
    default: break;
    }
    if (int* flag = LocalIntSwitch(id)) {
        *flag = value;
        return;
    }
    SetCmdSwitchValue(g_clientState, id, value);
}

// "%s %d" of a message string and a number, as the volume lines print.
std::string LocalCmdTextAndNumber(int msgId, int value)
{
    char line[256];
    // A text too long for the buffer is cut at 255 characters and still terminated.
    std::snprintf(line, sizeof line, "%s %d", GetMsgString(msgId), value);
    return line;
}

} // namespace

// Returns true for each id it knows, even if the command then did nothing, and false for the
// others.
bool CGameMode::RunLocalChatCommand(int id, const std::array<std::string, 3>& args)
{
    for (const SLocalSwitch& row : kLocalSwitches) {
        if (row.id == id) {
            FlipChatCommandSwitch(row.id, row.showChatFirst, row.onText, row.offText, row.refresh);
            return true;
        }
    }
    switch (id) {
    case 64:
        // The text is chosen before the flip, so the old value 0 announces that the emblems go on.
        m_host.AddChatLine(g_guildEmblemsOn == 0 ? "Guild Emblem On" : "Guild Emblem Off", kLocalCmdNoticeColor);
        g_guildEmblemsOn = g_guildEmblemsOn == 0 ? 1 : 0;
        return true;
    case 143: {
        // The loading window reads this one flag when it chooses its picture.
        const bool random = g_loadingPictureChoice.IsRandom();
        // Here too the old state decides, which is why the texts look reversed.
        m_host.AddChatLine(random ? "RANDOM LOADING SCREEN OFF" : "RANDOM LOADING SCREEN ON", kLocalCmdLoadingColor);
        g_loadingPictureChoice.SetRandom(!random);
        return true;
    }
    case 179:
        // Without the privilege the command does nothing and prints nothing, yet counts as
        // handled.
        if (IsPrivilegedAid(static_cast<std::uint32_t>(g_clientState.m_accountId))) {
            copyNameMode = copyNameMode == 0 ? 1 : 0;
            // This text follows the flip and so reads the new value, unlike the emblem line above.
            m_host.AddChatLine(copyNameMode == 1 ? "Copy_Name_On!!" : "Copy_Name_Off!!", kLocalCmdNoticeColor);
        }
        return true;
    case 89:
        // Steps through 0, 1, 2, 3 and back to 0.
        nameBalloonPos = (nameBalloonPos + 1) % 4;
        return true;
    case 92:
        // Switches between 0 and 1; a position of 2 or 3 left by command 89 goes to 0 first.
        nameBalloonPos = nameBalloonPos == 0 ? 1 : 0;
        return true;
    case 12:
    case 13:
        // Text that is no number reads as 0, so the command without an argument sets the volume to
        // 0.
        SetVolumeByCommand(id, std::atoi(args[0].c_str()));
        return true;
    case 14:
        PrintHelp();
        return true;
    case 9:
        PrintOwnPosition();
        return true;
    case 86:
        for (const int msg : { 605, 548 }) {
            m_host.AddChatLine(GetMsgString(msg), kLocalCmdHelpColor);
        }
        for (int msg = 555; msg <= 573; ++msg) {
            m_host.AddChatLine(GetMsgString(msg), kLocalCmdHelpColor);
        }
        for (int msg = 772; msg <= 783; ++msg) {
            m_host.AddChatLine(GetMsgString(msg), kLocalCmdHelpColor);
        }
        return true;
    case 102:
        ToggleChatSaving();
        return true;
    case 205: {
        char line[1024];
        // Both macros are filled in when this source file is compiled.
        std::snprintf(line, sizeof line, "build : %s - %s", __DATE__, __TIME__);
        m_host.AddChatLine(line, kLocalCmdNoticeColor);
        std::snprintf(line, sizeof line, "ver : %d.%d.%d", 14, 2, 3);
        m_host.AddChatLine(line, kLocalCmdNoticeColor);
        return true;
    }
    case 149:
        // Without a first argument the fixed greeting is sent instead of the typed text.
        GreetFriends(args[0].empty());
        return true;
    case 147:
        for (int i = 0; i < 32; ++i) {
            // The message carries the address of a string literal, which stays valid for the whole
            // run.
            SendMsg(GMSG_REQ_GM_TEXT, reinterpret_cast<std::intptr_t>("LEVEL"));
        }
        return true;
    case 148:
        for (int i = 0; i < 5; ++i) {
            SendMsg(GMSG_REQ_GM_TEXT, reinterpret_cast<std::intptr_t>("SPPOINT"));
            SendMsg(GMSG_REQ_GM_TEXT, reinterpret_cast<std::intptr_t>("JOBLEVEL"));
        }
        return true;
    case 108:
    case 109:
    case 110:
        TurnOwnCharacter(id);
        return true;
    case kLocalCmdStand:
    case kLocalCmdSit: {
        // "/sit" asks while the own character stands, "/stand" while it sits; the character's
        // own order turns the change into the action request.
        CGameActor* own = OwnPlayer();
        // The required posture is the opposite of the one asked for: sitting down needs action 0
        // and standing up needs 6. In any other action, or without an own character, no order is
        // sent.
        if (own && own->m_actionKind == (id == kLocalCmdSit ? kLocalCmdStandingAction : kLocalCmdSeatedAction)) {
            own->SendMsg(nullptr, AMSG_SIT_STAND, 0, 0, 0, 0);
        }
        return true;
    }
    case 225:
    case 226:
        SendCameraValues(id, args);
        return true;
    default:
        return false;
    }
}

// Flips one switch in a fixed order: read the old value, show the chat window, store the new
// value, apply its effect, print the text and refresh the option window. The new value is stored
// before the effects run, so whatever they call already sees it.
void CGameMode::FlipChatCommandSwitch(int id, bool showChatFirst, int onText, int offText, bool refresh)
{
    const std::optional<int> old = LocalSwitchValue(id);
    if (!old) {
        return;
    }
    if (showChatFirst) {
        m_host.SendManagerMsg(kLocalCmdShowChatMsg);
    }
    // While m_cmdAura2 is on, switch 104 is refused with a message and keeps its value.
    if (id == 104 && g_clientState.m_cmdAura2 != 0) {
        m_host.AddChatLine(GetMsgString(kLocalCmdAuraOffMsg), kLocalCmdColor);
        return;
    }
    // Any nonzero old value becomes 0, so a flip always leaves a plain 0 or 1.
    const int value = *old == 0 ? 1 : 0;
    SetLocalSwitch(id, value);
    const bool on = value != 0;
    switch (id) {
    case 7:
        if (on) {
            g_SoundMgr->PlayBgm(nullptr, 0);
        } else {
            g_SoundMgr->StopBgm();
        }
        break;
    case 8:
        // The names are compared whole, extension included. On other maps only the stored value
        // changes.
        if (m_worldName == "xmas_fild01.rsw" || m_worldName == "xmas.rsw") {
            if (on) {
                g_MapEnvironment.StartSnowEffect();
            } else {
                g_MapEnvironment.StopSnowEffect();
            }
        }
        break;
    case 11:
        if (on) {
            // Turning the effect sounds on also ends the button-sounds-only mode of command 193;
            // turning them off leaves that mode alone.
            g_SoundMgr->SetButtonSoundOnly(false);
        }
        break;
    case 60:
        SetFog(on);
        // The table gives this switch no texts, so its fixed line is printed here.
        m_host.AddChatLine(on ? "Fog On" : "Fog Off", kLocalCmdColor);
        break;
    case 104:
    case 105:
        // An argument of 0 covers the player and the pending actors, whose auras are removed and
        // started anew under the changed setting.
        RestartActorStateEffects(0);
        break;
    case 106:
        SetNameBalloonOptions(on, on);
        break;
    case 117:
        // The sense is reversed: switch value 1 means light maps are used, so the "no light map"
        // setting gets false.
        SetNoLightMap(value != 1);
        break;
    case 133:
        if (!on) {
            m_host.ActivateIdleChatInput();
        }
        break;
    case 151:
        if (on) {
            m_host.MakeWindow(kLocalCmdAutoReplyWnd);
        }
        break;
    case 160:
        if (on) {
            plat::FileHandle trace;
            // Only creates the file as the trace is turned on; nothing is written to it here.
            trace.Create(kLocalCmdTraceFile);
        }
        break;
    case 199:
        if (!on) {
            // The balloon is known by serial number, with 0 for none, and the lookup may still
            // find that the window is gone.
            if (UIWindow* balloon = stateIconBalloon != 0 ? m_host.FindWindowBySerial(stateIconBalloon) : nullptr) {
                balloon->SetShow(0);
            }
        }
        break;
    case 221:
        if (m_host.HasWindow(kLocalCmdMinimapWnd)) {
            m_host.SendWindowMsg(kLocalCmdMinimapWnd, kLocalCmdMinimapMsg, kLocalCmdMinimapValue);
        }
        break;
    case 227:
        // Keeps a second copy of the switch in the map session, next to the value SetLocalSwitch
        // stored.
        g_clientState.m_mapSession.alternateEffect = value;
        break;
    case 239:
        // Turning the switch off puts the limit back to 400.
        g_maxOutdoorViewDistance = on ? 480.0f : 400.0f;
        break;
    default:
        break;
    }
    // A text id of 0 prints nothing; switch 151, for example, has a text for turning off but none
    // for turning on.
    if (const int text = on ? onText : offText; text != 0) {
        m_host.AddChatLine(GetMsgString(text), kLocalCmdColor);
    }
    // Only rows marked for refresh reach the option window, and only while it is open.
    if (refresh && m_host.HasWindow(kLocalCmdOptionWnd)) {
        m_host.SendWindowMsg(kLocalCmdOptionWnd, kLocalCmdOptionRefreshMsg);
    }
}

// Id 12 sets the effect volume and any other id the music volume; RunLocalChatCommand passes only
// 12 and 13.
void CGameMode::SetVolumeByCommand(int id, int volume)
{
    if (!g_SoundMgr) {
        return;
    }
    // The lines print the volume the sound manager keeps, which it may have clamped.
    if (id == 12) {
        g_SoundMgr->SetEffectVolume(volume);
        // Plain and 3D effects are kept as separate volumes, so both must be set to stay in step.
        g_SoundMgr->SetEffect3dVolume(volume);
        m_host.AddChatLine(LocalCmdTextAndNumber(25, g_SoundMgr->GetEffectVolume()), kLocalCmdColor);
    } else {
        g_SoundMgr->SetBgmVolume(volume);
        // The target is read back from the sound manager instead of taking the typed number, so it
        // matches the volume really kept.
        g_SoundMgr->SetBgmTargetVolume(CSoundMgr::GetBgmVolume());
        m_host.AddChatLine(LocalCmdTextAndNumber(26, CSoundMgr::GetBgmVolume()), kLocalCmdColor);
    }
    if (m_host.HasWindow(kLocalCmdOptionWnd)) {
        m_host.SendWindowMsg(kLocalCmdOptionWnd, kLocalCmdOptionRefreshMsg);
    }
}

void CGameMode::PrintHelp()
{
    m_host.SendManagerMsg(kLocalCmdShowChatMsg);
    // Without a Lua bridge the scripted help is left out and only the random closing lines can
    // appear.
    if (CLuaBridge* lua = g_clientState.m_luaBridge.get()) {
        int count = 0;
        lua->Call("GetTableSizeForC", "s>d", "HelpMsgStr", &count);
        // A script's count is outside input: a huge one must not hold up the frame.
        count = std::min(count, kLocalCmdMaxHelpLines);
        // Script entries are counted from 1, and a count of 0 or less prints none. An entry that
        // fails or is empty is skipped without ending the list.
        for (int i = 1; i <= count; ++i) {
            std::string text;
            if (lua->Call("getHelpMsg", "d>s", i, &text) && !text.empty()) {
                m_host.AddChatLine(text, kLocalCmdHelpColor);
            }
        }
    }
    // Each test draws a new number. With even draws the pair 921 and 922 appears 40% of the time,
    // 760 in 40% of the remaining 60%, which is 24%, and 789 in two thirds of the last 36%, also
    // 24%. The other 12% print nothing.
    if (randomDraw() % 10 < 4) {
        m_host.AddChatLine(GetMsgString(921), kLocalCmdHelpColor);
        m_host.AddChatLine(GetMsgString(922), kLocalCmdHelpColor);
    } else if (randomDraw() % 5 < 2) {
        m_host.AddChatLine(GetMsgString(760), kLocalCmdHelpColor);
    } else if (randomDraw() % 3 < 2) {
        m_host.AddChatLine(GetMsgString(789), kLocalCmdHelpColor);
    }
}

void CGameMode::PrintOwnPosition()
{
    const CGameActor* own = OwnPlayer();
    if (!own) {
        return;
    }
    const auto position = own->Position();
    std::int32_t cellX = 0;
    std::int32_t cellY = 0;
    // Cells lie on the ground plane, so x and z are used and the height at index 1 is left out.
    WorldToCell(position[0], position[2], cellX, cellY);
    // Drops the four characters of the extension, turning "xmas.rsw" into "xmas". A name of four
    // characters or fewer stays whole, which keeps the length from going below zero.
    const std::string map = m_worldName.size() > 4 ? m_worldName.substr(0, m_worldName.size() - 4) : m_worldName;
    char line[512];
    // The display names are kept by world file name, extension included.
    std::snprintf(line, sizeof line, "%s(%s) : %d, %d", CClientState::GetMapDisplayName(m_worldName).c_str(),
        map.c_str(), cellX, cellY);
    m_host.SendManagerMsg(kLocalCmdShowChatMsg);
    m_host.AddChatLine(line, kLocalCmdColor);
    if (GetServiceType() != kLocalCmdNoSecondBoxService) {
        m_host.AddSecondChatLine(line, kLocalCmdColor);
    }
}

void CGameMode::ToggleChatSaving()
{
    if (!g_clientState.IsPrivilegedFeature(kLocalCmdPrivileged)) {
        // Without the privilege the command answers with message 95 and changes nothing.
        m_host.AddChatLine(GetMsgString(kLocalCmdUnknownMsg), kLocalCmdNoticeColor);
        return;
    }
    // A reference into the client state, so the flip takes effect at once and has to be undone
    // below if no file can be made.
    std::int32_t& saving = g_clientState.m_play.chatAutoSave;
    saving = saving == 0 ? 1 : 0;
    if (saving == 0) {
        m_host.AddChatLine("Chatting Auto Save END", kLocalCmdNoticeColor);
        return;
    }
    // The first free name, taken at once so that no other writer can choose it as well; the
    // log is only ever appended to afterwards.
    std::optional<std::string> chosen;
    if (plat::CreateFolderPath(kLocalCmdChatFolder)) {
        // The numbers go on past 999; only a name that cannot be made for another reason
        // than being taken ends the search.
        for (int n = 0; !chosen; ++n) {
            char name[64];
            if (n == 0) {
                // The names run Chat.txt, Chat001.txt, Chat002.txt and so on.
                std::snprintf(name, sizeof name, "%s\\Chat.txt", kLocalCmdChatFolder);
            } else {
                std::snprintf(name, sizeof name, "%s\\Chat%03d.txt", kLocalCmdChatFolder, n);
            }
            plat::FileHandle file;
            // CreateNew must fail on an existing file for this search to work. After a failure, a
            // name that resolves for reading is taken and the next number is tried; otherwise the
            // search ends without a file.
            if (file.CreateNew(name)) {
                chosen = name;
            } else if (!plat::ResolvePath(name, plat::PathUse::Read)) {
                break;
            }
        }
    }
    if (!chosen) {
        // Saving that cannot write must not look as if it ran.
        saving = 0;
        m_host.AddChatLine("Chatting Auto Save failed", kLocalCmdNoticeColor);
        return;
    }
    // Set only once the file exists, so a failed start leaves the earlier name in place.
    g_chatLogFileName = *chosen;
    m_host.AddChatLine("Chatting Auto Save Start..", kLocalCmdNoticeColor);
}

void CGameMode::AppendChatLogLine(std::string_view text)
{
    // Checks the privilege and the file name but not the saving flag, so callers decide whether
    // saving is on.
    if (!g_clientState.IsPrivilegedFeature(kLocalCmdPrivileged) || g_chatLogFileName.empty()) {
        return;
    }
    plat::FileHandle log;
    // The log is opened anew for each line, so no open file is kept between calls; if it cannot be
    // opened, the line is dropped.
    if (!log.OpenAppend(g_chatLogFileName)) {
        return;
    }
    // Each line keeps its terminating zero byte before the line end, as the log has always
    // held them.
    std::string line(text.substr(0, text.find('\0')));
    // Appended by count, because a string literal holding just a zero byte would add nothing. The
    // write below uses size(), so the zero reaches the file.
    line.append(1, '\0');
    line.append("\r\n");
    log.Write(line.data(), line.size());
}

void CGameMode::GreetFriends(bool plain)
{
    // Read once before the loop, since the loop overwrites the chat input. Reading it inside would
    // add another "(Hi) " for each friend.
    const std::string greeting = plain ? "*^_^*" : m_host.GetChatText();
    std::int8_t& pending = g_clientState.m_play.whisperEchoes;
    for (const SMemberInfo& member : g_clientState.m_friendList) {
        m_host.SetChatText("(Hi) " + greeting);
        // The whisper message carries only the friend's name, so the text has to be in the chat
        // input before it is sent.
        SendMsg(GMSG_SEND_WHISPER, reinterpret_cast<std::intptr_t>(member.m_name.c_str()));
        // The cap keeps this 8-bit counter from growing with a long friend list; the whispers
        // themselves are still sent.
        if (pending < CClientState::kMaxPendingWhispers) {
            ++pending;
        }
    }
    std::string line = "[ To Friends ] : (Hi) ";
    if (!plain && GetServiceType() != 0 && g_Language) {
        line += g_Language->GetCharsetTag(false);
    }
    line += greeting;
    m_host.AddChatLine(line, kLocalCmdGreetingColor);
}

// Command 108 turns the head, while 109 and 110 turn the body by one step of 45 degrees. Head
// turns made while sitting are also timed, and six of them within the right span send the head
// shake message.
void CGameMode::TurnOwnCharacter(int id)
{
    CGameActor* own = OwnPlayer();
    if (!own) {
        return;
    }
    if (id != 108) {
        const int view = own->GetViewDirection(own->m_dirAngle);
        // The view direction counts against the angle, so it is turned round first. View 3 with
        // command 109 gives 225 + 45 = 270; view 0 gives 360 + 45 = 405, which the next step
        // brings back to 45.
        int angle = (8 - view) * 45 + (id == 109 ? 45 : -45);
        angle = angle >= 360 ? angle - 360 : angle < 0 ? angle + 360 : angle;
        own->m_dirAngle = static_cast<float>(angle);
        SendMsg(GMSG_REQ_CHANGE_DIR, DirectionFromAngle(own->m_dirAngle), 0);
        return;
    }
    // This status blocks only the head; the body turns above have already returned.
    if (CClientState::IsStatusActive(kLocalCmdHeadShakeBlock)) {
        return;
    }
    // Alternates between 1 and 2; from any other motion the head goes to 2 first.
    own->m_curMotion = own->m_curMotion == 2 ? 1 : 2;
    own->m_dirAngle = std::ceil(own->m_dirAngle);
    SendMsg(GMSG_REQ_CHANGE_DIR, DirectionFromAngle(own->m_dirAngle), own->m_curMotion);
    if (own->m_actionKind != kLocalCmdSeatedAction) {
        return;
    }
    // Moves the oldest time to the back, where the new one replaces it. The front is then the
    // oldest of those kept.
    std::rotate(headShakeTimes.begin(), headShakeTimes.begin() + 1, headShakeTimes.end());
    headShakeTimes.back() = plat::Ms32();
    // The times count only once six shakes were recorded since the last reset: a clock that
    // starts near 0 must not make the first shakes look like a full round.
    headShakeCount = std::min<std::size_t>(headShakeCount + 1, headShakeTimes.size());
    // Unsigned subtraction stays right when the millisecond clock wraps: from 0xFFFFFF00 to
    // 0x00000500 gives 0x600, or 1536 ms, which lies in the range.
    const std::uint32_t span = headShakeTimes.back() - headShakeTimes.front();
    if (headShakeCount == headShakeTimes.size() && span >= kLocalCmdShakeMinMs && span <= kLocalCmdShakeMaxMs) {
        SendMsg(kLocalCmdHeadShakeMsg);
        // Starting over means the next message needs six new shakes, not just one more.
        headShakeTimes.fill(0);
        headShakeCount = 0;
    }
}

// Command 225 sends kind 1 with three zeros. Command 226 sends kind 0 with the current view's
// values, after replacing those named in the arguments.
void CGameMode::SendCameraValues(int id, const std::array<std::string, 3>& args)
{
    float range = 0.0f;
    float rotation = 0.0f;
    float latitude = 0.0f;
    std::uint8_t kind = 1;
    if (id == 226) {
        // Only 226 needs the view, so 225 is sent even without one.
        if (!m_view) {
            return;
        }
        kind = 0;
        range = m_view->Distance();
        rotation = m_view->Yaw();
        latitude = m_view->Pitch();
        // A value that is no finite number keeps the view's.
        const auto take = [](float& value, const std::string& text) {
            const float parsed = std::strtof(text.c_str(), nullptr);
            // The check is needed because strtof accepts "nan" and "inf" as numbers.
            if (std::isfinite(parsed)) {
                value = parsed;
            }
        };
        // A keyword may stand anywhere in the first argument, and the first match in this order
        // wins. Without a keyword the three arguments are range, rotation and latitude in turn.
        if (args[0].find("range") != std::string::npos) {
            take(range, args[1]);
        } else if (args[0].find("rotation") != std::string::npos) {
            take(rotation, args[1]);
        } else if (args[0].find("latitude") != std::string::npos) {
            take(latitude, args[1]);
        } else {
            take(range, args[0]);
            take(rotation, args[1]);
            take(latitude, args[2]);
        }
    }
    // The 15 bytes are the 2-byte id, the kind and three 4-byte floats, which go out as their raw
    // bit patterns instead of being converted to integers.
    SendFixedPacket(0x0A77, 15, [=](CPacketWriter& packet) {
        packet.U8(2, kind);
        packet.U32(3, std::bit_cast<std::uint32_t>(range));
        packet.U32(7, std::bit_cast<std::uint32_t>(rotation));
        packet.U32(11, std::bit_cast<std::uint32_t>(latitude));
    });
}
