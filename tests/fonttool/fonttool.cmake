# Tests of the font tool: its PDF library, its driver, its output checked
# with other PDF tools, and its fuzz targets run over their seed corpus.

set(_tests_fonttool ${CMAKE_CURRENT_LIST_DIR})

# Sample PDF files made in code, one flaw at a time.
add_library(corvelle_fixtures STATIC
  ${_tests_fonttool}/PdfFixtures.cpp
  ${PROJECT_SOURCE_DIR}/platform/base/Utf.cpp)
quillane_target_settings(corvelle_fixtures)
target_link_libraries(corvelle_fixtures PUBLIC corvelle_pdf ZLIB::ZLIB)

add_executable(corvelle_make_fixtures ${_tests_fonttool}/MakeFixtures.cpp)
quillane_target_settings(corvelle_make_fixtures)
target_link_libraries(corvelle_make_fixtures PRIVATE corvelle_fixtures)

quillane_test(test_fonttool
  SOURCES
    ${_tests_fonttool}/ContentReencodeTest.cpp
    ${_tests_fonttool}/DriverTest.cpp
    ${_tests_fonttool}/ExternalToolsTest.cpp
    ${_tests_fonttool}/FontReplaceTest.cpp
    ${_tests_fonttool}/LoaderTest.cpp
    ${_tests_fonttool}/ObjectModelTest.cpp
    ${_tests_fonttool}/ParserTest.cpp
    ${_tests_fonttool}/StreamCodecTest.cpp
    ${_tests_fonttool}/TestSupport.cpp
    ${_tests_fonttool}/WriterTest.cpp
  LIBS corvelle_driver corvelle_fixtures ZLIB::ZLIB)
target_compile_definitions(test_fonttool PRIVATE CORVELLE_BINARY="$<TARGET_FILE:corvelle>")
add_dependencies(test_fonttool corvelle)

# The fuzz targets, each built into a plain driver that CTest runs over the
# seed corpus (fonttool/fuzz/build-fuzzers.sh builds the libFuzzer binaries).
set(_fuzz_corpus ${CMAKE_CURRENT_BINARY_DIR}/fuzz-corpus)
add_custom_command(OUTPUT ${_fuzz_corpus}/report.pdf
  COMMAND ${CMAKE_COMMAND} -E make_directory ${_fuzz_corpus}
  COMMAND corvelle_make_fixtures ${_fuzz_corpus}
  DEPENDS corvelle_make_fixtures
  COMMENT "Writing the font tool's fuzz seed corpus")
add_custom_target(corvelle_fuzz_corpus ALL DEPENDS ${_fuzz_corpus}/report.pdf)

set(_fuzz_seeds ${PROJECT_SOURCE_DIR}/tests/fonttool/fuzz-seeds)
foreach(_target parse codec content process)
  string(SUBSTRING ${_target} 0 1 _first)
  string(TOUPPER ${_first} _first)
  string(SUBSTRING ${_target} 1 -1 _rest)
  add_executable(corvelle_fuzz_${_target}
    ${PROJECT_SOURCE_DIR}/fonttool/fuzz/Fuzz${_first}${_rest}.cpp
    ${PROJECT_SOURCE_DIR}/fonttool/fuzz/FuzzMain.cpp)
  quillane_target_settings(corvelle_fuzz_${_target})
  target_link_libraries(corvelle_fuzz_${_target} PRIVATE corvelle_pdf)
  add_dependencies(corvelle_fuzz_${_target} corvelle_fuzz_corpus)
  # The content re-encoder's own seeds are page contents, in folders "content".
  if(_target STREQUAL content)
    set(_seeds ${_fuzz_corpus}/content ${_fuzz_seeds}/content ${_fuzz_seeds})
  else()
    set(_seeds ${_fuzz_corpus} ${_fuzz_seeds})
  endif()
  add_test(NAME corvelle_fuzz_seeds_${_target} COMMAND corvelle_fuzz_${_target} ${_seeds})
endforeach()

# Every file of the seed corpus the tool rewrites must still pass qpdf's
# check and give the same text to pdftotext.
add_test(NAME corvelle_differential
  COMMAND ${PROJECT_SOURCE_DIR}/fonttool/fuzz/differential.sh $<TARGET_FILE:corvelle> ${_fuzz_corpus} ${_fuzz_seeds})
set_tests_properties(corvelle_differential PROPERTIES SKIP_RETURN_CODE 77)
