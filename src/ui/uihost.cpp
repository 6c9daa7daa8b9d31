#include "ui/uihost.h"

namespace {
UIHost g_absentHost;
UIHost* g_host = nullptr;
} // namespace

void SetUIHost(UIHost* host)
{
    g_host = host;
}

UIHost& GetUIHost()
{
    return g_host ? *g_host : g_absentHost;
}
