// The bars and panels of the content windows: the menu icon bar with new marks and folded, the
// clan window with a clan the server gives, the equipment window's swap panel with registered
// items, the video window playing the sample clip, and the sign boards a map places.
#include "galleryscenes_f8.h"

#include "gamedata/claninfomgr.h"
#include "state/clientstate.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/window/uiwindow.h"
#include "windows/content/3dcoorendering.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace f8 {
namespace {

constexpr int kMenuIconWnd = 307;
constexpr int kClanWnd = 237;
constexpr int kEquipWnd = 10;
constexpr int kVideoWnd = 304;
// A sign board's window has no id of its own: it keeps the window default.
constexpr int kBoardWindowId = 547;
constexpr int kMarkMsgId = 269;
constexpr int kFoldId = 184;
constexpr int kUnfoldId = 493;
constexpr int kSwapToggleId = 491;
constexpr const char* kSampleClip = "video/sample_screen.bik";

// The menu bar with the marks that the mail's arrival and an item gained set; the marks go
// and the bar unfolds again after the picture.
UIWindow* MarkMenu(CGalleryStage& stage, bool fold, std::string& why)
{
    UIWindow* menu = stage.MakeWindow(kMenuIconWnd);
    if (!menu) {
        return Opened(kMenuIconWnd, why);
    }
    for (const int id : { 459, 177 }) {
        Tell(kMenuIconWnd, 6, kMarkMsgId, id, 1);
    }
    if (fold) {
        Tell(kMenuIconWnd, 6, kFoldId);
    }
    AfterPicture(stage, [] {
        for (const int id : { 459, 177 }) {
            Tell(kMenuIconWnd, 6, kMarkMsgId, id, 0);
        }
        Tell(kMenuIconWnd, 6, kUnfoldId);
    });
    return menu;
}

// The clan information (0x098A) of a clan with allies and rivals, and its member count
// (0x0988); the clan is forgotten after the picture.
void ReceiveClan(CGalleryStage& stage, const char* name, const std::vector<const char*>& allies,
    const std::vector<const char*>& rivals)
{
    AfterPicture(stage, [] {
        if (g_ClanInfoMgr) {
            g_ClanInfoMgr->Reset();
        }
    });
    ByteWriter info;
    info.U16(0x098A).U16(0).I32(3).Fixed(name, 24).Fixed("Elder Moss", 24).Fixed("sample01.gat", 16);
    info.U8(std::uint8_t(allies.size())).U8(std::uint8_t(rivals.size()));
    for (const char* clan : allies) {
        info.Fixed(clan, 24);
    }
    for (const char* clan : rivals) {
        info.Fixed(clan, 24);
    }
    ReceiveVariable(stage, info);
    ByteWriter count;
    count.U16(0x0988).U16(42).U16(128);
    Receive(stage, count);
}

// The swap registrations (0x0A9B): inventory index and location of each registered item.
void RegisterSwap(CGalleryStage& stage, const std::vector<std::pair<std::int16_t, std::int32_t>>& entries)
{
    ByteWriter list;
    list.U16(0x0A9B).U16(0);
    for (const auto& [index, location] : entries) {
        list.I16(index).I32(location);
    }
    ReceiveVariable(stage, list);
    AfterPicture(stage, [] {
        g_clientState.ClearSwapSetSlots();
        g_clientState.ClearSwapCostumeSlots();
    });
}

// A sign board as the map's set-up makes it, placed where it would stand over a point of the
// screen's middle; the board's object is kept until the picture is taken.
UIWindow* MakeBoard(CGalleryStage& stage, int kind, const std::string& image, std::string_view caption,
    std::string_view colour, std::string& why)
{
    auto board = std::make_shared<C3DCooRendering>(kind);
    board->CreateBoardWindow();
    board->SetImageName(image);
    if (kind == 3) {
        board->SetTexts(caption, colour);
    }
    stage.Keep(board);
    UIWindow* window = board->BoardWindow();
    if (!window) {
        why = "the sign board made no window";
        return nullptr;
    }
    window->Move(512 - window->GetWidth() / 2, 300 - window->GetHeight() / 2);
    return window;
}

} // namespace

void AddPanelScenes(std::vector<SGalleryScene>& scenes)
{
    Add(scenes, kMenuIconWnd, "marked", [](CGalleryStage& stage, std::string& why) {
        return MarkMenu(stage, false, why);
    });
    Add(scenes, kMenuIconWnd, "folded-marked", [](CGalleryStage& stage, std::string& why) {
        return MarkMenu(stage, true, why);
    });

    Add(scenes, kClanWnd, "filled", [](CGalleryStage& stage, std::string& why) {
        ReceiveClan(stage, "Reedwardens", { "Pond Keepers", "Hall Guard" }, { "Beetle Lords" });
        stage.MakeWindow(kClanWnd);
        return Opened(kClanWnd, why);
    });
    // Names as long as the fields let them be, and more relations than the lists show.
    Add(scenes, kClanWnd, "full", [](CGalleryStage& stage, std::string& why) {
        ReceiveClan(stage, kLongName, { kLongName, "Pond Keepers", "Hall Guard", "Fourth Ally" },
            { kLongName, "Beetle Lords", "Reed Raiders", "Fourth Rival" });
        stage.MakeWindow(kClanWnd);
        return Opened(kClanWnd, why);
    });

    // The equipment window's swap panel with a knife and a hat registered beside the worn knife.
    Add(scenes, kEquipWnd, "swap", [](CGalleryStage& stage, std::string& why) {
        FillInventory(stage, { { 10, 1201, 4, 1, 2, 2, 7 }, { 11, 1201, 4, 1, 2, 0, 4 }, { 12, 2220, 5, 1, 256, 0, 0 } });
        RegisterSwap(stage, { { 11, 2 }, { 12, 256 } });
        stage.MakeWindow(kEquipWnd);
        Tell(kEquipWnd, 6, kSwapToggleId);
        return Opened(kEquipWnd, why);
    });

    Add(scenes, kVideoWnd, "playing", [](CGalleryStage& stage, std::string& why) -> UIWindow* {
        UIWindow* video = stage.MakeWindow(kVideoWnd);
        if (!video) {
            return Opened(kVideoWnd, why);
        }
        video->SendMsg(nullptr, 150, reinterpret_cast<std::intptr_t>(kSampleClip), 0, 0, 0);
        return video;
    }, 6);

    Add(scenes, kBoardWindowId, "text-board", [](CGalleryStage& stage, std::string& why) {
        return MakeBoard(stage, 3, "유저인터페이스\\basic_interface\\grp_online.bmp", "Sample Field: the pond", "#FFE080", why);
    });
    Add(scenes, kBoardWindowId, "long-caption", [](CGalleryStage& stage, std::string& why) {
        return MakeBoard(stage, 3, "유저인터페이스\\basic_interface\\grp_online.bmp",
            "The pond of the sample field, where the moss beetles live", "120,200,255", why);
    });
    Add(scenes, kBoardWindowId, "picture-board", [](CGalleryStage& stage, std::string& why) {
        return MakeBoard(stage, 1, "유저인터페이스\\illust\\펫_포포링.bmp", "", "", why);
    });
}

} // namespace f8
