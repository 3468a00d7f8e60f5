// The physics world: Bullet objects for the collider and body components,
// pose synchronisation around each step, and contact-begin detection by
// comparing the touching pairs of consecutive steps.
//
// Sections: filtering | Impl | building and tearing down objects |
// synchronisation | contacts | delivery | PhysicsWorld
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/WeakRef.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/CollidersByOwner.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsEntries.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/StaticTriggerGrid.h"

namespace engine {
namespace {

// Colliders without a body never meet each other; everything on a body meets everything.
constexpr int kStaticGroup = 1 << 6;
constexpr int kBodyGroup = 1 << 7;
constexpr int kStaticMask = kBodyGroup;
constexpr int kBodyMask = kStaticGroup | kBodyGroup;

// Past this many changed objects (with their descendants) in a step, every
// collider's path is looked at instead.
constexpr std::size_t kLargestWatchedWalk = 64;

// A contact point counts as touching at or below this distance.
constexpr btScalar kTouchDistance = 0.0;

PhysicsPose PoseOf(const Transform& t) { return PhysicsPose{t.Position(), t.Rotation(), t.LossyScale()}; }

// The world poses of many objects under one parent (a level's cells): the
// parent's matrix is worked out once, by the same arithmetic as Transform's,
// so the poses match PoseOf exactly.
class PoseCache {
 public:
  PhysicsPose Of(const Transform& t) {
    const Transform* parent = t.Parent();
    if (!parent) return PoseOf(t);
    if (parent != cachedParent) {
      cachedParent = parent;
      parentMatrix = parent->LocalToWorldMatrix();
      parentRotation = parent->Rotation();
      parentScale = parent->LossyScale();
    }
    return PhysicsPose{glm::vec3(parentMatrix * glm::vec4(t.LocalPosition(), 1.0f)), parentRotation * t.LocalRotation(),
                       parentScale * t.LocalScale()};
  }

 private:
  const Transform* cachedParent = nullptr;
  glm::mat4 parentMatrix{1.0f};
  glm::quat parentRotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 parentScale{1.0f};
};

// The latest change on the paths to the root of many objects under one
// parent: the parent's part is looked up once.
class PathStamps {
 public:
  std::uint64_t LatestChange(const Transform& t) {
    const Transform* parent = t.Parent();
    if (!parent) return t.OwnChangeStamp();
    if (parent != cachedParent) {
      cachedParent = parent;
      parentStamp = parent->LatestChangeOnPath();
    }
    return std::max(t.OwnChangeStamp(), parentStamp);
  }

