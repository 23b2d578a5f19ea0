# Storing a painted per-key colour set and adding a recorded macro.
tastrel_add_bench(store_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/store/store_bench.cpp LIBS tastrel_store)
