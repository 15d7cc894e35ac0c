# The plot views: oscilloscope, histogram, theory views, correlation and spectral density.
list(APPEND TESTS_BENCH_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/tst_views.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tst_viewpaints.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tst_viewscreens.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tst_secondorderviews.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tst_theoryviews.cpp
)
