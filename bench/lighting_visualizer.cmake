# One music visualizer frame: analysis of a 10 ms packet, two scheme fills and the composition.
tastrel_add_bench(lighting_visualizer_bench
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/lighting/visualizer_bench.cpp
    ${CMAKE_SOURCE_DIR}/tests/app/lighting/allocation_counter.cpp
  LIBS tastrel_lighting)
