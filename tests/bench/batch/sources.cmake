# The batch mode and its extensions.
list(APPEND TESTS_BENCH_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/tst_batchmode.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tst_batchtheory.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tst_secondorderbatch.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tst_seriesbatch.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tst_batchreport.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tst_batchfiles.cpp
)
