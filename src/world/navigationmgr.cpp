#include "world/navigationmgr.h"

#include "world/navidataloader.h"

CNavigationMgr g_NavigationMgr;

CNavigationMgr::CNavigationMgr() = default;

CNavigationMgr::~CNavigationMgr() = default;

bool CNavigationMgr::LoadNaviData(CLuaBridge& lua)
{
    NaviDataLoader(lua, m_graph).Load();
    return true;
}
