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
// CrafterNames/0: one frame of a main chat window with 5 docked tabs, each holding 240 new lines
// that link an item made by one of 240 crafters whose names the dictionary does not hold, so
// the links show "nameless" (the built-in messages); the 240 names are stored (not timed) and
// 1,500 crafter names arrive (message 154 each, as the client state sends it for every name a
// link waits for) before the window is drawn. CrafterNames/1 is the floor: the same frame
// without names. The figure is milliseconds per frame; goal: within one re-layout of the shown
// box of the floor, since a server may send a thousand names in one write.
//
// CrafterNamesOneAFrame: the same window while its 240 crafters' names arrive one a frame, as the
// name dictionary asks for them: each name frame (the name stored, message 154 to the window,
// then the window manager's step and drawing of its windows) is followed by a frame around it,
// the same frame without a name, which redraws the shown box once more because the new link
// buttons' first drawing asks for it. The figures are the medians of this thread's CPU time of
// both kinds of frame over the 240 names and their ratio, all from one run; goal: `ratio` at
// most 2, since only the lines that link that crafter's items change. `quiet_cpu_ms` is a frame
// once the names have stopped, in which no window draws anew.

#include "gamedata/iteminfo.h"
#include "gamedata/itemtable.h"
#include "gamedata/msgstringtable.h"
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

#include "percentile.h"
#include "threadtime.h"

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

constexpr std::uint32_t kCrafters = 240;

std::string CrafterName(std::uint32_t crafter)
{
    return "Smith" + std::to_string(crafter);
}

// Every tab of the scene's chat window gets a new line that links an item of each crafter, whose
// name the dictionary forgets, so the links show "nameless" and wait for the names.
void AddNamelessCrafterLines()
{
    g_PlayerNameDictionary->Clear();
    for (std::uint32_t crafter = 1; crafter <= kCrafters; ++crafter) {
        g_WindowMgr->SendMsg(
            1, CrafterName(crafter) + " : made " + CraftedItemLink(kLinkedItem, crafter), 0xFFFFFF, 1, 0);
    }
}

// The scene's chat window on its first tab, its links waiting for names; the built-in
// messages, since a link waits while its label holds their "nameless".
class CrafterScene {
public:
    CrafterScene()
    {
        LoadMsgStringTable();
        CPlayerNameDictionary::CreateInstance();
        scene.chat->SendMsg(nullptr, 15, 13, 0, 0, 0);
        AddNamelessCrafterLines();
        Frame();
    }
    ~CrafterScene() { CPlayerNameDictionary::DestroyInstance(); }

    // The window manager's frame: every window's step, then the drawing of the shown ones.
    static void Frame()
    {
        g_WindowMgr->ProcessWindows();
        g_WindowMgr->RenderWallpaper();
    }

    const ChatWindowScene scene { 0 };
};

void CrafterNames(benchmark::State& state)
{
    constexpr std::uint32_t kNamesPerFrame = 1500;
    const CrafterScene crafters;
    const bool floor = state.range(0) != 0;
    std::vector<std::string> names;
    for (std::uint32_t i = 0; i < kNamesPerFrame; ++i) {
        names.push_back(CrafterName(i % kCrafters + 1));
    }
    for (auto _ : state) {
        if (!floor) {
            // The names of one write are stored before the frame that shows them.
            state.PauseTiming();
            AddNamelessCrafterLines();
            CrafterScene::Frame();
            for (std::uint32_t crafter = 1; crafter <= kCrafters; ++crafter) {
                g_PlayerNameDictionary->AddName(crafter, CrafterName(crafter));
            }
            state.ResumeTiming();
            for (const std::string& name : names) {
                crafters.scene.chat->SendMsg(nullptr, 154, reinterpret_cast<std::intptr_t>(name.c_str()), 0, 0, 0);
            }
        }
        crafters.scene.chat->Invalidate();
        crafters.scene.chat->DoDraw(false);
    }
}

void CrafterNamesOneAFrame(benchmark::State& state)
{
    const CrafterScene crafters;
    const auto frame = [] {
        const double start = ThreadMs();
        CrafterScene::Frame();
        return ThreadMs() - start;
    };
    std::vector<double> nameFrames;
    std::vector<double> framesAround;
    std::vector<double> quietFrames;
    for (auto _ : state) {
        for (std::uint32_t crafter = 1; crafter <= kCrafters; ++crafter) {
            const std::string name = CrafterName(crafter);
            const double start = ThreadMs();
            g_PlayerNameDictionary->AddName(crafter, name);
            crafters.scene.chat->SendMsg(nullptr, 154, reinterpret_cast<std::intptr_t>(name.c_str()), 0, 0, 0);
            const double arrived = ThreadMs() - start;
            nameFrames.push_back(arrived + frame());
            framesAround.push_back(frame());
        }
        // The last name's buttons have drawn; nothing changes any more.
        frame();
        for (std::uint32_t i = 0; i < kCrafters; ++i) {
            quietFrames.push_back(frame());
        }
        state.PauseTiming();
        AddNamelessCrafterLines();
        frame();
        state.ResumeTiming();
    }
    const double named = bench::Median(nameFrames);
    const double around = bench::Median(framesAround);
    state.counters["name_frame_cpu_ms"] = named;
    state.counters["name_frame_cpu_p99_ms"] = bench::Percentile(nameFrames, 0.99);
    state.counters["around_cpu_ms"] = around;
    state.counters["ratio"] = around > 0 ? named / around : 0;
    state.counters["quiet_cpu_ms"] = bench::Median(quietFrames);
}

} // namespace

BENCHMARK(CrafterNames)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(CrafterNamesOneAFrame)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BusyChat)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(20)->ReportAggregatesOnly(true);
BENCHMARK_MAIN();
