# The web page's tests: the module against the native program in Node, and the page in Chromium.
# Both use the site that the target `web` assembles in build/web.
find_program(SAW_NODE NAMES node nodejs REQUIRED)

add_executable(web_reference ${CMAKE_CURRENT_LIST_DIR}/web_reference.cpp)
target_link_libraries(web_reference PRIVATE saw_planning saw_listening saw_takes saw_warnings)

add_test(NAME web_exactness
         COMMAND ${SAW_NODE} ${CMAKE_CURRENT_LIST_DIR}/exactness.mjs ${PROJECT_BINARY_DIR}/web
                 $<TARGET_FILE:sra-table> $<TARGET_FILE:web_reference>)
set_tests_properties(web_exactness PROPERTIES TIMEOUT 300)

add_test(NAME web_browser
         COMMAND ${SAW_NODE} ${CMAKE_CURRENT_LIST_DIR}/browser.mjs ${PROJECT_BINARY_DIR}/web
                 $<TARGET_FILE:sra-table> $<TARGET_FILE:web_reference> ${PROJECT_BINARY_DIR}/web-screenshots)
# Chromium takes both cores for a while; the test runs on its own.
set_tests_properties(web_browser PROPERTIES TIMEOUT 600 RUN_SERIAL TRUE)

# Updates across hosts' caching headers and on short visits, a page of the last build while a new one
# takes over, a module or a file that fails, a module sent without its type: builds of its own from
# the page's sources and the module of the target `web`. About five minutes on two busy cores.
add_test(NAME web_trials
         COMMAND ${SAW_NODE} ${CMAKE_CURRENT_LIST_DIR}/trials.mjs ${PROJECT_SOURCE_DIR}/web/src
                 ${PROJECT_BINARY_DIR}/web-model/saw.wasm ${PROJECT_SOURCE_DIR}/resources
                 ${PROJECT_SOURCE_DIR}/packaging/icons ${PROJECT_SOURCE_DIR}/scripts/build-web)
set_tests_properties(web_trials PROPERTIES TIMEOUT 900 RUN_SERIAL TRUE)

# Listening on the page: the module's render against the native one bit for bit, then in Chromium the
# samples handed to Web Audio, the marks that follow the sounding source, and nothing said unasked.
add_test(NAME web_listen
         COMMAND ${SAW_NODE} ${CMAKE_CURRENT_LIST_DIR}/listen.mjs ${PROJECT_BINARY_DIR}/web $<TARGET_FILE:web_reference>)
set_tests_properties(web_listen PROPERTIES TIMEOUT 600 RUN_SERIAL TRUE)

# The page in English beside German: the language chosen by link (in any case), switch and browser,
# every text in the language shown, switched at run time, the English picture and manifest kept
# offline; in both languages each thing named by the native glossary's term, the stage sentence for
# every pattern, and the page's numbers in one format.
add_test(NAME web_english
         COMMAND ${SAW_NODE} ${CMAKE_CURRENT_LIST_DIR}/english.mjs ${PROJECT_BINARY_DIR}/web ${PROJECT_BINARY_DIR}/web-screenshots
                 $<TARGET_FILE:web_reference>)
set_tests_properties(web_english PROPERTIES TIMEOUT 600 RUN_SERIAL TRUE)

# The module's bounds: each entry point handed one more than it takes refuses it with its words and
# writes nowhere else; then the page shows those words where a link, a field or the row asked too much.
add_test(NAME web_bounds COMMAND ${SAW_NODE} ${CMAKE_CURRENT_LIST_DIR}/bounds.mjs ${PROJECT_BINARY_DIR}/web)
set_tests_properties(web_bounds PROPERTIES TIMEOUT 300 RUN_SERIAL TRUE)

# Own recordings on the page: the module's mix of takes against planning's bit for bit and its
# refusals word for word, then in Chromium takes picked, placed, rendered in a worker and played as
# the native render, the page responsive during a long render and the render cancelled, and no
# request nor storage holding a take.
add_test(NAME web_takes
         COMMAND ${SAW_NODE} ${CMAKE_CURRENT_LIST_DIR}/takes.mjs ${PROJECT_BINARY_DIR}/web $<TARGET_FILE:web_reference>)
set_tests_properties(web_takes PROPERTIES TIMEOUT 900 RUN_SERIAL TRUE)
# Two pairs side by side: links with a kept pair against sra-table (the angles, the kept pair's edges
# read back from the drawing, its curve), reload, swap, keep and end from the keyboard with one
# announcement each, axe, English; a swap while the row plays hands Web Audio the other pair's render
# from the same moment with a short crossfade. Writes the README's phone picture of a comparison.
add_test(NAME web_compare
         COMMAND ${SAW_NODE} ${CMAKE_CURRENT_LIST_DIR}/compare.mjs ${PROJECT_BINARY_DIR}/web $<TARGET_FILE:sra-table>
                 $<TARGET_FILE:web_reference> ${PROJECT_BINARY_DIR}/web-screenshots)
set_tests_properties(web_compare PROPERTIES TIMEOUT 600 RUN_SERIAL TRUE)
