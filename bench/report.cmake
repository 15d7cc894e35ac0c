# The lab report as a document and the schematic it shows: QtGui only, shared by the window and
# the batch mode.
list(APPEND BENCHREPORT_SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/Schematic.h ${CMAKE_CURRENT_SOURCE_DIR}/Schematic.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ReportDocument.h ${CMAKE_CURRENT_SOURCE_DIR}/ReportDocument.cpp
)
