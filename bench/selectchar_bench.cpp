// The character selection screen redrawn while the player holds the mouse button.
//
// SelectCharRedraw: UINewSelectCharWnd::OnDraw with a full page of 15 characters (body, head,
// three headgear and a garment each, drawn through FuncDrawWNDChar), then the window's
// composition put on the screen and its sprites flushed, the scene drawn and the frame
// finished by reading the back buffer, on the headless device. Argument 15; argument 0, the
// reference: the same window with an empty page. The figure is microseconds per redraw, beside
// the device counts and CPU time per redraw; the frame budget is 16.7 ms. Goal: the full page
// under 2 ms.

#include "3dlib/dcbitmap.h"
#include "appmode/loginmodeview.h"
#include "benchwindow.h"
#include "framecost.h"
#include "state/characterrecord.h"
#include "state/clientstate.h"
#include "support/characterlayerfixture.h"
#include "support/headlessrenderer.h"
#include "windows/character/uinewselectcharwnd.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <vector>

namespace {

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;
// The layer-order rules the character drawing asks the client's scripts.
constexpr const char* kSelectBenchScripts = R"(
PRIORITY = { [5] = 3, [6] = 1, [7] = 2 }
function GetLayerPriority(dir, layer, id) return PRIORITY[id] or -1 end
function DrawOnTop(robe, sex, job, action, motion) return true end
function IsTopLayer(robe) return false end
TB_Layer_Priority = {
  IsHelmRobe = function(robe) return false end,
  IsIgnoredRidingState = function(id) return false end,
}
)";

// The login mode with a character in each of the first `count` slots.
class BenchLoginView final : public ILoginModeView {
public:
    explicit BenchLoginView(int count)
    {
        for (int slot = 0; slot < count; ++slot) {
            SCharacterRecord& record = records[slot];
            record.Set<std::uint32_t>(SCharacterRecord::kCharacterId, std::uint32_t(1000 + slot));
            record.Set<std::uint8_t>(SCharacterRecord::kSlot, std::uint8_t(slot));
            record.Set<std::int16_t>(SCharacterRecord::kLook1, 1);
            record.Set<std::int16_t>(SCharacterRecord::kHeadBottom, 7);
            record.Set<std::int16_t>(SCharacterRecord::kLook6, 5);
            record.Set<std::int16_t>(SCharacterRecord::kLook7, 6);
            record.Set<std::int32_t>(SCharacterRecord::kRobe, 17);
            record.Set<std::uint8_t>(SCharacterRecord::kSex, 1);
            record.SetName("Bench" + std::to_string(slot));
        }
        SetLoginModeView(this);
    }
    ~BenchLoginView() override { SetLoginModeView(nullptr); }
    int GetSubState() const override { return 7; }
    std::uint32_t GetStateStartMs() const override { return 0; }
    SCharacterRecord& SelectedCharacter() override { return selected; }
    const SCharacterRecord* FindCharacterInSlot(int slot) override
    {
        const auto found = records.find(slot);
        return found != records.end() ? &found->second : nullptr;
    }
    int GetHighestCharSlot() const override { return records.empty() ? -1 : records.rbegin()->first; }

    SCharacterRecord selected;
    std::map<int, SCharacterRecord> records;
};

void SelectCharRedraw(benchmark::State& state)
{
    SHeadlessRenderer headless = MakeHeadlessRenderer(kScreenWidth, kScreenHeight);
    if (!headless.renderer || !OpenCharacterLayerState() || !RunClientLua(kSelectBenchScripts).empty()) {
        state.SkipWithError("no headless renderer");
        return;
    }
    {
        CharacterLayerFiles files;
        files.WritePlayerCharacter(8, 1);
        g_clientState.m_login.slotCounts = { 15, 0, 0, 15, 15 };
        BenchLoginView view(int(state.range(0)));
        std::unique_ptr<UINewSelectCharWnd, BenchWindowDeleter> window(new UINewSelectCharWnd);
        window->Create(1000, 620);
        CRenderer& renderer = *headless.renderer;
        std::vector<std::uint32_t> pixels;
        const auto frame = [&] { RedrawWindowFrame(renderer, *window, pixels); };
        frame(); // first paint: files loaded, textures made
        bench::CFrameCost::RunEachIteration(state, g_3dDevice.Device(), "", frame);
        state.SetLabel(state.range(0) != 0 ? "15 characters" : "empty page (reference)");
        g_clientState.m_login = {};
    }
    CloseCharacterLayerState();
}
BENCHMARK(SelectCharRedraw)->Arg(0)->Arg(15)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
