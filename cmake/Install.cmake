include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

install(TARGETS VeskSystem EXPORT VeskSystemTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(DIRECTORY include/vesk DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(EXPORT VeskSystemTargets NAMESPACE Vesk:: FILE VeskSystemTargets.cmake
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/VeskSystem)
# The export set names the library as "Vesk::VeskSystem"; consumers link the documented "Vesk::System".
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/VeskSystemConfig.cmake
"include(\${CMAKE_CURRENT_LIST_DIR}/VeskSystemTargets.cmake)
if(NOT TARGET Vesk::System)
  add_library(Vesk::System INTERFACE IMPORTED)
  set_target_properties(Vesk::System PROPERTIES INTERFACE_LINK_LIBRARIES Vesk::VeskSystem)
endif()
")
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/VeskSystemConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/VeskSystemConfig.cmake
  ${CMAKE_CURRENT_BINARY_DIR}/VeskSystemConfigVersion.cmake
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/VeskSystem)
configure_file(cmake/VeskSystem.pc.in ${CMAKE_CURRENT_BINARY_DIR}/VeskSystem.pc @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/VeskSystem.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
