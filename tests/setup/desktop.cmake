# The desktop entries tools/desktop.sh installs for the user.
quillane_test(test_desktop_entries SOURCES ${CMAKE_CURRENT_LIST_DIR}/DesktopEntryTest.cpp)
target_compile_definitions(test_desktop_entries PRIVATE QUILLANE_SOURCE="${PROJECT_SOURCE_DIR}")
