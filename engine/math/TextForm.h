#pragma once

#include <iosfwd>
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace blush {

// The engine's text forms of values, as log lines show them. Fixed-point forms round to the
// nearest (exact halves to even) and print a negative zero as "0.00"; NaN and infinities print
// as "NaN", "Infinity" and "-Infinity".

// "True" or "False".
std::string ToText(bool value);
std::string ToText(int value);
std::string ToText(long value);
std::string ToText(long long value);
std::string ToText(unsigned value);
std::string ToText(unsigned long value);
std::string ToText(unsigned long long value);
// The shortest text that reads back to the same float: "0.1", "2", "-3.5", "-0". Plain digits for
// magnitudes in [1e-5, 1e15) and zero, otherwise an exponent: "1E-06", "1.5E+20".
std::string ToText(float value);
// As ToText(float), with the shortest digits that read back to the same double.
std::string ToText(double value);
// Stops a pointer (a C string above all) from silently taking the bool form.
template <typename T>
std::string ToText(const T* pointer) = delete;

// "(1.00, 2.00)"
std::string ToText(const Vector2& value);
// "(1.00, 2.00, 3.00)"
std::string ToText(const Vector3& value);
// "(1.00, 2.00, 3.00, 4.00)"
std::string ToText(const Vector4& value);
// "(0.00000, 0.00000, 0.00000, 1.00000)" as (x, y, z, w).
std::string ToText(const Quaternion& value);
// "RGBA(1.000, 0.500, 0.000, 1.000)"
std::string ToText(const Color& value);
// "RGBA(255, 128, 0, 255)"
std::string ToText(const Color32& value);
// "(x:0.00, y:0.00, width:1.00, height:1.00)"
std::string ToText(const Rect& value);

// Each writes the value's ToText form.
std::ostream& operator<<(std::ostream& stream, const Vector2& value);
std::ostream& operator<<(std::ostream& stream, const Vector3& value);
std::ostream& operator<<(std::ostream& stream, const Vector4& value);
std::ostream& operator<<(std::ostream& stream, const Quaternion& value);
std::ostream& operator<<(std::ostream& stream, const Color& value);
std::ostream& operator<<(std::ostream& stream, const Color32& value);
std::ostream& operator<<(std::ostream& stream, const Rect& value);

}  // namespace blush