 private:
  const Transform* cachedParent = nullptr;
  std::uint64_t parentStamp = 0;
};

glm::vec3 Frozen(const glm::vec3& value, const glm::vec3& factor) {
  return {factor.x == 0.0f ? 0.0f : value.x, factor.y == 0.0f ? 0.0f : value.y, factor.z == 0.0f ? 0.0f : value.z};
}

// The box Bullet would test for a collision object of a box shape, or none.
std::optional<PhysicsBox> BoxOf(const btTransform& pose, const btCollisionShape& shape) {
  if (shape.getShapeType() != BOX_SHAPE_PROXYTYPE) return std::nullopt;
  return PhysicsBox{pose, static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin()};
}

// From a pose's position to its collider's shape centre.
glm::vec3 ShapeOffset(const PhysicsPose& pose, const Collider& collider) {
  return pose.rotation * (collider.ShapeCenter() * pose.scale);
}

btTransform ColliderTransform(const PhysicsPose& pose, const glm::vec3& shapeOffset) {
  return btTransform(ToBt(pose.rotation), ToBt(pose.position + shapeOffset));
}

// The same floats, so that the same arithmetic follows (a rotation of -0 and
// one of +0 compare equal but may not place a box alike).
template <class T>
bool Identical(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

struct Side {
  SceneObject* owner = nullptr;
  bool trigger = false;
  bool dynamic = false;
  bool empty = false;  // a body without solid colliders: only its triggers touch things
};

Side Describe(const btCollisionObject* object) {
  if (object->getUserIndex() == kBodyObject) {
    const auto* entry = static_cast<const PhysicsBodyEntry*>(object->getUserPointer());
    return Side{entry->owner, false, !object->isStaticOrKinematicObject(), entry->children.empty()};
  }
  const auto* entry = static_cast<const PhysicsColliderEntry*>(object->getUserPointer());
  return Side{entry->owner, entry->collider->IsTrigger(), false};
}

// Keeps Bullet from testing pairs that can never report: two parts of one
// object, and two solid volumes of which neither is dynamic.
class PairFilter final : public btOverlapFilterCallback {
 public:
  bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override {
    if (!(proxy0->m_collisionFilterGroup & proxy1->m_collisionFilterMask) ||
        !(proxy1->m_collisionFilterGroup & proxy0->m_collisionFilterMask)) {
      return false;
    }
    const Side a = Describe(static_cast<const btCollisionObject*>(proxy0->m_clientObject));
    const Side b = Describe(static_cast<const btCollisionObject*>(proxy1->m_clientObject));
    if (a.owner == b.owner || a.empty || b.empty) return false;
    return a.trigger || b.trigger || a.dynamic || b.dynamic;
  }
};

// One touching pair of colliders, ordered by serial (lo < hi).
struct TouchKey {
  std::uint64_t lo = 0;
  std::uint64_t hi = 0;
  auto operator<=>(const TouchKey&) const = default;
};

struct Begin {
  WeakRef<Collider> lo;
  WeakRef<Collider> hi;
  bool trigger = false;
  glm::vec3 loVelocity{0.0f};
  glm::vec3 hiVelocity{0.0f};
  std::vector<ContactPoint> contacts;  // from lo's side
};

template <class Call>
void Guarded(SceneObject& object, Call&& call) {
  try {
    call();
  } catch (const std::exception& error) {
    Debug::LogException(error);
  } catch (...) {
    Debug::LogError(fmt::format("Unknown exception in a contact handler of '{}'", object.Name()));
  }
}

// ---------------------------------------------------------------- Impl

// Bullet's default pools hold 4096 manifolds and 4096 pair algorithms (about
// 4 MB), and every slot is written when the world is made. A level keeps a few
// dozen pairs touching, and past the pools Bullet simply allocates.
btDefaultCollisionConstructionInfo PoolSizes() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 64;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 64;
  return info;
}

}  // namespace

struct PhysicsWorld::Impl {
  btDefaultCollisionConfiguration configuration{PoolSizes()};
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  PairFilter filter;
  glm::vec3 gravity{0.0f, -9.81f, 0.0f};

  std::vector<std::unique_ptr<PhysicsColliderEntry>> colliders;
  CollidersByOwner collidersOf;
  std::vector<std::unique_ptr<PhysicsBodyEntry>> bodies;
  std::vector<TouchKey> touching;  // sorted; the pairs that touched after the last step
  std::vector<TouchKey> touchingNext;  // reused by CollectBegins
  StaticTriggerGrid triggerGrid;
  std::uint64_t nextSerial = 0;
  std::vector<Begin> begins;
  // Reused by MovedColliders.
  std::vector<Transform*> changedTransforms;
  std::vector<const Transform*> subtree;
  std::vector<PhysicsColliderEntry*> moved;
  std::vector<Collider*> buildColliders;  // Build's list of an object's colliders
  // The triggers riding on bodies, in list order, known until a collider or
  // body comes or goes (or an entry's place in its list changes).
  std::vector<PhysicsColliderEntry*> riders;
  bool ridersKnown = false;

  Impl() {
    world.setGravity(ToBt(gravity));
    world.setForceUpdateAllAabbs(false);
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
  }

  ~Impl() {
    for (auto& body : bodies) {
      if (body->inBullet) world.removeRigidBody(body->body.get());
      body->rigidbody->entry = nullptr;
    }
    for (auto& entry : colliders) {
      if (entry->object) world.removeCollisionObject(entry->object.get());
      entry->collider->entry = nullptr;
    }
  }

  Collider* ColliderOf(const btCollisionObject* object, int childIndex) const {
    if (object->getUserIndex() == kBodyObject) {
      const auto* entry = static_cast<const PhysicsBodyEntry*>(object->getUserPointer());
      if (entry->children.empty()) return nullptr;
      if (childIndex < 0 || childIndex >= int(entry->children.size())) childIndex = 0;
      return entry->children[std::size_t(childIndex)]->collider;
    }
    if (object->getUserIndex() == kColliderObject) {
      return static_cast<const PhysicsColliderEntry*>(object->getUserPointer())->collider;
    }
    return nullptr;
  }

