// SymbolMesh: a drawable mesh shared by many scene objects (the wheel cylinder, the sign pole).
#pragma once

#include "geometry/MeshBase.h"
#include "geometry/RefCounted.h"

// A MeshBase that carries its own reference count, so that the objects drawing it can share one copy.
class SymbolMesh : public RefCounted, public MeshBase {
public:
    SymbolMesh() = default;
};
