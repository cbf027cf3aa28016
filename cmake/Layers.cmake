# The layers stand on the ground floor: platform/ stands in for the system's
# interfaces and knows nothing of the program above it. Two checks keep it so:
# at configure time no platform target links a target of app/, and a test
# (PlatformIncludesNothingOfApp) finds no platform file that includes app/.

function(quillane_check_platform_links dir)
  get_property(_targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(_t IN LISTS _targets)
    get_target_property(_libs ${_t} LINK_LIBRARIES)
    foreach(_lib IN LISTS _libs)
      if(TARGET ${_lib})
        get_target_property(_lib_dir ${_lib} SOURCE_DIR)
        if(_lib_dir MATCHES "^${PROJECT_SOURCE_DIR}/app(/|$)")
          message(FATAL_ERROR "${_t} (platform) links ${_lib} of app/: the platform layers must not reach up into the program")
        endif()
      endif()
    endforeach()
  endforeach()
  get_property(_subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(_sub IN LISTS _subdirs)
    quillane_check_platform_links(${_sub})
  endforeach()
endfunction()
quillane_check_platform_links(${PROJECT_SOURCE_DIR}/platform)

add_test(NAME PlatformIncludesNothingOfApp
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -P ${PROJECT_SOURCE_DIR}/cmake/CheckPlatformIncludes.cmake)
