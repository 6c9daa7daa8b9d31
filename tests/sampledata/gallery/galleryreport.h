#pragma once
// What the gallery writes beside each picture and over all of them: a text file per picture
// with the window's id, class, rectangle, texts (with their message ids), children and the
// pictures it asked for and did not find; the index page; and the list of problems.

#include "gallerycamera.h"

#include <filesystem>
#include <string>
#include <vector>

class UIWindow;

// One picture the gallery wrote.
struct SGalleryEntry {
    std::string kind;
    int windowId = -1;
    std::string className;
    std::string state;
    std::string stem; // the files' name without ".png", ".crop.png" or ".txt"
    SGalleryRect rect;
    std::vector<std::string> notes;
    // What the checks read: the picture differs from the backdrop, and the window lies inside
    // the screen.
    bool drawsSomething = false;
    bool inside = true;
    bool onRoad = false;
};

// The class of a window as its type names it ("UILoginWnd").
std::string ClassNameOf(const UIWindow& window);
// A file name stem of the words, made of letters, digits, '-' and '_' only.
std::string StemOf(const std::vector<std::string>& words);
// The text file of a picture: the entry, the shot's texts, the window's children, the missing
// pictures. Texts and names go out in UTF-8.
std::string DescribeShot(const SGalleryEntry& entry, const SGalleryShot& shot, const std::vector<std::string>& missing);
// The index page: every entry by kind, pictures in a grid with their captions.
std::string IndexPage(const std::vector<SGalleryEntry>& entries, const std::vector<std::string>& problems);
