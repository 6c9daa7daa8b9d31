#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// What the client state's replay snapshot reads from and restores into the entry-queue
// manager and its two windows (the queue window and the stand-by window). The entry-queue
// subsystem registers it (SClientStateHooks::entryQueue); while it is unset there is no queue
// and no queue window.
class IEntryQueueLink {
public:
    virtual ~IEntryQueueLink() = default;

    // The manager's selected queue, none when nothing is selected; Select picks the queue
    // table's record of that id and keeps the selection as it was when the table has none.
    virtual std::optional<int> SelectedId() const = 0;
    virtual void Select(int id) = 0;
    virtual std::uint8_t Flag() const = 0;
    virtual void SetFlag(std::uint8_t flag) = 0;
    // The manager's two texts (at most 47 bytes each).
    virtual std::string FirstText() const = 0;
    virtual void SetFirstText(std::string_view text) = 0;
    virtual std::string SecondText() const = 0;
    virtual void SetSecondText(std::string_view text) = 0;

    // The queue window's value, none while the window does not exist; the setter sends it the
    // value as message 135 when it exists.
    virtual std::optional<int> QueueWndValue() const = 0;
    virtual void SetQueueWndValue(int value) = 0;

    // The stand-by window's two values and text, none while it does not exist; the setter
    // hands them to it when it exists.
    struct SStandBy {
        int first = 0;
        int second = 0;
        std::string text;
    };
    virtual std::optional<SStandBy> StandByWnd() const = 0;
    virtual void SetStandByWnd(int first, int second, std::string_view text) = 0;
};
