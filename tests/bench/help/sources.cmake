# The built-in manual: its pages, their numbers against the model, the help window, the menu and
# the context help of the dialogs and plot windows.
list(APPEND TESTS_BENCH_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/HelpExamples.h
    ${CMAKE_CURRENT_LIST_DIR}/HelpExamples.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tst_helppages.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tst_helpwindow.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tst_contexthelp.cpp
)
