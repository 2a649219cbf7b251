# The listening render: plain C++ beside the planning answers. Its four head-related responses are
# taken at build time out of the dummy-head measurements Debian ships with libmysofa, diffuse-field
# equalised, and resampled to 48 kHz with libsoxr.
find_package(PkgConfig REQUIRED)
pkg_check_modules(MYSOFA REQUIRED IMPORTED_TARGET libmysofa)
pkg_check_modules(SOXR REQUIRED IMPORTED_TARGET soxr)
set(SAW_SOFA_FILE /usr/share/libmysofa/MIT_KEMAR_normal_pinna.sofa CACHE FILEPATH
    "The dummy-head measurements the listening render's head responses come from")
if(NOT EXISTS ${SAW_SOFA_FILE})
    message(FATAL_ERROR "${SAW_SOFA_FILE} is missing: it comes with Debian's libmysofa1 (scripts/install-deps)")
endif()

add_executable(make-head-responses tools/make_head_responses.cpp)
target_link_libraries(make-head-responses PRIVATE PkgConfig::MYSOFA PkgConfig::SOXR saw_warnings)

set(SAW_HEAD_RESPONSES ${PROJECT_BINARY_DIR}/generated/headresponses.inc)
add_custom_command(
    OUTPUT ${SAW_HEAD_RESPONSES}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/generated
    COMMAND make-head-responses ${SAW_SOFA_FILE} ${SAW_HEAD_RESPONSES}
    DEPENDS make-head-responses ${SAW_SOFA_FILE}
    COMMENT "Taking the head responses to two loudspeakers out of ${SAW_SOFA_FILE}, diffuse-field equalised, at 44.1 and 48 kHz"
    VERBATIM)
add_custom_target(saw_head_responses DEPENDS ${SAW_HEAD_RESPONSES})

add_library(saw_listening STATIC planning/listening.cpp planning/mix.cpp ${SAW_HEAD_RESPONSES})
target_include_directories(saw_listening PUBLIC ${CMAKE_CURRENT_SOURCE_DIR} PRIVATE ${PROJECT_BINARY_DIR}/generated)
target_link_libraries(saw_listening PUBLIC saw_model PRIVATE saw_warnings)

# Sound files of a render, through libsndfile, for the window and sra-table (not for the page).
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)
add_library(saw_audiofile STATIC planning/audiofile.cpp)
target_link_libraries(saw_audiofile PUBLIC saw_listening PRIVATE PkgConfig::SNDFILE saw_warnings)

# Takes through the pair: sound files read with libsndfile, resampled with libsoxr, rendered through
# the listening core (for the window and sra-table; the page hands the core its decoded takes).
add_library(saw_takes STATIC planning/takes.cpp planning/takeswording.cpp)
target_link_libraries(saw_takes PUBLIC saw_listening PRIVATE PkgConfig::SNDFILE PkgConfig::SOXR saw_warnings)
