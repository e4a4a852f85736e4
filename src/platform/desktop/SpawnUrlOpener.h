// Opens addresses with the desktop's URL handler (xdg-open), the address as
// its one argument: no shell sees it. The child is reaped when it ends.
#pragma once

#include "platform/Application.h"

namespace tf {

class SpawnUrlOpener : public UrlOpener {
 public:
  void Open(const std::string& url) override;
};

}  // namespace tf
