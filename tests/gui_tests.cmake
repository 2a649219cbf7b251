# The fixture shared by the window tests.
add_library(saw_windowtest STATIC windowtest.cpp windowtest.h)
target_link_libraries(saw_windowtest PUBLIC saw_gui Qt6::Test PRIVATE saw_warnings)
target_compile_definitions(saw_windowtest PUBLIC SAW_TEST_RESOURCES="${PROJECT_SOURCE_DIR}/resources")

# Widget tests on a real Fenster1 under the offscreen platform, reading the pictures of the source tree.
function(saw_add_gui_test name)
    saw_add_qtest(${name} LIBS saw_gui saw_windowtest)
endfunction()

saw_add_gui_test(tst_scene)
# The scene once more on a screen with twice the pixels.
add_test(NAME tst_scene_hidpi COMMAND tst_scene)
set_tests_properties(tst_scene_hidpi PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_SCALE_FACTOR=2;${SAW_SANITIZER_ENV}")
# The scene picture's copy to the screen, against Qt's own conversion.
saw_add_qtest(tst_scenepicture LIBS saw_gui)
# What the scene canvas shows on screen, at pixel ratio 1, 2 and 1.5.
saw_add_gui_test(tst_canvas)
add_test(NAME tst_canvas_hidpi COMMAND tst_canvas)
set_tests_properties(tst_canvas_hidpi PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_SCALE_FACTOR=2;${SAW_SANITIZER_ENV}")
# At a fractional ratio the scene reaches the screen through the painter.
add_test(NAME tst_canvas_fractional COMMAND tst_canvas)
set_tests_properties(tst_canvas_fractional PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_SCALE_FACTOR=1.5;${SAW_SANITIZER_ENV}")
# Every 16-bit colour widened as Qt converts it.
saw_add_qtest(tst_widening LIBS saw_gui)
saw_add_gui_test(tst_pictures)
target_compile_definitions(tst_pictures PRIVATE SAW_MAKE_ARTWORK="$<TARGET_FILE:make-artwork>"
                                                SAW_ICONS="${PROJECT_SOURCE_DIR}/packaging/icons")
add_dependencies(tst_pictures make-artwork)
# The pictures with twice the pixels on a screen that uses them, and broken ones there.
add_test(NAME tst_pictures_hidpi COMMAND tst_pictures windowShowsThePicturesOfItsScreen brokenTwiceFilesFallBack
                                         brokenFiles)
set_tests_properties(tst_pictures_hidpi PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_SCALE_FACTOR=2;${SAW_SANITIZER_ENV}")
# The same pictures on screens with a quarter and a half more pixels than the pictures' own.
foreach(ratio 1.25 1.5)
    add_test(NAME tst_pictures_${ratio} COMMAND tst_pictures windowShowsThePicturesOfItsScreen)
    set_tests_properties(tst_pictures_${ratio} PROPERTIES ENVIRONMENT
                         "QT_QPA_PLATFORM=offscreen;QT_SCALE_FACTOR=${ratio};${SAW_SANITIZER_ENV}")
endforeach()
saw_add_gui_test(tst_picture_fuzz)
saw_add_gui_test(tst_entry)
saw_add_gui_test(tst_drag_info)
saw_add_gui_test(tst_menus_presets)
saw_add_gui_test(tst_compare)
add_test(NAME tst_compare_hidpi COMMAND tst_compare endedSceneIsTheSceneAlone)
set_tests_properties(tst_compare_hidpi PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_SCALE_FACTOR=2;${SAW_SANITIZER_ENV}")
saw_add_gui_test(tst_random_use)
saw_add_gui_test(tst_app)
saw_add_gui_test(tst_accessibility)
# The listening menu with no sound server: PULSE_SERVER names a socket that is not there.
saw_add_gui_test(tst_hoerprobe)
target_link_libraries(tst_hoerprobe PRIVATE PkgConfig::SNDFILE)
set_tests_properties(tst_hoerprobe PROPERTIES ENVIRONMENT
                     "QT_QPA_PLATFORM=offscreen;PULSE_SERVER=unix:/nonexistent/no-such-server;${SAW_SANITIZER_ENV}")
# At 44.1 kHz: A and B swapped while the row plays, at the same moment of the row.
add_test(NAME tst_hoerprobe_switch COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/with_pulse.sh 44100
                                           $<TARGET_FILE:tst_hoerprobe> switchKeepsTheMomentOfTheRow)
set_tests_properties(tst_hoerprobe_switch PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;${SAW_SANITIZER_ENV}"
                                          TIMEOUT 120)
# The same program with a private PulseAudio at 48 kHz: the rows that play.
add_test(NAME tst_hoerprobe_playing COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/with_pulse.sh 48000
                                            $<TARGET_FILE:tst_hoerprobe> headphoneRowFollowsThePair)
set_tests_properties(tst_hoerprobe_playing PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;${SAW_SANITIZER_ENV}"
                                                      TIMEOUT 600)
# "Eigene Aufnahmen …" with no sound server, then with a private PulseAudio at 48 kHz: the takes that play.
saw_add_gui_test(tst_takesdialog)
target_link_libraries(tst_takesdialog PRIVATE saw_takes PkgConfig::SNDFILE)
set_tests_properties(tst_takesdialog PROPERTIES ENVIRONMENT
                     "QT_QPA_PLATFORM=offscreen;PULSE_SERVER=unix:/nonexistent/no-such-server;${SAW_SANITIZER_ENV}")
add_test(NAME tst_takesdialog_playing COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/with_pulse.sh 48000
                                              $<TARGET_FILE:tst_takesdialog> takesPlayAndFollowThePair)
set_tests_properties(tst_takesdialog_playing PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;${SAW_SANITIZER_ENV}"
                                                        TIMEOUT 600)
saw_add_gui_test(tst_translation)
# The program for a desktop that asks for English.
saw_add_gui_test(tst_english)
target_compile_definitions(tst_english PRIVATE SAW_GERMAN_WORDS="${CMAKE_CURRENT_SOURCE_DIR}/german_words.txt")
set_tests_properties(tst_english PROPERTIES ENVIRONMENT
                     "QT_QPA_PLATFORM=offscreen;LANGUAGE=en;LANG=en_GB.UTF-8;PULSE_SERVER=unix:/nonexistent/no-such-server;${SAW_SANITIZER_ENV}")

# End-to-end: the real executable in an X window under Xvfb, driven from outside.
find_package(X11 REQUIRED)
add_executable(wmclose e2e/wmclose.cpp)
target_link_libraries(wmclose PRIVATE X11::X11)

function(saw_add_e2e_test name)
    add_test(NAME e2e_${name}
             COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/e2e/${name}.sh $<TARGET_FILE:stereo-aufnahmewinkel>
                     ${PROJECT_BINARY_DIR})
    set_tests_properties(e2e_${name} PROPERTIES TIMEOUT 120 RUN_SERIAL TRUE
                         ENVIRONMENT "WMCLOSE=$<TARGET_FILE:wmclose>;${SAW_SANITIZER_ENV}")
endfunction()

saw_add_e2e_test(opening)
saw_add_e2e_test(close_with_info)
saw_add_e2e_test(compare)
saw_add_e2e_test(quit_commands)
saw_add_e2e_test(installed)
saw_add_e2e_test(no_display)
saw_add_e2e_test(copy_paste)
saw_add_e2e_test(window_manager)
saw_add_e2e_test(lost_release)
saw_add_e2e_test(display_lost)
# The listening row through PulseAudio with a null sink, recorded and measured by listen_check.
add_executable(listen_check listen_check.cpp audiocheck.h)
target_link_libraries(listen_check PRIVATE saw_listening PkgConfig::SNDFILE saw_warnings)
saw_add_e2e_test(listen_pulse)
# Two rows of about 9 s each, at 44.1 and at 48 kHz, and the program started three times.
set_tests_properties(e2e_listen_pulse PROPERTIES TIMEOUT 240)
add_dependencies(stereo-aufnahmewinkel listen_check)
add_test(NAME e2e_xvfb_start COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/e2e/xvfb_start.sh)
set_tests_properties(e2e_xvfb_start PROPERTIES TIMEOUT 60)

# What a screen reader receives: the real executable with Qt's AT-SPI bridge on a private session bus
# under Xvfb, read through pyatspi.
add_test(NAME a11y_atspi_angles
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/a11y/atspi_run.sh atspi_angles.py
                 $<TARGET_FILE:stereo-aufnahmewinkel> $<TARGET_FILE:sra-table>)
set_tests_properties(a11y_atspi_angles PROPERTIES TIMEOUT 120 RUN_SERIAL TRUE ENVIRONMENT "${SAW_SANITIZER_ENV}")
# The comparison's menu, its announcements and the scene's description with two pairs.
add_test(NAME a11y_atspi_compare
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/a11y/atspi_run.sh atspi_compare.py
                 $<TARGET_FILE:stereo-aufnahmewinkel> $<TARGET_FILE:sra-table>)
set_tests_properties(a11y_atspi_compare PROPERTIES TIMEOUT 120 RUN_SERIAL TRUE ENVIRONMENT "${SAW_SANITIZER_ENV}")
# The value fields' text by every unit at every offset, each request with a time limit, the line at
# the caret, and the fields' context menu in German.
add_test(NAME a11y_atspi_fields
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/a11y/atspi_run.sh atspi_fields.py
                 $<TARGET_FILE:stereo-aufnahmewinkel>)
set_tests_properties(a11y_atspi_fields PROPERTIES TIMEOUT 180 RUN_SERIAL TRUE ENVIRONMENT "${SAW_SANITIZER_ENV}")
# The program for a desktop that asks for English, as a screen reader receives it.
add_test(NAME a11y_atspi_english
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/a11y/atspi_run.sh atspi_english.py
                 $<TARGET_FILE:stereo-aufnahmewinkel> $<TARGET_FILE:sra-table>)
set_tests_properties(a11y_atspi_english PROPERTIES TIMEOUT 120 RUN_SERIAL TRUE ENVIRONMENT
                     "LANGUAGE=en;LANG=en_GB.UTF-8;${SAW_SANITIZER_ENV}")

# "Eigene Aufnahmen …" as a screen reader meets it, a take added and played through PulseAudio's null
# sink and found in the recording as the native render makes it.
add_executable(takes_check takes_check.cpp)
target_link_libraries(takes_check PRIVATE saw_takes PkgConfig::SNDFILE saw_warnings)
add_dependencies(stereo-aufnahmewinkel takes_check)
add_test(NAME a11y_atspi_takes
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/with_pulse.sh 48000 bash ${CMAKE_CURRENT_SOURCE_DIR}/a11y/atspi_run.sh
                 atspi_takes.py $<TARGET_FILE:stereo-aufnahmewinkel> $<TARGET_FILE:takes_check>)
set_tests_properties(a11y_atspi_takes PROPERTIES TIMEOUT 180 RUN_SERIAL TRUE ENVIRONMENT "${SAW_SANITIZER_ENV}")

# Every text of the program has its English translation, and none is left over.
add_test(NAME translations_complete
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/translations_check.sh $<TARGET_FILE:Qt6::lupdate>
                 ${PROJECT_SOURCE_DIR}/translations/stereo-aufnahmewinkel_en.ts ${PROJECT_SOURCE_DIR}/desktop)
