#pragma once
// What the scenes of the content windows share (mail, quests, navigation, the styling shop,
// the barter market, the item boxes, the roulette, the menu bar, the clan, the previews): the
// packets a map server sends them, the own inventory they draw from, and putting back what a
// scene changed once its picture is taken.
#include "galleryscene.h"
#include "galleryscenesupport.h"

#include "support/bytewriter.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class UIWindow;

namespace f8 {

inline constexpr const char* kKind = "content windows";
// A character name as long as the server's 24-byte name field lets it be (23 characters).
inline constexpr const char* kLongName = "Bartholomew Greywinds12";

using SetScene = std::function<UIWindow*(CGalleryStage&, std::string&)>;

void Add(std::vector<SGalleryScene>& scenes, int windowId, std::string state, SetScene set, int settleFrames = 3);

// One item of the own inventory as the item list packets give it.
struct SInventoryItem {
    std::int16_t index;
    std::uint32_t itemId;
    std::uint8_t type;
    std::int16_t count = 1;
    std::uint32_t location = 0; // where an equipment item can be worn
    std::uint32_t worn = 0; // where it is worn; 0 in the bag
    std::uint8_t refine = 0;
    bool identified = true;
};

// Fills the own inventory through the item list packets (the other items, then the equipment)
// and empties it again after the picture.
void FillInventory(CGalleryStage& stage, const std::vector<SInventoryItem>& items);

// A status parameter of the own character (0x00B0), as the map server sends a changed value.
void ReceiveParameter(CGalleryStage& stage, std::uint16_t param, std::int32_t value);

// The own money (0x00B1 with parameter 20), put back after the picture.
void SetOwnMoney(CGalleryStage& stage, std::int32_t money);

void AddMailScenes(std::vector<SGalleryScene>& scenes);
void AddQuestScenes(std::vector<SGalleryScene>& scenes);
void AddNavigationScenes(std::vector<SGalleryScene>& scenes);
void AddItemServiceScenes(std::vector<SGalleryScene>& scenes);
void AddRoulletteScenes(std::vector<SGalleryScene>& scenes);
void AddStylingScenes(std::vector<SGalleryScene>& scenes);
void AddBarterScenes(std::vector<SGalleryScene>& scenes);
void AddPanelScenes(std::vector<SGalleryScene>& scenes);

} // namespace f8
