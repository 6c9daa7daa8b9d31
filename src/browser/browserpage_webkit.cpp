#include "browser/browserpage.h"

#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <string_view>

namespace plat {
namespace {

bool IsAllowedScheme(const char* uri)
{
    const char* scheme = g_uri_peek_scheme(uri);
    const std::string_view name = scheme ? scheme : "";
    // "about" serves the blank documents pages put into their frames.
    return name == "http" || name == "https" || name == "about";
}

BrowserPage& PageOf(gpointer data)
{
    return *static_cast<BrowserPage*>(data);
}

const char* NavigationUri(WebKitNavigationAction* action)
{
    return webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
}

gboolean OnDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer data)
{
    switch (type) {
    case WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION: {
        const char* uri = NavigationUri(
            webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision)));
        if (IsAllowedScheme(uri)) {
            return FALSE;
        }
        // Only the scheme: the address may carry a token.
        const char* scheme = g_uri_peek_scheme(uri);
        std::fprintf(stderr, "quenmark-browser: refused a page's %s address (only http, https and about)\n",
            scheme ? scheme : "schemeless");
        webkit_policy_decision_ignore(decision);
        return TRUE;
    }
    case WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION:
        // The game answers with a game browser of its own.
        PageOf(data).OnNewWindow(NavigationUri(
            webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision))));
        webkit_policy_decision_ignore(decision);
        return TRUE;
    case WEBKIT_POLICY_DECISION_TYPE_RESPONSE:
        // What the page cannot show would become a download.
        if (!webkit_response_policy_decision_is_mime_type_supported(WEBKIT_RESPONSE_POLICY_DECISION(decision))) {
            webkit_policy_decision_ignore(decision);
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

// A script's window.open: the same answer as a link to a new window.
GtkWidget* OnCreate(WebKitWebView*, WebKitNavigationAction* action, gpointer data)
{
    PageOf(data).OnNewWindow(NavigationUri(action));
    return nullptr;
}

void OnLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer data)
{
    if (event == WEBKIT_LOAD_COMMITTED) {
        PageOf(data).OnCommitted();
    }
}

// Script dialogs are shown nowhere: a confirmation is declined, except the one for leaving a
// page, which would otherwise keep the player on it.
gboolean OnScriptDialog(WebKitWebView*, WebKitScriptDialog* dialog, gpointer)
{
    const WebKitScriptDialogType type = webkit_script_dialog_get_dialog_type(dialog);
    if (type == WEBKIT_SCRIPT_DIALOG_CONFIRM || type == WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM) {
        webkit_script_dialog_confirm_set_confirmed(dialog, type == WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM);
    }
    return TRUE;
}

gboolean OnFileChooser(WebKitWebView*, WebKitFileChooserRequest* request, gpointer)
{
    webkit_file_chooser_request_cancel(request);
    return TRUE;
}

gboolean OnPermission(WebKitWebView*, WebKitPermissionRequest* request, gpointer)
{
    webkit_permission_request_deny(request);
    return TRUE;
}

gboolean OnContextMenu(WebKitWebView*, WebKitContextMenu*, GdkEvent*, WebKitHitTestResult*, gpointer)
{
    return TRUE;
}

gboolean OnPrint(WebKitWebView*, WebKitPrintOperation*, gpointer)
{
    return TRUE;
}

void OnProcessEnded(WebKitWebView*, WebKitWebProcessTerminationReason reason, gpointer)
{
    std::fprintf(stderr, "quenmark-browser: a page's process ended (reason %d)\n", static_cast<int>(reason));
}

gboolean OnDelete(GtkWidget*, GdkEvent*, gpointer data)
{
    PageOf(data).OnCloseAsked();
    return TRUE;
}

gboolean OnConfigure(GtkWidget*, GdkEventConfigure* event, gpointer data)
{
    PageOf(data).OnConfigured(event->width, event->height);
    return FALSE;
}

// Moving between the window and the page inside it is no crossing for the game.
gboolean OnCrossing(GtkWidget*, GdkEventCrossing* event, gpointer data)
{
    if (event->detail != GDK_NOTIFY_INFERIOR) {
        PageOf(data).OnPointer(event->type == GDK_ENTER_NOTIFY);
    }
    return FALSE;
}

