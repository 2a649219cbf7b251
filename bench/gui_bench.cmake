find_package(Qt6 REQUIRED COMPONENTS Test)
add_executable(bench_gui bench_gui.cpp)
target_compile_definitions(bench_gui PRIVATE SAW_BENCH_RESOURCES="${PROJECT_SOURCE_DIR}/resources")
target_link_libraries(bench_gui PRIVATE saw_gui Qt6::Test saw_warnings benchmark::benchmark)

add_executable(memcheck memcheck.cpp)
target_compile_definitions(memcheck PRIVATE SAW_BENCH_RESOURCES="${PROJECT_SOURCE_DIR}/resources")
target_link_libraries(memcheck PRIVATE saw_gui Qt6::Test saw_warnings)
