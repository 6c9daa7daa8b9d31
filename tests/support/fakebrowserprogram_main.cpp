// A browser program for tests: it speaks the game's protocol on descriptor 3 like the real one,
// but shows nothing and answers as a script says. The script is the text of the environment
// variable FAKE_BROWSER_SCRIPT, one rule a line:
//   log PATH               appends each request as "<pid> <kind> <page> <v0> <v1> <v2> <v3> <text>"
//                          to the file, while it exists
//   delay MS               waits before taking each request (a slow program)
//   exit-after N           ends after the Nth request (a program that dies)
//   never-read             takes no request at all (a program that hangs)
//   split                  writes its reports one byte at a time
//   garbage                answers the first request with a frame of an unknown kind
//   start KIND PAGE V0 V1 [TEXT]     a report sent before anything is read
//   on REQUEST KIND [V0 [V1 [TEXT]]] a report for every request of that kind, for its page;
//                                    "$0" stands for the request's first value, "$text" for
//                                    its text
// Kinds are written as in the protocol, in lower case (navigate, location, newwindow, ...).
#include "platform/browserprotocol.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using plat::BrowserMessage;
using plat::BrowserMessageKind;

constexpr int kGameSocket = 3;

const std::map<std::string, BrowserMessageKind> kKinds = {
    { "create", BrowserMessageKind::Create },
    { "navigate", BrowserMessageKind::Navigate },
    { "show", BrowserMessageKind::Show },
    { "size", BrowserMessageKind::Size },
    { "top", BrowserMessageKind::Top },
    { "move", BrowserMessageKind::Move },
    { "stop", BrowserMessageKind::Stop },
    { "destroy", BrowserMessageKind::Destroy },
    { "location", BrowserMessageKind::Location },
    { "newwindow", BrowserMessageKind::NewWindow },
    { "closed", BrowserMessageKind::Closed },
    { "resized", BrowserMessageKind::Resized },
    { "pointer", BrowserMessageKind::Pointer },
    { "address", BrowserMessageKind::AddressEntered },
};

std::string KindName(BrowserMessageKind kind)
{
    for (const auto& [name, value] : kKinds) {
        if (value == kind) {
            return name;
        }
    }
    return "?";
}

// A report template: values and text may stand for the request's.
struct SReply {
    BrowserMessageKind kind;
    std::vector<std::string> values;
    std::string text;
};

struct SScript {
    std::string logPath;
    int delayMs = 0;
    int exitAfter = -1;
    bool neverRead = false;
    bool split = false;
    bool garbage = false;
    std::vector<BrowserMessage> start;
    std::multimap<BrowserMessageKind, SReply> replies;
};

SScript ReadScript()
{
    SScript script;
    const char* text = std::getenv("FAKE_BROWSER_SCRIPT");
    std::istringstream lines(text ? text : "");
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string word;
        words >> word;
        if (word == "log") {
            words >> script.logPath;
        } else if (word == "delay") {
            words >> script.delayMs;
        } else if (word == "exit-after") {
            words >> script.exitAfter;
        } else if (word == "never-read") {
            script.neverRead = true;
        } else if (word == "split") {
            script.split = true;
        } else if (word == "garbage") {
            script.garbage = true;
        } else if (word == "start") {
            BrowserMessage report;
            std::string kind;
            words >> kind >> report.page >> report.values[0] >> report.values[1] >> std::ws;
            report.kind = kKinds.at(kind);
            std::getline(words, report.text);
            script.start.push_back(report);
        } else if (word == "on") {
            std::string request;
            std::string kind;
            words >> request >> kind;
            SReply reply { kKinds.at(kind), {}, {} };
            for (int i = 0; i < 2 && words >> word; ++i) {
                reply.values.push_back(word);
            }
            words >> std::ws;
            std::getline(words, reply.text);
            script.replies.emplace(kKinds.at(request), reply);
        }
    }
    return script;
}

void Write(const std::vector<std::uint8_t>& bytes, bool split)
{
    const std::size_t step = split ? 1 : bytes.size();
    for (std::size_t done = 0; done < bytes.size(); done += step) {
        if (write(kGameSocket, bytes.data() + done, step) != static_cast<ssize_t>(step)) {
            std::exit(1);
        }
    }
}

void Report(const BrowserMessage& report, bool split)
{
    std::vector<std::uint8_t> bytes;
    plat::AppendBrowserMessage(bytes, report);
    Write(bytes, split);
}

std::string Substitute(const std::string& word, const BrowserMessage& request)
{
    return word == "$0" ? std::to_string(request.values[0]) : word == "$text" ? request.text : word;
}

void Answer(const SScript& script, const BrowserMessage& request)
{
    const auto [first, last] = script.replies.equal_range(request.kind);
    for (auto rule = first; rule != last; ++rule) {
        BrowserMessage report;
        report.kind = rule->second.kind;
        report.page = request.page;
        for (std::size_t i = 0; i < rule->second.values.size(); ++i) {
            report.values[i] = std::atoi(Substitute(rule->second.values[i], request).c_str());
        }
        report.text = Substitute(rule->second.text, request);
        Report(report, script.split);
    }
}

void Log(const SScript& script, const BrowserMessage& request)
{
    // A test that has ended removed its log; what its programs still take is not written.
    if (script.logPath.empty() || access(script.logPath.c_str(), F_OK) != 0) {
        return;
    }
    if (FILE* log = std::fopen(script.logPath.c_str(), "a")) {
        std::fprintf(log, "%d %s %u %d %d %d %d %s\n", static_cast<int>(getpid()), KindName(request.kind).c_str(),
            request.page, request.values[0], request.values[1], request.values[2], request.values[3],
            request.text.c_str());
        std::fclose(log);
    }
}

} // namespace

int main()
{
    const SScript script = ReadScript();
    for (const BrowserMessage& report : script.start) {
        Report(report, script.split);
    }
    if (script.neverRead) {
        while (true) {
            pause();
        }
    }
    plat::BrowserMessageReader reader;
    int taken = 0;
    std::uint8_t chunk[4096];
    while (true) {
        const ssize_t got = read(kGameSocket, chunk, sizeof chunk);
        if (got <= 0) {
            return 0;
        }
        reader.Feed(std::span(chunk, static_cast<std::size_t>(got)));
        while (auto request = reader.Next()) {
            if (script.delayMs > 0) {
                usleep(static_cast<useconds_t>(script.delayMs) * 1000);
            }
            Log(script, *request);
            if (script.garbage) {
                Write({ 21, 0, 0, 0, 0xEE, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 }, false);
            }
            Answer(script, *request);
            if (++taken == script.exitAfter) {
                return 0;
            }
        }
    }
}
