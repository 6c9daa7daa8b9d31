#include "ui/manager/uidispatchscope.h"

#include "ui/window/uiwindow.h"

int UIDispatchScope::s_depth = 0;
std::vector<UIWindow*> UIDispatchScope::s_pending;

UIDispatchScope::UIDispatchScope()
{
    ++s_depth;
}

UIDispatchScope::~UIDispatchScope()
{
    --s_depth;
    FlushPending();
}

void UIDispatchScope::Defer(UIWindow* window)
{
    s_pending.push_back(window);
}

void UIDispatchScope::FlushPending()
{
    if (s_depth > 0) {
        return;
    }
    // Freeing a window may destroy more windows; they join the list and are freed too.
    while (!s_pending.empty()) {
        UIWindow* window = s_pending.back();
        s_pending.pop_back();
        UIWindow::Free(window);
    }
}
