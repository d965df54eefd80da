/*
 * Small value types for 2D positions, poses and colours, with the scalar helpers the physics code
 * leans on. A Vec2 becomes a Vec3 implicitly with z = 0, while the way back is an explicit xy().
 * Angles are held in degrees and pass through kDegToRad and kRadToDeg wherever radians are needed.
 */
#pragma once

#include <cmath>
#include <cstdint>

namespace bp {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDegToRad = kPi / 180.0f;
constexpr float kRadToDeg = 180.0f / kPi;

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    constexpr Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    constexpr bool operator==(const Vec2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0) {}  // NOLINT: implicit like a 2D engine's vectors
    constexpr Vec2 xy() const { return {x, y}; }
    constexpr bool operator==(const Vec3&) const = default;
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    // Reads 0xRRGGBB and ignores the bits above: 0xff8000 gives r = 1, g = 128/255, b = 0.
    static constexpr Color Rgb(uint32_t rgb, float a = 1) {
        return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, a};
    }
};

// Shown values, angles and the best score round to the nearest integer with halves to even.
inline float RoundHalfEven(float v) { return std::nearbyint(v); }
inline int RoundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }

// Positive degrees turn counter-clockwise with y up: (1, 0) by 90 gives about (0, 1).
inline Vec2 Rotate(Vec2 v, float degrees) {
    const float r = degrees * kDegToRad;
    const float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// Angle in [0, 360).
inline float NormalizeDegrees(float d) {
    // fmod keeps the sign, so -450 leaves -90, which the next line lifts to 270.
    d = std::fmod(d, 360.0f);
    if (d < 0) d += 360.0f;
    // A tiny negative such as -1e-9 plus 360 rounds to exactly 360, which belongs at 0.
    if (d >= 360.0f) d -= 360.0f;
    return d;
}

inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

}  // namespace bp
