# The unit tests' runner, kestrane_unit_tests: every tests/unit/*.cpp in one GoogleTest program,
# natively and for the web build alike. The code tables are checked against the CSV files they
# were taken from; the number readers against their fuzz corpus.
file(GLOB KESTRANE_UNIT_TEST_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/unit/*.cpp)
add_executable(kestrane_unit_tests ${KESTRANE_UNIT_TEST_SOURCES})
target_link_libraries(kestrane_unit_tests PRIVATE
  kestrane_window kestrane_report kestrane_config kestrane_platform kestrane_engine kestrane_script_lib
  kestrane_warnings GTest::gtest_main GTest::gmock)
target_compile_definitions(kestrane_unit_tests PRIVATE
  KESTRANE_CODE_DATA_DIR="${PROJECT_SOURCE_DIR}/engine/data"
  KESTRANE_NUMBER_CORPUS_DIR="${PROJECT_SOURCE_DIR}/tests/fuzz/corpus/number_text_fuzz")
