# Installs the build into a temporary prefix and checks the files land in their standard places
# and the desktop entry validates.
set(prefix ${BUILD_DIR}/install-check)
file(REMOVE_RECURSE ${prefix})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix}
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${rc}")
endif()
foreach(f bin/signalbench share/applications/signalbench.desktop
          share/icons/hicolor/scalable/apps/signalbench.svg)
    if(NOT EXISTS ${prefix}/${f})
        message(FATAL_ERROR "missing after install: ${f}")
    endif()
endforeach()
file(READ ${prefix}/share/applications/signalbench.desktop entry)
if(NOT entry MATCHES "Name=Исследование случайных сигналов")
    message(FATAL_ERROR "desktop entry lacks the program's Russian name")
endif()
if(NOT entry MATCHES "Categories=Education;Science;")
    message(FATAL_ERROR "desktop entry lacks the Education and Science categories")
endif()
if(VALIDATE)
    execute_process(COMMAND ${VALIDATE} ${prefix}/share/applications/signalbench.desktop
                    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    # Hints (such as two main categories, Education and Science) are advice, not faults.
    if(NOT rc EQUAL 0 OR "${out}${err}" MATCHES "(error|warning):")
        message(FATAL_ERROR "desktop-file-validate: ${out}${err}")
    endif()
else()
    message(FATAL_ERROR "desktop-file-validate not found (package desktop-file-utils)")
endif()
file(REMOVE_RECURSE ${prefix})
