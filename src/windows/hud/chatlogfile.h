#pragma once

#include <string>
#include <string_view>
#include <vector>

// Saving a window's conversation as a text file under the install root, for the chat room and
// whisper windows.

// Writes the lines into "<folder>\<stem>.txt", or, when that exists, the first free
// "<folder>\<stem>NNN.txt" counting from 001 (1000 and on past 999), making the folder first.
// The stem must already be a safe single component. The file is created exclusively, so a file
// that appears meanwhile is never overwritten. Returns the path written; empty when the folder
// cannot be made or the file cannot be created.
std::string SaveChatLogFile(std::string_view folder, std::string_view stem, const std::vector<std::string>& lines);

// Shows the chat window and tells there, in green, that the file was saved, with its full path
// under the program folder.
void ReportChatLogSaved(std::string_view path);
