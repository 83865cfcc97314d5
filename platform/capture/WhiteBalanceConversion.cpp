/*
 * Converts between a light's temperature and tint, its colour, and the gains that neutralise it.
 * The forward path runs from temperature and tint to a uv point, to XYZ, and then to sRGB or cone
 * responses (LMS). The gains scale those cone responses, not RGB channels, although their fields
 * are named red, green and blue. temperatureAndTint() goes back by searching for the light whose
 * uv matches. Matrices are row-major and multiply column vectors, and the functions share no
 * mutable state.
 */
#include "platform/capture/WhiteBalanceConversion.h"

#include <algorithm>
#include <cmath>

namespace capture::white_balance {

namespace white_balance_conversion {

// One tint unit moves the light this far across the black-body curve in the CIE 1960 uv plane.
constexpr double kTintUnit = 5e-5;

// The black-body curve in CIE 1960 uv (a rational approximation good from 1000 K to 15000 K).
void planckianUV(double t, double& u, double& v) {
    u = (0.860117757 + 1.54118254e-4 * t + 1.28641212e-7 * t * t) / (1 + 8.42420235e-4 * t + 7.08145163e-7 * t * t);
    v = (0.317398726 + 4.22806245e-5 * t + 4.20481691e-8 * t * t) / (1 - 2.89741816e-5 * t + 1.61456053e-7 * t * t);
}

// uv of light of the temperature and tint: the curve's point moved along its normal (positive
// tint: greener, towards higher v).
void lightUV(double t, double tint, double& u, double& v) {
    double u0, v0, u1, v1;
    planckianUV(t, u0, v0);
    // The tangent comes from a second point slightly hotter: 1 K away at 5000 K, 2 K away at 20000
    // K. Dividing by its length makes a tint unit the same distance at every temperature.
    const double h = std::max(1.0, t * 1e-4);
    planckianUV(t + h, u1, v1);
    double du = u1 - u0, dv = v1 - v0;
    const double length = std::hypot(du, dv);
    du /= length;
    dv /= length;
    // The normal pointing to higher v.
    double nu = -dv, nv = du;
    // As temperature rises u falls, which makes nv negative; without the flip, positive tint would
    // turn towards magenta.
    if (nv < 0) {
        nu = -nu;
        nv = -nv;
    }
    u = u0 + nu * tint * kTintUnit;
    v = v0 + nv * tint * kTintUnit;
}

void uvToXYZ(double u, double v, double xyz[3]) {
    // uv holds no brightness, so Y is fixed at 1 and X and Z follow from the chromaticity.
    const double d = 2 * u - 8 * v + 4;
    const double x = 3 * u / d, y = 2 * v / d;
    xyz[0] = x / y;
    xyz[1] = 1.0;
    xyz[2] = (1 - x - y) / y;
}

void xyzToUV(const double xyz[3], double& u, double& v) {
    // Scaling all of xyz leaves u and v unchanged, so callers need not normalise it first.
    const double d = xyz[0] + 15 * xyz[1] + 3 * xyz[2];
    u = 4 * xyz[0] / d;
    v = 6 * xyz[1] / d;
}

// Hunt–Pointer–Estévez cone responses, D65 white to (1, 1, 1).
constexpr double kLMSFromXYZ[9] = {0.4002, 0.7076, -0.0808, -0.2263, 1.1653, 0.0457, 0.0, 0.0, 0.9182};
// Both sRGB matrices work on linear values, without the transfer curve, and are inverses of each
// other up to rounding.
constexpr double kSRGBFromXYZ[9] = {3.2404542, -1.5371385, -0.4985314, -0.9692660, 1.8760108,
                                    0.0415560, 0.0556434,  -0.2040259, 1.0572252};
constexpr double kXYZFromSRGB[9] = {0.4124564, 0.3575761, 0.1804375, 0.2126729, 0.7151522,
                                    0.0721750, 0.0193339, 0.1191920, 0.9503041};

void apply(const double m[9], const double in[3], double out[3]) {
    // The output must be a different array from the input, since later rows still read the input
    // after out[0] is written.
    for (int r = 0; r < 3; ++r) out[r] = m[r * 3] * in[0] + m[r * 3 + 1] * in[1] + m[r * 3 + 2] * in[2];
}

void multiply(const double a[9], const double b[9], double out[9]) {
    // The product applies b first and then a; out must not overlap either of them.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) out[r * 3 + c] = a[r * 3] * b[c] + a[r * 3 + 1] * b[3 + c] + a[r * 3 + 2] * b[6 + c];
}

void invert(const double m[9], double out[9]) {
    // Adjugate divided by determinant. The matrix must be invertible; both callers pass the
    // constant kLMSFromXYZ, whose determinant is about 0.575.
    const double det = m[0] * (m[4] * m[8] - m[5] * m[7]) - m[1] * (m[3] * m[8] - m[5] * m[6]) +
                       m[2] * (m[3] * m[7] - m[4] * m[6]);
    out[0] = (m[4] * m[8] - m[5] * m[7]) / det;
    out[1] = (m[2] * m[7] - m[1] * m[8]) / det;
    out[2] = (m[1] * m[5] - m[2] * m[4]) / det;
    out[3] = (m[5] * m[6] - m[3] * m[8]) / det;
    out[4] = (m[0] * m[8] - m[2] * m[6]) / det;
    out[5] = (m[2] * m[3] - m[0] * m[5]) / det;
    out[6] = (m[3] * m[7] - m[4] * m[6]) / det;
    out[7] = (m[1] * m[6] - m[0] * m[7]) / det;
    out[8] = (m[0] * m[4] - m[1] * m[3]) / det;
}

WhiteBalanceGains gainsForLMS(const double lms[3]) {
    // Brings the three responses to one level, then divides by the smallest gain so that none is
    // below 1. Responses (2, 1, 0.5) give 0.5, 1, 2 and finally 1, 2, 4, which lift all three to
    // 2. The responses must be positive.
    const double g[3] = {lms[1] / lms[0], 1.0, lms[1] / lms[2]};
    const double smallest = std::min({g[0], g[1], g[2]});
    return {static_cast<float>(g[0] / smallest), static_cast<float>(g[1] / smallest), static_cast<float>(g[2] / smallest)};
}

}  // namespace white_balance_conversion

void lightColour(double temperature, double tint, double rgb[3]) {
    double u, v, xyz[3];
    white_balance_conversion::lightUV(temperature, tint, u, v);
    white_balance_conversion::uvToXYZ(u, v, xyz);
    white_balance_conversion::apply(white_balance_conversion::kSRGBFromXYZ, xyz, rgb);
    // A very warm or tinted light can leave the sRGB gamut: keep every channel a little above 0.
    for (int i = 0; i < 3; ++i) rgb[i] = std::max(rgb[i], 1e-4);
    // Green becomes exactly 1, so the result carries hue but no brightness. The floor above also
    // keeps this divisor from being zero.
    const double green = rgb[1];
    for (int i = 0; i < 3; ++i) rgb[i] /= green;
}

void cameraMatrix(WhiteBalanceGains gains, float matrix[9]) {
    double lmsFromSRGB[9], srgbFromLMS[9], xyzFromLMS[9];
    white_balance_conversion::multiply(white_balance_conversion::kLMSFromXYZ, white_balance_conversion::kXYZFromSRGB,
                                       lmsFromSRGB);
    // The way back to sRGB uses the computed inverse of the cone matrix, so gains of 1, 1, 1 give
    // the identity matrix up to rounding.
    white_balance_conversion::invert(white_balance_conversion::kLMSFromXYZ, xyzFromLMS);
    white_balance_conversion::multiply(white_balance_conversion::kSRGBFromXYZ, xyzFromLMS, srgbFromLMS);
    const double g[3] = {gains.redGain, gains.greenGain, gains.blueGain};
    double scaled[9];
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) scaled[r * 3 + c] = g[r] * lmsFromSRGB[r * 3 + c];
    double result[9];
    white_balance_conversion::multiply(srgbFromLMS, scaled, result);
    for (int i = 0; i < 9; ++i) matrix[i] = static_cast<float>(result[i]);
}

