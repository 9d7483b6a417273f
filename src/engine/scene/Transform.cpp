/*
 * Keeps each object's local pose as the stored truth and derives the world pose from it and the
 * parent chain when somebody asks. The pose setters end in MarkDirty, and a later world read goes
 * through UpdateWorld, which first brings the parents up to date. So a clean transform has clean
 * ancestors, and everything below a dirty one is dirty too. Setters that take world values convert
 * them to the parent's space before storing. The sibling and parenting code edits either the
 * parent's child list or, for an object without a parent, the root list of its scene.
 */
#include "engine/scene/Transform.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneInternal.h"

namespace nimbrel {

Transform::~Transform() = default;

// The version and the watcher react to each call, but the walk down the children happens only on
// the change from clean to dirty. Ten setter calls in a row with no read in between cost one walk,
// because the subtree is already dirty after the first.
void Transform::MarkDirty() {
    ++_version;
    if (_watcher) _watcher->OnTransformMoved(*this);
    if (!_dirty) {
        _dirty = true;
        for (Transform* child : _children) child->MarkDirty();
    }
    OnTransformChanged();
}

void Transform::UpdateWorld() const {
    if (!_dirty) return;
    Matrix4x4 local = Matrix4x4::TRS(_localPosition, _localRotation, _localScale);
    if (_parent) {
        _localToWorld = _parent->LocalToWorldMatrix() * local;
        // Composed from quaternions rather than taken out of the matrix, whose axes also carry
        // scale. Normalizing keeps rounding errors from growing down a deep chain.
        _worldRotation = (_parent->Rotation() * _localRotation).Normalized();
    } else {
        _localToWorld = local;
        _worldRotation = _localRotation;
    }
    _worldPosition = {_localToWorld(0, 3), _localToWorld(1, 3), _localToWorld(2, 3)};
    _dirty = false;
}

const Matrix4x4& Transform::LocalToWorldMatrix() const {
    UpdateWorld();
    return _localToWorld;
}

Vector3 Transform::Position() const {
    UpdateWorld();
    return _worldPosition;
}

Quaternion Transform::Rotation() const {
    UpdateWorld();
    return _worldRotation;
}

// Multiplies the scales axis by axis and leaves the rotations out, so it is only approximate for a
// rotated child under a non-uniform scale. A local 2 under a parent's 3 gives 6.
Vector3 Transform::LossyScale() const {
    Vector3 s = _localScale;
    for (const Transform* p = _parent; p; p = p->_parent) s = Vector3::Scale(s, p->_localScale);
    return s;
}

void Transform::SetPosition(Vector3 position) {
    _localPosition = _parent ? _parent->InverseTransformPoint(position) : position;
    MarkDirty();
}

void Transform::SetRotation(Quaternion rotation) {
    _localRotation = _parent ? (Quaternion::Inverse(_parent->Rotation()) * rotation).Normalized() : rotation;
    MarkDirty();
}

void Transform::SetPositionAndRotation(Vector3 position, Quaternion rotation) {
    _localPosition = _parent ? _parent->InverseTransformPoint(position) : position;
    _localRotation = _parent ? (Quaternion::Inverse(_parent->Rotation()) * rotation).Normalized() : rotation;
    // Both values are stored before this one call, so the watcher hears a single move.
    MarkDirty();
}

void Transform::SetLocalPosition(Vector3 position) {
    _localPosition = position;
    MarkDirty();
}

void Transform::SetLocalRotation(Quaternion rotation) {
    _localRotation = rotation;
    MarkDirty();
}

void Transform::SetLocalScale(Vector3 scale) {
    _localScale = scale;
    MarkDirty();
}

Vector3 Transform::InverseTransformPoint(Vector3 p) const {
    return LocalToWorldMatrix().Inverse().MultiplyPoint3x4(p);
}

// A relative delta is turned by the rotation but not scaled: a delta of length 1 moves one world
// unit even at scale 5.
void Transform::Translate(Vector3 delta, bool relativeToSelf) {
    SetPosition(Position() + (relativeToSelf ? TransformDirection(delta) : delta));
}

void Transform::Rotate(Vector3 eulerDegrees, bool relativeToSelf) {
    Quaternion q = Quaternion::Euler(eulerDegrees);
    // Multiplying on the right turns about the object's own axes, multiplying on the left about
    // the world's.
    if (relativeToSelf)
        SetLocalRotation((_localRotation * q).Normalized());
    else
        SetRotation((q * Rotation()).Normalized());
}

// Swings the offset from the point and turns the object by the same angle. With the point at
// (5,0,0), a position of (7,0,0) and 180 degrees about Y, the offset (2,0,0) becomes (-2,0,0) and
// the object lands at (3,0,0).
void Transform::RotateAround(Vector3 point, Vector3 axis, float degrees) {
    Quaternion q = Quaternion::AngleAxis(degrees, axis);
    SetPosition(point + q * (Position() - point));
    SetRotation((q * Rotation()).Normalized());
}

void Transform::LookAt(Vector3 target, Vector3 up) {
    Vector3 forward = target - Position();
    // Closer than about 1e-6 units there is no usable direction, so the rotation stays as it was.
    if (forward.SqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(forward, up));
}

Transform* Transform::Root() {
    Transform* t = this;
    while (t->_parent) t = t->_parent;
    return t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) {
        Log::Error(Str("Transform :: GetChild :: index ", index, " out of range"));
        return nullptr;
    }
    return _children[index];
}

