if(QUILLANE_GUI)
  # The built program with a probe loaded into it (LD_PRELOAD).
  add_library(guard_probe SHARED GuardProbe.cpp)
  quillane_target_settings(guard_probe)
  target_link_libraries(guard_probe PRIVATE Qt6::Widgets)
  quillane_test(test_shell_guard
    SOURCES GuardedStartTest.cpp
    LIBS engine_base engine_res Qt6::Core)
  target_compile_definitions(test_shell_guard PRIVATE QUILLANE_BINARY="$<TARGET_FILE:quillane>"
                                                      GUARD_PROBE_LIBRARY="$<TARGET_FILE:guard_probe>")
  add_dependencies(test_shell_guard quillane guard_probe)
endif()
