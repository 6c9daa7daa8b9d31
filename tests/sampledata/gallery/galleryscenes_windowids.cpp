// Every window id as the window factory makes it in the sample map: the "made" scene of each
// id, the windows of the ids that other makers give, and the ids the factory refuses while
// another window is open made once that one is closed.
#include "galleryscene.h"
#include "windowwalk.h"

#include "ui/manager/uiwindowmgr.h"
#include "ui/window/uiwindow.h"

#include "actor/actormsg.h"
#include "actor/pc.h"

#include <cstdint>
#include <memory>
#include <string>

namespace {

constexpr int kShopBoardId = 189;
constexpr const char* kShopBoardTitle = "Walker's shop";
constexpr int kShopBoardX = 512;
constexpr int kShopBoardY = 300;

// The newest listed window of the id (one maker may give several).
UIWindow* FindWindowOfId(int id)
{
    UIWindow* found = nullptr;
    for (UIWindow* window : g_WindowMgr->Windows()) {
        found = window->GetId() == id ? window : found;
    }
    return found;
}

} // namespace

void AddWindowIdScenes(std::vector<SGalleryScene>& scenes)
{
    for (const int id : WalkedWindowIds()) {
        SGalleryScene scene;
        scene.kind = "windows";
        scene.windowId = id;
        scene.state = "made";
        if (id == kShopBoardId) {
            scene.set = [](CGalleryStage& stage, std::string& why) -> UIWindow* {
                // The board stands over its owner while the owner lives.
                auto owner = std::make_shared<CPc>();
                owner->SendMsg(nullptr, AMSG_SHOP_SIGN, reinterpret_cast<std::intptr_t>(kShopBoardTitle), 0, 0, 0);
                stage.Keep(owner);
                UIWindow* made = FindWindowOfId(kShopBoardId);
                if (!made) {
                    why = "the vending player's actor made no board";
                    return nullptr;
                }
                // The owner stands nowhere on the screen: the board is put where one would
                // stand over a player in the middle of the screen.
                made->Move(kShopBoardX - made->GetWidth() / 2, kShopBoardY);
                return made;
            };
            scene.settleFrames = 0;
        } else if (const SMadeElsewhere* elsewhere = MadeElsewhere(id)) {
            scene.set = [id, elsewhere](CGalleryStage&, std::string& why) -> UIWindow* {
                elsewhere->make();
                UIWindow* made = FindWindowOfId(id);
                if (!made) {
                    why = std::string(elsewhere->maker) + " made none";
                }
                return made;
            };
        } else {
            scene.set = [id](CGalleryStage& stage, std::string& why) -> UIWindow* {
                for (const SRefusedWhileOpen& row : kRefusedWhileOpen) {
                    if (row.id == id) {
                        g_WindowMgr->DeleteWindow(row.openId);
                    }
                }
                UIWindow* made = stage.MakeWindow(id);
                if (!made) {
                    const std::string_view reason = MissingReason(id);
                    why = reason.empty() ? "the window factory made none" : std::string(reason);
                }
                return made;
            };
        }
        scenes.push_back(std::move(scene));
    }
}
