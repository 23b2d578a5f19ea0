# Reading the product files: a language text (read from its file on every lookup), the layout of a model.
tastrel_add_bench(core_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/core/core_bench.cpp LIBS tastrel_core)
add_dependencies(core_bench tastrel_program_files)
