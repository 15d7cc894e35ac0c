# Tests of the correlation function and spectral density views, their dialogs and batch files.
list(APPEND TESTS_BENCH_SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/tst_secondorderviews.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/tst_secondorderbatch.cpp
)