  // ------------------------------------------------ building and tearing down

  void Teardown(SceneObject& object) {
    const auto& components = object.Components();
    for (const auto& component : components) {
      auto* body = AsRigidbody(component.get());
      if (!body || !body->entry) continue;
      PhysicsBodyEntry* entry = body->entry;
      body->velocity = ToGlm(entry->body->getLinearVelocity());
      body->angularVelocity = ToGlm(entry->body->getAngularVelocity());
      if (entry->inBullet) world.removeRigidBody(entry->body.get());
      for (PhysicsColliderEntry* child : entry->children) child->body = nullptr;
      body->entry = nullptr;
      RemoveAt(bodies, entry->index);
    }
    for (const auto& component : components) {
      auto* collider = AsCollider(component.get());
      if (collider && collider->entry) RemoveCollider(*collider);
    }
  }

  void RemoveCollider(Collider& collider) {
    PhysicsColliderEntry* entry = collider.entry;
    if (entry->gridSlot >= 0) {
      triggerGrid.Remove(*entry);
    } else if (entry->object) {
      world.removeCollisionObject(entry->object.get());
    }
    collider.entry = nullptr;
    collidersOf.Remove(*entry);
    RemoveAt(colliders, entry->index);
  }

  template <class Entry>
  void RemoveAt(std::vector<std::unique_ptr<Entry>>& list, std::size_t index) {
    ridersKnown = false;
    if (index + 1 != list.size()) {
      std::swap(list[index], list.back());
      list[index]->index = index;
    }
    list.pop_back();
  }

  void Forget(std::uint64_t serial) {
    std::erase_if(touching, [serial](const TouchKey& key) { return key.lo == serial || key.hi == serial; });
    std::erase_if(triggerTouches, [serial](const Touch& t) { return t.key.lo == serial || t.key.hi == serial; });
  }

  void Build(SceneObject& object) {
    if (object.IsDestroyed() || !object.ActiveInHierarchy()) return;
    Rigidbody* rigidbody = nullptr;
    std::vector<Collider*>& wanted = buildColliders;
    wanted.clear();
    for (const auto& component : object.Components()) {
      if (component->IsDestroyed()) continue;
      if (auto* collider = AsCollider(component.get()); collider && collider->physicsEnabled) {
        wanted.push_back(collider);
      } else if (auto* body = AsRigidbody(component.get()); body && body->physicsEnabled && !rigidbody) {
        rigidbody = body;
      }
    }
    if (!rigidbody && wanted.empty()) return;
    const PhysicsPose pose = PoseOf(object.GetTransform());

    PhysicsBodyEntry* bodyEntry = nullptr;
    if (rigidbody) bodyEntry = AddBody(*rigidbody, object, pose, wanted);
    for (Collider* collider : wanted) {
      if (collider->serial == 0) collider->serial = ++nextSerial;
      if (bodyEntry && !collider->IsTrigger()) continue;  // made part of the body already
      AddColliderObject(*collider, object, pose, bodyEntry);
    }
  }

  PhysicsColliderEntry* NewColliderEntry(Collider& collider, SceneObject& object, const PhysicsPose& pose) {
    auto entry = std::make_unique<PhysicsColliderEntry>();
    entry->collider = &collider;
    entry->owner = &object;
    entry->pose = pose;
    entry->shape = collider.MakeShape(pose.scale);
    entry->index = colliders.size();
    ridersKnown = false;
    collider.entry = entry.get();
    colliders.push_back(std::move(entry));
    collidersOf.Add(*collider.entry);
    object.GetTransform().Watch();
    return collider.entry;
  }

