#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Name ordering for the guild lists: names are compared by Unicode code point, case-sensitive,
// not by their code-page bytes (in CP949 the extension syllables come before the common ones
// byte-wise, but after them in syllable order).

// The sort key of a name in the given code page. UTF-8 orders byte-wise as its code points do,
// so keys compare with plain string comparison.
std::string WideNameKey(std::string_view name, int codePage);

// Negative, zero or positive as `a` comes before, equals or comes after `b` in code-point
// order. Converts both names; a sort should build the keys once with StableSortByNameWide.
int CompareNamesWide(std::string_view a, std::string_view b, int codePage);

// Stably sorts `rows` by the name that `nameOf(row)` gives, ascending or descending, converting
// each name once for the whole sort.
template <class Row, class NameOf>
void StableSortByNameWide(std::vector<Row>& rows, NameOf nameOf, int codePage, bool descending)
{
    std::vector<std::size_t> order(rows.size());
    std::vector<std::string> keys;
    keys.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        order[i] = i;
        keys.push_back(WideNameKey(nameOf(rows[i]), codePage));
    }
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return descending ? keys[b] < keys[a] : keys[a] < keys[b];
    });
    std::vector<Row> sorted;
    sorted.reserve(rows.size());
    for (const std::size_t i : order) {
        sorted.push_back(std::move(rows[i]));
    }
    rows = std::move(sorted);
}
