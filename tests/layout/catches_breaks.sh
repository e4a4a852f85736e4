#!/bin/sh
# The layout check refuses a tree whose includes break the floors: a game
# folder including another beside it (with quotes or with angle brackets),
# the engine including the game, the engine's core including its interface
# toolkit, the toolkit including the draw list above it or the game's
# foundation, and a system API's header outside the backends. Each break is
# named on a line of its own; a tree that keeps the floors passes.
set -eu
check=$1
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/engine/ui" "$tree/engine/render" "$tree/engine/audio" "$tree/foundation" "$tree/level" \
         "$tree/player" "$tree/backends/gles3" "$tree/app"
printf '#include "engine/Scene.h"\n#include <vector>\n#include <engine/ui/Text.h>\n' > "$tree/player/Jumps.cpp"
printf '#include <GLES3/gl3.h>\n#include "engine/render/DrawList.h"\n' > "$tree/backends/gles3/Renderer.cpp"
printf '#include "level/Tiles.h"\n#include "backends/gles3/Renderer.h"\n' > "$tree/app/Main.cpp"
printf '#include "engine/Math.h"\n#include "engine/ui/Text.h"\n#include "engine/render/Mesh.h"\n' \
  > "$tree/engine/render/DrawList.cpp"
printf '#include "engine/Object.h"\n#include "engine/ui/RectTransform.h"\n' > "$tree/engine/ui/Text.h"
printf '#include "engine/Math.h"\n' > "$tree/engine/audio/Audio.h"
printf '#include "engine/audio/Audio.h"\n#include "engine/ui/Text.h"\n' > "$tree/foundation/Pools.cpp"
cmake -DROOT="$tree" -P "$check" || { echo "a sound tree was refused"; exit 1; }

printf '#include "player/Jumps.h"  // sideways\n' > "$tree/level/Tiles.cpp"
printf '#include <player/Jumps.h>\n' > "$tree/level/Gems.cpp"
printf '#include "level/Tiles.h"\n' > "$tree/engine/Scene.h"
printf '#include "engine/ui/UiLayout.h"\n' > "$tree/engine/Engine.cpp"
printf '#include "engine/render/Mesh.h"\n' > "$tree/engine/ui/Image.h"
printf '#include "foundation/Pools.h"\n' > "$tree/engine/ui/Button.h"
printf '#include "engine/ui/Text.h"\n' > "$tree/engine/audio/Mixer.h"
printf '#  include <GLFW/glfw3.h>\n' > "$tree/player/Input.cpp"
if out=$(cmake -DROOT="$tree" -P "$check" 2>&1); then
  echo "a tree with broken floors passed"; exit 1
fi
for expected in 'level/Tiles.cpp: includes "player/Jumps.h"' 'level/Gems.cpp: includes <player/Jumps.h>' \
                'engine/Scene.h: includes "level/Tiles.h"' 'engine/Engine.cpp: includes "engine/ui/UiLayout.h"' \
                'engine/ui/Image.h: includes "engine/render/Mesh.h"' 'engine/ui/Button.h: includes "foundation/Pools.h"' \
                'engine/audio/Mixer.h: includes "engine/ui/Text.h"' 'player/Input.cpp: includes <GLFW/glfw3.h>' \
                '8 include(s) break the floors'; do
  case "$out" in
    *"$expected"*) ;;
    *) echo "missing: $expected"; echo "$out"; exit 1 ;;
  esac
done
