#include "samplepictures.h"

#include "samplefiles.h"
#include "samplemanifest.h"
#include "samplepaint.h"
#include "samplewindowpictures.h"
#include "support/bmpwriter.h"
#include "support/jpegwriter.h"
#include "support/tgawriter.h"
#include "support/wavewriter.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>

namespace {

constexpr const char* kInterface = "data\\texture\\유저인터페이스\\";
constexpr int kLoadingScreens = 7;
constexpr int kSlotGlowPictures = 8;
// The login window's size, which its background picture fills.
constexpr int kLoginBoxWidth = 301;
constexpr int kLoginBoxHeight = 132;
// The skin's colour chips: cells of 4 x 4 pixels, 8 across and 3 down, read at their middles
// (and a few single pixels inside them).
constexpr int kChipSize = 4;
constexpr int kChipColumns = 8;
constexpr int kChipRows = 3;
constexpr std::uint32_t kButtonSoundMs = 60;

struct SPanelPicture {
    const char* name; // below the interface folder
    int width;
    int height;
    std::uint32_t colour;
};

constexpr SPanelPicture kPanels[] = {
    { "login_interface\\warning2.bmp", 640, 480, 0x2A3F5F },
    { "win_msgbox.bmp", 280, 120, 0xD8D0C0 },
    // The skill window (greens): the empty cell, the raise button and the tab arrows.
    { "basic_interface\\no_skill.bmp", 24, 24, 0xB8C8B8 },
    { "basic_interface\\arw_left.bmp", 12, 12, 0x4C8A5C },
    { "basic_interface\\arw_right.bmp", 12, 12, 0x4C8A5C },
    // The size grip of the resizable windows (skill list, inventory, storage, whisper,
    // messenger), made 16 x 16 in their bottom-right corner.
    { "btn_resize.bmp", 16, 16, 0x808080 },
    // The corners of drop-down lists.
    { "basic_interface\\sysboxs_lu.bmp", 5, 5, 0xC8C0B0 },
    { "basic_interface\\sysboxs_ld.bmp", 5, 5, 0xC8C0B0 },
    { "basic_interface\\sysboxs_ru.bmp", 5, 5, 0xC8C0B0 },
    { "basic_interface\\sysboxs_rd.bmp", 5, 5, 0xC8C0B0 },
    // The arrows of the settings window's horizontal volume bars (teal).
    { "scroll1left.bmp", 13, 13, 0xC8C0B0 },
    { "scroll1right.bmp", 13, 13, 0xC8C0B0 },
    // The minimap (ochre, as the world map): the own arrow (drawn turned and stretched over a
    // 14 x 16 square), the marks of party and guild members, warps and the boss, and the memo
    // points.
    { "map\\map_arrow.bmp", 12, 12, 0xE04040 },
    { "minimap\\party.bmp", 8, 8, 0x40A0E0 },
    { "minimap\\guild.bmp", 8, 8, 0x40E0A0 },
    { "minimap\\warp.bmp", 10, 10, 0xE0A040 },
    { "minimap\\boss_1.bmp", 12, 12, 0xC04040 },
    { "minimap\\boss_2.bmp", 12, 12, 0xD05050 },
    { "minimap\\boss_3.bmp", 12, 12, 0xB03030 },
    { "minimap\\memopoint_1.bmp", 10, 10, 0xE0E040 },
    { "minimap\\memopoint_2.bmp", 10, 10, 0xF0F050 },
    { "minimap\\memopoint_3.bmp", 10, 10, 0xD0D030 },
    // The check box that most windows share (settings, exchange, shops, navigation): unchecked
    // light; checked in kButtons.
    { "checkbox_0.bmp", 12, 12, 0xF0F0F0 },
    // The system icon at (3, 3) of the 17-pixel title bars, as large as the close and minimise
    // buttons at their right end, so it stays inside the bar and left of the title at x 18.
    { "basic_interface\\sys_base_off.bmp", 11, 11, 0x8A8A8A },
    // The chat window: its header buttons (normal, then hover and pressed), the input line's
    // buttons and backgrounds, the mode and lock icons, and its history's scroll arrows.
    { "basic_interface\\stickoff_a.bmp", 13, 12, 0x6C8CB8 },
    { "basic_interface\\stickoff_b.bmp", 13, 12, 0x7C9CC8 },
    { "basic_interface\\stickon_a.bmp", 13, 12, 0x6C8CB8 },
    { "basic_interface\\stickon_b.bmp", 13, 12, 0x7C9CC8 },
    { "basic_interface\\battle_option_a.bmp", 13, 12, 0x6CB88C },
    { "basic_interface\\battle_option_b.bmp", 13, 12, 0x7CC89C },
    { "basic_interface\\battle_option2_a.bmp", 13, 12, 0xB8A86C },
    { "basic_interface\\battle_option2_b.bmp", 13, 12, 0xC8B87C },
    { "basic_interface\\wnd_mini_a.bmp", 13, 12, 0xB86C6C },
    { "basic_interface\\wnd_mini_b.bmp", 13, 12, 0xC87C7C },
    { "basic_interface\\sys_base_on.bmp", 11, 11, 0xAAAAAA },
    { "basic_interface\\dialog_btn0.bmp", 12, 14, 0xC8C0B0 },
    { "basic_interface\\dialog_btn1.bmp", 12, 14, 0xD8D0C0 },
    { "basic_interface\\dialog_btn2.bmp", 12, 14, 0xB8B0A0 },
    { "basic_interface\\dialog_bg.bmp", 600, 24, 0x4A5A70 },
    { "basic_interface\\chatmode_on.bmp", 12, 10, 0x6CB88C },
    { "basic_interface\\chatmode_off.bmp", 12, 10, 0x8A8A8A },
    { "basic_interface\\lock_dragwnd.bmp", 9, 9, 0xB86C6C },
    { "basic_interface\\unlock_dragwnd.bmp", 9, 9, 0x6CB88C },
    // The two quick slots' frame, at the size the window script gives them: the two 29-pixel
    // slots from x 4 and a grip to drag the window by, as wide as the window's saved place.
    { "basic_interface\\quickslot.bmp", 77, 34, 0x4A5A70 },
    // The basic information window and the shortcut bar it opens: background, gauges, the
    // frame buttons, one row of the bar, its row buttons and its set switch.
    { "basic_interface\\basewin_bg2.bmp", 220, 134, 0xD0D8E8 },
    { "basic_interface\\gze_bg1.bmp", 135, 9, 0x303030 },
    // The gauges' bar: its 4-pixel caps and the middle piece laid between them pixel by pixel.
    { "basic_interface\\gzeblue_left.bmp", 4, 6, 0x3C6CD8 },
    { "basic_interface\\gzeblue_mid.bmp", 2, 6, 0x3C6CD8 },
    { "basic_interface\\gzeblue_right.bmp", 4, 6, 0x3C6CD8 },
    // The gauges' bar below a quarter (hit points running low).
    { "basic_interface\\gzered_left.bmp", 4, 6, 0xD83C3C },
    { "basic_interface\\gzered_mid.bmp", 2, 6, 0xD83C3C },
    { "basic_interface\\gzered_right.bmp", 4, 6, 0xD83C3C },
    { "basic_interface\\sys_close_off.bmp", 11, 11, 0x8A8A8A },
    { "basic_interface\\sys_close_on.bmp", 11, 11, 0xAAAAAA },
    { "basic_interface\\sys_mini_off.bmp", 11, 11, 0x8A8A8A },
    { "basic_interface\\sys_mini_on.bmp", 11, 11, 0xAAAAAA },
    { "shortcut\\shortcut_frame.bmp", 280, 33, 0x4A5A70 },
    { "shortcut\\btn_minus_normal.bmp", 11, 11, 0x8A8A8A },
    { "shortcut\\btn_minus_over.bmp", 11, 11, 0x9A9A9A },
    { "shortcut\\btn_minus_press.bmp", 11, 11, 0x7A7A7A },
    { "shortcut\\btn_plus_normal.bmp", 11, 11, 0x8A8A8A },
    { "shortcut\\btn_plus_over.bmp", 11, 11, 0x9A9A9A },
    { "shortcut\\btn_plus_press.bmp", 11, 11, 0x7A7A7A },
    { "shortcut\\btn_plus_disable.bmp", 11, 11, 0x5A5A5A },
    { "shortcut_1_bts.bmp", 10, 26, 0x6C8CB8 },
    { "shortcut_2_bts.bmp", 10, 26, 0x7C9CC8 },
    // The arrows of the vertical scroll bar of lists and long message boxes.
    { "scroll0up.bmp", 13, 13, 0xC8C0B0 },
    { "scroll0down.bmp", 13, 13, 0xC8C0B0 },
    { "basic_interface\\dialscr_up.bmp", 12, 12, 0xC8C0B0 },
    { "basic_interface\\dialscr_down.bmp", 12, 12, 0xC8C0B0 },
    // The login window's caption buttons: the window draws their captions.
    { "login_interface\\bt_close_normal.bmp", 70, 20, 0xD8D8D8 },
    { "login_interface\\bt_close_over.bmp", 70, 20, 0xE8E8E8 },
    { "login_interface\\bt_close_press.bmp", 70, 20, 0xC8C8C8 },
    { "login_interface\\bt_join_normal.bmp", 70, 20, 0xD8D8D8 },
    { "login_interface\\bt_join_over.bmp", 70, 20, 0xE8E8E8 },
    { "login_interface\\bt_join_press.bmp", 70, 20, 0xC8C8C8 },
    { "login_interface\\checkbox_off.bmp", 12, 12, 0xE8E8E8 },
    // The one-time-password window, shown after a refused password: its background and its
    // confirm button, whose caption the window draws.
    { "login_interface\\bg_newotp1.bmp", 280, 142, 0xD8D0C0 },
    { "login_interface\\bt_otp_normal.bmp", 70, 20, 0xD8D8D8 },
    { "login_interface\\bt_otp_over.bmp", 70, 20, 0xE8E8E8 },
    { "login_interface\\bt_otp_press.bmp", 70, 20, 0xC8C8C8 },
    // The character selection screen.
    { "select_character_ver3\\img_slot2_normal.bmp", 161, 197, 0x8090A8 },
    { "select_character_ver3\\img_slot2_over.bmp", 161, 197, 0x90A0B8 },
    { "select_character_ver3\\img_slot2_press.bmp", 161, 197, 0x708098 },
    { "select_character_ver3\\img_slot2_select.bmp", 161, 197, 0xA0B0D0 },
    { "select_character_ver3\\img_slot_normal.bmp", 161, 197, 0x6A7A90 },
    { "select_character_ver3\\img_slot_over.bmp", 161, 197, 0x7A8AA0 },
    { "select_character_ver3\\img_slot_press.bmp", 161, 197, 0x5A6A80 },
    { "select_character_ver3\\img_slot_lock.bmp", 161, 197, 0x404040 },
    { "select_character_ver3\\bt_gameStart_off.bmp", 160, 90, 0x4060A0 },
    { "select_character_ver3\\bt_gameStart_over.bmp", 160, 90, 0x5070B0 },
    { "select_character_ver3\\bt_gameStart_press.bmp", 160, 90, 0x305090 },
    { "select_character_ver3\\bt_gameStart_on.bmp", 160, 90, 0x6080C0 },
    { "select_character_ver3\\bt_info_normal.bmp", 132, 24, 0xB0B0B0 },
    { "select_character_ver3\\bt_info_over.bmp", 132, 24, 0xC0C0C0 },
    { "select_character_ver3\\bt_info_press.bmp", 132, 24, 0xA0A0A0 },
    { "select_character_ver3\\bt_close2_normal.bmp", 20, 20, 0xA04040 },
    { "select_character_ver3\\bt_close2_over.bmp", 20, 20, 0xB05050 },
    { "select_character_ver3\\bt_close2_press.bmp", 20, 20, 0x903030 },
    { "select_character_ver3\\bt_left_on.bmp", 24, 24, 0x6080A0 },
    { "select_character_ver3\\bt_left_over.bmp", 24, 24, 0x7090B0 },
    { "select_character_ver3\\bt_left_press.bmp", 24, 24, 0x507090 },
    { "select_character_ver3\\bt_left_off.bmp", 24, 24, 0x808080 },
    { "select_character_ver3\\bt_right_on.bmp", 24, 24, 0x6080A0 },
    { "select_character_ver3\\bt_right_over.bmp", 24, 24, 0x7090B0 },
    { "select_character_ver3\\bt_right_press.bmp", 24, 24, 0x507090 },
    { "select_character_ver3\\bt_right_off.bmp", 24, 24, 0x808080 },
    // The character creation screen.
    { "make_character_ver2\\bg_makeBg.bmp", 794, 422, 0xD0C8B8 },
    { "make_character_ver2\\bt_make_normal.bmp", 150, 30, 0x6C8CB8 },
    { "make_character_ver2\\bt_make_over.bmp", 150, 30, 0x7C9CC8 },
    { "make_character_ver2\\bt_make_press.bmp", 150, 30, 0x5C7CA8 },
    { "make_character_ver2\\bt_close_normal.bmp", 20, 20, 0xA04040 },
    { "make_character_ver2\\bt_close_over.bmp", 20, 20, 0xB05050 },
    { "make_character_ver2\\bt_close_press.bmp", 20, 20, 0x903030 },
    { "make_character_ver2\\img_human_off.bmp", 380, 160, 0x8898A8 },
    { "make_character_ver2\\img_human_on.bmp", 380, 160, 0xA8B8C8 },
    { "make_character_ver2\\img_doram_comingSoon.bmp", 380, 160, 0x707070 },
    { "make_character_ver2\\bt_male_off.bmp", 58, 24, 0x6070A0 },
    { "make_character_ver2\\bt_male_over.bmp", 58, 24, 0x7080B0 },
    { "make_character_ver2\\bt_male_press.bmp", 58, 24, 0x506090 },
    { "make_character_ver2\\bt_male_on.bmp", 58, 24, 0x8090C0 },
    { "make_character_ver2\\bt_female_off.bmp", 58, 24, 0xA07060 },
    { "make_character_ver2\\bt_female_over.bmp", 58, 24, 0xB08070 },
    { "make_character_ver2\\bt_female_press.bmp", 58, 24, 0x906050 },
    { "make_character_ver2\\bt_female_on.bmp", 58, 24, 0xC09080 },
    { "make_character_ver2\\bt_hairStyle_normal.bmp", 36, 37, 0xB8B0A0 },
    { "make_character_ver2\\bt_hairStyle_over.bmp", 36, 37, 0xC8C0B0 },
    { "make_character_ver2\\bt_hairStyle_select.bmp", 36, 37, 0xE0C060 },
    // The tip box, which opens at the first entry into the world: its backgrounds, arrows,
    // search and close buttons, the show-at-start box and the marks' dot. The text side's
    // background fills the 480 x 365 window from x 241 to its right edge and from the title
    // bar down to the button bar at y 337.
    { "tipbox\\tipboxbg.bmp", 240, 320, 0xE8E0D0 },
    { "tipbox\\bg_tipbox.bmp", 239, 320, 0xF0ECE0 },
    { "tipbox\\img_noimage.bmp", 240, 320, 0x909090 },
    { "tipbox\\btnbar_bottom.bmp", 480, 25, 0xC8C0B0 },
    { "tipbox\\bt_arrowl_off.bmp", 13, 13, 0x8A8A8A },
    { "tipbox\\bt_arrowl_on.bmp", 13, 13, 0x6C8CB8 },
    { "tipbox\\bt_arrowr_off.bmp", 13, 13, 0x8A8A8A },
    { "tipbox\\bt_arrowr_on.bmp", 13, 13, 0x6C8CB8 },
    { "tipbox\\btn_searchbar_normal.bmp", 20, 15, 0x6C8CB8 },
    { "tipbox\\btn_searchbar_over.bmp", 20, 15, 0x7C9CC8 },
    { "tipbox\\btn_searchbar_press.bmp", 20, 15, 0x5C7CA8 },
    { "tipbox\\btn_close_normal.bmp", 42, 20, 0xB86C6C },
    { "tipbox\\btn_close_over.bmp", 42, 20, 0xC87C7C },
    { "tipbox\\btn_close_press.bmp", 42, 20, 0xA85C5C },
    { "tipbox\\checkbox.bmp", 12, 12, 0xE8E8E8 },
    { "tipbox\\checkbox_check.bmp", 12, 12, 0x4060A0 },
    { "tipbox\\ico_effect6.bmp", 6, 6, 0xD04040 },
};

struct SButtonPicture {
    const char* name; // below the interface folder
    int width;
    int height;
    std::uint32_t colour;
    const char* caption; // drawn into the picture: these buttons show no caption of their own
};

// Each button comes in three states: normal, hover, pressed; or, for the older buttons, the
// plain name, "_a" and "_b".
constexpr SButtonPicture kButtons[] = {
    { "login_interface\\bt_start_normal.bmp", 92, 52, 0x4060A0, "LOGIN" },
    { "login_interface\\bt_start_over.bmp", 92, 52, 0x5070B0, "LOGIN" },
    { "login_interface\\bt_start_press.bmp", 92, 52, 0x305090, "LOGIN" },
    { "login_interface\\bt_close2_normal.bmp", 20, 20, 0xA04040, "X" },
    { "login_interface\\bt_close2_over.bmp", 20, 20, 0xB05050, "X" },
    { "login_interface\\bt_close2_press.bmp", 20, 20, 0x903030, "X" },
    { "login_interface\\btn_dropdown_out.bmp", 22, 22, 0xB0B0B0, "V" },
    { "login_interface\\btn_dropdown_over.bmp", 22, 22, 0xC0C0C0, "V" },
    { "login_interface\\btn_dropdown_press.bmp", 22, 22, 0xA0A0A0, "V" },
    { "login_interface\\btn_exit.bmp", 42, 20, 0xA04040, "EXIT" },
    { "login_interface\\btn_exit_a.bmp", 42, 20, 0xB05050, "EXIT" },
    { "login_interface\\btn_exit_b.bmp", 42, 20, 0x903030, "EXIT" },
    { "login_interface\\checkbox_on.bmp", 12, 12, 0xE8E8E8, "X" },
    { "btn_ok.bmp", 42, 20, 0x6C8CB8, "OK" },
    { "btn_ok_a.bmp", 42, 20, 0x7C9CC8, "OK" },
    { "btn_ok_b.bmp", 42, 20, 0x5C7CA8, "OK" },
    { "btn_cancel.bmp", 42, 20, 0xB86C6C, "CANCEL" },
    { "btn_cancel_a.bmp", 42, 20, 0xC87C7C, "CANCEL" },
    { "btn_cancel_b.bmp", 42, 20, 0xA85C5C, "CANCEL" },
    { "btn_make.bmp", 58, 20, 0x6C8CB8, "MAKE" },
    { "btn_make_a.bmp", 58, 20, 0x7C9CC8, "MAKE" },
    { "btn_make_b.bmp", 58, 20, 0x5C7CA8, "MAKE" },
    { "btn_del.bmp", 58, 20, 0xB86C6C, "DELETE" },
    { "btn_del_a.bmp", 58, 20, 0xC87C7C, "DELETE" },
    { "btn_del_b.bmp", 58, 20, 0xA85C5C, "DELETE" },
    // The escape menu's further choices (blue-grey, as its first ones), and the settings
    // window's apply and reset buttons (teal).
    // The escape and restart boxes' choices (normal, hover, pressed): back to the character
    // selection, close the box, leave the game, go back to the save point.
    { "esc_01a.bmp", 222, 20, 0x6C8CB8, "CHARACTERS" },
    { "esc_01b.bmp", 222, 20, 0x7C9CC8, "CHARACTERS" },
    { "esc_01c.bmp", 222, 20, 0x5C7CA8, "CHARACTERS" },
    { "esc_02a.bmp", 222, 20, 0xB86C6C, "CLOSE" },
    { "esc_02b.bmp", 222, 20, 0xC87C7C, "CLOSE" },
    { "esc_02c.bmp", 222, 20, 0xA85C5C, "CLOSE" },
    { "esc_03a.bmp", 222, 20, 0x6CB88C, "EXIT" },
    { "esc_03b.bmp", 222, 20, 0x7CC89C, "EXIT" },
    { "esc_03c.bmp", 222, 20, 0x5CA87C, "EXIT" },
    { "esc_04a.bmp", 222, 20, 0xB8A86C, "SAVE POINT" },
    { "esc_04b.bmp", 222, 20, 0xC8B87C, "SAVE POINT" },
    { "esc_04c.bmp", 222, 20, 0xA8985C, "SAVE POINT" },
    { "esc_001a.bmp", 222, 20, 0x6C8CB8, "SETTINGS" },
    { "esc_001b.bmp", 222, 20, 0x7C9CC8, "SETTINGS" },
    { "esc_001c.bmp", 222, 20, 0x5C7CA8, "SETTINGS" },
    { "esc_08a.bmp", 222, 20, 0x6C8CB8, "HOTKEYS" },
    { "esc_08b.bmp", 222, 20, 0x7C9CC8, "HOTKEYS" },
    { "esc_08c.bmp", 222, 20, 0x5C7CA8, "HOTKEYS" },
    { "esc_09a.bmp", 222, 20, 0x6C8CB8, "QUIT GAME" },
    { "esc_09b.bmp", 222, 20, 0x7C9CC8, "QUIT GAME" },
    { "esc_09c.bmp", 222, 20, 0x5C7CA8, "QUIT GAME" },
    { "esc_05a.bmp", 222, 20, 0x6C8CB8, "REVIVE" },
    { "esc_05b.bmp", 222, 20, 0x7C9CC8, "REVIVE" },
    { "esc_05c.bmp", 222, 20, 0x5C7CA8, "REVIVE" },
    { "esc_10a.bmp", 222, 20, 0x6C8CB8, "RESTART" },
    { "esc_10b.bmp", 222, 20, 0x7C9CC8, "RESTART" },
    { "esc_10c.bmp", 222, 20, 0x5C7CA8, "RESTART" },
    { "btn_apply.bmp", 42, 20, 0x4C9A9A, "APPLY" },
    { "btn_apply_a.bmp", 42, 20, 0x5CAAAA, "APPLY" },
    { "btn_apply_b.bmp", 42, 20, 0x3C8A8A, "APPLY" },
    { "btn_reset.bmp", 42, 20, 0x4C9A9A, "RESET" },
    { "btn_reset_a.bmp", 42, 20, 0x5CAAAA, "RESET" },
    { "btn_reset_b.bmp", 42, 20, 0x3C8A8A, "RESET" },
    { "checkbox_1.bmp", 12, 12, 0xF0F0F0, "X" },
    // The drop-down button of combo boxes, as high as their 18-pixel field: the list opens
    // below it.
    { "basic_interface\\txtbox_btn_a.bmp", 16, 18, 0xB0B0B0, "V" },
    { "basic_interface\\txtbox_btn_b.bmp", 16, 18, 0xC0C0C0, "V" },
    { "basic_interface\\txtbox_btn_c.bmp", 16, 18, 0xA0A0A0, "V" },
    // The skill window's raise button.
    { "basic_interface\\skill_up_a.bmp", 13, 13, 0x4C8A5C, "UP" },
    { "basic_interface\\skill_up_b.bmp", 13, 13, 0x5C9A6C, "UP" },
    { "basic_interface\\skill_up_c.bmp", 13, 13, 0x3C7A4C, "UP" },
    // The close button that many windows share at 42 x 20, 46 pixels from their right edge
    // (settings, talk, hotkeys, storage, the tip of the day).
    { "btn_close.bmp", 42, 20, 0x4C9A9A, "CLOSE" },
    { "btn_close_a.bmp", 42, 20, 0x5CAAAA, "CLOSE" },
    { "btn_close_b.bmp", 42, 20, 0x3C8A8A, "CLOSE" },
    // The entry queue's stand-by window: leaving the queue.
    { "cancel_waiting.bmp", 60, 20, 0x7A9C5C, "CANCEL WAI" },
    { "cancel_waiting_a.bmp", 60, 20, 0x7A9C5C, "CANCEL WAI" },
    { "cancel_waiting_b.bmp", 60, 20, 0x8AAC6C, "CANCEL WAI" },
    // The corner minimap's tool buttons (facilities, zoom in and out, the big minimap, the
    // world map) and the big minimap's memo button.
    { "minimap\\i_object_1.bmp", 13, 13, 0xB8944C, "F" },
    { "minimap\\i_object_2.bmp", 13, 13, 0xC8A45C, "F" },
    { "minimap\\i_object_3.bmp", 13, 13, 0xA8843C, "F" },
    { "minimap\\i_plus_1.bmp", 13, 13, 0xB8944C, "I" },
    { "minimap\\i_plus_2.bmp", 13, 13, 0xC8A45C, "I" },
    { "minimap\\i_plus_3.bmp", 13, 13, 0xA8843C, "I" },
    { "minimap\\i_minus_1.bmp", 13, 13, 0xB8944C, "O" },
    { "minimap\\i_minus_2.bmp", 13, 13, 0xC8A45C, "O" },
    { "minimap\\i_minus_3.bmp", 13, 13, 0xA8843C, "O" },
    { "minimap\\i_mini_1.bmp", 13, 13, 0xB8944C, "B" },
    { "minimap\\i_mini_2.bmp", 13, 13, 0xC8A45C, "B" },
    { "minimap\\i_mini_3.bmp", 13, 13, 0xA8843C, "B" },
    { "minimap\\i_viewon_1.bmp", 13, 13, 0xB8944C, "W" },
    { "minimap\\i_viewon_2.bmp", 13, 13, 0xC8A45C, "W" },
    { "minimap\\i_viewon_3.bmp", 13, 13, 0xA8843C, "W" },
    { "minimap\\memo_ready_1.bmp", 40, 16, 0xB8944C, "MEMO" },
    { "minimap\\memo_ready_2.bmp", 40, 16, 0xC8A45C, "MEMO" },
    { "minimap\\memo_ready_3.bmp", 40, 16, 0xA8843C, "MEMO" },
    // The world map (ochre): its close button and the search button of its navigation part.
    { "basic_interface\\world_close_off.bmp", 18, 18, 0xB8944C, "X" },
    { "basic_interface\\world_close_on.bmp", 18, 18, 0xC8A45C, "X" },
    { "navigation_interface\\navisearch_a.bmp", 40, 20, 0xB8944C, "FIND" },
    { "navigation_interface\\navisearch_b.bmp", 40, 20, 0xC8A45C, "FIND" },
    { "navigation_interface\\navisearch_c.bmp", 40, 20, 0xA8843C, "FIND" },
    { "replay_interface\\btn_replay.bmp", 58, 20, 0x6CB88C, "REPLAY" },
    { "replay_interface\\btn_replay_a.bmp", 58, 20, 0x7CC89C, "REPLAY" },
    { "replay_interface\\btn_replay_b.bmp", 58, 20, 0x5CA87C, "REPLAY" },
    // The job icon of the party lists; job 0 is the Novice.
    { "renewalparty\\icon_jobs_0.bmp", 20, 20, 0xE0C060, "N" },
    // The exchange window's trade button, in the exchange family's amber.
    { "btn_exchange.bmp", 42, 20, 0xC09040, "TRADE" },
    { "btn_exchange_a.bmp", 42, 20, 0xD0A050, "TRADE" },
    { "btn_exchange_b.bmp", 42, 20, 0xB08030, "TRADE" },
};

// The menu icon bar's size and where its background starts.
constexpr int kMenuBarWidth = 220;
constexpr int kMenuBarHeight = 197;
constexpr int kMenuBackgroundTop = 13;

struct SCaptioned {
    const char* name;
    const char* caption;
};

// The bar's own buttons: unfold (also in its "new" look) and fold.
constexpr SCaptioned kMenuButtons[] = { { "bt_menu", "MENU" }, { "bt_menu_new", "NEW" }, { "bt_menu_close", "X" } };

// The bar's icons by name, with the word each shows.
constexpr SCaptioned kMenuIcons[] = { { "status", "STAT" }, { "equip", "EQUIP" }, { "item", "ITEM" },
    { "skill", "SKILL" }, { "party", "PARTY" }, { "guild", "GUILD" }, { "battle", "BATTL" }, { "quest", "QUEST" },
    { "map", "MAP" }, { "navigation", "NAVI" }, { "option", "OPTN" }, { "bank", "BANK" }, { "rec", "REC" },
    { "mail", "MAIL" }, { "achievement", "ACHV" }, { "tip", "TIP" }, { "shop", "SHOP" }, { "keyboard", "KEYS" },
    { "attendance", "ATTND" } };

// The rows the frame windows lay from pieces: the title bar, the bottom button bars (the
// settings window's teal one too) and the plain text button in its four looks, 6 pixels a
// piece and 20 high as the button draws them: light, under the dark caption the button writes.
constexpr SRowPieces kFrameRows[] = {
    { "basic_interface\\titlebar_", "", 12, 17, 0x4A6A9A },
    { "basic_interface\\btnbar_", "", 12, 21, 0xC8C0B0 },
    { "basic_interface\\btnbar_", "1", 12, 21, 0x5CA0A0 },
    { "basic_interface\\btn_out_", "", 6, 20, 0xC8D2E2 },
    { "basic_interface\\btn_over_", "", 6, 20, 0xD8E2F2 },
    { "basic_interface\\btn_press_", "", 6, 20, 0xB8C2D2 },
    { "basic_interface\\btn_disable_", "", 6, 20, 0xC8C8C8 },
    // The skill window's top and bottom bars (greens), their middle laid every 5 pixels.
    { "basic_interface\\skill_upbar_", "", 12, 20, 0x3C7A4C, 5 },
    { "basic_interface\\skill_botbar_", "", 12, 32, 0x5C9A6C, 5 },
    // The thumb of the horizontal scroll bars (the settings window's volume bars, teal), its
    // middle laid every 4 pixels.
    { "scroll1bar_", "", 4, 13, 0x4C9A9A },
};

// The thumb of the vertical scroll bar of lists and long message boxes, its middle laid every
// 4 pixels down.
constexpr SColumnPieces kFrameColumns[] = { { "scroll0bar_", 13, 4, 0x6C8CB8 } };

// The chat input line's decoration, 594 x 21, laid over the line's two edit fields 3 pixels
// from the window's left edge: it lets them through where they lie (the whisper name's 90 x 16
// and the chat line's 460 x 16, one pixel down), as the windows' colour key does.
samplepaint::Pixels ChatInputDecoration()
{
    constexpr int kWidth = 594;
    constexpr int kHeight = 21;
    constexpr std::uint32_t kKey = 0xFF00FF;
    samplepaint::Pixels pixels = samplepaint::Panel(kWidth, kHeight, 0x5A6A80);
    for (const auto& [left, width] : { std::pair { 3, 90 }, std::pair { 107, 460 } }) {
        for (int y = 1; y < 17; ++y) {
            std::fill_n(pixels.begin() + y * kWidth + left, width, kKey);
        }
    }
    return pixels;
}

void AddBmp(CSampleFiles& files, const std::string& name, int width, int height, const samplepaint::Pixels& pixels)
{
    files.AddArchive(kInterface + name, WriteBmp24(width, height, pixels));
}

// A light skin: pale fills under black text, a light blue for chosen rows and hovered
// buttons, blue-grey frames and borders, a dark gauge track with a blue bar. Cells no window
// reads keep a neutral grey.
constexpr std::uint32_t kChipColours[kChipRows][kChipColumns] = {
    // Window body, chosen row, tab band, free skill, plain button and text viewer, border and
    // label text, gauge frame, gauge track.
    { 0xECEEF4, 0xB4C8F0, 0xD6DCE8, 0xC8C8C8, 0xF8F8F8, 0x5A6E96, 0x5A6478, 0x282C38 },
    // Gauge bar, list and menu fill, locked exchange side, frame line, -, column line, -,
    // comparison viewer.
    { 0x60AAF0, 0xFFFFFF, 0xE6D6BE, 0x8C96AA, 0xC0C0C0, 0xA0A0AA, 0xC0C0C0, 0xF8F8F0 },
    // The inventory's locked look.
    { 0xC8C8D2, 0xC0C0C0, 0xC0C0C0, 0xC0C0C0, 0xC0C0C0, 0xC0C0C0, 0xC0C0C0, 0xC0C0C0 },
};

samplepaint::Pixels ColourChips()
{
    constexpr int kWidth = kChipColumns * kChipSize;
    samplepaint::Pixels pixels(static_cast<std::size_t>(kWidth) * kChipRows * kChipSize);
    for (int y = 0; y < kChipRows * kChipSize; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            pixels[static_cast<std::size_t>(y) * kWidth + x] = kChipColours[y / kChipSize][x / kChipSize];
        }
    }
    return pixels;
}

} // namespace

