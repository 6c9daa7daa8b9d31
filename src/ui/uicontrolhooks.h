#pragma once

class UIWindow;

// Two process-wide facts the controls read and that owners above this library provide.

// The replay player sets this while a replay plays; check boxes ignore clicks then.
void SetReplayPlaying(bool playing);
bool IsReplayPlaying();

// Records the texts of a window's edit controls into the replay, before the window learns of
// a click of its buttons 167 and 304. Registered by the replay recorder; unset, nothing is
// recorded.
using EditTextRecorder = void (*)(UIWindow& window);
void SetEditTextRecorder(EditTextRecorder recorder);
void RecordEditTexts(UIWindow& window);
