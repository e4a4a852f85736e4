// The data side of an animation controller: named states (found by name or
// hash), transitions taken on triggers, states that move on to a next state
// when they end, and the current state on layer 0. What a state does to its
// object (a tween, a skinned clip) is attached by the renderer's animation
// player, which reads the current state and its time.
#pragma once

#include <string>
#include <vector>

#include "engine/Behaviour.h"

namespace tf {

struct AnimatorStateInfo {
  int shortNameHash = 0;
  float normalizedTime = 0;  // 1 at the end of the state's first play
  float length = 0;          // seconds
  bool loop = false;
  bool IsName(const std::string& name) const;
};

class Animator : public Behaviour {
 public:
  const char* ClassName() const override { return "Animator"; }

  struct State {
    std::string name;
    int hash = 0;
    float length = 1;  // seconds
    bool loop = false;
    std::string next;  // state entered when a non-looping state ends ("" stays)
  };
  struct Transition {
    std::string trigger;
    std::string from;  // "" for any state
    std::string to;
  };

  static int StringToHash(const std::string& name);

  // Authoring. The first state added is the default state.
  Animator& AddState(const std::string& name, float length = 1, bool loop = false, const std::string& next = "");
  Animator& AddTransition(const std::string& trigger, const std::string& from, const std::string& to);

  void Play(const std::string& stateName);
  void Play(int stateHash);
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  bool IsTriggerSet(const std::string& name) const;
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
  const State* CurrentState() const;
  float stateTime() const { return stateTime_; }
  bool HasState(int hash) const;

  void OnEnable() override;
  void Update() override;

 private:
  void Enter(size_t index);
  std::vector<State> states_;
  std::vector<Transition> transitions_;
  std::vector<std::string> triggers_;
  size_t current_ = 0;
  float stateTime_ = 0;
};

}  // namespace tf
