/*
 * Paints flat interface pictures from small descriptions and stores them in the archive below one
 * folder. Window pictures go through AddWindowPicture, which picks the look from caption and
 * height and the file format from the name. Row, column and box pieces are painted with flags for
 * their outer edges and go through AddInterfaceBmp, which writes bitmaps only.
 */
#include "samplewindowpictures.h"

#include "nlib/sourcecharset.h"
#include "samplefiles.h"
#include "samplepaint.h"
#include "support/bmpwriter.h"
#include "support/tgawriter.h"

#include <algorithm>
#include <string_view>
#include <tuple>
#include <utility>

namespace {

constexpr const char* kInterfaceFolder = "data\\texture\\유저인터페이스\\";
constexpr int kCaptionStrip = 16;
constexpr int kBoxPiece = 14;

// A window background: a flat panel under a lighter strip that names the window.
samplepaint::Pixels CaptionedFrame(int width, int height, std::uint32_t colour, std::string_view caption)
{
    samplepaint::Pixels pixels = samplepaint::Panel(width, height, colour);
    // The lighter shade is a plain sum over the packed colour: 0xA07848 becomes 0xC09868. A
    // channel above 0xDF would carry into its neighbour, so window colours must stay at or below
    // that.
    const samplepaint::Pixels strip = samplepaint::CaptionedButton(width, kCaptionStrip, colour + 0x202020, caption);
    // The strip is as wide as the panel, so its pixels replace the panel's first 16 rows exactly.
    // The panel must be at least that high or the copy runs past its end; Paint calls this only
    // for heights above 32.
    std::copy(strip.begin(), strip.end(), pixels.begin());
    return pixels;
}

samplepaint::Pixels Paint(const SWindowPicture& picture)
{
    // A plain panel needs an empty string here, not a null pointer, which a string_view cannot be
    // built from.
    const std::string_view caption = picture.caption;
    if (caption.empty()) {
        return samplepaint::Panel(picture.width, picture.height, picture.colour);
    }
    // A picture exactly 32 pixels high still counts as a button; 33 is the first window
    // background.
    if (picture.height > 2 * kCaptionStrip) {
        return CaptionedFrame(picture.width, picture.height, picture.colour, caption);
    }
    return samplepaint::CaptionedButton(picture.width, picture.height, picture.colour, caption);
}

} // namespace

void AddWindowPicture(CSampleFiles& files, const std::string& name, const SWindowPicture& picture)
{
    const samplepaint::Pixels pixels = Paint(picture);
    // The file goes under the name argument and picture.name is not read here. The ending is
    // compared case by case, so ".TGA" would be written as a bitmap.
    files.AddArchive(kInterfaceFolder + name,
        name.ends_with(".tga") ? WriteTga(picture.width, picture.height, 32, pixels)
                               : WriteBmp24(picture.width, picture.height, pixels));
}

void AddInterfaceBmp(CSampleFiles& files, const std::string& name, int width, int height, const samplepaint::Pixels& pixels)
{
    files.AddArchive(kInterfaceFolder + name, WriteBmp24(width, height, pixels));
}

void AddRowPieces(CSampleFiles& files, std::span<const SRowPieces> rows)
{
    for (const SRowPieces& row : rows) {
        for (const auto& [part, leftEdge, rightEdge] :
            { std::tuple { "left", true, false }, std::tuple { "mid", false, false }, std::tuple { "right", false, true } }) {
            // The suffix goes between the part and the extension: prefix
            // "basic_interface\\btnbar_" with suffix "2" gives "btnbar_left2.bmp",
            // "btnbar_mid2.bmp" and "btnbar_right2.bmp".
            const std::string name = std::string(row.prefix) + part + row.suffix + ".bmp";
            // Only the middle piece can differ in width, and a midWidth of 0 keeps it as wide as
            // the ends.
            const int width = row.midWidth != 0 && !leftEdge && !rightEdge ? row.midWidth : row.width;
            AddInterfaceBmp(
                files, name, width, row.height, samplepaint::Piece(width, row.height, row.colour, leftEdge, rightEdge));
        }
    }
}

void AddColumnPieces(CSampleFiles& files, std::span<const SColumnPieces> columns)
{
    for (const SColumnPieces& column : columns) {
        // Only the end pieces get an edge, so the middle can repeat without a line at each joint.
        for (const auto& [part, topEdge, bottomEdge] : { std::tuple { "up", true, false },
                 std::tuple { "mid", false, false }, std::tuple { "down", false, true } }) {
            AddInterfaceBmp(files, std::string(column.prefix) + part + ".bmp", column.width, column.height,
                samplepaint::Strip(column.width, column.height, column.colour, topEdge, bottomEdge));
        }
    }
}

void AddWindowPictures(CSampleFiles& files, std::span<const SWindowPicture> pictures)
{
    for (const SWindowPicture& picture : pictures) {
        AddWindowPicture(files, picture.name, picture);
    }
}

void AddBoxPieces(CSampleFiles& files, const std::string& prefix, std::uint32_t colour, std::uint32_t insideColour)
{
    AddInterfaceBmp(files, prefix + "bg.bmp", kBoxPiece, kBoxPiece,
        samplepaint::FlatPiece(kBoxPiece, kBoxPiece, insideColour, samplepaint::SEdges {}));
    for (const auto& [corner, right, bottom] : { std::tuple { "lu", false, false }, std::tuple { "ru", true, false },
             std::tuple { "ld", false, true }, std::tuple { "rd", true, true } }) {
        AddInterfaceBmp(files, prefix + corner + ".bmp", kBoxPiece, kBoxPiece,
            samplepaint::BoxCorner(kBoxPiece, colour, right, bottom));
    }
    // Opposite sides share the same flags, so "mu" and "md" are identical pictures under two
    // names, and so are "lm" and "rm".
    for (const auto& [edge, edges] : { std::pair { "mu", samplepaint::SEdges { true, true, false, false } },
             std::pair { "md", samplepaint::SEdges { true, true, false, false } },
             std::pair { "lm", samplepaint::SEdges { false, false, true, true } },
             std::pair { "rm", samplepaint::SEdges { false, false, true, true } } }) {
        AddInterfaceBmp(files, prefix + edge + ".bmp", kBoxPiece, kBoxPiece,
            samplepaint::FlatPiece(kBoxPiece, kBoxPiece, colour, edges));
    }
}
