# Profiles that follow the application in front: from the focus change to the new trigger table, and the
# watcher's cost while the focus stays put.
tastrel_add_bench(app_profiles_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/keys/app_profile_switch_bench.cpp
  LIBS tastrel_keys PkgConfig::X11)