  PhysicsBodyEntry* AddBody(Rigidbody& rigidbody, SceneObject& object, const PhysicsPose& pose,
                            const std::vector<Collider*>& wanted) {
    auto entry = std::make_unique<PhysicsBodyEntry>();
    entry->rigidbody = &rigidbody;
    entry->owner = &object;
    entry->pose = pose;
    entry->compound = std::make_unique<btCompoundShape>(false, int(wanted.size()));
    float friction = 0.0f;
    float bounciness = 0.0f;
    for (Collider* collider : wanted) {
      if (collider->IsTrigger()) continue;
      if (collider->serial == 0) collider->serial = ++nextSerial;
      PhysicsColliderEntry* child = NewColliderEntry(*collider, object, pose);
      child->body = entry.get();
      child->childIndex = int(entry->children.size());
      if (entry->children.empty()) {
        friction = collider->Friction();
        bounciness = collider->Bounciness();
      }
      entry->children.push_back(child);
      const btTransform local(btQuaternion::getIdentity(), ToBt(collider->ShapeCenter() * pose.scale));
      entry->compound->addChildShape(local, child->shape.get());
    }

    const bool dynamic = !rigidbody.kinematic;
    float mass = dynamic ? rigidbody.mass : 0.0f;
    if (dynamic && !(mass > 0.0f && std::isfinite(mass))) {
      Debug::LogWarning(fmt::format("Rigidbody on '{}' has mass {}; using 1", object.Name(), rigidbody.mass));
      mass = 1.0f;
    }
    btVector3 inertia(0, 0, 0);
    if (dynamic && !entry->children.empty()) entry->compound->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, CollisionShapeOf(*entry), inertia);
    info.m_startWorldTransform = btTransform(ToBt(pose.rotation), ToBt(pose.position));
    info.m_friction = friction;
    info.m_restitution = bounciness;
    entry->body = std::make_unique<btRigidBody>(info);
    btRigidBody& body = *entry->body;
    body.setUserIndex(kBodyObject);
    body.setUserPointer(entry.get());
    if (dynamic) {
      body.setLinearFactor(ToBt(rigidbody.linearFactor));
      body.setAngularFactor(ToBt(rigidbody.angularFactor));
      body.setLinearVelocity(ToBt(Frozen(rigidbody.velocity, rigidbody.linearFactor)));
      body.setAngularVelocity(ToBt(Frozen(rigidbody.angularVelocity, rigidbody.angularFactor)));
      if (!rigidbody.useGravity) body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
      if (!rigidbody.canSleep) body.setActivationState(DISABLE_DEACTIVATION);
    } else {
      body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
      body.setActivationState(DISABLE_DEACTIVATION);
    }
    // A kinematic body without solid colliders only carries its triggers, which
    // are objects of their own: Bullet has nothing to do with it.
    entry->inBullet = dynamic || !entry->children.empty();
    if (entry->inBullet) world.addRigidBody(&body, kBodyGroup, kBodyMask);
    body.setGravity(dynamic && rigidbody.useGravity ? ToBt(gravity) : btVector3(0, 0, 0));

    entry->index = bodies.size();
    ridersKnown = false;
    rigidbody.entry = entry.get();
    bodies.push_back(std::move(entry));
    return rigidbody.entry;
  }

  // A body of one centred solid collider collides through that collider's own
  // shape: the same transforms and contacts as through a compound of one
  // child, without the compound's per-pair bookkeeping. The compound still
  // gives the mass properties.
  static btCollisionShape* CollisionShapeOf(const PhysicsBodyEntry& entry) {
    if (entry.children.size() == 1 && entry.children.front()->collider->ShapeCenter() == glm::vec3(0.0f)) {
      return entry.children.front()->shape.get();
    }
    return entry.compound.get();
  }

  void AddColliderObject(Collider& collider, SceneObject& object, const PhysicsPose& pose,
                         PhysicsBodyEntry* bodyEntry) {
    PhysicsColliderEntry* entry = NewColliderEntry(collider, object, pose);
    entry->body = bodyEntry;
    entry->shapeOffset = ShapeOffset(pose, collider);
    const btTransform placed = ColliderTransform(pose, entry->shapeOffset);
    // A static trigger box is met through the trigger grid alone.
    if (!bodyEntry && collider.IsTrigger()) {
      if (const auto box = BoxOf(placed, *entry->shape)) {
        triggerGrid.Insert(*entry, *box);
        return;
      }
    }
    entry->object = std::make_unique<btCollisionObject>();
    btCollisionObject& co = *entry->object;
    co.setCollisionShape(entry->shape.get());
    co.setWorldTransform(placed);
    co.setInterpolationWorldTransform(co.getWorldTransform());
    co.setFriction(collider.Friction());
    co.setRestitution(collider.Bounciness());
    co.setUserIndex(kColliderObject);
    co.setUserPointer(entry);
    int flags = collider.IsTrigger() ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
    if (bodyEntry) {
      // Rides on its body: moved every step, so Bullet keeps its bounds fresh.
      co.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
      co.setActivationState(DISABLE_DEACTIVATION);
      world.addCollisionObject(&co, kBodyGroup, kBodyMask);
    } else {
      // Asleep, so Bullet leaves its bounds alone until code moves it.
      co.setCollisionFlags(flags | btCollisionObject::CF_STATIC_OBJECT);
      co.setActivationState(ISLAND_SLEEPING);
      world.addCollisionObject(&co, kStaticGroup, kStaticMask);
    }
  }

