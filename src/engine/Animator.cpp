/*
 * Runs a small state machine over a list of states, with an index for the current one and the time
 * spent in it. SetTrigger only records a name; Update acts on it later, advancing the time and
 * then either taking one triggered transition or moving on from a finished state. Every change of
 * state goes through Enter, which restarts the time.
 */
#include "engine/Animator.h"

#include <algorithm>
#include <stdexcept>

#include "engine/Time.h"

namespace tf {

bool AnimatorStateInfo::IsName(const std::string& name) const {
  return Animator::StringToHash(name) == shortNameHash;
}

// The multiplication wraps modulo 2^32 and the result may be negative as an int, so compare hashes
// for equality only.
int Animator::StringToHash(const std::string& name) {
  std::uint32_t h = 2166136261u;  // FNV-1a
  for (unsigned char c : name) {
    h ^= c;
    h *= 16777619u;
  }
  return static_cast<int>(h);
}

// May move the stored states in memory, so a pointer taken from CurrentState does not outlast this
// call.
Animator& Animator::AddState(const std::string& name, float length, bool loop, const std::string& next) {
  states_.push_back({name, StringToHash(name), length, loop, next});
  return *this;
}

Animator& Animator::AddTransition(const std::string& trigger, const std::string& from, const std::string& to) {
  transitions_.push_back({trigger, from, to});
  return *this;
}

void Animator::Enter(size_t index) {
  current_ = index;
  stateTime_ = 0;
}

void Animator::Play(const std::string& stateName) {
  Play(StringToHash(stateName));
}

// If two states share a hash, the one added first is entered. Playing the current state again
// restarts it.
void Animator::Play(int stateHash) {
  for (size_t i = 0; i < states_.size(); ++i) {
    if (states_[i].hash == stateHash) {
      Enter(i);
      return;
    }
  }
  // As other engines do, an unknown state is ignored (and reported in debug).
}

bool Animator::HasState(int hash) const {
  return std::any_of(states_.begin(), states_.end(), [hash](const State& s) { return s.hash == hash; });
}

// A name is held once, so setting it twice before an Update still causes one transition.
void Animator::SetTrigger(const std::string& name) {
  if (!IsTriggerSet(name)) triggers_.push_back(name);
}

void Animator::ResetTrigger(const std::string& name) {
  std::erase(triggers_, name);
}

bool Animator::IsTriggerSet(const std::string& name) const {
  return std::find(triggers_.begin(), triggers_.end(), name) != triggers_.end();
}

const Animator::State* Animator::CurrentState() const {
  return states_.empty() ? nullptr : &states_[current_];
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  if (layer != 0) throw std::out_of_range("Animator has one layer");
  AnimatorStateInfo info;
  if (const State* s = CurrentState()) {
    info.shortNameHash = s->hash;
    info.length = s->length;
    info.loop = s->loop;
    // Keeps growing past 1: with a length of 2, a time of 3 gives 1.5. A state without length
    // reports 1, which avoids dividing by zero.
    info.normalizedTime = s->length > 0 ? stateTime_ / s->length : 1;
  }
  return info;
}

void Animator::OnEnable() {
  // Like other engines, an animator that is enabled again starts over in
  // its default state.
  if (!states_.empty()) Enter(0);
  triggers_.clear();
}

void Animator::Update() {
  if (states_.empty()) return;
  stateTime_ += Time::deltaTime();
  // Most frames no trigger is set: the transitions are not looked at.
  for (size_t i = 0; i < transitions_.size() && !triggers_.empty(); ++i) {
    const Transition& t = transitions_[i];
    if (!IsTriggerSet(t.trigger)) continue;
    // The trigger stays set here, waiting for a state that can use it.
    if (!t.from.empty() && t.from != states_[current_].name) continue;
    // Used up before the move, so it cannot fire again next frame. The return below limits an
    // Update to one transition, and the one added first wins.
    ResetTrigger(t.trigger);
    Play(t.to);
    return;
  }
  const State& s = states_[current_];
  // The overshoot is dropped: a state of 0.5 seconds left at 0.52 starts its successor at 0.
  if (!s.loop && !s.next.empty() && stateTime_ >= s.length) Play(s.next);
}

}  // namespace tf
