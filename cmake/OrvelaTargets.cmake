# Shared target conventions: warnings, one static library per folder, one test program per test folder.

function(orvela_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
                                           -Wold-style-cast -Woverloaded-virtual -Wno-unused-parameter)
  if(ORVELA_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  # A switch over an enumeration names every case: with no `default:`, a case added to the
  # enumeration (a shooting mode, a file format, a file type) fails the build wherever it is not
  # handled, in every preset.
  target_compile_options(${target} PRIVATE -Werror=switch)
  # GCC 12 reports overlapping copies, and copies and pointers out of bounds, inside libstdc++'s own
  # string and vector code at -O3 (known false positives, which come and go with what a unit
  # inlines, and with the precompiled headers); they say nothing about ours. The sanitizers' builds
  # check our copies as they run.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict
      $<$<NOT:$<CONFIG:Debug>>:-Wno-stringop-overflow -Wno-stringop-overread -Wno-array-bounds>)
  endif()
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    # Clang reports the deprecated names the system's headers use inside their own templates
    # (libstdc++ 12's stable_sort, exiv2's auto_ptr) wherever our code instantiates them; GCC's
    # builds still report any of ours. A class that marks some of its overrides is not made to
    # mark all of them, as GCC does not.
    target_compile_options(${target} PRIVATE -Wno-deprecated-declarations -Wno-inconsistent-missing-override)
  endif()
endfunction()

# A debug build with its tests is some twelve hundred source files, each of which parses the
# standard library, the platform's headers and the test framework again: compiled a few files to
# one translation unit (a unity build), the build takes a fraction of the processor time (the CI
# run on two cores depends on it). Every library, fixture library and test program is built so
# (CMake's UNITY_BUILD), its files taken in order, ORVELA_UNITY_SIZE to a unit (a test program's
# and fixture library's ORVELA_TEST_UNITY_SIZE); a file keeps its file-local names in a namespace
# named after it (docs/architecture.md, "File-local names"), so that any files may share a unit.
# The files given the same definitions of their own (the folder paths) share units of their own; a
# file with options of its own (optimised in the debug build) compiles alone, as does one marked
# SKIP_UNITY_BUILD_INCLUSION. -DORVELA_UNITY_BUILD=OFF compiles every file on its own.
option(ORVELA_UNITY_BUILD "Compile each library's sources a few files to a translation unit" ON)
# Thirty-two: at eight, the headers were some two fifths of a unit of the application's files; at
# sixteen, a cold test build on two cores took some 4 % more processor time than at thirty-two
# (537 to 558 CPU-s in three builds, against 512 to 536 in three) and no less time. The longest
# unit (the image service's, 25 s) still takes well under a minute, and the build ends with short
# links rather than a long unit, so two cores stay busy to the end.
set(ORVELA_UNITY_SIZE 32 CACHE STRING "Source files to a translation unit in the unity build")
# The test programs' files are mostly the test framework's macros over a few of the application's
# headers, which each unit parses again: at thirty-two to a unit their compiles took a fifth less
# time than at sixteen, and the longest unit still takes well under a minute. At sixty-four, one
# program has a unit fewer, and the build took no less time.
set(ORVELA_TEST_UNITY_SIZE 32 CACHE STRING "Test files to a translation unit in the unity build")

# GCC collects its own garbage whenever its heap has grown by a third since the last collection,
# which in a unit of test files is a tenth of the compile: collecting from 1 GB on instead (the
# largest unit peaks well below that) costs some memory and no output changes.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_compile_options(--param=ggc-min-expand=400 --param=ggc-min-heapsize=1048576)
endif()

# orvela_unity_build(<target> [size])
# Compiles <target>'s sources a few to a unit (ORVELA_UNITY_SIZE unless given), unless
# ORVELA_UNITY_BUILD is off.
function(orvela_unity_build target)
  if(NOT ORVELA_UNITY_BUILD)
    return()
  endif()
  set(size ${ORVELA_UNITY_SIZE})
  if(ARGC GREATER 1)
    set(size ${ARGV1})
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${size})
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # GCC takes a class in an included file for one in a header, whose members should not use
    # a file's anonymous namespace; in a unit, each included file is a source file of its own.
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
  # Once the folder has given the sources their properties.
  cmake_language(EVAL CODE
    "cmake_language(DEFER CALL orvela_unity_definition_batches [[${target}]] ${size})")
