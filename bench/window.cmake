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
    # The setups: open, save, recent, task and caption, and the seed of every run.
    ${CMAKE_CURRENT_SOURCE_DIR}/SetupCommands.h ${CMAKE_CURRENT_SOURCE_DIR}/SetupCommands.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/SetupDialogs.h ${CMAKE_CURRENT_SOURCE_DIR}/SetupDialogs.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/RecentSetups.h ${CMAKE_CURRENT_SOURCE_DIR}/RecentSetups.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/UnitTask.h ${CMAKE_CURRENT_SOURCE_DIR}/UnitTask.cpp
    # Getting the results out: picture and reading exports, the lab report.
    ${CMAKE_CURRENT_SOURCE_DIR}/ResultsExport.h ${CMAKE_CURRENT_SOURCE_DIR}/ResultsExport.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/LabReport.h ${CMAKE_CURRENT_SOURCE_DIR}/LabReport.cpp
)
