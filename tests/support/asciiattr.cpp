/*
 * Builds a C3dAttr sized from the rows and sets each cell's type from its character, throwing at a
 * row whose length differs from the first.
 */
#include "support/asciiattr.h"

#include <stdexcept>

std::unique_ptr<C3dAttr> AsciiAttr(std::initializer_list<std::string_view> rows)
{
    auto attr = std::make_unique<C3dAttr>();
    // An empty list has no first row to measure and gives a 0 x 0 map.
    const std::int32_t width = rows.size() == 0 ? 0 : static_cast<std::int32_t>(rows.begin()->size());
    attr->SetSize(width, static_cast<std::int32_t>(rows.size()));
    std::int32_t row = 0;
    for (std::string_view text : rows) {
        if (static_cast<std::int32_t>(text.size()) != width) {
            throw std::invalid_argument("AsciiAttr: rows of different lengths");
        }
        for (std::int32_t column = 0; column < width; ++column) {
            const char c = text[static_cast<std::size_t>(column)];
            attr->GetCell(column, row)->type = c == '#' ? 1 : (c >= '0' && c <= '9' ? c - '0' : 0);
        }
        ++row;
    }
    return attr;
}
