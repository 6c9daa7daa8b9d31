/*
 * Checks each built-in message text against a table of the placeholders that its callers fill in.
 * One helper reads a text and joins its placeholders into a single string, such as "%s%d", so that
 * number, kind, order and width are compared in one step. The test first turns the table into a
 * map by id, then walks the built-in messages and compares each text, and last looks for table
 * rows whose id has no message. A change to the placeholders of a text therefore has to be made in
 * the table as well, or the test fails.
 */
#include "gamedata/builtinmessages.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <string>
#include <string_view>

namespace {

// The placeholders the callers fill into each built-in text that has any, in order: FormatMsg's
// "%s", "%d" and "%.2f", and the date letters of the time formats ("%m", "%H" ...).
struct SPlaceholders {
    int id;
    // Joined without separators and spelled exactly as in the text: "%02d" in a text does not
    // match "%d" here.
    std::string_view placeholders;
};

// One row for each id, in any order, as the test looks them up through a map. A message without a
// row is expected to hold no placeholder at all, so a text that gains its first one needs a new
// row.
constexpr SPlaceholders kFilled[] = {
    { 153, "%s%d" }, { 178, "%d" }, { 179, "%s" }, { 180, "%s" }, { 181, "%s" }, { 182, "%d" }, { 183, "%s%d" },
    { 184, "%s%s%d" }, { 229, "%s%s" }, { 231, "%s%d" }, { 240, "%s%d" }, { 281, "%s%d" }, { 284, "%d" }, { 327, "%s" },
    { 364, "%s" }, { 365, "%s" }, { 367, "%s" }, { 370, "%s" }, { 371, "%s" }, { 373, "%s%s" }, { 382, "%s" },
    { 387, "%s" }, { 391, "%s" }, { 392, "%s" }, { 449, "%s" }, { 458, "%s" }, { 485, "%s" }, { 486, "%s" },
    { 582, "%s%d" }, { 583, "%s%d" }, { 591, "%s" }, { 664, "%d" }, { 677, "%d%d%d" }, { 679, "%d%d" }, { 696, "%d" },
    { 713, "%d" }, { 726, "%d%d%d%d%d" }, { 809, "%s" }, { 810, "%s" }, { 818, "%s" }, { 820, "%s" }, { 821, "%s" },
    { 822, "%s" }, { 823, "%s" }, { 836, "%s%s" }, { 837, "%s%s" }, { 838, "%s%s" }, { 839, "%s%s" }, { 840, "%s%s" },
    { 841, "%s%s" }, { 842, "%s%s" }, { 843, "%s%s" }, { 844, "%s%s" }, { 845, "%s%s" }, { 846, "%s%s" },
    { 847, "%s%s" }, { 848, "%s%s" }, { 887, "%s" }, { 901, "%d%d" }, { 902, "%d%d" }, { 911, "%s" }, { 912, "%s" },
    { 913, "%s" }, { 914, "%s" }, { 926, "%d%d" }, { 927, "%s%s" }, { 953, "%d%d" }, { 1041, "%s" }, { 1042, "%s" },
    { 1124, "%d" }, { 1125, "%d%d%d" }, { 1190, "%s" }, { 1210, "%s%d" }, { 1213, "%s" }, { 1224, "%s%d%d" },
    { 1225, "%s" }, { 1226, "%s" }, { 1253, "%d" }, { 1255, "%s" }, { 1256, "%s%d" }, { 1257, "%s" }, { 1258, "%s" },
    { 1260, "%m%d%H%M" }, { 1261, "%s" }, { 1265, "%s" }, { 1270, "%s%d" }, { 1271, "%d%d%d" }, { 1275, "%s" },
    { 1276, "%s%s" }, { 1290, "%s%d" }, { 1300, "%s" }, { 1301, "%s%s" }, { 1305, "%s%d" }, { 1312, "%d%d" },
    { 1328, "%s" }, { 1330, "%s" }, { 1337, "%s" }, { 1338, "%s" }, { 1339, "%s" }, { 1342, "%d" }, { 1343, "%s" },
    { 1360, "%s" }, { 1361, "%s" }, { 1388, "%s" }, { 1429, "%d" }, { 1460, "%s" }, { 1489, "%s" }, { 1536, "%s%d" },
    { 1538, "%s" }, { 1552, "%s" }, { 1559, "%s" }, { 1561, "%d" }, { 1605, "%s%d" }, { 1606, "%s%s%d" },
    { 1607, "%s%d" }, { 1608, "%s%s%d" }, { 1609, "%s%d" }, { 1610, "%s%s%d%d" }, { 1611, "%s" }, { 1612, "%s" },
    { 1613, "%d" }, { 1614, "%d" }, { 1617, "%s%d" }, { 1624, "%s" }, { 1625, "%s" }, { 1628, "%s%s%s" },
    { 1704, "%d" }, { 1705, "%d" }, { 1706, "%d" }, { 1708, "%s" }, { 1725, "%s" }, { 1726, "%s" }, { 1727, "%s" },
    { 1728, "%s" }, { 1732, "%s%s%s" }, { 1735, "%s" }, { 1736, "%s%d%d" }, { 1739, "%d" }, { 1742, "%d" },
    { 1746, "%s%d%d" }, { 1747, "%s" }, { 1769, "%d" }, { 1802, "%d" }, { 1832, "%s" }, { 1857, "%s" }, { 1858, "%s" },
    { 1868, "%s%s" }, { 1892, "%d" }, { 1924, "%d%.2f" }, { 1930, "%d%s%s" }, { 1955, "%02d%02d%02d%02d%02d%02d" },
    { 1964, "%s" }, { 1965, "%s" }, { 1966, "%s" }, { 1967, "%04d%02d%02d%02d%02d%02d" }, { 1968, "%02d%02d%02d" },
    { 2031, "%d%d" }, { 2087, "%s" }, { 2126, "%s" }, { 2134, "%d" }, { 2136, "%s" }, { 2137, "%d" }, { 2138, "%d" },
    { 2150, "%d%d" }, { 2151, "%d" }, { 2152, "%d" }, { 2153, "%d%d" }, { 2263, "%d" }, { 2264, "%d" }, { 2265, "%d" },
    { 2266, "%d" }, { 2267, "%d" }, { 2268, "%d" }, { 2269, "%d" }, { 2270, "%d" }, { 2271, "%d" }, { 2272, "%d" },
    { 2315, "%s" }, { 2316, "%s" }, { 2317, "%s" }, { 2348, "%1.2d%1.2d%1.2d%1.2d%1.2d%1.2d" }, { 2349, "%d%d" },
    { 2420, "%d%d" }, { 2462, "%d%d" }, { 2471, "%d%d" }, { 2472, "%d%d%d" }, { 2473, "%s" }, { 2475, "%d" },
    { 2477, "%d" }, { 2514, "%s%d%d%d%d%d%d%d%d%d%d" }, { 2519, "%s" }, { 2524, "%d" }, { 2525, "%s" }, { 2526, "%s" },
    { 2551, "%s%d%d" }, { 2553, "%d" }, { 2568, "%s" }, { 2578, "%s%d" }, { 2600, "%s%d" }, { 2601, "%d" },
    { 2619, "%d" }, { 2681, "%s" }, { 2737, "%s" }, { 2756, "%s%d%d" }, { 2757, "%s%d%d" }, { 2758, "%s%d%d%s%d%s%s" },
    { 2759, "%s%d%d%s%s%s" }, { 2760, "%s%d%d%s%s" }, { 2761, "%s%d%s%s" }, { 2850, "%d" }, { 2851, "%d" },
    { 2852, "%d" }, { 2865, "%s" }, { 2873, "%s" }, { 2875, "%d" }, { 2876, "%d" }, { 2886, "%d" }, { 2898, "%d" },
    { 2924, "%s%s" }, { 2927, "%d%d%d%d" }, { 2931, "%s" }, { 2962, "%s" }, { 2977, "%s" }, { 2997, "%d" },
    { 3006, "%d" }, { 3011, "%Y%m%d%H%M" }, { 3012, "%s" }, { 3026, "%d" }, { 3029, "%d" }, { 3030, "%d" },
    { 3032, "%.3f%.3f%.3f%s%.3f" }, { 3104, "%d%d" }, { 3210, "%d" }, { 3220, "%d%d" }, { 3227, "%d%d" },
    { 3271, "%s%d%s" }, { 3272, "%s%d%s" }, { 3278, "%s" }, { 3281, "%s%d" }, { 3285, "%d" }, { 3311, "%d" },
    { 3329, "%s" },
    { 3349, "%02d%02d%02d" }, { 3448, "%s" }, { 3449, "%s" }, { 3450, "%s" }, { 3453, "%d%d" }, { 3458, "%d" },
    { 3465, "%s" }, { 3466, "%02d%02d%02d%02d" }, { 3467, "%d" }, { 3468, "%d" }, { 3469, "%d" }, { 3486, "%d%d" },
    { 3531, "%s" }, { 3553, "%s%d" }, { 3561, "%s%d%d" }, { 3567, "%d" }, { 3584, "%d" }, { 3590, "%s" },
    { 3594, "%s" }, { 3631, "%s%d%d" }, { 3632, "%s%d%d%d%d" },
};

// The placeholders of a text in order; "%%" is a plain "%", and a "%" before anything but a
// letter, a digit, "-" or "." is plain text too.
std::string PlaceholdersOf(std::string_view text)
{
    std::string found;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            continue;
        }
        // Skips the second "%" as well, or it would be taken for the start of a placeholder: in
        // "100%%d" the loop would go on to find "%d".
        if (i + 1 < text.size() && text[i + 1] == '%') {
            ++i;
            continue;
        }
        // Walks over flags, width and precision to the conversion letter. For "%1.2d" at i = 0,
        // end starts at 1 and passes '1', '.' and '2' to stop at 4, on the 'd'.
        std::size_t end = i + 1;
        // The cast keeps bytes above 0x7F from reaching isdigit and isalpha as negative values,
        // which is undefined behaviour where char is signed.
        while (end < text.size() && (std::isdigit(static_cast<unsigned char>(text[end])) || text[end] == '-'
                   || text[end] == '.')) {
            ++end;
        }
        // When the text ends after the "%" or its digits, or goes on with another character,
        // nothing is added and i stays, so the search resumes right after the "%".
        if (end < text.size() && std::isalpha(static_cast<unsigned char>(text[end]))) {
            // Takes the placeholder with its letter, for "%1.2d" end - i + 1 = 5 characters. Any
            // letter ends it, which is how date fields such as "%H" get in.
            found += text.substr(i, end - i + 1);
            i = end;
        }
    }
    return found;
}

} // namespace

