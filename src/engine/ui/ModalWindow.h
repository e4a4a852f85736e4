// A modal question window: a title, a description and its buttons. Code
// sets the texts and asks it to refresh what it shows. While it is open it
// is the only thing on screen that takes clicks. A description too long for
// one line of large text can be shown over several lines' labels.
#pragma once

#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/ui/Text.h"

namespace tf {

class Engine;

class ModalWindow : public Behaviour {
 public:
  ModalWindow();
  ~ModalWindow() override;
  const char* ClassName() const override { return "ModalWindow"; }
  // Every window there is, in the order they were made (a click asks them
  // whether they hold the screen without looking at every behaviour).
  static const std::vector<ModalWindow*>& All();
  const Engine* engine() const { return engine_; }  // the one it was made in
  std::string titleText;
  std::string descriptionText;
  Handle<Text> titleLabel;
  Handle<Text> descriptionLabel;  // holds the description whole
  // When there are any, they show the description broken at spaces into
  // lines of about equal length, first line first (the label above then
  // only holds it).
  std::vector<Handle<Text>> descriptionLines;
  void UpdateUI();
  // `text` in at most `lines` lines of about equal length, broken at spaces;
  // fewer when there are fewer words.
  static std::vector<std::string> BreakLines(const std::string& text, size_t lines);
  // Open from the moment its animator plays "In" until it plays "Out",
  // whatever its fade has reached; without an animator, while it is active.
  bool IsOpen() const {
    if (!isActiveAndEnabled()) return false;
    const Animator* animator = GetComponent<Animator>();
    if (!animator) return true;
    const Animator::State* s = animator->CurrentState();
    return s && (s->name == "In" || s->name == "Open");
  }

 private:
  const Engine* engine_;
};

}  // namespace tf
