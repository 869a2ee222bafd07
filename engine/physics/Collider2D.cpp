/*
 * Places box and circle shapes in world space and tests them against points and each other. Every
 * test starts from Centre and the lossy scale read at the time of the call, so nothing is cached
 * when an object moves. Touching edges count as overlap throughout.
 */
#include "engine/physics/Collider2D.h"

#include "engine/physics/Physics2D.h"

#include <algorithm>
#include <cmath>

namespace engine {

Vec2 Collider2D::Centre() const {
    const Vec3 p = gameObject().position();
    const Vec3 s = gameObject().lossyScale();
    return {p.x + offset.x * s.x, p.y + offset.y * s.y};
}

void Collider2D::Awake() { GetEngine().Get<Physics2D>(); }

Rigidbody2D* Collider2D::attachedRigidbody() const { return gameObject().GetComponentInParent<Rigidbody2D>(); }

Bounds2D BoxCollider2D::Bounds() const {
    const Vec2 c = Centre();
    const Vec3 s = gameObject().lossyScale();
    // abs keeps min <= max on a mirrored object; Contains and the clamp in CircleBox rely on that.
    const Vec2 half{std::abs(size.x * s.x) / 2, std::abs(size.y * s.y) / 2};
    return {c - half, c + half};
}

float CircleCollider2D::WorldRadius() const {
    const Vec3 s = gameObject().lossyScale();
    // A radius of 0.5 under scale (2, -3) gives 1.5.
    return std::abs(radius) * std::max(std::abs(s.x), std::abs(s.y));
}

Bounds2D CircleCollider2D::Bounds() const {
    const Vec2 c = Centre();
    const float r = WorldRadius();
    return {{c.x - r, c.y - r}, {c.x + r, c.y + r}};
}

bool CircleCollider2D::OverlapPoint(Vec2 p) const {
    const Vec2 d = p - Centre();
    const float r = WorldRadius();
    return d.x * d.x + d.y * d.y <= r * r;
}

namespace {
bool CircleBox(const CircleCollider2D& c, const Bounds2D& b) {
    const Vec2 p = c.Centre();
    // A centre inside the box clamps to itself, giving distance 0. For a box from (0, 0) to (2, 1)
    // and a radius 1 circle at (3, 2), nearest is (2, 1) and 2 > 1, so they miss.
    const Vec2 nearest{std::clamp(p.x, b.min.x, b.max.x), std::clamp(p.y, b.min.y, b.max.y)};
    const Vec2 d = p - nearest;
    const float r = c.WorldRadius();
    return d.x * d.x + d.y * d.y <= r * r;
}
}  // namespace

bool Collider2D::Overlaps(const Collider2D& other) const {
    auto* ca = dynamic_cast<const CircleCollider2D*>(this);
    auto* cb = dynamic_cast<const CircleCollider2D*>(&other);
    if (ca && cb) {
        const Vec2 d = ca->Centre() - cb->Centre();
        const float r = ca->WorldRadius() + cb->WorldRadius();
        return d.x * d.x + d.y * d.y <= r * r;
    }
    // Any shape that is not a circle is treated as its bounds.
    if (ca) return CircleBox(*ca, other.Bounds());
    if (cb) return CircleBox(*cb, Bounds());
    const Bounds2D a = Bounds(), b = other.Bounds();
    return a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y;
}

}  // namespace engine
