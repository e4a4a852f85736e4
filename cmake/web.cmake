# The browser build (Debian's Emscripten 3.1.6). As a cross build it takes
# the header-only libraries from a folder of its own (CMakeLists.txt); here:
# exceptions on at compile and link time (a throw would otherwise abort the
# page), WebAssembly's own exceptions (Chromium 95, Firefox 100, Safari 15.2,
# node 17 on): JavaScript's way wraps every call that may throw in a call out
# of the module, which made the game 2.8 times slower and its code 8 % larger;
# and the browser's ports of WebGL 2 and OpenAL instead of the desktop's
# libraries.

set(TILEFALL_WEB_EXCEPTIONS wasm CACHE STRING "wasm (WebAssembly's exceptions) or js (JavaScript's)")
if(TILEFALL_WEB_EXCEPTIONS STREQUAL "js")
  add_compile_options(-fexceptions)
  add_link_options(-fexceptions -sALLOW_MEMORY_GROWTH=1)
else()
  add_compile_options(-fwasm-exceptions)
  add_link_options(-fwasm-exceptions -sALLOW_MEMORY_GROWTH=1)
endif()
# Float-to-int conversions that saturate and sign extension as single
# instructions, in place of the compare-and-branch sequences the oldest
# engines need: every browser with WebAssembly's exceptions (above) has both.
# Bulk memory would be next, but it does not link here (thread-local storage
# then needs atomics).
add_compile_options(-mnontrapping-fptoint -msign-ext)
add_link_options(-mnontrapping-fptoint -msign-ext)
# The code that runs every frame and the sound's synthesis, optimised
# otherwise than the rest when set (e.g. -O3 in a build made at -Oz). An -Os
# or -Oz anywhere on a compile line makes em++ add -fno-inline-functions,
# which a later -O3 does not undo: such flags need -finline-functions too.
set(TILEFALL_WEB_HOT_FLAGS "" CACHE STRING "compile options of the engine and the game's run in the browser build")
set(TILEFALL_WEB_HOT_TARGETS tf_engine tf_foundation tf_device tf_level tf_player tf_headless
    CACHE STRING "the libraries that TILEFALL_WEB_HOT_FLAGS applies to")
# Its libc++ has only <experimental/coroutine>; engine/Coroutine.h picks it.
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-deprecated-experimental-coroutine>)

