find_package(Qt6 REQUIRED COMPONENTS Test)
add_executable(bench_gui bench_gui.cpp)
target_compile_definitions(bench_gui PRIVATE SAW_BENCH_RESOURCES="${PROJECT_SOURCE_DIR}/resources")
target_link_libraries(bench_gui PRIVATE saw_gui Qt6::Test saw_warnings benchmark::benchmark)

add_executable(memcheck memcheck.cpp)
target_compile_definitions(memcheck PRIVATE SAW_BENCH_RESOURCES="${PROJECT_SOURCE_DIR}/resources")
target_link_libraries(memcheck PRIVATE saw_gui Qt6::Test saw_warnings)

# Window benchmarks on a real X server: the driver injects input with XTest and watches the window's
# damage; the floor program is a bare window of the same size.
find_package(X11 REQUIRED)
if(NOT X11_XTest_FOUND OR NOT X11_Xdamage_FOUND)
    message(FATAL_ERROR "The window benchmarks need the XTest and Xdamage headers (libxtst-dev, libxdamage-dev)")
endif()
add_executable(e2e-driver e2e_driver.cpp)
target_link_libraries(e2e-driver PRIVATE X11::X11 X11::Xtst X11::Xdamage saw_warnings)
add_executable(e2e-floor e2e_floor.cpp)
target_link_libraries(e2e-floor PRIVATE Qt6::Widgets saw_warnings)
