#pragma once
// The network faults the outside services are tried against: one plain and one TLS loopback
// server (a throwaway certificate) that serve a good answer at "/good" and misbehave on the
// other paths. Every fault's address would give the good answer if the client let it through.
#include "support/FaultServer.h"
#include "support/LoopbackServer.h"

#include <chrono>
#include <string>
#include <vector>

namespace nettest {

using testsupport::FaultServer;
using testsupport::Reply;

struct Fault {
    std::string name;
    std::string url;
    std::string why;                   // a fragment of the failure the log names
    bool trustTheCertificate = false;  // the client is told to trust the test certificate
};

class FaultSet {
public:
    explicit FaultSet(std::string good)
        : _good(std::move(good)),
          plain([this](const std::string& path) { return Serve(path); }),
          secure([this](const std::string& path) { return Serve(path); }, cert) {}

    // Every fault, each ending in the service's fallback.
    std::vector<Fault> All() const {
        return {
            {"refused", "http://127.0.0.1:" + std::to_string(testsupport::LoopbackServer::ClosedPort()) + "/good",
             "Failed to connect"},
            {"silent past the time-out", plain.Url("/silent"), "timed out"},
            {"one byte a second", plain.Url("/trickle"), "timed out"},
            {"garbage", plain.Url("/garbage"), "HTTP/0.9"},
            {"a 100 MB body", plain.Url("/flood"), "body exceeds"},
            {"a redirect loop", plain.Url("/loop"), "redirects"},
            {"a certificate that does not verify", secure.Url("/good"), "certificate"},
            {"https redirecting to http", secure.Url("/down"), "from https down to http", true},
        };
    }

    testsupport::TestCert cert = testsupport::MakeSelfSignedCert("IP:127.0.0.1");

private:
    Reply Serve(const std::string& path) const {
        if (path == "/good") return Reply::Ok(_good);
        if (path == "/silent") return Reply::Silent();
        if (path == "/trickle") return Reply::Trickle(Reply::Ok(_good).bytes, std::chrono::milliseconds(1000));
        if (path == "/garbage") return Reply::Garbage();
        if (path == "/flood") return Reply::Flood(100u << 20, false);
        if (path == "/loop") return Reply::Redirect("/loop");
        if (path == "/down") return Reply::Redirect(plain.Url("/good"));
        return Reply::Status("404 Not Found");
    }

    std::string _good;

public:
    FaultServer plain;
    FaultServer secure;
};

}  // namespace nettest
