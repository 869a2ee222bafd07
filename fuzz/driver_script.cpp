// The driver's script reader: any text run as a conversation against the engine's demo
// scene. Each command must answer one line, "ok", a dump JSON object or "error: ...", and
// no input may crash or hang the run (frames are capped per input, as a closed window ends one).
#include "engine/core/Engine.h"
#include "fuzz/FuzzSupport.h"
#include "hosts/DemoScene.h"
#include "hosts/headless/Driver.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>

namespace {
constexpr long kFrameBudget = 30;  // half a second: enough for every command to act once
constexpr double kFrameSeconds = 1.0 / 60.0;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string script(reinterpret_cast<const char*>(data), size);
    engine::Engine engine;  // virtual clock, store in memory
    hosts::RegisterDemoScene(engine);
    engine.LoadSceneNow("Demo");

    long frames = 0;
    hosts::DriverOptions options;
    options.frameSeconds = kFrameSeconds;
    options.step = [&engine, &frames] {
        if (frames >= kFrameBudget) return false;
        ++frames;
        engine.Frame(kFrameSeconds);
        return true;
    };
    hosts::Driver driver(engine, std::move(options));

    std::istringstream in(script);
    std::ostringstream out;
    (void)driver.Run(in, out, true);

    const size_t lines = static_cast<size_t>(std::count(script.begin(), script.end(), '\n')) + 1;
    std::istringstream answers(out.str());
    size_t count = 0;
    for (std::string answer; std::getline(answers, answer); ++count) {
        if (answer == "ok" || answer.rfind("error: ", 0) == 0) continue;
        const auto dump = nlohmann::json::parse(answer, nullptr, false);
        FUZZ_CHECK(dump.is_object() && dump.contains("scene") && dump.contains("objects"));
    }
    FUZZ_CHECK(count <= lines);
    return 0;
}
