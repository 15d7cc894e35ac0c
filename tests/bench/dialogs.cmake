# Tests of the generator, instrument and settings dialogs.
list(APPEND TESTS_BENCH_SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/tst_generatordialog.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/tst_instrumentdialogs.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/tst_dialogcommands.cpp
)
