// Chat history boxes under a busy chat window.
//
// ChatRelayout: a box 400 pixels wide holding 240 stored lines of 60 to 90 bytes (Hangul and
// Latin mixed; one in four with an item link, one in eight with a navigation link) re-lays
// out its rows after a width change (399 and 400 in turn). Argument 1 is the floor: the same
// number of pre-wrapped, link-free rows added to a plain list box. Goal: a re-layout under
// 4 ms (a quarter of a 60 Hz frame) and within 15 times the floor; the median of 50
// repetitions is the figure.
//
// ChatAddLine: steady-state AddLine and AddLineEx of the same lines into a full box, so the
// half drops of the stored lines and of the rows are included; microseconds per line.

#include "gamedata/iteminfo.h"
#include "gamedata/itemtable.h"
#include "ui/lists/uilistbox.h"
#include "ui/text/itemlink.h"
#include "ui/text/uichathisbox.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr int kLinkedItem = 1201;
constexpr std::size_t kLines = 240;

class ChatBenchItems {
public:
    ChatBenchItems()
    {
        SetDefaultItemRecords();
        GetItemTable()[kLinkedItem].m_identifiedName = "Knife";
    }
    ~ChatBenchItems() { ClearItemTables(); }
};

std::string ItemLink()
{
    SItemInfo item;
    item.SetItemId(kLinkedItem);
    item.m_isIdentified = 1;
    return "<ITEML>" + *WriteItemLinkBody(ItemLinkFieldsFromItem(item)) + "</ITEML>";
}

std::vector<std::string> BenchChatLines()
{
    const std::string hangul = "\xB0\xA1\xB3\xAA\xB4\xD9\xB6\xF3\xB8\xB6\xB9\xD9";
    const std::string link = ItemLink();
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < kLines; ++i) {
        std::string line = "Player" + std::to_string(i % 17) + " : " + hangul + " words " + std::to_string(i * 7);
        if (i % 4 == 0) {
            line += " look " + link;
        } else if (i % 8 == 1) {
            line += " meet <NAVIL>harbor2s2s</NAVIL> now";
        }
        while (line.size() < 60 + i % 31) {
            line += " and more " + hangul;
        }
        lines.push_back(line);
    }
    return lines;
}

void ChatRelayout(benchmark::State& state)
{
    const ChatBenchItems items;
    UIWindow parent;
    parent.Create(500, 400);
    auto* box = new UIChatHisBox;
    box->Create(0, 0, 400, 300, 1);
    parent.AddChild(box);
    for (const std::string& line : BenchChatLines()) {
        box->AddLine(line, 0xFFFFFF, "");
        box->AddLineEx(line, 0xFFFFFF, "");
    }
    const bool floor = state.range(0) != 0;
    const std::vector<std::string> rows = box->GetItems();
    auto* list = new UIListBox;
    list->Create(0, 0, 400, 300, 1);
    parent.AddChild(list);
    int width = 400;
    for (auto _ : state) {
        if (floor) {
            list->ResetContent();
            for (const std::string& row : rows) {
                list->AddItem(row);
            }
        } else {
            width = width == 400 ? 399 : 400;
            box->Resize(width, 300, true);
        }
    }
    state.counters["rows"] = double(rows.size());
}

void ChatAddLine(benchmark::State& state)
{
    const ChatBenchItems items;
    UIWindow parent;
    parent.Create(500, 400);
    auto* box = new UIChatHisBox;
    box->Create(0, 0, 400, 300, 1);
    parent.AddChild(box);
    const std::vector<std::string> lines = BenchChatLines();
    std::size_t next = 0;
    for (auto _ : state) {
        const std::string& line = lines[next++ % lines.size()];
        box->AddLine(line, 0xFFFFFF, "");
        box->AddLineEx(line, 0xFFFFFF, "");
    }
    state.counters["us_per_line"]
        = benchmark::Counter(1e-6, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(ChatRelayout)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(50)->ReportAggregatesOnly(true);
BENCHMARK(ChatAddLine)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
