# Setup files and the setup commands of the window, the repeatable seed.
list(APPEND TESTS_BENCH_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/tst_setupfile.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tst_seedrun.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tst_setupwindow.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tst_unsavedchanges.cpp
)
