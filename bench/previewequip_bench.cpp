// The equipment preview window redrawn every frame.
//
// PreviewEquipFrame: one frame of the equipment preview (294) showing a full look (body, head,
// three head gears and a garment) on the headless device: OnProcess (which invalidates the
// window every frame), the redraw that rebuilds its quad list through RenderToList, the
// window's render target drawn into the scene, the scene drawn and the frame finished by
// reading the back buffer. In the same loop: CCharacterRender::RenderToWorld of the same figure
// (the composer's own cost) and the same frame of an empty 280 x 260 preview window (made
// without a world, so it draws its colour quad and background only).
// Figures: ours_ms (the preview frame), composer_ms, empty_ms, figure_ms (ours - empty: what
// the figure adds to the window's frame) and figure_over_composer. Goal: ours_ms under 0.5 ms
// and figure_ms under 2 x composer_ms (figure_over_composer below 2). Beside them the device
// counts and CPU time per frame of the preview frame, of the empty one (prefix "empty_") and
// what the figure adds to them (prefix "figure_").

#include "3dlib/characterrender.h"
#include "3dlib/texture.h"
#include "appmode/gamemodeview.h"
#include "benchwindow.h"
#include "characterbenchscene.h"
#include "framecost.h"
#include "resource/bitmapres.h"
#include "resource/resmgr.h"
#include "support/bmpwriter.h"
#include "threadtime.h"
#include "ui/controls/chatroominfo.h"
#include "ui/manager/uidispatchscope.h"
#include "windows/content/uipreviewequipwnd.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;
constexpr int kWindowWidth = 280;
constexpr int kWindowHeight = 260;

// The game mode with a world and the own character in the look the scene's files draw.
class BenchLookView final : public IGameModeView {
public:
    SChatRoomInfo& CurrentChatRoom() override { return m_room; }
    std::string GetActorName(std::uint32_t) override { return {}; }
    std::uint32_t GetMonsterInfoTarget() const override { return 0; }
    std::string GetLocationText() override { return {}; }
    std::string GetCurrentMapName() const override { return m_mapName; }
    void SetFog(bool) override { }
    void RestartActorStateEffects(int) override { }
    void StartSnow() override { }
    void StopSnow() override { }
    void SetNoLightMap(bool) override { }
    bool GetOwnLook(SOwnLook& out) const override
    {
        out = SOwnLook { .displayJob = 0,
            .job = 0,
            .headStyle = 1,
            .sex = 1,
            .lowerHeadgear = 5,
            .upperHeadgear = 6,
            .middleHeadgear = 7,
            .garment = 17 };
        return true;
    }
    // The world is gone: the next window is made without one.
    void LeaveWorld() { m_mapName.clear(); }

private:
    SChatRoomInfo m_room;
    std::string m_mapName = "bench_field.rsw";
};

// The scene of the character benchmarks with the player's layer files, and the preview's
// background picture.
bool OpenPreviewScene(SCharacterBenchScene& scene)
{
    if (!OpenCharacterBenchScene(scene, kScreenWidth, kScreenHeight, kCharacterBenchScripts)) {
        return false;
    }
    scene.files->WritePlayerCharacter(8, 1);
    InstanceCResMgr().RegisterType("bmp", "texture\\", PrototypeOf<CBitmapRes>());
    const std::vector<std::uint32_t> pixels(std::size_t(kWindowWidth) * kWindowHeight, 0x506070);
    scene.files->WriteResource("유저인터페이스\\equip_preview\\bg_mounting2.bmp", "texture\\",
        WriteBmp24(kWindowWidth, kWindowHeight, pixels));
    SetFlatGroundBenchView();
    return true;
}

using PreviewPtr = std::unique_ptr<UIPreviewEquipWnd, BenchWindowDeleter>;

PreviewPtr MakePreview()
{
    PreviewPtr window(new UIPreviewEquipWnd);
    window->Create(kWindowWidth, kWindowHeight);
    window->Move((kScreenWidth - kWindowWidth) / 2, (kScreenHeight - kWindowHeight) / 2);
    return window;
}

