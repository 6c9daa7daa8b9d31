/*
 * Encodes a picture in memory as a PNG by driving libpng, with a write callback that gathers the
 * output in a byte vector instead of a file. Header, palette and transparency are set first and
 * written ahead of the rows. A libpng error raised during those steps ends in an empty vector.
 */
#include "support/pngwriter.h"

#include <png.h>

namespace {

void AppendToVector(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void NoFlush(png_structp)
{
}

} // namespace

std::vector<std::uint8_t> WritePng(const SPngPicture& picture, EPngEffort effort)
{
    std::vector<std::uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::vector<png_color> palette;
    for (const auto& entry : picture.palette) {
        palette.push_back(png_color { entry[0], entry[1], entry[2] });
    }
    std::vector<png_bytep> rows;
    for (const auto& row : picture.rows) {
        rows.push_back(const_cast<png_bytep>(row.data()));
    }
    // libpng reports errors by jumping back here, so the vectors are built above this point and
    // the jump skips no destructor.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, &AppendToVector, &NoFlush);
    if (effort == EPngEffort::Quickest) {
        png_set_compression_level(png, 1);
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    }
    png_set_IHDR(png, info, png_uint_32(picture.width), png_uint_32(picture.height), picture.bitDepth, picture.colourType,
        picture.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
        PNG_FILTER_TYPE_DEFAULT);
    // PLTE and tRNS must be set before png_write_info, which writes them out ahead of the image
    // data.
    if (!palette.empty()) {
        png_set_PLTE(png, info, palette.data(), int(palette.size()));
    }
    if (!picture.transparency.empty()) {
        png_set_tRNS(png, info, picture.transparency.data(), int(picture.transparency.size()), nullptr);
    }
    png_write_info(png, info);
    // Reads `height` row pointers, so `rows` must hold at least that many full rows.
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}
