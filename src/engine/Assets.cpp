/*
 * Holds the lookups behind materials and mixers: colours by exact property name, mixer groups by
 * part of their name.
 */
#include "engine/Assets.h"

namespace tf {

Color Material::GetColor(const std::string& property) const {
  auto it = colors_.find(property);
  // A missing property gives a default Color; HasColor tells the two apart.
  return it == colors_.end() ? Color{} : it->second;
}

AudioMixerGroup& AudioMixer::AddGroup(const std::string& groupName) {
  groups_.push_back(std::make_shared<AudioMixerGroup>(AudioMixerGroup{groupName, 1}));
  return *groups_.back();
}

std::vector<std::shared_ptr<AudioMixerGroup>> AudioMixer::FindMatchingGroups(const std::string& subPath) const {
  std::vector<std::shared_ptr<AudioMixerGroup>> found;
  for (const auto& g : groups_) {
    if (g->name.find(subPath) != std::string::npos) found.push_back(g);
  }
  return found;
}

// Matches anywhere in the name, so the order of AddGroup decides between several matches.
std::shared_ptr<AudioMixerGroup> AudioMixer::FindFirstMatchingGroup(const char* subPath) const {
  for (const auto& g : groups_) {
    if (g->name.find(subPath) != std::string::npos) return g;
  }
  return nullptr;
}

}  // namespace tf
