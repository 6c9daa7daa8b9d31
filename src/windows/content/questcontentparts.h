#pragma once

#include <cstdint>
#include <string>
#include <vector>

class UINpcSprWnd;
class UIScrollWnd;
class UITextViewer;
struct SQuestInfo;

// The pieces both contents of the quest detail window build into their scroll area.

// A transparent text viewer at (x, y) with the lines appended one by one (pixel wrap, broken
// at carriage returns), added as content.
UITextViewer* AddQuestTextViewer(UIScrollWnd& content, int x, int y, int width, int height, std::uint32_t color,
    const std::vector<std::string>& lines);

// The quest's non-player character (75 x 145 unless its sprite says otherwise) with the
// navigation target where the record names a map; null, and nothing made, without a sprite
// name. Not yet placed nor added: its size decides where it goes.
UINpcSprWnd* MakeQuestNpc(const SQuestInfo& quest);
