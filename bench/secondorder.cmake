# The correlation function and spectral density views with their dialogs.
list(APPEND BENCHUI_SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/UnitCorrelation.h ${CMAKE_CURRENT_SOURCE_DIR}/UnitCorrelation.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/UnitSpectrum.h ${CMAKE_CURRENT_SOURCE_DIR}/UnitSpectrum.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/SecondOrderViews.h ${CMAKE_CURRENT_SOURCE_DIR}/SecondOrderViews.cpp
)