Transform* Transform::Find(std::string_view name) const {
    size_t slash = name.find('/');
    std::string_view head = name.substr(0, slash);
    for (Transform* child : _children) {
        if (child->GetGameObject()->IsDestroying() || child->GetGameObject()->Name() != head) continue;
        if (slash == std::string_view::npos) return child;
        // When the rest of the path fails below this child, the loop goes on, so a later sibling
        // of the same name still gets its chance.
        if (Transform* deeper = child->Find(name.substr(slash + 1))) return deeper;
    }
    return nullptr;
}

// A transform counts as its own child here, which is how SetParent also refuses to put an object
// under itself.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->_parent)
        if (t == other) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    if (_parent) {
        auto& list = _parent->_children;
        return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
    }
    Scene* scene = GetGameObject()->_scene;
    if (!scene) return 0;
    auto& roots = scene->_roots;
    return static_cast<int>(std::find(roots.begin(), roots.end(), GetGameObject()) - roots.begin());
}

namespace {
// The index counts in the list after the item has been taken out. Moving A to 2 in [A, B, C, D]
// leaves [B, C, D] and then gives [B, C, A, D]. An item that is not in the list changes nothing.
template <class T>
void MoveTo(std::vector<T*>& list, T* item, int index) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end()) return;
    list.erase(it);
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, item);
}
}  // namespace

void Transform::SetSiblingIndex(int index) {
    if (_parent)
        MoveTo(_parent->_children, this, index);
    else if (Scene* scene = GetGameObject()->_scene)
        MoveTo(scene->_roots, GetGameObject(), index);
    OnHierarchyChanged();
    if (_parent) _parent->OnHierarchyChanged();
}

void Transform::SetAsLastSibling() {
    // MoveTo clamps this to the end of the list.
    SetSiblingIndex(1 << 30);
}

// Leaves the pose caches alone, so a caller that keeps using the object must mark it dirty, as
// SetParent does.
void Transform::DetachFromParent() {
    GameObject* go = GetGameObject();
    if (_parent) {
        std::erase(_parent->_children, this);
        _parent->OnHierarchyChanged();
        _parent = nullptr;
    } else if (go->_scene) {
        go->_scene->RemoveRoot(go);
        go->_scene = nullptr;
    }
}

void Transform::SetParent(Transform* parent, bool keepWorldPose) {
    if (parent == _parent) return;
    if (parent && parent->IsChildOf(this)) {
        Log::Error(Str("Transform :: SetParent :: '", GetGameObject()->Name(),
                       "' cannot become its own descendant"));
        return;
    }
    GameObject* go = GetGameObject();
    // Read before detaching: the world values depend on the old parent, and DetachFromParent
    // clears the _scene of a root.
    Vector3 worldPosition = Position();
    Quaternion worldRotation = Rotation();
    Vector3 worldScale = LossyScale();
    Scene* scene = go->GetScene();
    DetachFromParent();
    _parent = parent;
    if (parent) {
        parent->_children.push_back(this);
        parent->OnHierarchyChanged();
    } else {
        // An object leaving its parent stays in its scene while that scene is loaded; otherwise it
        // needs another one to be a root of.
        if (!scene || !scene->IsLoaded()) scene = Engine::Current().Scenes().TargetForNewRoot();
        go->_scene = scene;
        scene->AddRoot(go);
    }
    if (keepWorldPose) {
        if (parent) {
            _localPosition = parent->InverseTransformPoint(worldPosition);
            _localRotation = (Quaternion::Inverse(parent->Rotation()) * worldRotation).Normalized();
            Vector3 ps = parent->LossyScale();
            // A parent scale of 0 cannot be divided out, so that axis keeps the world value.
            // Otherwise a world scale of 6 under a parent's 3 becomes a local 2.
            auto safe = [](float a, float b) { return b != 0 ? a / b : a; };
            _localScale = {safe(worldScale.x, ps.x), safe(worldScale.y, ps.y), safe(worldScale.z, ps.z)};
        } else {
            _localPosition = worldPosition;
            _localRotation = worldRotation;
            _localScale = worldScale;
        }
    }
    MarkDirty();
    OnHierarchyChanged();
    // Comes last because it can run enable and disable callbacks, which should find the new parent
    // and pose in place.
    go->UpdateActiveInHierarchy(parent ? parent->GetGameObject()->ActiveInHierarchy() : true);
}

}  // namespace nimbrel
