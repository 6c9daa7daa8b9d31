#include "galleryscene.h"

#include "mode/game/gamemode.h"
#include "net/network.h"
#include "net/qenconnection.h"
#include "ui/manager/uiwindowmgr.h"

void CGalleryStage::Receive(std::span<const std::uint8_t> packets)
{
    InstanceCQenConnection().InjectReceived(packets);
    m_mode.ProcessPackets();
}

UIWindow* CGalleryStage::MakeWindow(int windowId)
{
    if (UIWindow* made = g_WindowMgr->MakeWindow(windowId)) {
        return made;
    }
    // A few ids are made in a slot of their own while the factory answers null (the quest
    // display); the window of the id is there all the same.
    return g_WindowMgr->GetWindow(windowId);
}

std::vector<SGalleryScene> AllGalleryScenes()
{
    std::vector<SGalleryScene> scenes;
    AddWindowIdScenes(scenes);
    AddControlScenes(scenes);
    AddF5Scenes(scenes);
    AddF6Scenes(scenes);
    AddF7Scenes(scenes);
    AddF8Scenes(scenes);
    AddF2Scenes(scenes);
    AddF4Scenes(scenes);
    AddF3Scenes(scenes);
    return scenes;
}
