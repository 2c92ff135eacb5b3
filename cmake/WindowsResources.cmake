# quorin_windows_resources(<target> <description>): the application icon (the hicolor PNGs in
# one .ico), the version resource and the manifest (common controls 6, per-monitor DPI
# awareness) linked into a Windows program.
set(QUORIN_ICON ${CMAKE_BINARY_DIR}/resources/quorin.ico)
set(QUORIN_ICON_PNGS)
foreach(size 16 24 32 48 64 128 256)
  set(png ${CMAKE_SOURCE_DIR}/resources/icons/hicolor/${size}x${size}/apps/quorin-config.png)
  if(EXISTS ${png})
    list(APPEND QUORIN_ICON_PNGS ${png})
  endif()
endforeach()
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_custom_command(
  OUTPUT ${QUORIN_ICON}
  COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/resources/windows/make_icon.py ${QUORIN_ICON} ${QUORIN_ICON_PNGS}
  DEPENDS ${QUORIN_ICON_PNGS} ${CMAKE_SOURCE_DIR}/resources/windows/make_icon.py
  COMMENT "Application icon")
add_custom_target(quorin_icon DEPENDS ${QUORIN_ICON})
set(QUORIN_RES_DIR ${CMAKE_SOURCE_DIR}/resources/windows CACHE INTERNAL "")
set(QUORIN_ICON_FILE ${QUORIN_ICON} CACHE INTERNAL "")
function(quorin_windows_resources target description)
  set(PROGRAM ${target})
  set(DESCRIPTION ${description})
  set(ICON ${QUORIN_ICON_FILE})
  set(MANIFEST ${QUORIN_RES_DIR}/quorin.manifest)
  set(V1 ${PROJECT_VERSION_MAJOR})
  set(V2 ${PROJECT_VERSION_MINOR})
  set(V3 ${PROJECT_VERSION_PATCH})
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
  configure_file(${QUORIN_RES_DIR}/quorin.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
  set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS "${QUORIN_ICON_FILE};${MANIFEST}")
  add_dependencies(${target} quorin_icon)
endfunction()
