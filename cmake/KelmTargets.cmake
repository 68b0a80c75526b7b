# Helpers shared by every target of the project: warnings, sanitizers, tests.

if(KELM_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# Warnings apply to our own targets only, never to the libraries we link.
function(kelm_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-unused-parameter)
  # GCC can limit shadowing warnings to locals; clang knows only the broad switch.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wshadow=local)
  endif()
  if(KELM_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# kelm_library(NAME SOURCES ... [DEPS ...]): a static library of our own with the repo root on its include path.
function(kelm_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  kelm_warnings(${name})
endfunction()

# kelm_test(NAME SOURCES ... DEPS ...): one GoogleTest executable, its cases registered with CTest.
function(kelm_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_definitions(${name} PRIVATE KELM_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  kelm_warnings(${name})
  # A config folder no test writes: the user's settings and controls never reach a test.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT
    "SDL_VIDEODRIVER=offscreen\\;SDL_AUDIODRIVER=dummy\\;XDG_CONFIG_HOME=${PROJECT_BINARY_DIR}/no-config")
endfunction()

# Adds every immediate subfolder of the current folder that has a CMakeLists.txt, in name order,
# so a new module folder joins the build without editing its parent.
function(kelm_add_subfolders)
  cmake_parse_arguments(ARG "" "" "FIRST" ${ARGN})
  foreach(dir ${ARG_FIRST})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
  file(GLOB children RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(dir ${children})
    if(NOT dir IN_LIST ARG_FIRST AND IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${dir}
       AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()
