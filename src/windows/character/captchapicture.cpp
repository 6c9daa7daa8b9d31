/*
 * Collects a compressed picture piece by piece and unpacks it once complete. Begin sets the
 * announced size, Add appends pieces in the order they arrive, and Inflate works only when the
 * received count equals that size. The key is merely kept alongside.
 */
#include "windows/character/captchapicture.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>

namespace {

// Each kind of dropped input is reported once per run.
void LogCaptchaOnce(bool& logged, const char* text)
{
    if (!logged) {
        logged = true;
        std::fprintf(stderr, "quenmark: captcha picture: %s\n", text);
    }
}

} // namespace

void CCaptchaPicture::Clear()
{
    m_key = {};
    m_buffer.clear();
    m_expected = 0;
    m_received = 0;
    m_begun = false;
}

// Restarting discards earlier pieces but leaves the key alone; only Clear resets that.
void CCaptchaPicture::Begin(std::uint16_t sizeBytes)
{
    m_buffer.assign(sizeBytes, 0);
    m_expected = sizeBytes;
    m_received = 0;
    m_begun = true;
}

bool CCaptchaPicture::Add(std::span<const std::uint8_t> piece)
{
    static bool loggedEarly = false;
    static bool loggedLong = false;
    static bool loggedPast = false;
    if (!m_begun) {
        LogCaptchaOnce(loggedEarly, "a piece before the picture began was dropped");
        return false;
    }
    if (piece.size() > kMaxPieceBytes) {
        LogCaptchaOnce(loggedLong, "a piece over 1024 bytes was dropped");
        return false;
    }
    // Received bytes never exceed the expected ones, so this subtraction cannot wrap.
    if (piece.size() > m_expected - m_received) {
        LogCaptchaOnce(loggedPast, "a piece past the announced size was dropped");
        return false;
    }
    std::copy(piece.begin(), piece.end(), m_buffer.begin() + std::ptrdiff_t(m_received));
    m_received += piece.size();
    // For 1500 bytes, a piece of 1024 gives false and the next of 476 gives true. An empty piece
    // after that gives false, so completion is reported once.
    return m_received == m_expected && m_expected != 0 && !piece.empty();
}

std::optional<std::vector<std::uint8_t>> CCaptchaPicture::Inflate() const
{
    static bool loggedLarge = false;
    std::vector<std::uint8_t> bitmap(kMaxBitmapBytes);
    uLongf size = uLongf(bitmap.size());
    // On entry size is the room available; on success zlib sets it to the bytes written, to which
    // the buffer is then cut.
    if (m_received != m_expected || m_expected == 0
        || uncompress(bitmap.data(), &size, m_buffer.data(), uLong(m_buffer.size())) != Z_OK) {
        LogCaptchaOnce(loggedLarge, "a picture that does not inflate into 39600 bytes is not shown");
        return std::nullopt;
    }
    bitmap.resize(size);
    return bitmap;
}
