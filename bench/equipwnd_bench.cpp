// The equipment window redrawn while an inventory item is dragged over it.
//
// EquipWndRedraw: UIEquipWnd::OnDraw of a full window (ten worn items with their icons and
// wrapped two-line names, the character's body, head, three headgears and garment drawn
// through FuncDrawWNDChar, and the ammunition), then the window's composition put on the
// screen and its sprites flushed, the scene drawn and the frame finished by reading the back
// buffer, on the headless device. Argument 1; argument 0, the reference: a window of the same
// size that draws only the title bar, the background and the body picture. Every mouse move of
// a drag changes the drop highlights and redraws the window. The figure is microseconds per
// redraw, beside the device counts and CPU time per redraw. Goal: under 2 ms.

#include "3dlib/dcbitmap.h"
#include "benchwindow.h"
#include "framecost.h"
#include "gamedata/itemtable.h"
#include "resource/bitmapres.h"
#include "resource/res.h"
#include "resource/resmgr.h"
#include "state/clientstate.h"
#include "support/bmpwriter.h"
#include "support/characterlayerfixture.h"
#include "support/headlessrenderer.h"
#include "ui/controls/uiimage.h"
#include "windows/dialogs/uiequipwnd.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;
constexpr int kFirstItemId = 2100;
// The layer-order rules the character drawing asks the client's scripts.
constexpr const char* kEquipBenchScripts = R"(
PRIORITY = { [5] = 3, [6] = 1, [7] = 2 }
function GetLayerPriority(dir, layer, id) return PRIORITY[id] or -1 end
function DrawOnTop(robe, sex, job, action, motion) return true end
function IsTopLayer(robe) return false end
TB_Layer_Priority = {
  IsHelmRobe = function(robe) return false end,
  IsIgnoredRidingState = function(id) return false end,
}
)";

// A 24-bit interface bitmap of one colour with a keyed corner.
void WriteBitmap(const CharacterLayerFiles& files, const std::string& name, int width, int height)
{
    std::vector<std::uint32_t> pixels(std::size_t(width * height), 0x80A0C0);
    pixels[0] = 0xFF00FF;
    files.WriteResource(name, "texture\\", WriteBmp24(width, height, pixels));
}

// Ten worn items, one per slot, with names long enough to take two lines, the headgears and
// the garment of the written character, and a worn ammunition.
void WearItems(const CharacterLayerFiles& files)
{
    CClientState& state = g_clientState;
    ItemTable& table = GetItemTable();
    constexpr int kViews[10] = { 7, 0, 17, 0, 0, 0, 0, 0, 5, 6 };
    for (int slot = 0; slot <= 10; ++slot) {
        const int id = kFirstItemId + slot;
        ITEM_DESC& desc = table[id];
        desc.m_identifiedName = "Remarkably Long Item Name Number " + std::to_string(slot);
        desc.m_identifiedResName = "benchitem" + std::to_string(slot);
        desc.m_viewClass = slot < 10 ? kViews[slot] : 0;
        SItemInfo item;
        item.m_index = 2 + slot;
        item.SetItemId(id);
        item.m_count = 1;
        item.m_isIdentified = 1;
        if (slot < 10) {
            item.m_location = 1 << slot;
            item.m_wearLocation = 1 << slot;
            state.EquipItem(item);
        } else {
            item.m_location = CClientState::kAmmoLocation;
            item.m_count = 250;
            state.m_itemList.push_back(item);
            state.SetAmmoIndex(item.m_index);
        }
        WriteBitmap(files, state.GetItemIconPath(item.m_itemId, true), 24, 24);
    }
}

// The reference: the window's own pictures, and nothing that depends on the items.
class EquipBackgroundWnd final : public UIFrameWnd {
public:
    void OnDraw() override
    {
        DrawBitmap(0, 0, GetUIBitmap("유저인터페이스\\basic_interface\\titlebar_fix.bmp"), false);
        DrawBackground(17, 0, "");
        DrawBitmap(0, UIEquipWnd::kBody + 17, GetUIBitmap("유저인터페이스\\basic_interface\\equipwin_bg2.bmp"), false);
    }
};

void EquipWndRedraw(benchmark::State& state)
{
    SHeadlessRenderer headless = MakeHeadlessRenderer(kScreenWidth, kScreenHeight);
    if (!headless.renderer || !OpenCharacterLayerState() || !RunClientLua(kEquipBenchScripts).empty()) {
        state.SkipWithError("no headless renderer");
        return;
    }
    InstanceCResMgr().RegisterType("bmp", "texture\\", PrototypeOf<CBitmapRes>());
    {
        CharacterLayerFiles files;
        files.WritePlayerCharacter(8, 1);
        g_clientState.m_job = 0;
        g_clientState.m_sex = 1;
        g_clientState.m_head = 1;
        WriteBitmap(files, "유저인터페이스\\basic_interface\\titlebar_fix.bmp", 280, 17);
        WriteBitmap(files, "유저인터페이스\\basic_interface\\equipwin_bg2.bmp", 280, 150);
        WearItems(files);
        std::unique_ptr<UIWindow, BenchWindowDeleter> window;
        if (state.range(0) != 0) {
            auto* equip = new UIEquipWnd;
            equip->SetModeValue(0);
            window.reset(equip);
        } else {
            window.reset(new EquipBackgroundWnd);
        }
        window->Create(UIEquipWnd::kWidth, UIEquipWnd::kBaseHeight);
        window->Move(200, 200);
        CRenderer& renderer = *headless.renderer;
        std::vector<std::uint32_t> pixels;
        const auto frame = [&] { RedrawWindowFrame(renderer, *window, pixels); };
        frame(); // first paint: files loaded, textures made
        if (!GetUIBitmap(g_clientState.GetItemIconPath(g_clientState.GetEquipItem(0).m_itemId, true))) {
            state.SkipWithError("the item icons did not load");
        }
        bench::CFrameCost::RunEachIteration(state, g_3dDevice.Device(), "", frame);
        state.SetLabel(state.range(0) != 0 ? "full window" : "background and frame (reference)");
        window.reset();
        g_clientState.ClearInventoryAndEquipment();
        ClearItemTables();
    }
    CloseCharacterLayerState();
}
BENCHMARK(EquipWndRedraw)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
