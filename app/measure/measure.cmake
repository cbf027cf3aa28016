quillane_engine_part(engine_measure
  SOURCES CHidDevice.cpp
  LIBS engine_hid engine_shell_db)
