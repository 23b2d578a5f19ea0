# Writing the emulated keyboards' state as JSON, as the state file's thread does after changes.
tastrel_add_bench(emulator_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/emulator/state_json_bench.cpp LIBS tastrel_emulator)
