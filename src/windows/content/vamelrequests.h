#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

class CVamelSystemMgr;

// The mail requests that the mail windows send themselves, through the length-table-checked
// window sender. Each returns true when the request went out. Main thread only.

inline constexpr std::uint16_t kMailOpenPacket = 0x0AC0;
inline constexpr std::uint16_t kMailRefreshPacket = 0x0AC1;
inline constexpr std::uint16_t kMailClosePacket = 0x09E9;
inline constexpr std::uint16_t kMailTakeMoneyPacket = 0x09F1;
inline constexpr std::uint16_t kMailTakeItemsPacket = 0x09F3;
inline constexpr std::uint16_t kMailCheckReceiverPacket = 0x0A13;
// The receiver field of the check is 24 bytes and must keep a terminating zero.
inline constexpr std::size_t kMailReceiverFieldBytes = 24;

// The open (kMailOpenPacket) or refresh (kMailRefreshPacket) request: the smallest mail id
// held in tab 0, then tab 2, then tab 1, 0 for an empty tab. Any other id sends nothing.
bool SendMailOpenRequest(const CVamelSystemMgr& mail, std::uint16_t id);
bool SendMailCloseRequest();
// Take the money (kMailTakeMoneyPacket) or the items (kMailTakeItemsPacket) of one mail.
// Any other id sends nothing.
bool SendMailTakeRequest(std::uint16_t id, std::int64_t mailId, std::uint8_t tab);
// Asks whether a receiver exists. A name that leaves no room for the terminating zero of
// the field, or that holds a zero byte, sends nothing.
bool SendMailReceiverCheck(std::string_view nameCp949);
