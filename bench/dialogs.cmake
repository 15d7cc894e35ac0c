# The generator, instrument and settings dialogs.
list(APPEND BENCHUI_SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/DialogSupport.h ${CMAKE_CURRENT_SOURCE_DIR}/DialogSupport.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/UnitGenerator.h ${CMAKE_CURRENT_SOURCE_DIR}/UnitGenerator.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/UnitAmplifier.h ${CMAKE_CURRENT_SOURCE_DIR}/UnitAmplifier.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/UnitIPV.h ${CMAKE_CURRENT_SOURCE_DIR}/UnitIPV.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/UnitInd.h ${CMAKE_CURRENT_SOURCE_DIR}/UnitInd.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/UnitGist.h ${CMAKE_CURRENT_SOURCE_DIR}/UnitGist.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/UnitTurn.h ${CMAKE_CURRENT_SOURCE_DIR}/UnitTurn.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/UnitTurnSeed.cpp
    # The main window's commands behind these dialogs.
    ${CMAKE_CURRENT_SOURCE_DIR}/Unit1Dialogs.cpp
)