endfunction()

# orvela_unity_definition_batches(<target> <size>)
# CMake's unity build leaves out every file with definitions of its own, such as the folder paths
# (orvela_path_definitions), and each then parses the headers and makes its copies of the templates
# it uses alone: some sixty test files and a few of the libraries' did, and compiled together the
# build takes a sixteenth less processor time (50 of 870 s). The files of <target> given the same
# definitions (and no options of their own) are compiled <size> to a unit of their own instead,
# which carries those definitions, so that the other files' units still go without them.
function(orvela_unity_definition_batches target size)
  get_target_property(sources ${target} SOURCES)
  set(keys "")
  foreach(src ${sources})
    if(NOT src MATCHES "[.]cpp$")
      continue()
    endif()
    get_source_file_property(definitions ${src} COMPILE_DEFINITIONS)
    if(NOT definitions)
      continue()
    endif()
    set(alone FALSE)
    foreach(property COMPILE_OPTIONS COMPILE_FLAGS INCLUDE_DIRECTORIES SKIP_UNITY_BUILD_INCLUSION HEADER_FILE_ONLY)
      get_source_file_property(value ${src} ${property})
      if(value)
        set(alone TRUE)
      endif()
    endforeach()
    if(alone)
      continue()
    endif()
    string(MD5 key "${definitions}")
    list(APPEND keys ${key})
    set(definitions_${key} "${definitions}")
    list(APPEND files_${key} ${src})
  endforeach()
  list(REMOVE_DUPLICATES keys)
  set(index 0)
  foreach(key ${keys})
    set(batch "")
    list(LENGTH files_${key} left)
    foreach(src ${files_${key}})
      list(APPEND batch ${src})
      math(EXPR left "${left} - 1")
      list(LENGTH batch length)
      if(length LESS size AND left GREATER 0)
        continue()
      endif()
      if(length GREATER 1)
        set(unit ${CMAKE_CURRENT_BINARY_DIR}/${target}_definitions_unity_${index}.cxx)
        set(content "/* generated by orvela_unity_definition_batches */\n\n")
        foreach(file ${batch})
          string(APPEND content "#include \"${file}\"\n\n")
        endforeach()
        set(current "")
        if(EXISTS ${unit})
          file(READ ${unit} current)
        endif()
        if(NOT current STREQUAL content)
          file(WRITE ${unit} "${content}")
        endif()
        set_source_files_properties(${batch} PROPERTIES HEADER_FILE_ONLY ON)
        set_source_files_properties(${unit} PROPERTIES COMPILE_DEFINITIONS "${definitions_${key}}"
                                    SKIP_UNITY_BUILD_INCLUSION ON)
        target_sources(${target} PRIVATE ${unit})
        math(EXPR index "${index} + 1")
      endif()
      set(batch "")
    endforeach()
  endforeach()
  orvela_unity_even_batches(${target} ${size})
endfunction()

# orvela_unity_even_batches(<target> <size>)
# Shares the files of <target> that CMake's unity build takes evenly between as many units as
# <size> to a unit makes, rounded to the nearest, rather than <size> to each and the few left over
# to a last unit of their own, which parsed the same headers again for a file or two.
function(orvela_unity_even_batches target size)
  get_target_property(sources ${target} SOURCES)
  set(count 0)
  foreach(src ${sources})
    if(NOT src MATCHES "[.]cpp$")
      continue()
    endif()
    set(alone FALSE)
    foreach(property COMPILE_OPTIONS COMPILE_DEFINITIONS COMPILE_FLAGS INCLUDE_DIRECTORIES
                     SKIP_UNITY_BUILD_INCLUSION HEADER_FILE_ONLY)
      get_source_file_property(value ${src} ${property})
      if(value)
        set(alone TRUE)
      endif()
    endforeach()
    if(NOT alone)
      math(EXPR count "${count} + 1")
    endif()
  endforeach()
  math(EXPR units "(${count} + ${size} / 2) / ${size}")
  if(units LESS 1)
    set(units 1)
  endif()
  math(EXPR even "(${count} + ${units} - 1) / ${units}")
  if(even GREATER 0)
    set_target_properties(${target} PROPERTIES UNITY_BUILD_BATCH_SIZE ${even})
  endif()
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/OrvelaPathDefinitions.cmake)

