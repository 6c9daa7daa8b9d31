#pragma once

#include <cstddef>
#include <string_view>

// Sizes, gaps, fonts and off-screen positions that many windows and controls share.
inline constexpr int kActionCursor = 2;
inline constexpr int kBarGap = 2;
inline constexpr int kCaptionGap = 3;
inline constexpr int kCaptionSize = 12;
inline constexpr std::uint32_t kCaretPhaseMs = 500;
inline constexpr int kDefaultCaptionSize = 12;
inline constexpr std::string_view kEllipsis = "...";
inline constexpr int kEmblemRoom = 25;
inline constexpr int kEmblemSize = 24;
inline constexpr std::size_t kFontCodeBytes = 3;
inline constexpr int kFontIndex = 0;
inline constexpr int kFontSize = 12;
inline constexpr int kHidden = -100;
// Buttons wait out of sight until the rows in view are known.
inline constexpr int kHiddenY = -100;
// The width of the layout that windows and balloons are placed for; wider screens centre it.
inline constexpr int kLayoutWidth = 640;
inline constexpr int kLinkFontIndex = 0;
inline constexpr int kLinkFontSize = 12;
inline constexpr int kMarginX = 6;
inline constexpr int kOffView = 1000;
inline constexpr int kPixelWrapMargin = 4;
inline constexpr int kRowHeight = 18;
inline constexpr int kRowTextY = 4;
inline constexpr int kShift = 16;
inline constexpr const char* kSysBoxPrefix = "유저인터페이스\\sysbox_";
inline constexpr int kToolTipOffsetY = -20;
inline constexpr std::size_t kColorCodeBytes = 7;
inline constexpr int kLineGap = 4;
// An x or y of a caption style or a text item that the control replaces by the place that
// centres the text on that axis.
inline constexpr int kCentred = -1000;
inline constexpr int kDirections = 8;
inline constexpr int kExitButtonX = 234;
inline constexpr std::size_t kMaxNameBytes = 23;
inline constexpr std::size_t kMinNameBytes = 4;
inline constexpr int kTitleBarHeight = 16;
inline constexpr int kOutOfSight = -100;
