# The series of experiments: its dialog, the run behind a progress dialog and the results window.
list(APPEND BENCHUI_SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/UnitSeries.h ${CMAKE_CURRENT_SOURCE_DIR}/UnitSeries.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/SeriesCommand.h ${CMAKE_CURRENT_SOURCE_DIR}/SeriesCommand.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/SeriesResults.h ${CMAKE_CURRENT_SOURCE_DIR}/SeriesResults.cpp
)