// The game's host learns of every move over a browser, so the browser the pointer came over last
// is current even when its window opened under a still pointer (when no crossing may come).
// Seen before the bar or the page handle it (they keep their moves from the window).
gboolean OnMotion(GtkWidget*, GdkEventMotion*, gpointer data)
{
    PageOf(data).OnPointerMoved();
    return FALSE;
}

// F1 and F11 mean help and full screen to a browser; here they do nothing.
gboolean OnKey(GtkWidget*, GdkEventKey* event, gpointer)
{
    return event->keyval == GDK_KEY_F1 || event->keyval == GDK_KEY_F11;
}

void OnActivate(GtkEntry*, gpointer data)
{
    PageOf(data).OnAddressActivated();
}

} // namespace

BrowserPage::BrowserPage(
    const BrowserMessage& create, WebKitWebContext* context, std::uint32_t aboveWindow, Reporter report)
    : m_page(create.page)
    , m_report(std::move(report))
    , m_aboveWindow(aboveWindow)
{
    m_window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(m_window), create.text.c_str());
    // The place is the client area's, as the game gives it.
    gtk_window_set_gravity(GTK_WINDOW(m_window), GDK_GRAVITY_STATIC);
    gtk_window_move(GTK_WINDOW(m_window), create.values[0], create.values[1]);
    gtk_widget_add_events(m_window, GDK_ENTER_NOTIFY_MASK | GDK_LEAVE_NOTIFY_MASK | GDK_POINTER_MOTION_MASK);
    m_windowWidth = create.values[2];
    m_windowHeight = create.values[3];
    gtk_window_set_default_size(GTK_WINDOW(m_window), m_windowWidth, m_windowHeight);

    GtkWidget* column = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    m_address = gtk_entry_new();
    gtk_widget_set_margin_bottom(m_address, kBrowserAddressGap);
    gtk_widget_set_no_show_all(m_address, TRUE);
    m_view = webkit_web_view_new_with_context(context);
    gtk_box_pack_start(GTK_BOX(column), m_address, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(column), m_view, TRUE, TRUE, 0);
    gtk_container_add(GTK_CONTAINER(m_window), column);

    WebKitSettings* settings = webkit_web_view_get_settings(WEBKIT_WEB_VIEW(m_view));
    webkit_settings_set_enable_developer_extras(settings, FALSE);
    webkit_settings_set_javascript_can_access_clipboard(settings, FALSE);
    webkit_settings_set_enable_write_console_messages_to_stdout(settings, FALSE);
    webkit_settings_set_allow_file_access_from_file_urls(settings, FALSE);
    webkit_settings_set_allow_universal_access_from_file_urls(settings, FALSE);

    g_signal_connect(m_view, "decide-policy", G_CALLBACK(OnDecidePolicy), this);
    g_signal_connect(m_view, "create", G_CALLBACK(OnCreate), this);
    g_signal_connect(m_view, "load-changed", G_CALLBACK(OnLoadChanged), this);
    g_signal_connect(m_view, "script-dialog", G_CALLBACK(OnScriptDialog), this);
    g_signal_connect(m_view, "run-file-chooser", G_CALLBACK(OnFileChooser), this);
    g_signal_connect(m_view, "permission-request", G_CALLBACK(OnPermission), this);
    g_signal_connect(m_view, "context-menu", G_CALLBACK(OnContextMenu), this);
    g_signal_connect(m_view, "print", G_CALLBACK(OnPrint), this);
    g_signal_connect(m_view, "web-process-terminated", G_CALLBACK(OnProcessEnded), this);
    g_signal_connect(m_window, "delete-event", G_CALLBACK(OnDelete), this);
    g_signal_connect(m_window, "configure-event", G_CALLBACK(OnConfigure), this);
    g_signal_connect(m_window, "enter-notify-event", G_CALLBACK(OnCrossing), this);
    g_signal_connect(m_window, "leave-notify-event", G_CALLBACK(OnCrossing), this);
    for (GtkWidget* widget : { m_window, m_address, m_view }) {
        g_signal_connect(widget, "motion-notify-event", G_CALLBACK(OnMotion), this);
    }
    g_signal_connect(m_window, "key-press-event", G_CALLBACK(OnKey), this);
    g_signal_connect(m_address, "activate", G_CALLBACK(OnActivate), this);

    gtk_widget_show(m_view);
    gtk_widget_show(column);
    gtk_widget_realize(m_window);
    if (m_aboveWindow != 0) {
        if (GdkWindow* game = gdk_x11_window_foreign_new_for_display(gdk_display_get_default(), m_aboveWindow)) {
            gdk_window_set_transient_for(gtk_widget_get_window(m_window), game);
            g_object_unref(game);
        }
    }
}

