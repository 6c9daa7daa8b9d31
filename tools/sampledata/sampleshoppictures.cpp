#include "samplewindowpictures.h"

namespace {

// The pictures below cashshop/, in that family's own colour.
constexpr SWindowPicture kCashshop[] = {
    { "cashshop\\bt_arrowl2_off.bmp", 14, 16, 0x8A8A8A, "" },
    { "cashshop\\bt_arrowl2_on.bmp", 14, 16, 0x5070B0, "" },
    { "cashshop\\bt_arrowl_off.bmp", 14, 16, 0x8A8A8A, "" },
    { "cashshop\\bt_arrowl_on.bmp", 14, 16, 0x5070B0, "" },
    { "cashshop\\bt_arrowr2_off.bmp", 14, 16, 0x8A8A8A, "" },
    { "cashshop\\bt_arrowr2_on.bmp", 14, 16, 0x5070B0, "" },
    { "cashshop\\bt_arrowr_off.bmp", 14, 16, 0x8A8A8A, "" },
    { "cashshop\\bt_arrowr_on.bmp", 14, 16, 0x5070B0, "" },
    { "cashshop\\btn_add_disable.bmp", 80, 24, 0x8A8A8A, "" },
    { "cashshop\\btn_add_normal.bmp", 80, 24, 0x6A8AC8, "" },
    { "cashshop\\btn_add_press.bmp", 80, 24, 0x5A7AB8, "" },
    { "cashshop\\btn_buy_normal.bmp", 154, 26, 0x6A8AC8, "" },
    { "cashshop\\btn_buy_press.bmp", 154, 26, 0x5A7AB8, "" },
    { "cashshop\\btn_charge_normal.bmp", 60, 20, 0x6A8AC8, "" },
    { "cashshop\\btn_charge_press.bmp", 60, 20, 0x5A7AB8, "" },
    { "cashshop\\btn_close.bmp", 9, 9, 0xA04040, "" },
    { "cashshop\\btn_minus_normal.bmp", 9, 8, 0x4060A0, "" },
    { "cashshop\\btn_minus_over.bmp", 9, 8, 0x5070B0, "" },
    { "cashshop\\btn_minus_press.bmp", 9, 8, 0x305090, "" },
    { "cashshop\\btn_plus_normal.bmp", 9, 8, 0x4060A0, "" },
    { "cashshop\\btn_plus_over.bmp", 9, 8, 0x5070B0, "" },
    { "cashshop\\btn_plus_press.bmp", 9, 8, 0x305090, "" },
    { "cashshop\\btn_refresh_normal.bmp", 60, 20, 0x6A8AC8, "" },
    { "cashshop\\btn_refresh_press.bmp", 60, 20, 0x5A7AB8, "" },
    { "cashshop\\btn_searchbar_normal.bmp", 60, 20, 0x4060A0, "SEARCHBAR" },
    { "cashshop\\btn_searchbar_over.bmp", 60, 20, 0x5070B0, "SEARCHBAR" },
    { "cashshop\\btn_searchbar_press.bmp", 60, 20, 0x305090, "SEARCHBAR" },
    { "cashshop\\img_shop_bg.bmp", 723, 540, 0x4060A0, "SHOP" },
    { "cashshop\\img_shop_cart_bg.bmp", 185, 350, 0x4060A0, "" },
    { "cashshop\\img_shop_itembg.bmp", 172, 126, 0x5A7AB8, "" },
    { "cashshop\\img_shop_itembg2.bmp", 172, 54, 0x5A7AB8, "" },
    { "cashshop\\btn_ad_off.bmp", 10, 10, 0x8A8A8A, "" },
    { "cashshop\\btn_ad_on.bmp", 10, 10, 0xE0C060, "" },
    { "cashshop\\sample_banner1.bmp", 531, 51, 0x6080C0, "SAMPLE TICKET SALE" },
    { "cashshop\\sample_banner2.bmp", 531, 51, 0x8060C0, "FESTIVAL WINGS" },
    { "cashshop\\img_shop_tap0_disable.bmp", 56, 32, 0x8A8A8A, "" },
    { "cashshop\\img_shop_tap0_off.bmp", 56, 32, 0x8A8A8A, "" },
    { "cashshop\\img_shop_tap0_on.bmp", 56, 32, 0x5070B0, "" },
    { "cashshop\\img_shop_tap1_disable.bmp", 56, 32, 0x8A8A8A, "" },
    { "cashshop\\img_shop_tap1_off.bmp", 56, 32, 0x8A8A8A, "" },
    { "cashshop\\img_shop_tap1_on.bmp", 56, 32, 0x5070B0, "" },
    { "cashshop\\img_shop_tap2_disable.bmp", 56, 32, 0x8A8A8A, "" },
    { "cashshop\\img_shop_tap2_off.bmp", 56, 32, 0x8A8A8A, "" },
    { "cashshop\\img_shop_tap2_on.bmp", 56, 32, 0x5070B0, "" },
    { "cashshop\\img_shop_tap3_disable.bmp", 56, 32, 0x8A8A8A, "" },
    { "cashshop\\img_shop_tap3_off.bmp", 56, 32, 0x8A8A8A, "" },
    { "cashshop\\img_shop_tap3_on.bmp", 56, 32, 0x5070B0, "" },
    { "cashshop\\img_shop_tap4_disable.bmp", 56, 32, 0x8A8A8A, "" },
    { "cashshop\\img_shop_tap4_off.bmp", 56, 32, 0x8A8A8A, "" },
    { "cashshop\\img_shop_tap4_on.bmp", 56, 32, 0x5070B0, "" },
    { "cashshop\\img_shop_tap5_disable.bmp", 56, 32, 0x8A8A8A, "" },
    { "cashshop\\img_shop_tap5_off.bmp", 56, 32, 0x8A8A8A, "" },
    { "cashshop\\img_shop_tap5_on.bmp", 56, 32, 0x5070B0, "" },
    { "cashshop\\img_shop_tap6_disable.bmp", 56, 32, 0x8A8A8A, "" },
    { "cashshop\\img_shop_tap6_off.bmp", 56, 32, 0x8A8A8A, "" },
    { "cashshop\\img_shop_tap6_on.bmp", 56, 32, 0x5070B0, "" },
    { "cashshop\\img_shop_tap7_disable.bmp", 56, 32, 0x8A8A8A, "" },
    { "cashshop\\img_shop_tap7_off.bmp", 56, 32, 0x8A8A8A, "" },
    { "cashshop\\img_shop_tap7_on.bmp", 56, 32, 0x5070B0, "" },
    { "cashshop\\img_shop_tap8_disable.bmp", 56, 32, 0x8A8A8A, "" },
    { "cashshop\\img_shop_tap8_off.bmp", 56, 32, 0x8A8A8A, "" },
    { "cashshop\\img_shop_tap8_on.bmp", 56, 32, 0x5070B0, "" },
};

// The pictures below styleshop/, in that family's own colour.
constexpr SWindowPicture kStyleshop[] = {
    { "styleshop\\arrow_chr_l_upper_out.bmp", 16, 16, 0x88A058, "" },
    { "styleshop\\arrow_chr_l_upper_over.bmp", 16, 16, 0x98B068, "" },
    { "styleshop\\arrow_chr_r_upper_out.bmp", 16, 16, 0x88A058, "" },
    { "styleshop\\arrow_chr_r_upper_over.bmp", 16, 16, 0x98B068, "" },
    { "styleshop\\bg_styling.bmp", 400, 250, 0x88A058, "STYLING" },
    { "styleshop\\bg_styling_color.bmp", 280, 200, 0x88A058, "STYLING COLO" },
    { "styleshop\\btn_buy_disable.bmp", 60, 20, 0x8A8A8A, "BUY" },
    { "styleshop\\btn_buy_down.bmp", 60, 20, 0x789048, "BUY" },
    { "styleshop\\btn_buy_out.bmp", 60, 20, 0x88A058, "BUY" },
    { "styleshop\\btn_buy_over.bmp", 60, 20, 0x98B068, "BUY" },
    { "styleshop\\btn_delete_out.bmp", 60, 20, 0x88A058, "DELETE" },
    { "styleshop\\btn_delete_over.bmp", 60, 20, 0x98B068, "DELETE" },
    { "styleshop\\btn_delete_press.bmp", 60, 20, 0x789048, "DELETE" },
    { "styleshop\\btn_favorite_off.bmp", 60, 20, 0x8A8A8A, "FAVORITE" },
    { "styleshop\\btn_favorite_off_over.bmp", 60, 20, 0x98B068, "FAVORITE" },
    { "styleshop\\btn_favorite_on.bmp", 60, 20, 0x98B068, "FAVORITE" },
    { "styleshop\\btn_refresh_out.bmp", 60, 20, 0x88A058, "REFRESH" },
    { "styleshop\\btn_refresh_over.bmp", 60, 20, 0x98B068, "REFRESH" },
    { "styleshop\\btn_refresh_press.bmp", 60, 20, 0x789048, "REFRESH" },
    { "styleshop\\btn_rotatearrow_l_out.bmp", 16, 16, 0x88A058, "" },
    { "styleshop\\btn_rotatearrow_l_over.bmp", 16, 16, 0x98B068, "" },
    { "styleshop\\btn_rotatearrow_l_press.bmp", 16, 16, 0x789048, "" },
    { "styleshop\\btn_rotatearrow_r_out.bmp", 16, 16, 0x88A058, "" },
    { "styleshop\\btn_rotatearrow_r_over.bmp", 16, 16, 0x98B068, "" },
    { "styleshop\\btn_rotatearrow_r_press.bmp", 16, 16, 0x789048, "" },
    { "styleshop\\check_able.bmp", 16, 16, 0x88A058, "" },
    { "styleshop\\checkbox_mini_non.bmp", 16, 16, 0x8A8A8A, "" },
    { "styleshop\\checkbox_mini_on.bmp", 16, 16, 0x98B068, "" },
    { "styleshop\\line_dotted_1px_light.bmp", 16, 16, 0x88A058, "" },
    { "styleshop\\line_dotted_2px.bmp", 16, 16, 0x88A058, "" },
    { "styleshop\\notcheck.bmp", 16, 16, 0x88A058, "" },
    { "styleshop\\shadow_chr_off.bmp", 16, 16, 0x8A8A8A, "" },
    // The hair colour buttons, four to a row 24 pixels apart: 20 x 20 each.
    { "styleshop\\color01_off.bmp", 20, 20, 0x302018, "" },
    { "styleshop\\color01_off_over.bmp", 20, 20, 0x403028, "" },
    { "styleshop\\color01_on.bmp", 20, 20, 0x504038, "" },
    { "styleshop\\color02_off.bmp", 20, 20, 0x804020, "" },
    { "styleshop\\color02_off_over.bmp", 20, 20, 0x905030, "" },
    { "styleshop\\color02_on.bmp", 20, 20, 0xA06040, "" },
    { "styleshop\\color03_off.bmp", 20, 20, 0xC0A040, "" },
    { "styleshop\\color03_off_over.bmp", 20, 20, 0xD0B050, "" },
    { "styleshop\\color03_on.bmp", 20, 20, 0xE0C060, "" },
    { "styleshop\\color04_off.bmp", 20, 20, 0x404060, "" },
    { "styleshop\\color04_off_over.bmp", 20, 20, 0x505070, "" },
    { "styleshop\\color04_on.bmp", 20, 20, 0x606080, "" },
    { "styleshop\\color05_off.bmp", 20, 20, 0x606060, "" },
    { "styleshop\\color05_off_over.bmp", 20, 20, 0x707070, "" },
    { "styleshop\\color05_on.bmp", 20, 20, 0x808080, "" },
    { "styleshop\\color06_off.bmp", 20, 20, 0xA04040, "" },
    { "styleshop\\color06_off_over.bmp", 20, 20, 0xB05050, "" },
    { "styleshop\\color06_on.bmp", 20, 20, 0xC06060, "" },
    { "styleshop\\shadow_item_off.bmp", 32, 16, 0x8A8A8A, "" },
    { "styleshop\\shadow_item_on.bmp", 32, 16, 0x98B068, "" },
    { "styleshop\\tab_2ndcostume_off.bmp", 60, 20, 0x8A8A8A, "2NDCOSTUME" },
    { "styleshop\\tab_accessories_off.bmp", 60, 20, 0x8A8A8A, "ACCESSORIE" },
    { "styleshop\\tab_accessories_off_over.bmp", 60, 20, 0x98B068, "ACCESSORIE" },
    { "styleshop\\tab_accessories_on.bmp", 60, 20, 0x98B068, "ACCESSORIE" },
    { "styleshop\\tab_favorite_off.bmp", 60, 20, 0x8A8A8A, "FAVORITE" },
    { "styleshop\\tab_favorite_off_over.bmp", 60, 20, 0x98B068, "FAVORITE" },
    { "styleshop\\tab_favorite_on.bmp", 60, 20, 0x98B068, "FAVORITE" },
    { "styleshop\\tab_hair_off.bmp", 60, 20, 0x8A8A8A, "HAIR" },
    { "styleshop\\tab_hair_on.bmp", 60, 20, 0x98B068, "HAIR" },
};

// The pictures below bank/, in that family's own colour.
constexpr SWindowPicture kBank[] = {
    // The body under the title bar of the 280 x 153 window.
    { "bank\\bg_bank.bmp", 280, 136, 0xDCC8D2, "BANK" },
    { "bank\\btn_1000mil_out.bmp", 60, 20, 0x9C5C7A, "1000MIL" },
    { "bank\\btn_1000mil_over.bmp", 60, 20, 0xAC6C8A, "1000MIL" },
    { "bank\\btn_1000mil_press.bmp", 60, 20, 0x8C4C6A, "1000MIL" },
    { "bank\\btn_100mil_out.bmp", 60, 20, 0x9C5C7A, "100MIL" },
    { "bank\\btn_100mil_over.bmp", 60, 20, 0xAC6C8A, "100MIL" },
    { "bank\\btn_100mil_press.bmp", 60, 20, 0x8C4C6A, "100MIL" },
    { "bank\\btn_10mil_out.bmp", 60, 20, 0x9C5C7A, "10MIL" },
    { "bank\\btn_10mil_over.bmp", 60, 20, 0xAC6C8A, "10MIL" },
    { "bank\\btn_10mil_press.bmp", 60, 20, 0x8C4C6A, "10MIL" },
    { "bank\\btn_buttom_out.bmp", 60, 20, 0x9C5C7A, "BUTTOM" },
    { "bank\\btn_buttom_over.bmp", 60, 20, 0xAC6C8A, "BUTTOM" },
    { "bank\\btn_buttom_press.bmp", 60, 20, 0x8C4C6A, "BUTTOM" },
    { "bank\\btn_deposit_out.bmp", 60, 20, 0x9C5C7A, "DEPOSIT" },
    { "bank\\btn_deposit_over.bmp", 60, 20, 0xAC6C8A, "DEPOSIT" },
    { "bank\\btn_deposit_press.bmp", 60, 20, 0x8C4C6A, "DEPOSIT" },
    { "bank\\btn_max_out.bmp", 60, 20, 0x9C5C7A, "MAX" },
    { "bank\\btn_max_over.bmp", 60, 20, 0xAC6C8A, "MAX" },
    { "bank\\btn_max_press.bmp", 60, 20, 0x8C4C6A, "MAX" },
    { "bank\\btn_upper_out.bmp", 60, 20, 0x9C5C7A, "UPPER" },
    { "bank\\btn_upper_over.bmp", 60, 20, 0xAC6C8A, "UPPER" },
    { "bank\\btn_upper_press.bmp", 60, 20, 0x8C4C6A, "UPPER" },
    { "bank\\btn_withdraw_out.bmp", 60, 20, 0x9C5C7A, "WITHDRAW" },
    { "bank\\btn_withdraw_over.bmp", 60, 20, 0xAC6C8A, "WITHDRAW" },
    { "bank\\btn_withdraw_press.bmp", 60, 20, 0x8C4C6A, "WITHDRAW" },
};

// The pictures below tavine/, in that family's own colour.
constexpr SWindowPicture kTavine[] = {
    { "tavine\\bg_tavine.bmp", 400, 250, 0xA05888, "TAVINE" },
    { "tavine\\bg_tavineupgrade.bmp", 400, 250, 0xA05888, "TAVINEUPGRAD" },
    { "tavine\\btn_cancel_dis.bmp", 60, 20, 0x8A8A8A, "CANCEL" },
    { "tavine\\btn_cancel_out.bmp", 60, 20, 0xA05888, "CANCEL" },
    { "tavine\\btn_cancel_over.bmp", 60, 20, 0xB06898, "CANCEL" },
    { "tavine\\btn_cancel_press.bmp", 60, 20, 0x904878, "CANCEL" },
    { "tavine\\btn_make_dis.bmp", 60, 20, 0x8A8A8A, "MAKE" },
    { "tavine\\btn_make_out.bmp", 60, 20, 0xA05888, "MAKE" },
    { "tavine\\btn_make_over.bmp", 60, 20, 0xB06898, "MAKE" },
    { "tavine\\btn_make_press.bmp", 60, 20, 0x904878, "MAKE" },
    { "tavine\\btn_moveitem_dis.bmp", 60, 20, 0x8A8A8A, "MOVEITEM" },
    { "tavine\\btn_moveitem_out.bmp", 60, 20, 0xA05888, "MOVEITEM" },
    { "tavine\\btn_moveitem_over.bmp", 60, 20, 0xB06898, "MOVEITEM" },
    { "tavine\\btn_moveitem_press.bmp", 60, 20, 0x904878, "MOVEITEM" },
    { "tavine\\shadow_item_off.bmp", 16, 16, 0x8A8A8A, "" },
};

// The pictures below refining_renewal/, in that family's own colour.
constexpr SWindowPicture kRefiningRenewal[] = {
    { "refining_renewal\\bg_refining_wait_01.bmp", 280, 200, 0x7850B0, "REFINING WAI" },
    { "refining_renewal\\bg_refining_wait_02.bmp", 280, 200, 0x8860C0, "REFINING WAI" },
    { "refining_renewal\\bt_refining_again_success_normal.bmp", 60, 20, 0x7850B0, "REFINING A" },
    { "refining_renewal\\bt_refining_again_success_press.bmp", 60, 20, 0x6840A0, "REFINING A" },
    { "refining_renewal\\bt_refining_disable.bmp", 60, 20, 0x8A8A8A, "REFINING" },
    { "refining_renewal\\bt_refining_normal.bmp", 60, 20, 0x7850B0, "REFINING" },
    { "refining_renewal\\bt_refining_press.bmp", 60, 20, 0x6840A0, "REFINING" },
    { "refining_renewal\\bt_refining_return_success_normal.bmp", 60, 20, 0x7850B0, "REFINING R" },
    { "refining_renewal\\bt_refining_return_success_press.bmp", 60, 20, 0x6840A0, "REFINING R" },
};

// The pictures below basic_interface/roullette/, in that family's own colour.
constexpr SWindowPicture kBasicInterfaceRoullette[] = {
    { "basic_interface\\roullette\\getwinprize_a.bmp", 60, 20, 0x9C7A5C, "GETWINPRIZ" },
    { "basic_interface\\roullette\\getwinprize_b.bmp", 60, 20, 0xAC8A6C, "GETWINPRIZ" },
    { "basic_interface\\roullette\\roullettebg.bmp", 640, 497, 0x9C7A5C, "ROULLETTE" },
    { "basic_interface\\roullette\\startroullette_a.bmp", 60, 20, 0x9C7A5C, "STARTROULL" },
    { "basic_interface\\roullette\\startroullette_b.bmp", 60, 20, 0xAC8A6C, "STARTROULL" },
};

// The pictures below equip_preview/, in that family's own colour.
constexpr SWindowPicture kEquipPreview[] = {
    { "equip_preview\\bg_mounting2.bmp", 280, 260, 0xB05070, "MOUNTING" },
};

// The pictures below check_attendance/, in that family's own colour: the day tiles are 59 x 61
// with gaps of 3 pixels; the stamps of the days attended are small marks in a tile's corner,
// over its reward.
constexpr SWindowPicture kCheckAttendance[] = {
    { "check_attendance\\attendance_bg.bmp", 488, 413, 0x60A040, "ATTENDANCE" },
    { "check_attendance\\bt_ok_normal.bmp", 60, 20, 0x60A040, "" },
    { "check_attendance\\bt_ok_press.bmp", 60, 20, 0x509030, "" },
    { "check_attendance\\bt_slot_a.bmp", 59, 61, 0xE0C060, "" },
    { "check_attendance\\bt_slot_b.bmp", 59, 61, 0xF0E090, "" },
    { "check_attendance\\bt_slot_press.bmp", 59, 61, 0xC0A040, "" },
    { "check_attendance\\bt_slot_off.tga", 30, 14, 0x808080, "DONE" },
    { "check_attendance\\bt_slot_complete.tga", 30, 14, 0xC04040, "TODAY" },
};

// The cash shop's goods that no other window shows: their icons and collection pictures (the
// item dialogs' pictures give those of the sample's own items).
constexpr SWindowPicture kCashShopGoods[] = {
    { "item\\sample_ticket.bmp", 24, 24, 0xC0A060, "T" },
    { "item\\sample_giftbox.bmp", 24, 24, 0xC06080, "G" },
    { "item\\sample_wings.bmp", 24, 24, 0xE0E0F0, "W" },
    { "item\\sample_bell.bmp", 24, 24, 0xE0C040, "B" },
    { "item\\sample_scroll.bmp", 24, 24, 0xD0C0A0, "S" },
    { "collection\\sample_ticket.bmp", 75, 100, 0xC0A060, "TICKET" },
    { "collection\\sample_giftbox.bmp", 75, 100, 0xC06080, "GIFT" },
    { "collection\\sample_wings.bmp", 75, 100, 0xE0E0F0, "WINGS" },
    { "collection\\sample_bell.bmp", 75, 100, 0xE0C040, "BELL" },
    { "collection\\sample_scroll.bmp", 75, 100, 0xD0C0A0, "SCROLL" },
};

// The cart's scroll bar, 7 pixels wide: its arrows and its thumb, laid from 7-pixel pieces.
constexpr SWindowPicture kCashCartArrows[] = {
    { "cashshop\\shop_scroll_down.bmp", 7, 7, 0x305090, "" },
    { "cashshop\\shop_scroll_up.bmp", 7, 7, 0x4060A0, "" },
};
// The path here is only the beginning of a file name: it stops at the underscore and has no
// extension, unlike the complete paths in the picture tables. That is why it has its own row type
// and goes through AddColumnPieces. The width of 7 has to stay equal to that of the two arrows
// above, since all of them belong to one bar, and the colour is that of the up arrow. The row has
// no text.
constexpr SColumnPieces kCashCartThumb[] = { { "cashshop\\shop_bar_", 7, 7, 0x4060A0 } };

} // namespace

