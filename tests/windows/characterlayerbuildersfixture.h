#pragma once

#include "3dlib/uiresourcemgr.h"
#include "state/clientstatehooks.h"
#include "support/characterlayerfixture.h"

// The character layer fixture with the client state's layer-name hooks answered by the UI
// resource manager's builders, as the program's windows ask for them; the hooks before are put
// back at the end.
class CharacterLayerBuildersFixture : public CharacterLayerFixture {
protected:
    void SetUp() override
    {
        CharacterLayerFixture::SetUp();
        m_savedHooks = ClientStateHooks();
        SClientStateHooks hooks = m_savedHooks;
        CUIResourceMgr::RegisterStateBuilders(hooks);
        SetClientStateHooks(hooks);
    }
    void TearDown() override
    {
        SetClientStateHooks(m_savedHooks);
        CharacterLayerFixture::TearDown();
    }

private:
    SClientStateHooks m_savedHooks;
};
