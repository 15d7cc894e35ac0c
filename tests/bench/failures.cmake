# Tests of the failure paths: saving, the clipboard and commands that throw.
list(APPEND TESTS_BENCH_SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/tst_failurepaths.cpp
)
