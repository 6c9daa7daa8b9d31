#include "samplewindowpictures.h"

#include "samplepaint.h"

#include <string>
#include <tuple>

namespace {

// The navigation search list's scroll bar, 7 pixels wide and laid from 7-pixel pieces: its
// arrows and its track, and its thumb from a top end, a body repeated downwards and a bottom
// end (which the bar names "down" and "mid").
constexpr int kNaviBarPiece = 7;
constexpr std::uint32_t kNaviColour = 0x78B050;

void AddNaviScrollBar(CSampleFiles& files)
{
    constexpr const char* kFolder = "navigation_interface3\\";
    for (const char* arrow : { "navi_scroll_up.bmp", "navi_scroll_down.bmp" }) {
        AddInterfaceBmp(files, std::string(kFolder) + arrow, kNaviBarPiece, kNaviBarPiece,
            samplepaint::Panel(kNaviBarPiece, kNaviBarPiece, kNaviColour - 0x101010));
    }
    AddInterfaceBmp(files, std::string(kFolder) + "navi_scroll_mid.bmp", kNaviBarPiece, kNaviBarPiece,
        samplepaint::Strip(kNaviBarPiece, kNaviBarPiece, kNaviColour + 0x303030, false, false));
    for (const auto& [name, topEdge, bottomEdge] : { std::tuple { "navi_bar_up.bmp", true, false },
             std::tuple { "navi_bar_down.bmp", false, false }, std::tuple { "navi_bar_mid.bmp", false, true } }) {
        AddInterfaceBmp(files, std::string(kFolder) + name, kNaviBarPiece, kNaviBarPiece,
            samplepaint::Strip(kNaviBarPiece, kNaviBarPiece, kNaviColour, topEdge, bottomEdge));
    }
}

// The navigation window's bottom bar, under the window's last 24 pixels: the window draws no
// caption beside its box that switches to the compact form (12 pixels square at (9, 7) of the
// bar), so the bar carries it.
constexpr int kNaviBottomWidth = 272;
constexpr int kNaviBottomHeight = 24;
constexpr samplepaint::SLabel kNaviBottomLabels[] = { { 25, 8, "MINIMIZE" } };

// The pictures below achievement_re/, in that family's own colour, at the sizes the window lays
// them out: the strip over the window's width, the summary over the list and the detail view,
// the tab column with its 40-pixel group tabs and 26-pixel sub-tabs, the list's 81-pixel rows
// beside its 11-pixel scroll bar. The tabs, rows and buttons are plain: the window writes
// their texts.
constexpr SWindowPicture kAchievementRe[] = {
    { "achievement_re\\badge_complete.bmp", 40, 40, 0xC08040, "OK" },
    { "achievement_re\\bg_detail.bmp", 328, 405, 0xE8E0F0, "" },
    { "achievement_re\\bg_list.bmp", 320, 405, 0xE0D8EC, "" },
    { "achievement_re\\bg_summary.bmp", 648, 404, 0xE8E0F0, "" },
    { "achievement_re\\bg_tab.bmp", 102, 405, 0x7A5C9C, "" },
    { "achievement_re\\bg_upper.bmp", 750, 46, 0xD8C8E8, "" },
    { "achievement_re\\btn_receive_disable.bmp", 148, 24, 0x8A8A8A, "RECEIVE" },
    { "achievement_re\\btn_receive_out.bmp", 148, 24, 0x7A5C9C, "RECEIVE" },
    { "achievement_re\\btn_receive_over.bmp", 148, 24, 0x8A6CAC, "RECEIVE" },
    { "achievement_re\\btn_receive_press.bmp", 148, 24, 0x6A4C8C, "RECEIVE" },
    { "achievement_re\\detail_bullet.bmp", 6, 6, 0x7A5C9C, "" },
    { "achievement_re\\detail_stamp.bmp", 56, 56, 0xC04040, "DONE" },
    { "achievement_re\\icon_field.bmp", 40, 40, 0x60A040, "F" },
    { "achievement_re\\icon_hall.bmp", 40, 40, 0x6080C0, "H" },
    { "achievement_re\\list_complete_out.bmp", 309, 81, 0xF0E8D0, "" },
    { "achievement_re\\list_complete_press.bmp", 309, 81, 0xF8E0B0, "" },
    { "achievement_re\\list_out.bmp", 309, 81, 0xF0ECF8, "" },
    { "achievement_re\\list_pin.bmp", 12, 12, 0xC04040, "" },
    { "achievement_re\\list_press.bmp", 309, 81, 0xD8D0F0, "" },
    { "achievement_re\\list_rewardbox_default.bmp", 24, 24, 0x8A8A8A, "" },
    { "achievement_re\\list_rewardbox_not_receive.bmp", 24, 24, 0xE0C060, "" },
    { "achievement_re\\reward_buff.bmp", 60, 60, 0x60A0E0, "BUFF" },
    { "achievement_re\\reward_item.bmp", 60, 60, 0xC08040, "ITEM" },
    { "achievement_re\\reward_title.bmp", 60, 60, 0xA060C0, "TITLE" },
    { "achievement_re\\scroll_v_arrow_down.bmp", 11, 11, 0x6A4C8C, "" },
    { "achievement_re\\scroll_v_arrow_up.bmp", 11, 11, 0x6A4C8C, "" },
    { "achievement_re\\scroll_v_bg_down.bmp", 11, 11, 0xC8B8D8, "" },
    { "achievement_re\\scroll_v_bg_mid.bmp", 11, 11, 0xC8B8D8, "" },
    { "achievement_re\\scroll_v_thumb_down.bmp", 11, 4, 0x8A6CAC, "" },
    { "achievement_re\\scroll_v_thumb_mid.bmp", 11, 4, 0x8A6CAC, "" },
    { "achievement_re\\scroll_v_thumb_up.bmp", 11, 4, 0x8A6CAC, "" },
    { "achievement_re\\tab_out.bmp", 102, 40, 0xE0D8EC, "" },
    { "achievement_re\\tab_over.bmp", 102, 40, 0xECE4F8, "" },
    { "achievement_re\\tab_press.bmp", 102, 40, 0xFFFFFF, "" },
    { "achievement_re\\tab_sub_out.bmp", 102, 26, 0xD0C4E0, "" },
    { "achievement_re\\tab_sub_over.bmp", 102, 26, 0xDCD0EC, "" },
    { "achievement_re\\tab_sub_press.bmp", 102, 26, 0xF4F0FA, "" },
    { "achievement_re\\tab_subarrow.bmp", 6, 10, 0x9C1810, "" },
    { "achievement_re\\upper_trophy.bmp", 32, 40, 0xE0C060, "" },
};

// The pictures below battle_field/, in that family's own colour.
constexpr SWindowPicture kBattleField[] = {
    { "battle_field\\apply_guild.bmp", 60, 20, 0x7A9C5C, "APPLY GUIL" },
    { "battle_field\\apply_guild_a.bmp", 60, 20, 0x7A9C5C, "APPLY GUIL" },
    { "battle_field\\apply_guild_b.bmp", 60, 20, 0x8AAC6C, "APPLY GUIL" },
    { "battle_field\\apply_individual.bmp", 60, 20, 0x7A9C5C, "APPLY INDI" },
    { "battle_field\\apply_individual_a.bmp", 60, 20, 0x7A9C5C, "APPLY INDI" },
    { "battle_field\\apply_individual_b.bmp", 60, 20, 0x8AAC6C, "APPLY INDI" },
    { "battle_field\\apply_party.bmp", 60, 20, 0x7A9C5C, "APPLY PART" },
    { "battle_field\\apply_party_a.bmp", 60, 20, 0x7A9C5C, "APPLY PART" },
    { "battle_field\\apply_party_b.bmp", 60, 20, 0x8AAC6C, "APPLY PART" },
    { "battle_field\\btn_help.bmp", 60, 20, 0x7A9C5C, "HELP" },
    { "battle_field\\btn_help_a.bmp", 60, 20, 0x7A9C5C, "HELP" },
    { "battle_field\\btn_help_b.bmp", 60, 20, 0x8AAC6C, "HELP" },
};

// The pictures below guild_helper/, in that family's own colour.
constexpr SWindowPicture kGuildHelper[] = {
    { "guild_helper\\btn_help.bmp", 60, 20, 0x40A060, "HELP" },
    { "guild_helper\\btn_help_a.bmp", 60, 20, 0x40A060, "HELP" },
    { "guild_helper\\btn_help_b.bmp", 60, 20, 0x50B070, "HELP" },
    // The helper's OK button, 52 pixels from its right edge.
    { "guild_helper\\btn_ok.bmp", 42, 20, 0x40A060, "OK" },
    { "guild_helper\\btn_ok_a.bmp", 42, 20, 0x40A060, "OK" },
    { "guild_helper\\btn_ok_b.bmp", 42, 20, 0x50B070, "OK" },
    { "guild_helper\\create_guild.bmp", 60, 20, 0x40A060, "CREATE GUI" },
    { "guild_helper\\create_guild_a.bmp", 60, 20, 0x40A060, "CREATE GUI" },
    { "guild_helper\\create_guild_b.bmp", 60, 20, 0x50B070, "CREATE GUI" },
};

// The pictures below hotkey_guide/, in that family's own colour.
constexpr SWindowPicture kHotkeyGuide[] = {
    { "hotkey_guide\\bg_shortcuts.bmp", 934, 498, 0x6040A0, "SHORTCUTS" },
    // The lit key caps: a square key, the tall keys, and the 6-pixel ends and slice of the wide
    // ones.
    { "hotkey_guide\\bt_keyboard.bmp", 36, 36, 0xE0C040, "" },
    { "hotkey_guide\\bt_enter2.bmp", 36, 75, 0xE0C040, "" },
    { "hotkey_guide\\bt_left.bmp", 6, 36, 0xE0C040, "" },
    { "hotkey_guide\\bt_mid.bmp", 6, 36, 0xE0C040, "" },
    { "hotkey_guide\\bt_right.bmp", 6, 36, 0xE0C040, "" },
    { "hotkey_guide\\bt_keysettings_normal.bmp", 60, 20, 0x6040A0, "KEYSETTING" },
    { "hotkey_guide\\bt_keysettings_over.bmp", 60, 20, 0x7050B0, "KEYSETTING" },
    { "hotkey_guide\\bt_keysettings_press.bmp", 60, 20, 0x503090, "KEYSETTING" },
};

// The pictures below illust/, in that family's own colour.
constexpr SWindowPicture kIllust[] = {
    { "illust\\펫_포포링.bmp", 60, 20, 0x808040, "" },
    // The keeper's picture that a dialog shows over the world.
    { "illust\\sample_keeper.bmp", 200, 280, 0x808040, "KEEPER" },
    // The pet's picture in the pet window, left of its texts.
    { "illust\\sample_pet.bmp", 90, 110, 0x808040, "PET" },
};

// The pictures below navigation_interface3/, in that family's own colour.
// The navigation window sets its buttons side by side at fixed places: each is no wider than
// the room its place leaves, so that the rows end inside the window.
constexpr SWindowPicture kNavigationInterface3[] = {
    { "navigation_interface3\\bg_combo.bmp", 61, 18, 0x78B050, "" },
    { "navigation_interface3\\bg_dot.bmp", 12, 12, 0x78B050, "" },
    { "navigation_interface3\\bg_roadiocn_select.bmp", 24, 24, 0x78B050, "" },
    { "navigation_interface3\\bg_search.bmp", 113, 18, 0x78B050, "" },
    { "navigation_interface3\\bt_back.bmp", 24, 18, 0x78B050, "BACK" },
    { "navigation_interface3\\bt_back_on.bmp", 24, 18, 0x88C060, "BACK" },
    { "navigation_interface3\\btn_close_normal.bmp", 12, 12, 0x78B050, "X" },
    { "navigation_interface3\\btn_close_over.bmp", 12, 12, 0x88C060, "X" },
    { "navigation_interface3\\btn_close_press.bmp", 12, 12, 0x68A040, "X" },
    { "navigation_interface3\\btn_maximize_normal.bmp", 14, 12, 0x78B050, "M" },
    { "navigation_interface3\\btn_maximize_over.bmp", 14, 12, 0x88C060, "M" },
    { "navigation_interface3\\btn_maximize_press.bmp", 14, 12, 0x68A040, "M" },
    { "navigation_interface3\\btn_navidata_open_normal.bmp", 34, 18, 0x78B050, "FILE" },
    { "navigation_interface3\\btn_navidata_open_over.bmp", 34, 18, 0x88C060, "FILE" },
    { "navigation_interface3\\btn_navidata_open_press.bmp", 34, 18, 0x68A040, "FILE" },
    { "navigation_interface3\\btn_roadiocn_select1_normal.bmp", 32, 18, 0x78B050, "ICON" },
    { "navigation_interface3\\btn_roadiocn_select1_over.bmp", 32, 18, 0x88C060, "ICON" },
    { "navigation_interface3\\btn_roadiocn_select1_press.bmp", 32, 18, 0x68A040, "ICON" },
    { "navigation_interface3\\btn_roadlistwnd_normal.bmp", 32, 18, 0x78B050, "LIST" },
    { "navigation_interface3\\btn_roadlistwnd_over.bmp", 32, 18, 0x88C060, "LIST" },
    { "navigation_interface3\\btn_roadlistwnd_press.bmp", 32, 18, 0x68A040, "LIST" },
    { "navigation_interface3\\btn_searchbar_normal.bmp", 28, 18, 0x78B050, "SRCH" },
    { "navigation_interface3\\btn_searchbar_over.bmp", 28, 18, 0x88C060, "SRCH" },
    { "navigation_interface3\\btn_searchbar_press.bmp", 28, 18, 0x68A040, "SRCH" },
    { "navigation_interface3\\dropdown_on_out.bmp", 14, 18, 0x78B050, "V" },
    { "navigation_interface3\\dropdown_on_over.bmp", 14, 18, 0x88C060, "V" },
    { "navigation_interface3\\dropdown_on_press.bmp", 14, 18, 0x68A040, "V" },
    { "navigation_interface3\\ico_destination.bmp", 12, 12, 0xE04040, "" },
    { "navigation_interface3\\ico_location.bmp", 12, 12, 0x4060E0, "" },
    { "navigation_interface3\\icon_list_map.bmp", 16, 16, 0x50A0B0, "" },
    { "navigation_interface3\\icon_list_mob.bmp", 16, 16, 0xB05050, "" },
    { "navigation_interface3\\icon_list_npc.bmp", 16, 16, 0xB0A050, "" },
    { "navigation_interface3\\icon_list_riute.bmp", 16, 16, 0x78B050, "" },
    { "navigation_interface3\\icon_list_start.bmp", 16, 16, 0x78B050, "" },
    { "navigation_interface3\\icon_list_target.bmp", 16, 16, 0x78B050, "" },
    { "navigation_interface3\\img_roadiocn_bg_select.bmp", 24, 24, 0x78B050, "" },
    // The guide's arrows on the ground, one a direction, and the target marker's four frames.
    { "navigation_interface3\\navi_grid1_0.tga", 32, 32, 0xF0F00A, "" },
    { "navigation_interface3\\navi_grid1_1.tga", 32, 32, 0xF0F00A, "" },
    { "navigation_interface3\\navi_grid1_2.tga", 32, 32, 0xF0F00A, "" },
    { "navigation_interface3\\navi_grid1_3.tga", 32, 32, 0xF0F00A, "" },
    { "navigation_interface3\\navi_grid1_4.tga", 32, 32, 0xF0F00A, "" },
    { "navigation_interface3\\navi_grid1_5.tga", 32, 32, 0xF0F00A, "" },
    { "navigation_interface3\\navi_grid1_6.tga", 32, 32, 0xF0F00A, "" },
    { "navigation_interface3\\navi_grid1_7.tga", 32, 32, 0xF0F00A, "" },
    { "navigation_interface3\\location1.tga", 32, 32, 0xE04040, "" },
    { "navigation_interface3\\location2.tga", 32, 32, 0xE05050, "" },
    { "navigation_interface3\\location3.tga", 32, 32, 0xE06060, "" },
    { "navigation_interface3\\location4.tga", 32, 32, 0xE07070, "" },
};

// The pictures below navigation_interface/, in that family's own colour.
constexpr SWindowPicture kNavigationInterface[] = {
    { "navigation_interface\\btn_navigation_a.bmp", 60, 20, 0xB05078, "NAVIGATION" },
    { "navigation_interface\\btn_navigation_b.bmp", 60, 20, 0xC06088, "NAVIGATION" },
    { "navigation_interface\\btn_navigation_c.bmp", 60, 20, 0xA04068, "NAVIGATION" },
    { "navigation_interface\\navihelp_off.bmp", 12, 12, 0x8A8A8A, "H" },
    { "navigation_interface\\navihelp_on.bmp", 12, 12, 0xC06088, "H" },
    // The destination's picture for a map without one of its own, and for an indoor map.
    { "navigation_interface\\noimage.bmp", 128, 128, 0x8A8A8A, "" },
    { "navigation_interface\\interior.bmp", 128, 128, 0xA08060, "" },
};

// The pictures below private_airplane/, in that family's own colour.
constexpr SWindowPicture kPrivateAirplane[] = {
    { "private_airplane\\btn_find_normal.bmp", 60, 20, 0x50B078, "FIND" },
    { "private_airplane\\btn_find_over.bmp", 60, 20, 0x60C088, "FIND" },
    { "private_airplane\\btn_find_press.bmp", 60, 20, 0x40A068, "FIND" },
    { "private_airplane\\btn_move_normal.bmp", 60, 20, 0x50B078, "MOVE" },
    { "private_airplane\\btn_move_over.bmp", 60, 20, 0x60C088, "MOVE" },
    { "private_airplane\\btn_move_press.bmp", 60, 20, 0x40A068, "MOVE" },
    { "private_airplane\\btn_share_normal.bmp", 60, 20, 0x50B078, "SHARE" },
    { "private_airplane\\btn_share_over.bmp", 60, 20, 0x60C088, "SHARE" },
    { "private_airplane\\btn_share_press.bmp", 60, 20, 0x40A068, "SHARE" },
};

// The pictures below renew_questui/, in that family's own colour.
constexpr SWindowPicture kRenewQuestui[] = {
    { "renew_questui\\bg_quest1.bmp", 381, 466, 0x909060, "QUEST" },
    { "renew_questui\\bg_questsub.bmp", 342, 412, 0x909060, "QUESTSUB" },
    { "renew_questui\\bt_check_off.bmp", 16, 16, 0x8A8A8A, "" },
    { "renew_questui\\bt_check_on.bmp", 16, 16, 0xA0A070, "" },
    { "renew_questui\\bt_lock.bmp", 16, 16, 0x909060, "" },
    { "renew_questui\\bt_lock_open.bmp", 16, 16, 0x909060, "" },
    { "renew_questui\\checkbox_off.bmp", 16, 16, 0x8A8A8A, "" },
    { "renew_questui\\checkbox_on.bmp", 16, 16, 0xA0A070, "" },
    { "renew_questui\\ico_nq.bmp", 16, 16, 0x909060, "" },
};

// The pictures below renewalparty/, in that family's own colour.
constexpr SWindowPicture kRenewalparty[] = {
    // The list window's maximise button, in the title bar where the minimise button stands.
    { "renewalparty\\btn_titlebar_maximum_out.bmp", 11, 11, 0x609090, "" },
    { "renewalparty\\btn_titlebar_maximum_over.bmp", 11, 11, 0x70A0A0, "" },
    { "renewalparty\\btn_titlebar_maximum_press.bmp", 11, 11, 0x508080, "" },
    { "renewalparty\\icon_jobs_4046.bmp", 16, 16, 0x609090, "" },
    // The friend page's pictures behind its rows, pale so that the names stay readable.
    { "renewalparty\\img_friend1.bmp", 100, 140, 0xDCE2EE, "" },
    { "renewalparty\\img_friend2.bmp", 150, 60, 0xDCE2EE, "" },
};

// The pictures below replay_interface/, in that family's own colour.
constexpr SWindowPicture kReplayInterface[] = {
    { "replay_interface\\btn_close_a.bmp", 60, 20, 0x906090, "CLOSE" },
    { "replay_interface\\btn_close_b.bmp", 60, 20, 0xA070A0, "CLOSE" },
    { "replay_interface\\btn_save_a.bmp", 60, 20, 0x906090, "SAVE" },
    { "replay_interface\\btn_save_b.bmp", 60, 20, 0xA070A0, "SAVE" },
    { "replay_interface\\btn_selectserver.bmp", 60, 20, 0x906090, "SELECTSERV" },
    { "replay_interface\\btn_selectserver_a.bmp", 60, 20, 0x906090, "SELECTSERV" },
    { "replay_interface\\btn_selectserver_b.bmp", 60, 20, 0xA070A0, "SELECTSERV" },
    { "replay_interface\\btn_setup_a.bmp", 60, 20, 0x906090, "SETUP" },
    { "replay_interface\\btn_setup_b.bmp", 60, 20, 0xA070A0, "SETUP" },
    { "replay_interface\\btn_start_a.bmp", 60, 20, 0x906090, "START" },
    { "replay_interface\\btn_start_b.bmp", 60, 20, 0xA070A0, "START" },
    { "replay_interface\\btn_stop_a.bmp", 60, 20, 0x906090, "STOP" },
    { "replay_interface\\btn_stop_b.bmp", 60, 20, 0xA070A0, "STOP" },
    { "replay_interface\\rec1.bmp", 60, 20, 0x906090, "REC" },
    { "replay_interface\\rec2.bmp", 60, 20, 0xA070A0, "REC" },
    { "replay_interface\\rec3.bmp", 60, 20, 0x805080, "REC" },
    { "replay_interface\\replay_base.bmp", 197, 138, 0x906090, "REPLAY" },
    { "replay_interface\\replay_end_a.bmp", 60, 20, 0x906090, "REPLAY END" },
    { "replay_interface\\replay_end_b.bmp", 60, 20, 0xA070A0, "REPLAY END" },
    { "replay_interface\\replay_pause_a.bmp", 60, 20, 0x906090, "REPLAY PAU" },
    { "replay_interface\\replay_pause_b.bmp", 60, 20, 0xA070A0, "REPLAY PAU" },
    // The recording window's running mark (four turns and the options panel's picture), left of
    // its clock in the 34-pixel bar.
    { "replay_interface\\replay_recrun_1.bmp", 24, 24, 0xC04040, "" },
    { "replay_interface\\replay_recrun_2.bmp", 24, 24, 0xD05050, "" },
    { "replay_interface\\replay_recrun_3.bmp", 24, 24, 0xE06060, "" },
    { "replay_interface\\replay_recrun_4.bmp", 24, 24, 0xD05050, "" },
    { "replay_interface\\replay_recrun_5.bmp", 24, 24, 0x906090, "" },
    { "replay_interface\\replay_speedadd_a.bmp", 60, 20, 0x906090, "REPLAY SPE" },
    { "replay_interface\\replay_speedadd_b.bmp", 60, 20, 0xA070A0, "REPLAY SPE" },
    { "replay_interface\\replay_speedmin_a.bmp", 60, 20, 0x906090, "REPLAY SPE" },
    { "replay_interface\\replay_speedmin_b.bmp", 60, 20, 0xA070A0, "REPLAY SPE" },
    { "replay_interface\\replay_start_a.bmp", 60, 20, 0x906090, "REPLAY STA" },
    { "replay_interface\\replay_start_b.bmp", 60, 20, 0xA070A0, "REPLAY STA" },
    { "replay_interface\\replay_stop_a.bmp", 60, 20, 0x906090, "REPLAY STO" },
    { "replay_interface\\replay_stop_b.bmp", 60, 20, 0xA070A0, "REPLAY STO" },
};

// The pictures below sns/, in that family's own colour.
constexpr SWindowPicture kSns[] = {
    { "sns\\btn_capture_normal.bmp", 60, 20, 0x5888A0, "CAPTURE" },
    { "sns\\btn_capture_over.bmp", 60, 20, 0x6898B0, "CAPTURE" },
    { "sns\\btn_capture_press.bmp", 60, 20, 0x487890, "CAPTURE" },
    { "sns\\btn_capturepart_normal.bmp", 60, 20, 0x5888A0, "CAPTUREPAR" },
    { "sns\\btn_capturepart_over.bmp", 60, 20, 0x6898B0, "CAPTUREPAR" },
    { "sns\\btn_capturepart_press.bmp", 60, 20, 0x487890, "CAPTUREPAR" },
    { "sns\\btn_send_normal.bmp", 60, 20, 0x5888A0, "SEND" },
    { "sns\\btn_send_over.bmp", 60, 20, 0x6898B0, "SEND" },
    { "sns\\btn_send_press.bmp", 60, 20, 0x487890, "SEND" },
    { "sns\\ico_caution.bmp", 16, 16, 0x5888A0, "" },
    { "sns\\img_lumet1.bmp", 40, 20, 0x5888A0, "" },
    { "sns\\img_lumet2.bmp", 20, 16, 0x6898B0, "" },
    { "sns\\scrollbar.bmp", 16, 16, 0x5888A0, "" },
};

// The pictures below vq_menu_icon/, in that family's own colour.
constexpr SWindowPicture kVqMenuIcon[] = {
    { "vq_menu_icon\\achievement_1.bmp", 60, 20, 0x6C6CA8, "ACHIEVEMEN" },
    { "vq_menu_icon\\achievement_2.bmp", 60, 20, 0x7C7CB8, "ACHIEVEMEN" },
    { "vq_menu_icon\\achievement_3.bmp", 60, 20, 0x5C5C98, "ACHIEVEMEN" },
};
} // namespace

void AddSampleMenuWindowPictures(CSampleFiles& files)
{
    AddWindowPictures(files, kAchievementRe);
    AddWindowPictures(files, kBattleField);
    AddWindowPictures(files, kGuildHelper);
    AddWindowPictures(files, kHotkeyGuide);
    AddWindowPictures(files, kIllust);
    AddWindowPictures(files, kNavigationInterface3);
    AddInterfaceBmp(files, "navigation_interface3\\bg_down.bmp", kNaviBottomWidth, kNaviBottomHeight,
        samplepaint::LabelledPanel(kNaviBottomWidth, kNaviBottomHeight, 0x68A040, kNaviBottomLabels));
    AddNaviScrollBar(files);
    AddWindowPictures(files, kNavigationInterface);
    AddWindowPictures(files, kPrivateAirplane);
    AddWindowPictures(files, kRenewQuestui);
    AddWindowPictures(files, kRenewalparty);
    AddWindowPictures(files, kReplayInterface);
    AddWindowPictures(files, kSns);
    AddWindowPictures(files, kVqMenuIcon);
}
