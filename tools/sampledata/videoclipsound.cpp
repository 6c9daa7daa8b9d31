#include "videoclipsound.h"

#include "support/lsbbitwriter.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace {

// Upper edges of the ear's critical bands in Hz; the decoder reads a quantiser byte for each
// band that starts below half the sample rate.
constexpr std::uint32_t kCriticalBandEdgesHz[] = { 100, 200, 300, 400, 510, 630, 770, 920, 1080, 1270, 1480, 1720, 2000,
    2320, 2700, 3150, 3700, 4400, 5300, 6400, 7700, 9500, 12000, 15500, 24500 };
constexpr std::uint32_t kMostBands = 25;
// Quantiser i is exp(i * kQuantiserStep) coefficient units, for i below kQuantiserCount.
constexpr double kQuantiserStep = 0.15289164787221953823;
constexpr int kQuantiserCount = 96;
// Widest magnitude of a coefficient: 15 bits.
constexpr long kLargestLevel = 32767;
// Coefficients come in groups of 8; a run of zero groups takes one of these lengths (in
// groups), named by its 4-bit index.
constexpr std::uint32_t kZeroRunGroups[16] = { 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14, 15, 16, 32, 64 };
constexpr std::uint32_t kGroup = 8;

// A float as the format stores the first two coefficients: a 5-bit exponent e, a 23-bit
// mantissa m (the value is m * 2^(e - 23)) and a sign bit.
void PutCoefficientFloat(LsbBitWriter& bits, double value)
{
    const double magnitude = std::fabs(value);
    for (std::uint32_t exponent = 0; exponent < 32; ++exponent) {
        const double mantissa = std::round(std::ldexp(magnitude, 23 - int(exponent)));
        if (mantissa < double(1u << 23)) {
            bits.Put(exponent, 5);
            bits.Put(std::uint32_t(mantissa), 23);
            bits.Put(value < 0 && mantissa > 0 ? 1 : 0, 1);
            return;
        }
    }
    throw std::range_error("a video clip sound coefficient is too large for its float");
}

} // namespace

CVideoClipSound::CVideoClipSound(std::uint32_t sampleRate)
    : m_sampleRate(sampleRate)
{
    if (sampleRate == 0 || sampleRate > 65535) {
        throw std::invalid_argument("a video clip sound rate must be 1 to 65535 Hz");
    }
    m_transformSamples = sampleRate < 22050 ? 512 : sampleRate < 44100 ? 1024 : 2048;
    const std::uint32_t halfRate = (sampleRate + 1) / 2;
    m_bandCount = 1;
    while (m_bandCount < kMostBands && halfRate > kCriticalBandEdgesHz[m_bandCount - 1]) {
        ++m_bandCount;
    }
    m_cos.resize(m_transformSamples);
    m_sin.resize(m_transformSamples);
    for (std::uint32_t n = 0; n < m_transformSamples; ++n) {
        const double angle = 2 * std::numbers::pi * n / m_transformSamples;
        m_cos[n] = std::cos(angle);
        m_sin[n] = std::sin(angle);
    }
}

void CVideoClipSound::WriteBlock(LsbBitWriter& bits, std::span<const float> samples, std::size_t first) const
{
    const std::uint32_t size = m_transformSamples;
    std::vector<double> input(size, 0.0);
    if (first < samples.size()) {
        const std::size_t count = std::min<std::size_t>(size, samples.size() - first);
        std::copy_n(samples.begin() + std::ptrdiff_t(first), count, input.begin());
    }

    // The decoder's inverse transform makes x[n] = c0 / 2 + c1 / 2 * (-1)^n + the sum over bins
    // k of (c[2k] cos + c[2k+1] sin)(2 pi k n / size), and scales every coefficient by one
    // unit of 2 / (sqrt(size) * 32768); these are the coefficients in units.
    const double unit = 2.0 / (std::sqrt(double(size)) * 32768.0);
    const double toUnits = 2.0 / size / unit;
    std::vector<double> coefficients(size, 0.0);
    if (std::any_of(input.begin(), input.end(), [](double x) { return x != 0; })) {
        for (std::uint32_t n = 0; n < size; ++n) {
            coefficients[0] += input[n];
            coefficients[1] += n % 2 == 0 ? input[n] : -input[n];
        }
        for (std::uint32_t k = 1; k < size / 2; ++k) {
            double re = 0;
            double im = 0;
            for (std::uint32_t n = 0, angle = 0; n < size; ++n, angle = (angle + k) % size) {
                re += input[n] * m_cos[angle];
                im += input[n] * m_sin[angle];
            }
            coefficients[2 * k] = re;
            coefficients[2 * k + 1] = im;
        }
        for (double& c : coefficients) {
            c *= toUnits;
        }
    }

    // One quantiser for every band: the finest that keeps the loudest coefficient in 15 bits.
    double loudest = 0;
    for (std::uint32_t i = 2; i < size; ++i) {
        loudest = std::max(loudest, std::fabs(coefficients[i]));
    }
    int quantiser = 0;
    while (std::lround(loudest / std::exp(quantiser * kQuantiserStep)) > kLargestLevel) {
        if (++quantiser == kQuantiserCount) {
            throw std::range_error("a video clip sound block is too loud for its quantisers");
        }
    }
    const double step = std::exp(quantiser * kQuantiserStep);
    std::vector<long> levels(size, 0);
    for (std::uint32_t i = 2; i < size; ++i) {
        levels[i] = std::lround(coefficients[i] / step);
    }

    PutCoefficientFloat(bits, coefficients[0]);
    PutCoefficientFloat(bits, coefficients[1]);
    for (std::uint32_t band = 0; band < m_bandCount; ++band) {
        bits.Put(std::uint32_t(quantiser), 8);
    }
    const auto zeroUpTo = [&](std::uint32_t from, std::uint32_t to) {
        return std::all_of(levels.begin() + from, levels.begin() + std::min(to, size), [](long l) { return l == 0; });
    };
    for (std::uint32_t i = 2; i < size;) {
        if (zeroUpTo(i, i + kGroup)) {
            // The longest run of zero groups, or one group (no run) when none fits.
            int run = 15;
            while (run >= 0 && !zeroUpTo(i, i + kZeroRunGroups[run] * kGroup)) {
                --run;
            }
            bits.Put(run >= 0 ? 1 : 0, 1);
            if (run >= 0) {
                bits.Put(std::uint32_t(run), 4);
            }
            bits.Put(0, 4);
            i = std::min(i + (run >= 0 ? kZeroRunGroups[run] : 1) * kGroup, size);
            continue;
        }
        const std::uint32_t end = std::min(i + kGroup, size);
        long widest = 0;
        for (std::uint32_t j = i; j < end; ++j) {
            widest = std::max(widest, std::labs(levels[j]));
        }
        const int width = int(std::bit_width(std::uint32_t(widest)));
        bits.Put(0, 1);
        bits.Put(std::uint32_t(width), 4);
        for (; i < end; ++i) {
            bits.Put(std::uint32_t(std::labs(levels[i])), width);
            if (levels[i] != 0) {
                bits.Put(levels[i] < 0 ? 1 : 0, 1);
            }
        }
    }
    bits.PadTo(32);
}
