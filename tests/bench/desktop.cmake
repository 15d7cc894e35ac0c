# Tests of the desktop conventions: keyboard, plot navigation, window geometry, and running
# out of memory.
list(APPEND TESTS_BENCH_SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/tst_outofmemory.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/tst_desktop.cpp
)
