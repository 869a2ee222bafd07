// Web GET against a loopback HTTP server: results, failures, refusals and shutdown.
#include "engine/core/Dispatcher.h"
#include "engine/web/WebClient.h"
#include "support/LoopbackServer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace engine;
using namespace std::chrono_literals;

namespace {

using testsupport::LoopbackServer;
using testsupport::Response;

// Gives the full raw reply for a path, or nothing, in which case the client is left waiting until
// its time-out.
std::optional<std::string> Routes(const std::string& path) {
    if (path == "/hello") return Response("200 OK", "Content-Length: 5\r\n", "hello");
    // The announced length must equal the body's size, here 9 characters; a larger number would
    // leave the client waiting for bytes that do not come.
    if (path == "/missing") return Response("404 Not Found", "Content-Length: 9\r\n", "not here!");
    if (path == "/hop") return Response("302 Found", "Location: /hello\r\nContent-Length: 0\r\n", "");
    if (path == "/to-file") return Response("302 Found", "Location: file:///etc/passwd\r\nContent-Length: 0\r\n", "");
    // 200 times the 1000-byte cap that the test sets.
    std::string big(200'000, 'x');
    if (path == "/big-declared") return Response("200 OK", "Content-Length: 200000\r\n", big);
    // With no length in the header the client cannot tell the size beforehand, so the cap has to
    // act while the body is arriving. The declared variant can be refused from the header.
    if (path == "/big-streamed") return Response("200 OK", "", big);
    return std::nullopt;  // "/silent" and anything else
}

int ClosedPort() { return LoopbackServer::ClosedPort(); }

// The flag starts false, so a callback has to run on the right thread to set it.
struct Outcome {
    std::optional<WebResult> result;
    bool onMainThread = false;
};

// Pumps the main-thread queue until done() holds or the deadline passes.
bool DrainUntil(Dispatcher& dispatcher, const std::function<bool()>& done, std::chrono::seconds limit = 10s) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    // The condition is tested before the clock and before draining, so one that already holds
    // returns true at once and leaves the queue untouched.
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        // Callbacks run in here, on the calling thread, so done() can read what they wrote without
        // a lock.
        dispatcher.Drain();
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

class WebClientTest : public ::testing::Test {
protected:
    // The callback keeps a reference to out, so the caller's Outcome has to live until the result
    // is delivered or the client is gone.
    void Get(WebRequest request, Outcome& out) {
        client->Get(std::move(request), [this, &out](WebResult r) {
            // Compares the real thread id as well as asking the dispatcher, so a dispatcher with
            // the wrong idea of its main thread is caught too.
            out.onMainThread = std::this_thread::get_id() == testThread && dispatcher.IsMainThread();
            out.result = std::move(r);
        });
    }

    const std::thread::id testThread = std::this_thread::get_id();
    Dispatcher dispatcher;
    LoopbackServer server{&Routes};
    // Held by pointer so that a test can destroy the client while the dispatcher and the server
    // live on. Being last, it is also destroyed first by default.
    std::unique_ptr<WebClient> client = std::make_unique<WebClient>(dispatcher);
};

TEST_F(WebClientTest, DeliversEachOutcomeOnTheMainThread) {
    struct Case {
        std::string name;
        std::string url;
        double timeout;
        bool ok;
        // Zero where no reply came. A refused redirect keeps its 302, and a body over the cap
        // keeps its 200 although the request failed.
        long status;
        std::string body;
        std::string error;  // a fragment of it
    };
    const std::vector<Case> cases = {
        {"200 with a body", server.Url("/hello"), 5, true, 200, "hello", ""},
        {"404 keeps its body", server.Url("/missing"), 5, false, 404, "not here!", "HTTP 404"},
        {"redirect to http is followed", server.Url("/hop"), 5, true, 200, "hello", ""},
        {"redirect to file is refused", server.Url("/to-file"), 5, false, 302, "", "file"},
        {"connection refused", "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/", 5, false, 0, "",
         "Failed to connect"},
        {"silent server times out", server.Url("/silent"), 0.3, false, 0, "", "timed out"},
        {"declared body over the cap", server.Url("/big-declared"), 5, false, 200, "", "body exceeds 1000 bytes"},
        {"streamed body over the cap", server.Url("/big-streamed"), 5, false, 200, "", "body exceeds 1000 bytes"},
    };
    std::vector<Outcome> outcomes(cases.size());
    auto start = std::chrono::steady_clock::now();
    // The third value is the body cap in bytes, which the "body exceeds 1000 bytes" rows rely on.
    for (size_t i = 0; i < cases.size(); ++i) Get({cases[i].url, cases[i].timeout, 1000}, outcomes[i]);
    // Nothing has been drained yet, so a request already answered still counts until its result is
    // delivered.
    EXPECT_EQ(client->InFlight(), cases.size());

    ASSERT_TRUE(DrainUntil(dispatcher, [&] { return client->InFlight() == 0; }));
    // The limit lies below the other cases' 5 s, so a silent request that fell back to that
    // time-out would overrun it.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 4s) << "the 0.3 s time-out was not honoured";
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(outcomes[i].result);
        const WebResult& r = *outcomes[i].result;
        EXPECT_TRUE(outcomes[i].onMainThread);
        EXPECT_EQ(r.ok, c.ok) << r.error;
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.body, c.body);
        // Here an empty fragment is a demand: a successful result must carry no error text.
        if (c.error.empty()) {
            EXPECT_EQ(r.error, "");
        } else {
            EXPECT_NE(r.error.find(c.error), std::string::npos) << "got: " << r.error;
        }
    }
}

