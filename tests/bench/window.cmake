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
    ${CMAKE_CURRENT_SOURCE_DIR}/tst_batchreport.cpp
)

# The batch report of the real program on a machine without any display.
if(TARGET signalbench)
    add_test(NAME batch_report_without_display
             COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
                     --unset=QT_QPA_PLATFORM
                     $<TARGET_FILE:signalbench> --batch ${CMAKE_SOURCE_DIR}/examples/gauss.sblab
                     --report ${CMAKE_CURRENT_BINARY_DIR}/batch_report.pdf)
    set_tests_properties(batch_report_without_display PROPERTIES
                         PASS_REGULAR_EXPRESSION "\"seed\":3[,}]")
endif()
