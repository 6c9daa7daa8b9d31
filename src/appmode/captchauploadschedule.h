#pragma once

#include "appbase/schedule.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

// Uploads a captcha image to the server, one chunk per tick once it is first due. Made by the
// packet handler that answers the server's request, from the captcha window's image. It never
// calls the base Run, so after its first due time it runs on every tick; the run that sends
// the last chunk ends it. Owned by the scheduler; main thread only.
//
// Each chunk is one packet, little-endian: u16 id 0x0A54, u16 total length (chunk + 8), the
// 4-byte upload id of the request, then the chunk's bytes (at most 1024).
class CCaptchaUploadSchedule : public CSchedule {
public:
    static constexpr std::uint16_t kPacketId = 0x0A54;
    static constexpr std::size_t kChunkBytes = 1024;
    static constexpr std::size_t kHeaderBytes = 8;
    using UploadId = std::array<std::uint8_t, 4>;

    // A copy of the first `length` bytes of `image`; null when `length` is negative or more
    // than the image holds. A length of 0 sends nothing and ends on its first run.
    static std::unique_ptr<CCaptchaUploadSchedule> Create(
        std::int64_t nowSec, const UploadId& uploadId, int length, std::span<const std::uint8_t> image);

    void Run(std::int64_t nowSec) override;

private:
    CCaptchaUploadSchedule(std::int64_t nowSec, const UploadId& uploadId, std::span<const std::uint8_t> data);

    std::vector<std::uint8_t> m_data;
    UploadId m_uploadId;
    std::size_t m_position = 0;
};
