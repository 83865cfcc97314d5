#pragma once
// A 4x4 transform of layer space, acting on row vectors: p' = p · M, so in a.concatenating(b)
// a point goes through a first, then b. The 2D affine part is m11 m12 / m21 m22 / m41 m42.

#include "platform/gfx/AffineTransform.h"
#include "platform/gfx/Geometry.h"

#include <ostream>

namespace layers {

struct Transform3D {
    double m11 = 1, m12 = 0, m13 = 0, m14 = 0;
    double m21 = 0, m22 = 1, m23 = 0, m24 = 0;
    double m31 = 0, m32 = 0, m33 = 1, m34 = 0;
    double m41 = 0, m42 = 0, m43 = 0, m44 = 1;

    static Transform3D identity() { return {}; }
    static Transform3D translation(double tx, double ty, double tz = 0);
    static Transform3D scaling(double sx, double sy, double sz = 1);
    // A rotation by `radians` about the axis (x, y, z); about z it turns +x towards +y.
    static Transform3D rotation(double radians, double x, double y, double z);
    static Transform3D fromAffine(const gfx::AffineTransform& t);

    // Each applies the new operation first, then this transform.
    Transform3D translated(double tx, double ty, double tz = 0) const;
    Transform3D scaled(double sx, double sy, double sz = 1) const;
    Transform3D rotated(double radians, double x, double y, double z) const;
    // this, then other.
    Transform3D concatenating(const Transform3D& other) const;
    // The inverse, or the identity when the matrix is singular (check isInvertible()).
    Transform3D inverted() const;
    bool isInvertible() const;

    bool isIdentity() const { return *this == Transform3D{}; }
    // Whether the matrix has no z or perspective terms, so affine() loses nothing.
    bool isAffine() const;
    gfx::AffineTransform affine() const { return {m11, m12, m21, m22, m41, m42}; }

    // Maps a point of the z = 0 plane (with the perspective divide).
    gfx::Point apply(gfx::Point p) const;

    // The 2D decomposition that the key paths "transform.rotation.z", "transform.scale.x/y" and
    // "transform.translation.x/y" read and write: M = scale · rotation · translation.
    struct Components {
        double translationX = 0, translationY = 0, translationZ = 0;
        double scaleX = 1, scaleY = 1, scaleZ = 1;
        double rotationZ = 0;  // radians
    };
    Components decompose() const;
    // Rebuilds the 2D part from components, keeping this matrix's z and perspective terms.
    Transform3D recomposed(const Components& c) const;

    friend bool operator==(const Transform3D&, const Transform3D&) = default;
};

std::ostream& operator<<(std::ostream& os, const Transform3D& t);

}  // namespace layers