// A text that asks for more values than its callers give shows its placeholder as written, and
// one that asks for fewer drops a value: each built-in text holds exactly the placeholders its
// callers fill, and a text without placeholders has none.
TEST(BuiltinMessages, EachTextHoldsThePlaceholdersItsCallersFill)
{
    // The views point into the string literals of kFilled, which live as long as the program.
    std::map<int, std::string_view> expected;
    for (const SPlaceholders& row : kFilled) {
        // emplace keeps the first row and reports false for an id that is already there, so a
        // duplicate row shows up as a failure.
        EXPECT_TRUE(expected.emplace(row.id, row.placeholders).second) << row.id << " is listed twice";
    }
    std::map<int, std::string> seen;
    for (const SBuiltinMessage& message : BuiltinKoreanMessages()) {
        const std::string placeholders = PlaceholdersOf(message.text);
        const auto row = expected.find(message.id);
        // An id without a row is compared with an empty view, so an unlisted text that holds a
        // placeholder fails too.
        EXPECT_EQ(placeholders, row == expected.end() ? std::string_view() : row->second) << "message " << message.id;
        seen.emplace(message.id, placeholders);
    }
    // The loop above visits only ids that have a message, so a row whose message is gone would
    // pass unnoticed without this second direction.
    for (const auto& [id, placeholders] : expected) {
        EXPECT_TRUE(seen.contains(id)) << "message " << id << " has no built-in text";
    }
}
