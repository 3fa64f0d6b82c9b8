#pragma once

#include <cmath>

namespace engine {

struct Vec2 {
    float x = 0.f;
    float y = 0.f;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) { return *this = *this + o; }
    Vec2& operator-=(Vec2 o) { return *this = *this - o; }
    Vec2& operator*=(float s) { return *this = *this * s; }

    float SqrLength() const { return x * x + y * y; }
    float Length() const { return std::sqrt(SqrLength()); }
    // Game-wide equality: squared distance below 9.99999944e-11.
    bool operator==(Vec2 o) const;
    bool operator!=(Vec2 o) const { return !(*this == o); }
    // Bitwise-exact comparison, for tests of determinism.
    constexpr bool Exactly(Vec2 o) const { return x == o.x && y == o.y; }
};

struct Vec3 {
    float x = 0.f;
    float y = 0.f;
    float z = 0.f;

    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0.f) : x(x_), y(y_), z(z_) {}
    constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0.f) {}  // NOLINT: positions are 2D with z = 0

    constexpr Vec2 xy() const { return {x, y}; }
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr bool Exactly(Vec3 o) const { return x == o.x && y == o.y && z == o.z; }
};

inline constexpr float kVectorEpsilonSqr = 9.99999944e-11f;
inline constexpr float kNormalizeEpsilon = 1e-5f;
inline constexpr float kDegToRad = 0.017453292519943295f;
inline constexpr float kRadToDeg = 57.29577951308232f;

float Distance(Vec2 a, Vec2 b);
float Dot(Vec2 a, Vec2 b);
// Divides by the length above 1e-5; otherwise (0, 0).
Vec2 Normalized(Vec2 v);
// Steps from `current` towards `target` by at most `maxStep`; lands exactly on the target.
Vec2 MoveTowards(Vec2 current, Vec2 target, float maxStep);
float MoveTowards(float current, float target, float maxStep);
// Rotates a vector by `degrees` counter-clockwise.
Vec2 Rotate(Vec2 v, float degrees);
float Lerp(float a, float b, float t);
Vec2 Lerp(Vec2 a, Vec2 b, float t);
float Clamp01(float v);
// The signed angle in degrees from the +x axis, in (-180, 180].
float AngleDegrees(Vec2 v);

// A rotation as four floats. The 2D game only ever rotates about z; the type exists so that
// operations taking a rotation keep their shape.
struct Rotation {
    float x = 0.f, y = 0.f, z = 0.f, w = 1.f;
    static Rotation Identity() { return {}; }
    static Rotation FromEuler(Vec3 degrees);
    Vec3 ToEuler() const;
};

}  // namespace engine