# The units of the application's own code, as scripts/check_include_graph.py sorts them: the leaf
# library of shared kinds and helpers, the standalone classes of each folder, the controller (every
# MainViewController* file wherever its part lives, and the classes that work on it) and the shell.
# Each unit is one static library, linked in the units' order without a group; the sorting is read
# once per configure (every folder's library globs its folder, so a new file configures again).
function(orvela_unit_sources unit out)
  get_property(read GLOBAL PROPERTY ORVELA_UNITS_READ)
  if(NOT read)
    execute_process(COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/scripts/check_include_graph.py
                            ${PROJECT_SOURCE_DIR} --units
                    OUTPUT_VARIABLE listing RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "scripts/check_include_graph.py --units failed (${status})")
    endif()
    string(REPLACE "\n" ";" lines "${listing}")
    foreach(line IN LISTS lines)
      if(line MATCHES "^([a-z_]+) (.+)$")
        set_property(GLOBAL APPEND PROPERTY ORVELA_UNIT_${CMAKE_MATCH_1} ${PROJECT_SOURCE_DIR}/${CMAKE_MATCH_2})
      endif()
    endforeach()
    set_property(GLOBAL PROPERTY ORVELA_UNITS_READ TRUE)
  endif()
  get_property(sources GLOBAL PROPERTY ORVELA_UNIT_${unit})
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

# orvela_library(<name> [DIR dir] [UNIT unit] [DEPS ...] [PRIVATE_DEPS ...])
# Builds every .cpp of the directory (recursively) into a static library named <name>; with UNIT,
# the sources of that unit of the application's code instead (see orvela_unit_sources).
function(orvela_library name)
  cmake_parse_arguments(ARG "" "DIR;UNIT" "DEPS;PRIVATE_DEPS" ${ARGN})
  if(NOT ARG_DIR)
    set(ARG_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp)
  if(ARG_UNIT)
    orvela_unit_sources(${ARG_UNIT} sources)
  endif()
  if(NOT sources)
    # A folder whose code is still to come: an empty library that passes on its dependencies.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    return()
  endif()
  orvela_path_definitions("${sources}"
    ORVELA_RESOURCE_DIR="${ORVELA_RESOURCE_DIR}" ORVELA_FONT_DIR="${ORVELA_FONT_DIR}")
  add_library(${name} STATIC ${sources})
  orvela_unity_build(${name})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  orvela_warnings(${name})
  # Once the folder has given the library its options (see orvela_precompiled_headers).
  cmake_language(EVAL CODE
    "cmake_language(DEFER CALL orvela_precompiled_headers [[${name}]] ${sources})")
endfunction()

# Nearly every unit of the application's libraries parses the same standard headers (<filesystem>
# alone brings in the locale and stream headers), a sixth of a unit's compile, and most parse the
# same few dozen of the platform's headers (results, values, geometry, drawing, queues, views and
# their controllers): the libraries read them precompiled once instead, by
# orvela_precompiled_headers (a target of its own, made with the libraries' options). The standard
# headers took a tenth off the processor time of building the executables; the platform's took a
# further fourteenth to twentieth off a cold build of what the tests run on two cores (612 against
# 661 job-seconds, 737 against 789 with the two builds' cores swapped, 925 against 972 processor
# seconds within whole runs of the continuous integration side by side). A change to one of those
# platform headers compiles every unit again, as it did most of them before. The set is kept to
# headers most units read: two dozen more, read by a fifth to a quarter of the units, gained
# nothing (656 job-seconds), what they saved in the units that read them lost again in loading the
# larger header in every unit. A file must still include what it uses:
# -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON builds without them. A precompiled header serves only
# files compiled with the options it was made with: the libraries optimised in the debug build
# (orvela_optimise_in_debug) read a second one of the standard headers alone, made with their
# options (a tenth less time for each of their units); a file with optimisation options of its own
# (orvela_optimise_sources_in_debug) compiles without one.
set(ORVELA_PRECOMPILED_HEADERS
    <algorithm> <array> <atomic> <bit> <cmath> <cstddef> <cstdint> <cstdio> <cstdlib> <cstring>
    <filesystem> <functional> <iomanip> <limits> <map> <memory> <mutex> <numbers> <optional>
    <sstream> <stdexcept> <string> <string_view> <system_error> <tuple> <unordered_map> <utility>
    <variant> <vector>)

