# Storing a 500-record macro from the macro page's record list (one transaction).
tastrel_add_bench(pages_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/pages/macro_records_bench.cpp LIBS tastrel_pages)

# The lighting page in the whole main window, against the emulated keyboards: a mode chosen to its last
# report, a paint stroke to its upload, and the live lighting's cost while a tone plays into the test
# desktop's sound server.
if(TARGET quorviui_test_support AND TARGET tastrel_window)
  function(tastrel_add_page_bench name source)
    tastrel_add_bench(${name}
      SOURCES
        ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/pages/${source}
        ${CMAKE_SOURCE_DIR}/tests/app/pages/page_fixture.cpp
        ${CMAKE_SOURCE_DIR}/tests/app/window/main_window_fixture.cpp
        ${CMAKE_SOURCE_DIR}/app/program/emulator_plugs.cpp
        ${CMAKE_SOURCE_DIR}/tests/app/update/support/http_test_server.cpp
      LIBS tastrel_window tastrel_emulator quorviui_test_support GTest::gtest ${ARGN})
    add_dependencies(${name} tastrel_skins tastrel_program_files)
    set_source_files_properties(${CMAKE_SOURCE_DIR}/tests/app/update/support/http_test_server.cpp
      TARGET_DIRECTORY ${name}
      PROPERTIES COMPILE_OPTIONS -Wno-missing-field-initializers)
  endfunction()
  tastrel_add_page_bench(lighting_page_bench lighting_page_bench.cpp)
  tastrel_add_page_bench(live_lighting_bench live_lighting_cpu_bench.cpp PkgConfig::PULSE_SIMPLE)
endif()

# Profiles that follow the application in front, through the whole main window with the desktop's key
# filter: from the focus change to the switched profile.
if(TARGET quorviui_test_support AND TARGET tastrel_window)
  tastrel_add_page_bench(app_profiles_window_bench app_profiles_window_bench.cpp PkgConfig::X11)
endif()
