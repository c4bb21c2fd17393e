// TestMeshes: the box model file, apart from the meshes so that a test of the C interface alone links
// nothing of the geometry library.
#include <cstdio>

#include "support/TestMeshes.h"

bool WriteBoxModel(const std::filesystem::path& path, double sx, double sy, double sz) {
    FILE* f = std::fopen(path.c_str(), "w");
    if (!f) return false;
    std::fprintf(f, "*3DSMAX_ASCIIEXPORT 200\n*GEOMOBJECT {\n*NODE_NAME \"Box\"\n*MESH {\n");
    std::fprintf(f, "*MESH_NUMVERTEX 8\n*MESH_NUMFACES 12\n*MESH_VERTEX_LIST {\n");
    for (int k = 0; k < 8; ++k)
        std::fprintf(f, "*MESH_VERTEX %d %g %g %g\n", k, (k & 1 ? 0.5 : -0.5) * sx, (k & 2 ? 0.5 : -0.5) * sy,
                     (k & 4 ? 0.5 : -0.5) * sz);
    std::fprintf(f, "}\n*MESH_FACE_LIST {\n");
    const int faces[12][3] = {{0, 2, 1}, {1, 2, 3}, {4, 5, 6}, {5, 7, 6}, {0, 1, 4}, {1, 5, 4},
                              {2, 6, 3}, {3, 6, 7}, {0, 4, 2}, {2, 4, 6}, {1, 3, 5}, {3, 7, 5}};
    for (int k = 0; k < 12; ++k)
        std::fprintf(f, "*MESH_FACE %d: A: %d B: %d C: %d AB: 1 BC: 1 CA: 0\n", k, faces[k][0], faces[k][1],
                     faces[k][2]);
    std::fprintf(f, "}\n}\n}\n");
    return std::fclose(f) == 0;
}