void PreviewEquipFrame(benchmark::State& state)
{
    SCharacterBenchScene scene;
    if (!OpenPreviewScene(scene)) {
        state.SkipWithError("no headless scene");
        return;
    }
    BenchLookView view;
    SetGameModeView(&view);
    {
        PreviewPtr preview = MakePreview();
        view.LeaveWorld();
        PreviewPtr empty = MakePreview();
        CCharacterRender figure(0, 0);
        const CCharacterRender& shown = *preview->Render();
        figure.m_job = shown.m_job;
        figure.m_headJob = shown.m_headJob;
        figure.m_head = shown.m_head;
        figure.m_sex = shown.m_sex;
        figure.m_accessory = shown.m_accessory;
        figure.SetRobe(shown.m_robe);

        CRenderer& renderer = *scene.renderer;
        std::vector<std::uint32_t> pixels;
        const auto frame = [&](UIPreviewEquipWnd& window) {
            renderer.Clear(true);
            {
                const UIDispatchScope dispatch;
                window.OnProcess();
                window.DoDraw(false);
                if (CTexture* texture = window.WindowTexture()) {
                    texture->DrawRegion(
                        window.GetX(), window.GetY(), window.GetWidth(), window.GetHeight(), window.GetColor());
                }
                window.FlushTextures();
            }
            renderer.DrawScene();
            g_3dDevice.Device()->ReadBackBuffer(pixels);
            renderer.Flip(false);
        };
        std::vector<SCharWorldPrim> worldPrims;
        bool anyDrawn = false;
        const auto compose = [&] {
            worldPrims.clear();
            figure.RenderToWorld(worldPrims, true, anyDrawn);
            renderer.ResetLists();
        };
        // Warm: resources loaded, images in the sprite cache, targets made.
        frame(*preview);
        frame(*empty);
        compose();
        const std::size_t figureQuads = preview->Quads().size() - empty->Quads().size();
        if (figureQuads < 6 || worldPrims.size() < 6) {
            state.SkipWithError("the figure's layers are missing");
        } else {
            double oursSeconds = 0;
            double composerSeconds = 0;
            double emptySeconds = 0;
            bench::CFrameCost oursCost, emptyCost;
            plat::Device3D* device = g_3dDevice.Device();
            for (auto _ : state) {
                const double start = ThreadSeconds();
                emptyCost.Measure(device, [&] { frame(*empty); });
                const double afterEmpty = ThreadSeconds();
                compose();
                const double afterComposer = ThreadSeconds();
                oursCost.Measure(device, [&] { frame(*preview); });
                const double end = ThreadSeconds();
                emptySeconds += afterEmpty - start;
                composerSeconds += afterComposer - afterEmpty;
                oursSeconds += end - afterComposer;
                state.SetIterationTime(end - afterComposer);
            }
            const double runs = double(state.iterations());
            const double oursMs = 1000.0 * oursSeconds / runs;
            const double composerMs = 1000.0 * composerSeconds / runs;
            const double emptyMs = 1000.0 * emptySeconds / runs;
            state.counters["ours_ms"] = oursMs;
            state.counters["composer_ms"] = composerMs;
            state.counters["empty_ms"] = emptyMs;
            state.counters["figure_ms"] = oursMs - emptyMs;
            state.counters["figure_over_composer"] = composerMs > 0 ? (oursMs - emptyMs) / composerMs : 0;
            state.counters["figure_quads"] = double(figureQuads);
            state.counters["world_prims"] = double(worldPrims.size());
            oursCost.Report(state, "");
            emptyCost.Report(state, "empty_");
            bench::CFrameCost::ReportAdded(state, "figure_", oursCost, emptyCost);
        }
    }
    SetGameModeView(nullptr);
    CloseCharacterLayerState();
    CloseHeadlessRenderer(scene.renderer);
}

} // namespace

BENCHMARK(PreviewEquipFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
