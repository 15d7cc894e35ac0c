# The bench controller and the command registry, on a bare window.
list(APPEND TESTS_BENCH_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/tst_benchcontroller.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tst_commandregistry.cpp
)
