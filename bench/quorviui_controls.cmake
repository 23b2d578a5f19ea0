# Repainting a panel of 60 check boxes with its content scrolled: the scrolled drawing goes through
# a surface of the panel's size in content coordinates; unscrolled children draw straight.
if(TARGET quorviui_test_support)
  tastrel_add_bench(quorviui_controls_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/quorviui_controls/panel_bench.cpp
    LIBS quorviui_test_support)
endif()
