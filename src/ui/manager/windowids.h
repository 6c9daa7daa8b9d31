#pragma once

// Ids of windows and of their buttons that windows other than their own refer to.
inline constexpr int kAnswerYes = 170;
inline constexpr int kKindYesNo = 2;
inline constexpr int kOkButton = 167;
inline constexpr int kCandidateWindowId = 51;
inline constexpr int kCartItemsWnd = 40;
inline constexpr int kItemMergeWnd = 227;
inline constexpr int kChatWindowId = 1;
inline constexpr int kCloseButton = 184;
inline constexpr int kHotkeyWindowId = 156;
inline constexpr int kItemInfoWnd = 12;
inline constexpr int kMailComposeWnd = 264;
inline constexpr int kMenuIconId = 307;
inline constexpr int kNpcTextEditDialogWnd = 100;
inline constexpr int kQuestWnd = 321;
inline constexpr int kQuestDetailWnd = 322;
inline constexpr int kShopTitleId = 189;
inline constexpr int kShortcutBarId = 36;
inline constexpr int kSubChatSlots[] = { 130, 131, 133 };
inline constexpr int kWhisperWindowId = 67;
inline constexpr int kWorldMapId = 140;
inline constexpr int kCollectionWnd = 196;
inline constexpr int kRefiningWnd = 295;
// The shop set-up windows: the vending shop's and the buying store's.
inline constexpr int kShopMakeSellWnd = 41;
inline constexpr int kShopMakeBuyWnd = 174;
inline constexpr int kAttendanceWnd = 328;
