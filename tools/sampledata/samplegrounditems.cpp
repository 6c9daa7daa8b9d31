/*
 * Draws each sample item as a small canvas of palette indexes and stores it as a sprite with an
 * action file of the same name. The drawing functions pick only roles such as body, highlight and
 * shade; AddGroundItem outlines and scales the canvas, then builds a palette that derives the
 * body, light and dark colours from one item colour. Details are painted after the shapes they lie
 * on, so the order of calls within a drawing matters.
 */
#include "samplegrounditems.h"

#include "samplecanvas.h"
#include "samplefiles.h"
#include "sampletown.h"
#include "support/actwriter.h"
#include "support/sprwriter.h"

#include <algorithm>
#include <string>

namespace {

constexpr std::uint16_t kSprVersion = 0x201;
constexpr std::uint16_t kActVersion = 0x205;

// Palette indexes; 0 is the transparent index. The item's own colour is the one its icon
// shows, so that a person knows the thing on the ground from the inventory.
enum : std::uint8_t { kClear, kOutline, kItem, kLight, kDark, kWood };

SCanvas Potion()
{
    SCanvas canvas(12, 14);
    canvas.Ellipse(6, 9, 5, 4, kItem);
    canvas.Fill(4, 2, 8, 6, kItem);
    canvas.Fill(4, 0, 8, 2, kWood);
    canvas.Fill(3, 7, 5, 9, kLight);
    return canvas;
}

SCanvas Knife()
{
    SCanvas canvas(14, 14);
    canvas.Line(2, 11, 5, 8, 2, kWood);
    canvas.Line(5, 8, 12, 1, 2, kItem);
    canvas.Line(6, 8, 12, 2, 1, kLight);
    // The guard crosses the knife at (5, 8), the midpoint of this line, where the handle ends and
    // the blade begins.
    canvas.Line(3, 6, 7, 10, 1, kDark);
    return canvas;
}

SCanvas Hat()
{
    SCanvas canvas(16, 10);
    canvas.Fill(4, 1, 12, 6, kItem);
    canvas.Fill(4, 5, 12, 6, kDark);
    canvas.Ellipse(8, 7, 7, 2, kItem);
    return canvas;
}

SCanvas Apple()
{
    SCanvas canvas(12, 12);
    canvas.Ellipse(6, 7, 5, 4, kItem);
    canvas.Fill(3, 5, 5, 7, kLight);
    canvas.Line(6, 0, 6, 3, 1, kWood);
    canvas.Fill(7, 1, 10, 3, kDark);
    return canvas;
}

SCanvas Herb()
{
    SCanvas canvas(14, 12);
    canvas.Ellipse(4, 6, 3, 2, kItem);
    canvas.Ellipse(10, 6, 3, 2, kItem);
    canvas.Ellipse(7, 3, 2, 3, kLight);
    canvas.Line(7, 6, 7, 11, 1, kDark);
    return canvas;
}

SCanvas Card()
{
    SCanvas canvas(10, 14);
    canvas.Fill(0, 0, 10, 14, kItem);
    canvas.Fill(2, 2, 8, 8, kLight);
    canvas.Fill(2, 10, 8, 12, kDark);
    return canvas;
}

SCanvas Book()
{
    SCanvas canvas(14, 12);
    canvas.Fill(1, 1, 13, 11, kItem);
    canvas.Fill(6, 1, 8, 11, kDark);
    canvas.Fill(2, 2, 5, 4, kLight);
    return canvas;
}

SCanvas Ticket()
{
    SCanvas canvas(14, 10);
    canvas.Fill(1, 2, 13, 8, kItem);
    canvas.Fill(4, 3, 5, 7, kDark);
    canvas.Fill(9, 3, 10, 7, kLight);
    return canvas;
}

SCanvas GiftBox()
{
    SCanvas canvas(12, 12);
    canvas.Fill(1, 4, 11, 11, kItem);
    canvas.Fill(5, 4, 7, 11, kLight);
    canvas.Ellipse(4, 2, 2, 1, kLight);
    canvas.Ellipse(8, 2, 2, 1, kLight);
    return canvas;
}

SCanvas Wings()
{
    SCanvas canvas(16, 10);
    canvas.Ellipse(4, 5, 4, 3, kItem);
    canvas.Ellipse(12, 5, 4, 3, kItem);
    canvas.Line(2, 5, 6, 4, 1, kLight);
    // Mirrors the line above about x 8, the middle of the 16-wide canvas: x 2 and 6 become 14 and
    // 10.
    canvas.Line(10, 4, 14, 5, 1, kLight);
    return canvas;
}

SCanvas Bell()
{
    SCanvas canvas(12, 12);
    canvas.Ellipse(6, 6, 4, 4, kItem);
    canvas.Fill(2, 7, 11, 10, kItem);
    canvas.Fill(5, 10, 8, 12, kDark);
    canvas.Fill(4, 4, 5, 6, kLight);
    return canvas;
}

SCanvas Scroll()
{
    SCanvas canvas(14, 10);
    canvas.Fill(2, 2, 12, 8, kItem);
    // The rods run from y 1 to 9, past the paper's 2 to 8 at both ends, and are painted over its
    // sides.
    canvas.Fill(1, 1, 3, 9, kWood);
    canvas.Fill(11, 1, 13, 9, kWood);
    canvas.Line(4, 4, 9, 4, 1, kDark);
    return canvas;
}

void AddGroundItem(CSampleFiles& files, const std::string& name, std::uint32_t colour, SCanvas drawing)
{
    // Outlined before scaling, so that the outline goes through Scaled with the rest. `drawing` is
    // this function's own copy.
    drawing.Outline(kOutline);
    const SCanvas picture = Scaled(drawing);
    // Takes one 8-bit channel of 0xRRGGBB and shifts it by `delta`, held to 0..255 so that it
    // cannot wrap in the byte. For the apple's 0x40B040 (64, 176, 64) the light shade is (154,
    // 255, 154), its green cut from 266, and the dark one is (0, 96, 0), its red and blue raised
    // from -16.
    const auto channel = [colour](int shift, int delta) {
        return static_cast<std::uint8_t>(std::clamp(static_cast<int>(colour >> shift & 0xFF) + delta, 0, 255));
    };
    SprWriter spr(kSprVersion);
    spr.SetPaletteEntry(kClear, 255, 0, 255);
    spr.SetPaletteEntry(kOutline, 24, 20, 18);
    spr.SetPaletteEntry(kItem, channel(16, 0), channel(8, 0), channel(0, 0));
    spr.SetPaletteEntry(kLight, channel(16, 90), channel(8, 90), channel(0, 90));
    spr.SetPaletteEntry(kDark, channel(16, -80), channel(8, -80), channel(0, -80));
    spr.SetPaletteEntry(kWood, 120, 80, 40);
    spr.AddPaletteImage(picture.width, picture.height, picture.indexes);
    // It lies on its cell, its picture's centre on the item's point.
    ActWriter act(kActVersion);
    // One action with a single motion: the item lies still.
    act.AddAction({ CanvasMotion(0, picture, 0, 0, { 0, 0, 0 }) });
    const std::string stem = "data\\sprite\\아이템\\" + name;
    files.AddArchive(stem + ".spr", spr.Build());
    files.AddArchive(stem + ".act", act.Build());
}

} // namespace

