#include "samplewindowpictures.h"

#include <cstdint>
#include <span>
#include <string>

namespace {

// The item windows' family colours: the inventory's slate blue, its locked look's grey, the
// pets' earth and the companion skills' green.
constexpr std::uint32_t kInventoryColour = 0x5A6E96;
constexpr std::uint32_t kLockedColour = 0x8C8C9C;
constexpr std::uint32_t kPetColour = 0x808040;
constexpr std::uint32_t kCompanionColour = 0x4C9A64;

constexpr SWindowPicture kItemWindowPictures[] = {
    // The inventory's favourite tab while the deal lock is on: its slots and new-item mark
    // (32-pixel slots), the lock button in its three looks (16 x 16 as when off), and the
    // notice it shows, 242 x 26, with its close button at (229, 4).
    { "inventory\\itemwin_mid_lock.bmp", 32, 32, kLockedColour, "" },
    { "inventory\\itemwin_new_lock.bmp", 32, 32, kLockedColour + 0x202020, "" },
    { "inventory\\bt_itemdeal_lock_on.bmp", 16, 16, 0xA05A5A, "L" },
    { "inventory\\bt_itemdeal_lock_on_over.bmp", 16, 16, 0xB06A6A, "L" },
    { "inventory\\bt_itemdeal_lock_on_press.bmp", 16, 16, 0x904A4A, "L" },
    { "inventory\\popup_itemdeal_lock.bmp", 242, 26, 0x6A5A8A, "" },
    { "inventory\\bt_close.bmp", 9, 9, 0xC06060, "" },
    // The cart window's weight icon, left of the weight as the count icon is of the count.
    { "inventory\\icon_weight.bmp", 12, 12, kInventoryColour, "" },
    // The pet evolution window's two pets, 134 pixels high as the arrow between them is
    // centred on, and narrow enough to leave the arrow its room.
    { "illust\\sample_pup.bmp", 100, 134, kPetColour, "PUP" },
    { "illust\\sample_beetle.bmp", 100, 134, kPetColour + 0x202020, "BEETLE" },
    // The icons of the homunculus's and the mercenary's sample skills.
    { "item\\sample_homun_mend.bmp", 24, 24, kCompanionColour, "M" },
    { "item\\sample_homun_guard.bmp", 24, 24, kCompanionColour, "G" },
    { "item\\sample_homun_bite.bmp", 24, 24, kCompanionColour, "B" },
    { "item\\sample_merc_strike.bmp", 24, 24, kCompanionColour, "S" },
    { "item\\sample_merc_volley.bmp", 24, 24, kCompanionColour, "V" },
};

// The companion skill window's title bar while it marks a changed list: the title bar's
// pieces, 12 x 17, in a brighter colour.
constexpr SRowPieces kHighlightedTitleBar[] = { { "basic_interface\\titlebar_", "2", 12, 17, 0x9A7A4A } };

} // namespace

void AddSampleItemWindowPictures(CSampleFiles& files)
{
    AddWindowPictures(files, kItemWindowPictures);
    AddRowPieces(files, kHighlightedTitleBar);
}
