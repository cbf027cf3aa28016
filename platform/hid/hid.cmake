quillane_engine_part(engine_hid
  SOURCES Device.cpp hidraw/HidrawDevice.cpp simulated/SimulatedDetector.cpp
  LIBS engine_base PkgConfig::HIDAPI)
