#include "samplewindowpictures.h"

#include "nlib/sourcecharset.h"
#include "samplefiles.h"
#include "samplepaint.h"
#include "support/bmpwriter.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <iterator>
#include <vector>

namespace {

// The pictures directly in the interface folder, which several windows share.
constexpr SWindowPicture kRoot[] = {
    { "bg_search.bmp", 120, 18, 0xA06040, "" },
    { "bt_search_normal.bmp", 34, 20, 0xA06040, "FIND" },
    { "bt_search_over.bmp", 34, 20, 0xB07050, "FIND" },
    { "bt_search_press.bmp", 34, 20, 0x905030, "FIND" },
    { "btn_additem.bmp", 60, 20, 0xA06040, "ADDITEM" },
    { "btn_additem_a.bmp", 60, 20, 0xA06040, "ADDITEM" },
    { "btn_additem_b.bmp", 60, 20, 0xB07050, "ADDITEM" },
    { "btn_additem_c.bmp", 60, 20, 0x905030, "ADDITEM" },
    { "btn_back.bmp", 42, 20, 0xA06040, "BACK" },
    { "btn_back_a.bmp", 42, 20, 0xA06040, "BACK" },
    { "btn_back_b.bmp", 42, 20, 0xB07050, "BACK" },
    { "btn_big_cancel.bmp", 60, 20, 0xA06040, "CANCEL" },
    { "btn_big_cancel_a.bmp", 60, 20, 0xA06040, "CANCEL" },
    { "btn_big_cancel_b.bmp", 60, 20, 0xB07050, "CANCEL" },
    { "btn_big_change.bmp", 60, 20, 0xA06040, "CHANGE" },
    { "btn_big_change_a.bmp", 60, 20, 0xA06040, "CHANGE" },
    { "btn_big_change_b.bmp", 60, 20, 0xB07050, "CHANGE" },
    { "btn_big_change_c.bmp", 60, 20, 0x905030, "CHANGE" },
    { "btn_big_next.bmp", 60, 20, 0xA06040, "NEXT" },
    { "btn_big_next_a.bmp", 60, 20, 0xA06040, "NEXT" },
    { "btn_big_next_b.bmp", 60, 20, 0xB07050, "NEXT" },
    { "btn_big_ok.bmp", 60, 20, 0xA06040, "OK" },
    { "btn_big_ok_a.bmp", 60, 20, 0xA06040, "OK" },
    { "btn_big_ok_b.bmp", 60, 20, 0xB07050, "OK" },
    { "btn_big_unused.bmp", 60, 20, 0xA06040, "UNUSED" },
    { "btn_big_unused_a.bmp", 60, 20, 0xA06040, "UNUSED" },
    { "btn_big_unused_b.bmp", 60, 20, 0xB07050, "UNUSED" },
    { "btn_big_unused_c.bmp", 60, 20, 0x905030, "UNUSED" },
    { "btn_deleteitem.bmp", 60, 20, 0xA06040, "DELETEITEM" },
    { "btn_deleteitem_a.bmp", 60, 20, 0xA06040, "DELETEITEM" },
    { "btn_deleteitem_b.bmp", 60, 20, 0xB07050, "DELETEITEM" },
    { "btn_deleteitem_c.bmp", 60, 20, 0x905030, "DELETEITEM" },
    { "btn_disband.bmp", 60, 20, 0xA06040, "DISBAND" },
    { "btn_disband_a.bmp", 60, 20, 0xA06040, "DISBAND" },
    { "btn_disband_b.bmp", 60, 20, 0xB07050, "DISBAND" },
    { "btn_edit.bmp", 60, 20, 0xA06040, "EDIT" },
    { "btn_edit_a.bmp", 60, 20, 0xA06040, "EDIT" },
    { "btn_edit_b.bmp", 60, 20, 0xB07050, "EDIT" },
    // The companions' commands: feed and skills of the homunculus, dismiss of the mercenary,
    // narrow enough for the 45 pixels between their places.
    { "btn_feed.bmp", 42, 20, 0xA06040, "FEED" },
    { "btn_feed_a.bmp", 42, 20, 0xA06040, "FEED" },
    { "btn_feed_b.bmp", 42, 20, 0xB07050, "FEED" },
    { "btn_find.bmp", 42, 20, 0xA06040, "FIND" },
    { "btn_find_a.bmp", 42, 20, 0xA06040, "FIND" },
    { "btn_find_b.bmp", 42, 20, 0xB07050, "FIND" },
    { "btn_fired.bmp", 42, 20, 0xA06040, "FIRED" },
    { "btn_fired_a.bmp", 42, 20, 0xA06040, "FIRED" },
    { "btn_fired_b.bmp", 42, 20, 0xB07050, "FIRED" },
    { "btn_get.bmp", 60, 20, 0xA06040, "GET" },
    { "btn_get_a.bmp", 60, 20, 0xA06040, "GET" },
    { "btn_get_b.bmp", 60, 20, 0xB07050, "GET" },
    { "btn_ok_c.bmp", 60, 20, 0x905030, "OK" },
    // The macro reporter's reporting switch, 42 wide between its place and the window's edge.
    { "btn_q_active.bmp", 42, 20, 0xA06040, "ACTIVE" },
    { "btn_q_active_a.bmp", 42, 20, 0xA06040, "ACTIVE" },
    { "btn_refresh.bmp", 60, 20, 0xA06040, "REFRESH" },
    { "btn_refresh_a.bmp", 60, 20, 0xA06040, "REFRESH" },
    { "btn_refresh_b.bmp", 60, 20, 0xB07050, "REFRESH" },
    { "btn_rewrite.bmp", 42, 20, 0xA06040, "REWRITE" },
    { "btn_rewrite_a.bmp", 42, 20, 0xA06040, "REWRITE" },
    { "btn_rewrite_b.bmp", 42, 20, 0xB07050, "REWRITE" },
    { "btn_search.bmp", 60, 20, 0xA06040, "SEARCH" },
    { "btn_search_a.bmp", 60, 20, 0xA06040, "SEARCH" },
    { "btn_search_b.bmp", 60, 20, 0xB07050, "SEARCH" },
    { "btn_search_c.bmp", 60, 20, 0x905030, "SEARCH" },
    // The guild notice's send button, 46 pixels from the right edge.
    { "btn_send.bmp", 42, 20, 0xA06040, "SEND" },
    { "btn_send_a.bmp", 42, 20, 0xA06040, "SEND" },
    { "btn_send_b.bmp", 42, 20, 0xB07050, "SEND" },
    { "btn_skill.bmp", 42, 20, 0xA06040, "SKILL" },
    { "btn_skill_a.bmp", 42, 20, 0xA06040, "SKILL" },
    { "btn_skill_b.bmp", 42, 20, 0xB07050, "SKILL" },
    // The use buttons stand 46 pixels left of the close buttons beside them.
    { "btn_use.bmp", 42, 20, 0xA06040, "USE" },
    { "btn_use_a.bmp", 42, 20, 0xA06040, "USE" },
    { "btn_use_b.bmp", 42, 20, 0xB07050, "USE" },
    { "btn_view.bmp", 60, 20, 0xA06040, "VIEW" },
    { "btn_view_a.bmp", 60, 20, 0xA06040, "VIEW" },
    { "btn_view_b.bmp", 60, 20, 0xB07050, "VIEW" },
    { "img_next.bmp", 60, 20, 0xA06040, "IMG NEXT" },
    { "radiobtn_off.bmp", 12, 12, 0x8A8A8A, "" },
    { "radiobtn_on.bmp", 12, 12, 0xB07050, "" },
    { "sysboxs_ld.bmp", 12, 20, 0xA06040, "" },
    { "sysboxs_rd.bmp", 12, 20, 0xA06040, "" },
    // The revival window's face, as large as the window.
    { "win_msgbox1.bmp", 280, 143, 0xA06040, "WIN MSGBOX" },
};

// The pictures below basic_interface/, in that family's own colour.
constexpr SWindowPicture kBasicInterface[] = {
    { "basic_interface\\0-a.bmp", 16, 16, 0x5C9C7A, "" },
    { "basic_interface\\0-b.bmp", 16, 16, 0x6CAC8A, "" },
    { "basic_interface\\0-c.bmp", 16, 16, 0x4C8C6A, "" },
    { "basic_interface\\1-a.bmp", 16, 16, 0x5C9C7A, "" },
    { "basic_interface\\1-b.bmp", 16, 16, 0x6CAC8A, "" },
    { "basic_interface\\1-c.bmp", 16, 16, 0x4C8C6A, "" },
    { "basic_interface\\2-a.bmp", 16, 16, 0x5C9C7A, "" },
    { "basic_interface\\2-b.bmp", 16, 16, 0x6CAC8A, "" },
    { "basic_interface\\2-c.bmp", 16, 16, 0x4C8C6A, "" },
    { "basic_interface\\2ndpassword_bg.bmp", 540, 348, 0x5C9C7A, "2NDPASSWORD" },
    { "basic_interface\\3-a.bmp", 16, 16, 0x5C9C7A, "" },
    { "basic_interface\\3-b.bmp", 16, 16, 0x6CAC8A, "" },
    { "basic_interface\\3-c.bmp", 16, 16, 0x4C8C6A, "" },
    { "basic_interface\\4-a.bmp", 16, 16, 0x5C9C7A, "" },
    { "basic_interface\\4-b.bmp", 16, 16, 0x6CAC8A, "" },
    { "basic_interface\\4-c.bmp", 16, 16, 0x4C8C6A, "" },
    { "basic_interface\\5-a.bmp", 16, 16, 0x5C9C7A, "" },
    { "basic_interface\\5-b.bmp", 16, 16, 0x6CAC8A, "" },
    { "basic_interface\\5-c.bmp", 16, 16, 0x4C8C6A, "" },
    { "basic_interface\\6-a.bmp", 16, 16, 0x5C9C7A, "" },
    { "basic_interface\\6-b.bmp", 16, 16, 0x6CAC8A, "" },
    { "basic_interface\\6-c.bmp", 16, 16, 0x4C8C6A, "" },
    { "basic_interface\\7-a.bmp", 16, 16, 0x5C9C7A, "" },
    { "basic_interface\\7-b.bmp", 16, 16, 0x6CAC8A, "" },
    { "basic_interface\\7-c.bmp", 16, 16, 0x4C8C6A, "" },
    { "basic_interface\\8-a.bmp", 16, 16, 0x5C9C7A, "" },
    { "basic_interface\\8-b.bmp", 16, 16, 0x6CAC8A, "" },
    { "basic_interface\\8-c.bmp", 16, 16, 0x4C8C6A, "" },
    { "basic_interface\\9-a.bmp", 16, 16, 0x5C9C7A, "" },
    { "basic_interface\\9-b.bmp", 16, 16, 0x6CAC8A, "" },
    { "basic_interface\\9-c.bmp", 16, 16, 0x4C8C6A, "" },
    { "basic_interface\\bg_setting.bmp", 100, 60, 0x5C9C7A, "" },
    { "basic_interface\\booking1.bmp", 60, 20, 0x5C9C7A, "BOOKING" },
    { "basic_interface\\booking2.bmp", 60, 20, 0x6CAC8A, "BOOKING" },
    { "basic_interface\\booking3.bmp", 60, 20, 0x4C8C6A, "BOOKING" },
    { "basic_interface\\bt_a.tga", 32, 32, 0x7CBC9A, "BT" },
    { "basic_interface\\bt_b.tga", 32, 32, 0x5C7C6A, "BT" },
    { "basic_interface\\bt_shopinfo.bmp", 18, 18, 0x5C9C7A, "I" },
    { "basic_interface\\btn_bank_a.bmp", 60, 20, 0x5C9C7A, "BANK" },
    { "basic_interface\\btn_bank_b.bmp", 60, 20, 0x6CAC8A, "BANK" },
    { "basic_interface\\btn_bank_c.bmp", 60, 20, 0x4C8C6A, "BANK" },
    { "basic_interface\\btn_battle_field1.bmp", 60, 20, 0x5C9C7A, "BATTLE FIE" },
    { "basic_interface\\btn_battle_field2.bmp", 60, 20, 0x6CAC8A, "BATTLE FIE" },
    { "basic_interface\\btn_battle_field3.bmp", 60, 20, 0x4C8C6A, "BATTLE FIE" },
    // The guild storage log's close button, 50 pixels from its right edge.
    { "basic_interface\\btn_close.bmp", 42, 20, 0x5C9C7A, "CLOSE" },
    { "basic_interface\\btn_close_a.bmp", 42, 20, 0x5C9C7A, "CLOSE" },
    { "basic_interface\\btn_close_b.bmp", 42, 20, 0x6CAC8A, "CLOSE" },
    { "basic_interface\\btn_comparison_resize.bmp", 16, 16, 0x5C9C7A, "" },
    { "basic_interface\\btn_status_a.bmp", 60, 20, 0x5C9C7A, "STATUS" },
    { "basic_interface\\btn_status_b.bmp", 60, 20, 0x6CAC8A, "STATUS" },
    { "basic_interface\\btn_status_c.bmp", 60, 20, 0x4C8C6A, "STATUS" },
    { "basic_interface\\chatwin0_bg.bmp", 280, 200, 0x5C9C7A, "CHATWIN" },
    { "basic_interface\\collection_bg.bmp", 280, 200, 0x5C9C7A, "COLLECTION" },
    { "basic_interface\\collection_comparison_bg.bmp", 280, 200, 0x5C9C7A, "COLLECTION C" },
    { "basic_interface\\direct_chat.bmp", 26, 20, 0x5C9C7A, "DIRECT CHA" },
    { "basic_interface\\dressroomback.bmp", 200, 185, 0x5C9C7A, "DRESSROOM" },
    { "basic_interface\\equipwin_bg.bmp", 280, 170, 0x5C9C7A, "EQUIPWIN" },
    { "basic_interface\\grp_offline.bmp", 16, 16, 0x8A8A8A, "" },
    { "basic_interface\\grp_online.bmp", 16, 16, 0x6CAC8A, "" },
    { "basic_interface\\guild1.bmp", 60, 20, 0x5C9C7A, "GUILD" },
    { "basic_interface\\guild2.bmp", 60, 20, 0x6CAC8A, "GUILD" },
    { "basic_interface\\guild3.bmp", 60, 20, 0x4C8C6A, "GUILD" },
    // The background of the companions' gauges, as wide as the gauges.
    { "basic_interface\\gze_bg_left.bmp", 2, 9, 0x5C9C7A, "" },
    { "basic_interface\\gze_bg_mid.bmp", 2, 9, 0x5C9C7A, "" },
    { "basic_interface\\gze_bg_right.bmp", 2, 9, 0x5C9C7A, "" },
    // The homunculus and mercenary windows' background, as large as the taller one.
    { "basic_interface\\homuninfo_bg.bmp", 280, 208, 0xE8E0D0, "" },
    { "basic_interface\\info1.bmp", 60, 20, 0x5C9C7A, "INFO" },
    { "basic_interface\\info2.bmp", 60, 20, 0x6CAC8A, "INFO" },
    { "basic_interface\\info3.bmp", 60, 20, 0x4C8C6A, "INFO" },
    { "basic_interface\\item1.bmp", 60, 20, 0x5C9C7A, "ITEM" },
    { "basic_interface\\item2.bmp", 60, 20, 0x6CAC8A, "ITEM" },
    { "basic_interface\\item3.bmp", 60, 20, 0x4C8C6A, "ITEM" },
    { "basic_interface\\lv_up_off.bmp", 43, 43, 0x8A8A8A, "LV UP" },
    { "basic_interface\\lv_up_on.bmp", 43, 43, 0x6CAC8A, "LV UP" },
    { "basic_interface\\map1.bmp", 60, 20, 0x5C9C7A, "MAP" },
    { "basic_interface\\map2.bmp", 60, 20, 0x6CAC8A, "MAP" },
    { "basic_interface\\map3.bmp", 60, 20, 0x4C8C6A, "MAP" },
    { "basic_interface\\more_info.bmp", 60, 20, 0x5C9C7A, "MORE" },
    // The list window's bottom buttons, 26 pixels apart.
    { "basic_interface\\mesbtn_010.bmp", 24, 20, 0x5C9C7A, "010" },
    { "basic_interface\\mesbtn_010_a.bmp", 24, 20, 0x5C9C7A, "010" },
    { "basic_interface\\mesbtn_010_b.bmp", 24, 20, 0x6CAC8A, "010" },
    { "basic_interface\\mesbtn_01_disable.bmp", 24, 20, 0x8A8A8A, "01" },
    { "basic_interface\\mesbtn_02.bmp", 24, 20, 0x6CAC8A, "0" },
    { "basic_interface\\mesbtn_02_a.bmp", 24, 20, 0x5C9C7A, "02" },
    { "basic_interface\\mesbtn_02_b.bmp", 24, 20, 0x6CAC8A, "02" },
    { "basic_interface\\mesbtn_03_disable.bmp", 24, 20, 0x8A8A8A, "03" },
    { "basic_interface\\mesbtn_04.bmp", 24, 20, 0x5C9C7A, "04" },
    { "basic_interface\\mesbtn_04_a.bmp", 24, 20, 0x5C9C7A, "04" },
    { "basic_interface\\mesbtn_04_b.bmp", 24, 20, 0x6CAC8A, "04" },
    { "basic_interface\\mesbtn_05.bmp", 24, 20, 0x5C9C7A, "05" },
    { "basic_interface\\mesbtn_05_a.bmp", 24, 20, 0x5C9C7A, "05" },
    { "basic_interface\\mesbtn_05_b.bmp", 24, 20, 0x6CAC8A, "05" },
    { "basic_interface\\mesbtn_06.bmp", 24, 20, 0x5C9C7A, "06" },
    { "basic_interface\\mesbtn_06_a.bmp", 24, 20, 0x5C9C7A, "06" },
    { "basic_interface\\mesbtn_06_b.bmp", 24, 20, 0x6CAC8A, "06" },
    { "basic_interface\\mesbtn_07.bmp", 24, 20, 0x5C9C7A, "07" },
    { "basic_interface\\mesbtn_07_a.bmp", 24, 20, 0x5C9C7A, "07" },
    { "basic_interface\\mesbtn_07_b.bmp", 24, 20, 0x6CAC8A, "07" },
    { "basic_interface\\mesbtn_08.bmp", 24, 20, 0x5C9C7A, "08" },
    { "basic_interface\\mesbtn_08_a.bmp", 24, 20, 0x5C9C7A, "08" },
    { "basic_interface\\mesbtn_08_b.bmp", 24, 20, 0x6CAC8A, "08" },
    { "basic_interface\\mesbtn_09.bmp", 24, 20, 0x5C9C7A, "09" },
    { "basic_interface\\mesbtn_09_a.bmp", 24, 20, 0x5C9C7A, "09" },
    { "basic_interface\\mesbtn_09_b.bmp", 24, 20, 0x6CAC8A, "09" },
    { "basic_interface\\mileage_bg1.bmp", 280, 200, 0x5C9C7A, "MILEAGE" },
    { "basic_interface\\notice_ravazi.bmp", 120, 40, 0x5C9C7A, "NOTICE" },
    { "basic_interface\\option1.bmp", 60, 20, 0x5C9C7A, "OPTION" },
    { "basic_interface\\option2.bmp", 60, 20, 0x6CAC8A, "OPTION" },
    { "basic_interface\\option3.bmp", 60, 20, 0x4C8C6A, "OPTION" },
    { "basic_interface\\ov_background3.bmp", 640, 540, 0x4C8C6A, "OV BACKGROUN" },
    { "basic_interface\\ov_cashshop.bmp", 43, 43, 0x5C9C7A, "CASH" },
    { "basic_interface\\ov_firstpage.bmp", 13, 13, 0x5C9C7A, "F" },
    { "basic_interface\\ov_lastpage.bmp", 13, 13, 0x5C9C7A, "L" },
    { "basic_interface\\ov_nextpage.bmp", 13, 13, 0x5C9C7A, "N" },
    { "basic_interface\\ov_prevpage.bmp", 13, 13, 0x5C9C7A, "P" },
    { "basic_interface\\party1.bmp", 60, 20, 0x5C9C7A, "PARTY" },
    { "basic_interface\\party2.bmp", 60, 20, 0x6CAC8A, "PARTY" },
    { "basic_interface\\party3.bmp", 60, 20, 0x4C8C6A, "PARTY" },
    { "basic_interface\\que_close_off.bmp", 13, 13, 0xB05050, "X" },
    { "basic_interface\\que_close_on.bmp", 13, 13, 0xA04040, "X" },
    { "basic_interface\\quest1.bmp", 60, 20, 0x5C9C7A, "QUEST" },
    { "basic_interface\\quest2.bmp", 60, 20, 0x6CAC8A, "QUEST" },
    { "basic_interface\\quest3.bmp", 60, 20, 0x4C8C6A, "QUEST" },
    { "basic_interface\\quest_off.bmp", 43, 43, 0x8A8A8A, "QUEST" },
    { "basic_interface\\quest_on.bmp", 43, 43, 0x6CAC8A, "QUEST" },
    { "basic_interface\\reset-a.bmp", 60, 20, 0x5C9C7A, "RESET" },
    { "basic_interface\\reset-b.bmp", 60, 20, 0x6CAC8A, "RESET" },
    { "basic_interface\\reset-c.bmp", 60, 20, 0x4C8C6A, "RESET" },
    { "basic_interface\\skill1.bmp", 60, 20, 0x5C9C7A, "SKILL" },
    { "basic_interface\\skill2.bmp", 60, 20, 0x6CAC8A, "SKILL" },
    { "basic_interface\\skill3.bmp", 60, 20, 0x4C8C6A, "SKILL" },
    { "basic_interface\\st_a.tga", 32, 32, 0x7CBC9A, "ST" },
    { "basic_interface\\st_b.tga", 32, 32, 0x5C7C6A, "ST" },
    { "basic_interface\\stickoff.bmp", 16, 16, 0x5C9C7A, "" },
    { "basic_interface\\stickon.bmp", 16, 16, 0x5C9C7A, "" },
    { "basic_interface\\검색a.bmp", 60, 20, 0x5C9C7A, "" },
    { "basic_interface\\검색b.bmp", 60, 20, 0x5C9C7A, "" },
    { "basic_interface\\기타-1.bmp", 23, 23, 0x5C9C7A, "" },
    { "basic_interface\\기타-2.bmp", 23, 23, 0x6CAC8A, "" },
    { "basic_interface\\기타a.bmp", 60, 20, 0x5C9C7A, "" },
    { "basic_interface\\기타b.bmp", 60, 20, 0x5C9C7A, "" },
    { "basic_interface\\무기-1.bmp", 23, 23, 0x5C9C7A, "" },
    { "basic_interface\\무기-2.bmp", 23, 23, 0x6CAC8A, "" },
    { "basic_interface\\방어구-1.bmp", 23, 23, 0x5C9C7A, "" },
    { "basic_interface\\방어구-2.bmp", 23, 23, 0x6CAC8A, "" },
    { "basic_interface\\버프a.bmp", 60, 20, 0x5C9C7A, "" },
    { "basic_interface\\버프b.bmp", 60, 20, 0x5C9C7A, "" },
    { "basic_interface\\소비-1.bmp", 23, 23, 0x5C9C7A, "" },
    { "basic_interface\\소비-2.bmp", 23, 23, 0x6CAC8A, "" },
    { "basic_interface\\신규a.bmp", 60, 20, 0x5C9C7A, "" },
    { "basic_interface\\신규b.bmp", 60, 20, 0x5C9C7A, "" },
    { "basic_interface\\영구장비a.bmp", 60, 20, 0x5C9C7A, "" },
    { "basic_interface\\영구장비b.bmp", 60, 20, 0x5C9C7A, "" },
    { "basic_interface\\의상-1.bmp", 23, 23, 0x5C9C7A, "" },
    { "basic_interface\\의상-2.bmp", 23, 23, 0x6CAC8A, "" },
    { "basic_interface\\인기a.bmp", 60, 20, 0x5C9C7A, "" },
    { "basic_interface\\인기b.bmp", 60, 20, 0x5C9C7A, "" },
    { "basic_interface\\임대장비a.bmp", 60, 20, 0x5C9C7A, "" },
    { "basic_interface\\임대장비b.bmp", 60, 20, 0x5C9C7A, "" },
    { "basic_interface\\카드-1.bmp", 23, 23, 0x5C9C7A, "" },
    { "basic_interface\\카드-2.bmp", 23, 23, 0x6CAC8A, "" },
    { "basic_interface\\캐시-1.bmp", 23, 23, 0x5C9C7A, "" },
    { "basic_interface\\캐시-2.bmp", 23, 23, 0x6CAC8A, "" },
    { "basic_interface\\투사체-1.bmp", 23, 23, 0x5C9C7A, "" },
    { "basic_interface\\투사체-2.bmp", 23, 23, 0x6CAC8A, "" },
    { "basic_interface\\특가a.bmp", 60, 20, 0x5C9C7A, "" },
    { "basic_interface\\특가b.bmp", 60, 20, 0x5C9C7A, "" },
    { "basic_interface\\한정a.bmp", 60, 20, 0x5C9C7A, "" },
    { "basic_interface\\한정b.bmp", 60, 20, 0x5C9C7A, "" },
    { "basic_interface\\회복a.bmp", 60, 20, 0x5C9C7A, "" },
    { "basic_interface\\회복b.bmp", 60, 20, 0x5C9C7A, "" },
};

// The pictures below basic_interface/vamelsystem/, in that family's own colour.
constexpr SWindowPicture kBasicInterfaceVamelsystem[] = {
    { "basic_interface\\vamelsystem\\renewal\\icon_noti_gotmail.bmp", 16, 16, 0x5C7A9C, "" },
    { "basic_interface\\vamelsystem\\renewal\\mail_1.bmp", 60, 20, 0x5C7A9C, "MAIL" },
    { "basic_interface\\vamelsystem\\renewal\\mail_2.bmp", 60, 20, 0x6C8AAC, "MAIL" },
    { "basic_interface\\vamelsystem\\renewal\\mail_3.bmp", 60, 20, 0x4C6A8C, "MAIL" },
};

// The pictures below login_interface/, in that family's own colour.
constexpr SWindowPicture kLoginInterface[] = {
    // The body of the 150 x 286 character creation window under its title bar.
    { "login_interface\\win_make2.bmp", 150, 269, 0xC8DCDC, "MAKE CHAR" },
    // The rename window's and the keep-selection window's faces, as large as the windows
    // (the second background for accounts of more than 12 slots).
    { "login_interface\\change_name.bmp", 184, 105, 0x408080, "CHANGE NAM" },
    { "login_interface\\name-edit.bmp", 60, 20, 0x408080, "NAME EDIT" },
    { "login_interface\\selcharforintergration.bmp", 540, 400, 0x408080, "SELCHARFOR" },
    { "login_interface\\selcharforintergration2.bmp", 783, 400, 0x408080, "SELCHARFOR" },
};

// The pictures below select_character_ver3/, in that family's own colour.
constexpr SWindowPicture kSelectCharacterVer3[] = {
    // The first slot's hint to a new account: a balloon round its lines, 92 wide.
    { "select_character_ver3\\balloon.bmp", 92, 50, 0xA08858, "" },
};

// The pictures below make_character_ver2/, in that family's own colour.
constexpr SWindowPicture kMakeCharacterVer2[] = {
    // The turn buttons, 50 wide: the right one ends before the hair style grid at 606.
    { "make_character_ver2\\bt_leftturn_normal.bmp", 50, 20, 0x804080, "LEFT" },
    { "make_character_ver2\\bt_leftturn_over.bmp", 50, 20, 0x905090, "LEFT" },
    { "make_character_ver2\\bt_leftturn_press.bmp", 50, 20, 0x703070, "LEFT" },
    { "make_character_ver2\\bt_rightturn_normal.bmp", 50, 20, 0x804080, "RIGHT" },
    { "make_character_ver2\\bt_rightturn_over.bmp", 50, 20, 0x905090, "RIGHT" },
    { "make_character_ver2\\bt_rightturn_press.bmp", 50, 20, 0x703070, "RIGHT" },
    { "make_character_ver2\\img_doram_off.bmp", 380, 160, 0x98A088, "DORAM" },
    { "make_character_ver2\\img_doram_on.bmp", 380, 160, 0xB8C0A8, "DORAM" },
    { "make_character_ver2\\img_hairstyle_none.bmp", 36, 37, 0xB8B0A0, "" },
    // The mark of a race that is new, on its race button.
    { "make_character\\badge_new.bmp", 30, 14, 0xC04040, "NEW" },
};

// The creation window's hair pictures, one per style inside its 36 x 37 button, lettered: 23
// for each human sex and 6 for each Doram sex. Their edge is the colour key, so the button's
// frame shows round them.
constexpr int kHairPictureWidth = 36;
constexpr int kHairPictureHeight = 37;
constexpr int kHairPictureEdge = 4;
constexpr std::uint32_t kColourKey = 0xFF00FF;
constexpr std::pair<const char*, int> kHairPictureSets[] = {
    { "img_hairstyle", 23 },
    { "img_hairstyle_girl", 23 },
    { "img_hairstyle_doramboy", 6 },
    { "img_hairstyle_doramgirl", 6 },
};

// Its nine hair colour buttons, 25 x 22 in rows 27 and 24 pixels apart, each in its colour:
// off, under the mouse and chosen.
constexpr int kColourButtonWidth = 25;
constexpr int kColourButtonHeight = 22;
constexpr std::uint32_t kHairColours[] = { 0x302018, 0xE0C060, 0xA04020, 0x6080C0, 0x40A060, 0xC0C0C0, 0xC06090,
    0x804020, 0x202040 };

// The colour with `amount` added to each channel, each at most 0xFF.
std::uint32_t Lighter(std::uint32_t colour, int amount)
{
    std::uint32_t lighter = 0;
    for (const int shift : { 0, 8, 16 }) {
        lighter |= std::uint32_t(std::min(int(colour >> shift & 0xFF) + amount, 0xFF)) << shift;
    }
    return lighter;
}

samplepaint::Pixels HairPicture(int style)
{
    constexpr int kInnerWidth = kHairPictureWidth - 2 * kHairPictureEdge;
    constexpr int kInnerHeight = kHairPictureHeight - 2 * kHairPictureEdge;
    const samplepaint::Pixels inner
        = samplepaint::CaptionedButton(kInnerWidth, kInnerHeight, 0x8A6A50, std::string(1, char('A' + style - 1)));
    samplepaint::Pixels pixels(std::size_t(kHairPictureWidth * kHairPictureHeight), kColourKey);
    for (int y = 0; y < kInnerHeight; ++y) {
        std::copy_n(inner.begin() + y * kInnerWidth, kInnerWidth,
            pixels.begin() + (y + kHairPictureEdge) * kHairPictureWidth + kHairPictureEdge);
    }
    return pixels;
}

void AddMakeCharacterPictures(CSampleFiles& files)
{
    for (const auto& [stem, count] : kHairPictureSets) {
        for (int style = 1; style <= count; ++style) {
            char name[96];
            std::snprintf(name, sizeof name, "make_character_ver2\\%s%02d.bmp", stem, style);
            AddInterfaceBmp(files, name, kHairPictureWidth, kHairPictureHeight, HairPicture(style));
        }
    }
    int number = 1;
    for (const std::uint32_t colour : kHairColours) {
        for (const auto& [look, lighter] : { std::pair { "off", 0 }, std::pair { "over", 0x20 },
                 std::pair { "on", 0x40 } }) {
            char name[64];
            std::snprintf(name, sizeof name, "make_character_ver2\\color%02d_%s.bmp", number, look);
            AddInterfaceBmp(files, name, kColourButtonWidth, kColourButtonHeight,
                samplepaint::Panel(kColourButtonWidth, kColourButtonHeight, Lighter(colour, lighter)));
        }
        ++number;
    }
}

// The pictures below map/, in that family's own colour.
constexpr SWindowPicture kMap[] = {
    { "map\\.bmp", 60, 20, 0xB07850, "" },
};

// The pictures below minimap/, in that family's own colour.
constexpr SWindowPicture kMinimap[] = {
    { "minimap\\memo_ok_1.bmp", 40, 16, 0x5078B0, "MEMO OK" },
    { "minimap\\memo_ok_2.bmp", 40, 16, 0x6088C0, "MEMO OK" },
    { "minimap\\memo_ok_3.bmp", 40, 16, 0x4068A0, "MEMO OK" },
    // A quest giver's mark, centred on its cell as the facilities are.
    { "minimap\\quest_1_1.bmp", 12, 12, 0xE0C040, "" },
};
// The status window's body under its 17-pixel title, which carries the names of the values
// the window writes: the six stats down the left, the attack values in the middle and the
// defence values, the status points and the guild on the right, one row each 16 pixels.
constexpr int kStatusWidth = 280;
constexpr int kStatusBodyHeight = 103;
constexpr samplepaint::SLabel kStatusLabels[] = { { 4, 7, "STR" }, { 4, 23, "AGI" }, { 4, 39, "VIT" },
    { 4, 55, "INT" }, { 4, 71, "DEX" }, { 4, 87, "LUK" }, { 110, 7, "ATK" }, { 110, 23, "MATK" }, { 110, 39, "HIT" },
    { 110, 55, "CRIT" }, { 198, 7, "DEF" }, { 198, 23, "MDEF" }, { 198, 39, "FLEE" }, { 198, 55, "ASPD" },
    { 198, 71, "POINT" }, { 198, 87, "GUILD" } };

// The character selection's information panel, which the window places at (809, 26) and
// writes the chosen character's values on from x 868: the map name at y 116 and the job, the
// level, the experience, the hit and spell points and the six stats 17 pixels apart from
// y 133. Each value's name stands to its left on the row.
constexpr int kSelectInfoWidth = 180;
constexpr int kSelectInfoHeight = 300;
constexpr samplepaint::SLabel kSelectInfoLabels[] = { { 42, 40, "CHARACTER" }, { 6, 93, "MAP" },
    { 6, 110, "JOB" }, { 6, 127, "LEVEL" }, { 6, 144, "EXP" }, { 6, 161, "HP" }, { 6, 178, "SP" },
    { 6, 195, "STR" }, { 6, 212, "AGI" }, { 6, 229, "VIT" }, { 6, 246, "INT" }, { 6, 263, "DEX" },
    { 6, 280, "LUK" } };

// The own party advertisement's animated mascot: per picture type the mascot's name and its
// frames, each drawn under the window's title (1, 18) above its elapsed time.
constexpr const char* kSeekPartyMascots[] = { "bibibic", "bibibic", "달기린", "달기린", "boya" };
constexpr int kSeekPartyFrames[] = { 6, 6, 18, 12, 12 };
constexpr int kSeekPartyWidth = 150;
constexpr int kSeekPartyHeight = 140;

void AddSeekPartyMascots(CSampleFiles& files)
{
    for (int type = 0; type < int(std::size(kSeekPartyMascots)); ++type) {
        const std::string folder = "basic_interface\\seekparty\\type_0" + std::to_string(type) + "\\seekparty_"
            + kSeekPartyMascots[type] + "_0" + std::to_string(type) + "_";
        for (int frame = 0; frame < kSeekPartyFrames[type]; ++frame) {
            const std::string caption = std::to_string(type) + "-" + std::to_string(frame);
            AddInterfaceBmp(files, folder + std::to_string(frame) + ".bmp", kSeekPartyWidth, kSeekPartyHeight,
                samplepaint::CaptionedButton(kSeekPartyWidth, kSeekPartyHeight,
                    0x5C9C7A + static_cast<std::uint32_t>(frame) * 0x040404, caption));
        }
    }
}

// A captcha picture the player may register: a 220 x 90 bitmap in the "captcha" folder beside
// the program, with its answer written on it.
constexpr int kCaptchaWidth = 220;
constexpr int kCaptchaHeight = 90;
constexpr samplepaint::SLabel kCaptchaLabels[] = { { 60, 36, "SAMPLE" } };

// As an 8-bit file: the picture the server hands out again must inflate into 39600 bytes.
std::vector<std::uint8_t> CaptchaBitmap()
{
    const samplepaint::Pixels pixels = samplepaint::LabelledPanel(kCaptchaWidth, kCaptchaHeight, 0xE8E0C0, kCaptchaLabels);
    std::vector<std::uint32_t> palette;
    std::vector<std::uint8_t> indexes;
    for (const std::uint32_t pixel : pixels) {
        auto found = std::find(palette.begin(), palette.end(), pixel);
        if (found == palette.end()) {
            palette.push_back(pixel);
            found = palette.end() - 1;
        }
        indexes.push_back(std::uint8_t(found - palette.begin()));
    }
    return WriteBmp8(kCaptchaWidth, kCaptchaHeight, palette, indexes, std::uint32_t(palette.size()));
}

} // namespace

