# One repaint of the full-size keyboard view showing live colours, every key's colour changed.
if(TARGET quorviui_keyboard_test_support AND TARGET quorviui_test_support)
  tastrel_add_bench(quorviui_keyboard_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/quorviui/keyboard_bench.cpp
    LIBS quorviui_keyboard_test_support quorviui_test_support)
  if(TARGET tastrel_skins)
    add_dependencies(quorviui_keyboard_bench tastrel_skins tastrel_program_files)
  endif()
endif()
