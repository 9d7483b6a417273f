/*
 * Keeps each node's local pose as the master and derives its world pose on demand. Setters store
 * local values, converting world input through the parent, then call MarkDirty, which flags the
 * node and everything below it; readers go through UpdateWorld, which refreshes the ancestors
 * first and caches the result. While a chain has unit scale, the pose needs no matrix. The rest
 * keeps the tree: a node is listed among its parent's children or, without a parent, among its
 * scene's roots, and SetParent moves it between such lists.
 */
#include "engine/scene/Transform.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneInternal.h"

namespace nimbrel {

Transform::~Transform() = default;

void Transform::MarkDirty() {
    // Descendants get no new stamp, which is why LatestStampBelow climbs the chain.
    _localStamp = ++_clock;
    Invalidate();
}

// The version, the watcher and the hook run on every call; only the descent can be skipped. Moving
// a clean root twice with no read in between raises its version by 2 and each child's by 1.
void Transform::Invalidate() {
    ++_version;
    if (_watcher) _watcher->OnTransformMoved(*this);
    // A dirty transform's descendants are dirty already: nothing below has read a pose since.
    if (!_dirty) {
        _dirty = true;
        for (Transform* child : _children) child->Invalidate();
    }
    OnTransformChanged();
}

// Counts this transform but not the ancestor: stamps 7 here and 12 on the parent give 12, whatever
// the ancestor above them holds. A null ancestor takes the climb to the root.
uint64_t Transform::LatestStampBelow(const Transform* ancestor) const {
    uint64_t latest = 0;
    for (const Transform* t = this; t && t != ancestor; t = t->_parent)
        latest = std::max(latest, t->_localStamp);
    return latest;
}

void Transform::UpdateWorld() const {
    if (!_dirty) return;
    const bool unitScale = _localScale == Vector3::One();
    if (!_parent) {
        _worldPosition = _localPosition;
        _worldRotation = _localRotation;
        _rigid = unitScale;
        _matrixDirty = true;
    } else {
        // Must come first: the parent's fields are read directly below, and a clean child under a
        // dirty parent would break the shortcut in Invalidate.
        _parent->UpdateWorld();
        if (_parent->_rigid) {
            // Nothing above scales: the pose composes by rotation and translation alone, and the matrix waits
            // until someone asks for it.
            _worldPosition = _parent->_worldPosition + _parent->_worldRotation * _localPosition;
            // With a scale of its own this node stops being rigid for its children, yet its matrix
            // can still be built from its world pose and that scale.
            _rigid = unitScale;
            _matrixDirty = true;
        } else {
            // A scaled ancestor stretches offsets, so the position comes out of the matrix
            // product: local x 3 under an unrotated parent at the origin with scale 2 lands at x
            // 6.
            _localToWorld =
                _parent->LocalToWorldMatrix() * Matrix4x4::TRS(_localPosition, _localRotation, _localScale);
            _worldPosition = {_localToWorld(0, 3), _localToWorld(1, 3), _localToWorld(2, 3)};
            _rigid = false;
            _matrixDirty = false;
        }
        _worldRotation = (_parent->_worldRotation * _localRotation).Normalized();
    }
    _dirty = false;
}

const Matrix4x4& Transform::LocalToWorldMatrix() const {
    UpdateWorld();
    if (_matrixDirty) {
        // Either the pose is rigid, or this is a scaled root: its own TRS is its world matrix.
        _localToWorld = Matrix4x4::TRS(_worldPosition, _worldRotation, _rigid ? Vector3::One() : _localScale);
        _matrixDirty = false;
    }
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

Vector3 Transform::LossyScale() const {
    Vector3 s = _localScale;
    // Multiplied axis by axis with rotations ignored: 2 under a parent of 3 gives 6.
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
    // One call for both changes, so the watcher is told once.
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
    UpdateWorld();
    if (_rigid) return Quaternion::Inverse(_worldRotation) * (p - _worldPosition);
    return LocalToWorldMatrix().Inverse().MultiplyPoint3x4(p);
}

void Transform::Translate(Vector3 delta, bool relativeToSelf) {
    SetPosition(Position() + (relativeToSelf ? TransformDirection(delta) : delta));
}

void Transform::Rotate(Vector3 eulerDegrees, bool relativeToSelf) {
    Quaternion q = Quaternion::Euler(eulerDegrees);
    if (relativeToSelf)
        SetLocalRotation((_localRotation * q).Normalized());
    else
        SetRotation((q * Rotation()).Normalized());
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float degrees) {
    Quaternion q = Quaternion::AngleAxis(degrees, axis);
    SetPosition(point + q * (Position() - point));
    SetRotation((q * Rotation()).Normalized());
}

void Transform::LookAt(Vector3 target, Vector3 up) {
    Vector3 forward = target - Position();
    // Closer than about a millionth of a unit there is no usable direction, so the rotation stays.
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

// Matches direct children, one path part at a time. For 'Arm/Hand', an 'Arm' without a 'Hand' does
// not end the search; a later sibling named 'Arm' is tried.
Transform* Transform::Find(std::string_view name) const {
    size_t slash = name.find('/');
    std::string_view head = name.substr(0, slash);
    for (Transform* child : _children) {
        if (child->GetGameObject()->IsDestroying() || child->GetGameObject()->Name() != head) continue;
        if (slash == std::string_view::npos) return child;
        if (Transform* deeper = child->Find(name.substr(slash + 1))) return deeper;
    }
    return nullptr;
}

// True for the transform itself, which SetParent needs to refuse a node as its own parent.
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
// The index counts after the removal: moving A to 1 in A, B, C gives B, A, C. Too large an index
// means the end, a negative one the front.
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
    SetSiblingIndex(1 << 30);
}

// Leaves the node in neither list with its cached world pose untouched; the caller has to attach
// it and mark it dirty.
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
    // The world pose and the scene are read before detaching, which clears the links they come
    // from.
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
        // A node that becomes a root stays in the scene it was in, unless that scene is not
        // loaded.
        if (!scene || !scene->IsLoaded()) scene = Engine::Current().Scenes().TargetForNewRoot();
        go->_scene = scene;
        scene->AddRoot(go);
    }
    if (keepWorldPose) {
        if (parent) {
            _localPosition = parent->InverseTransformPoint(worldPosition);
            _localRotation = (Quaternion::Inverse(parent->Rotation()) * worldRotation).Normalized();
            Vector3 ps = parent->LossyScale();
            // Undoes the parent's scale per axis: world 6 under 2 becomes 3. A zero parent scale
            // cannot be undone, so the world value is kept.
            auto safe = [](float a, float b) { return b != 0 ? a / b : a; };
            _localScale = {safe(worldScale.x, ps.x), safe(worldScale.y, ps.y), safe(worldScale.z, ps.z)};
        } else {
            _localPosition = worldPosition;
            _localRotation = worldRotation;
            _localScale = worldScale;
        }
    }
    // Needed even when the local values stay as they were, since the world pose now hangs on
    // another parent.
    MarkDirty();
    OnHierarchyChanged();
    // Comes last, when the new links are in place; a root counts as having an active parent.
    go->UpdateActiveInHierarchy(parent ? parent->GetGameObject()->ActiveInHierarchy() : true);
}

}  // namespace nimbrel