// The third bottom button bar and the messenger's bottom strip, laid from pieces. The third bar
// is the storage's: it stands under the rows and around the category boxes, 57 pixels high.
constexpr SRowPieces kBasicRows[] = { { "basic_interface\\btnbar_", "3", 12, 57, 0x4C8C6A },
    { "basic_interface\\mesbtn_", "", 12, 20, 0x5C9C7A } };

void AddSampleBasicWindowPictures(CSampleFiles& files)
{
    AddRowPieces(files, kBasicRows);
    // The item description's box in its comparison look, beside the plain one's.
    AddBoxPieces(files, "basic_interface\\sysbox_comparison_", 0x5C9C7A, 0xE4EEE8);
    AddInterfaceBmp(files, "basic_interface\\statwin_bg.bmp", kStatusWidth, kStatusBodyHeight,
        samplepaint::LabelledPanel(kStatusWidth, kStatusBodyHeight, 0xDCE0EA, kStatusLabels));
    AddInterfaceBmp(files, "select_character_ver3\\img_info.bmp", kSelectInfoWidth, kSelectInfoHeight,
        samplepaint::LabelledPanel(kSelectInfoWidth, kSelectInfoHeight, 0xC8C0B0, kSelectInfoLabels));
    AddWindowPictures(files, kRoot);
    AddWindowPictures(files, kBasicInterface);
    AddWindowPictures(files, kBasicInterfaceVamelsystem);
    AddWindowPictures(files, kLoginInterface);
    AddWindowPictures(files, kSelectCharacterVer3);
    AddWindowPictures(files, kMakeCharacterVer2);
    AddMakeCharacterPictures(files);
    files.AddDisk("captcha/sample_captcha.bmp", CaptchaBitmap());
    AddWindowPictures(files, kMap);
    AddWindowPictures(files, kMinimap);
    AddSeekPartyMascots(files);
}
