#pragma once

#include "resource/3dattr.h"

#include <initializer_list>
#include <memory>
#include <string_view>

// A cell attribute map drawn in text, one string a row, row 0 first: '#' blocks (type 1), '.'
// is walkable (type 0) and a digit is a cell of that type. All rows are as long as the first.
std::unique_ptr<C3dAttr> AsciiAttr(std::initializer_list<std::string_view> rows);
