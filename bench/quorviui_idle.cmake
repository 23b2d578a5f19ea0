# CPU used by an idle dialog whose 10 ms animation tick runs (real window system, real time).
tastrel_add_bench(quorviui_idle_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/quorviui/idle_bench.cpp LIBS quorviui)
