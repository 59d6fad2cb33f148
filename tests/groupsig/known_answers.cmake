# The reader of the known answers without the test framework, for the benchmark and the fuzzer.
include_guard(GLOBAL)

set(tests ${PROJECT_SOURCE_DIR}/tests)
add_library(qiv_known_answers STATIC
  ${tests}/groupsig/known_answers.cpp
  ${tests}/support/hex.cpp
  ${tests}/support/vector_file.cpp)
target_link_libraries(qiv_known_answers PUBLIC qiv_groupsig)
target_include_directories(qiv_known_answers PUBLIC ${tests})
target_compile_definitions(qiv_known_answers PRIVATE QIV_TESTS_DIR="${tests}" QIV_VECTORS_DIR="")
