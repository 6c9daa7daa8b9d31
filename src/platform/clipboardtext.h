#pragma once

#include <string>
#include <string_view>

// The clipboard holds UTF-8 with the line ends of this system; the program's edit fields hold
// bytes in the input code page with the line ends they were written for.
namespace plat {

// Pasted text: UTF-8 to the code page, every line feed not already preceded by a carriage
// return becoming CR LF.
std::string ClipboardToCodePage(std::string_view utf8, int codePage);

// Copied text: code-page bytes to UTF-8.
std::string ClipboardFromCodePage(std::string_view bytes, int codePage);

} // namespace plat
