#include "samplesocialpictures.h"

#include "samplewindowpictures.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <string>

namespace {

constexpr const char* kMailFolder = "basic_interface\\vamelsystem\\renewal\\";
// One colour per window family.
constexpr std::uint32_t kMailColour = 0x3C8C8C;
constexpr std::uint32_t kExchangeColour = 0xC09040;
constexpr std::uint32_t kBoardColour = 0xA8B4C8;

// The mail windows' pictures, under the mail folder.
constexpr SWindowPicture kMailPictures[] = {
    { "bg_vamel_list.bmp", 309, 416, kMailColour, "MAILBOX" },
    { "bg_vamel_read.bmp", 300, 400, kMailColour, "MAIL" },
    { "img_notice.bmp", 248, 70, 0x5C9C9C, "" },
    { "icon_dazo.bmp", 16, 16, 0xD0B040, "" },
    // A row's attachment icon: items, and money with items.
    { "icon_item.bmp", 16, 16, 0x6090D0, "" },
    { "icon_dazo_n_item.bmp", 16, 16, 0x90A088, "" },
    { "shadow_item_off.bmp", 24, 24, 0x2C6C6C, "" },
    { "shadow_item_on.bmp", 24, 24, 0x4CACAC, "" },
    { "checkbox_off.bmp", 12, 12, 0xA0A0A0, "" },
    { "checkbox_on.bmp", 12, 12, 0x40A040, "" },
    { "checkbox_search_off.bmp", 12, 12, 0xA0A0A0, "" },
    { "checkbox_search_on.bmp", 12, 12, 0x40A040, "" },
    { "icon_status_mail_received.bmp", 16, 16, 0xE0E060, "" },
    { "icon_status_mail_read.bmp", 16, 16, 0x90B0B0, "" },
    { "icon_status_mail_returned.bmp", 16, 16, 0xC07060, "" },
    { "bg_id_balloon.bmp", 130, 20, 0x6CACAC, "" },
    { "bg_weight.bmp", 90, 14, 0x2C7C7C, "" },
    { "bg_tax.bmp", 282, 18, 0x2C7C7C, "" },
};

// The mail windows' buttons: the stem, its size and caption, in three states.
constexpr SWindowPicture kMailButtons[] = {
    { "btn_refresh", 20, 20, kMailColour, "R" },
    { "btn_write", 20, 20, kMailColour, "W" },
    { "btn_prev", 14, 14, kMailColour, "<" },
    { "btn_next", 14, 14, kMailColour, ">" },
    { "btn_search", 40, 18, kMailColour, "FIND" },
    { "btn_listtab_empty", 60, 20, kMailColour, "" },
    { "btn_receive", 42, 20, kMailColour, "TAKE" },
    { "btn_confirm_id_empty", 50, 18, kMailColour, "CHECK" },
};

// The exchange window's background and its disabled buttons.
constexpr SWindowPicture kExchangePictures[] = {
    { "basic_interface\\titlebar_fix2.bmp", 560, 17, kExchangeColour + 0x202020, "EXCHANGE" },
    { "basic_interface\\exchange_bg2.bmp", 560, 360, kExchangeColour, "" },
    { "btn_ok_dis.bmp", 42, 20, 0x8A8A8A, "OK" },
    { "btn_exchange_dis.bmp", 42, 20, 0x8A8A8A, "TRADE" },
};

// The inventory window, which the exchange takes its offer from and the attachment lands in:
// its edges, slots and small controls, in the inventory family's slate blue.
constexpr std::uint32_t kInventoryColour = 0x5A6E96;
constexpr SWindowPicture kInventoryPictures[] = {
    { "basic_interface\\itemwin_mid.bmp", 32, 32, 0x7A8EB6, "" },
    // Over a new item's 32-pixel slot, under its icon.
    { "basic_interface\\new_item.bmp", 32, 32, 0x9AAED6, "" },
    // The bottom bar's controls at the sizes the window makes them: the two buttons 16 high in
    // its 21-pixel bar, the count icon left of the count text 12 pixels on, the comparison box
    // 12 x 12 and the drop lock 14 x 11.
    { "inventory\\bt_itemdeal_lock_off.bmp", 16, 16, kInventoryColour, "L" },
    { "inventory\\bt_itemdeal_lock_over.bmp", 16, 16, 0x6A7EA6, "L" },
    { "inventory\\bt_itemdeal_lock_press.bmp", 16, 16, 0x4A5E86, "L" },
    { "inventory\\bt_sort.bmp", 16, 16, kInventoryColour, "S" },
    { "inventory\\bt_sort_over.bmp", 16, 16, 0x6A7EA6, "S" },
    { "inventory\\bt_sort_press.bmp", 16, 16, 0x4A5E86, "S" },
    { "inventory\\icon_num.bmp", 12, 12, kInventoryColour, "" },
    { "inventory\\item_compare_off.bmp", 12, 12, 0xA0A0A0, "" },
    { "inventory\\item_compare_on.bmp", 12, 12, 0x40A040, "" },
    { "inventory\\item_drop_lock_off.bmp", 14, 11, 0xA0A0A0, "" },
    { "inventory\\item_drop_lock_on.bmp", 14, 11, 0x40A040, "" },
    // The mark of an item in a swap set, its back stretched over the 24-pixel icon.
    { "swap_equipment\\bg_change.bmp", 24, 24, kInventoryColour, "" },
    { "swap_equipment\\ico_change.bmp", 16, 16, 0x9AAED6, "" },
};

// The icons of the sample items that are exchanged and mailed, by resource name (the potion's
// is the town shop's).
constexpr SWindowPicture kItemIcons[] = {
    { "item\\sample_herb.bmp", 24, 24, 0x60A0E0, "H" },
    { "item\\sample_apple.bmp", 24, 24, 0x40B040, "A" },
};

// The party rows' pictures under renewalparty/ that the other groups lack: the job icons of
// the jobs after the first (one colour each, the dead look darker), the leader's crown, the
// state marks, the member count's back and the mini party window's background at its window
// size.
constexpr const char* kPartyFolder = "renewalparty\\";
constexpr SWindowPicture kPartyPictures[] = {
    { "ico_partyCrown.bmp", 14, 10, 0xE0B020, "" },
    { "icon_party_on.bmp", 12, 12, 0x40B040, "" },
    { "icon_party_off.bmp", 12, 12, 0x909090, "" },
    { "icon_party_me.bmp", 12, 12, 0x4080E0, "" },
    { "bg_partymember.bmp", 52, 16, 0x3C5C8C, "" },
    { "img_partymini_bg.tga", 174, 52, 0x2C3C5C, "" },
};
constexpr std::uint32_t kJobIconColours[] = { 0xE0C060, 0xC04040, 0x4060C0, 0x40A060, 0xA040A0, 0x40A0A0,
    0xC0A040, 0x806040 };

// The guild member page's sort marks, the battle-field queues' pictures, the roulette icon and
// the storage log's row marks.
constexpr SWindowPicture kMorePictures[] = {
    { "guild\\guild_arrow_up.bmp", 9, 8, 0x3C5C9C, "" },
    { "guild\\guild_arrow_down.bmp", 9, 8, 0x3C5C9C, "" },
    { "battle_field\\bf_pond.bmp", 180, 135, 0x4C8CAC, "POND" },
    { "battle_field\\bf_lighthouse.bmp", 180, 135, 0xAC8C4C, "LIGHTHOUSE" },
    { "basic_interface\\roullette\\RoulletteIcon.bmp", 43, 43, 0xC06080, "" },
    // The guild storage log's marks of a row put in and a row taken out, in its first column.
    { "basic_interface\\in.bmp", 32, 13, 0x40A040, "IN" },
    { "basic_interface\\out.bmp", 32, 13, 0xC06040, "OUT" },
};

SWindowPicture Shaded(const SWindowPicture& picture, std::uint32_t step, bool lighter)
{
    SWindowPicture shaded = picture;
    shaded.colour = lighter ? picture.colour + step : picture.colour - step;
    return shaded;
}

} // namespace

