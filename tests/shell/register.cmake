if(QUILLANE_GUI)
  quillane_test(test_shell_register
    SOURCES RegisterSupport.cpp ExamineeRulesTest.cpp EditorsTest.cpp SearchTest.cpp ListPageTest.cpp
      ForeignDatabaseTest.cpp
    LIBS quillane_widgets Qt6::Test)
  set_target_properties(test_shell_register PROPERTIES AUTOMOC ON)
  target_compile_definitions(test_shell_register PRIVATE QUILLANE_BUILD_DATA_TEMPLATE="${PROJECT_BINARY_DIR}/data")
  add_dependencies(test_shell_register data_template)
endif()
