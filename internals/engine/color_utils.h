#pragma once
// 32-bit colours: alpha in the top byte, then red, green and blue.
// Alpha is given as 0..1; values outside are clamped, and the byte is the
// value times 255 truncated toward zero (0.5 gives 127).

#include <cstdint>

inline uint32_t alphaToByte(float alpha)
{
    double a = static_cast<double>(alpha) * 255.0;
    if (!(a > 0.0))  // also NaN
        a = 0.0;
    if (a > 255.0)
        a = 255.0;
    return static_cast<uint32_t>(a);
}

// White with the alpha.
inline uint32_t alphaToColor(float alpha)
{
    return (alphaToByte(alpha) << 24) | 0xFFFFFFu;
}

inline uint32_t colorWithAlpha(uint32_t color, float alpha)
{
    return (alphaToByte(alpha) << 24) | (color & 0xFFFFFFu);
}

inline void setColorAlpha(uint32_t& color, float alpha)
{
    color = colorWithAlpha(color, alpha);
}
