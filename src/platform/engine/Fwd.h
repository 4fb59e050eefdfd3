#pragma once
// Declarations of the engine's types, for headers that only name them
// (pointers, references, handles, shared assets, return types): such a
// header includes this instead of the whole engine header, and its source
// file includes what it uses.

namespace engine {

class Object;
class GameObject;
class Component;
class Transform;
class Scene;
class Engine;
class FieldVisitor;
template <class T>
class Handle;
class Coroutine;

// Assets
class Asset;
class Sprite;
class AudioClip;
class Material;

// Components
class Animator;
class AudioSource;
class Camera;
class MeshRenderer;
class TextMesh;

// UI widgets
class RectTransform;
class Graphic;
class Image;
class Text;
class Selectable;
class Button;
class InputField;

}  // namespace engine
