# zevkul_no_widgets(<target>)
# The target's own sources cannot include a Qt Widgets header: the
# QtWidgets include folder is not on their path and the spelled-out form
# <QtWidgets/...> meets cmake/nowidgets first, which stops the build.
function(zevkul_no_widgets target)
  target_include_directories(${target} BEFORE PRIVATE ${PROJECT_SOURCE_DIR}/cmake/nowidgets)
endfunction()

# zevkul_subsystem(<name> [USES <subsystems...>] [WINDOWS <file stems...>])
# Builds the folder src/<name>, whose records and windows stand side by side,
# as two static libraries:
#   zevkul_<name>_records  every file that is not a window; links zevkul_core
#                          and the records of the subsystems it USES, never
#                          Qt Widgets, so a record that includes a widget
#                          header does not compile;
#   zevkul_<name>          the windows: the frm* files, their forms (.ui) and
#                          the window helpers named by WINDOWS; links the
#                          records, zevkul_ui and the windows of USES.
# Programs and tests link zevkul_<name>.
function(zevkul_subsystem name)
  cmake_parse_arguments(S "" "" "USES;WINDOWS" ${ARGN})
  file(GLOB files CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
       ${CMAKE_CURRENT_SOURCE_DIR}/*.ui)
  set(records)
  set(windows)
  foreach(file ${files})
    get_filename_component(stem ${file} NAME_WE)
    if(stem MATCHES "^frm" OR stem IN_LIST S_WINDOWS)
      list(APPEND windows ${file})
    else()
      list(APPEND records ${file})
    endif()
  endforeach()

  add_library(zevkul_${name}_records STATIC ${records})
  target_include_directories(zevkul_${name}_records PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(zevkul_${name}_records PUBLIC zevkul_core)
  zevkul_no_widgets(zevkul_${name}_records)

  add_library(zevkul_${name} STATIC ${windows})
  target_link_libraries(zevkul_${name} PUBLIC zevkul_${name}_records zevkul_ui)
  foreach(used ${S_USES})
    target_link_libraries(zevkul_${name}_records PUBLIC zevkul_${used}_records)
    target_link_libraries(zevkul_${name} PUBLIC zevkul_${used})
  endforeach()
endfunction()
