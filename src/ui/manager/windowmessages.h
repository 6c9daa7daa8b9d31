#pragma once

// Ids of the messages that windows and controls send each other and the modes.
inline constexpr int kActionModeMsg = 0;
inline constexpr int kBarStepMsg = 8;
inline constexpr int kButtonMsg = 6;
inline constexpr int kChatLineMsg = 1;
inline constexpr int kCreateModeMsg = 10005;
inline constexpr int kDownMsg = 19;
inline constexpr int kEnterMsg = 0;
inline constexpr int kQuitModeMsg = 2;
// The modes' keep-alive message (CMode::MM_KEEP_ALIVE), which each modal loop turn sends.
inline constexpr int kKeepAliveModeMsg = 20000;
inline constexpr int kScrollMsg = 7;
inline constexpr int kSettingsModeMsg = 10017;
inline constexpr int kShowExitMsg = 89;
inline constexpr int kUpMsg = 18;
inline constexpr int kIgnoredMsg = 234;
inline constexpr int kLayoutMsg = 34;
inline constexpr int kNameModeMsg = 10015;
inline constexpr int kSelectMsg = 40;
inline constexpr int kAddTextMsg = 29;
inline constexpr int kCandidatesMsg = 65;
inline constexpr int kClickMsg = 6;
inline constexpr int kCommandMsg = 6;
inline constexpr int kKeyDownMsg = 256;
inline constexpr int kKeyMsg = 256;
inline constexpr int kLockTextMsg = 157;
inline constexpr int kSetActorMsg = 34;
inline constexpr int kSetTextMsg = 57;
inline constexpr int kShowItemMsg = 24;
