/*
 * Provides a recording window and a fixture, with which tests can check the exact calls a window
 * manager makes and their order. The window appends a line to a log owned by the fixture for the
 * calls it records, and runs optional handlers through which a test can call back into the manager
 * in mid-call. The fixture creates such windows directly or through a factory registered by id,
 * and offers searches over the log. The log has to outlive the windows, since they write to it
 * even from their destructors.
 */
#pragma once

#include "ui/manager/uiwindowmgr.h"
#include "ui/window/uiwindow.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// A window for the window manager's tests: it writes every slot the manager calls, with its
// arguments, into a shared log as "name:Slot(x,y)", and its answers to the manager's
// questions are set by the test. Its destruction is logged as "name:~".
class WmTestWindow : public UIWindow {
public:
    // The log is held by reference and must outlive the window.
    WmTestWindow(std::vector<std::string>& log, std::string name)
        : m_log(log)
        , m_name(std::move(name))
    {
    }
    ~WmTestWindow() override { Note("~"); }

    // This question and the three after it are answered without a log entry, so expected sequences
    // need not allow for them; the backdrop questions below are logged.
    bool IsFrameWnd() const override { return frame; }
    bool WantsFullRedraw() const override { return fullRedraw; }
    bool IsEditable() const override { return editable; }
    bool IsClickThrough() const override { return actionCursor; }
    bool GetBackdropBox(SBackdropBox& out) override
    {
        Note("GetBackdropBox");
        // The box is filled in even when the answer is false, so a caller has to go by the return
        // value.
        out = box;
        return hasBox;
    }
    bool HasBackdrop(SBackdropBox&) override
    {
        Note("HasBackdrop");
        return hasOverlay;
    }
    void DrawBackdrop() override { Note("DrawBackdrop"); }
    void StoreInfo() override { Note("StoreInfo"); }
    void Move(int x, int y) override
    {
        // Logged before the base class acts, so anything the base call sets off is logged after
        // this entry.
        Note("Move", x, y);
        UIWindow::Move(x, y);
    }
    void SetShow(int shown) override
    {
        Note("SetShow", shown);
        UIWindow::SetShow(shown);
    }
    void OnCreate(int width, int height) override
    {
        Note("Create", width, height);
        if (onCreate) {
            onCreate();
        }
    }
    void OnProcess() override
    {
        Note("OnProcess");
        // The handler may remove this very window, so the caller must keep its memory until the
        // call has returned.
        if (onProcess) {
            onProcess();
        }
    }
    bool DoDraw(bool force) override
    {
        Note("DoDraw", force ? 1 : 0);
        if (onDraw) {
            onDraw();
        }
        // This still uses the window after onDraw has run, so a handler that removes all windows
        // relies on the manager putting off the free until the pass is over.
        return UIWindow::DoDraw(force);
    }
    void OnSetFocus() override { Note("OnSetFocus"); }
    void OnKillFocus() override { Note("OnKillFocus"); }
    void OnLBtnDown(int x, int y) override
    {
        Note("OnLBtnDown", x, y);
        if (onLBtnDown) {
            onLBtnDown();
        }
    }
    void OnLBtnDblClk(int x, int y) override { Note("OnLBtnDblClk", x, y); }
    void OnMouseMove(int x, int y) override { Note("OnMouseMove", x, y); }
    void OnMouseHover(int x, int y) override { Note("OnMouseHover", x, y); }
    void OnMouseLeave(int x, int y) override { Note("OnMouseLeave", x, y); }
    // The log uses its own spelling for some slots: this one appears as OnMouseUpOutside,
    // OnMouseEnter as OnMouseIn, OnMouseExit as OnMouseOut and OnCreate as Create. Expected
    // sequences must use the logged form.
    void OnSetCursor(int x, int y) override { Note("OnMouseUpOutside", x, y); }
    void OnLBtnUp(int x, int y) override { Note("OnLBtnUp", x, y); }
    void OnRBtnDown(int x, int y) override { Note("OnRBtnDown", x, y); }
    void OnRBtnUp(int x, int y) override { Note("OnRBtnUp", x, y); }
    void OnRBtnDblClk(int x, int y) override { Note("OnRBtnDblClk", x, y); }
    void OnWheel(int delta) override { Note("OnWheel", delta); }
    void OnDropItem(int x, int y, SItemDragRecord*) override { Note("OnDropItem", x, y); }
    void OnMouseEnter() override { Note("OnMouseIn"); }
    void OnMouseExit() override { Note("OnMouseOut"); }
    void Invalidate() override
    {
        // Off by default, so that redraw requests do not clutter the sequences; the base class is
        // told in either case.
        if (logInvalidate) {
            Note("Invalidate");
        }
        UIWindow::Invalidate();
    }
    void OnInvalidate() override
    {
        if (logInvalidate) {
            Note("OnInvalidate");
        }
    }
    void OnPostDraw() override { Note("OnPostDraw"); }
    std::intptr_t SendMsg(
        UIWindow*, int message, std::intptr_t value1, std::intptr_t, std::intptr_t, std::intptr_t) override
    {
        // Only the message and the first value are logged, and the value is cut to an int, so a
        // message that passes a pointer there leaves a number of no use for comparing.
        Note("SendMsg", message, int(value1));
        return 0;
    }

