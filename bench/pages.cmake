# The lighting page in the whole main window: a mode chosen to its last report, a paint stroke to its upload.
if(TARGET quorviui_test_support AND TARGET tastrel_window)
  tastrel_add_bench(pages_bench
    SOURCES
      ${CMAKE_CURRENT_LIST_DIR}/pages/lighting_page_bench.cpp
      ${CMAKE_SOURCE_DIR}/tests/app/pages/page_fixture.cpp
      ${CMAKE_SOURCE_DIR}/tests/app/window/main_window_fixture.cpp
      ${CMAKE_SOURCE_DIR}/app/program/emulator_plugs.cpp
      ${CMAKE_SOURCE_DIR}/tests/app/update/support/http_test_server.cpp
    LIBS tastrel_window tastrel_emulator quorviui_test_support GTest::gtest)
  add_dependencies(pages_bench tastrel_skins tastrel_program_files)
  set_source_files_properties(${CMAKE_SOURCE_DIR}/tests/app/update/support/http_test_server.cpp
    TARGET_DIRECTORY pages_bench
    PROPERTIES COMPILE_OPTIONS -Wno-missing-field-initializers)
endif()

# The live lighting's cost while a tone plays into the test desktop's sound server.
if(TARGET quorviui_test_support AND TARGET tastrel_window)
  tastrel_add_bench(live_lighting_bench
    SOURCES
      ${CMAKE_CURRENT_LIST_DIR}/pages/live_lighting_cpu_bench.cpp
      ${CMAKE_SOURCE_DIR}/tests/app/pages/page_fixture.cpp
      ${CMAKE_SOURCE_DIR}/tests/app/window/main_window_fixture.cpp
      ${CMAKE_SOURCE_DIR}/app/program/emulator_plugs.cpp
      ${CMAKE_SOURCE_DIR}/tests/app/update/support/http_test_server.cpp
    LIBS tastrel_window tastrel_emulator quorviui_test_support GTest::gtest PkgConfig::PULSE_SIMPLE)
  add_dependencies(live_lighting_bench tastrel_skins tastrel_program_files)
  set_source_files_properties(${CMAKE_SOURCE_DIR}/tests/app/update/support/http_test_server.cpp
    TARGET_DIRECTORY live_lighting_bench
    PROPERTIES COMPILE_OPTIONS -Wno-missing-field-initializers)
endif()
