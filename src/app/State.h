// The state that the automation prints and reports: one JSON object.
#pragma once

#include <string>

namespace tf::app {

// One line of JSON, no newline.
std::string StateJson();

}  // namespace tf::app
