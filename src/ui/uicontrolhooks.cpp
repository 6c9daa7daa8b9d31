#include "ui/uicontrolhooks.h"

namespace {
bool g_replayPlaying = false;
EditTextRecorder g_editTextRecorder = nullptr;
} // namespace

void SetReplayPlaying(bool playing)
{
    g_replayPlaying = playing;
}

bool IsReplayPlaying()
{
    return g_replayPlaying;
}

void SetEditTextRecorder(EditTextRecorder recorder)
{
    g_editTextRecorder = recorder;
}

void RecordEditTexts(UIWindow& window)
{
    if (g_editTextRecorder) {
        g_editTextRecorder(window);
    }
}
