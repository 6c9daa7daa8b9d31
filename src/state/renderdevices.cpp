/*
 * Keeps one process-wide table of the 3-D devices that can be offered, each with the display modes
 * it can render to. EnumerateRenderDevices rebuilds the table from the installed source or the
 * platform, and the getters read what it left there. The table has no lock. A replaced source
 * takes effect at the next enumeration.
 */
#include "state/renderdevices.h"

#include "platform/codepage.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace {

// The first `accepted` entries are in use. The source and fullLogged survive a new enumeration,
// which is why the overflow message appears once per process.
struct SRenderDeviceTable {
    std::array<SRenderDeviceInfo, kMaxRenderDevices> entries;
    std::uint32_t accepted = 0;
    std::uint32_t enumerated = 0;
    SRenderDeviceSource source;
    bool fullLogged = false;
};

// A function-local static is built on first use, so the table is ready even for a call made while
// other globals are being constructed.
SRenderDeviceTable& Table()
{
    static SRenderDeviceTable table;
    return table;
}

bool IsZero(const std::array<std::uint8_t, 16>& guid)
{
    return std::all_of(guid.begin(), guid.end(), [](std::uint8_t byte) { return byte == 0; });
}

std::string CutDescription(const std::string& text)
{
    const int codePage = plat::AnsiCodePage();
    std::size_t end = 0;
    while (end < text.size()) {
        const std::size_t next = plat::CharNext(codePage, text, end);
        // A character counts only if it fits whole: a two-byte character at offset 38 would end at
        // 40, past 39, so the text is cut to 38 bytes.
        if (next > kDescriptionBytes) {
            break;
        }
        end = next;
    }
    return text.substr(0, end);
}

// Other depths, such as 8 bits, are refused even when the device lists them.
bool RendersDepth(const plat::DeviceInfo& device, int bitsPerPixel)
{
    if (bitsPerPixel != 16 && bitsPerPixel != 24 && bitsPerPixel != 32) {
        return false;
    }
    return std::find(device.renderDepths.begin(), device.renderDepths.end(), bitsPerPixel) != device.renderDepths.end();
}

bool ModeLess(const plat::DisplayMode& a, const plat::DisplayMode& b)
{
    return CompareDisplayModes(a, b) < 0;
}

} // namespace

void SetRenderDeviceSource(const SRenderDeviceSource& source)
{
    Table().source = source;
}

int CompareDisplayModes(const plat::DisplayMode& a, const plat::DisplayMode& b)
{
    if (a.width != b.width) {
        return a.width < b.width ? -1 : 1;
    }
    if (a.height != b.height) {
        return a.height < b.height ? -1 : 1;
    }
    if (a.bitsPerPixel != b.bitsPerPixel) {
        return a.bitsPerPixel < b.bitsPerPixel ? -1 : 1;
    }
    return 0;
}

std::int32_t EnumerateRenderDevices(DeviceFilter filter)
{
    SRenderDeviceTable& table = Table();
    // Resetting the entries also drops the mode lists of an earlier enumeration.
    for (SRenderDeviceInfo& entry : table.entries) {
        entry = {};
    }
    table.accepted = 0;
    table.enumerated = 0;
    const std::vector<plat::DeviceInfo> devices
        = table.source.listDevices ? table.source.listDevices() : plat::ListDevices();
    std::vector<plat::DisplayMode> modes = table.source.listModes ? table.source.listModes() : plat::ListDisplayModes();
    // Sorted once here, so each device's filtered list below comes out in order without its own
    // sort.
    std::sort(modes.begin(), modes.end(), ModeLess);
    for (const plat::DeviceInfo& device : devices) {
        ++table.enumerated;
        SRenderDeviceInfo entry;
        entry.device = device;
        entry.hardware = device.hardware;
        entry.hasDriverGuid = !IsZero(device.driverGuid);
        entry.description = CutDescription(device.description);
        // Tested before the filter, which is therefore never asked about a software device of a
        // secondary driver.
        if (entry.hasDriverGuid && !entry.hardware) {
            continue;
        }
        if (filter && filter(device) < 0) {
            continue;
        }
        for (const plat::DisplayMode& mode : modes) {
            if (RendersDepth(device, mode.bitsPerPixel)) {
                entry.modes.push_back(mode);
            }
        }
        // A device without a usable mode takes no place in the table.
        if (entry.modes.empty()) {
            continue;
        }
        // Checked last, so the message appears only for a device that passed every other test. The
        // loop goes on, to keep the enumerated count complete.
        if (table.accepted == kMaxRenderDevices) {
            if (!table.fullLogged) {
                table.fullLogged = true;
                std::fprintf(
                    stderr, "quenmark: more than %zu 3-D devices; the others are not offered\n", kMaxRenderDevices);
            }
            continue;
        }
        table.entries[table.accepted++] = std::move(entry);
    }
    if (table.enumerated == 0) {
        return kRenderDevicesNone;
    }
    return table.accepted == 0 ? kRenderDevicesNoneAccepted : 0;
}

std::span<const SRenderDeviceInfo> GetRenderDeviceList()
{
    const SRenderDeviceTable& table = Table();
    // The span looks into the table itself, so a later enumeration or free changes what its holder
    // sees.
    return std::span(table.entries.data(), table.accepted);
}

std::uint32_t GetRenderDeviceCount()
{
    return Table().accepted;
}

std::uint32_t GetEnumeratedDeviceCount()
{
    return Table().enumerated;
}

void FreeRenderDeviceList()
{
    SRenderDeviceTable& table = Table();
    for (std::uint32_t i = 0; i < table.accepted; ++i) {
        table.entries[i].modes.clear();
        // clear() alone keeps the capacity; this asks for the memory back. The accepted count
        // stays, so the devices are still listed, with no modes.
        table.entries[i].modes.shrink_to_fit();
    }
}

std::vector<plat::DisplayMode> GetRenderDeviceModes()
{
    std::vector<plat::DisplayMode> all;
    for (const SRenderDeviceInfo& entry : GetRenderDeviceList()) {
        all.insert(all.end(), entry.modes.begin(), entry.modes.end());
    }
    // std::unique drops only neighbouring equals, so the sort must come first. Two devices that
    // both offer 800x600 at 16 bits then yield that mode once.
    std::sort(all.begin(), all.end(), ModeLess);
    all.erase(
        std::unique(all.begin(), all.end(),
            [](const plat::DisplayMode& a, const plat::DisplayMode& b) { return CompareDisplayModes(a, b) == 0; }),
        all.end());
    return all;
}