# The platform's headers that most of the debug build's units read, with what they include; the
# libraries' and the tests' precompiled headers hold them.
set(ORVELA_PLATFORM_PRECOMPILED_HEADERS
    <platform/foundation/Result.h> <platform/foundation/Date.h> <platform/foundation/Bytes.h>
    <platform/foundation/Value.h> <platform/foundation/ValueDictionary.h>
    <platform/foundation/ObserverToken.h> <platform/foundation/ObserverList.h>
    <platform/foundation/Log.h> <platform/foundation/URL.h>
    <platform/gfx/Geometry.h> <platform/gfx/Color.h> <platform/gfx/Bitmap.h>
    <platform/gfx/AffineTransform.h> <platform/gfx/Path.h> <platform/gfx/Context.h>
    <platform/gfx/Gradient.h> <platform/gfx/Font.h> <platform/gfx/AttributedString.h>
    <platform/dispatch/Queue.h> <platform/dispatch/Clock.h>
    <platform/device/SystemVersion.h> <platform/device/CameraFormat.h>
    <platform/device/CameraProfile.h> <platform/device/DeviceProfile.h>
    <platform/layers/Layer.h>
    <platform/ui/View.h> <platform/ui/ViewController.h> <platform/ui/Window.h>
    <platform/ui/Screen.h> <platform/ui/Application.h> <platform/ui/LayoutConstraint.h>
    <platform/ui/TraitCollection.h>
    <platform/imaging/PixelBuffer.h>)

# orvela_precompiled_headers(<target> <source>...)
# <target> reads the shared precompiled header made with its options (the optimised libraries'
# own); of <source>, the files with optimisation options of their own do not.
function(orvela_precompiled_headers target)
  get_target_property(options ${target} COMPILE_OPTIONS)
  set(pch orvela_precompiled_headers)
  if(options MATCHES "-O")
    # Only the debug build's optimisation has a header made to match.
    list(REMOVE_ITEM options ${ORVELA_OPTIMISE_IN_DEBUG})
    if(options MATCHES "-O")
      return()
    endif()
    set(pch orvela_precompiled_headers_optimised)
  endif()
  if(NOT TARGET ${pch})
    set(empty ${PROJECT_BINARY_DIR}/orvela_precompiled_headers.cpp)
    if(NOT EXISTS ${empty})
      file(WRITE ${empty} "")
    endif()
    add_library(${pch} OBJECT ${empty})
    orvela_warnings(${pch})
    if(pch STREQUAL "orvela_precompiled_headers_optimised")
      orvela_optimise_in_debug(${pch})
    endif()
    target_include_directories(${pch} PRIVATE ${PROJECT_SOURCE_DIR})
    if(pch STREQUAL "orvela_precompiled_headers_optimised")
      target_precompile_headers(${pch} PRIVATE ${ORVELA_PRECOMPILED_HEADERS})
    else()
      target_precompile_headers(${pch} PRIVATE ${ORVELA_PRECOMPILED_HEADERS}
                                ${ORVELA_PLATFORM_PRECOMPILED_HEADERS})
    endif()
  endif()
  target_precompile_headers(${target} REUSE_FROM ${pch})
  foreach(src ${ARGN})
    get_source_file_property(options ${src} COMPILE_OPTIONS)
    if(options MATCHES "-O")
      set_property(SOURCE ${src} PROPERTY SKIP_PRECOMPILE_HEADERS ON)
    endif()
  endforeach()
endfunction()

