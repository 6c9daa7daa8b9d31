/*
 * Tests address parsing, name lookup, the adapter address and the TCP client socket. The socket
 * tests run against a small server on the loopback address, built on plain system calls so that
 * the client is checked against the system and not against itself. The client does not block on
 * reads, so the tests poll it until data or a close has arrived. The last test compares the
 * process's open descriptors before and after to find leaks.
 */
#include "platform/socket.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <netinet/in.h>
#include <set>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using plat::IoStatus;
using plat::Readiness;

const plat::Ipv4Address kLoopback{{127, 0, 0, 1}};

// A server socket on 127.0.0.1 with a port the system picks. Tests never use any other
// address.
class LoopbackServer {
public:
    // With listening set to false the port is bound but accepts nothing, which gives the tests a
    // port that is sure to refuse connections.
    explicit LoopbackServer(int backlog = 4, bool listening = true)
    {
        m_fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // The port in the address is still 0 here, which asks the system to choose a free one;
        // getsockname then reports which it was.
        bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t size = sizeof address;
        getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &size);
        m_port = ntohs(address.sin_port);
        if (listening) {
            listen(m_fd, backlog);
        }
    }
    ~LoopbackServer() { close(m_fd); }

    std::uint16_t Port() const { return m_port; }
    // Blocks until a connection is there. The caller owns the returned descriptor and has to close
    // it.
    int Accept() const { return accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC); }

private:
    int m_fd = -1;
    std::uint16_t m_port = 0;
};

