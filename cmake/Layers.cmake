# Each library offers its own folder to the targets that link it, and nothing else: its
# include root is a folder of the build that holds one link, <folder> -> the source folder.
# So "ui/DlgMain.h" is found only where quorin_ui is linked, and a core file that names a
# window header does not build. Library targets are quorin_<folder> (kit/qt: quorin_kit_qt).
function(quorin_offer_folder target folder)
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  get_filename_component(parent ${root}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()
