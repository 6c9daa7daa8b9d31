#pragma once

#include <list>
#include <string>
#include <string_view>
#include <vector>

// Folder helpers over the platform resolver. Paths are in the program's form ("AI\*.lua").

// Appends the names (not paths) of the files and folders matching folder + pattern
// ("*" and "?" allowed in the pattern), sorted ignoring ASCII case, without "." and "..".
void GetFileList(std::list<std::string>& out, std::string_view folder, std::string_view pattern);
void GetFileVector(std::vector<std::string>& out, std::string_view folder, std::string_view pattern);

// Creates every missing folder along the path. False for an empty path or when a folder
// cannot be made (a file in the way); folders made so far stay.
bool CreateFolderPath(std::string_view path);
// Deletes a folder and everything in it, read-only files included. A symbolic link inside is
// removed, never followed. Failures are skipped silently.
void DeleteFolder(std::string_view path);