// Loopback traffic arrives at once in practice; this only guards against a busy machine.
bool WaitUntil(const std::function<bool()>& done)
{
    // Up to 2000 tries with a pause of at least 1 ms after each, so a condition that never holds
    // fails after about two seconds or more instead of hanging.
    for (int i = 0; i < 2000; ++i) {
        if (done()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

std::set<int> OpenDescriptors()
{
    std::set<int> fds;
    DIR* dir = opendir("/proc/self/fd");
    while (const dirent* entry = readdir(dir)) {
        // Skips "." and ".." as well as the descriptor that opendir itself uses, which is gone
        // again once this function returns and would make two snapshots differ.
        if (entry->d_name[0] != '.' && std::stoi(entry->d_name) != dirfd(dir)) {
            fds.insert(std::stoi(entry->d_name));
        }
    }
    closedir(dir);
    return fds;
}

std::vector<std::uint8_t> Payload(std::string_view text)
{
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

TEST(Socket, ParsesAndFormatsDottedAddresses)
{
    struct Case {
        const char* text;
        bool valid;
    };
    const Case cases[] = {
        {"127.0.0.1", true},
        {"0.0.0.0", true},
        {"255.255.255.255", true},
        {"256.0.0.1", false},
        {"1.2.3", false},
        {"1.2.3.4.5", false},
        {"1.2.3.4 ", false},
        {"a.b.c.d", false},
        {"", false},
    };
    for (const Case& c : cases) {
        const auto address = plat::ParseIpv4(c.text);
        EXPECT_EQ(address.has_value(), c.valid) << c.text;
        if (address) {
            // Formatting has to give back the very text that was parsed, so valid cases must be
            // written in their plain form, without leading zeros.
            EXPECT_EQ(plat::FormatIpv4(*address), c.text);
        }
    }
    EXPECT_EQ(plat::ParseIpv4("10.20.30.40"), (plat::Ipv4Address{{10, 20, 30, 40}}));
}

TEST(Socket, LooksUpLocalNames)
{
    EXPECT_EQ(plat::LookupHostIpv4("127.0.0.1"), kLoopback);
    EXPECT_EQ(plat::LookupHostIpv4("localhost"), kLoopback);
    EXPECT_FALSE(plat::LookupHostIpv4("").has_value());
    const auto hostName = plat::LocalHostName();
    ASSERT_TRUE(hostName.has_value());
    EXPECT_FALSE(hostName->empty());
}

TEST(Socket, HardwareAddressIsOneOfTheMachinesAdapters)
{
    std::set<std::string> adapters;
    for (const auto& entry : std::filesystem::directory_iterator("/sys/class/net")) {
        if (entry.path().filename() == "lo") {
            continue;
        }
        std::ifstream file(entry.path() / "address");
        std::string text;
        // Six pairs of hex digits and five colons make 17 characters. Adapters with longer,
        // missing or all-zero addresses do not count.
        if (file >> text && text.size() == 17 && text != "00:00:00:00:00:00") {
            adapters.insert(text);
        }
    }
    const auto address = plat::FirstHardwareAddress();
    // A machine without a usable adapter is a valid case: then no address may be returned.
    ASSERT_EQ(address.has_value(), !adapters.empty());
    if (address) {
        char text[18];
        std::snprintf(text, sizeof text, "%02x:%02x:%02x:%02x:%02x:%02x", (*address)[0], (*address)[1], (*address)[2],
            (*address)[3], (*address)[4], (*address)[5]);
        EXPECT_TRUE(adapters.contains(text)) << text;
    }
}

TEST(Socket, SendsAndReceivesOverLoopback)
{
    LoopbackServer server;
    plat::TcpSocket client;
    ASSERT_TRUE(client.Connect(kLoopback, server.Port()));
    const int peer = server.Accept();
    ASSERT_GE(peer, 0);

    std::uint8_t buffer[64];
    // The server has sent nothing yet, so an open connection must report that it would block,
    // neither closed nor failed.
    EXPECT_EQ(client.PollReadable(), Readiness::NotReady);
    EXPECT_EQ(client.Receive(buffer).status, IoStatus::WouldBlock);
    EXPECT_EQ(client.PollWritable(), Readiness::Ready);

    const auto hello = Payload("hello");
    const plat::IoResult sent = client.Send(hello);
    EXPECT_EQ(sent.status, IoStatus::Done);
    EXPECT_EQ(sent.bytes, hello.size());
    char received[8] = {};
    // Five bytes go into a zeroed array of eight, so the text is terminated for the string
    // comparison below.
    EXPECT_EQ(recv(peer, received, sizeof received, 0), 5);
    EXPECT_STREQ(received, "hello");

    ASSERT_EQ(send(peer, "world!", 6, 0), 6);
    ASSERT_TRUE(WaitUntil([&] { return client.PollReadable() == Readiness::Ready; }));
    const plat::IoResult got = client.Receive(buffer);
    EXPECT_EQ(got.status, IoStatus::Done);
    EXPECT_EQ(std::string(buffer, buffer + got.bytes), "world!");

    // An orderly close by the server reads as Closed, not as an error.
    close(peer);
    // An end of the stream also makes a socket readable; only the receive that follows tells it
    // apart from data.
    ASSERT_TRUE(WaitUntil([&] { return client.PollReadable() == Readiness::Ready; }));
    EXPECT_EQ(client.Receive(buffer).status, IoStatus::Closed);
}

TEST(Socket, ClosedPeerIsAnErrorNotSigpipe)
{
    LoopbackServer server;
    plat::TcpSocket client;
    ASSERT_TRUE(client.Connect(kLoopback, server.Port()));
    close(server.Accept());

    // The first send after the close may still be accepted; the peer's reset makes a later
    // one fail. With SIGPIPE at its default action, a send without MSG_NOSIGNAL would end
    // this test program here.
    const auto data = Payload("ping");
    IoStatus status = IoStatus::Done;
    // Stops at the first send that is not Done and keeps its status, so that the check below can
    // tell a failure from a full buffer.
    ASSERT_TRUE(WaitUntil([&] {
        status = client.Send(data).status;
        return status != IoStatus::Done;
    }));
    EXPECT_EQ(status, IoStatus::Failed);
}

TEST(Socket, ConnectToAClosedPortFails)
{
    const LoopbackServer boundNotListening(0, false); // holds the port so nobody else takes it
    plat::TcpSocket client;
    // A refused connect must leave the socket closed, and later calls on it must report failure.
    EXPECT_FALSE(client.Connect(kLoopback, boundNotListening.Port()));
    EXPECT_FALSE(client.IsOpen());
    std::uint8_t buffer[4];
    EXPECT_EQ(client.Receive(buffer).status, IoStatus::Failed);
    EXPECT_EQ(client.PollReadable(), Readiness::Failed);
}

TEST(Socket, ConnectGivesUpAfterItsTimeLimit)
{
    // A listener with a backlog of 0 takes one connection that nobody accepts; Linux then
    // drops further handshakes, so the next connect hangs until its limit.
    LoopbackServer server(0);
    std::vector<plat::TcpSocket> queued;
    // How many handshakes complete before the queue is full depends on the kernel, so connects are
    // repeated until one runs into its limit of 100.
    for (int attempt = 0; attempt < 8; ++attempt) {
        plat::TcpSocket client;
        if (!client.Connect(kLoopback, server.Port(), 100)) {
            EXPECT_FALSE(client.IsOpen());
            return;
        }
        // Keeps the connection open, so its place in the server's queue stays taken for the next
        // attempt.
        queued.push_back(std::move(client));
    }
    GTEST_SKIP() << "this kernel completed every handshake; the time-out path was not reached";
}

TEST(Socket, DescriptorsAreCloseOnExecAndNotLeakedByReconnects)
{
    LoopbackServer server;
    const LoopbackServer closedPort(0, false);
    // Taken after both servers exist, so their descriptors are part of the baseline and only the
    // client's count as added.
    const std::set<int> before = OpenDescriptors();
    {
        plat::TcpSocket client;
        ASSERT_TRUE(client.Connect(kLoopback, server.Port()));
        // Connecting again on an open socket must close the old connection first; after three
        // successes and one failure a single descriptor may remain.
        ASSERT_TRUE(client.Connect(kLoopback, server.Port()));
        EXPECT_FALSE(client.Connect(kLoopback, closedPort.Port()));
        ASSERT_TRUE(client.Connect(kLoopback, server.Port()));

        std::set<int> added = OpenDescriptors();
        for (const int fd : before) {
            added.erase(fd);
        }
        ASSERT_EQ(added.size(), 1u);
        EXPECT_TRUE(fcntl(*added.begin(), F_GETFD) & FD_CLOEXEC);

        // The move hands the descriptor over and leaves the source closed, so it is closed just
        // once at the end of the scope.
        plat::TcpSocket moved = std::move(client);
        EXPECT_FALSE(client.IsOpen());
        EXPECT_TRUE(moved.IsOpen());
    }
    EXPECT_EQ(OpenDescriptors(), before);
}

} // namespace
