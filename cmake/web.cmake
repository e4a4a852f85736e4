# The browser build (Debian's Emscripten 3.1.6). As a cross build it takes
# the header-only libraries from a folder of its own (CMakeLists.txt); here:
# exceptions on at compile and link time (a throw would otherwise abort the
# page), and the browser's ports of WebGL 2 and OpenAL instead of the
# desktop's libraries.

add_compile_options(-fexceptions)
add_link_options(-fexceptions -sALLOW_MEMORY_GROWTH=1)
# Its libc++ has only <experimental/coroutine>; engine/Coroutine.h picks it.
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-deprecated-experimental-coroutine>)

# The page: the game's wasm and its loader, the project's own index.html and
# script, and the font cut down to the glyphs the game shows.
function(tf_web_page)
  tf_folder_library(tf_web src/backends/web tf_gles3 tf_openal)
  # EM_ASM's JavaScript names its arguments $0, $1, ... (after the warnings that -Wpedantic turns on).
  get_target_property(web_srcs tf_web SOURCES)
  set_source_files_properties(${web_srcs} PROPERTIES COMPILE_OPTIONS -Wno-dollar-in-identifier-extension)

  set(site ${PROJECT_BINARY_DIR}/site)
  add_executable(tilefall ${PROJECT_SOURCE_DIR}/src/app/WebMain.cpp)
  target_link_libraries(tilefall PRIVATE tf_app tf_web tf_warnings)
  set_target_properties(tilefall PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${site})
  target_link_options(tilefall PRIVATE
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -lopenal -sENVIRONMENT=web
    -sEXPORTED_FUNCTIONS=_main,_malloc,_free,_tilefall_command,_tilefall_state,_tilefall_advance,_tilefall_pagehide,_tilefall_recording,_tilefall_replay -sEXPORTED_RUNTIME_METHODS=ccall,FS,addRunDependency,removeRunDependency
    -sFORCE_FILESYSTEM=1 -sINITIAL_MEMORY=33554432)

  find_program(PYFTSUBSET pyftsubset REQUIRED)
  set(font ${PROJECT_SOURCE_DIR}/assets/fonts/Roboto-Bold.ttf)
  add_custom_command(OUTPUT ${site}/font.ttf
    COMMAND ${PYFTSUBSET} ${font} --unicodes=U+0020-007E,U+00A0-00FF --layout-features= --no-hinting
            --desubroutinize --output-file=${site}/font.ttf
    DEPENDS ${font} VERBATIM)
  set(page_files)
  foreach(f index.html page.js)
    add_custom_command(OUTPUT ${site}/${f}
      COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/web/${f} ${site}/${f}
      DEPENDS ${PROJECT_SOURCE_DIR}/web/${f} VERBATIM)
    list(APPEND page_files ${site}/${f})
  endforeach()
  file(GLOB licences ${PROJECT_SOURCE_DIR}/assets/fonts/*LICENSE* ${PROJECT_SOURCE_DIR}/assets/fonts/*COPYRIGHT*)
  add_custom_target(site ALL DEPENDS ${site}/font.ttf ${page_files})
  foreach(l ${licences})
    get_filename_component(n ${l} NAME)
    add_custom_command(TARGET site POST_BUILD COMMAND ${CMAKE_COMMAND} -E copy ${l} ${site}/${n})
  endforeach()
endfunction()
