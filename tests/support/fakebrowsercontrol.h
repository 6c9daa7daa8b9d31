#pragma once

#include "platform/browsercontrol.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

// A page control for tests: visible once navigated (or when a test says so), reports the
// location and size the test sets, records what it was told, and raises a page's new-window
// request and its window's events on demand. The fields are public so a test can script and
// read them.
class FakeBrowserControl final : public plat::BrowserControl {
public:
    bool Navigate(std::string_view urlUtf8) override
    {
        navigated.emplace_back(urlUtf8);
        return navigateAnswer;
    }
    std::string LocationUtf8() const override { return location; }
    bool IsVisible() const override { return visible; }
    void SetVisible(bool shown) override { visible = shown; }
    std::pair<int, int> GetSize() const override
    {
        if (duringGetSize) {
            duringGetSize();
        }
        return size;
    }
    void SetSize(int width, int height) override
    {
        size = {width, height};
        sizes.emplace_back(width, height);
    }
    void SetTop(int pixels) override { top = pixels; }
    bool IsCursorOverPage() const override { return cursorOverPage; }
    void Stop() override { ++stops; }
    void Quit() override
    {
        ++quits;
        if (quitsSeen) {
            ++*quitsSeen;
        }
    }
    void Advise(plat::BrowserEvents* sink) override { events = sink; }
    void AdviseWindow(plat::BrowserWindowEvents* sink) override { windowEvents = sink; }
    void Service() override { ++services; }

    // A page asks for a new window; answers whether the host cancelled the control's own.
    bool RaiseNewWindow(std::string_view urlUtf8)
    {
        bool cancel = false;
        if (events) {
            events->OnNewWindow(urlUtf8, cancel);
        }
        return cancel;
    }

    std::vector<std::string> navigated;
    bool navigateAnswer = true;
    std::string location;
    bool visible = false;
    std::pair<int, int> size {0, 0};
    std::vector<std::pair<int, int>> sizes;
    int top = 0;
    bool cursorOverPage = false;
    int stops = 0;
    int quits = 0;
    int* quitsSeen = nullptr; // counts Quit outside the control, which its browser deletes
    plat::BrowserEvents* events = nullptr;
    plat::BrowserWindowEvents* windowEvents = nullptr;
    int services = 0;
    // Run inside GetSize: an event the control raises while its host steps.
    std::function<void()> duringGetSize;
};
