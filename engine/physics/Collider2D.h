#pragma once
// Collider2D (isTrigger, offset; Bounds/OverlapPoint/Overlaps), BoxCollider2D (size), CircleCollider2D (radius), Rigidbody2D (marks a moving body).
//
// Shapes are in world units about the object's position plus offset, scaled by its lossy
// scale; rotation is not applied (boxes stay axis-aligned).
#include "engine/core/Object.h"

namespace engine {

class Rigidbody2D;

struct Bounds2D {
    Vec2 min, max;
    bool Contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    Vec2 Size() const { return max - min; }
    Vec2 Centre() const { return (min + max) * 0.5f; }
};

class Collider2D : public Component {
public:
    bool isTrigger = false;
    Vec2 offset;

    // World centre of the shape.
    Vec2 Centre() const;
    virtual Bounds2D Bounds() const = 0;
    virtual bool OverlapPoint(Vec2 world) const = 0;
    bool Overlaps(const Collider2D& other) const;
    // The Rigidbody2D on this object or the nearest one above it.
    Rigidbody2D* attachedRigidbody() const;
    // A collider brings the contact system with it.
    void Awake() override;
};

class BoxCollider2D : public Collider2D {
public:
    Vec2 size{1, 1};
    Bounds2D Bounds() const override;
    bool OverlapPoint(Vec2 world) const override { return Bounds().Contains(world); }
};

class CircleCollider2D : public Collider2D {
public:
    float radius = 0.5f;
    // Radius with the larger of the object's x and y scales applied.
    float WorldRadius() const;
    Bounds2D Bounds() const override;
    bool OverlapPoint(Vec2 world) const override;
};

// Contacts are only looked for where at least one of the two colliders has a body.
class Rigidbody2D : public Component {
public:
    enum class BodyType { Dynamic, Kinematic, Static };
    BodyType bodyType = BodyType::Dynamic;
    bool simulated = true;
};

}  // namespace engine
