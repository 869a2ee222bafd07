// Web GET against servers that misbehave: every fault ends in a failure within the request's
// time-out, certificates are checked, and a secure page never leads down to plain http.
#include "engine/core/Dispatcher.h"
#include "engine/web/WebClient.h"
#include "support/FaultServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using namespace engine;
using namespace std::chrono_literals;
using testsupport::FaultServer;
using testsupport::Reply;

namespace {

using Seconds = std::chrono::duration<double>;

// Rows are filled by position, so the order of the fields matters, and a row without a lower bound
// stops after atMost.
struct Case {
    std::string name;
    WebRequest request;
    bool ok;
    std::string error;  // a fragment of it
    double atMost;      // seconds until the result
    // Set where ending too early would also be wrong: a 0.5 s time-out that fires at 0.1 s is as
    // much a failure as one that fires late.
    double atLeast = 0;
};

// The result stays empty until the callback runs, which is how a lost request is told from a
// failed one.
struct Outcome {
    std::optional<WebResult> result;
    Seconds took{};
};

// Runs every case at once and checks each outcome and how long it took.
void RunAll(WebClient& client, Dispatcher& dispatcher, const std::vector<Case>& cases) {
    // Given its full size before the first request and not resized after, because the callbacks
    // write into it by index.
    std::vector<Outcome> outcomes(cases.size());
    // One start serves all cases, so each measured time also includes any wait behind the others,
    // and the upper limits have to leave room for that.
    const auto start = std::chrono::steady_clock::now();
    for (size_t i = 0; i < cases.size(); ++i)
        client.Get(cases[i].request, [&, i](WebResult r) {
            // Taken inside the callback, so it covers delivery through the queue as well as the
            // transfer.
            outcomes[i].took = std::chrono::steady_clock::now() - start;
            outcomes[i].result = std::move(r);
        });
    const auto deadline = start + 20s;
    // The outcomes are read straight after this loop with no further Drain, so it counts on
    // InFlight() reaching 0 only when the callbacks have run. The 20 s cap turns a hang into a
    // failed check.
    while (client.InFlight() > 0 && std::chrono::steady_clock::now() < deadline) {
        dispatcher.Drain();
        std::this_thread::sleep_for(2ms);
    }
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        // A fatal check leaves only this function: the remaining cases go unchecked, while the
        // calling test carries on.
        ASSERT_TRUE(outcomes[i].result) << "no result in 20 s";
        const WebResult& r = *outcomes[i].result;
        EXPECT_EQ(r.ok, c.ok) << r.error;
        // An empty fragment means any message will do, as for the garbage reply, where just the
        // failure itself is expected.
        if (!c.error.empty()) {
            EXPECT_NE(r.error.find(c.error), std::string::npos) << "got: " << r.error;
        }
        EXPECT_LE(outcomes[i].took.count(), c.atMost);
        EXPECT_GE(outcomes[i].took.count(), c.atLeast);
    }
}

// Leaves the other request fields at their defaults, so the body cap of 1048576 bytes expected
// below is the default one.
WebRequest Get(std::string url, double timeout = 5) { return WebRequest{std::move(url), timeout}; }

// Points back at the path that serves it, which makes an endless chain of redirects that are each
// slow.
const std::string kRedirect = testsupport::Response("302 Found", "Location: /slow-hop\r\nContent-Length: 0\r\n", "");

Reply Faults(const std::string& path) {
    if (path == "/page") return Reply::Ok("hello");
    if (path == "/silent") return Reply::Silent();
    // The body alone is 100 bytes, so at one byte a second the reply outlasts even the 30 s
    // time-out used below.
    if (path == "/trickle") return Reply::Trickle(testsupport::Response("200 OK", "", std::string(100, 'x')), 1000ms);
    if (path == "/garbage") return Reply::Garbage();
    // 100u << 20 is 104857600 bytes, 100 times the default cap. The flag decides whether the size
    // is announced ahead of the body.
    if (path == "/flood") return Reply::Flood(100u << 20, true);
    if (path == "/flood-unannounced") return Reply::Flood(100u << 20, false);
    if (path == "/loop") return Reply::Redirect("/loop");
    // Each hop's answer takes about 0.4 s to arrive.
    if (path == "/slow-hop") return Reply::Trickle(kRedirect, 5ms);
    return Reply::Status("404 Not Found");
}

// Members are destroyed in reverse order, so the client goes first, while the server and the
// dispatcher it was given still exist. A new fixture for each test also starts the request count
// at zero.
class WebFaultsTest : public ::testing::Test {
protected:
    Dispatcher dispatcher;
    FaultServer plain{&Faults};
    WebClient client{dispatcher};
};

