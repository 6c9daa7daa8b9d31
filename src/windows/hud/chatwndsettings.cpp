/*
 * Turns the client state's chat tab and window records into a Lua settings file and saves the
 * history boxes as text logs. For the settings, SaveChatWndInfo builds the whole text in memory
 * through BuildChatWndInfo and writes it in one go. For the logs, SaveChatLog first makes the
 * folder, then walks the docked boxes and after them the detached windows, asking FreeChatLogName
 * for a new name each time. A box whose file cannot be written is passed over and the rest are
 * still tried.
 */
#include "windows/hud/chatwndsettings.h"

#include "gamedata/luaquote.h"
#include "platform/fs.h"
#include "resource/errorbox.h"
#include "state/clientstate.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/manager/writelinestofile.h"
#include "ui/text/uichathisbox.h"
#include "ui/uicolours.h"
#include "windows/hud/uinewchatwnd.h"
#include "windows/hud/uisubchathiswnd.h"

#include <cstdio>
#include <span>

namespace {

constexpr const char* kChatSettingsFile = "SaveData\\ChatWndInfo_U.lua";
constexpr std::uint32_t kChatSavedColour = ColorRefFromRgb(0x00FF00);

std::string ChatFormat(const char* format, int value)
{
    char line[64];
    std::snprintf(line, sizeof(line), format, value);
    return line;
}

// A docked tab gets zeros for its place, and the record's own x, y, width and height are not used;
// only a detached window writes them.
void AppendChatTable(std::string& out, int number, const SSubChatWndSetting& record, bool docked)
{
    out += ChatFormat("ChatSubWnd_%d = {\r\n", number);
    if (docked) {
        out += "\tXPos = 0,\r\n\tYPos = 0,\r\n\tWidth = 0,\r\n\tHeight = 0,\r\n\tTabState = \"On\",\r\n";
    } else {
        out += ChatFormat("\tXPos = %d,\r\n", record.x) + ChatFormat("\tYPos = %d,\r\n", record.y);
        out += ChatFormat("\tWidth = %d,\r\n", record.width) + ChatFormat("\tHeight = %d,\r\n", record.height);
        out += "\tTabState = \"Off\",\r\n";
    }
    out += "\tTabName = " + LuaQuote(record.tabName) + ",\r\n";
    for (int option = 1; option <= SSubChatWndSetting::kOptionCount; ++option) {
        // The options are numbered from 1 in the file but stored from 0, so option1 comes from
        // options[0].
        char line[32];
        std::snprintf(
            line, sizeof(line), "\toption%d = %d,\r\n", option, record.options[std::size_t(option - 1)] ? 1 : 0);
        out += line;
    }
    out += "}\r\n\r\n";
}

// A folder of that name blocks the file just as a file does, so both count as taken.
bool IsChatLogNameTaken(const std::string& name)
{
    return plat::IsRegularFile(name) || plat::IsFolder(name);
}

// Writes one box's lines to a fresh log file and tells the player; nothing when the file
// cannot be written.
void SaveChatBoxLog(const UIChatHisBox& box, std::string_view tabName)
{
    const std::string path = FreeChatLogName(tabName);
    if (WriteLinesToFile(box.GetSourceLines(), path) == 0) {
        return;
    }
    ShowChatWnd();
    ShowChatWndLine(path + " is Saved.", kChatSavedColour);
}

} // namespace

std::string BuildChatWndInfo(bool canDrag, const ChatRecordMap& docked, const ChatRecordMap& detached)
{
    std::string out = ChatFormat("CanDragWnd = %d\r\n\r\n", canDrag ? 1 : 0);
    // One count runs through both loops: two docked tabs and one detached window become
    // ChatSubWnd_1, ChatSubWnd_2 and ChatSubWnd_3.
    int number = 1;
    for (const auto& [index, record] : docked) {
        AppendChatTable(out, number++, record, true);
    }
    for (const auto& [index, record] : detached) {
        AppendChatTable(out, number++, record, false);
    }
    return out;
}

bool SaveChatWndInfo()
{
    const std::string bytes = BuildChatWndInfo(
        g_clientState.m_canDragWnd != 0, g_clientState.m_subChatTabSettings, g_clientState.m_subChatWndSettings);
    if (!plat::WriteWholeFile(
            kChatSettingsFile, std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()))) {
        ShowErrorBox(kChatSettingsFile);
        return false;
    }
    return true;
}

std::string FreeChatLogName(std::string_view tabName)
{
    const std::string folder = plat::InstallRootName() + "\\Chat\\";
    const std::string name(tabName);
    std::string path = folder + plat::SafeComponent("Chat_" + name + ".txt");
    // The numbers go on past 999 (_1000 and on).
    for (int counter = 1; IsChatLogNameTaken(path); ++counter) {
        path = folder + plat::SafeComponent("Chat_" + name + ChatFormat("_%03d.txt", counter));
    }
    return path;
}

void UINewChatWnd::SaveChatLog()
{
    if (!plat::CreateFolderPath(plat::InstallRootName() + "\\Chat")) {
        return;
    }
    // The name outlives each turn of the loop: a box without a record is saved under the name last
    // found, and boxes before the first name are skipped.
    std::string name;
    for (std::size_t i = 0; i < m_boxes.size(); ++i) {
        if (const SSubChatWndSetting* record = FindChatRecord(g_clientState.m_subChatTabSettings, int(i))) {
            name = record->tabName;
        }
        if (!name.empty()) {
            SaveChatBoxLog(*m_boxes[i], name);
        }
    }
    // The docked boxes are done by now; only the detached windows need the window manager.
    if (!g_WindowMgr) {
        return;
    }
    for (const auto& [key, window] : g_WindowMgr->GetSubChatWnds()) {
        if (const auto* subChat = dynamic_cast<const UISubChatHisWnd*>(window)) {
            SaveChatBoxLog(*subChat->HistoryBox(), subChat->GetTabName());
        }
    }
}
