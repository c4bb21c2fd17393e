// ReadASE: the ASE text export of modelling tools, plain into a surface and the skinned dialect into
// a skinned mesh.
#include <climits>
#include <cstdint>
#include <string>

#include "geometry/AseTokenizer.h"
#include "geometry/MeshHelpers.h"
#include "geometry/ModelReaderSupport.h"
#include "geometry/ModelReaders.h"
#include "geometry/SkinnedMesh.h"

namespace {

constexpr size_t kMaxNameLength = 259;
constexpr const wchar_t* kLogLine = L"... ReadASE failed";

// An index read from the file plus a base, kept in the int range (the clamps that follow bound it).
int Offset(int64_t index, int64_t base) {
    int64_t sum = index + base;
    return sum < INT_MIN ? INT_MIN : (sum > INT_MAX ? INT_MAX : int(sum));
}

bool ReadValue(AseTokenizer& tokens, int& value) {
    return tokens.ReadInt(value);
}
bool ReadValue(AseTokenizer& tokens, float& value) {
    return tokens.ReadFloat(value);
}

// Reads the values in order and stops at the first that is not there, as a scanf of them would; the
// values not read keep what they held.
template <class... Values>
void ReadValues(AseTokenizer& tokens, Values&... values) {
    (ReadValue(tokens, values) && ...);
}

// Where the current object starts: the counts of the surface (and of the bones) before it.
struct Bases {
    int vertex = 0, uv = 0, face = 0, bone = 0;
};

// Reads the objects of one file. With a skinned mesh it reads the skinned dialect.
class AseReader {
public:
    AseReader(const char* text, size_t size, Surface& surface, SkinnedMesh* skinned)
        : tokens(text, size), surface(surface), skinned(skinned), recordBudget(size) {
        if (skinned) textureStop = "*MESH_BONEMAP_LIST";
    }

    void ReadObjects() {
        while (tokens.FindKeyword("*GEOMOBJECT")) {
            ReadObject();
            MoveBases();
        }
    }

private:
    // A count behind its keyword. Each record of a real file takes bytes of its own, so all the counts
    // of a file together cannot exceed its size; a file whose counts do is bad. This bounds what a
    // file can make the reader append, also for records that are missing and appended as zeros.
    bool FindCount(const char* keyword, int& count, std::string_view stop1, std::string_view stop2 = {}) {
        if (!tokens.FindKeyword(keyword, stop1, stop2)) return false;
        count = 0;
        tokens.ReadInt(count);
        if (count <= 0) return true;
        Require(size_t(count) <= recordBudget);
        recordBudget -= size_t(count);
        return true;
    }

    void ReadObject() {
        std::string name;
        if (tokens.FindKeyword("*NODE_NAME", "*MESH", "*GEOMOBJECT"))
            name = tokens.ReadQuotedString(kMaxNameLength);
        int vertexCount = 0, faceCount = 0, boneCount = 0, elementCount = 0;
        if (!FindCount("*MESH_NUMVERTEX", vertexCount, "*GEOMOBJECT")) return;
        if (!FindCount("*MESH_NUMFACES", faceCount, "*GEOMOBJECT")) return;
        if (skinned) {
            if (!FindCount("*MESH_NUMBONES", boneCount, "*GEOMOBJECT")) return;
            FindCount("*MESH_NUMELEMENTS", elementCount, "*MESH_VERTEX_LIST");
            GrowBones(boneCount);
        }
        if (!tokens.FindKeyword("*MESH_VERTEX_LIST", "*GEOMOBJECT")) return;
        ReadVertices(vertexCount);
        // Without a face list the vertices stay, and the bases still move past them (ReadObjects).
        if (!tokens.FindKeyword("*MESH_FACE_LIST", "*GEOMOBJECT")) return;
        ReadFaces(faceCount);
        ClampFacesToObject(surface, bases.face, bases.vertex, surface.vertices.Count() - bases.vertex);
        ReadTextureBlock();
        AlignTextureFaces(surface);
        if (skinned) {
            ReadBoneMap(boneCount);
            if (elementCount > 0 && tokens.FindKeyword("*MESH_ELEMENT_LIST", "*GEOMOBJECT")) {
                ReadElements(elementCount);
                return;
            }
        }
        SplitObjectVertices();
        AppendObjectPart(name);
    }

    void GrowBones(int boneCount) {
        int total = Grown(bases.bone, boneCount > 0 ? boneCount : 0);
        Require(skinned->boneMatrices.SetSize(total) && skinned->boneIds.SetSize(total));
    }