# orvela_tests(<prefix> LIBS ... [WHOLE <stem> ...] [EACH_CASE] [TIMEOUT seconds] [COST seconds]
#              [WHOLE_COST seconds])
# One test program per folder, <prefix>_tests, made of every *Test.cpp of the current directory
# (each file still compiles on its own) and the folder's shared fixtures in support/: one link per
# folder rather than one per file. Its tests are listed when ctest runs, not when it is built, so
# a build does not run every program. The files named under WHOLE make a program of their own,
# <prefix>_<stem>, run as one test, so that a costly shared set-up runs once rather than once per
# test case. No test runs alone: each waits on what it needs, not on a quiet machine. TIMEOUT
# (300 s unless given) bounds each test case, 900 s a whole program; a sanitizer's build stretches
# both. COST and WHOLE_COST tell ctest about what a case and a whole program take, in seconds,
# before it has measured them (a fresh build has no measures):
# run in parallel, the costly tests start first rather than last, when they would leave the other
# cores idle at the end; once measured, ctest orders by its measures. The tests carry the
# prefix as their label (ctest -L <prefix>). The programs made are listed in
# <prefix>_test_programs for the caller, and all folders' in the global ORVELA_TEST_PROGRAMS.
# A unit test case takes a few milliseconds and starting its program some fifty (the loader binds
# a hundred and more shared libraries), so the folder's program runs as ORVELA_TEST_SHARDS tests,
# each a share of its cases (the test framework's sharding): ctest -L <prefix> runs them, the
# program's --gtest_filter picks single cases, and ORVELA_TEST_SHARDS=0 lists every case as a test
# of its own, as EACH_CASE does for a folder whose cases each run for seconds.
set(ORVELA_TEST_SHARDS 4 CACHE STRING "Tests each unit test program runs as (0: one per test case)")
function(orvela_tests prefix)
  cmake_parse_arguments(ARG "EACH_CASE" "TIMEOUT;COST;WHOLE_COST" "LIBS;WHOLE" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  if(NOT ARG_COST)
    set(ARG_COST 0)
  endif()
  if(NOT ARG_WHOLE_COST)
    set(ARG_WHOLE_COST 0)
  endif()
  # The sanitizers' builds do the same work several times slower (the thread sanitizer about ten
  # times): their tests get the longer time limits to match.
  set(whole_timeout 900)
  if(CMAKE_CXX_FLAGS MATCHES "-fsanitize=thread")
    set(slowdown 4)
  elseif(CMAKE_CXX_FLAGS MATCHES "-fsanitize=address")
    set(slowdown 2)
  else()
    set(slowdown 1)
  endif()
  math(EXPR ARG_TIMEOUT "${ARG_TIMEOUT} * ${slowdown}")
  math(EXPR whole_timeout "${whole_timeout} * ${slowdown}")
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*Test.cpp)
  file(GLOB support CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/support/*.cpp)
  set(definitions ORVELA_RESOURCE_DIR="${ORVELA_RESOURCE_DIR}" ORVELA_FONT_DIR="${ORVELA_FONT_DIR}"
                  ORVELA_TEST_OUTPUT_DIR="${PROJECT_BINARY_DIR}/test-output")
  # The shared fixtures are compiled once per folder and linked whole into its test programs.
  if(support)
    orvela_path_definitions("${support}" ${definitions})
    add_library(${prefix}_support OBJECT ${support})
    orvela_unity_build(${prefix}_support ${ORVELA_TEST_UNITY_SIZE})
    target_link_libraries(${prefix}_support PUBLIC ${ARG_LIBS} orvela_test_main GTest::gmock)
    orvela_warnings(${prefix}_support)
    orvela_test_debug_info(${prefix}_support)
    orvela_test_precompiled_headers(${prefix}_support)
  endif()
  set(folder_sources "")
  set(programs "")
  foreach(src ${tests})
    get_filename_component(stem ${src} NAME_WE)
    if(stem IN_LIST ARG_WHOLE)
      set(target ${prefix}_${stem})
      orvela_test_program(${target} ${src})
      list(APPEND programs ${target})
      add_test(NAME ${target} COMMAND ${target})
      set_tests_properties(${target} PROPERTIES TIMEOUT ${whole_timeout} COST ${ARG_WHOLE_COST} LABELS ${prefix})
    else()
      list(APPEND folder_sources ${src})
    endif()
  endforeach()
  if(folder_sources)
    set(target ${prefix}_tests)
    orvela_test_program(${target} ${folder_sources})
    list(APPEND programs ${target})
    if(ARG_EACH_CASE OR ORVELA_TEST_SHARDS LESS 1)
      # Parameterised cases are named by their index: a parameter without a printer would
      # otherwise name its test by its raw bytes, pointers included, so the name changed from
      # build to build.
      gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
                           PROPERTIES TIMEOUT ${ARG_TIMEOUT} COST ${ARG_COST} LABELS ${prefix})
    else()
      math(EXPR last "${ORVELA_TEST_SHARDS} - 1")
      foreach(shard RANGE ${last})
        set(name ${target}.share-${shard}-of-${ORVELA_TEST_SHARDS})
        add_test(NAME ${name} COMMAND ${target})
        set_tests_properties(${name} PROPERTIES TIMEOUT ${whole_timeout} COST ${ARG_COST} LABELS ${prefix}
                             ENVIRONMENT "GTEST_TOTAL_SHARDS=${ORVELA_TEST_SHARDS};GTEST_SHARD_INDEX=${shard}")
      endforeach()
    endif()
  endif()
  set(${prefix}_test_programs ${programs} PARENT_SCOPE)
  set_property(GLOBAL APPEND PROPERTY ORVELA_TEST_PROGRAMS ${programs})
endfunction()

# A test program of the sources given, with the folder's fixtures, libraries and definitions
# (the variables of orvela_tests).
macro(orvela_test_program target)
  orvela_path_definitions("${ARGN}" ${definitions})
  add_executable(${target} ${ARGN})
  orvela_unity_build(${target} ${ORVELA_TEST_UNITY_SIZE})
  if(support)
    target_link_libraries(${target} PRIVATE ${prefix}_support)
  endif()
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} orvela_test_main GTest::gmock)
  orvela_warnings(${target})
  orvela_test_debug_info(${target})
  orvela_test_precompiled_headers(${target})
endmacro()

# Every test file parses the test framework, much the same standard headers and the platform's
# common ones, and many test programs are of a unit or two: orvela_test_main compiles these
# headers once, with the test programs' options, and every test program and fixture library reads
# the result instead. A file must still include what it uses: -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON
# builds without them.
set(ORVELA_TEST_PRECOMPILED_HEADERS
    <gtest/gtest.h> <gmock/gmock.h>
    <algorithm> <array> <atomic> <chrono> <cmath> <condition_variable> <cstdint> <cstdio> <cstdlib>
    <cstring> <filesystem> <fstream> <functional> <future> <limits> <map> <memory> <mutex> <numbers>
    <optional> <regex> <set> <sstream> <string> <string_view> <thread> <utility> <vector>)

function(orvela_test_precompiled_headers target)
  if(target STREQUAL "orvela_test_main")
    # Made with the options of the programs that read it (-Wpedantic, say, changes what is defined).
    orvela_warnings(${target})
    orvela_test_debug_info(${target})
    target_precompile_headers(${target} PRIVATE ${ORVELA_TEST_PRECOMPILED_HEADERS}
                              ${ORVELA_PLATFORM_PRECOMPILED_HEADERS})
  else()
    target_precompile_headers(${target} REUSE_FROM orvela_test_main)
  endif()
endfunction()

# Tests are debugged by their messages more than in a debugger: line tables and function names
# (-g1) are enough for a backtrace, and keep the objects and links of the test programs small,
# whatever ORVELA_FULL_DEBUG_INFO says for the application.
function(orvela_test_debug_info target)
  if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    target_compile_options(${target} PRIVATE $<$<CONFIG:Debug>:-g1>)
  endif()
endfunction()

# The libraries that touch every pixel of every frame (the simulated camera, the codecs and filters,
# drawing and compositing) are optimised in the debug build too: unoptimised, their loops cost
# a whole core per running application, and the end-to-end runs spend most of their time there.
# They keep the debug information of the rest of the build.
# (Compiled with threads, as the codec and drawing libraries' flags ask, so that all of them can
# read one precompiled header made to match: see orvela_precompiled_headers.)
set(ORVELA_OPTIMISE_IN_DEBUG $<$<CONFIG:Debug>:-O2> -pthread)
function(orvela_optimise_in_debug target)
  target_compile_options(${target} PRIVATE ${ORVELA_OPTIMISE_IN_DEBUG})
endfunction()

# orvela_optimise_sources_in_debug(<source>...)
# The same for single files of a library whose other files stay unoptimised (call it in the
# folder that makes the library: such a file compiles alone).
function(orvela_optimise_sources_in_debug)
  foreach(src ${ARGN})
    set_property(SOURCE ${src} APPEND PROPERTY COMPILE_OPTIONS $<$<CONFIG:Debug>:-O2>)
  endforeach()
endfunction()
