#pragma once
// Headless copies of templates: drops the child objects that only show
// something, so every copy made from the template is cheaper to make and to
// destroy.

#include "platform/engine/GameObject.h"

namespace engine {

// Removes from the template `prototype` (a loaded, never-running object) each
// child object whose whole subtree carries only drawing components (mesh
// renderers, part motions, 3D texts, particles and pulses, UI graphics,
// canvases and rect transforms), with at least one on every object of it,
// and which nothing outside that subtree
// references. Empty objects (points, anchors) always stay. Returns the number
// of objects removed; a running object is left alone.
int StripVisualChildren(GameObject& prototype);

}  // namespace engine
