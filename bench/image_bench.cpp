// Picture decoding speed in pixels per second: each format through the bitmap resource against
// its bare reference (memcpy of the pixel bytes for BMP and TGA; for JPEG and PNG the library
// call alone, run in turn with ours and printed as a `ratio` of speeds, goal at least 0.9 at
// 1024 x 1024), GIF LZW on an emblem and a large picture, and the per-frame update of many
// animated emblems.
#include "pairedratio.h"
#include "platform/imagedecode.h"
#include "resource/bitmapres.h"
#include "resource/gifres.h"
#include "support/bmpwriter.h"
#include "support/gifwriter.h"
#include "support/jpegwriter.h"
#include "support/pngwriter.h"
#include "support/tgawriter.h"

#include <benchmark/benchmark.h>
#include <png.h>
#include <turbojpeg.h>

#include <cstring>
#include <memory>
#include <random>

namespace {

// A photo-like picture: smooth gradients with some noise, so the codecs do real work.
std::vector<std::uint32_t> Picture(int side)
{
    std::mt19937 random(7);
    std::vector<std::uint32_t> pixels(std::size_t(side) * std::size_t(side));
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const std::uint32_t noise = random() % 16;
            pixels[std::size_t(y * side + x)] = 0xFF000000u | ((x * 255 / side + noise) & 0xFF) << 16
                | ((y * 255 / side) & 0xFF) << 8 | ((x + y + noise) & 0xFF);
        }
    }
    return pixels;
}

SPngPicture PngOf(int side, const std::vector<std::uint32_t>& pixels)
{
    SPngPicture picture { side, side, 6, 8, false, {}, {}, {} };
    for (int y = 0; y < side; ++y) {
        std::vector<std::uint8_t> row;
        for (int x = 0; x < side; ++x) {
            const std::uint32_t p = pixels[std::size_t(y * side + x)];
            row.insert(
                row.end(), { std::uint8_t(p >> 16), std::uint8_t(p >> 8), std::uint8_t(p), std::uint8_t(p >> 24) });
        }
        picture.rows.push_back(row);
    }
    return picture;
}

void Report(benchmark::State& state, int side)
{
    state.SetItemsProcessed(std::int64_t(state.iterations()) * side * side);
}

template <class TRes = CBitmapRes>
void DecodeThroughResource(benchmark::State& state, const char* name, const std::vector<std::uint8_t>& file, int side)
{
    TRes bitmap;
    for (auto _ : state) {
        if (!bitmap.LoadFromBuffer(name, file, false)) {
            state.SkipWithError("decode failed");
            return;
        }
        benchmark::DoNotOptimize(bitmap.Pixels());
    }
    Report(state, side);
}

void BM_Bmp(benchmark::State& state)
{
    const int side = int(state.range(0));
    DecodeThroughResource(state, "a.bmp", WriteBmp24(side, side, Picture(side)), side);
}

void BM_Tga(benchmark::State& state)
{
    const int side = int(state.range(0));
    DecodeThroughResource(state, "a.tga", WriteTga(side, side, 32, Picture(side)), side);
}

// What BMP and TGA are held against: copying the pixel bytes once.
void BM_MemcpyPixels(benchmark::State& state)
{
    const int side = int(state.range(0));
    std::vector<std::uint8_t> from(std::size_t(side) * side * 4, 1);
    std::vector<std::uint8_t> to(from.size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
    }
    Report(state, side);
}

// Our side of a paired run: one decode through the bitmap resource.
auto ResourceDecode(CBitmapRes& bitmap, const char* name, const std::vector<std::uint8_t>& file)
{
    return [&bitmap, name, &file] {
        const bool decoded = bitmap.LoadFromBuffer(name, file, false);
        benchmark::DoNotOptimize(bitmap.Pixels());
        return decoded;
    };
}

// Decoding through the bitmap resource in turn with the bare library call on the same file
// (pairedratio.h); the bare JPEG call keeps its decompressor and output rows between runs.
void BM_JpegOverBareLibrary(benchmark::State& state)
{
    const int side = int(state.range(0));
    const std::vector<std::uint8_t> file = WriteJpeg444(side, side, Picture(side));
    const int pitch = (3 * side + 3) & ~3;
    std::vector<std::uint8_t> rows(std::size_t(pitch) * std::size_t(side));
    tjhandle handle = tjInitDecompress();
    CBitmapRes bitmap;
    CPairedRatio::Run(state, ResourceDecode(bitmap, "a.jpg", file), [&] {
        tjDecompress2(handle, file.data(), file.size(), rows.data(), side, pitch, side, TJPF_BGR, 0);
        benchmark::DoNotOptimize(rows.data());
    });
    tjDestroy(handle);
    Report(state, side);
}

struct SPngBuffer {
    const std::vector<std::uint8_t>* file;
    std::size_t position;
};

