#pragma once

#include "samplepaint.h"

#include <cstdint>
#include <span>
#include <string>

class CSampleFiles;

// One picture of a window, below the interface folder: a flat frame in its window family's
// colour with a readable caption. Sizes follow how the windows place them: backgrounds as a
// window, buttons and tabs as a caption fits, edge pieces and marks small.
struct SWindowPicture {
    const char* name;
    int width;
    int height;
    std::uint32_t colour;
    const char* caption; // empty: a plain panel
};

// A bitmap below the interface folder, drawn by the caller.
void AddInterfaceBmp(
    CSampleFiles& files, const std::string& name, int width, int height, const samplepaint::Pixels& pixels);

// The three pieces of a row that a window draws from a left end, a middle repeated and a
// right end: "<prefix>left<suffix>.bmp", "<prefix>mid<suffix>.bmp" and
// "<prefix>right<suffix>.bmp" below the interface folder, joining without seams.
struct SRowPieces {
    const char* prefix;
    const char* suffix;
    int width;
    int height;
    std::uint32_t colour;
    int midWidth = 0; // where the window steps the middle piece by less than the ends' width
};
void AddRowPieces(CSampleFiles& files, std::span<const SRowPieces> rows);

// The same for a column that a window draws from a top end, a middle repeated downwards and a
// bottom end: "<prefix>up.bmp", "<prefix>mid.bmp" and "<prefix>down.bmp", `height` pixels
// each.
struct SColumnPieces {
    const char* prefix;
    int width;
    int height;
    std::uint32_t colour;
};
void AddColumnPieces(CSampleFiles& files, std::span<const SColumnPieces> columns);

// A box that a window lays from 14-pixel pieces below the interface folder: "<prefix>lu.bmp",
// "ru", "ld" and "rd" at the corners, "mu" and "md" laid side by side along the top and bottom
// edges, "lm" and "rm" laid one under another down the sides, all in `colour`, and "bg" laid
// in rows and columns over the inside, one flat `insideColour`.
void AddBoxPieces(CSampleFiles& files, const std::string& prefix, std::uint32_t colour, std::uint32_t insideColour);

// A picture taller than two caption strips is a window background: its caption goes into a
// strip along the top. A lower one with a caption is a button with the caption in its middle.
// A name ending in ".tga" is written as a Targa picture, any other as a bitmap.
void AddWindowPicture(CSampleFiles& files, const std::string& name, const SWindowPicture& picture);
void AddWindowPictures(CSampleFiles& files, std::span<const SWindowPicture> pictures);

// The pictures of the frame windows in the sample map that the other picture groups do not
// give: the basic interface (status, equipment, options, messenger, chat pieces), the login
// and character screens' extra buttons, and the map marks.
void AddSampleBasicWindowPictures(CSampleFiles& files);
// The pictures of the shop windows: the cash shop, the style shop, the bank, the crafting and
// refining windows, the roulette, the equipment preview and the attendance check.
void AddSampleShopWindowPictures(CSampleFiles& files);
// The pictures of the menu windows: achievements, the battle field queue, the guild helper,
// the hot key guide, the navigation, the private airship, the quest list, the party, the
// replay, the picture sharing and the quest menu icons.
void AddSampleMenuWindowPictures(CSampleFiles& files);
// The pictures of the item, trade and skill windows that the other groups do not give: the
// inventory's locked favourites, the cart's weight icon, the pet evolution's pets and the
// companion skills' icons and highlighted title bar.
void AddSampleItemWindowPictures(CSampleFiles& files);
// The pictures the toolkit's controls draw by names of their own (the small button, radio and
// tab strips, the boards' and balloons' marks, the slots' marks, the bars' pieces, the combo
// boxes' buttons and lists, a picture menu), at the sizes their windows give them.
void AddSampleControlPictures(CSampleFiles& files);
