/*
 * Implements the vector, angle and rotation arithmetic declared in the header, as functions
 * without shared state. Angles are in degrees at the interface and turned into radians only around
 * the trigonometric calls.
 */
#include "host/engine/Math.h"

#include <algorithm>

namespace engine {

bool Vec2::operator==(Vec2 o) const {
    // Points 5e-6 apart are equal (2.5e-11), points 2e-5 apart are not (4e-10). Such equality is
    // not transitive, so it does not suit hashing or sorting.
    return (*this - o).SqrLength() < kVectorEpsilonSqr;
}

float Distance(Vec2 a, Vec2 b) {
    return (a - b).Length();
}
float Dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}

Vec2 Normalized(Vec2 v) {
    float len = v.Length();
    if (len > kNormalizeEpsilon) return v / len;
    return {0.f, 0.f};
}

Vec2 MoveTowards(Vec2 current, Vec2 target, float maxStep) {
    Vec2 delta = target - current;
    float sqr = delta.SqrLength();
    // The zero test also covers a negative step, which would otherwise divide by zero below. A
    // negative step moves away from the target.
    if (sqr == 0.f || (maxStep >= 0.f && sqr <= maxStep * maxStep)) return target;
    float dist = std::sqrt(sqr);
    // From (0, 0) to (3, 4) with step 1, dist is 5 and the result is (0.6, 0.8).
    return current + delta / dist * maxStep;
}

float MoveTowards(float current, float target, float maxStep) {
    if (std::fabs(target - current) <= maxStep) return target;
    return current + (target > current ? maxStep : -maxStep);
}

Vec2 Rotate(Vec2 v, float degrees) {
    float r = degrees * kDegToRad;
    float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

float Lerp(float a, float b, float t) {
    // t is not clamped, so values outside 0 to 1 extrapolate.
    return a + (b - a) * t;
}
Vec2 Lerp(Vec2 a, Vec2 b, float t) {
    return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t)};
}
float Clamp01(float v) {
    return std::clamp(v, 0.f, 1.f);
}
float AngleDegrees(Vec2 v) {
    return std::atan2(v.y, v.x) * kRadToDeg;
}

Rotation Rotation::FromEuler(Vec3 d) {
    // Z-only is all the game uses; x and y are kept for the round trip.
    float cx = std::cos(d.x * kDegToRad * 0.5f), sx = std::sin(d.x * kDegToRad * 0.5f);
    float cy = std::cos(d.y * kDegToRad * 0.5f), sy = std::sin(d.y * kDegToRad * 0.5f);
    float cz = std::cos(d.z * kDegToRad * 0.5f), sz = std::sin(d.z * kDegToRad * 0.5f);
    Rotation q;
    // Built from half angles: (0, 0, 90) gives w and z of about 0.707 and x and y of 0, which
    // ToEuler turns back into 90.
    q.w = cx * cy * cz + sx * sy * sz;
    q.x = sx * cy * cz - cx * sy * sz;
    q.y = cx * sy * cz + sx * cy * sz;
    q.z = cx * cy * sz - sx * sy * cz;
    return q;
}

Vec3 Rotation::ToEuler() const {
    float sinrCosp = 2.f * (w * x + y * z);
    float cosrCosp = 1.f - 2.f * (x * x + y * y);
    float sinp = 2.f * (w * y - z * x);
    float sinyCosp = 2.f * (w * z + x * y);
    float cosyCosp = 1.f - 2.f * (y * y + z * z);
    // Rounding can push sinp just past 1, where asin returns NaN, so the pitch is then set to 90
    // degrees with its sign.
    float pitch = std::fabs(sinp) >= 1.f ? std::copysign(90.f, sinp) : std::asin(sinp) * kRadToDeg;
    return {std::atan2(sinrCosp, cosrCosp) * kRadToDeg, pitch,
            std::atan2(sinyCosp, cosyCosp) * kRadToDeg};
}

}  // namespace engine
