#pragma once
// The shapes made from parameters: rounded or bevelled boxes, cylinders,
// cones and tori, all inside the box of side 1 around the origin.

#include "platform/engine/FrontEnd.h"
#include "platform/engine/PrimitiveMeshes.h"

namespace engine {

// `params` already brought into range (see KeyFor).
UnitMesh BuildRoundedBox(const ShapeParams& params);
// A cone is a cylinder whose top has no width.
UnitMesh BuildCylinder(const ShapeParams& params, bool cone);
UnitMesh BuildTorus(const ShapeParams& params);

}  // namespace engine
