#pragma once

// A ray in world space: the points origin + t * direction.
struct SRay {
    float origin[3];
    float direction[3];
};

// The ray-triangle test of the renderer, the picking of the ground and of models. A hit needs
// a triangle whose determinant has a magnitude of at least 0.00001 and barycentric values
// (u for corner b, v for corner c) inside the triangle; distance is the multiple of the
// direction at which the ray meets the triangle's plane, negative behind the origin. The
// outputs are written only on a hit.
bool IntersectRayTriangle(
    const SRay& ray, const float* a, const float* b, const float* c, float& u, float& v, float& distance);
