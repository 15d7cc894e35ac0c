# The desktop conventions of the main window: its keyboard and its window placement.
list(APPEND BENCHUI_SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/DesktopConventions.h ${CMAKE_CURRENT_SOURCE_DIR}/DesktopConventions.cpp
)
