// Seeds of the picture, sound and video targets: every PNG colour type, low and high bit
// depths, a palette with transparency, an interlaced picture, JPEG files with and without chroma
// subsampling; plain, IMA and MS ADPCM WAV files, and MPEG audio bare and inside a WAV file;
// short clips with and without a sound track.
#include "fuzz_seeds_media.h"

#include "platform/imageencode.h"
#include "samplevideo.h"
#include "support/jpegwriter.h"
#include "support/libavclipwriter.h"
#include "support/pngwriter.h"
#include "support/wavewriter.h"

#include <fstream>
#include <string>

namespace {

void WriteSeed(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A picture of the colour type and depth whose rows count up byte by byte.
SPngPicture CountingPng(int colourType, int bitDepth, std::size_t rowBytes)
{
    SPngPicture picture;
    picture.width = 5;
    picture.height = 4;
    picture.colourType = colourType;
    picture.bitDepth = bitDepth;
    for (int y = 0; y < picture.height; ++y) {
        std::vector<std::uint8_t> row(rowBytes);
        for (std::size_t x = 0; x < row.size(); ++x) {
            row[x] = static_cast<std::uint8_t>(y * 37 + int(x) * 11);
        }
        picture.rows.push_back(row);
    }
    return picture;
}

} // namespace

void WriteImageSeeds(const std::filesystem::path& root)
{
    const std::filesystem::path folder = root / "image";
    std::filesystem::create_directories(folder);
    WriteSeed(folder / "grey1", WritePng(CountingPng(0, 1, 1)));
    WriteSeed(folder / "grey16", WritePng(CountingPng(0, 16, 10)));
    WriteSeed(folder / "rgb8", WritePng(CountingPng(2, 8, 15)));
    WriteSeed(folder / "greyalpha8", WritePng(CountingPng(4, 8, 10)));
    SPngPicture rgba = CountingPng(6, 8, 20);
    rgba.interlaced = true;
    WriteSeed(folder / "rgba8interlaced", WritePng(rgba));
    SPngPicture palette = CountingPng(3, 4, 3);
    palette.palette = { { 255, 0, 0 }, { 0, 255, 0 }, { 0, 0, 255 }, { 9, 9, 9 } };
    palette.transparency = { 0, 128 };
    for (auto& row : palette.rows) {
        for (auto& pair : row) {
            pair &= 0x33;
        }
    }
    WriteSeed(folder / "palette4", WritePng(palette));

    std::vector<std::uint32_t> pixels(16 * 8);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        pixels[i] = static_cast<std::uint32_t>(i * 0x010305u);
    }
    WriteSeed(folder / "jpeg444", WriteJpeg444(16, 8, pixels));
    std::vector<std::uint8_t> jpeg420;
    plat::EncodeJpeg(pixels.data(), 16, 8, 16 * 4, jpeg420);
    WriteSeed(folder / "jpeg420", jpeg420);
}

void WriteSoundSeeds(const std::filesystem::path& root)
{
    const std::filesystem::path folder = root / "sound";
    std::filesystem::create_directories(folder);
    WriteSeed(folder / "pcm", PcmWaveFile(4));
    WriteSeed(folder / "imaadpcm", ImaAdpcmWaveFile(2, -300, 20, { 0x17, 0x9C }));
    WriteSeed(folder / "mp3", Mp3SilenceFrames(2));
    WriteSeed(folder / "mp3wave", MakeWaveFile(0x55, 1, 44100, 16000, 1, 0, { 0, 0 }, Mp3SilenceFrames(2)));
    // MS ADPCM, mono, one block of 256 bytes: the block size, 500 samples a block, and the
    // seven standard coefficient pairs.
    const std::vector<std::uint8_t> coefficients = { 32, 0, 0xF4, 0x01, 7, 0, 0, 1, 0, 0, 0, 2, 0, 0xFF, 0, 0, 0, 0,
        192, 0, 64, 0, 240, 0, 0, 0, 0xCC, 1, 0x30, 0xFF, 0x88, 1, 0x18, 0xFF };
    std::vector<std::uint8_t> block(256, 0x35);
    block[0] = 1;
    block[1] = 16;
    block[2] = 0;
    WriteSeed(folder / "msadpcm", MakeWaveFile(2, 1, 8000, 4096, 256, 4, coefficients, block));
}

void WriteVideoSeeds(const std::filesystem::path& root)
{
    const std::filesystem::path folder = root / "video";
    std::filesystem::create_directories(folder);
    WriteSeed(folder / "sample_screen", MakeSampleClip());
    WriteSeed(folder / "silent", WriteLibavClip(SLibavClip { .frames = 3 }));
    WriteSeed(folder / "tone", WriteLibavClip(SLibavClip { .frames = 3, .soundRateHz = 8000, .soundChannels = 2 }));
}
