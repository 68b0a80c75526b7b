# The web build's settings, included by the top-level CMakeLists.txt when emscripten compiles.
# Exceptions are part of the game's error handling; coroutines and std::bit_cast come through
# the small shims in cmake/web/include, which this standard library needs.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
include_directories(BEFORE SYSTEM ${PROJECT_SOURCE_DIR}/cmake/web/include ${KELM_WEB_PREFIX}/include)

# Paths the game reads inside the page's file system; the package puts the files there.
set(KELM_WEB_ASSET_DIR /assets)
set(KELM_WEB_CLIP_DIR /sounds)
set(KELM_WEB_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
set(KELM_WEB_CLIP_SOURCE "" CACHE PATH "Folder of the synthesised clips to package (a desktop build's sounds/)")

# kelm_web_page(TARGET): links the game into kelm.js and kelm.wasm with its content packed in
# kelm.data, and puts the page beside them.
function(kelm_web_page target)
  if(NOT IS_DIRECTORY "${KELM_WEB_CLIP_SOURCE}")
    message(FATAL_ERROR "KELM_WEB_CLIP_SOURCE must name the synthesised sounds (scripts/web sets it)")
  endif()
  set(web ${PROJECT_SOURCE_DIR}/web)
  target_link_options(${target} PRIVATE
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
    -sFORCE_FILESYSTEM=1 -lidbfs.js -sEXIT_RUNTIME=0
    -sEXPORTED_FUNCTIONS=[_main,_kelm_look,_kelm_crowd] -sEXPORTED_RUNTIME_METHODS=[UTF8ToString,FS]
    # SDL's audio calls these helpers of the page's runtime (a file: their names start with $).
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${web}/runtime-functions.json
    "SHELL:--pre-js ${web}/storage.js"
    # SHELL: keeps each repeated option whole (CMake folds repeated words together).
    "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@${KELM_WEB_ASSET_DIR}"
    "SHELL:--preload-file ${KELM_WEB_CLIP_SOURCE}@${KELM_WEB_CLIP_DIR}"
    "SHELL:--preload-file ${KELM_WEB_FONT}@${KELM_WEB_FONT}")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${web}/storage.js)
  foreach(file index.html page.js page.css)
    add_custom_command(TARGET ${target} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${web}/${file} $<TARGET_FILE_DIR:${target}>/${file})
  endforeach()
endfunction()
