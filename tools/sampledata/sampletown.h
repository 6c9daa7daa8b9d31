#pragma once

#include <cstdint>

class CSampleFiles;

// The sample town's shop: its keeper and the three items it sells, which the set's tables
// and pictures, the test server's "town_shop" scenario and the end-to-end test agree on.
struct SSampleTown {
    // The keeper stands three cells east and two north of the start cell.
    static constexpr unsigned kKeeperId = 110000100;
    static constexpr int kKeeperJob = 100;
    static constexpr int kKeeperDx = 3;
    static constexpr int kKeeperDy = 2;
    static constexpr int kMoney = 5000;
    static constexpr int kPotionId = 501;
    static constexpr int kPotionPrice = 50;
    static constexpr int kWeaponId = 1201;
    static constexpr int kWeaponPrice = 1200;
    // Worn in the right hand, where it shows weapon class 1.
    static constexpr int kWeaponLocation = 0x0002;
    static constexpr int kWeaponLook = 1;
    static constexpr int kHeadgearId = 2220;
    static constexpr int kHeadgearPrice = 800;
    // Worn on top of the head, where it shows accessory 7.
    static constexpr int kHeadgearLocation = 0x0100;
    static constexpr int kHeadgearLook = 7;
    // The flat colours of the three items' inventory icons.
    static constexpr std::uint32_t kPotionColour = 0xD02828;
    static constexpr std::uint32_t kWeaponColour = 0x28A0D0;
    static constexpr std::uint32_t kHeadgearColour = 0xE0B020;
};

// The inventory icons of the shop's items, and the pictures of the talk and shop windows: flat
// frames and captioned buttons in one colour per window family.
void AddSampleTown(CSampleFiles& files);