// What the window and the page do while they go no longer reaches this page.
BrowserPage::~BrowserPage()
{
    g_signal_handlers_disconnect_by_data(m_view, this);
    g_signal_handlers_disconnect_by_data(m_address, this);
    g_signal_handlers_disconnect_by_data(m_window, this);
    gtk_widget_destroy(m_window);
}

void BrowserPage::Report(BrowserMessageKind kind, std::int32_t first, std::int32_t second, std::string text)
{
    m_report({ kind, m_page, { first, second, 0, 0 }, std::move(text) });
}

void BrowserPage::Handle(const BrowserMessage& request)
{
    switch (request.kind) {
    case BrowserMessageKind::Navigate:
        m_navigation = request.values[0];
        webkit_web_view_load_uri(WEBKIT_WEB_VIEW(m_view), request.text.c_str());
        break;
    case BrowserMessageKind::Show:
        if (request.values[0] != 0) {
            // Without a window manager, presenting is what gives the window the keyboard.
            gtk_window_present(GTK_WINDOW(m_window));
        } else {
            gtk_widget_hide(m_window);
        }
        break;
    case BrowserMessageKind::Size:
        m_width = request.values[0];
        m_height = request.values[1];
        FitWindow();
        break;
    case BrowserMessageKind::Top:
        m_top = request.values[0];
        gtk_widget_set_visible(m_address, m_top > 0);
        FitWindow();
        break;
    case BrowserMessageKind::Move:
        gtk_window_move(GTK_WINDOW(m_window), request.values[0], request.values[1]);
        break;
    case BrowserMessageKind::Stop:
        webkit_web_view_stop_loading(WEBKIT_WEB_VIEW(m_view));
        break;
    default:
        break;
    }
}

// The window holds the bar (its height and the gap make the page's top) and the page.
void BrowserPage::FitWindow()
{
    if (m_width <= 0 || m_height <= 0) {
        return;
    }
    if (m_top > kBrowserAddressGap) {
        gtk_widget_set_size_request(m_address, -1, m_top - kBrowserAddressGap);
    }
    m_windowWidth = m_width;
    m_windowHeight = m_height + m_top;
    gtk_window_resize(GTK_WINDOW(m_window), m_windowWidth, m_windowHeight);
}

void BrowserPage::OnCommitted()
{
    const char* uri = webkit_web_view_get_uri(WEBKIT_WEB_VIEW(m_view));
    const std::string location = uri ? uri : "";
    gtk_entry_set_text(GTK_ENTRY(m_address), location.c_str());
    Report(BrowserMessageKind::Location, m_navigation, 0, location);
}

void BrowserPage::OnNewWindow(const char* uri)
{
    Report(BrowserMessageKind::NewWindow, 0, 0, uri ? uri : "");
}

void BrowserPage::OnCloseAsked()
{
    gtk_widget_hide(m_window);
    Report(BrowserMessageKind::Closed);
}

void BrowserPage::OnConfigured(int width, int height)
{
    if (width != m_windowWidth || height != m_windowHeight) {
        m_windowWidth = width;
        m_windowHeight = height;
        Report(BrowserMessageKind::Resized, width, height);
    }
}

void BrowserPage::OnPointer(bool entered)
{
    Report(BrowserMessageKind::Pointer, entered ? 1 : 0);
}

void BrowserPage::OnPointerMoved()
{
    const std::int64_t now = g_get_monotonic_time();
    if (now - m_lastMoveReport >= kMoveReportEveryUs) {
        m_lastMoveReport = now;
        OnPointer(true);
    }
}

void BrowserPage::OnAddressActivated()
{
    Report(BrowserMessageKind::AddressEntered, 0, 0, gtk_entry_get_text(GTK_ENTRY(m_address)));
}

} // namespace plat
