# `tastrelctl mode set` through the running program: the whole round trip of the tastrelctl executable
# against a started `tastrel --emulator`, and the program's own part in the main window.
if(TARGET quorviui_test_support AND TARGET tastrel_window)
  tastrel_add_bench(tastrelctl_bench
    SOURCES
      ${CMAKE_CURRENT_LIST_DIR}/program/tastrelctl_bench.cpp
      ${CMAKE_SOURCE_DIR}/tests/app/pages/page_fixture.cpp
      ${CMAKE_SOURCE_DIR}/tests/app/window/main_window_fixture.cpp
      ${CMAKE_SOURCE_DIR}/app/program/emulator_plugs.cpp
      ${CMAKE_SOURCE_DIR}/tests/app/update/support/http_test_server.cpp
    LIBS tastrel_window tastrel_emulator quorviui_test_support GTest::gtest)
  add_dependencies(tastrelctl_bench tastrel tastrelctl tastrel_skins tastrel_program_files)
  set_source_files_properties(${CMAKE_SOURCE_DIR}/tests/app/update/support/http_test_server.cpp
    TARGET_DIRECTORY tastrelctl_bench
    PROPERTIES COMPILE_OPTIONS -Wno-missing-field-initializers)
endif()
