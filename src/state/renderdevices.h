#pragma once

#include "platform/device3d.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// The table of 3-D devices and display modes that the graphic settings offer, filled once when
// the client state is constructed and freed when it is destroyed. Free functions over one
// table, as its callers expect; main thread only.

// One accepted device: its shown name, what the platform reported of it, and the modes of its
// display that it can render to, sorted.
struct SRenderDeviceInfo {
    // At most kDescriptionBytes bytes, cut on a character boundary of the install's code page.
    std::string description;
    plat::DeviceInfo device;
    bool hardware = false;
    // A device of a secondary display driver (a non-zero driver GUID); only hardware ones are
    // accepted.
    bool hasDriverGuid = false;
    std::vector<plat::DisplayMode> modes;
};

inline constexpr std::size_t kMaxRenderDevices = 20;
inline constexpr std::size_t kDescriptionBytes = 39;
// Results of EnumerateRenderDevices: no device at all / devices, but none accepted.
inline constexpr std::int32_t kRenderDevicesNone = std::int32_t(0x81000002u);
inline constexpr std::int32_t kRenderDevicesNoneAccepted = std::int32_t(0x81000003u);

// Answers whether a device may be offered; a negative answer rejects it.
using DeviceFilter = int (*)(const plat::DeviceInfo& device);

// Where the enumeration reads the machine's devices and display modes: the platform, unless a
// test installs its own functions (either may stay null for the platform's).
struct SRenderDeviceSource {
    std::vector<plat::DeviceInfo> (*listDevices)() = nullptr;
    std::vector<plat::DisplayMode> (*listModes)() = nullptr;
};
void SetRenderDeviceSource(const SRenderDeviceSource& source);

// Empties the table, then lists every device: 0 when one was accepted, kRenderDevicesNone when
// no device was reported, kRenderDevicesNoneAccepted when all were rejected. At most
// kMaxRenderDevices are kept; a further accepted device is counted but not stored (logged
// once).
std::int32_t EnumerateRenderDevices(DeviceFilter filter);
// The accepted devices, in the order of acceptance.
std::span<const SRenderDeviceInfo> GetRenderDeviceList();
std::uint32_t GetRenderDeviceCount();
// Every device reported, accepted or not.
std::uint32_t GetEnumeratedDeviceCount();
// Frees every accepted device's mode list; the entries stay. Harmless twice.
void FreeRenderDeviceList();
// By width, then height, then bit depth, ascending: negative, 0 or positive.
int CompareDisplayModes(const plat::DisplayMode& a, const plat::DisplayMode& b);
// The sorted union of the accepted devices' modes.
std::vector<plat::DisplayMode> GetRenderDeviceModes();
