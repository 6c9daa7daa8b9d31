#pragma once

#include "nlib/hookmembers.h"
#include "resource/gifres.h"
#include "resource/res.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// What the emblem resource asks of the guild manager, which lives above the resource layer and
// sets these at start-up. Names are the emblem's full resource name; the guild manager keys
// them by the part after the last backslash. Unset hooks: no emblem is known broken, nothing
// is remembered, and the largest emblem size is 0, so every emblem file shows blank.
struct SEmblemGuildHooks {
    bool (*isBrokenEmblem)(std::string_view name) = nullptr;
    void (*addBrokenEmblem)(std::string_view name) = nullptr;
    // The byte count of the largest emblem file the guild manager accepts.
    std::uint32_t (*largestEmblemSize)() = nullptr;
    // The bytes of an emblem file that the guild manager has taken and not written yet (its
    // files are written in the background); null when none waits. Unset: every emblem is
    // read from its file.
    std::shared_ptr<const std::vector<std::uint8_t>> (*unwrittenEmblemFile)(std::string_view name) = nullptr;
    // The name under which the emblem folder holds the file, as the guild manager knows the
    // folder; nothing when it holds none, and the emblem is missing without a look on the disk.
    // Main thread, where emblems are drawn. Unset: the file is opened under the requested name.
    std::optional<std::string> (*emblemFileOnDisk)(std::string_view name) = nullptr;
};

// CEmblemRes is the resource of a guild emblem (".ebm" in "..\_tmpEmblem\", beside the data
// folder): a zlib-compressed 24 x 24 BMP or GIF that other players uploaded, carried by an
// embedded CGifRes so that an animated emblem animates. A file that exists always loads:
// one that does not decompress or decode shows blank white and is remembered as broken, so
// it is not decoded again. A missing file fails silently.
class CEmblemRes : public CRes {
public:
    // The type's folder, relative to the data folder.
    static constexpr std::string_view kFolder = "..\\_tmpEmblem\\";
    // The decompression buffer is the largest emblem size times this.
    static constexpr double kBufferFactor = 1.2;

    static void SetGuildHooks(const SEmblemGuildHooks& hooks);
    static const SEmblemGuildHooks& GuildHooks();

    CEmblemRes() = default;
    ~CEmblemRes() override = default;

    void OnUpdate() override { m_picture.OnUpdate(); }
    bool IsAnimated() const override { return m_picture.IsAnimated(); }
    void Reset() override { m_picture.Reset(); }
    std::unique_ptr<CRes> Clone() const override;
    // False only for a missing file or a name that does not stay inside the emblem folder. An
    // emblem whose file is still being written reads from the guild manager's bytes.
    bool Load(const std::string& fullName) override;
    // A missing emblem is normal (most guilds have none): no message.
    void OnLoadError(std::string_view) override { }

    const CGifRes& Picture() const { return m_picture; }
    CGifRes& Picture() { return m_picture; }

private:
    // Decompresses and decodes the file's bytes; a failure marks the name broken.
    void LoadFileBytes(std::string_view name, std::span<const std::uint8_t> fileBytes);
    void MarkBroken(std::string_view name);

    CGifRes m_picture;
};

// Every member of the record and whether it is set, in the record's order.
std::vector<SHookMemberState> ListEmblemGuildHooks(const SEmblemGuildHooks& hooks);