// Adds every table above to the caller's file set and keeps nothing itself. No path stands in two
// rows, so the order of the calls does not decide which picture a path gets; keep it that way when
// adding rows. Write each path separator as a doubled backslash: with a single one,
// "bank\\btn_max_out.bmp" would hold a backspace character and "basic_interface\\roullette" a
// carriage return, and the file would get a different name. Avoid 0xFF00FF as a colour, because it
// is the key that the bitmap reader turns transparent; no row uses it.
void AddSampleShopWindowPictures(CSampleFiles& files)
{
    // Colours tell the button states apart. Grey 0x8A8A8A marks the off and disabled pictures,
    // while a pressed button is 0x10 darker in each channel than its normal one: 0x6A8AC8 becomes
    // 0x5A7AB8. Where there is an over state, it is 0x10 lighter than normal, as in 0x4060A0 to
    // 0x5070B0. The nine tabs, 0 to 8, have three pictures each, and their disabled and off
    // pictures look the same, so only the on picture stands out. A further tab needs all three
    // rows.
    AddWindowPictures(files, kCashshop);
    // These two share the cashshop folder with the table before but are kept apart, next to the
    // thumb they are used with. The down arrow is 0x10 darker per channel than the up arrow
    // (0x305090 against 0x4060A0), which is the only visible difference between them, as both are
    // 7 x 7 and have no text.
    AddWindowPictures(files, kCashCartArrows);
    // The thumb needs this other helper because its row names a family of pieces and not one
    // finished picture. No row of the cashshop tables begins with "shop_bar_", so the pieces do
    // not meet a picture added above.
    AddColumnPieces(files, kCashCartThumb);
    // The green buttons follow the same steps of 0x10: 0x88A058 for out, 0x98B068 for over and
    // 0x789048 for down or press. The hair colour buttons start from their own colour instead and
    // climb from off through over to on, so color01 goes 0x302018, 0x403028, 0x504038. For the
    // favourite button and the tabs, over and on share one colour. Texts on the 60 x 20 pictures
    // have at most ten characters, which is why the accessories tab reads "ACCESSORIE".
    AddWindowPictures(files, kStyleshop);
    // The body is 136 high in a window of 153, which leaves 17 pixels for the title bar; a change
    // to one of these heights has to be matched in the other. The body is pale, 0xDCC8D2, so that
    // the darker buttons show on it. Each of the eight buttons has an out, an over and a press
    // picture, and none has a disabled one.
    AddWindowPictures(files, kBank);
    // Here each of the three buttons has four states, the disabled one in the common grey
    // 0x8A8A8A. The item shadow has the same file name as one in styleshop but another size, 16 x
    // 16 against 32 x 16; the folder in the path keeps the two apart.
    AddWindowPictures(files, kTavine);
    // The two waiting backgrounds have the same size and text, so only the colour step from
    // 0x7850B0 to 0x8860C0 shows which of them is on the screen. The buttons have no over picture,
    // and only the plain refining button has a disabled one.
    AddWindowPictures(files, kRefiningRenewal);
    // These paths go two folders deep. The pictures ending in _a and _b are one step of 0x10
    // apart, 0x9C7A5C and 0xAC8A6C, so a change between them can be seen.
    AddWindowPictures(files, kBasicInterfaceRoullette);
    // A table with a single row is still an array, so it is passed on in the same way as the
    // larger ones and can grow without a change here.
    AddWindowPictures(files, kEquipPreview);
    // This table mixes .bmp and .tga paths, and the extension is part of the name, so keep it when
    // editing a row. With gaps of 3 pixels, the 59 x 61 tiles repeat every 62 pixels across and
    // every 64 down. A stamp of 30 x 14 covers 420 of a tile's 3599 pixels, less than an eighth,
    // which leaves the reward visible.
    AddWindowPictures(files, kCheckAttendance);
    // Each of the five goods needs two rows with the same file name and colour: a 24 x 24 icon
    // below item and a 75 x 100 picture below collection. The ticket, for example, is 0xC0A060 in
    // both, with the text "T" on the icon and "TICKET" on the larger picture. Add or rename both
    // rows together.
    AddWindowPictures(files, kCashShopGoods);
}