  // ------------------------------------------------ synchronisation

  // The colliders whose transforms changed since the last step, in list
  // order: those of the world's watched changes and of their descendants, or
  // by a look at every collider's path when those subtrees are large (a
  // level's board moved with its cells).
  const std::vector<PhysicsColliderEntry*>& MovedColliders() {
    moved.clear();
    if (colliders.empty()) return moved;
    colliders.front()->owner->GetWorld().TakeWatchedChanges(changedTransforms);
    if (changedTransforms.empty()) return moved;
    subtree.assign(changedTransforms.begin(), changedTransforms.end());
    for (std::size_t i = 0; i < subtree.size(); ++i) {
      if (subtree.size() > kLargestWatchedWalk) return AllMovedColliders();
      const auto& children = subtree[i]->Children();
      subtree.insert(subtree.end(), children.begin(), children.end());
    }
    for (const Transform* t : subtree) {
      for (PhysicsColliderEntry* entry = collidersOf.First(&t->GetSceneObject()); entry; entry = entry->nextOfOwner) {
        if (entry->Standalone()) moved.push_back(entry);
      }
    }
    std::sort(moved.begin(), moved.end(), [](const auto* a, const auto* b) { return a->index < b->index; });
    moved.erase(std::unique(moved.begin(), moved.end()), moved.end());
    return moved;
  }

  const std::vector<PhysicsColliderEntry*>& AllMovedColliders() {
    PathStamps paths;
    moved.clear();
    for (auto& entry : colliders) {
      if (entry->Standalone() && paths.LatestChange(entry->owner->GetTransform()) > entry->checkedAt) {
        moved.push_back(entry.get());
      }
    }
    return moved;
  }

  // Copies poses that code changed into Bullet. Objects whose scale changed
  // are rebuilt, since their shapes depend on it.
  std::vector<WeakRef<SceneObject>> PullTransforms() {
    std::vector<WeakRef<SceneObject>> reshaped;
    PoseCache poses;
    const std::uint64_t stamp = Transform::LatestChangeStamp();
    for (PhysicsColliderEntry* entry : MovedColliders()) {
      const Transform& transform = entry->owner->GetTransform();
      const PhysicsPose pose = poses.Of(transform);
      if (pose.scale != entry->pose.scale) {
        reshaped.emplace_back(entry->owner);
        continue;
      }
      entry->checkedAt = stamp;
      if (pose == entry->pose) continue;
      if (entry->gridSlot >= 0 && Identical(pose.rotation, entry->pose.rotation) &&
          Identical(pose.scale, entry->pose.scale)) {
        // Moved without turning (a cell that rises or sinks): the same box, elsewhere.
        entry->pose = pose;
        triggerGrid.Shift(*entry, ToBt(pose.position + entry->shapeOffset));
        continue;
      }
      entry->pose = pose;
      entry->shapeOffset = ShapeOffset(pose, *entry->collider);
      const btTransform placed = ColliderTransform(pose, entry->shapeOffset);
      if (entry->gridSlot >= 0) {
        triggerGrid.Move(*entry, *BoxOf(placed, *entry->shape));
        continue;
      }
      entry->object->setWorldTransform(placed);
      entry->object->setInterpolationWorldTransform(placed);
      if (!entry->body) world.updateSingleAabb(entry->object.get());
    }
    for (auto& entry : bodies) {
      btRigidBody& body = *entry->body;
      const PhysicsPose pose = poses.Of(entry->owner->GetTransform());
      if (pose.scale != entry->pose.scale) {
        reshaped.emplace_back(entry->owner);
        continue;
      }
      // A pose set through the transform is a teleport, for kinematic bodies too:
      // an object placed across the level must not hit what it lands on at speed.
      if (pose == entry->pose) continue;
      entry->pose = pose;
      const btTransform transform(ToBt(pose.rotation), ToBt(pose.position));
      body.setWorldTransform(transform);
      body.setInterpolationWorldTransform(transform);
      if (!body.isKinematicObject()) body.activate(true);
    }
    return reshaped;
  }

