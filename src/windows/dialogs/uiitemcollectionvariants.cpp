/*
 * Gives the item description window its comparison and card forms by setting the window id and
 * changing colour, placement and close button around the shared base code. Both comparison forms
 * answer the layout message by lining up with a leading window, so no stored placement is used.
 * The card window pulls its comparison along, passes on its fade and deletes it on destruction.
 */
#include "windows/dialogs/uiitemcollectionwnd.h"

#include "ui/manager/windowmessages.h"
#include "ui/text/uitextviewer.h"
#include "ui/uicolours.h"
#include "ui/uihost.h"
#include "ui/window/skinmgr.h"

// Ignores ordinary moves so the window stays beside its leader; PlaceLeftOf still works because it
// calls UIFrameWnd::Move directly.
void UIItemCollection_ComparisonWnd::Move(int, int) { }

void UIItemCollection_ComparisonWnd::OnCreate(int width, int height)
{
    // Set before the base runs, because the base picks the grip bitmap by this id.
    m_windowId = kComparisonId;
    UIItemCollectionWnd::OnCreate(width, height);
    DisableCloseButton();
    int red = 0;
    int green = 0;
    int blue = 0;
    GetColorChipRGB(30, 6, red, green, blue);
    SetViewerColor(0xFF000000u | RgbColour(red, green, blue));
}

std::intptr_t UIItemCollection_ComparisonWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1,
    std::intptr_t value2, std::intptr_t value3, std::intptr_t value4)
{
    if (message == kLayoutMsg) {
        PlaceLeftOfItemWindow();
        return 0;
    }
    return UIItemCollectionWnd::SendMsg(sender, message, value1, value2, value3, value4);
}

UICombinedCardItemCollectionWnd::~UICombinedCardItemCollectionWnd()
{
    GetUIHost().DeleteWindow(kCardComparisonId);
}

void UICombinedCardItemCollectionWnd::Move(int x, int y)
{
    UIFrameWnd::Move(x, y);
    UIHost& host = GetUIHost();
    if (host.GetWindow(kCardId)) {
        // The frame has already moved here, so the follower lines up with the new position.
        if (auto* follower = dynamic_cast<UICombinedCardItemCollection_ComparisonWnd*>(host.GetWindow(kCardComparisonId))) {
            follower->PlaceLeftOfCardWindow();
        }
    }
}

void UICombinedCardItemCollectionWnd::OnCreate(int width, int height)
{
    m_windowId = kCardId;
    UIItemCollectionWnd::OnCreate(width, height);
}

void UICombinedCardItemCollectionWnd::OnLBtnUp(int x, int y)
{
    UIFrameWnd::OnLBtnUp(x, y);
    // The frame handles the release first, so the follower gets the alpha that holds afterwards.
    CopyFadeTo(kCardComparisonId);
}

void UICombinedCardItemCollection_ComparisonWnd::OnCreate(int width, int height)
{
    m_windowId = kCardComparisonId;
    UIItemCollectionWnd::OnCreate(width, height);
    DisableCloseButton();
    SetViewerColor(0xFF000000u | RgbColour(0xC6, 0xDF, 0xF7));
}

std::intptr_t UICombinedCardItemCollection_ComparisonWnd::SendMsg(UIWindow* sender, int message,
    std::intptr_t value1, std::intptr_t value2, std::intptr_t value3, std::intptr_t value4)
{
    if (message == kLayoutMsg) {
        PlaceLeftOfCardWindow();
        return 0;
    }
    return UIItemCollectionWnd::SendMsg(sender, message, value1, value2, value3, value4);
}
