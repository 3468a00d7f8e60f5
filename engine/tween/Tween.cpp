/*
 * Applies settings and playback commands to the node behind a weak tween handle, and moves nodes
 * into sequences. A call first locks the handle, so once the node is gone it changes nothing and
 * queries answer zero or false. Adding to a sequence takes two steps: the tween is checked for
 * still being free, then handed to the sequence node, which becomes its parent and drives it from
 * then on.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/tween/TweenNode.h"

namespace engine {

Tween& Tween::SetEase(Ease ease) {
  if (auto n = node.lock()) n->ease = ease;
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  if (auto n = node.lock()) n->delay = SafeTweenDuration(seconds, "a delay");
  return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
  if (auto n = node.lock()) {
    // An endless leg has an infinite Total, so the sequence could never get past it.
    if (n->parent && count < 0) {
      Debug::LogWarning("Tween: a tween inside a sequence cannot loop without end");
      count = 1;
    }
    n->loops = count < 0 ? -1 : count;
    n->loopType = type;
  }
  return *this;
}

Tween& Tween::SetTime(TweenTime time) {
  if (auto n = node.lock()) n->time = time;
  return *this;
}

Tween& Tween::SetLink(SceneObject* target) {
  if (auto n = node.lock()) {
    n->link = target;
    // Kept apart from the link because a null weak reference alone cannot tell a destroyed object
    // from no link at all.
    n->linked = target != nullptr;
  }
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
  if (auto n = node.lock()) n->onComplete = std::move(callback);
  return *this;
}

void Tween::Pause() {
  if (auto n = node.lock(); n && !n->parent) n->paused = true;
}

void Tween::Resume() {
  if (auto n = node.lock(); n && !n->parent) n->paused = false;
}

void Tween::Kill(bool complete) {
  auto n = node.lock();
  if (!n || n->parent || n->Ended()) return;
  if (complete && !n->Endless()) {
    n->elapsed = n->Total();
    n->Goto(n->elapsed);
    // Set before the callback, so a Kill made from inside it returns at the Ended check above.
    n->completed = true;
    if (n->onComplete) n->onComplete();
  }
  n->killed = true;
}

bool Tween::IsActive() const {
  auto n = node.lock();
  return n && !n->Ended() && !(n->linked && !n->link);
}

bool Tween::IsPlaying() const {
  auto n = node.lock();
  return IsActive() && !n->paused;
}

float Tween::Duration(bool includeLoops) const {
  auto n = node.lock();
  if (!n) return 0.0f;
  return float(includeLoops ? n->Total() : n->duration);
}

float Tween::Elapsed() const {
  auto n = node.lock();
  return n ? float(n->elapsed) : 0.0f;
}

namespace {

std::shared_ptr<TweenSequenceNode> SequenceOf(const std::weak_ptr<TweenNode>& node) {
  return std::dynamic_pointer_cast<TweenSequenceNode>(node.lock());
}

// Takes a tween out of the tween system's hands into a sequence's.
std::shared_ptr<TweenNode> Adopt(const Tween& tween, const TweenSequenceNode& sequence) {
  auto child = tween.NodeForEngine();
  if (!child || child->Ended()) {
    Debug::LogWarning("Sequence: the tween to add has ended");
    return nullptr;
  }
  // A sequence added to itself would be its own parent, and Ended would recurse without end.
  if (child->parent || child.get() == &sequence || child->elapsed > 0.0) {
    Debug::LogWarning("Sequence: the tween to add already plays elsewhere");
    return nullptr;
  }
  return child;  // the tween system lets go of it once it has a parent
}

}  // namespace

Sequence& Sequence::Append(const Tween& tween) {
  if (auto sequence = SequenceOf(node)) {
    if (auto child = Adopt(tween, *sequence)) {
      // Total is read before the child is moved away. A leg with a 0.5 s delay and two 1 s loops
      // moves the next Append on by 2.5 s.
      const double at = sequence->appendAt;
      sequence->appendAt += child->Total();
      sequence->Add(at, std::move(child));
    }
  }
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  if (auto sequence = SequenceOf(node)) {
    sequence->appendAt += SafeTweenDuration(seconds, "an interval");
    // No child covers the gap, so the duration is stretched here; a closing interval still counts
    // as playing time.
    sequence->duration = std::max(sequence->duration, sequence->appendAt);
  }
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
  if (auto sequence = SequenceOf(node)) {
    auto call = std::make_shared<TweenCallbackNode>();
    call->call = std::move(callback);
    sequence->Add(sequence->appendAt, std::move(call));
  }
  return *this;
}

Sequence& Sequence::Insert(float atSeconds, const Tween& tween) {
  if (auto sequence = SequenceOf(node)) {
    if (auto child = Adopt(tween, *sequence)) {
      // appendAt stays put: a 3 s tween inserted at 2 into a 4 s sequence makes it 5 s long, yet
      // the next Append still goes to 4.
      sequence->Add(SafeTweenDuration(atSeconds, "an insert time"), std::move(child));
    }
  }
  return *this;
}

}  // namespace engine