void AddSamplePictures(CSampleFiles& files, const SSampleManifest& manifest)
{
    AddRowPieces(files, kFrameRows);
    AddColumnPieces(files, kFrameColumns);
    // The scroll bars' tracks, laid every 13 pixels along the bar between its arrows.
    AddInterfaceBmp(files, "scroll0mid.bmp", 13, 13, samplepaint::Strip(13, 13, 0xA8A090, false, false));
    AddInterfaceBmp(files, "scroll1mid.bmp", 13, 13, samplepaint::Piece(13, 13, 0xA8A090, false, false));
    AddInterfaceBmp(files, "basic_interface\\dialog_mid.bmp", 594, 21, ChatInputDecoration());
    // The item windows' side strips, laid every 8 pixels down the body: 20 pixels on the left,
    // where the body's fill starts, and 16 on the right, beside the 7 slot columns of a
    // 280-pixel window.
    AddInterfaceBmp(
        files, "basic_interface\\itemwin_left.bmp", 20, 8, samplepaint::Strip(20, 8, 0x5A6E96, false, false));
    AddInterfaceBmp(
        files, "basic_interface\\itemwin_right.bmp", 16, 8, samplepaint::Strip(16, 8, 0x5A6E96, false, false));
    for (const SPanelPicture& panel : kPanels) {
        AddBmp(
            files, panel.name, panel.width, panel.height, samplepaint::Panel(panel.width, panel.height, panel.colour));
    }
    // The chosen character slot glows: brighter over the first half of its pictures, dimmer
    // over the second.
    for (int i = 0; i < kSlotGlowPictures; ++i) {
        const int step = i < kSlotGlowPictures / 2 ? i : kSlotGlowPictures - 1 - i;
        AddBmp(files, "select_character_ver3\\img_slot_select" + std::to_string(i) + ".bmp", 161, 197,
            samplepaint::Panel(161, 197, static_cast<std::uint32_t>(0xA0B0D0 + step * 0x080808)));
    }
    for (const SButtonPicture& button : kButtons) {
        AddBmp(files, button.name, button.width, button.height,
            samplepaint::CaptionedButton(button.width, button.height, button.colour, button.caption));
    }
    // The login background: 4 columns by 3 rows of tiles.
    for (int row = 1; row <= 3; ++row) {
        for (int column = 1; column <= 4; ++column) {
            const std::string name = "T_배경" + std::to_string(row) + "-" + std::to_string(column) + ".bmp";
            const auto colour = static_cast<std::uint32_t>(0x203050 + row * 0x100800 + column * 0x000810);
            AddBmp(files, name, 256, 256, samplepaint::Panel(256, 256, colour));
        }
    }
    AddBmp(files, "colorchip.bmp", kChipColumns * kChipSize, kChipRows * kChipSize, ColourChips());
    // The logo stamped on screenshots.
    files.AddArchive("data\\texture\\scr_logo.bmp", WriteBmp24(48, 16, samplepaint::Panel(48, 16, 0xD8C040)));
    // The two maps' minimaps at the big minimap's picture size (the corner one scales it down),
    // which draws a picture as large as it is: the hall's floor tiles are four cells a side.
    AddBmp(files, "map\\" + manifest.mapName + ".bmp", 512, 512, samplepaint::Checker(512, 512, 32, 0x4A7A3A, 0x5A8A4A));
    AddBmp(files, "map\\" + manifest.hallName + ".bmp", 512, 512,
        samplepaint::Checker(512, 512, 512 * 4 / manifest.hallSize, 0x8A7A60, 0x9A8A70));
    files.AddArchive(
        std::string(kInterface) + "T_GameGrade.tga", WriteTga(203, 115, 32, samplepaint::Panel(203, 115, 0xE0C040)));
    // The login background's tapes, age mark and rating marks.
    for (int i = 1; i <= 4; ++i) {
        files.AddArchive(std::string(kInterface) + "T_테입" + std::to_string(i) + ".tga",
            WriteTga(256, 32, 32, samplepaint::Panel(256, 32, static_cast<std::uint32_t>(0x806040 + i * 0x081008))));
        files.AddArchive(std::string(kInterface) + "T_R" + std::to_string(i) + ".tga",
            WriteTga(64, 64, 32, samplepaint::Panel(64, 64, static_cast<std::uint32_t>(0x406080 + i * 0x100804))));
    }
    // The menu icon bar: its background under the icons (the bar is 220 x 197 and draws it 13
    // pixels down), the menu buttons and an icon (with its pressed look, and a "new" look for the
    // markable ones) per entry, each named so that a player tells them apart.
    files.AddArchive(std::string(kInterface) + "menu_icon\\bg_menu.tga",
        WriteTga(kMenuBarWidth, kMenuBarHeight - kMenuBackgroundTop, 32,
            samplepaint::Panel(kMenuBarWidth, kMenuBarHeight - kMenuBackgroundTop, 0x304860)));
    for (const auto& [button, caption] : kMenuButtons) {
        for (const char* look : { "_normal", "_over", "_press" }) {
            AddBmp(files, std::string("menu_icon\\") + button + look + ".bmp", 24, 24,
                samplepaint::CaptionedButton(24, 24, 0x5878A0, caption));
        }
    }
    for (const auto& [icon, caption] : kMenuIcons) {
        const std::string stem = std::string("menu_icon\\bt_") + icon;
        AddBmp(files, stem + ".bmp", 32, 32, samplepaint::CaptionedButton(32, 32, 0x6080B0, caption));
        AddBmp(files, stem + "_press.bmp", 32, 32, samplepaint::CaptionedButton(32, 32, 0x507098, caption));
        AddBmp(files, stem + "_new.bmp", 32, 32, samplepaint::CaptionedButton(32, 32, 0x80A0D0, caption));
        AddBmp(files, stem + "_new_press.bmp", 32, 32, samplepaint::CaptionedButton(32, 32, 0x7090C0, caption));
    }
    files.AddArchive(std::string(kInterface) + "T_GameGradeAdult.tga",
        WriteTga(128, 64, 32, samplepaint::Panel(128, 64, 0xC04040)));
    // The login box behind the login window's fields, the window's own size: light, as the
    // window draws its saved-id caption in dark grey on it.
    files.AddArchive(std::string(kInterface) + "login_interface\\bg_login.tga",
        WriteTga(kLoginBoxWidth, kLoginBoxHeight, 32, samplepaint::Panel(kLoginBoxWidth, kLoginBoxHeight, 0xC8D4E0)));
    // The selection screen takes the size of its background; the creation screen's is fixed.
    files.AddArchive(std::string(kInterface) + "select_character_ver3\\bg_back1.tga",
        WriteTga(1000, 620, 32, samplepaint::Panel(1000, 620, 0x283850)));
    files.AddArchive(std::string(kInterface) + "make_character_ver2\\bg_back2.tga",
        WriteTga(1028, 768, 32, samplepaint::Panel(1028, 768, 0x283850)));
    for (int i = 0; i < kLoadingScreens; ++i) {
        char name[32];
        std::snprintf(name, sizeof(name), "loading%02d.jpg", i);
        const auto colour = static_cast<std::uint32_t>(0x283848 + i * 0x080604);
        files.AddArchive(kInterface + std::string(name), WriteJpeg444(640, 480, samplepaint::Panel(640, 480, colour)));
    }
    files.AddArchive(kInterface + std::string("loading_airplane.jpg"),
        WriteJpeg444(640, 480, samplepaint::Panel(640, 480, 0x486078)));
    // The textures of the effects around a character entering the map (the blue ring is the
    // sample stone skill's, which its test looks for).
    files.AddArchive(
        "data\\texture\\effect\\alpha_down.tga", WriteTga(64, 64, 32, samplepaint::Panel(64, 64, 0xC0D0F0)));
    // The coins and lights of a coin thrower's count and the planes of a warning area.
    for (int i = 1; i <= 5; ++i) {
        files.AddArchive("data\\texture\\effect\\rl_richs_coin_b\\rcoin" + std::to_string(i) + ".bmp",
            WriteBmp24(32, 32, samplepaint::Panel(32, 32, 0xE0C040)));
    }
    files.AddArchive("data\\texture\\effect\\rl_richs_coin_b\\light.bmp",
        WriteBmp24(32, 32, samplepaint::Panel(32, 32, 0xFFF0A0)));
    files.AddArchive("data\\texture\\warning_plane.tga", WriteTga(32, 32, 32, samplepaint::Panel(32, 32, 0xE03020)));
    files.AddArchive("data\\wav\\버튼소리.wav", PcmWaveFile(kButtonSoundMs));
}
