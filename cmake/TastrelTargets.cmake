# Small helpers so each folder's CMakeLists.txt stays a few lines long.

# Adds the listed subdirectories that already carry a CMakeLists.txt.
function(tastrel_add_subdirectories)
  foreach(dir IN LISTS ARGN)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()

# The tests worth running under ThreadSanitizer; `make test` builds just these in its TSan pass.
add_custom_target(concurrency_tests)
# The tests of code that reads input from outside (exchange, product and layout files, update archives
# and downloads); `make test` also runs these in the sanitized fuzzing build.
add_custom_target(input_tests)

# tastrel_add_test(<name> SOURCES <files...> LIBS <targets...> [LABELS <labels...>] [TIMEOUT <s>]
#                  [LAUNCHER <program>])
# One GoogleTest program per folder of tests; LAUNCHER runs it (e.g. inside a desktop of its own). Labels say what the test needs from the test
# environment: "display" (the Xvfb of scripts/with-test-env), "audio" (its PulseAudio server),
# "network" (a local HTTP server the test starts itself), "concurrency" (worth running under TSan),
# "input" (reads input from outside: runs under the sanitizers of the fuzzing build too).
function(tastrel_add_test name)
  cmake_parse_arguments(T "" "TIMEOUT;LAUNCHER" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gmock GTest::gtest_main Threads::Threads)
  target_compile_definitions(${name} PRIVATE
    TASTREL_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    TASTREL_PROGRAM_DIR="${TASTREL_PROGRAM_DIR}")
  if(T_LAUNCHER)
    add_test(NAME ${name} COMMAND ${T_LAUNCHER} $<TARGET_FILE:${name}>)
  else()
    add_test(NAME ${name} COMMAND ${name})
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT ${T_TIMEOUT} LABELS "${T_LABELS}")
  if(TARGET tastrel_program_files)
    add_dependencies(${name} tastrel_program_files)
  endif()
  if("concurrency" IN_LIST T_LABELS)
    add_dependencies(concurrency_tests ${name})
  endif()
  if("input" IN_LIST T_LABELS)
    add_dependencies(input_tests ${name})
  endif()
endfunction()

# tastrel_add_bench(<name> SOURCES <files...> LIBS <targets...>)
function(tastrel_add_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark_main Threads::Threads)
  target_compile_definitions(${name} PRIVATE
    TASTREL_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    TASTREL_PROGRAM_DIR="${TASTREL_PROGRAM_DIR}")
  # make bench runs every program of this folder.
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench-bin)
endfunction()
