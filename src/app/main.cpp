// tilefall: the game's entry point for the desktop build.
#include <exception>
#include <string>
#include <vector>

#include "app/Runner.h"
#include "engine/TextOut.h"

int main(int argc, char** argv) {
  try {
    return tf::app::RunTilefall(std::vector<std::string>(argv + 1, argv + argc), tf::StandardOut(), tf::ErrorOut());
  } catch (const std::exception& e) {
    tf::ErrorOut() << "tilefall: error: " << e.what() << "\n";
    return 1;
  }
}
