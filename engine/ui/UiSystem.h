#pragma once
// UiSystem: engine-wide UI services - the text measurer (SetMeasurer/measurer) and the picture registry (pictures).
#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"

#include <memory>
#include <set>
#include <string>

namespace engine {

class UiSystem : public EngineSystem {
public:
    explicit UiSystem(Engine& engine) : _engine(engine) {}

    // The measurer every Text lays out with (and the render walk draws with), so word hit
    // regions match what is drawn. Hosts install their font measurer here; nullptr restores
    // the approximate one.
    void SetMeasurer(std::shared_ptr<ITextMeasurer> measurer);
    ITextMeasurer& measurer() { return *_measurer; }
    // Bumped on every SetMeasurer so cached text layouts know to redo themselves.
    uint64_t measurerGeneration() const { return _measurerGeneration; }

    PictureRegistry& pictures() { return _pictures; }

    // Logs a warning the first time `key` is seen, so a bad frame-after-frame state shows once.
    void WarnOnce(const std::string& key, const std::string& message);

    Engine& engine() const { return _engine; }

private:
    Engine& _engine;
    std::shared_ptr<ITextMeasurer> _measurer = std::make_shared<ApproxTextMeasurer>();
    uint64_t _measurerGeneration = 1;
    PictureRegistry _pictures;
    std::set<std::string> _warned;
};

}  // namespace engine
