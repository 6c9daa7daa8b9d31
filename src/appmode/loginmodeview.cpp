/*
 * Holds the one registered login mode view, null until one is set.
 */
#include "appmode/loginmodeview.h"

namespace {

ILoginModeView* g_loginModeView = nullptr;

} // namespace

void SetLoginModeView(ILoginModeView* view)
{
    g_loginModeView = view;
}

ILoginModeView* GetLoginModeView()
{
    return g_loginModeView;
}
