# The main window, the schematic, the splash and the start-up of the program.
list(APPEND BENCHUI_SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/BenchApplication.h ${CMAKE_CURRENT_SOURCE_DIR}/BenchApplication.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/Comfun.h ${CMAKE_CURRENT_SOURCE_DIR}/Comfun.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/Forms.h ${CMAKE_CURRENT_SOURCE_DIR}/Forms.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/Glyphs.h ${CMAKE_CURRENT_SOURCE_DIR}/Glyphs.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/HelloUnit.h ${CMAKE_CURRENT_SOURCE_DIR}/HelloUnit.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ImageControl.h ${CMAKE_CURRENT_SOURCE_DIR}/ImageControl.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/Startup.h ${CMAKE_CURRENT_SOURCE_DIR}/Startup.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/Unit1.h ${CMAKE_CURRENT_SOURCE_DIR}/Unit1.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/Unit1Zoom.cpp
    # Getting the results out: picture and reading exports, the lab report.
    ${CMAKE_CURRENT_SOURCE_DIR}/ResultsExport.h ${CMAKE_CURRENT_SOURCE_DIR}/ResultsExport.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/LabReport.h ${CMAKE_CURRENT_SOURCE_DIR}/LabReport.cpp
)
