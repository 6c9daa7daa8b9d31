/*
 * Connects the game's socket to the pages through GLib watches on the main loop. The read watch
 * takes in requests, which go to a page by its number; the pages' reports come back through Send,
 * which adds a write watch only while bytes are left unsent. A closed or failing socket leads to
 * Quit, which ends the main loop.
 */
#include "browser/browserserver.h"

#include "browser/browserpage.h"

#include <glib-unix.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <vector>

namespace plat {
namespace {

BrowserServer& ServerOf(gpointer data)
{
    return *static_cast<BrowserServer*>(data);
}

gboolean WhenReadable(gint, GIOCondition, gpointer data)
{
    // G_SOURCE_REMOVE makes GLib destroy the source, so a method that returns false also sets its
    // watch id to 0; the destructor would otherwise remove a source that is gone.
    return ServerOf(data).OnReadable() ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE;
}

gboolean WhenWritable(gint, GIOCondition, gpointer data)
{
    return ServerOf(data).OnWritable() ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE;
}

} // namespace

BrowserServer::BrowserServer(int fd, WebKitWebContext* context, std::uint32_t aboveWindow)
    : m_socket(fd)
    , m_context(context)
    , m_aboveWindow(aboveWindow)
{
    m_readWatch = g_unix_fd_add(fd, GIOCondition(G_IO_IN | G_IO_HUP | G_IO_ERR), WhenReadable, this);
}

BrowserServer::~BrowserServer()
{
    // The pages go first because their reporters point to this server and its socket.
    m_pages.clear();
    if (m_readWatch != 0) {
        g_source_remove(m_readWatch);
    }
    if (m_writeWatch != 0) {
        g_source_remove(m_writeWatch);
    }
}

bool BrowserServer::OnReadable()
{
    std::vector<BrowserMessage> requests;
    const BrowserSocket::State state = m_socket.Receive(requests);
    // Requests that arrived before the socket closed are still carried out; the state is looked at
    // afterwards.
    for (const BrowserMessage& request : requests) {
        Carry(request);
    }
    if (state == BrowserSocket::State::Open) {
        return true;
    }
    // The game has ended (or broke the protocol): so does this program, whatever its pages
    // are doing.
    Quit(state == BrowserSocket::State::Malformed ? "the game sent a malformed request" : nullptr);
    m_readWatch = 0;
    return false;
}

void BrowserServer::Carry(const BrowserMessage& request)
{
    const auto found = m_pages.find(request.page);
    switch (request.kind) {
    case BrowserMessageKind::Create:
        // Page number 0 and a number already in use are ignored, so a repeated Create cannot
        // replace a living page.
        if (request.page != 0 && found == m_pages.end()) {
            m_pages[request.page] = std::make_unique<BrowserPage>(
                request, m_context, m_aboveWindow, [this](const BrowserMessage& report) { Send(report); });
        }
        break;
    case BrowserMessageKind::Destroy:
        if (found != m_pages.end()) {
            m_pages.erase(found);
        }
        break;
    default:
        if (found != m_pages.end()) {
            found->second->Handle(request);
        }
        break;
    }
}

void BrowserServer::Send(const BrowserMessage& report)
{
    switch (m_socket.Send(report)) {
    case BrowserSocket::SendState::Open:
        // One write watch is enough, and none is kept without unsent bytes: a writable socket
        // would wake the main loop again and again.
        if (m_socket.UnsentBytes() != 0 && m_writeWatch == 0) {
            m_writeWatch = g_unix_fd_add(m_socket.Fd(), G_IO_OUT, WhenWritable, this);
        }
        break;
    case BrowserSocket::SendState::Gone:
        Quit(nullptr);
        break;
    case BrowserSocket::SendState::Overfull:
        Quit("the game stopped reading");
        break;
    }
}

bool BrowserServer::OnWritable()
{
    if (!m_socket.Flush()) {
        Quit(nullptr);
    } else if (m_socket.UnsentBytes() != 0) {
        return true;
    }
    m_writeWatch = 0;
    return false;
}

void BrowserServer::Quit(const char* why)
{
    if (why) {
        std::fprintf(stderr, "quenmark-browser: %s; ending\n", why);
    }
    // The main loop ends only after control returns to it, so the callers still finish their own
    // work.
    gtk_main_quit();
}

} // namespace plat
