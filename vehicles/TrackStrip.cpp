// TrackStrip: the pieces of a tyre mark drawn as a strip of the tyre's width on the ground.
#include "vehicles/TrackStrip.h"

#include "geometry/Vector2.h"
#include "geometry/Vector4.h"
#include "refapi.h"

Vector3 HalfAcross(const Vector3& e, const Vector3& n) {
    return Vector3::Normalized(Vector3::Cross(e, n)) * 0.5;
}

void DrawStripQuad(RefAPI* renderer, const Vector3 (&corners)[4], const Vector3& startNormal,
                   const Vector3& endNormal, double startAlpha, double endAlpha) {
    const Vector3 normals[4] = {startNormal, startNormal, endNormal, endNormal};
    const Vector2 uvs[4] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
    const Vector4 colours[4] = {
        {1, 1, 1, startAlpha}, {1, 1, 1, startAlpha}, {1, 1, 1, endAlpha}, {1, 1, 1, endAlpha}};
    renderer->DrawQuad(corners, normals, uvs, colours);
}
