#pragma once

class UIWindow;

// How the window factory builds the class of one window id, registered by the library that
// holds the class (through src/app). `make` constructs the window with the id's constructor
// argument (the factory then creates, places and adds it); the drawing hooks are the extra
// steps of a few ids in the window drawing. An id without a registered class makes nothing.
struct SWindowClass {
    UIWindow* (*make)(int argument) = nullptr;
    // Drawn in place of the window's composition (the basic information buttons).
    void (*drawInstead)(UIWindow& window) = nullptr;
    // Drawn after the window's backdrop (the world map) / after its gauges (the roulette).
    void (*drawAfterBackdrop)(UIWindow& window) = nullptr;
    void (*drawAfterGauges)(UIWindow& window) = nullptr;
    // The class's own closing step, run when the window is closed by id before it is queued
    // (the inventory's, the mail windows', the roulette's).
    void (*beforeClose)(UIWindow& window) = nullptr;
    // The class's own steps when the factory has made the window (its own size and place
    // for the entry queue windows, before it is listed) and on every request of the id (the
    // key pads' set-up, the character selection's buttons, the macro detector's value).
    void (*onMade)(UIWindow& window, int windowId) = nullptr;
    void (*onEveryRequest)(UIWindow& window, int windowId) = nullptr;
};
