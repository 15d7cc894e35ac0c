# Tests of the main window, the schematic, the splash, the run and picture saving.
list(APPEND TESTS_BENCH_SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/WindowFixture.h
    ${CMAKE_CURRENT_SOURCE_DIR}/tst_mainwindow.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/tst_zoom.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/tst_benchrun.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/tst_picturesaving.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/tst_schematic.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/tst_hello.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/tst_benchapplication.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/tst_resultsexport.cpp
)
