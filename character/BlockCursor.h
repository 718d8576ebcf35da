#pragma once
#include <memory>

#include "engine/Mesh.h"
#include "engine/Scene.h"

// The block cursor: a dark outline just outside the pointed block's cube.
// Its mesh is twelve thin bars along the cube's edges, drawn unlit.
std::unique_ptr<Mesh> BuildBlockCursorMesh();
Template BlockCursorTemplate();
