# The hardening Debian builds its packages with (dpkg-buildflags with hardening=+all): fortified
# C library calls, strong stack protection, a read-only relocation table bound at start-up, and
# position-independent executables. On by default in release builds, the ones that are packaged.
if(CMAKE_BUILD_TYPE STREQUAL "Release")
    set(SAW_HARDENING_DEFAULT ON)
else()
    set(SAW_HARDENING_DEFAULT OFF)
endif()
option(SAW_HARDENING "Build with Debian's hardening flags" ${SAW_HARDENING_DEFAULT})

if(SAW_HARDENING)
    include(CheckPIESupported)
    check_pie_supported(LANGUAGES CXX)
    set(CMAKE_POSITION_INDEPENDENT_CODE ON)
    # _FORTIFY_SOURCE only works with optimisation; replace a level set elsewhere rather than redefine it.
    add_compile_options(-U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2 -fstack-protector-strong -Wformat
                        -Werror=format-security)
    add_link_options(-Wl,-z,relro -Wl,-z,now)
    message(STATUS "Hardening: _FORTIFY_SOURCE=2, stack protector, relro, bindnow, PIE")
endif()
