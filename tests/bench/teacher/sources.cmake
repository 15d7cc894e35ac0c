# The teacher's side: variants with their key and the check of a class's work, through the real
# program and in the window.
list(APPEND TESTS_BENCH_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/tst_classwork.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tst_teacherwindow.cpp
)