# The page: the game's wasm and its loader, the project's own index.html,
# script and service worker, the font cut down to the glyphs the game shows,
# the page's texts from the game's table and the app's icons drawn from the game's cube. They are made in raw/; the
# site (site/) is raw/ put together by web/build-site.mjs: files named by
# their hashes, the manifest, the worker's list, brotli and gzip copies.
function(tf_web_page)
  tf_folder_library(tf_web src/backends/web tf_gles3 tf_openal)
  # EM_ASM's JavaScript names its arguments $0, $1, ... (after the warnings that -Wpedantic turns on).
  get_target_property(web_srcs tf_web SOURCES)
  set_source_files_properties(${web_srcs} PROPERTIES COMPILE_OPTIONS -Wno-dollar-in-identifier-extension)

  if(TILEFALL_WEB_HOT_FLAGS)
    separate_arguments(hot UNIX_COMMAND "${TILEFALL_WEB_HOT_FLAGS}")
    foreach(t ${TILEFALL_WEB_HOT_TARGETS})
      get_target_property(kind ${t} TYPE)
      if(NOT kind STREQUAL "INTERFACE_LIBRARY")
        target_compile_options(${t} PRIVATE ${hot})
      endif()
    endforeach()
    set_source_files_properties(${PROJECT_SOURCE_DIR}/src/content/Instruments.cpp ${PROJECT_SOURCE_DIR}/src/content/Songs.cpp
                                ${PROJECT_SOURCE_DIR}/src/content/Effects.cpp PROPERTIES COMPILE_OPTIONS "${hot}")
  endif()

  # No unwinding code in the engine and the game's libraries (a throw still reaches its catch; the frames it
  # passes run no destructors): all they throw ends the game, caught only by the hosts to stop it (the script's
  # own errors, which the page's automation outlives, are thrown and caught in the app's code), save a failure to
  # make the page's music, after which it plays on: the files making it keep theirs (the lambdas starting it hold
  # nothing), and so does the engine's sound.
  set(keep ${PROJECT_SOURCE_DIR}/src/content/Songs.cpp ${PROJECT_SOURCE_DIR}/src/content/Instruments.cpp
      ${PROJECT_SOURCE_DIR}/src/foundation/Registries.cpp)
  foreach(t tf_engine tf_foundation tf_level tf_player tf_interface tf_progress tf_content)
    get_target_property(srcs ${t} SOURCES)
    foreach(src ${srcs})
      if(NOT src IN_LIST keep AND NOT src MATCHES "/src/engine/audio/")
        set_property(SOURCE ${src} APPEND PROPERTY COMPILE_OPTIONS -fignore-exceptions)
      endif()
    endforeach()
  endforeach()

  set(raw ${PROJECT_BINARY_DIR}/raw)
  set(site ${PROJECT_BINARY_DIR}/site)
  add_executable(tilefall ${PROJECT_SOURCE_DIR}/src/app/WebMain.cpp)
  target_link_libraries(tilefall PRIVATE tf_app tf_web tf_warnings)
  set_target_properties(tilefall PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${raw})
  # The loader carries only what the page uses: no file system (the page
  # hands the font over in memory), only the Module fields page.js sets, no
  # eval, no setjmp, no fallback for browsers without TextDecoder, no GL
  # error tracking of its own, nothing for extensions turned on by default
  # or for GL's strings (the game asks for neither), none for full screen
  # requests deferred to a gesture (the page asks for full screen itself), no
  # helpers on Module that the page does not call (web/loader-library.js). The small allocator (emmalloc) in place of
  # dlmalloc: once a run is under way the game allocates nothing. wasm-opt
  # runs its passes again until the module stops shrinking (830 B less
  # brotli, 3 s more at the link).
  set(small_allocator -sMALLOC=emmalloc)
  target_link_options(tilefall PRIVATE ${small_allocator} -sTEXTDECODER=2 -sGL_TRACK_ERRORS=0
    -sGL_SUPPORT_AUTOMATIC_ENABLE_EXTENSIONS=0 -sGL_EXTENSIONS_IN_PREFIXED_FORMAT=0 -sGL_EMULATE_GLES_VERSION_STRING_FORMAT=0
    -sHTML5_SUPPORT_DEFERRING_USER_SENSITIVE_REQUESTS=0 --js-library ${PROJECT_SOURCE_DIR}/web/loader-library.js
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -lopenal -sENVIRONMENT=web
    -sEXPORTED_FUNCTIONS=_main,_malloc,_free,_tilefall_command,_tilefall_state,_tilefall_advance,_tilefall_pagehide,_tilefall_recording,_tilefall_replay -sEXPORTED_RUNTIME_METHODS=ccall,addRunDependency,removeRunDependency
    -sFILESYSTEM=0 -sINCOMING_MODULE_JS_API=canvas,arguments,locateFile,print,printErr,setStatus,preRun,onRuntimeInitialized,postRun
    -sDYNAMIC_EXECUTION=0 -sSUPPORT_LONGJMP=0 -sINITIAL_MEMORY=33554432 -sBINARYEN_EXTRA_PASSES=--converge --closure 1)

  # The loader minified by the closure compiler (it renames whatever the page
  # does not reach by a quoted name: the backend's JavaScript quotes the
  # page's). Debian's Emscripten has none that reads today's JavaScript: the
  # version it was made with comes from npm (web/closure's lock file), run on Java.
  find_program(JAVA java REQUIRED)
  find_program(NPM npm REQUIRED)
  set(closure ${PROJECT_BINARY_DIR}/closure)
  set(closure_jar ${closure}/node_modules/google-closure-compiler-java/compiler.jar)
  add_custom_command(OUTPUT ${closure_jar}
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/web/closure/package.json
            ${PROJECT_SOURCE_DIR}/web/closure/package-lock.json ${closure}
    COMMAND ${NPM} ci --prefix ${closure} --no-audit --no-fund --loglevel=error
    DEPENDS ${PROJECT_SOURCE_DIR}/web/closure/package-lock.json VERBATIM)
  add_custom_target(closure_compiler DEPENDS ${closure_jar})
  file(WRITE ${closure}/closure-compiler "#!/bin/sh\nexec \"${JAVA}\" -jar \"${closure_jar}\" \"$@\"\n")
  file(CHMOD ${closure}/closure-compiler PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
       WORLD_READ WORLD_EXECUTE)
  add_dependencies(tilefall closure_compiler)
  set_property(TARGET tilefall APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/web/loader-library.js)
  set_target_properties(tilefall PROPERTIES CXX_LINKER_LAUNCHER
                        "${CMAKE_COMMAND};-E;env;EM_CLOSURE_COMPILER=${closure}/closure-compiler")

  # The headless game under node (`node build/web/node/tilefall.js --headless ...`):
  # the page's code measured against the native build.
  add_executable(tilefall_node ${PROJECT_SOURCE_DIR}/src/app/main.cpp)
  target_link_libraries(tilefall_node PRIVATE tf_app tf_warnings)
  set_target_properties(tilefall_node PROPERTIES OUTPUT_NAME tilefall RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/node)
  target_link_options(tilefall_node PRIVATE ${small_allocator} -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1 -sSINGLE_FILE=1)

  # The icons: drawn at build time by a small node program on the game's meshes (one file:
  # this node's fetch cannot read the loader's path to a separate wasm).
  add_executable(tilefall_icons ${PROJECT_SOURCE_DIR}/src/app/IconMain.cpp)
  target_link_libraries(tilefall_icons PRIVATE tf_content tf_warnings)
  set_target_properties(tilefall_icons PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tools)
  target_link_options(tilefall_icons PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1 -sSINGLE_FILE=1)
  set(icons)
  # Files of earlier builds: the favicon's own, and the large icon before the maskable one served for both.
  file(REMOVE ${raw}/icon-48.rgba ${raw}/icon-512.rgba)
  foreach(icon 192:0:icon-192 512:1:icon-512-maskable)
    string(REPLACE ":" ";" parts ${icon})
    list(GET parts 0 side)
    list(GET parts 1 maskable)
    list(GET parts 2 name)
    add_custom_command(OUTPUT ${raw}/${name}.rgba
      COMMAND node $<TARGET_FILE:tilefall_icons> ${side} ${maskable} ${raw}/${name}.rgba
      DEPENDS tilefall_icons VERBATIM)
    list(APPEND icons ${raw}/${name}.rgba)
  endforeach()

  # The page's texts: its rows of the game's table of texts, written by a node program
  # on the table itself, for build-site.mjs to put in index.html.
  add_executable(tilefall_texts ${PROJECT_SOURCE_DIR}/src/app/TextsMain.cpp)
  target_link_libraries(tilefall_texts PRIVATE tf_foundation tf_warnings)
  set_target_properties(tilefall_texts PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tools)
  target_link_options(tilefall_texts PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1 -sSINGLE_FILE=1)
  add_custom_command(OUTPUT ${raw}/texts.json
    COMMAND node $<TARGET_FILE:tilefall_texts> ${raw}/texts.json
    DEPENDS tilefall_texts VERBATIM)

  # The font keeps only the characters of the game's texts: those of every literal in the folders
  # that hold what the game shows, and the signs it writes numbers with (web/glyphs.mjs). The
  # scene tests check every text the game shows against this font (tests/scenes/font_glyphs_test.cpp).
  # Its tables are those the renderer reads (outlines, character map, metrics) and the name table's
  # copyright line: no layout, glyph names or OS/2 metrics, which stb_truetype's packing never asks for.
  set(shown_dirs engine/ui foundation level player progress interface content device)
  list(TRANSFORM shown_dirs PREPEND ${PROJECT_SOURCE_DIR}/src/)
  set(shown_srcs)
  foreach(d ${shown_dirs})
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${d}/*.cpp ${d}/*.h)
    list(APPEND shown_srcs ${srcs})
  endforeach()
  add_custom_command(OUTPUT ${raw}/glyphs.txt
    COMMAND node ${PROJECT_SOURCE_DIR}/web/glyphs.mjs ${raw}/glyphs.txt ${shown_dirs}
    DEPENDS ${PROJECT_SOURCE_DIR}/web/glyphs.mjs ${shown_srcs} VERBATIM)
  find_program(PYFTSUBSET pyftsubset REQUIRED)
  set(font ${PROJECT_SOURCE_DIR}/assets/fonts/Roboto-Bold.ttf)
  add_custom_command(OUTPUT ${raw}/font.ttf
    COMMAND ${PYFTSUBSET} ${font} --text-file=${raw}/glyphs.txt --layout-features= --no-hinting
            --desubroutinize --drop-tables+=GDEF,GSUB,GPOS,post,OS/2 --name-IDs=0 --output-file=${raw}/font.ttf
    DEPENDS ${font} ${raw}/glyphs.txt VERBATIM)
  add_custom_target(page_font DEPENDS ${raw}/font.ttf)
  set(page_files ${raw}/page.js)
  foreach(f index.html sw.js)
    add_custom_command(OUTPUT ${raw}/${f}
      COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/web/${f} ${raw}/${f}
      DEPENDS ${PROJECT_SOURCE_DIR}/web/${f} VERBATIM)
    list(APPEND page_files ${raw}/${f})
  endforeach()
  # The page's script minified by the same compiler, its simple mode: the
  # comments and spaces go and local names shorten; the syntax stays as written.
  add_custom_command(OUTPUT ${raw}/page.js
    COMMAND ${JAVA} -jar ${closure_jar} --compilation_level SIMPLE --language_in ECMASCRIPT_2021
            --language_out NO_TRANSPILE --warning_level QUIET --js ${PROJECT_SOURCE_DIR}/web/page.js
            --js_output_file ${raw}/page.js
    DEPENDS ${PROJECT_SOURCE_DIR}/web/page.js ${closure_jar} VERBATIM)
  file(GLOB licences ${PROJECT_SOURCE_DIR}/assets/fonts/*LICENSE* ${PROJECT_SOURCE_DIR}/assets/fonts/*COPYRIGHT*)
  set(licence_copies)
  foreach(l ${licences})
    get_filename_component(n ${l} NAME)
    add_custom_command(OUTPUT ${raw}/${n} COMMAND ${CMAKE_COMMAND} -E copy ${l} ${raw}/${n} DEPENDS ${l} VERBATIM)
    list(APPEND licence_copies ${raw}/${n})
  endforeach()
  find_program(ZOPFLIPNG zopflipng REQUIRED)
  add_custom_command(OUTPUT ${site}/build.txt
    COMMAND node ${PROJECT_SOURCE_DIR}/web/build-site.mjs ${raw} ${site} ${ZOPFLIPNG}
    DEPENDS tilefall ${PROJECT_SOURCE_DIR}/web/build-site.mjs ${raw}/font.ttf ${raw}/texts.json ${page_files} ${icons}
            ${licence_copies}
    VERBATIM)
  add_custom_target(site ALL DEPENDS ${site}/build.txt)
endfunction()