void AddSampleGroundItems(CSampleFiles& files)
{
    using T = SSampleTown;
    // These three colours come from SSampleTown, so a change there reaches the ground pictures
    // too; the ones below are literals, which have to be kept in step with the icons by hand.
    AddGroundItem(files, "sample_potion", T::kPotionColour, Potion());
    AddGroundItem(files, "sample_knife", T::kWeaponColour, Knife());
    AddGroundItem(files, "sample_hat", T::kHeadgearColour, Hat());
    // The colours of their icons among the social windows' pictures.
    AddGroundItem(files, "sample_apple", 0x40B040, Apple());
    AddGroundItem(files, "sample_herb", 0x60A0E0, Herb());
    // The same value as kCardColour in sampledialogs.cpp, which paints this card's icon.
    AddGroundItem(files, "sample_card", 0xB06A2C, Card());
    AddGroundItem(files, "sample_book", 0x8A5A3A, Book());
    // The cash shop's goods, in the colours of their icons among the shop's pictures.
    AddGroundItem(files, "sample_ticket", 0xC0A060, Ticket());
    AddGroundItem(files, "sample_giftbox", 0xC06080, GiftBox());
    AddGroundItem(files, "sample_wings", 0xE0E0F0, Wings());
    AddGroundItem(files, "sample_bell", 0xE0C040, Bell());
    AddGroundItem(files, "sample_scroll", 0xD0C0A0, Scroll());
}
