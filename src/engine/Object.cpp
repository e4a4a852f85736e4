/*
 * Numbers objects from 1 as they are made, and clears the shared life flag that handles check when
 * they are destroyed.
 */
#include "engine/Object.h"

namespace tf {

namespace {
int nextInstanceId = 1;
}

Object::Object() : id_(nextInstanceId++), life_(std::make_shared<LifeToken>()) {}

Object::~Object() {
  life_->alive = false;
}

}  // namespace tf
