// The network module: where it is looked for, what is refused as one, and a client whose
// module is slow to load or missing.
#include "engine/core/Dispatcher.h"
#include "engine/web/WebClient.h"
#include "engine/web/WebTransport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using namespace engine;
using namespace std::chrono_literals;

namespace {

// The build tree's module, where the tests find it.
std::string BuiltModule() { return WebTransportPlaces().back(); }

// Callbacks run on the calling thread inside Drain, so the conditions passed in can read plain
// locals. Returns false after 10 s instead of hanging the test run.
bool DrainUntil(Dispatcher& dispatcher, const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        dispatcher.Drain();
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// A transport that answers "fake" and refuses "http://refused/", noting where it was asked.
std::atomic<int> refusalsOnMain{0}, refusalsElsewhere{0};
// Not atomic, so it has to be set before the client exists and left alone while a worker may read
// it.
std::thread::id mainThread;
std::string FakeInit() { return {}; }
// Called from the caller's thread or the worker's, depending on whether the module is loaded,
// which is why the counters are atomic. An empty answer lets the request through.
std::string FakeRefusal(const WebRequest& r) {
    ++(std::this_thread::get_id() == mainThread ? refusalsOnMain : refusalsElsewhere);
    return r.url == "http://refused/" ? "refused" : "";
}
// Ignores the request and touches no network, so a body of "fake" proves that the result came
// through this table.
WebResult FakePerform(const WebRequest&, const std::string&, const std::atomic<bool>&) {
    WebResult r;
    r.ok = true;
    r.body = "fake";
    return r;
}
// The client gets this table straight from its loader, so it does not pass through the search for
// a module on disk.
const WebTransport kFake{kWebTransportAbi, sizeof(WebRequest), sizeof(WebResult), &FakeInit, &FakeRefusal, &FakePerform};

}  // namespace

TEST(WebTransportTest, LoadsFromTheFirstPlaceHoldingAModuleAndNamesEachPlaceThatDidNot) {
    struct Case {
        const char* what;
        std::vector<std::string> paths;
        bool loads;
        // Each entry must appear in the message, so after two misses the error has to name both
        // places and not just the last.
        std::vector<std::string> named;  // in the error
    };
    // A name without a slash is looked up in the system's library directories, so "libm.so.6"
    // opens but lacks the entry symbol. The error must then name that symbol as well as the
    // library.
    const Case cases[] = {
        {"nothing there", {"/nonexistent/libpr-web-curl.so"}, false, {"/nonexistent/libpr-web-curl.so"}},
        {"a library that is not the module", {"libm.so.6"}, false, {"libm.so.6", kWebTransportEntry}},
        {"two misses", {"/nowhere/a.so", "libm.so.6"}, false, {"/nowhere/a.so", "libm.so.6"}},
        {"a miss, then the module", {"/nowhere/a.so", BuiltModule()}, true, {}},
        {"no place at all", {}, false, {"no place"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const WebTransportLoad load = LoadWebTransportFrom(c.paths);
        EXPECT_EQ(load.transport != nullptr, c.loads) << load.error;
        if (c.loads) {
            // A miss before the hit must leave no trace: a successful load reports no error even
            // if an earlier place had nothing.
            EXPECT_EQ(load.error, "");
        }
        for (const std::string& n : c.named) EXPECT_NE(load.error.find(n), std::string::npos) << "expected \"" << n << "\" in: " << load.error;
    }
}

TEST(WebTransportTest, TheGameLooksNextToItselfFirstThenInItsBuildTree) {
    const std::vector<std::string> places = WebTransportPlaces();
    ASSERT_EQ(places.size(), 2u);
    // The link leads to the running program's own file, so the first place does not depend on the
    // working directory.
    EXPECT_EQ(places[0], (std::filesystem::read_symlink("/proc/self/exe").parent_path() / kWebTransportModule).string());
    EXPECT_NE(places[1], places[0]);
    // The other tests take the last place as the built module, so it has to exist for them to mean
    // anything.
    EXPECT_TRUE(std::filesystem::exists(places[1])) << places[1];
}

TEST(WebTransportTest, TheGamesModuleLoadsOnceAndIsTheBuildsOwn) {
    const WebTransportLoad& first = LoadWebTransport();
    ASSERT_NE(first.transport, nullptr) << first.error;
    // Compares addresses, not contents: a second call must hand back the same stored object and
    // not load again.
    EXPECT_EQ(&LoadWebTransport(), &first);
    EXPECT_EQ(WebTransportIfLoaded(), &first);
    EXPECT_EQ(first.transport->abi, kWebTransportAbi);
    // The refusal check can be called on its own, without performing a request or connecting
    // anywhere.
    EXPECT_NE(first.transport->refusal(WebRequest{"ftp://example.org/"}), "");
    EXPECT_EQ(first.transport->refusal(WebRequest{"http://127.0.0.1/"}), "");
}

TEST(WebClientTransportTest, GetNeverWaitsForTheModuleAndItsWorkerChecksTheRequest) {
    mainThread = std::this_thread::get_id();
    // These counters are globals, so counts left by an earlier run in the same process would spoil
    // the exact numbers below.
    refusalsOnMain = refusalsElsewhere = 0;
    Dispatcher dispatcher;
    dispatcher.BindToCurrentThread();
    // Holds the loader back until the test lets go. If Get waited for the module, this thread
    // would hang in the first call, since it is also the one that releases it.
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    // Static because the loader returns a reference to it, which must stay valid for as long as
    // the client may use it.
    static WebTransportLoad fake;
    fake.transport = &kFake;
    std::atomic<int> loads{0};
    // Declared after the future and the counter that the loader captures by reference, so the
    // client is destroyed before they are.
    WebClient client(dispatcher, [&]() -> const WebTransportLoad& {
        ++loads;
        released.wait();  // a slow dlopen
        return fake;
    });
    std::optional<WebResult> ok, refused, later;
    client.Get(WebRequest{"http://fine/"}, [&](WebResult r) { ok = std::move(r); });
    client.Get(WebRequest{"http://refused/"}, [&](WebResult r) { refused = std::move(r); });
    dispatcher.Drain();
    EXPECT_FALSE(ok || refused) << "nothing can be done before the module is there";
    // Requests made before the module is there are kept and counted, not turned away.
    EXPECT_EQ(client.InFlight(), 2u);
    release.set_value();
    ASSERT_TRUE(DrainUntil(dispatcher, [&] { return ok && refused; }));
    EXPECT_TRUE(ok->ok);
    EXPECT_EQ(ok->body, "fake");
    EXPECT_FALSE(refused->ok);
    EXPECT_EQ(refused->error, "refused");
    // Both early requests, the good one and the refused one, were checked on the worker, because
    // the module was not yet there when Get was called.
    EXPECT_EQ(refusalsOnMain.load(), 0);
    EXPECT_EQ(refusalsElsewhere.load(), 2);
    // Once loaded, a request is checked up front, on the caller's thread.
    client.Get(WebRequest{"http://refused/"}, [&](WebResult r) { later = std::move(r); });
    ASSERT_TRUE(DrainUntil(dispatcher, [&] { return later.has_value(); }));
    EXPECT_EQ(later->error, "refused");
    // The third request is the first one checked on this thread, so the count goes from 0 to 1.
    EXPECT_EQ(refusalsOnMain.load(), 1);
    EXPECT_EQ(client.InFlight(), 0u);
}

TEST(WebClientTransportTest, WithoutTheModuleEveryRequestFailsWithTheReasonAndTheGameGoesOn) {
    Dispatcher dispatcher;
    dispatcher.BindToCurrentThread();
    static const WebTransportLoad missing{nullptr, "/x/libpr-web-curl.so: cannot open shared object file"};
    // Atomic because the loader may run on the client's worker while the test reads the count
    // here.
    std::atomic<int> loads{0};
    WebClient client(dispatcher, [&]() -> const WebTransportLoad& {
        ++loads;
        return missing;
    });
    // The last entry is not a valid address, yet it must get the same error as the others: the
    // missing module is reported ahead of any complaint about the URL.
    for (const char* url : {"http://127.0.0.1:9/", "http://127.0.0.1:9/again", "not a url"}) {
        SCOPED_TRACE(url);
        int calls = 0;
        std::optional<WebResult> got;
        client.Get(WebRequest{url}, [&](WebResult r) {
            ++calls;
            got = std::move(r);
        });
        ASSERT_TRUE(DrainUntil(dispatcher, [&] { return got.has_value(); }));
        // One more round after the result has come, so that a callback delivered twice would raise
        // the count to 2.
        dispatcher.Drain();
        EXPECT_EQ(calls, 1);
        EXPECT_FALSE(got->ok);
        EXPECT_EQ(got->status, 0);
        // The loader's own message is passed on whole behind the prefix, so the user sees which
        // file could not be opened.
        EXPECT_EQ(got->error, "no network module: " + missing.error);
    }
    // Three requests were made, so a retry for each would have counted 3.
    EXPECT_EQ(loads.load(), 1) << "a failed load is not retried for every request";
    EXPECT_EQ(client.InFlight(), 0u);
}
