# The oscilloscope and histogram views.
list(APPEND BENCHUI_SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/Views.h ${CMAKE_CURRENT_SOURCE_DIR}/Views.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/Unit1Views.cpp
)
