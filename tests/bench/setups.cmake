# Tests of the setup files, the batch mode and the setup commands of the window.
list(APPEND TESTS_BENCH_SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/tst_setupfile.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/tst_batchmode.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/SetupTestSupport.h
    ${CMAKE_CURRENT_SOURCE_DIR}/tst_seedrun.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/tst_setupwindow.cpp
)

# The batch mode of the real program on a machine without any display.
if(TARGET signalbench)
    add_test(NAME batch_without_display
             COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
                     --unset=QT_QPA_PLATFORM
                     $<TARGET_FILE:signalbench> --batch ${CMAKE_SOURCE_DIR}/examples/gauss.sblab)
    set(readings "[{,]\"ipv_per_mV\":[^,]+,\"ipv_reading\":\"[0-9]+,[0-9]+\",")
    set_tests_properties(batch_without_display PROPERTIES
                         PASS_REGULAR_EXPRESSION "${readings}.*\"seed\":3[,}]")
endif()
