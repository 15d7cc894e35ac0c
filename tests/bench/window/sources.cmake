# The main window, the schematic, the splash, the run, picture saving, and the dialogs.
list(APPEND TESTS_BENCH_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/tst_mainwindow.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tst_zoom.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tst_benchrun.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tst_picturesaving.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tst_schematic.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tst_hello.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tst_generatordialog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tst_instrumentdialogs.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tst_dialogcommands.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tst_interaction.cpp
)
