# A student's whole session on the bench, end to end.
list(APPEND TESTS_BENCH_SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/tst_session.cpp
)
