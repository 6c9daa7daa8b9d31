/*
 * Cuts a private copy of an image into packets and sends one on each run. Create checks the length
 * and copies the bytes; Run then moves a position through them and turns the schedule inactive
 * once it reaches the end.
 */
#include "appmode/captchauploadschedule.h"

#include "appmode/schedulehooks.h"

#include <algorithm>

std::unique_ptr<CCaptchaUploadSchedule> CCaptchaUploadSchedule::Create(
    std::int64_t nowSec, const UploadId& uploadId, int length, std::span<const std::uint8_t> image)
{
    // The sign is tested first, because a negative length would become a huge value in the cast.
    if (length < 0 || static_cast<std::size_t>(length) > image.size()) {
        return nullptr;
    }
    return std::unique_ptr<CCaptchaUploadSchedule>(
        new CCaptchaUploadSchedule(nowSec, uploadId, image.first(static_cast<std::size_t>(length))));
}

CCaptchaUploadSchedule::CCaptchaUploadSchedule(
    std::int64_t nowSec, const UploadId& uploadId, std::span<const std::uint8_t> data)
    : CSchedule(g_schedulerIdAlocator.NextId(), nowSec, 1, REPEAT_INTERVAL)
    , m_data(data.begin(), data.end())
    , m_uploadId(uploadId)
{
}

void CCaptchaUploadSchedule::Run(std::int64_t)
{
    if (m_position == m_data.size()) {
        SetActive(false);
        return;
    }
    const std::size_t chunk = std::min(m_data.size() - m_position, kChunkBytes);
    // The length field counts the header too: 2500 bytes go out as chunks of 1024, 1024 and 452,
    // with totals of 1032, 1032 and 460.
    const std::size_t total = chunk + kHeaderBytes;
    std::vector<std::uint8_t> packet;
    packet.reserve(total);
    packet.push_back(static_cast<std::uint8_t>(kPacketId & 0xFF));
    packet.push_back(static_cast<std::uint8_t>(kPacketId >> 8));
    // Low byte first: 1032 is 0x0408 and is written as 08 04.
    packet.push_back(static_cast<std::uint8_t>(total & 0xFF));
    packet.push_back(static_cast<std::uint8_t>(total >> 8));
    packet.insert(packet.end(), m_uploadId.begin(), m_uploadId.end());
    const auto from = m_data.begin() + static_cast<std::ptrdiff_t>(m_position);
    packet.insert(packet.end(), from, from + static_cast<std::ptrdiff_t>(chunk));
    SendSchedulePacket(packet);
    m_position += chunk;
    if (m_position == m_data.size()) {
        SetActive(false);
    }
}
