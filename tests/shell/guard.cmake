if(QUILLANE_GUI)
  # A test that starts the built program with a probe of its own loaded into it (LD_PRELOAD).
  function(quillane_probed_test name)
    cmake_parse_arguments(P "" "PROBE" "SOURCES;LIBS" ${ARGN})
    add_library(${name}_probe SHARED ${P_PROBE})
    quillane_target_settings(${name}_probe)
    target_link_libraries(${name}_probe PRIVATE Qt6::Widgets ${CMAKE_DL_LIBS})
    quillane_test(${name} SOURCES ${P_SOURCES} LIBS ${P_LIBS})
    target_compile_definitions(${name} PRIVATE QUILLANE_BINARY="$<TARGET_FILE:quillane>"
                                               PROBE_LIBRARY="$<TARGET_FILE:${name}_probe>")
    add_dependencies(${name} quillane ${name}_probe)
  endfunction()

  quillane_probed_test(test_shell_guard
    PROBE GuardProbe.cpp SOURCES GuardedStartTest.cpp LIBS engine_base engine_res Qt6::Core)
  # Two runs of the built program in one data folder.
  quillane_probed_test(test_shell_second_start
    PROBE InstanceProbe.cpp SOURCES SecondStartTest.cpp LIBS engine_base engine_res Qt6::Gui)
endif()
