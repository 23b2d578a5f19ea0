# One screen capture of the X root window, shrunk to 480 × 270 and then to the 18 × 6 cells.
tastrel_add_bench(lighting_screen_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/lighting/screen_bench.cpp
  LIBS tastrel_lighting PkgConfig::X11)
