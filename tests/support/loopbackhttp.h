#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

// One part of a multipart form as the server received it.
struct SHttpFormPart {
    std::string name;
    std::string fileName; // empty when the part has none
    std::string bytes;
};

// One request as the server received it.
struct SHttpRequest {
    std::string method;
    std::string path;
    std::vector<std::string> headerLines; // in arrival order, without the line ends
    std::vector<SHttpFormPart> parts; // in arrival order
};

// How the server answers one request: a status and a body (sent in `pieces` writes a few
// milliseconds apart), after `delayMs`; or, with `never`, nothing until the client leaves.
struct SHttpReply {
    int status = 200;
    std::string body;
    std::vector<std::string> extraHeaderLines;
    int pieces = 1;
    int delayMs = 0;
    bool never = false;
};

// A web server for tests on 127.0.0.1 at a free port, on one thread of its own: answers
// "100 Continue" at once, records each request and answers from its script (the last reply
// repeats). With Tls it speaks TLS with a self-signed certificate made in memory, which no
// client that verifies certificates accepts.
class LoopbackHttpServer {
public:
    enum class ETransport { Plain, Tls };

    explicit LoopbackHttpServer(std::vector<SHttpReply> script = { SHttpReply {} }, ETransport transport = ETransport::Plain);
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    // False when the socket, the thread or the certificate could not be made.
    bool IsOk() const { return m_listener >= 0; }
    std::uint16_t Port() const { return m_port; }
    // "http://127.0.0.1:port" + path, or https with Tls.
    std::string Url(std::string_view path) const;
    std::vector<SHttpRequest> Requests() const;
    // The number of TLS handshakes that failed.
    int FailedHandshakes() const;

private:
    struct STls;
    class CConnection;

    void Run();
    void Serve(CConnection& connection);

    ETransport m_transport;
    std::vector<SHttpReply> m_script;
    std::unique_ptr<STls> m_tls;
    int m_listener = -1;
    int m_stop = -1; // an eventfd the destructor signals
    std::uint16_t m_port = 0;
    mutable std::mutex m_lock;
    std::vector<SHttpRequest> m_requests;
    int m_failedHandshakes = 0;
    std::thread m_thread;
};
