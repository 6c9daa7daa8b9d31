#pragma once

#include <cstdint>

// How a second request for a window id is answered (the window factory's rules of reuse).
enum class EWindowReuse : std::uint8_t {
    Show, // R: the window in the member slot is shown and returned
    Keep, // R=: the window in the member slot is returned as it is
    Refuse, // X: while the member slot holds a window, nothing is returned
    FindShow, // L: the window found by id is shown and returned
    FindKeep, // L=: the window found by id is returned as it is
    FindRefuse, // LX: while a window is found by id, nothing is returned
    New, // N: every request makes a new window
};

// One coordinate computed from a screen extent s (width or height): (s * mul - sub) / div + add,
// in 32-bit integers truncating toward zero, product first.
struct SScreenAxis {
    int mul = 0;
    int sub = 0;
    int div = 1;
    int add = 0;

    constexpr int Apply(int screen) const { return (screen * mul - sub) / div + add; }
};

enum class EWindowSize : std::uint8_t {
    Axes, // width and height from the screen's width and height
    Guild, // the guild window size of the layout values
    Chat, // 600 wide, the chat window's height high
    Minimap, // the minimap size of the layout values
    Deferred, // the id's own creation steps give it
};

enum class EWindowPlace : std::uint8_t {
    None, // not moved
    Axes, // x and y from the screen's width and height
    Centered, // ((W - w) / 2, (H - h) / 2)
    Deferred, // the id's own creation steps give it
};

enum class EWindowRecord : std::uint8_t {
    None,
    Record, // message 34 with the placement record of `recordKey`
    RecordAsMsg53, // the same record, with message 53
    Value, // message 34 with the number `recordKey` in place of a record
};

// One row of the table of window ids the factory knows.
struct SWindowIdRow {
    int id = -1;
    EWindowReuse reuse = EWindowReuse::Show;
    // The member slot's key: the id itself, another id whose slot is shared, or -1 for none.
    int slot = -1;
    EWindowSize size = EWindowSize::Axes;
    SScreenAxis width, height;
    EWindowPlace place = EWindowPlace::None;
    SScreenAxis x, y;
    EWindowRecord record = EWindowRecord::None;
    // The id whose placement record the window gets (ids sharing one record name the same id),
    // or the number sent in place of a record.
    int recordKey = 0;
    int constructorArgument = 0;
    // A layer other than the default, after which the window list is re-sorted; 0: none.
    int layer = 0;
};

// The row of a window id; null for an id the factory does not know or builds nothing for.
const SWindowIdRow* FindWindowIdRow(int id);
