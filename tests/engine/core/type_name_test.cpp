// Errors about components and bindings name the type as it is written in the source.
#include "engine/core/Container.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/TypeName.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace typename_test {

// Throws on each Update, so a single frame is enough to get its type name into the log.
struct Exploding : engine::Component {
    void Update() override { throw std::runtime_error("boom"); }
};
struct IMissing {
    virtual ~IMissing() = default;
};

}  // namespace typename_test

TEST(TypeNameTest, ComponentAndBindingErrorsNameTheReadableType) {
    EXPECT_EQ(engine::TypeName(typeid(typename_test::Exploding)), "typename_test::Exploding");
    // Text that cannot be demangled comes back unchanged.
    EXPECT_EQ(engine::TypeName("not a mangled name"), "not a mangled name");

    engine::Engine e;
    e.CreateObject("bomb").AddComponent<typename_test::Exploding>();
    // Must be open before the frame runs: the exception does not leave Frame, and the log line is
    // the only trace checked.
    engine::LogCapture log;
    e.Frame(1.0 / 60);
    EXPECT_TRUE(log.Contains("typename_test::Exploding on \"bomb\" failed: boom"))
        << (log.Lines().empty() ? "no line" : log.Lines().front().text);

    try {
        e.container().Resolve<typename_test::IMissing>();
        // Reached only when Resolve returns; another exception type would pass the catch and fail
        // the test itself.
        ADD_FAILURE() << "resolved";
    } catch (const engine::ContainerError& err) {
        EXPECT_STREQ(err.what(), "no binding for typename_test::IMissing");
    }
}
