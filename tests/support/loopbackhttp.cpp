/*
 * Runs a scripted web server for tests on its own thread. The constructor makes the certificate if
 * asked, binds the listener and starts Run, which takes clients one after another, finishes any
 * TLS handshake and hands each to Serve. Serve reads one request, records it and sends the
 * script's reply for it. The eventfd m_stop ties the waits together: it is written once by the
 * destructor and not read back, so it stays readable and ends later polls too. The mutex guards
 * the recorded requests and the handshake count, which the test thread reads while the server
 * runs.
 */
#include "support/loopbackhttp.h"

#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <strings.h>

namespace {

constexpr int kIdleLimitMs = 10000; // no test client is silent this long
constexpr int kPieceGapMs = 20;

// A self-signed certificate for 127.0.0.1, valid for an hour, with its key.
SSL_CTX* MakeSelfSignedContext()
{
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* cert = X509_new();
    SSL_CTX* context = SSL_CTX_new(TLS_server_method());
    bool ok = key && cert && context;
    if (ok) {
        // Version numbers in X.509 count from zero, so 2 means version 3.
        X509_set_version(cert, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
        X509_gmtime_adj(X509_getm_notBefore(cert), 0);
        X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
        X509_set_pubkey(cert, key);
        X509_NAME* name = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
        // Issuer and subject are the same name, which makes the certificate self-signed. Signing
        // comes last because the signature covers the fields set above.
        X509_set_issuer_name(cert, name);
        ok = X509_sign(cert, key, EVP_sha256()) > 0 && SSL_CTX_use_certificate(context, cert) == 1
            && SSL_CTX_use_PrivateKey(context, key) == 1;
    }
    // The context holds its own references to the certificate and key by now, so the local ones
    // can go on success as well as on failure. The free functions accept null.
    X509_free(cert);
    EVP_PKEY_free(key);
    if (!ok) {
        SSL_CTX_free(context);
        return nullptr;
    }
    return context;
}

// Finds the first header of that name, ignoring case. The colon must stand right after the name,
// so "Content" does not match "Content-Length: 5". A missing header and an empty value both give
// an empty string.
std::string HeaderValue(const std::vector<std::string>& lines, std::string_view name)
{
    for (const std::string& line : lines) {
        if (line.size() > name.size() && line[name.size()] == ':'
            && strncasecmp(line.data(), name.data(), name.size()) == 0) {
            const std::size_t start = line.find_first_not_of(' ', name.size() + 1);
            return start == std::string::npos ? std::string() : line.substr(start);
        }
    }
    return {};
}

// The value of `key="..."` in a part's header block.
std::string QuotedParameter(std::string_view headers, std::string_view key)
{
    // The leading space keeps the key "name" from matching the end of "filename" in `form-data;
    // filename="a"; name="b"`.
    const std::string wanted = " " + std::string(key) + "=\"";
    const std::size_t start = headers.find(wanted);
    if (start == std::string_view::npos) {
        return {};
    }
    const std::size_t valueStart = start + wanted.size();
    const std::size_t end = headers.find('"', valueStart);
    return std::string(headers.substr(valueStart, end == std::string_view::npos ? end : end - valueStart));
}

// Cuts a form body at its boundary lines. With boundary "B" and the body "--B", CRLF, "H", CRLF
// CRLF, "xy", CRLF, "--B--", the headers end at 6, the data is the two bytes from 10 to 12, and
// the search goes on at 14, where the closing "--" ends it. A part without a following delimiter
// is dropped.
std::vector<SHttpFormPart> ParseMultipart(const std::string& body, const std::string& boundary)
{
    std::vector<SHttpFormPart> parts;
    const std::string delimiter = "--" + boundary;
    std::size_t pos = body.find(delimiter);
    while (pos != std::string::npos) {
        pos += delimiter.size();
        if (body.compare(pos, 2, "--") == 0) {
            break;
        }
        const std::size_t headerEnd = body.find("\r\n\r\n", pos);
        if (headerEnd == std::string::npos) {
            break;
        }
        const std::string_view headers(body.data() + pos, headerEnd - pos);
        const std::size_t dataStart = headerEnd + 4;
        const std::size_t next = body.find("\r\n" + delimiter, dataStart);
        if (next == std::string::npos) {
            break;
        }
        parts.push_back({ QuotedParameter(headers, "name"), QuotedParameter(headers, "filename"),
            body.substr(dataStart, next - dataStart) });
        // Skips the CRLF but not the delimiter, because the top of the loop steps over that
        // itself.
        pos = next + 2;
    }
    return parts;
}

} // namespace

// Owns the TLS context; it stays null for a plain server, which SSL_CTX_free accepts.
struct LoopbackHttpServer::STls {
    SSL_CTX* context = nullptr;
    ~STls() { SSL_CTX_free(context); }
};

// One accepted client, plain or over TLS; every wait also ends when the server stops.
class LoopbackHttpServer::CConnection {
public:
    CConnection(int socket, int stop, SSL_CTX* tls)
        : m_socket(socket)
        , m_stop(stop)
    {
        if (tls) {
            m_ssl = SSL_new(tls);
            SSL_set_fd(m_ssl, socket);
        }
    }
    ~CConnection()
    {
        SSL_free(m_ssl);
        close(m_socket);
    }
    CConnection(const CConnection&) = delete;
    CConnection& operator=(const CConnection&) = delete;

