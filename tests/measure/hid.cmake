quillane_test(test_hid
  SOURCES CHidDeviceTest.cpp
  LIBS quillane_engine)
target_compile_definitions(test_hid PRIVATE QUILLANE_BUILD_DATA_TEMPLATE="${PROJECT_BINARY_DIR}/data")
