// tilefall: the game's entry point for the desktop build.
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "app/Runner.h"

int main(int argc, char** argv) {
  try {
    return tf::app::RunTilefall(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
  } catch (const std::exception& e) {
    std::cerr << "tilefall: error: " << e.what() << "\n";
    return 1;
  }
}