WhiteBalanceGains gains(WhiteBalanceTemperatureAndTintValues values) {
    double u, v, xyz[3], lms[3];
    white_balance_conversion::lightUV(values.temperature, values.tint, u, v);
    white_balance_conversion::uvToXYZ(u, v, xyz);
    white_balance_conversion::apply(white_balance_conversion::kLMSFromXYZ, xyz, lms);
    return white_balance_conversion::gainsForLMS(lms);
}

WhiteBalanceTemperatureAndTintValues temperatureAndTint(WhiteBalanceGains gains) {
    // Written as a negated test so that NaN gains also take this neutral fallback, as zero and
    // negative ones do.
    if (!(gains.redGain > 0 && gains.greenGain > 0 && gains.blueGain > 0)) return {5000, 0};
    // The light's cone responses are the reciprocals of the gains that even them out. Their
    // unknown common scale does not matter, because it cancels in uv.
    const double lms[3] = {1.0 / gains.redGain, 1.0 / gains.greenGain, 1.0 / gains.blueGain};
    double xyzFromLMS[9], xyz[3], u, v;
    white_balance_conversion::invert(white_balance_conversion::kLMSFromXYZ, xyzFromLMS);
    white_balance_conversion::apply(xyzFromLMS, lms, xyz);
    white_balance_conversion::xyzToUV(xyz, u, v);
    // Newton's method on (temperature, tint), in mired for an even step across the range.
    double mired = 1e6 / 5000, tint = 0;
    for (int i = 0; i < 40; ++i) {
        const double t = 1e6 / mired;
        double u0, v0, u1, v1, u2, v2;
        white_balance_conversion::lightUV(t, tint, u0, v0);
        const double dm = 0.01;
        white_balance_conversion::lightUV(1e6 / (mired + dm), tint, u1, v1);
        white_balance_conversion::lightUV(t, tint + 0.01, u2, v2);
        // Forward differences give the slopes of u (a, b) and v (c, d) per mired and per tint
        // unit; the 2 x 2 system is then solved for both steps by Cramer's rule.
        const double a = (u1 - u0) / dm, b = (u2 - u0) / 0.01;
        const double c = (v1 - v0) / dm, d = (v2 - v0) / 0.01;
        const double det = a * d - b * c;
        // With a nearly singular system the steps would blow up, so the latest estimate is kept.
        if (std::fabs(det) < 1e-18) break;
        const double eu = u - u0, ev = v - v0;
        const double stepM = (d * eu - b * ev) / det;
        const double stepT = (-c * eu + a * ev) / det;
        // The bounds look swapped because mired falls as temperature rises. Only the temperature
        // is limited; tint is not.
        mired = std::clamp(mired + stepM, 1e6 / kMaxTemperature, 1e6 / kMinTemperature);
        tint += stepT;
        if (std::fabs(stepM) < 1e-7 && std::fabs(stepT) < 1e-7) break;
    }
    return {static_cast<float>(1e6 / mired), static_cast<float>(tint)};
}

WhiteBalanceGains grayWorldGains(double red, double green, double blue, float maxGain) {
    const double rgb[3] = {red, green, blue};
    double xyz[3], lms[3];
    white_balance_conversion::apply(white_balance_conversion::kXYZFromSRGB, rgb, xyz);
    white_balance_conversion::apply(white_balance_conversion::kLMSFromXYZ, xyz, lms);
    // A black average, 0, 0, 0, has no colour to correct and would divide by zero in
    // gainsForLMS().
    if (!(lms[0] > 0 && lms[1] > 0 && lms[2] > 0)) return {1, 1, 1};
    const auto g = white_balance_conversion::gainsForLMS(lms);
    // maxGain must be at least 1, as std::clamp needs ordered bounds. Limiting one gain leaves
    // part of the cast in place.
    auto clampGain = [&](float value) { return std::clamp(value, 1.0f, maxGain); };
    return {clampGain(g.redGain), clampGain(g.greenGain), clampGain(g.blueGain)};
}

}  // namespace capture::white_balance
