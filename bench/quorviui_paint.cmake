# A full repaint of a 1280 x 720 dialog with 200 skinned buttons, with their caches valid and invalid.
if(TARGET quorviui_test_support)
  tastrel_add_bench(quorviui_paint_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/quorviui/paint_bench.cpp
    LIBS quorviui_test_support)
endif()
