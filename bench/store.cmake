# Storing a painted per-key colour set, adding a recorded macro and importing a large profile file.
tastrel_add_bench(store_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/store/store_bench.cpp LIBS tastrel_store)
