# Builds the Debian package into a scratch folder and checks its contents and dependencies.
set(work ${BUILD_DIR}/deb-check)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})
execute_process(COMMAND cpack -G DEB -B ${work} --config ${BUILD_DIR}/CPackConfig.cmake
                WORKING_DIRECTORY ${BUILD_DIR} RESULT_VARIABLE rc OUTPUT_VARIABLE out
                ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cpack failed: ${out}")
endif()
file(GLOB debs ${work}/signalbench_*.deb)
list(LENGTH debs count)
if(NOT count EQUAL 1)
    message(FATAL_ERROR "expected one package, found: ${debs}")
endif()
execute_process(COMMAND ${DPKG_DEB} -f ${debs} Depends OUTPUT_VARIABLE depends)
foreach(dep libqt6core6 libqt6gui6 libqt6widgets6 libqt6concurrent6 qt6-qpa-plugins fonts-liberation
        libqpdf29 shared-mime-info)
    if(NOT depends MATCHES "${dep}")
        message(FATAL_ERROR "package does not depend on ${dep}: ${depends}")
    endif()
endforeach()
execute_process(COMMAND ${DPKG_DEB} -c ${debs} OUTPUT_VARIABLE contents)
foreach(f ./usr/bin/signalbench ./usr/share/applications/signalbench.desktop
          ./usr/share/icons/hicolor/scalable/apps/signalbench.svg
          ./usr/share/mime/packages/signalbench.xml)
    if(NOT contents MATCHES "${f}")
        message(FATAL_ERROR "package lacks ${f}")
    endif()
endforeach()
file(REMOVE_RECURSE ${work})
