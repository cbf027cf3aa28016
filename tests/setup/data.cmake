# tools/prepare-data.sh: the data folder ./run.sh prepares.
quillane_test(test_prepare_data SOURCES ${CMAKE_CURRENT_LIST_DIR}/PrepareDataTest.cpp)
target_compile_definitions(test_prepare_data PRIVATE QUILLANE_SOURCE="${PROJECT_SOURCE_DIR}")
