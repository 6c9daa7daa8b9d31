#include "app/videoruntimesetup.h"

#include "appbase/soundmgr.h"

CVideoRuntimeSetup::CVideoRuntimeSetup()
    : m_runtime(plat::CreateLibavVideoRuntime([] { return g_SoundMgr ? g_SoundMgr->OpenPcmStream() : nullptr; }))
{
    plat::InstallVideoRuntime(m_runtime.get());
}

CVideoRuntimeSetup::~CVideoRuntimeSetup()
{
    plat::InstallVideoRuntime(nullptr);
}
