// MeshBase: the drawable and colliding appearance of a scene object: a surface with its box tree, a
// colour, an optional top-view image and the model matrix that places the mesh in its owner's frame.
#pragma once

#include <cstdint>
#include <string>

#include "geometry/BoundingBox.h"
#include "geometry/BoxTree.h"
#include "geometry/Matrix4.h"
#include "geometry/RefPtr.h"
#include "geometry/Surface.h"
#include "geometry/Vector3.h"
#include "geometry/Vector4.h"

class RefAPI;

// Every operation is virtual and every call that names another operation goes through the virtual
// table, so an owner's override (above all GetTransform, which a body answers from its state at a time)
// takes effect. Drawing operations take the current renderer first and draw nothing for a null one.
class MeshBase {
public:
    static constexpr double kDefaultTolerance = 0.5;
    static constexpr int32_t kDefaultLeafSize = 10;
    static constexpr size_t kMaxPath = 259;

    Vector4 colour{1, 1, 1, 1};
    std::wstring shapeImage;  // image the top view draws instead of the mesh; empty for none
    RefPtr<Surface> surface;
    RefPtr<BoxTreeNode> tree;
    Matrix4 modelMatrix;  // mesh units into the owner's frame
    double treeTolerance = kDefaultTolerance;
    int32_t leafSize = kDefaultLeafSize;

    MeshBase() = default;
    MeshBase(const MeshBase&) = delete;
    MeshBase& operator=(const MeshBase&) = delete;
    virtual ~MeshBase();

    // Loads the mesh from a model file chosen by ".tqn", ".ase", ".zrm" or ".3ds" in the lower-cased
    // name and builds its tree; without a usable model the mesh has no surface and a unit box. The matrix,
    // when given, becomes the model matrix in every case. True when a surface was loaded.
    virtual bool SetSurface(const wchar_t* fileName, double tolerance, int32_t leafSize,
                            const Matrix4* matrix);
    // Holds the given finished surface (or none) and builds its tree.
    virtual bool SetSurface(Surface* given, double tolerance, int32_t leafSize, const Matrix4* matrix);
    // At most 259 characters are kept; null clears the image.
    virtual void SetShape2D(const wchar_t* imageFile);
    virtual void SetColor(const Vector4& rgba);
    virtual Vector4 GetColor() const;
    // Half the diagonal of the root box scaled by the model matrix; 0 without a tree.
    virtual double GetRadius() const;
    // Replaces the model matrix by the scale that gives the root box this size (rotation and translation
    // are dropped).
    virtual void SetSize(const Vector3& size);
    virtual Vector3 GetSize() const;
    // Sets the per-part value of every part named exactly so.
    virtual void SetPartValue(const wchar_t* partName, double value);
    // The per-part value of the first part containing the face; unset (-1.7e308) when none does.
    virtual double GetPartValue(int32_t faceIndex) const;
    // Three corners of the root box's bottom face at the time, lifted 0.2 m along the mesh's up axis.
    virtual void GetBottomCorners(Vector3* a, Vector3* b, Vector3* c, double time) const;
    // The root box in the surface's own coordinates (not scaled); empty without a tree.
    virtual BoundingBox GetBoundingBox() const;
    // The world matrix of the mesh at the time: here the model matrix (owners that move override it).
    virtual Matrix4 GetTransform(double time) const;
    virtual void Draw(RefAPI* renderer, double time, int key);
    virtual void DrawSimple(RefAPI* renderer, double time, int key);
    virtual void DrawMarker(RefAPI* renderer, double time);
    virtual void DrawCentreLine(RefAPI* renderer, double time);
    virtual void DrawTreeBoxes(RefAPI* renderer, double time);
    virtual void DrawBoundingBox(RefAPI* renderer, double time);
    virtual void DrawOrientedBox(RefAPI* renderer, double time);
    virtual void DrawExtras(RefAPI* renderer, double time);
    virtual void UpdateMeshTransform();

    // The root node of the tree, or null.
    const BoxTreeNode* GetTree() const { return tree.Get(); }

private:
    void SetUnitBoxTree();
    void BuildTree();
    bool LoadModel(const std::wstring& fileName);
    bool IsOutside(RefAPI* renderer, const Matrix4& m) const;
    void DrawTopViewImage(RefAPI* renderer, const Matrix4& m);
    void DrawParts(RefAPI* renderer, const Matrix4& m, int key);
    void DrawLeafBoxes(RefAPI* renderer, double time, bool withRootBox);
};
