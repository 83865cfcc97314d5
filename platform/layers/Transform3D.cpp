/*
 * Builds, combines, inverts and takes apart 4x4 matrices for row vectors. The factories start from
 * the identity and fill in their own terms; translated(), scaled() and rotated() put such a matrix
 * in front of the current one through concatenating(). inverted() and isInvertible() share one
 * elimination, so they agree on what is singular. decompose() and recomposed() form a pair for
 * changing single 2D components, such as the angle, while the rest is carried over.
 */
#include "platform/layers/Transform3D.h"

#include <cmath>

namespace layers {

Transform3D Transform3D::translation(double tx, double ty, double tz) {
    Transform3D t;
    t.m41 = tx;
    t.m42 = ty;
    t.m43 = tz;
    return t;
}

Transform3D Transform3D::scaling(double sx, double sy, double sz) {
    Transform3D t;
    t.m11 = sx;
    t.m22 = sy;
    t.m33 = sz;
    return t;
}

Transform3D Transform3D::rotation(double radians, double x, double y, double z) {
    const double len = std::sqrt(x * x + y * y + z * z);
    // An axis without a usable length has no direction to normalise, so the result is the
    // identity.
    if (len == 0 || !std::isfinite(len)) return {};
    x /= len;
    y /= len;
    z /= len;
    const auto [c, s] = gfx::AffineTransform::cosSin(radians);
    const double t = 1 - c;
    Transform3D r;
    // Row-vector form: p' = p · R; about z this gives x' = x·c − y·s, y' = x·s + y·c.
    r.m11 = t * x * x + c;
    r.m12 = t * x * y + s * z;
    r.m13 = t * x * z - s * y;
    r.m21 = t * x * y - s * z;
    r.m22 = t * y * y + c;
    r.m23 = t * y * z + s * x;
    r.m31 = t * x * z + s * y;
    r.m32 = t * y * z - s * x;
    r.m33 = t * z * z + c;
    return r;
}

Transform3D Transform3D::fromAffine(const gfx::AffineTransform& a) {
    Transform3D t;
    t.m11 = a.a;
    t.m12 = a.b;
    t.m21 = a.c;
    t.m22 = a.d;
    t.m41 = a.tx;
    t.m42 = a.ty;
    return t;
}

Transform3D Transform3D::translated(double tx, double ty, double tz) const {
    // The new operation stands on the left, so points meet it first: scaling(2, 2).translated(10,
    // 0) takes (0, 0) to (10, 0) and then to (20, 0).
    return translation(tx, ty, tz).concatenating(*this);
}

Transform3D Transform3D::scaled(double sx, double sy, double sz) const {
    return scaling(sx, sy, sz).concatenating(*this);
}

Transform3D Transform3D::rotated(double radians, double x, double y, double z) const {
    return rotation(radians, x, y, z).concatenating(*this);
}

Transform3D Transform3D::concatenating(const Transform3D& o) const {
    const double a[4][4] = {{m11, m12, m13, m14}, {m21, m22, m23, m24}, {m31, m32, m33, m34}, {m41, m42, m43, m44}};
    const double b[4][4] = {{o.m11, o.m12, o.m13, o.m14}, {o.m21, o.m22, o.m23, o.m24},
                            {o.m31, o.m32, o.m33, o.m34}, {o.m41, o.m42, o.m43, o.m44}};
    double r[4][4];
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) r[i][j] = a[i][0] * b[0][j] + a[i][1] * b[1][j] + a[i][2] * b[2][j] + a[i][3] * b[3][j];
    return {r[0][0], r[0][1], r[0][2], r[0][3], r[1][0], r[1][1], r[1][2], r[1][3],
            r[2][0], r[2][1], r[2][2], r[2][3], r[3][0], r[3][1], r[3][2], r[3][3]};
}

namespace transform3_d {

// Gauss-Jordan inversion with partial pivoting. Returns false for a singular matrix.
bool invert4(const double in[16], double out[16]) {
    // The left half holds the input and the right half the identity. Row operations that turn the
    // left into the identity turn the right into the inverse.
    double a[4][8];
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            a[i][j] = in[i * 4 + j];
            a[i][j + 4] = i == j ? 1 : 0;
        }
    }
    for (int col = 0; col < 4; ++col) {
        int pivot = col;
        for (int r = col + 1; r < 4; ++r)
            if (std::fabs(a[r][col]) > std::fabs(a[pivot][col])) pivot = r;
        // The limit is absolute, not relative to the matrix's size: a uniform scale of 1e-13
        // counts as singular although its inverse exists.
        if (std::fabs(a[pivot][col]) < 1e-12) return false;
        if (pivot != col)
            for (int j = 0; j < 8; ++j) std::swap(a[pivot][j], a[col][j]);
        const double p = a[col][col];
        for (int j = 0; j < 8; ++j) a[col][j] /= p;
        // Clears the column above the pivot as well as below it, so no back substitution is
        // needed.
        for (int r = 0; r < 4; ++r) {
            if (r == col) continue;
            const double f = a[r][col];
            if (f == 0) continue;
            for (int j = 0; j < 8; ++j) a[r][j] -= f * a[col][j];
        }
    }
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) out[i * 4 + j] = a[i][j + 4];
    return true;
}

}  // namespace transform3_d