    const std::string& Name() const { return m_name; }

    bool frame = false;
    bool fullRedraw = false;
    bool editable = false;
    bool actionCursor = false;
    bool hasBox = false;
    bool hasOverlay = false;
    bool logInvalidate = false;
    SBackdropBox box;
    std::function<void()> onCreate;
    std::function<void()> onProcess;
    std::function<void()> onDraw;
    std::function<void()> onLBtnDown;

protected:
    // Not virtual, so it can also be called from the destructor.
    void Note(const char* slot) { m_log.push_back(m_name + ":" + slot); }
    void Note(const char* slot, int a) { m_log.push_back(m_name + ":" + slot + "(" + std::to_string(a) + ")"); }
    void Note(const char* slot, int a, int b)
    {
        m_log.push_back(m_name + ":" + slot + "(" + std::to_string(a) + "," + std::to_string(b) + ")");
    }

private:
    std::vector<std::string>& m_log;
    std::string m_name;
};

// A fresh window manager, registered as the host of the windows, on an 800 x 600 screen; the
// windows it makes by id are test windows named "w<id>", logged in `log`.
class WmFixture : public ::testing::Test {
protected:
    WmFixture()
    {
        // The windows' host is global, so each test points it at its own manager before any window
        // is created.
        SetUIHost(&mgr);
        mgr.SetScreenSize(800, 600);
    }

    // A test window listed on top of the drawing order.
    WmTestWindow* Add(const std::string& name, int x = 0, int y = 0, int width = 100, int height = 100)
    {
        auto* window = new WmTestWindow(log, name);
        window->Create(width, height);
        // This relies on Create adding exactly one entry; a second one would leave a stray line at
        // the start of the log.
        log.pop_back(); // the set-up's Create
        // The qualified call goes past the logging override, so placing the window leaves no
        // entry.
        window->UIWindow::Move(x, y);
        EXPECT_TRUE(mgr.AddWindow(window));
        return window;
    }
    // A child control of a window.
    WmTestWindow* AddChild(WmTestWindow* parent, const std::string& name, int x, int y, int width, int height)
    {
        auto* child = new WmTestWindow(log, name);
        child->Create(width, height);
        log.pop_back();
        child->UIWindow::Move(x, y);
        parent->AddChild(child);
        return child;
    }
    // Registers test windows for the ids.
    void Register(std::initializer_list<int> ids)
    {
        for (int id : ids) {
            mgr.RegisterWindowClass(id, { &MakeTestWindow });
        }
    }
    // The entries of the log that begin with the prefix, from `from` on.
    std::vector<std::string> Entries(const std::string& prefix, std::size_t from = 0) const
    {
        std::vector<std::string> out;
        for (std::size_t i = from; i < log.size(); ++i) {
            // Matches only at the start of an entry. Keep the colon in the prefix: "a:" leaves out
            // the entries of a window named "a1", while "a" would take them in.
            if (log[i].rfind(prefix, 0) == 0) {
                out.push_back(log[i]);
            }
        }
        return out;
    }
    bool Destroyed(const std::string& name) const
    {
        // Looks at the log alone, so it turns false again once a test clears the log.
        return std::find(log.begin(), log.end(), name + ":~") != log.end();
    }

    // Windows made by the factory are named "made<constructor argument>".
    static UIWindow* MakeTestWindow(int argument)
    {
        // The factory is static and is handed nothing but a number, so it reaches the current
        // test's log through s_log.
        return new WmTestWindow(*s_log, "made" + std::to_string(argument));
    }

    // Declared before mgr and therefore destroyed after it, because windows freed by the manager's
    // destructor still write their "~" entries here.
    std::vector<std::string> log;
    UIWindowMgr mgr;

private:
    struct LogBinding {
        explicit LogBinding(std::vector<std::string>& log) { s_log = &log; }
        ~LogBinding() { s_log = nullptr; }
    };
    inline static std::vector<std::string>* s_log = nullptr;
    // Declared last, so it is released first. Windows already made hold their own reference to the
    // log and do not need s_log when mgr frees them.
    LogBinding m_binding { log };
};
