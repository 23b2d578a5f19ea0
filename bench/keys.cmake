# Latency of a remapped key: from the key notification reaching the handler to the virtual device's write.
tastrel_add_bench(keys_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/keys/key_latency_bench.cpp LIBS tastrel_keys PkgConfig::X11)
