# The web page: the model and the planning answers compiled to WebAssembly with clang's own wasm32
# target and Debian's wasi-libc, and the page's files around it, assembled into build/web/ by
# `make web` (the target `web`). The same flags as the native model: no contraction into fused
# multiply-adds, no fast-math, so the module computes the same bits.
find_program(SAW_WASM_CXX NAMES clang++-14 clang++)
set(SAW_WASM_SYSROOT /usr CACHE PATH "Sysroot holding wasi-libc and libc++ for wasm32-wasi")
if(NOT SAW_WASM_CXX OR NOT EXISTS ${SAW_WASM_SYSROOT}/lib/wasm32-wasi/libc++.a)
    message(FATAL_ERROR "The web page needs clang with wasi-libc and libc++ for wasm32 (scripts/install-deps "
                        "installs them); configure with -DSAW_WEB=OFF to leave the page out")
endif()

set(saw_wasm_sources
    ${PROJECT_SOURCE_DIR}/web/model/sawweb.cpp
    ${PROJECT_SOURCE_DIR}/model/recordingangle.cpp
    ${PROJECT_SOURCE_DIR}/model/searchgrid.cpp
    ${PROJECT_SOURCE_DIR}/model/fieldtext.cpp
    ${PROJECT_SOURCE_DIR}/planning/planning.cpp
    ${PROJECT_SOURCE_DIR}/planning/wording.cpp
    ${PROJECT_SOURCE_DIR}/planning/glossary.cpp
    ${PROJECT_SOURCE_DIR}/planning/compare.cpp
    ${PROJECT_SOURCE_DIR}/planning/language.cpp
    ${PROJECT_SOURCE_DIR}/planning/listening.cpp
    ${PROJECT_SOURCE_DIR}/planning/mix.cpp
    ${PROJECT_SOURCE_DIR}/planning/takeswording.cpp)
file(GLOB saw_wasm_headers ${PROJECT_SOURCE_DIR}/model/*.h ${PROJECT_SOURCE_DIR}/planning/*.h)
set(saw_wasm ${PROJECT_BINARY_DIR}/web-model/saw.wasm)
add_custom_command(
    OUTPUT ${saw_wasm}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/web-model
    COMMAND ${SAW_WASM_CXX} --target=wasm32-wasi --sysroot=${SAW_WASM_SYSROOT} -std=c++20 -O2
            -ffp-contract=off -fno-fast-math -fno-exceptions -mexec-model=reactor
            -Wall -Wextra -Wpedantic -Wshadow -Wconversion $<$<BOOL:${SAW_WERROR}>:-Werror>
            -I${PROJECT_SOURCE_DIR} -I${PROJECT_BINARY_DIR}/generated ${saw_wasm_sources} -Wl,--strip-all
            -o ${saw_wasm}
    DEPENDS ${saw_wasm_sources} ${saw_wasm_headers} ${SAW_HEAD_RESPONSES}
    COMMENT "Compiling the model to WebAssembly"
    VERBATIM)

file(GLOB saw_web_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/web/src/*)
set(saw_web_stamp ${PROJECT_BINARY_DIR}/web-model/site.stamp)
add_custom_command(
    OUTPUT ${saw_web_stamp}
    COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/build-web ${PROJECT_SOURCE_DIR}/web/src ${saw_wasm}
            ${PROJECT_SOURCE_DIR}/resources ${PROJECT_SOURCE_DIR}/packaging/icons ${PROJECT_BINARY_DIR}/web
    COMMAND ${CMAKE_COMMAND} -E touch ${saw_web_stamp}
    DEPENDS ${saw_wasm} ${saw_web_files} ${PROJECT_SOURCE_DIR}/scripts/build-web
            ${PROJECT_SOURCE_DIR}/resources/Orchester ${PROJECT_SOURCE_DIR}/resources/Orchester@2x
            ${PROJECT_SOURCE_DIR}/resources/Orchester-en ${PROJECT_SOURCE_DIR}/resources/Orchester-en@2x
            ${PROJECT_SOURCE_DIR}/packaging/icons/256.png
    COMMENT "Assembling the web page in ${PROJECT_BINARY_DIR}/web"
    VERBATIM)
add_custom_target(web ALL DEPENDS ${saw_web_stamp})