    // A plain connection has nothing to negotiate and succeeds at once.
    bool Handshake() { return !m_ssl || (WaitReadable(kIdleLimitMs) && SSL_accept(m_ssl) == 1); }

    // False when the server stops or nothing comes within the time.
    bool WaitReadable(int timeoutMs)
    {
        // OpenSSL may already hold decrypted bytes that poll cannot see on the socket; without
        // this check the wait could run out with data at hand.
        if (m_ssl && SSL_pending(m_ssl) > 0) {
            return true;
        }
        pollfd entries[2] = { { m_socket, POLLIN, 0 }, { m_stop, POLLIN, 0 } };
        // A stop wins even when client bytes are ready too.
        return poll(entries, 2, timeoutMs) > 0 && entries[1].revents == 0;
    }
    // Bytes read; 0 when the client is gone, the server stops or the client stays silent.
    std::size_t Read(char* buffer, std::size_t size)
    {
        if (!WaitReadable(kIdleLimitMs)) {
            return 0;
        }
        // A close, an error and an end of the TLS stream all become 0, so callers have one case to
        // handle.
        const long got = m_ssl ? SSL_read(m_ssl, buffer, static_cast<int>(size)) : recv(m_socket, buffer, size, 0);
        return got > 0 ? static_cast<std::size_t>(got) : 0;
    }
    bool Write(std::string_view bytes)
    {
        while (!bytes.empty()) {
            // A write may take just part of the bytes, hence the loop. MSG_NOSIGNAL turns a broken
            // pipe into an error return for plain sockets; SSL_write has no such flag and relies
            // on the SIGPIPE setting made in the constructor.
            const long sent = m_ssl ? SSL_write(m_ssl, bytes.data(), static_cast<int>(bytes.size()))
                                    : send(m_socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (sent <= 0) {
                return false;
            }
            bytes.remove_prefix(static_cast<std::size_t>(sent));
        }
        return true;
    }
    // Waits until the client leaves or the server stops.
    void WaitForClose()
    {
        char scratch[4096];
        // What arrives is thrown away. Read also gives 0 after kIdleLimitMs of silence, so this
        // ends then as well.
        while (Read(scratch, sizeof scratch) > 0) { }
    }
    // Pauses for `ms`; false when the server stopped meanwhile.
    bool Pause(int ms)
    {
        pollfd entry { m_stop, POLLIN, 0 };
        // Zero means the time ran out undisturbed, which is the good outcome here.
        return poll(&entry, 1, ms) == 0;
    }

private:
    int m_socket;
    // Borrowed from the server, which closes it after its thread has ended; the socket above
    // belongs to the connection.
    int m_stop;
    SSL* m_ssl = nullptr;
};

LoopbackHttpServer::LoopbackHttpServer(std::vector<SHttpReply> script, ETransport transport)
    : m_transport(transport)
    , m_script(std::move(script))
    , m_tls(std::make_unique<STls>())
{
    // Serve indexes the script with size() - 1, so it must hold at least one reply.
    if (m_script.empty()) {
        m_script.emplace_back();
    }
    if (transport == ETransport::Tls) {
        // TLS writes to a peer that left raise SIGPIPE; the program ignores it the same way.
        std::signal(SIGPIPE, SIG_IGN);
        m_tls->context = MakeSelfSignedContext();
        if (!m_tls->context) {
            return;
        }
    }
    const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The port stays 0, so the system picks a free one; getsockname below reads it back into the
    // same address.
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    m_stop = eventfd(0, EFD_CLOEXEC);
    if (listener < 0 || m_stop < 0 || bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || listen(listener, 8) != 0 || getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        // The listener is kept in a local until each step has worked, so m_listener stays -1 on
        // failure and IsOk reports it. The destructor closes m_stop in either case.
        if (listener >= 0) {
            close(listener);
        }
        return;
    }
    m_port = ntohs(address.sin_port);
    m_listener = listener;
    // Started last, because Run uses the members set above.
    m_thread = std::thread([this] { Run(); });
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    // The order matters: signal first, since Run polls without a time limit, then join, and close
    // the descriptors when the thread no longer uses them.
    if (m_stop >= 0) {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = write(m_stop, &one, sizeof one);
    }
    if (m_thread.joinable()) {
        m_thread.join();
    }
    if (m_listener >= 0) {
        close(m_listener);
    }
    if (m_stop >= 0) {
        close(m_stop);
    }
}

std::string LoopbackHttpServer::Url(std::string_view path) const
{
    return std::string(m_transport == ETransport::Tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(m_port)
        + std::string(path);
}

std::vector<SHttpRequest> LoopbackHttpServer::Requests() const
{
    // The server thread may be appending meanwhile, so the caller gets a copy taken under the
    // lock.
    std::lock_guard guard(m_lock);
    return m_requests;
}

int LoopbackHttpServer::FailedHandshakes() const
{
    std::lock_guard guard(m_lock);
    return m_failedHandshakes;
}

// Serves one client at a time; further ones wait in the listen queue until Serve returns.
void LoopbackHttpServer::Run()
{
    for (;;) {
        pollfd entries[2] = { { m_listener, POLLIN, 0 }, { m_stop, POLLIN, 0 } };
        if (poll(entries, 2, -1) <= 0 || entries[1].revents != 0) {
            return;
        }
        const int client = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) {
            continue;
        }
        // Its destructor closes the client at the end of each pass, after a failed handshake too.
        // The context is null for a plain server, which selects plain reads and writes.
        CConnection connection(client, m_stop, m_tls->context);
        if (!connection.Handshake()) {
            std::lock_guard guard(m_lock);
            ++m_failedHandshakes;
            continue;
        }
        Serve(connection);
    }
}

// Handles one request per connection. Returning early drops the client without a reply; before the
// recording step, it also leaves the request out of Requests() and uses up no script entry.
void LoopbackHttpServer::Serve(CConnection& connection)
{
    std::string received;
    char buffer[16384];
    std::size_t headerEnd = std::string::npos;
    // Searches the whole text again after each read, so a blank line split between two reads is
    // still found.
    while ((headerEnd = received.find("\r\n\r\n")) == std::string::npos) {
        const std::size_t got = connection.Read(buffer, sizeof buffer);
        if (got == 0) {
            return;
        }
        received.append(buffer, got);
    }
    SHttpRequest request;
    std::vector<std::string> lines;
    // headerEnd is the CRLF that ends the last header line, so the search in the loop finds a line
    // end each time. For "GET / HTTP/1.1" and "Host: a" the lines end at 14 and 23, and 23 is
    // headerEnd.
    for (std::size_t start = 0; start < headerEnd;) {
        const std::size_t end = received.find("\r\n", start);
        lines.push_back(received.substr(start, end - start));
        start = end + 2;
    }
    // Happens when the request begins with the blank line itself; front() needs at least one line.
    if (lines.empty()) {
        return;
    }
    const std::string& requestLine = lines.front();
    const std::size_t firstSpace = requestLine.find(' ');
    const std::size_t secondSpace = requestLine.find(' ', firstSpace + 1);
    request.method = requestLine.substr(0, firstSpace);
    // For "GET /a HTTP/1.1" the spaces are at 3 and 6, so the path is the 2 characters from 4.
    request.path = requestLine.substr(firstSpace + 1, secondSpace - firstSpace - 1);
    request.headerLines.assign(lines.begin() + 1, lines.end());

    // The last read may have brought the start of the body along with the headers.
    std::string body = received.substr(headerEnd + 4);
    // This must go out before the body is read, because a client that sent Expect may hold the
    // body back until it comes.
    if (strcasecmp(HeaderValue(request.headerLines, "Expect").c_str(), "100-continue") == 0
        && !connection.Write("HTTP/1.1 100 Continue\r\n\r\n")) {
        return;
    }
    // Without the header the text is empty and the length 0, so no body is awaited.
    const std::size_t length = std::strtoul(HeaderValue(request.headerLines, "Content-Length").c_str(), nullptr, 10);
    while (body.size() < length) {
        const std::size_t got = connection.Read(buffer, std::min(sizeof buffer, length - body.size()));
        if (got == 0) {
            return;
        }
        body.append(buffer, got);
    }
    const std::string contentType = HeaderValue(request.headerLines, "Content-Type");
    const std::size_t boundaryAt = contentType.find("boundary=");
    if (boundaryAt != std::string::npos) {
        // Everything after the 9 characters of "boundary=" counts as the boundary.
        request.parts = ParseMultipart(body, contentType.substr(boundaryAt + 9));
    }

    std::size_t served = 0;
    {
        // The number is taken and the request stored under one lock, before the reply goes out, so
        // a client that has its answer also finds its request in Requests().
        std::lock_guard guard(m_lock);
        served = m_requests.size();
        m_requests.push_back(std::move(request));
    }
    // With two replies in the script, requests 0, 1 and 2 get replies 0, 1 and 1.
    const SHttpReply& reply = m_script[std::min(served, m_script.size() - 1)];
    if (reply.never) {
        connection.WaitForClose();
        return;
    }
    if (reply.delayMs > 0 && !connection.Pause(reply.delayMs)) {
        return;
    }
    // Content-Length gives the whole body even when it goes out in pieces.
    std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " Test\r\nContent-Length: "
        + std::to_string(reply.body.size()) + "\r\nConnection: close\r\n";
    for (const std::string& line : reply.extraHeaderLines) {
        head += line + "\r\n";
    }
    head += "\r\n";
    if (!connection.Write(head)) {
        return;
    }
    const std::size_t pieces = static_cast<std::size_t>(std::max(reply.pieces, 1));
    // Rounded up, so 10 bytes in 3 pieces go out as 4, 4 and 2. Rounding can also give fewer
    // pieces than asked: 5 bytes in 4 pieces go out as 2, 2 and 1. An empty body gives 0 here, but
    // then the loop does not run.
    const std::size_t pieceBytes = (reply.body.size() + pieces - 1) / pieces;
    for (std::size_t offset = 0; offset < reply.body.size(); offset += pieceBytes) {
        if (offset > 0 && !connection.Pause(kPieceGapMs)) {
            return;
        }
        if (!connection.Write(std::string_view(reply.body).substr(offset, pieceBytes))) {
            return;
        }
    }
}
