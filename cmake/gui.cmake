# The GUI: scene, controls and shell as one library, and a thin executable around main.
set(CMAKE_AUTOMOC ON)

add_library(saw_gui STATIC
    controls/canvas.cpp
    controls/fenster1.cpp
    controls/fenster1_entry.cpp
    controls/fenster1_drag.cpp
    controls/fenster1_presets.cpp
    scene/bundlepictures.cpp
    scene/graphics.cpp
    scene/fenster1_scene.cpp
    shell/app.cpp
    shell/infofenster.cpp
    shell/menubar1.cpp
    shell/menuhandlers.cpp
    shell/windowregistry.cpp
    shell/fenster1_menus.cpp
    shell/fenster1_open.cpp
    controls/fenster1.h
    controls/canvas.h
    shell/app.h
    shell/infofenster.h
    shell/menubar1.h
)
target_include_directories(saw_gui PUBLIC ${PROJECT_SOURCE_DIR})
target_compile_definitions(saw_gui PRIVATE SAW_APP_ID="${SAW_APP_ID}")
target_link_libraries(saw_gui PUBLIC saw_model Qt6::Widgets PRIVATE saw_warnings)

add_executable(stereo-aufnahmewinkel shell/main.cpp)
target_link_libraries(stereo-aufnahmewinkel PRIVATE saw_gui saw_warnings)

# The pictures stay loose files beside the executable.
add_custom_target(saw_resources ALL
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_SOURCE_DIR}/resources ${PROJECT_BINARY_DIR}/resources
    COMMENT "Copying the pictures beside the executable")
add_dependencies(stereo-aufnahmewinkel saw_resources)

add_executable(make-artwork tools/make_artwork.cpp)
target_link_libraries(make-artwork PRIVATE Qt6::Gui saw_model saw_warnings)
