# What the window tests share: the windows started as at start-up, the student's hand in the dialogs.
list(APPEND TESTS_BENCH_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/WindowFixture.h
    ${CMAKE_CURRENT_LIST_DIR}/SetupTestSupport.h
)