  // Writes the dynamic bodies' new poses back to their transforms.
  void PushTransforms() {
    for (auto& entry : bodies) {
      btRigidBody& body = *entry->body;
      if (body.isStaticOrKinematicObject()) continue;
      const btTransform& transform = body.getWorldTransform();
      Transform& t = entry->owner->GetTransform();
      t.SetPosition(ToGlm(transform.getOrigin()));
      t.SetRotation(ToGlm(transform.getRotation()));
      entry->pose = PoseOf(t);
    }
  }

  // ------------------------------------------------ contacts

  // One entry per touching collider pair and manifold; the contact points of
  // a pair are gathered only when it is a begin.
  struct Touch {
    TouchKey key;
    Collider* lo;
    Collider* hi;
    const btPersistentManifold* manifold;
  };
  std::vector<Touch> touches;  // kept to reuse its storage

  // ------------------------------------------------ static triggers

  std::vector<Touch> triggerTouches;      // this step's touches of static triggers
  std::vector<Touch> lastTriggerTouches;  // the step before's
  std::vector<PhysicsColliderEntry*> found;

  // The static triggers that each object on a body touches, at the poses
  // Bullet's collision detection is about to use (the step moves bodies only
  // after it). An object asleep keeps what it touched, as Bullet leaves the
  // contacts of a sleeping object alone.
  void FindStaticTriggerTouches() {
    lastTriggerTouches.swap(triggerTouches);
    triggerTouches.clear();
    if (triggerGrid.Size() == 0) return;
    for (auto& entry : bodies) {
      if (!entry->inBullet || entry->children.empty()) continue;
      const btRigidBody& body = *entry->body;
      if (body.getCollisionShape() != entry->compound.get()) {
        MeetStaticTriggers(*entry->children.front(), body, body.getWorldTransform(), *body.getCollisionShape());
        continue;
      }
      for (int i = 0; i < entry->compound->getNumChildShapes(); ++i) {
        MeetStaticTriggers(*entry->children[std::size_t(i)], body,
                           body.getWorldTransform() * entry->compound->getChildTransform(i),
                           *entry->compound->getChildShape(i));
      }
    }
    // The triggers riding on bodies (on the bodies' own objects), in list order.
    if (!ridersKnown) {
      riders.clear();
      for (auto& body : bodies) {
        for (PhysicsColliderEntry* entry = collidersOf.First(body->owner); entry; entry = entry->nextOfOwner) {
          if (entry->object && entry->body) riders.push_back(entry);
        }
      }
      std::sort(riders.begin(), riders.end(), [](const auto* a, const auto* b) { return a->index < b->index; });
      ridersKnown = true;
    }
    for (PhysicsColliderEntry* entry : riders) {
      MeetStaticTriggers(*entry, *entry->object, entry->object->getWorldTransform(), *entry->shape);
    }
  }

  void MeetStaticTriggers(const PhysicsColliderEntry& mover, const btCollisionObject& object, const btTransform& pose,
                          const btCollisionShape& shape) {
    Collider* self = mover.collider;
    if (!object.isActive()) {
      for (const Touch& t : lastTriggerTouches) {
        if (t.lo == self || t.hi == self) triggerTouches.push_back(t);
      }
      return;
    }
    const auto box = BoxOf(pose, shape);
    if (!box) return;
    found.clear();
    triggerGrid.FindTouching(*box, found);
    for (PhysicsColliderEntry* trigger : found) {
      if (trigger->owner == mover.owner) continue;
      Collider* other = trigger->collider;
      const auto [lo, hi] = self->serial < other->serial ? std::pair{self, other} : std::pair{other, self};
      triggerTouches.push_back(Touch{TouchKey{lo->serial, hi->serial}, lo, hi, nullptr});
    }
  }

