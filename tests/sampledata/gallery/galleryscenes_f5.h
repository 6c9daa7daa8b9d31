#pragma once
// The item, trade and skill windows of the gallery: what their scenes share. The items are the
// sample set's (potion, knife, hat, apple, herb) as the map server lists them, and the packets
// are built as the server sends them, so that the game mode's own handlers fill the client
// state and open the windows.
#include "galleryscene.h"
#include "galleryscenesupport.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class CGameMode;
class UIWindow;

namespace galleryf5 {

using Bytes = std::vector<std::uint8_t>;

// The sample set's items and their item types.
inline constexpr int kPotionId = 501;
inline constexpr int kKnifeId = 1201;
inline constexpr int kHatId = 2220;
inline constexpr int kAppleId = 512;
inline constexpr int kHerbId = 909;
inline constexpr std::uint8_t kHealingType = 0;
inline constexpr std::uint8_t kEtcType = 3;
inline constexpr std::uint8_t kArmourType = 4;
inline constexpr std::uint8_t kWeaponType = 5;
inline constexpr int kKnifeLocation = 0x0002;
inline constexpr int kHatLocation = 0x0100;

// The kinds of the item lists, and the item windows' message that scrolls by rows.
inline constexpr std::uint8_t kInventoryKind = 0;
inline constexpr std::uint8_t kCartKind = 1;
inline constexpr std::uint8_t kStorageKind = 2;
inline constexpr int kScrollMsg = 7;

// One item of an item list as the server writes it.
struct SListedItem {
    int index = 0;
    int itemId = 0;
    std::uint8_t type = 0;
    int count = 1;
    bool identified = true;
    bool favourite = false;
    int refine = 0;
    std::array<int, 4> cards {};
    int location = 0;
};

// A stack of an item that is no piece of equipment.
SListedItem Stack(int index, int itemId, std::uint8_t type, int count);
// A piece of equipment: the knife or the hat.
SListedItem Knife(int index, int refine = 0);
SListedItem Hat(int index);
// The knife as a smith made it: refined, of the strongest kind, of fire, with the smith's
// name, which the name packet below gives: the longest name the sample items take.
SListedItem CraftedKnife(int index);
inline constexpr std::uint32_t kSmithCharId = 150001;
inline constexpr const char* kSmithName = "Marguerite Applewood";

// The item lists of one kind (0 inventory, 1 cart, 2 storage): the start (with the storage's
// name), the records of the stacks and of the equipment, and the end.
Bytes ItemList(std::uint8_t kind, const std::vector<SListedItem>& items, std::string_view name = {});
// The name answer of a character id.
Bytes CharacterName(std::uint32_t charId, std::string_view name);
// A variable-length packet: the id, the length written at the end, then `body`.
Bytes Variable(std::uint16_t id, const Bytes& body);
// Appends a packet to another.
void Append(Bytes& to, const Bytes& packet);

// The scene helpers.
using SetScene = std::function<UIWindow*(CGalleryStage& stage, std::string& why)>;
void Add(std::vector<SGalleryScene>& scenes, const char* kind, int id, std::string state, SetScene set,
    int settle = 3);
// The game mode's trade flags (an NPC dialogue, a player's shop open) as they were before the
// scene's lists arrived, set back after the picture.
void KeepTradeFlags(CGalleryStage& stage);
// Empties every item list a scene of this family fills (the road starts with them empty).
void ClearItemLists();
// The window of the id, or null with the reason.
UIWindow* Opened(int windowId, std::string& why);
// The window of the id as the window factory makes it, or null with the reason.
UIWindow* Made(CGalleryStage& stage, int windowId, std::string& why);
void Press(UIWindow& window, int controlId);
// Ends the game mode's item drag.
void EndDrag(CGameMode& mode);
// The player's money as the server tells it, set back to what it was after the picture.
void SetMoney(CGalleryStage& stage, int money);
// Presses row `row` of a one-column item list (which selects it and picks its item up, as a
// press does); `x` is a point of the row in the window.
void PressRow(UIWindow& window, int row, int x = 56);
// Drops what is dragged on the window of the id, in the middle of its list, and answers the
// count input with `typed` when it asks; the drag is over afterwards.
void DropOn(CGalleryStage& stage, int windowId, int typed);
// Picks up row `row` of the window of the id `from` and drops it on the window `to`.
void MoveRow(CGalleryStage& stage, int from, int row, int to, int typed);

void AddItemWindowScenes(std::vector<SGalleryScene>& scenes);
void AddStorageScenes(std::vector<SGalleryScene>& scenes);
void AddShopScenes(std::vector<SGalleryScene>& scenes);
void AddVendingScenes(std::vector<SGalleryScene>& scenes);
void AddSkillScenes(std::vector<SGalleryScene>& scenes);

} // namespace galleryf5
