quillane_test(test_hid
  SOURCES CHidDeviceTest.cpp
  LIBS engine_measure engine_hid engine_shell_db engine_db engine_base engine_res)
target_compile_definitions(test_hid PRIVATE QUILLANE_BUILD_DATA_TEMPLATE="${PROJECT_BINARY_DIR}/data")