  std::pair<Collider*, Collider*> PairOf(const btPersistentManifold& manifold, const btManifoldPoint& pt) const {
    Collider* a = ColliderOf(manifold.getBody0(), pt.m_index0);
    Collider* b = ColliderOf(manifold.getBody1(), pt.m_index1);
    if (!a || !b || a == b) return {nullptr, nullptr};
    return a->serial < b->serial ? std::pair{a, b} : std::pair{b, a};
  }

  void CollectBegins() {
    touches.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
      const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
      std::pair<const Collider*, const Collider*> last{nullptr, nullptr};
      for (int j = 0; j < manifold->getNumContacts(); ++j) {
        const btManifoldPoint& pt = manifold->getContactPoint(j);
        if (pt.getDistance() > kTouchDistance) continue;
        const auto [lo, hi] = PairOf(*manifold, pt);
        if (!lo || (lo == last.first && hi == last.second)) continue;  // usually one pair per manifold
        last = {lo, hi};
        touches.push_back(Touch{TouchKey{lo->serial, hi->serial}, lo, hi, manifold});
      }
    }
    touches.insert(touches.end(), triggerTouches.begin(), triggerTouches.end());
    std::sort(touches.begin(), touches.end(), [](const Touch& x, const Touch& y) { return x.key < y.key; });
    touches.erase(
        std::unique(touches.begin(), touches.end(), [](const Touch& x, const Touch& y) { return x.key == y.key; }),
        touches.end());

    begins.clear();
    std::vector<TouchKey>& now = touchingNext;
    now.clear();
    for (const Touch& touch : touches) {
      now.push_back(touch.key);
      if (std::binary_search(touching.begin(), touching.end(), touch.key)) continue;
      Begin begin;
      begin.lo = touch.lo;
      begin.hi = touch.hi;
      begin.trigger = touch.lo->IsTrigger() || touch.hi->IsTrigger();
      begin.loVelocity = VelocityOf(*touch.lo);
      begin.hiVelocity = VelocityOf(*touch.hi);
      for (int j = 0; touch.manifold && j < touch.manifold->getNumContacts(); ++j) {
        const btManifoldPoint& pt = touch.manifold->getContactPoint(j);
        if (pt.getDistance() > kTouchDistance || PairOf(*touch.manifold, pt).first != touch.lo) continue;
        // Bullet's normal points from body 1 towards body 0; lo's contacts point towards lo.
        const bool loIsBody0 = ColliderOf(touch.manifold->getBody0(), pt.m_index0) == touch.lo;
        const glm::vec3 normal = ToGlm(pt.m_normalWorldOnB);
        begin.contacts.push_back(
            ContactPoint{ToGlm((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * btScalar(0.5)),
                         loIsBody0 ? normal : -normal, float(pt.getDistance())});
      }
      begins.push_back(std::move(begin));
    }
    touching.swap(now);  // the old list's storage is the next step's
  }

  static glm::vec3 VelocityOf(const Collider& collider) {
    const PhysicsColliderEntry* entry = collider.entry;
    if (!entry || !entry->body) return glm::vec3(0.0f);
    return ToGlm(entry->body->body->getLinearVelocity());
  }
};

// ---------------------------------------------------------------- delivery

namespace {

bool Present(const WeakRef<Collider>& ref) {
  Collider* collider = ref.Get();
  return collider && collider->InPhysicsWorld() && collider->GetSceneObject().ActiveInHierarchy();
}

}  // namespace

void PhysicsWorld::Deliver() {
  // Handlers may start new contacts of their own (by moving bodies); those wait for the next step.
  const std::vector<Begin> pending = std::move(impl->begins);
  impl->begins.clear();
  for (const Begin& begin : pending) {
    for (int side = 0; side < 2; ++side) {
      const WeakRef<Collider>& self = side == 0 ? begin.lo : begin.hi;
      const WeakRef<Collider>& other = side == 0 ? begin.hi : begin.lo;
      if (!Present(self) || !Present(other)) continue;
      SceneObject& object = self->GetSceneObject();
      Collision collision;
      if (!begin.trigger) {
        collision.collider = other.Get();
        collision.rigidbody = other->AttachedRigidbody();
        collision.relativeVelocity =
            side == 0 ? begin.loVelocity - begin.hiVelocity : begin.hiVelocity - begin.loVelocity;
        collision.contacts = begin.contacts;
        if (side == 1) {
          for (ContactPoint& contact : collision.contacts) contact.normal = -contact.normal;
        }
      }
      const auto receivers = object.Components();  // a handler may add or remove components
      for (const auto& component : receivers) {
        if (component->IsDestroyed() || !component->awoken) continue;
        if (!Present(self) || !Present(other)) break;
        Guarded(object, [&] {
          if (begin.trigger) {
            component->OnTriggerEnter(*other.Get());
          } else {
            component->OnCollisionEnter(collision);
          }
        });
      }
    }
  }
}

