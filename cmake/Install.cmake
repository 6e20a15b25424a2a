# Installs the library with its headers, a CMake package (find_package(VeskSystem), target
# Vesk::System) and a pkg-config file. Every path in them is relative to the installed files, so
# that `cmake --install build --prefix P` and a tree moved afterwards both work.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(VESK_CMAKE_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/VeskSystem)

install(TARGETS VeskSystem EXPORT VeskSystemTargets LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(DIRECTORY include/vesk DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(EXPORT VeskSystemTargets NAMESPACE Vesk:: FILE VeskSystemTargets.cmake
  DESTINATION ${VESK_CMAKE_PACKAGE_DIR})
configure_package_config_file(cmake/VeskSystemConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/VeskSystemConfig.cmake
  INSTALL_DESTINATION ${VESK_CMAKE_PACKAGE_DIR})
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/VeskSystemConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/VeskSystemConfig.cmake
  ${CMAKE_CURRENT_BINARY_DIR}/VeskSystemConfigVersion.cmake
  DESTINATION ${VESK_CMAKE_PACKAGE_DIR})

# pkg-config finds the prefix from where the file lies (${pcfiledir}), not from where the build was
# configured; a folder given as an absolute path stays as it is.
set(VESK_PKGCONFIG_DIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
if(IS_ABSOLUTE "${VESK_PKGCONFIG_DIR}")
  set(VESK_PC_PREFIX "${CMAKE_INSTALL_PREFIX}")
else()
  file(RELATIVE_PATH VESK_PC_UP "/root/${VESK_PKGCONFIG_DIR}" "/root")
  string(REGEX REPLACE "/$" "" VESK_PC_UP "${VESK_PC_UP}")
  set(VESK_PC_PREFIX "\${pcfiledir}/${VESK_PC_UP}")
endif()
foreach(dir LIBDIR INCLUDEDIR)
  if(IS_ABSOLUTE "${CMAKE_INSTALL_${dir}}")
    set(VESK_PC_${dir} "${CMAKE_INSTALL_${dir}}")
  else()
    set(VESK_PC_${dir} "\${prefix}/${CMAKE_INSTALL_${dir}}")
  endif()
endforeach()
configure_file(cmake/VeskSystem.pc.in ${CMAKE_CURRENT_BINARY_DIR}/VeskSystem.pc @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/VeskSystem.pc DESTINATION ${VESK_PKGCONFIG_DIR})
