# The setup files and the batch mode: QtCore, and the report document (QtGui on the offscreen
# platform) for --report, so the batch runs without any display.
# Batch extensions add their sources to BENCHBATCH_SOURCES and one line to BatchExtensions.cpp.
list(APPEND BENCHBATCH_SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/SetupFile.h ${CMAKE_CURRENT_SOURCE_DIR}/SetupFile.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/BatchMode.h ${CMAKE_CURRENT_SOURCE_DIR}/BatchMode.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/BatchExtensions.h ${CMAKE_CURRENT_SOURCE_DIR}/BatchExtensions.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/BatchCsv.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/BatchSecondOrder.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/BatchTheory.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/BatchSeries.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/BatchReport.cpp
)