// The bare PNG read: the file's own RGBA rows into one reused buffer, no transformations.
void ReadPngBare(const std::vector<std::uint8_t>& file, std::vector<png_bytep>& rows)
{
    SPngBuffer buffer { &file, 0 };
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_read_fn(png, &buffer, [](png_structp p, png_bytep out, png_size_t length) {
        auto* b = static_cast<SPngBuffer*>(png_get_io_ptr(p));
        std::memcpy(out, b->file->data() + b->position, length);
        b->position += length;
    });
    png_read_info(png, info);
    png_read_image(png, rows.data());
    png_destroy_read_struct(&png, &info, nullptr);
}

void BM_PngOverBareLibrary(benchmark::State& state)
{
    const int side = int(state.range(0));
    const std::vector<std::uint8_t> file = WritePng(PngOf(side, Picture(side)));
    std::vector<std::uint8_t> rgba(std::size_t(side) * side * 4);
    std::vector<png_bytep> rows(static_cast<std::size_t>(side));
    for (int y = 0; y < side; ++y) {
        rows[std::size_t(y)] = rgba.data() + std::size_t(y) * side * 4;
    }
    CBitmapRes bitmap;
    CPairedRatio::Run(state, ResourceDecode(bitmap, "a.png", file), [&] {
        ReadPngBare(file, rows);
        benchmark::DoNotOptimize(rgba.data());
    });
    Report(state, side);
}

void BM_GifEmblemTenFrames(benchmark::State& state)
{
    const std::vector<std::uint32_t> palette = { 0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x808080 };
    GifWriter writer(24, 24);
    writer.GlobalTable(palette);
    std::mt19937 random(3);
    for (int frame = 0; frame < 10; ++frame) {
        std::vector<std::uint8_t> indexes(576);
        for (std::size_t i = 0; i < indexes.size(); ++i) {
            indexes[i] = std::uint8_t((i / 24 + frame) % 6 == 0 ? random() % 6 : (i + frame) % 6);
        }
        writer.GraphicControl(10).Image(0, 0, 24, 24, indexes);
    }
    const std::vector<std::uint8_t> file = writer.Build();
    CGifRes gif;
    for (auto _ : state) {
        gif.LoadFromBuffer("a.gif", file, true);
        benchmark::DoNotOptimize(gif.Pixels());
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * 576 * 10);
}

void BM_GifLarge(benchmark::State& state)
{
    const int side = 512;
    std::vector<std::uint8_t> indexes(std::size_t(side) * side);
    std::mt19937 random(5);
    for (std::size_t i = 0; i < indexes.size(); ++i) {
        indexes[i] = std::uint8_t((i % side) / 8 + (random() % 4 == 0 ? random() % 16 : 0));
    }
    std::vector<std::uint32_t> palette(256);
    for (std::size_t i = 0; i < palette.size(); ++i) {
        palette[i] = std::uint32_t(i * 0x010101);
    }
    GifWriter writer(side, side);
    writer.GlobalTable(palette).Image(0, 0, side, side, indexes);
    DecodeThroughResource<CGifRes>(state, "a.gif", writer.Build(), side);
}

// The animated list's update: 500 emblems of two frames each, one update per frame of the
// program.
void BM_GifOnUpdate500(benchmark::State& state)
{
    GifWriter writer(24, 24);
    writer.GlobalTable({ 0, 0xFFFFFF });
    writer.GraphicControl(10).Image(0, 0, 24, 24, std::vector<std::uint8_t>(576, 0));
    writer.GraphicControl(10).Image(0, 0, 24, 24, std::vector<std::uint8_t>(576, 1));
    const std::vector<std::uint8_t> file = writer.Build();
    std::vector<std::unique_ptr<CGifRes>> emblems;
    for (int i = 0; i < 500; ++i) {
        emblems.push_back(std::make_unique<CGifRes>());
        emblems.back()->LoadFromBuffer("a.gif", file, true);
    }
    for (auto _ : state) {
        for (const auto& emblem : emblems) {
            emblem->OnUpdate();
        }
    }
}

} // namespace

BENCHMARK(BM_Bmp)->Arg(256)->Arg(1024);
BENCHMARK(BM_Tga)->Arg(256)->Arg(1024);
BENCHMARK(BM_MemcpyPixels)->Arg(256)->Arg(1024);
BENCHMARK(BM_JpegOverBareLibrary)->Arg(256)->Arg(1024)->UseManualTime()->MinTime(2.0);
BENCHMARK(BM_PngOverBareLibrary)->Arg(256)->Arg(1024)->UseManualTime()->MinTime(2.0);
BENCHMARK(BM_GifEmblemTenFrames);
BENCHMARK(BM_GifLarge);
BENCHMARK(BM_GifOnUpdate500);
BENCHMARK_MAIN();
