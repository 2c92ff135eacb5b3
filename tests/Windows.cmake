# The tests of the Windows cross build, one CTest entry per program, run under Wine by
# scripts/test-windows.sh (CMAKE_CROSSCOMPILING_EMULATOR). Labels as on Linux: unit, pty.
#   tests/unit, tests/pty   the portable ones of the Linux tests
#   tests/wine              the Windows files' own tests (registry, atomic files, port list,
#                           the file dialogs' start folder)
# The pty tests run the Linux simulator (QUORIN_LINUX_RADIOSIM) beside Wine, one at a time, as
# they share the prefix's COM port links.
set(QUORIN_LINUX_RADIOSIM "" CACHE FILEPATH "quorin-radiosim of a Linux build, for the pty tests under Wine")

add_library(quorin_testsupport_core STATIC
  ${CMAKE_CURRENT_SOURCE_DIR}/support/core/SimTranscript.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/support/wine/SimProcessWine.cpp)
target_link_libraries(quorin_testsupport_core PUBLIC quorin_kit quorin_params quorin_radio GTest::gtest)
target_compile_definitions(quorin_testsupport_core PUBLIC
  QUORIN_RADIOSIM="${QUORIN_LINUX_RADIOSIM}"
  QUORIN_SOURCE_DIR="${CMAKE_SOURCE_DIR}")

set(WINE_UNIT_TESTS
  unit/ConfigFileTest.cpp
  unit/KitInputTest.cpp
  unit/KitLayoutTest.cpp
  unit/KitSkinTest.cpp
  unit/KitWindowThreadTest.cpp
  unit/ReplyAssemblyTest.cpp
  unit/TextCodecTest.cpp
  wine/WindowsFilesTest.cpp
)
set(WINE_PTY_TESTS
  pty/CommandExchangeTest.cpp
  pty/RadioLinkTest.cpp
)

foreach(kind unit pty)
  string(TOUPPER ${kind} KIND)
  foreach(src IN LISTS WINE_${KIND}_TESTS)
    get_filename_component(name ${src} NAME_WE)
    set(target ${kind}_${name})
    add_executable(${target} ${CMAKE_CURRENT_SOURCE_DIR}/${src})
    target_link_libraries(${target} PRIVATE quorin_testsupport_core quorin_resources GTest::gtest_main GTest::gmock)
    add_test(NAME ${kind}.${name} COMMAND ${target})
    set_tests_properties(${kind}.${name} PROPERTIES LABELS ${kind} TIMEOUT 300)
    if(kind STREQUAL "pty")
      set_tests_properties(${kind}.${name} PROPERTIES RUN_SERIAL TRUE)
    endif()
  endforeach()
endforeach()

# The file dialogs' start folder: the window program's own files for it, alone.
add_executable(unit_StartFolderWin32Test ${CMAKE_CURRENT_SOURCE_DIR}/wine/StartFolderWin32Test.cpp
  ${CMAKE_SOURCE_DIR}/ui/StartFolder.cpp ${CMAKE_SOURCE_DIR}/ui/StartFolderWin32.cpp)
target_include_directories(unit_StartFolderWin32Test PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(unit_StartFolderWin32Test PRIVATE quorin_params GTest::gtest_main shell32)
add_test(NAME unit.StartFolderWin32Test COMMAND unit_StartFolderWin32Test)
set_tests_properties(unit.StartFolderWin32Test PROPERTIES LABELS unit TIMEOUT 300)

# The About dialog on the kit's Win32 host, for the screenshots of tests/wine/about_window.sh.
add_executable(wine_about_window ${CMAKE_CURRENT_SOURCE_DIR}/wine/AboutWindow.cpp
  ${CMAKE_SOURCE_DIR}/ui/DlgAbout.cpp ${CMAKE_SOURCE_DIR}/ui/Skin.cpp)
target_link_libraries(wine_about_window PRIVATE quorin_kit_win32 quorin_resources)
quorin_windows_resources(wine_about_window "Quorin About dialog on Win32")
add_test(NAME window.about_window
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/wine/about_window.sh $<TARGET_FILE:wine_about_window> ${CMAKE_BINARY_DIR}/screenshots)
set_tests_properties(window.about_window PROPERTIES LABELS window TIMEOUT 120 RUN_SERIAL TRUE)
add_test(NAME window.main_window
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/wine/main_window.sh $<TARGET_FILE:quorin-config> ${QUORIN_LINUX_RADIOSIM} ${CMAKE_BINARY_DIR}/screenshots)
set_tests_properties(window.main_window PROPERTIES LABELS window TIMEOUT 180 RUN_SERIAL TRUE)
add_test(NAME pty.cli COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/wine/cli.sh $<TARGET_FILE:quorin-cli> ${QUORIN_LINUX_RADIOSIM})
set_tests_properties(pty.cli PROPERTIES LABELS pty TIMEOUT 120 RUN_SERIAL TRUE)