void AddSampleSocialPictures(CSampleFiles& files)
{
    for (const SWindowPicture& picture : kMailPictures) {
        AddWindowPicture(files, std::string(kMailFolder) + picture.name, picture);
    }
    // Out, over and pressed: the same button a little lighter, then a little darker.
    for (const SWindowPicture& button : kMailButtons) {
        const std::string stem = std::string(kMailFolder) + button.name;
        AddWindowPicture(files, stem + "_out.bmp", button);
        AddWindowPicture(files, stem + "_over.bmp", Shaded(button, 0x101010, true));
        AddWindowPicture(files, stem + "_press.bmp", Shaded(button, 0x101010, false));
    }
    AddBoxPieces(files, "sysbox_", kBoardColour, 0xF0EEE6);
    for (const SWindowPicture& picture : kPartyPictures) {
        AddWindowPicture(files, std::string(kPartyFolder) + picture.name, picture);
    }
    for (std::size_t job = 0; job < std::size(kJobIconColours); ++job) {
        const std::string stem = std::string(kPartyFolder) + "icon_jobs_" + std::to_string(job);
        const SWindowPicture icon { "", 20, 20, kJobIconColours[job], "" };
        if (job != 0) {
            AddWindowPicture(files, stem + ".bmp", icon);
        }
        AddWindowPicture(files, stem + "_die.bmp", Shaded(icon, 0x303030, false));
    }
    using Group = std::span<const SWindowPicture>;
    for (const Group group :
        { Group(kExchangePictures), Group(kInventoryPictures), Group(kItemIcons), Group(kMorePictures) }) {
        for (const SWindowPicture& picture : group) {
            AddWindowPicture(files, picture.name, picture);
        }
    }
}
