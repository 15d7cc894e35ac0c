# Tests of the oscilloscope and histogram views.
list(APPEND TESTS_BENCH_SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/tst_views.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/tst_viewpaints.cpp
)