TEST_F(WebClientTest, RefusesBadRequestsUpFrontWithoutConnecting) {
    struct Case {
        std::string url;
        double timeout;
        std::string error;
        // The default lets the other rows pass this check, so that each fails for its own reason;
        // only the last row overrides it.
        long lowSpeedBytesPerSecond = 32;
    };
    // NaN has its own row because each ordering comparison with it is false, so a plain "timeout
    // <= 0" test would let it through.
    const std::vector<Case> cases = {
        {"file:///etc/passwd", 5, "only http and https"},
        {"ftp://127.0.0.1/file", 5, "only http and https"},
        {"no scheme here", 5, "invalid URL"},
        {"", 5, "invalid URL"},
        {server.Url("/hello"), 0, "invalid time-out"},
        {server.Url("/hello"), -1, "invalid time-out"},
        {server.Url("/hello"), std::nan(""), "invalid time-out"},
        {server.Url("/hello"), 5, "invalid low-speed limit", -1},
    };
    std::vector<Outcome> outcomes(cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        WebRequest request{cases[i].url, cases[i].timeout};
        request.lowSpeedBytesPerSecond = cases[i].lowSpeedBytesPerSecond;
        Get(request, outcomes[i]);
    }
    // Checked before the first Drain: even a refusal known at once goes through the queue, so
    // callers can finish their own bookkeeping after Get returns.
    for (const Outcome& o : outcomes) EXPECT_FALSE(o.result) << "a result must never arrive inside Get";

    ASSERT_TRUE(DrainUntil(dispatcher, [&] { return client->InFlight() == 0; }));
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE("url '" + cases[i].url + "' timeout " + std::to_string(cases[i].timeout));
        ASSERT_TRUE(outcomes[i].result);
        EXPECT_TRUE(outcomes[i].onMainThread);
        EXPECT_FALSE(outcomes[i].result->ok);
        EXPECT_NE(outcomes[i].result->error.find(cases[i].error), std::string::npos) << outcomes[i].result->error;
    }
    // Four of the rows carry a good address of this live server, so a check made only after
    // connecting would show up in the count.
    EXPECT_EQ(server.Accepted(), 0);
}

TEST_F(WebClientTest, DestroyingTheClientAbortsTransfersAndNoCallbackRunsAfterwards) {
    Outcome stalled, undelivered;
    // The 30 s time-out is far beyond the 3 s allowed for destruction, so the transfer cannot
    // simply run out in time.
    Get({server.Url("/silent"), 30}, stalled);
    // Waits for the connection, so that the client is destroyed in the middle of a transfer and
    // not before it has begun.
    ASSERT_TRUE(DrainUntil(dispatcher, [&] { return server.Accepted() == 1; }, 5s));
    Get({"ftp://refused/", 30}, undelivered);  // its result is queued but not yet drained
    // Holds without waiting because the first request has already brought the network module in,
    // so this one is refused within Get. The stalled request adds nothing to the queue.
    ASSERT_EQ(dispatcher.Pending(), 1u);

    auto start = std::chrono::steady_clock::now();
    // Has to do two things: break off the stalled transfer and cancel the callback of the result
    // still queued.
    client.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 3s) << "a stalled transfer held up destruction";
    // Gives the result queued before the reset its chance to run; without this the checks below
    // would pass even if it were still waiting.
    dispatcher.Drain();
    EXPECT_FALSE(stalled.result);
    EXPECT_FALSE(undelivered.result);
}

}  // namespace