// ---------------------------------------------------------------- PhysicsWorld

PhysicsWorld::PhysicsWorld() : impl(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::OnFixedStep(float dt) {
  for (const auto& ref : impl->PullTransforms()) {
    if (SceneObject* object = ref.Get()) Refresh(*object);
  }
  impl->FindStaticTriggerTouches();
  impl->world.stepSimulation(dt, 0);
  impl->PushTransforms();
  impl->CollectBegins();
  Deliver();
}

glm::vec3 PhysicsWorld::Gravity() const { return impl->gravity; }

void PhysicsWorld::SetGravity(const glm::vec3& value) {
  impl->gravity = value;
  impl->world.setGravity(ToBt(value));
  for (auto& entry : impl->bodies) {
    const Rigidbody& rigidbody = *entry->rigidbody;
    if (!rigidbody.kinematic && rigidbody.useGravity) entry->body->setGravity(ToBt(value));
  }
}

std::size_t PhysicsWorld::ColliderCount() const { return impl->colliders.size(); }

std::size_t PhysicsWorld::BodyCount() const { return impl->bodies.size(); }

std::size_t PhysicsWorld::TouchingPairCount() const { return impl->touching.size(); }

void PhysicsWorld::Refresh(SceneObject& object) {
  // In the world through a component it holds. An entry of a component that
  // left the object's list (kept alive by a caller) would be torn down by
  // nothing below either, so it does not count.
  const bool inWorld = std::any_of(object.Components().begin(), object.Components().end(), [](const auto& c) {
    const Collider* collider = AsCollider(c.get());
    if (collider) return collider->entry != nullptr;
    const Rigidbody* body = AsRigidbody(c.get());
    return body && body->entry;
  });
  if (!inWorld) {  // nothing to take down or forget (a cell that is spawned)
    impl->Build(object);
    return;
  }
  std::vector<std::uint64_t> before;
  for (const auto& component : object.Components()) {
    if (auto* collider = AsCollider(component.get()); collider && collider->entry) {
      before.push_back(collider->serial);
    }
  }
  impl->Teardown(object);
  impl->Build(object);
  // A collider that left the world forgets what it touched, so it reports again when it comes back.
  for (std::uint64_t serial : before) {
    const bool stays = std::any_of(object.Components().begin(), object.Components().end(), [&](const auto& c) {
      auto* collider = AsCollider(c.get());
      return collider && collider->serial == serial && collider->entry;
    });
    if (!stays) impl->Forget(serial);
  }
}

void PhysicsWorld::OnColliderDestroyed(Collider& collider) {
  if (collider.entry) {
    if (PhysicsBodyEntry* body = collider.entry->body; body && !collider.entry->Standalone()) {
      // A solid part of a body: the body's shape refers to it, so the body goes too.
      Rigidbody& rigidbody = *body->rigidbody;
      if (body->inBullet) impl->world.removeRigidBody(body->body.get());
      for (PhysicsColliderEntry* child : body->children) child->body = nullptr;
      rigidbody.entry = nullptr;
      impl->RemoveAt(impl->bodies, body->index);
    }
    impl->RemoveCollider(collider);
  }
  impl->Forget(collider.serial);
}

void PhysicsWorld::OnBodyDestroyed(Rigidbody& rigidbody) {
  PhysicsBodyEntry* body = rigidbody.entry;
  if (!body) return;
  if (body->inBullet) impl->world.removeRigidBody(body->body.get());
  for (PhysicsColliderEntry* child : body->children) child->body = nullptr;
  rigidbody.entry = nullptr;
  impl->RemoveAt(impl->bodies, body->index);
}

}  // namespace engine