    void ReadVertices(int count) {
        if (count <= 0) return;
        Require(surface.vertices.Reserve(Grown(surface.vertices.Count(), count)));
        if (skinned) Require(skinned->skin.Reserve(Grown(skinned->skin.Count(), count)));
        for (int i = 0; i < count; ++i) {
            float x = 0, y = 0, z = 0, w[3] = {0, 0, 0};
            int index = 0, bones[4] = {0, 0, 0, 0};
            bool found = tokens.FindKeyword("*MESH_VERTEX", "}");
            if (found) ReadValues(tokens, index, x, y, z);
            Vector3 position(x, y, z);
            surface.vertices.Append(SurfaceVertex(position));
            if (!skinned) continue;
            if (found && tokens.FindKeyword("W:", "*")) ReadValues(tokens, w[0], w[1], w[2]);
            if (found && tokens.FindKeyword("BONE:", "*"))
                ReadValues(tokens, bones[0], bones[1], bones[2], bones[3]);
            skinned->skin.Append(SkinRecord(position, w, bones));
        }
    }

    // Bone indices are counted from the object's first bone and kept to the 8 bits a record holds.
    SkinVertex SkinRecord(const Vector3& rest, const float (&w)[3], const int (&b)[4]) const {
        SkinVertex record{rest, w[0], w[1], w[2]};
        for (int k = 0; k < 4; ++k) record.bones[k] = SkinVertex::BoneIndex(Offset(b[k], bases.bone));
        return record;
    }

    void ReadFaces(int count) {
        if (count <= 0) return;
        Require(surface.faces.Reserve(Grown(surface.faces.Count(), count)));
        for (int i = 0; i < count; ++i) {
            int corner[3] = {0, 0, 0}, key = 0;
            if (tokens.FindKeyword("*MESH_FACE", "}")) {
                if (tokens.FindKeyword("A:", "*")) tokens.ReadInt(corner[0]);
                if (tokens.FindKeyword("B:", "*")) tokens.ReadInt(corner[1]);
                if (tokens.FindKeyword("C:", "*")) tokens.ReadInt(corner[2]);
                if (tokens.FindKeyword("*MESH_SMOOTHING", "*")) tokens.ReadInt(key);
            }
            surface.faces.Append(SurfaceFace(Offset(corner[0], bases.vertex), Offset(corner[1], bases.vertex),
                                             Offset(corner[2], bases.vertex), 0, key));
        }
    }

    // The block ends at the first of its four keywords that is missing.
    void ReadTextureBlock() {
        int uvCount = 0, uvFaceCount = 0;
        if (!FindCount("*MESH_NUMTVERTEX", uvCount, "*GEOMOBJECT", textureStop)) return;
        if (!tokens.FindKeyword("*MESH_TVERTLIST", "*GEOMOBJECT", textureStop)) return;
        ReadTextureCoordinates(uvCount);
        if (!FindCount("*MESH_NUMTVFACES", uvFaceCount, "*GEOMOBJECT", textureStop)) return;
        if (!tokens.FindKeyword("*MESH_TFACELIST", "*GEOMOBJECT", textureStop)) return;
        ReadTextureFaces(uvFaceCount);
    }

    void ReadTextureCoordinates(int count) {
        if (count <= 0) return;
        Require(surface.uvs.Reserve(Grown(surface.uvs.Count(), count)));
        for (int i = 0; i < count; ++i) {
            int index = 0;
            float u = 0, v = 0, w = 0;
            if (tokens.FindKeyword("*MESH_TVERT", "}")) ReadValues(tokens, index, u, v, w);
            surface.uvs.Append(Vector2(u, v));
        }
    }

    // Texture face i belongs to face i, so the object's texture faces start at its first face even
    // when objects before it had none.
    void ReadTextureFaces(int count) {
        if (count <= 0) return;
        Require(surface.uvFaces.SetSize(bases.face, false));
        Require(surface.uvFaces.Reserve(Grown(surface.uvFaces.Count(), count)));
        for (int i = 0; i < count; ++i) {
            int index = 0, corner[3] = {0, 0, 0};
            if (tokens.FindKeyword("*MESH_TFACE", "}"))
                ReadValues(tokens, index, corner[0], corner[1], corner[2]);
            surface.uvFaces.Append(SurfaceUVFace(Offset(corner[0], bases.uv), Offset(corner[1], bases.uv),
                                                 Offset(corner[2], bases.uv)));
        }
    }

    void ReadBoneMap(int boneCount) {
        if (!tokens.FindKeyword("*MESH_BONEMAP_LIST", "*GEOMOBJECT")) return;
        for (int i = 0; i < boneCount; ++i) {
            int id = 0;
            if (tokens.FindKeyword("*MESH_BONEMAP", "}")) tokens.ReadInt(id);
            skinned->boneIds[bases.bone + i] = id;
        }
    }

