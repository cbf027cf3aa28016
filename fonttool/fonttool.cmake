# Corvelle, the PDF font tool: its PDF library, its driver and the executable.
# It links zlib and nothing of Qt.

set(_fonttool ${CMAKE_CURRENT_LIST_DIR})

add_library(corvelle_pdf STATIC
  ${_fonttool}/pdf/ContentReencode.cpp
  ${_fonttool}/pdf/Diagnostics.cpp
  ${_fonttool}/pdf/FontReplace.cpp
  ${_fonttool}/pdf/Input.cpp
  ${_fonttool}/pdf/Loader.cpp
  ${_fonttool}/pdf/PageTree.cpp
  ${_fonttool}/pdf/Parser.cpp
  ${_fonttool}/pdf/Pdf.cpp
  ${_fonttool}/pdf/ProcessPdf.cpp
  ${_fonttool}/pdf/StreamCodec.cpp
  ${_fonttool}/pdf/StringCodec.cpp
  ${_fonttool}/pdf/Writer.cpp
  ${PROJECT_SOURCE_DIR}/platform/base/NumberFormat.cpp)
quillane_target_settings(corvelle_pdf)
target_compile_options(corvelle_pdf PRIVATE -Wsign-conversion -Wold-style-cast)
target_link_libraries(corvelle_pdf PUBLIC ZLIB::ZLIB Threads::Threads)

add_library(corvelle_driver STATIC
  ${_fonttool}/DialogIo.cpp
  ${_fonttool}/Driver.cpp
  ${_fonttool}/StreamIo.cpp
  ${_fonttool}/res/Strings.cpp)
quillane_target_settings(corvelle_driver)
target_compile_options(corvelle_driver PRIVATE -Wsign-conversion -Wold-style-cast)
target_link_libraries(corvelle_driver PUBLIC corvelle_pdf)

add_executable(corvelle ${_fonttool}/main.cpp)
quillane_target_settings(corvelle)
target_link_libraries(corvelle PRIVATE corvelle_driver)
set_target_properties(corvelle PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/fonttool)