Transform3D Transform3D::inverted() const {
    const double in[16] = {m11, m12, m13, m14, m21, m22, m23, m24, m31, m32, m33, m34, m41, m42, m43, m44};
    double o[16];
    if (!transform3_d::invert4(in, o)) return {};
    return {o[0], o[1], o[2], o[3], o[4], o[5], o[6], o[7], o[8], o[9], o[10], o[11], o[12], o[13], o[14], o[15]};
}

bool Transform3D::isInvertible() const {
    const double in[16] = {m11, m12, m13, m14, m21, m22, m23, m24, m31, m32, m33, m34, m41, m42, m43, m44};
    double o[16];
    return transform3_d::invert4(in, o);
}

bool Transform3D::isAffine() const {
    // The comparisons are exact, and a z translation alone (m43) already makes the matrix
    // non-affine.
    return m13 == 0 && m14 == 0 && m23 == 0 && m24 == 0 && m31 == 0 && m32 == 0 && m33 == 1 &&
           m34 == 0 && m43 == 0 && m44 == 1;
}

gfx::Point Transform3D::apply(gfx::Point p) const {
    const double x = p.x * m11 + p.y * m21 + m41;
    const double y = p.x * m12 + p.y * m22 + m42;
    // The third row plays no part because z is 0. With m14 = 0.5 and the rest identity, (2, 4) has
    // w = 2 and maps to (1, 2). A w of 0 has no finite image, and the undivided point is returned.
    const double w = p.x * m14 + p.y * m24 + m44;
    if (w != 0 && w != 1) return {x / w, y / w};
    return {x, y};
}

Transform3D::Components Transform3D::decompose() const {
    Components c;
    c.translationX = m41;
    c.translationY = m42;
    c.translationZ = m43;
    // The first two rows are scaleX·(cos, sin) and scaleY·(-sin, cos), so their lengths are the
    // scales. Rows (0, 2) and (-3, 0) give scales 2 and 3 and an angle of π/2. Skew has no
    // component of its own, so recomposed() yields perpendicular rows.
    c.scaleX = std::hypot(m11, m12);
    c.scaleY = std::hypot(m21, m22);
    c.scaleZ = std::hypot(std::hypot(m31, m32), m33);
    // A mirrored matrix is read as a negative y scale, so the rotation stays that of the x axis.
    if (m11 * m22 - m12 * m21 < 0) c.scaleY = -c.scaleY;
    // A first row of zeros has no direction to read an angle from.
    c.rotationZ = (c.scaleX == 0) ? 0 : std::atan2(m12, m11);
    return c;
}

Transform3D Transform3D::recomposed(const Components& c) const {
    const double cs = std::cos(c.rotationZ), sn = std::sin(c.rotationZ);
    Transform3D r = *this;
    r.m11 = c.scaleX * cs;
    r.m12 = c.scaleX * sn;
    r.m21 = -c.scaleY * sn;
    r.m22 = c.scaleY * cs;
    r.m41 = c.translationX;
    r.m42 = c.translationY;
    r.m43 = c.translationZ;
    // Keep the z axis direction, rescaled.
    const double oldZ = std::hypot(std::hypot(m31, m32), m33);
    if (oldZ > 0) {
        // Scaling the old row keeps its direction and sign, which scaleZ, a length in decompose(),
        // doesn't carry. A row (0, 0, 2) with scaleZ 3 gives k = 1.5 and m33 = 3.
        const double k = c.scaleZ / oldZ;
        r.m31 = m31 * k;
        r.m32 = m32 * k;
        r.m33 = m33 * k;
    } else {
        // A zero row has no direction to keep, so the scale goes straight along z.
        r.m31 = 0;
        r.m32 = 0;
        r.m33 = c.scaleZ;
    }
    return r;
}

std::ostream& operator<<(std::ostream& os, const Transform3D& t) {
    return os << "[" << t.m11 << " " << t.m12 << " " << t.m13 << " " << t.m14 << "; " << t.m21 << " " << t.m22
              << " " << t.m23 << " " << t.m24 << "; " << t.m31 << " " << t.m32 << " " << t.m33 << " " << t.m34
              << "; " << t.m41 << " " << t.m42 << " " << t.m43 << " " << t.m44 << "]";
}

}  // namespace layers
