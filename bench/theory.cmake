# The theory beside the measurement: the statistics window, the histogram's theory curves and
# the indicators' theoretical values.
list(APPEND BENCHUI_SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/TheoryViews.h ${CMAKE_CURRENT_SOURCE_DIR}/TheoryViews.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/UnitStatistics.h ${CMAKE_CURRENT_SOURCE_DIR}/UnitStatistics.cpp
)
