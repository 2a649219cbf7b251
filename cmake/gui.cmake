# The GUI: scene, controls and shell as one library, and a thin executable around main.
set(CMAKE_AUTOMOC ON)

add_library(saw_gui STATIC
    desktop/widgets/canvas.cpp
    desktop/fenster1.cpp
    desktop/fenster1_entry.cpp
    desktop/fenster1_drag.cpp
    desktop/fenster1_compare.cpp
    desktop/fenster1_presets.cpp
    desktop/fenster1_speech.cpp
    desktop/widgets/fieldaccessible.cpp
    desktop/widgets/spokennotice.cpp
    desktop/scene/bundlepictures.cpp
    desktop/scene/graphics.cpp
    desktop/scene/scenepicture.cpp
    desktop/fenster1_scene.cpp
    desktop/app.cpp
    desktop/infofenster.cpp
    desktop/menubar1.cpp
    desktop/menuhandlers.cpp
    desktop/qttranslation.cpp
    desktop/uilanguage.cpp
    desktop/windowregistry.cpp
    desktop/fenster1_menus.cpp
    desktop/fenster1_open.cpp
    desktop/fenster1_hoerprobe.cpp
    desktop/hoerprobe.cpp
    desktop/hoerprobe.h
    desktop/fenster1_takes.cpp
    desktop/takesdialog.cpp
    desktop/takesdialog.h
    desktop/fenster1.h
    desktop/widgets/canvas.h
    desktop/widgets/fieldaccessible.h
    desktop/widgets/spokennotice.h
    desktop/app.h
    desktop/infofenster.h
    desktop/menubar1.h
    desktop/qttranslation.h
    desktop/uilanguage.h
)
target_include_directories(saw_gui PUBLIC ${PROJECT_SOURCE_DIR})
target_compile_definitions(saw_gui PRIVATE SAW_APP_ID="${SAW_APP_ID}")
find_package(Qt6 REQUIRED COMPONENTS Multimedia)
target_link_libraries(saw_gui PUBLIC saw_model saw_planning saw_listening Qt6::Widgets Qt6::Multimedia
                      PRIVATE saw_audiofile saw_takes saw_warnings)

# The program's texts are German in the source; the English ones come from translations/, made into
# a .qm by lrelease and carried inside the executable (":/i18n"). `cmake --build --target
# update_translations` runs lupdate over the program's sources to bring new texts into the file.
find_package(Qt6 REQUIRED COMPONENTS LinguistTools)
file(GLOB_RECURSE saw_translated_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/desktop/*.cpp
     ${PROJECT_SOURCE_DIR}/desktop/*.h)
qt_add_translations(saw_gui TS_FILES translations/stereo-aufnahmewinkel_en.ts SOURCES ${saw_translated_sources}
                    LUPDATE_OPTIONS -source-language de -target-language en -locations none
                    LRELEASE_OPTIONS -nounfinished -removeidentical)

# Whether a display can be reached is asked of the X server directly, before Qt connects.
find_package(X11 REQUIRED)
# On X11 the info window also empties the title that Qt fills in for it.
target_link_libraries(saw_gui PRIVATE X11::xcb)

# The application's icon travels inside the executable, so that every window carries it wherever the
# executable runs from: the small sizes a window frame, task bar and switcher show.
qt_add_resources(saw_gui "icons" PREFIX "/icons" BASE packaging/icons FILES
    packaging/icons/16.png packaging/icons/32.png packaging/icons/48.png packaging/icons/64.png)

add_executable(stereo-aufnahmewinkel desktop/main.cpp desktop/displaycheck.cpp desktop/displaycheck.h)
target_link_libraries(stereo-aufnahmewinkel PRIVATE saw_gui saw_warnings X11::xcb)

# The pictures stay loose files beside the executable.
add_custom_target(saw_resources ALL
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_SOURCE_DIR}/resources ${PROJECT_BINARY_DIR}/resources
    COMMENT "Copying the pictures beside the executable")
add_dependencies(stereo-aufnahmewinkel saw_resources)

add_executable(make-artwork tools/make_artwork.cpp)
target_link_libraries(make-artwork PRIVATE Qt6::Gui saw_model saw_warnings)

# Install: the executable, its pictures where it finds them relative to itself, the desktop entry,
# the icon in the hicolor theme and the AppStream metainfo, all under one application id.
file(RELATIVE_PATH SAW_RESOURCES_FROM_BIN ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_FULL_DATADIR}/${SAW_APP_ID}/resources)
target_compile_definitions(saw_gui PRIVATE SAW_RESOURCES_FROM_BIN="${SAW_RESOURCES_FROM_BIN}")
install(TARGETS stereo-aufnahmewinkel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY resources/ DESTINATION ${CMAKE_INSTALL_DATADIR}/${SAW_APP_ID}/resources)
install(FILES packaging/${SAW_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES packaging/${SAW_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 16 32 48 64 128 256)
    install(FILES packaging/icons/${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${SAW_APP_ID}.png)
endforeach()
