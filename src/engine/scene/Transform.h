#pragma once
// Position, rotation and scale in a parent-child hierarchy. World values are cached and recomputed lazily.
#include <string_view>
#include <vector>

#include "engine/math/Matrix4x4.h"
#include "engine/scene/Component.h"

namespace nimbrel {

class Transform;

// An engine system that mirrors a transform elsewhere (the physics world, for static colliders) and wants to
// hear when code invalidates its world pose, instead of polling every transform every step.
class TransformWatcher {
public:
    virtual void OnTransformMoved(Transform& transform) = 0;

protected:
    ~TransformWatcher() = default;
};

class Transform : public Component {
public:
    Transform() = default;
    ~Transform() override;

    // World pose.
    Vector3 Position() const;
    void SetPosition(Vector3 position);
    Quaternion Rotation() const;
    void SetRotation(Quaternion rotation);
    void SetPositionAndRotation(Vector3 position, Quaternion rotation);
    Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }
    Vector3 LossyScale() const;

    // Local pose (relative to the parent).
    Vector3 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(Vector3 position);
    Quaternion LocalRotation() const { return _localRotation; }
    void SetLocalRotation(Quaternion rotation);
    Vector3 LocalEulerAngles() const { return _localRotation.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }
    Vector3 LocalScale() const { return _localScale; }
    void SetLocalScale(Vector3 scale);

    Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
    Vector3 Right() const { return Rotation() * Vector3::Right(); }
    Vector3 Up() const { return Rotation() * Vector3::Up(); }

    const Matrix4x4& LocalToWorldMatrix() const;
    Matrix4x4 WorldToLocalMatrix() const { return LocalToWorldMatrix().Inverse(); }
    Vector3 TransformPoint(Vector3 p) const { return LocalToWorldMatrix().MultiplyPoint3x4(p); }
    Vector3 InverseTransformPoint(Vector3 p) const;
    Vector3 TransformDirection(Vector3 d) const { return Rotation() * d; }
    Vector3 InverseTransformDirection(Vector3 d) const { return Quaternion::Inverse(Rotation()) * d; }
    Vector3 TransformVector(Vector3 v) const { return LocalToWorldMatrix().MultiplyVector(v); }

    void Translate(Vector3 delta, bool relativeToSelf = true);
    void Rotate(Vector3 eulerDegrees, bool relativeToSelf = true);
    void RotateAround(Vector3 point, Vector3 axis, float degrees);
    void LookAt(Vector3 target, Vector3 up = Vector3::Up());

    // Hierarchy.
    Transform* Parent() const { return _parent; }
    // Keeping the world pose is the default, as when dragging an object under another.
    void SetParent(Transform* parent, bool keepWorldPose = true);
    Transform* Root();
    int ChildCount() const { return static_cast<int>(_children.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& Children() const { return _children; }
    Transform* Find(std::string_view name) const;  // direct children; "a/b" walks a path
    bool IsChildOf(const Transform* other) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

    // Incremented whenever the world pose of this transform is invalidated; lets a rigid body notice a
    // teleport.
    uint64_t Version() const { return _version; }
    // When this transform's own local pose, scale or parent last changed, on one clock shared by all
    // transforms. Unlike the version it moves whether or not anyone has read the world pose since, so a body
    // can check that its rigidly mounted parts stayed put without resolving their world poses.
    uint64_t LocalStamp() const { return _localStamp; }
    // The latest local stamp from this transform up to, not including, an ancestor: it grows whenever the
    // pose relative to that ancestor may have changed.
    uint64_t LatestStampBelow(const Transform* ancestor) const;
    // At most one watcher per transform. It hears every change made to this transform, and every change of an
    // ancestor made while this transform's world pose was up to date; reading the pose makes it up to date.
    void SetWatcher(TransformWatcher* watcher) { _watcher = watcher; }
    TransformWatcher* Watcher() const { return _watcher; }

protected:
    virtual void OnTransformChanged() {}
    virtual void OnHierarchyChanged() {}

private:
    friend class GameObject;
    friend class World;
    // A change of this transform's own local values; its world pose and its descendants' follow.
    void MarkDirty();
    void Invalidate();
    void UpdateWorld() const;
    void DetachFromParent();

    Vector3 _localPosition;
    Quaternion _localRotation;
    Vector3 _localScale = Vector3::One();
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    uint64_t _version = 0;
    uint64_t _localStamp = 0;
    static inline uint64_t _clock = 0;
    TransformWatcher* _watcher = nullptr;

    mutable bool _dirty = true;
    // Valid while clean: no scale anywhere up the chain, so the world matrix follows from position and
    // rotation.
    mutable bool _rigid = true;
    mutable bool _matrixDirty = true;
    mutable Vector3 _worldPosition;
    mutable Quaternion _worldRotation;
    mutable Matrix4x4 _localToWorld;
};

}  // namespace nimbrel
