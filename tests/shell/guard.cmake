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
if(QUILLANE_GUI)
  # Two runs of the built program in one data folder, with a probe loaded into each.
  add_library(instance_probe SHARED InstanceProbe.cpp)
  quillane_target_settings(instance_probe)
  target_link_libraries(instance_probe PRIVATE Qt6::Widgets ${CMAKE_DL_LIBS})
  quillane_test(test_shell_second_start
    SOURCES SecondStartTest.cpp
    LIBS engine_base engine_res Qt6::Gui)
  target_compile_definitions(test_shell_second_start PRIVATE QUILLANE_BINARY="$<TARGET_FILE:quillane>"
                                                             INSTANCE_PROBE_LIBRARY="$<TARGET_FILE:instance_probe>")
  add_dependencies(test_shell_second_start quillane instance_probe)
endif()
