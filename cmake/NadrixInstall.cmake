# cmake --install: the public headers, the versioned shared libraries (with the renderer plug-in beside
# libnadrix.so when it is built), the example host with the run-time data beside it where the library
# looks for it (the host program's folder), a CMake package and a pkg-config file.
include(CMakePackageConfigHelpers)

set(NX_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/nadrix)
set(NX_INSTALL_DATADIR ${CMAKE_INSTALL_BINDIR}/data)

# Versioned file names and SONAMEs; the libraries find each other in their own folder.
foreach(library nadrix nxplatform)
  set_target_properties(${library} PROPERTIES VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR}
                                              INSTALL_RPATH "$ORIGIN")
endforeach()

install(TARGETS nadrix nxplatform EXPORT nadrixTargets
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
        INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
# The plug-in is loaded by file name from the folder of libnadrix.so, so it keeps its plain name.
if(TARGET pelwick)
  set_target_properties(pelwick PROPERTIES INSTALL_RPATH "$ORIGIN")
  install(TARGETS pelwick LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
endif()

install(FILES include/nadrix.h include/nxplatform.h include/refapi.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
# The value types the renderer interface refapi.h is written in.
install(FILES geometry/Array.h geometry/ArrayStorage.h geometry/BoundingBox.h geometry/Matrix3.h
              geometry/Matrix4.h geometry/RefCounted.h geometry/RefPtr.h geometry/Vector2.h geometry/Vector3.h
              geometry/Vector4.h
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/geometry)

install(TARGETS crash_demo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
set_target_properties(crash_demo PROPERTIES INSTALL_RPATH "$ORIGIN/../${CMAKE_INSTALL_LIBDIR}")
install(DIRECTORY data/ DESTINATION ${NX_INSTALL_DATADIR})

install(EXPORT nadrixTargets NAMESPACE nadrix:: DESTINATION ${NX_INSTALL_CMAKEDIR})
configure_package_config_file(cmake/nadrixConfig.cmake.in ${PROJECT_BINARY_DIR}/nadrixConfig.cmake
                              INSTALL_DESTINATION ${NX_INSTALL_CMAKEDIR} PATH_VARS NX_INSTALL_DATADIR)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/nadrixConfigVersion.cmake
                                 COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/nadrixConfig.cmake ${PROJECT_BINARY_DIR}/nadrixConfigVersion.cmake
        DESTINATION ${NX_INSTALL_CMAKEDIR})

# The pkg-config file finds the prefix from its own place, so an installed tree can be moved.
file(RELATIVE_PATH NX_PC_PREFIX /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
string(REGEX REPLACE "/$" "" NX_PC_PREFIX "${NX_PC_PREFIX}")
configure_file(cmake/nadrix.pc.in ${PROJECT_BINARY_DIR}/nadrix.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/nadrix.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
