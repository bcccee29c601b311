# The flags of every target, and the helpers shared by every folder's CMakeLists.txt. Flags
# live here only, so that every new library and test program gets them.

add_compile_options(-Wall -Wextra)
if(LINGVARO_WERROR)
  add_compile_options(-Werror)
endif()
if(LINGVARO_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
if(LINGVARO_FUZZ)
  # Every library is instrumented for coverage and checked by the sanitizers; the fuzz programs
  # themselves link libFuzzer's driver.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# Debug information beyond the build type's: "lines" keeps the line tables that backtraces and
# the sanitizers' reports need and drops the descriptions of types and variables, which are most
# of the compile and link time of a build with debug information; "none" keeps nothing. These
# come after the build type's flags, so they override its -g.
if(LINGVARO_DEBUG_INFO STREQUAL "lines")
  add_compile_options(-g1)
elseif(LINGVARO_DEBUG_INFO STREQUAL "none")
  add_compile_options(-g0)
elseif(NOT LINGVARO_DEBUG_INFO STREQUAL "")
  message(FATAL_ERROR "LINGVARO_DEBUG_INFO is \"${LINGVARO_DEBUG_INFO}\"; use \"\", lines or none")
endif()

# How many test files a unity batch compiles together: larger batches share more of the headers'
# work but leave fewer jobs to run side by side.
set(LINGVARO_TEST_BATCH 16 CACHE STRING "Test files compiled together in one unity batch")

# LLVM's linker when the machine has it: it links the large test programs several times faster
# than the system's default linker.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld LINGVARO_HAVE_LLD)
if(LINGVARO_HAVE_LLD)
  add_link_options(-fuse-ld=lld)
endif()

# lingvaro_library(<name> SOURCES ... [DEPS ...] [PRIVATE_DEPS ...])
# A static library whose public include root is the repository root, so that code includes
# headers by their path from there ("platform/window/window.h").
function(lingvaro_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
endfunction()

# lingvaro_test(<name> SOURCES ... [DEPS ...])
# A GoogleTest program, registered with CTest as one test that runs all of its cases in one
# process: starting a process for each case cost far more than the cases themselves (most of the
# tests' time, and under the sanitizers several times more). GoogleTest's own output names each
# case that failed; run one case with `<program> --gtest_filter=<Suite.Case>`. Its files are
# compiled in batches (a unity build, unless LINGVARO_UNITY_BUILD is off), which share the work of
# instantiating GoogleTest's, GoogleMock's and the layer's templates: the files of one test
# program therefore give their file-local names (anonymous namespaces) distinct spellings.
function(lingvaro_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES UNITY_BUILD ${LINGVARO_UNITY_BUILD}
                                           UNITY_BUILD_BATCH_SIZE ${LINGVARO_TEST_BATCH})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  add_test(NAME ${name} COMMAND ${name} --gtest_brief=1 WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  set_tests_properties(${name} PROPERTIES TIMEOUT 1800)
endfunction()

# lingvaro_bench(<name> SOURCES ... [DEPS ...])
# A Google Benchmark program; built with the project, never run by the tests.
function(lingvaro_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
endfunction()

# lingvaro_add_subdirs(<dir> ...): add each listed folder. A listed folder without a
# CMakeLists.txt stops the configuration, so that a misspelt or removed folder is not skipped
# unnoticed.
function(lingvaro_add_subdirs)
  foreach(dir IN LISTS ARGN)
    if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      message(FATAL_ERROR "${CMAKE_CURRENT_SOURCE_DIR}/${dir} is listed but has no CMakeLists.txt")
    endif()
    add_subdirectory(${dir})
  endforeach()
endfunction()
