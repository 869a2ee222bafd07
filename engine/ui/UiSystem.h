#pragma once
// UiSystem: engine-wide UI services - the text measurer (SetMeasurer/measurer), the picture registry (pictures), and KindOf() for the walks.
#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <typeinfo>
#include <unordered_map>

namespace engine {

// What a component is, as far as the UI walks care (bit flags).
enum UiKind : uint32_t {
    kUiRect = 1u << 0,
    kUiCanvas = 1u << 1,
    kUiGroup = 1u << 2,
    kUiGraphic = 1u << 3,
    kUiImage = 1u << 4,
    kUiTrail = 1u << 5,
    kUiMask = 1u << 6,
    kUiScroll = 1u << 7,
    kUiSelectable = 1u << 8,
    kUiSprite = 1u << 9,
    kUiCamera = 1u << 10,
};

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

    // UiKind flags of c's dynamic type. Worked out once per type: a failed dynamic_cast
    // compares type names, and the walks ask this of every component every frame.
    uint32_t KindOf(const Component& c);

private:
    std::unordered_map<const std::type_info*, uint32_t> _kinds;
    Engine& _engine;
    std::shared_ptr<ITextMeasurer> _measurer = std::make_shared<ApproxTextMeasurer>();
    uint64_t _measurerGeneration = 1;
    PictureRegistry _pictures;
    std::set<std::string> _warned;
};

}  // namespace engine
