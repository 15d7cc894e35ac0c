# The program as a whole: start-up, desktop conventions, failure paths, a student's session.
list(APPEND TESTS_BENCH_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/tst_benchapplication.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tst_desktop.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tst_outofmemory.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tst_session.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tst_failurepaths.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tst_dialogcancel.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tst_windowsbeside.cpp
)
