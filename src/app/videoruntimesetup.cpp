/*
 * Installs the runtime's raw pointer and withdraws it before the owning member frees the runtime.
 */
#include "app/videoruntimesetup.h"

#include "appbase/soundmgr.h"

CVideoRuntimeSetup::CVideoRuntimeSetup()
    : m_runtime(plat::CreateLibavVideoRuntime(&CSoundMgr::OpenInstancePcmStream))
{
    plat::InstallVideoRuntime(m_runtime.get());
}

CVideoRuntimeSetup::~CVideoRuntimeSetup()
{
    plat::InstallVideoRuntime(nullptr);
}