    void ReadElements(int count) {
        for (int i = 0; i < count; ++i) {
            if (!tokens.FindKeyword("*MESH_ELEMENT", "}")) continue;
            std::string name = tokens.ReadQuotedString(kMaxNameLength);
            int firstVertex = 0, vertexCount = 0, firstFace = 0, faceCount = 0;
            ReadValues(tokens, firstVertex, vertexCount, firstFace, faceCount);
            Require(surface.parts.Append(ReaderPart(Offset(firstVertex, bases.vertex),
                                                    Offset(firstFace, bases.face), vertexCount, faceCount,
                                                    PartName(name))));
        }
    }

    // Faces of different smoothing groups get their own copies of shared vertices. A copy in a skinned
    // mesh follows the same bones as its original, so the skin stays matched to the vertices by index.
    void SplitObjectVertices() {
        if (!skinned) {
            surface.SplitVertices(bases.face);
            return;
        }
        Array<SurfaceFace> before;
        Require(before.Reserve(surface.faces.Count() - bases.face));
        for (int i = bases.face; i < surface.faces.Count(); ++i) before.Append(surface.faces[i]);
        int oldVertexCount = surface.vertices.Count();
        surface.SplitVertices(bases.face);
        CopySkinOfSplitVertices(before, oldVertexCount);
    }

    // A copy took the place of its original in some corner of a face; the faces before the split tell
    // which original each copy stands for.
    void CopySkinOfSplitVertices(const Array<SurfaceFace>& before, int oldVertexCount) {
        int added = surface.vertices.Count() - oldVertexCount;
        if (added <= 0) return;
        Array<int> original;
        Require(original.SetSize(added));
        for (int i = 0; i < before.Count(); ++i) {
            const SurfaceFace& now = surface.faces[bases.face + i];
            for (int k = 0; k < 3; ++k)
                if (now.Corner(k) >= oldVertexCount)
                    original[now.Corner(k) - oldVertexCount] = before[i].Corner(k);
        }
        Require(skinned->skin.SetSize(oldVertexCount, false) &&
                skinned->skin.Reserve(surface.vertices.Count()));
        for (int source : original) skinned->skin.Append(skinned->skin[source]);
    }

    // The part of the whole object: what the surface gained since the bases, split copies included.
    void AppendObjectPart(const std::string& name) {
        std::wstring wideName = AnsiName(name);
        int faceCount = surface.faces.Count();
        if (!skinned && !wideName.empty())
            MarkNoContactFaces(surface.faces, bases.face, faceCount, wideName.c_str());
        Require(
            surface.parts.Append(ReaderPart(bases.vertex, bases.face, surface.vertices.Count() - bases.vertex,
                                            faceCount - bases.face, PartName(name))));
    }

    static std::wstring PartName(const std::string& name) {
        return name.empty() ? L"default" : AnsiName(name);
    }

    void MoveBases() {
        bases.vertex = surface.vertices.Count();
        bases.uv = surface.uvs.Count();
        bases.face = surface.faces.Count();
        if (skinned) bases.bone = skinned->boneIds.Count();
    }

    AseTokenizer tokens;
    Surface& surface;
    SkinnedMesh* skinned;
    std::string_view textureStop;
    size_t recordBudget;  // how many more records the counts of the file may announce
    Bases bases;
};

}  // namespace

bool ReadASEFromMemory(const char* text, size_t size, RefPtr<Surface>& surface) {
    return ReadIntoNewMesh(surface, kLogLine, [&](Surface& s) {
        AseReader(text, size, s, nullptr).ReadObjects();
        ClampMeshIndices(s);
        s.SetFaceKeys(0);
    });
}

bool ReadASEFromMemory(const char* text, size_t size, RefPtr<SkinnedMesh>& mesh) {
    return ReadIntoNewMesh(mesh, kLogLine, [&](SkinnedMesh& m) {
        AseReader(text, size, m, &m).ReadObjects();
        m.FixBones();
        m.SetFaceKeys(0);
    });
}

bool ReadASE(const wchar_t* fileName, RefPtr<Surface>& surface) {
    return ReadModelFile(fileName, surface, kLogLine,
                         [](const uint8_t* data, size_t size, RefPtr<Surface>& s) {
                             return ReadASEFromMemory(reinterpret_cast<const char*>(data), size, s);
                         });
}

bool ReadASE(const wchar_t* fileName, RefPtr<SkinnedMesh>& mesh) {
    return ReadModelFile(fileName, mesh, kLogLine,
                         [](const uint8_t* data, size_t size, RefPtr<SkinnedMesh>& m) {
                             return ReadASEFromMemory(reinterpret_cast<const char*>(data), size, m);
                         });
}
