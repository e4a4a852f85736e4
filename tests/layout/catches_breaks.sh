#!/bin/sh
# The layout check refuses a tree whose includes break the floors: a game
# folder including another beside it, the engine including the game, and a
# system API's header outside the backends. Each break is named on a line
# of its own; a tree that keeps the floors passes.
set -eu
check=$1
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/engine" "$tree/level" "$tree/player" "$tree/backends/gles3" "$tree/app"
printf '#include "engine/Scene.h"\n#include <vector>\n' > "$tree/player/Jumps.cpp"
printf '#include <GLES3/gl3.h>\n#include "engine/Math.h"\n' > "$tree/backends/gles3/Renderer.cpp"
printf '#include "level/Tiles.h"\n#include "backends/gles3/Renderer.h"\n' > "$tree/app/Main.cpp"
cmake -DROOT="$tree" -P "$check" || { echo "a sound tree was refused"; exit 1; }

printf '#include "player/Jumps.h"  // sideways\n' > "$tree/level/Tiles.cpp"
printf '#include "level/Tiles.h"\n' > "$tree/engine/Scene.h"
printf '#  include <GLFW/glfw3.h>\n' > "$tree/player/Input.cpp"
if out=$(cmake -DROOT="$tree" -P "$check" 2>&1); then
  echo "a tree with broken floors passed"; exit 1
fi
for expected in 'level/Tiles.cpp: includes "player/Jumps.h"' 'engine/Scene.h: includes "level/Tiles.h"' \
                'player/Input.cpp: includes <GLFW/glfw3.h>' '3 include(s) break the floors'; do
  case "$out" in
    *"$expected"*) ;;
    *) echo "missing: $expected"; echo "$out"; exit 1 ;;
  esac
done
