#include "app/playreports.h"

#include "appmode/modehooks.h"
#include "appmode/modewindows.h"
#include "gamedata/luabridge.h"
#include "resource/resmgr.h"

namespace {

// The chat window exists only while a mode has its windows; until then the log line is the
// only report.
void ShowChatLine(const std::string& text, std::uint32_t colour)
{
    if (IModeWindows* windows = ModeHooks().windows) {
        windows->AddChatLine(text, colour);
    }
}

void ShowScriptErrorLine(const std::string& line)
{
    ShowChatLine(line, CResErrorSink::kLineColour);
}

} // namespace

CPlayReports::CPlayReports()
{
    CResMgr& resources = InstanceCResMgr();
    resources.SetQuietLoads(true);
    resources.ErrorSink().SetChatLine(&ShowChatLine);
    SetLuaErrorLine(&ShowScriptErrorLine);
}

CPlayReports::~CPlayReports()
{
    SetLuaErrorLine(nullptr);
    CResMgr& resources = InstanceCResMgr();
    resources.ErrorSink().SetChatLine(nullptr);
    resources.SetQuietLoads(false);
}
