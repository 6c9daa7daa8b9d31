// A busy chat window.
//
// BusyChat/0: 1,000 mixed chat lines of 60 to 200 bytes (Hangul and Latin; one in ten with an
// item link) through the window manager's chat-line message into a main chat window with 5
// docked tabs and 4 detached windows, every one admitting the lines' type, so each line is
// parsed for its sender, split, stored and wrapped nine times over. BusyChat/1 is the floor:
// the same lines into one bare history box (AddLine and AddLineEx). The figure is the median
// microseconds per line over 20 repetitions; goal: at most 10 times the floor and under 100 us
// per line, since a crowded map can deliver dozens of lines in one frame.
//
// CrafterNames/0: one frame of a main chat window with 5 docked tabs, each holding 240 lines
// that link an item made by one of 240 crafters, in which 1,500 crafter names arrive (message
// 154 each, as the client state sends it for every name a link waits for) before the window is
// drawn. CrafterNames/1 is the floor: the same frame without names. The figure is milliseconds
// per frame; goal: within one re-layout of the shown box of the floor, since a server may send a
// thousand names in one write.

#include "gamedata/iteminfo.h"
#include "gamedata/itemtable.h"
#include "gamedata/playernamedictionary.h"
#include "state/clientstate.h"
#include "state/displaysettings.h"
#include "support/itemlinktext.h"
#include "support/tempinstallroot.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/text/itemlink.h"
#include "ui/text/uichathisbox.h"
#include "windows/hud/uinewchatwnd.h"
#include "windows/hud/uisubchathiswnd.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr int kLinkedItem = 1201;
constexpr std::size_t kLines = 1000;
constexpr int kDockedTabs = 5;
constexpr int kDetachedWindows = 4;

std::vector<std::string> BusyChatLines()
{
    SItemInfo item;
    item.SetItemId(kLinkedItem);
    item.m_isIdentified = 1;
    const std::string link = "<ITEML>" + *WriteItemLinkBody(ItemLinkFieldsFromItem(item)) + "</ITEML>";
    const std::string hangul = "\xB0\xA1\xB3\xAA\xB4\xD9\xB6\xF3\xB8\xB6\xB9\xD9";
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < kLines; ++i) {
        std::string line = "Player" + std::to_string(i % 23) + " : " + hangul + " words " + std::to_string(i);
        if (i % 10 == 0) {
            line += " look " + link;
        }
        const std::size_t length = 60 + i * 37 % 141;
        while (line.size() < length) {
            line += i % 2 ? " and more" : " " + hangul;
        }
        lines.push_back(line);
    }
    return lines;
}

// The window manager with a main chat window of kDockedTabs tabs and the given number of
// detached windows, every one admitting every line type; the item table names the linked item.
class ChatWindowScene {
public:
    explicit ChatWindowScene(int detachedWindows)
    {
        SetDefaultItemRecords();
        GetItemTable()[kLinkedItem].m_identifiedName = "Knife";
        g_screenWidth = 1024;
        g_screenHeight = 768;
        UIWindowMgr::CreateInstance();
        SetUIHost(g_WindowMgr);
        g_WindowMgr->SetScreenSize(1024, 768);
        g_WindowMgr->RegisterWindowClass(1, { [](int) -> UIWindow* { return new UINewChatWnd(); } });
        g_WindowMgr->RegisterWindowClass(130, { [](int) -> UIWindow* { return new UISubChatHisWnd(); } });
        SSubChatWndSetting record;
        record.options.fill(true);
        for (int i = 0; i < kDockedTabs; ++i) {
            record.tabName = "Tab" + std::to_string(i);
            g_clientState.m_subChatTabSettings[i] = record;
        }
        for (int i = 0; i < detachedWindows; ++i) {
            record.tabName = "Window" + std::to_string(i);
            g_clientState.m_subChatWndSettings[i] = record;
        }
        chat = g_WindowMgr->MakeWindow(1);
    }
    ~ChatWindowScene()
    {
        UIWindowMgr::DestroyInstance();
        SetUIHost(nullptr);
        g_clientState.m_subChatTabSettings.clear();
        g_clientState.m_subChatWndSettings.clear();
        ClearItemTables();
    }

    const TempInstallRoot root;
    UIWindow* chat = nullptr;
};

void BusyChat(benchmark::State& state)
{
    const ChatWindowScene scene(kDetachedWindows);
    const std::vector<std::string> lines = BusyChatLines();
    const bool floor = state.range(0) != 0;
    UIWindow parent;
    parent.Create(600, 400);
    auto* box = new UIChatHisBox;
    box->Create(0, 0, 592, 300, 1);
    parent.AddChild(box);
    for (auto _ : state) {
        for (const std::string& line : lines) {
            if (floor) {
                box->AddLine(line, 0xFFFFFF, "");
                box->AddLineEx(line, 0xFFFFFF, "");
            } else {
                g_WindowMgr->SendMsg(1, line, 0xFFFFFF, 1, 0);
            }
        }
    }
    state.counters["us_per_line"] = benchmark::Counter(
        double(kLines) * 1e-6, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void CrafterNames(benchmark::State& state)
{
    constexpr std::uint32_t kCrafters = 240;
    constexpr std::uint32_t kNamesPerFrame = 1500;
    CPlayerNameDictionary::CreateInstance();
    const ChatWindowScene scene(0);
    scene.chat->SendMsg(nullptr, 15, 13, 0, 0, 0);
    for (std::uint32_t crafter = 1; crafter <= kCrafters; ++crafter) {
        const std::string name = "Smith" + std::to_string(crafter);
        g_WindowMgr->SendMsg(1, name + " : made " + CraftedItemLink(kLinkedItem, crafter), 0xFFFFFF, 1, 0);
        g_PlayerNameDictionary->AddName(crafter, name);
    }
    const bool floor = state.range(0) != 0;
    std::vector<std::string> names;
    for (std::uint32_t i = 0; i < kNamesPerFrame; ++i) {
        names.push_back("Smith" + std::to_string(i % kCrafters + 1));
    }
    for (auto _ : state) {
        if (!floor) {
            for (const std::string& name : names) {
                scene.chat->SendMsg(nullptr, 154, reinterpret_cast<std::intptr_t>(name.c_str()), 0, 0, 0);
            }
        }
        scene.chat->Invalidate();
        scene.chat->DoDraw(false);
    }
    CPlayerNameDictionary::DestroyInstance();
}

} // namespace

BENCHMARK(CrafterNames)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BusyChat)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(20)->ReportAggregatesOnly(true);
BENCHMARK_MAIN();
