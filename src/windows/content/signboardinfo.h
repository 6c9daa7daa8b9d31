#pragma once

#include <cstdint>
#include <string>

// One sign board of the game data's list: where it stands, what it shows. The texts are
// copies of the script's answers.
struct SSignBoardInfo {
    // The kinds a board can be; any other kind the script gives becomes a picture board.
    static constexpr std::int32_t kPicture = 1;
    static constexpr std::int32_t kSprite = 2;
    static constexpr std::int32_t kText = 3;

    std::int32_t cellX = 0;
    std::int32_t cellY = 0;
    // Height above the ground: the script's value minus 3.
    std::int32_t height = 0;
    // Without the ".rsw" ending.
    std::string mapName;
    std::int32_t kind = kPicture;
    // Text boards: the caption line.
    std::string caption;
    // Picture boards: the bitmap; sprites: the sprite's base name; text boards: the icon.
    std::string imageName;
    // Text boards: "red,green,blue" in decimal, or "#RRGGBB".
    std::string colorText;
};
