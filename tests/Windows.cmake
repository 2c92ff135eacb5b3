# The test support of the Windows cross build; its tests, one CTest entry per program, run
# under Wine by scripts/test-windows.sh (CMAKE_CROSSCOMPILING_EMULATOR). Labels as on Linux.
#   tests/unit, tests/pty   the portable ones of the Linux tests (WINDOWS in their entries)
#   tests/wine              the Windows files' own tests (registry, atomic files, port list,
#                           the file dialogs' start folder)
# The pty tests run the Linux simulator (QUORIN_LINUX_RADIOSIM) beside Wine, one at a time, as
# they share the prefix's COM port links.
set(QUORIN_LINUX_RADIOSIM "" CACHE FILEPATH "quorin-radiosim of a Linux build, for the pty tests under Wine")

add_library(quorin_testsupport_core STATIC
  ${CMAKE_CURRENT_SOURCE_DIR}/support/core/SimTranscript.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/support/wine/SimProcessWine.cpp)
quorin_offer_folder(quorin_testsupport_core tests)
target_link_libraries(quorin_testsupport_core PUBLIC quorin_parameters quorin_radio_link GTest::gtest)
target_compile_definitions(quorin_testsupport_core PUBLIC
  QUORIN_RADIOSIM="${QUORIN_LINUX_RADIOSIM}"
  QUORIN_SOURCE_DIR="${CMAKE_SOURCE_DIR}")

# The Windows files' own tests, and the window scripts under Wine (after the shared list of
# tests/CMakeLists.txt, whose WINDOWS entries build here too).
function(quorin_windows_only_tests)
    quorin_add_test(unit WindowsFilesTest SOURCES wine/WindowsFilesTest.cpp WINDOWS)
    # Its command-line test starts quorin-cli.exe, on the drive where Wine shows the build.
    add_dependencies(unit_WindowsFilesTest quorin-cli)
    target_compile_definitions(unit_WindowsFilesTest PRIVATE QUORIN_CLI_EXE="Z:$<TARGET_FILE:quorin-cli>")
    quorin_add_test(unit SerialPortDevicesTest SOURCES wine/SerialPortDevicesTest.cpp WINDOWS)
    # The file dialogs' start folder: what the window program asks of the system.
    quorin_add_test(unit StartFolderWin32Test SOURCES wine/StartFolderWin32Test.cpp LIBS quorin_ui WINDOWS)

  # The About dialog on the kit's Win32 host, for the screenshots of tests/wine/about_window.sh.
  add_executable(wine_about_window ${CMAKE_CURRENT_SOURCE_DIR}/wine/AboutWindow.cpp)
  target_link_libraries(wine_about_window PRIVATE quorin_ui quorin_kit_win32 quorin_resources)
  quorin_windows_resources(wine_about_window "Quorin About dialog on Win32")
  add_test(NAME window.about_window
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/wine/about_window.sh $<TARGET_FILE:wine_about_window> ${CMAKE_BINARY_DIR}/screenshots)
  set_tests_properties(window.about_window PROPERTIES LABELS window TIMEOUT 120 RUN_SERIAL TRUE)
  # The main window read through MSAA, for tests/wine/accessibility.sh.
  add_executable(wine_accessible_tree ${CMAKE_CURRENT_SOURCE_DIR}/wine/AccessibleTree.cpp)
  target_link_libraries(wine_accessible_tree PRIVATE quorin_ui quorin_kit_win32 quorin_resources oleacc ole32 oleaut32)
  quorin_windows_resources(wine_accessible_tree "Quorin main window read through MSAA")
  add_test(NAME window.accessibility
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/wine/accessibility.sh $<TARGET_FILE:wine_accessible_tree> ${QUORIN_LINUX_RADIOSIM} ${CMAKE_BINARY_DIR}/screenshots)
  set_tests_properties(window.accessibility PROPERTIES LABELS window TIMEOUT 180 RUN_SERIAL TRUE)
  add_test(NAME window.main_window
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/wine/main_window.sh $<TARGET_FILE:quorin-config> ${QUORIN_LINUX_RADIOSIM} ${CMAKE_BINARY_DIR}/screenshots)
  set_tests_properties(window.main_window PROPERTIES LABELS window TIMEOUT 180 RUN_SERIAL TRUE)
  add_test(NAME pty.cli COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/wine/cli.sh $<TARGET_FILE:quorin-cli> ${QUORIN_LINUX_RADIOSIM})
  set_tests_properties(pty.cli PROPERTIES LABELS pty TIMEOUT 120 RUN_SERIAL TRUE)
endfunction()
