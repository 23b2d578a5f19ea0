# Storing a 500-record macro from the macro page's record list (one transaction).
tastrel_add_bench(pages_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/pages/macro_records_bench.cpp LIBS tastrel_pages)
