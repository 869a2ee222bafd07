/*
 * Moves a kinematic circle in and out of a trigger box through whole engine frames and records the
 * enter and exit callbacks. Both objects log into the same vector, so the expected lists fix the
 * order of the two sides as well as the number of calls.
 */
#include "engine/core/Engine.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 60.0;

class ContactLog : public Component, public ITriggerExit2D {
public:
    explicit ContactLog(std::vector<std::string>* j) : _j(j) {}
    void OnTriggerEnter2D(Collider2D& other) override { _j->push_back(gameObject().name + "+" + other.gameObject().name); }
    void OnTriggerExit2D(Collider2D& other) override { _j->push_back(gameObject().name + "-" + other.gameObject().name); }

private:
    std::vector<std::string>* _j;
};

}  // namespace

TEST(PhysicsTest, TriggerEnterFiresOncePerContactStart) {
    // Declared before the engine so that it is destroyed after it, as the logs write through a
    // plain pointer.
    std::vector<std::string> j;
    Engine engine;
    engine.Get<Physics2D>();
    auto& finger = engine.CreateObject("finger");
    finger.AddComponent<CircleCollider2D>().radius = 0.5f;
    finger.AddComponent<Rigidbody2D>().bodyType = Rigidbody2D::BodyType::Kinematic;
    finger.AddComponent<ContactLog>(&j);
    auto& portal = engine.CreateObject("portal");
    portal.transform.localPosition = {3, 0, 0};
    auto& box = portal.AddComponent<BoxCollider2D>();
    box.isTrigger = true;
    box.size = {2, 2};
    portal.AddComponent<ContactLog>(&j);
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) engine.Frame(kFrame);
    };

    frames(2);
    EXPECT_TRUE(j.empty());
    finger.transform.localPosition = {1.6f, 0, 0};  // circle edge at 2.1, box edge at 2
    // Five frames of overlap still give one enter per side.
    frames(5);
    EXPECT_EQ(j, (std::vector<std::string>{"finger+portal", "portal+finger"}));
    finger.transform.localPosition = {0, 0, 0};
    frames(1);
    finger.transform.localPosition = {3, 0, 0};
    frames(1);
    // Only the finger logs this exit; the portal is inactive by then and adds no line of its own.
    portal.SetActive(false);
    frames(1);
    EXPECT_EQ(j, (std::vector<std::string>{"finger+portal", "portal+finger", "finger-portal", "portal-finger",
                                           "finger+portal", "portal+finger", "finger-portal"}))
        << "leaving ends a contact, coming back starts a new one, deactivating ends it";

    j.clear();
    portal.SetActive(true);
    // The finger still stands at the portal's centre, so the silence comes from the switched-off
    // body and not from distance.
    finger.GetComponent<Rigidbody2D>()->simulated = false;
    frames(3);
    EXPECT_TRUE(j.empty()) << "two colliders without a body never touch";
}
