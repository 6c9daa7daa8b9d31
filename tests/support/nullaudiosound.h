#pragma once

#include "appbase/setupsettings.h"
#include "appbase/soundmgr.h"
#include "platform/audio_null.h"
#include "resource/resmgr.h"

#include <memory>

// Makes the process's sound manager in flat mode over a null output, reading its waves from
// `waves`; the output is the one the manager plays on, null when the manager was not made.
// The caller destroys the manager.
inline plat::NullAudio* CreateNullAudioSoundMgr(CResMgr& waves)
{
    SSetupSettings setup;
    setup.soundMode = CSoundMgr::kModeFlat;
    setup.numSampleType = 0;
    plat::NullAudio* audio = nullptr;
    const bool made = CSoundMgr::CreateInstance(
        setup,
        [&audio](const plat::AudioConfig& config) {
            auto output = std::make_unique<plat::NullAudio>(config);
            audio = output.get();
            return output;
        },
        waves);
    return made ? audio : nullptr;
}