TEST_F(WebFaultsTest, EveryFaultEndsInAFailureWithinItsTimeOut) {
    WebRequest slowAndLong = Get(plain.Url("/trickle"), 30);
    // With 30 s on the clock, only the low-speed limit can end this transfer inside the 4 s
    // allowed.
    slowAndLong.lowSpeedSeconds = 1;
    WebRequest noSpeedLimit = Get(plain.Url("/page"));
    // Zero has to be accepted as "no limit" and not be refused as a bad value.
    noSpeedLimit.lowSpeedBytesPerSecond = 0;
    // In the slow redirect row, hops end at about 0.4, 0.8 and 1.2 s, so a shared 1 s deadline
    // falls in the third. A fresh second for each hop would not expire, and the chain would run
    // about 4.4 s to the redirect limit, past the 3 s allowed.
    const std::vector<Case> cases = {
        {"a working page", Get(plain.Url("/page")), true, "", 2},
        {"a working page without a speed limit", noSpeedLimit, true, "", 2},
        {"refused", Get("http://127.0.0.1:" + std::to_string(testsupport::LoopbackServer::ClosedPort()) + "/page"), false,
         "Failed to connect", 2},
        {"silent past the time-out", Get(plain.Url("/silent"), 0.5), false, "timed out", 2, 0.45},
        // Bytes keep arriving, so only a deadline on the whole transfer ends it.
        {"one byte a second, short time-out", Get(plain.Url("/trickle"), 1.5), false, "timed out", 3, 1.4},
        {"one byte a second, long time-out", slowAndLong, false, "too slow", 4},
        {"garbage", Get(plain.Url("/garbage")), false, "", 2},
        {"100 MB announced", Get(plain.Url("/flood")), false, "body exceeds 1048576 bytes", 3},
        {"100 MB unannounced", Get(plain.Url("/flood-unannounced")), false, "body exceeds 1048576 bytes", 3},
        {"a redirect loop", Get(plain.Url("/loop")), false, "gave up after 10 redirects", 3},
        {"slow redirects share one deadline", Get(plain.Url("/slow-hop"), 1), false, "timed out", 3, 0.9},
    };
    RunAll(client, dispatcher, cases);
}

TEST_F(WebFaultsTest, ARedirectLoopStopsAtTheRedirectLimit) {
    RunAll(client, dispatcher, {{"loop", Get(plain.Url("/loop")), false, "gave up", 3}});
    // The first request is not a redirect, hence the one extra: 10 followed redirects make 11
    // requests.
    EXPECT_EQ(plain.Requests(), WebClient::MaxRedirects + 1);
}

class WebTlsTest : public WebFaultsTest {
protected:
    // Must stay above the secure server, which takes it as a constructor argument; members are
    // initialised in the order they are declared.
    testsupport::TestCert cert = testsupport::MakeSelfSignedCert("IP:127.0.0.1");
    testsupport::TestCert otherName = testsupport::MakeSelfSignedCert("DNS:example.test");
    FaultServer secure{[this](const std::string& path) { return Secure(path); }, cert};
    FaultServer misnamed{&Faults, otherName};

    // "/down" gives an absolute plain http address, while "/across" gives a bare path and so stays
    // on https.
    Reply Secure(const std::string& path) {
        if (path == "/down") return Reply::Redirect(plain.Url("/page"));
        if (path == "/across") return Reply::Redirect("/page");
        return Faults(path);
    }
};

TEST_F(WebTlsTest, AnUntrustedCertificateIsRefused) {
    RunAll(client, dispatcher, {{"self-signed", Get(secure.Url("/page")), false, "certificate", 3}});
}

TEST_F(WebTlsTest, ATrustedCertificateServesAndNeverLeadsDownToPlainHttp) {
    // Both certificates are trusted, so the misnamed server can fail only over its name and not
    // over trust.
    client.SetTrustedCertificates(cert.certPem + otherName.certPem);
    // Starts on plain http and climbs to https before being sent down, which shows that the rule
    // looks at the hop being left and not at the scheme first asked for.
    FaultServer bounce{[&](const std::string&) { return Reply::Redirect(secure.Url("/down")); }};
    const std::vector<Case> cases = {
        {"trusted", Get(secure.Url("/page")), true, "", 3},
        {"https to https", Get(secure.Url("/across")), true, "", 3},
        {"https to http", Get(secure.Url("/down")), false, "refused redirect from https down to http", 3},
        {"http to https to http", Get(bounce.Url("/up")), false, "refused redirect from https down to http", 3},
        {"trusted but for another name", Get(misnamed.Url("/page")), false, "127.0.0.1", 3},
    };
    RunAll(client, dispatcher, cases);
    // No case asks the plain server directly, so one request here would mean a downgrade was
    // followed before being reported.
    EXPECT_EQ(plain.Requests(), 0) << "the plain page was fetched after a secure one";

    client.SetTrustedCertificates("");
    // The same page was served a moment ago, so the change has to take hold on a client that has
    // already used the old certificates.
    RunAll(client, dispatcher, {{"the system's store again", Get(secure.Url("/page")), false, "certificate", 3}});
}

}  // namespace
