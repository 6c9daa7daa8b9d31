/*
 * Keeps the registered links between window subsystems, where a later registration replaces the
 * earlier one and an unset link reads as null.
 */
#include "windows/windowlinks.h"

#include <utility>

namespace {
IEntryQueueRequest* s_entryQueueRequest = nullptr;

SwapEquipmentPanelMaker& PanelMaker()
{
    // Built on first use, so registering during static initialisation works too.
    static SwapEquipmentPanelMaker maker;
    return maker;
}
} // namespace

void SetEntryQueueRequest(IEntryQueueRequest* request)
{
    s_entryQueueRequest = request;
}

IEntryQueueRequest* EntryQueueRequest()
{
    return s_entryQueueRequest;
}

void SetSwapEquipmentPanelMaker(SwapEquipmentPanelMaker maker)
{
    PanelMaker() = std::move(maker);
}

UIWindow* MakeSwapEquipmentPanel()
{
    return PanelMaker() ? PanelMaker()() : nullptr;
}
